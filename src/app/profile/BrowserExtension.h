#pragma once

// Lurra's browser extension as this computer has it: "on" when the
// native-messaging host manifest of at least one browser is ours and starts
// our host (lurra-safari beside this program). Turning it on writes the
// manifests as `lurra-safari --install` does; once on, the browser's own
// page of extensions is where the person manages it.

#include "extensions/safari/NativeMessaging.h"

#include <QList>
#include <QString>

#include <functional>

class BrowserExtension
{
public:
    // Starts a program with its arguments, without a shell; false when it did not start.
    using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;

    struct Places
    {
        QString hostPath; // the host's absolute path
        QString home; // the home folder
        QString configHome; // $XDG_CONFIG_HOME or ~/.config
    };

    // `start`: the desktop's (QProcess::startDetached) when empty.
    BrowserExtension(Places places, nativemessaging::AllowedExtensions ids, Starter start = {});
    // This computer's: the host beside this executable, the build's extension ids.
    static BrowserExtension forApplication();

    // The browsers whose manifest is ours and starts our host.
    QList<nativemessaging::Browser> enabledBrowsers() const;
    bool isOn() const { return !enabledBrowsers().isEmpty(); }

    // Writes the manifest of every browser this build names an extension
    // for; true when at least one was written.
    bool install() const;
    // Opens the extensions page of the first browser that is on; false when
    // none is, or it did not start.
    bool openSettings() const;

    // The program and the page that show a browser's extensions.
    static QString program(nativemessaging::Browser browser);
    static QString extensionsPage(nativemessaging::Browser browser);

private:
    Places m_places;
    nativemessaging::AllowedExtensions m_ids;
    Starter m_start;
};
