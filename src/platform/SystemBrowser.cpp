#include "platform/SystemBrowser.h"

#include <QDesktopServices>

namespace {

class DesktopBrowser final : public SystemBrowser
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

} // namespace

SystemBrowser &SystemBrowser::desktop()
{
    static DesktopBrowser browser;
    return browser;
}
