#pragma once

#include <QUrl>

// The person's default web browser, reached through the desktop (xdg-open or
// the portal; never a shell). Sign-in pages and the service's own pages open
// there; tests hand in their own.
class SystemBrowser
{
public:
    virtual ~SystemBrowser() = default;

    // Asks the desktop to show `url`; false when it refused at once.
    virtual bool open(const QUrl &url) = 0;

    // The desktop's browser.
    static SystemBrowser &desktop();
};
