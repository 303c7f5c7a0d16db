/*
 * Derives the browser extension's state from the native-messaging manifests, with no flag kept in
 * the object. install() writes them, and enabledBrowsers() checks on each call which ones start
 * the host at m_places.hostPath. openSettings() builds on that list and hands the first browser's
 * program and page to m_start.
 */
#include "app/profile/BrowserExtension.h"

#include "services/Config.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;
using nativemessaging::Browser;

namespace {

// The order decides which browser openSettings() picks: with Firefox and Chrome both on, Firefox
// opens.
const QList<Browser> allBrowsers{Browser::Firefox, Browser::Chromium, Browser::Chrome};

} // namespace

BrowserExtension::BrowserExtension(Places places, nativemessaging::AllowedExtensions ids, Starter start)
    : m_places(std::move(places))
    , m_ids(std::move(ids))
    , m_start(std::move(start))
{
    // An empty std::function throws when called, so openSettings() needs this fallback.
    if (!m_start) {
        m_start = [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }
}

BrowserExtension BrowserExtension::forApplication()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString configHome = QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + "/.config"_L1;
    const QJsonObject &info = Config::info();
    return BrowserExtension(
        {QCoreApplication::applicationDirPath() + "/lurra-safari"_L1, QDir::homePath(), configHome},
        {info.value("LurraFirefoxExtensionID"_L1).toString(), info.value("LurraChromiumExtensionID"_L1).toString()});
}

QList<Browser> BrowserExtension::enabledBrowsers() const
{
    QList<Browser> on;
    for (Browser browser : allBrowsers) {
        if (nativemessaging::manifestStartsHost(browser, m_places.hostPath, m_places.home, m_places.configHome))
            on.append(browser);
    }
    return on;
}

bool BrowserExtension::install() const
{
    bool any = false;
    for (Browser browser : allBrowsers) {
        const nativemessaging::ManifestResult result
            = nativemessaging::installManifest(browser, m_places.hostPath, m_ids, m_places.home, m_places.configHome);
        // The install call stands before this line on purpose: inside the || it would be skipped
        // for the remaining browsers after the first success.
        any = any || result.ok;
    }
    return any;
}

bool BrowserExtension::openSettings() const
{
    const QList<Browser> on = enabledBrowsers();
    if (on.isEmpty())
        return false;
    return m_start(program(on.first()), {extensionsPage(on.first())});
}

QString BrowserExtension::program(Browser browser)
{
    switch (browser) {
    case Browser::Firefox: return u"firefox"_s;
    case Browser::Chromium: return u"chromium"_s;
    case Browser::Chrome: return u"google-chrome"_s;
    }
    return {};
}

QString BrowserExtension::extensionsPage(Browser browser)
{
    return browser == Browser::Firefox ? u"about:addons"_s : u"chrome://extensions/"_s;
}
