#pragma once

// What `lurra ARGS…` asks of the application, read the same way whether the
// arguments are this process's own or were forwarded by a second `lurra`:
//
//   --login-item      started by the autostart entry at login
//   --quick-capture   open quick capture, empty
//   --save-selection  capture the first web link of the selection
//   --refresh         reload what the window and the tray show (the share
//                     target sends it after a save)
//   -h, --help        print the usage and end (no application starts)
//   --version         print the version and end
//   --                every later argument is a link or a file
//   anything else     a link ("lurra:…", "https://…", "file:…") or a file
//                     path, relative to the sender's working directory
//
// Nothing given (besides --login-item) asks for the main window (a reopen).
// Unknown options are skipped. Nothing here opens, runs or reads anything.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct LaunchRequest
{
    enum class Kind { open, quickCapture, saveSelection, refresh, reopen };

    Kind kind = Kind::reopen;
    QUrl url; // open: a link, or a file URL with an absolute path

    friend bool operator==(const LaunchRequest &, const LaunchRequest &) = default;
};

struct Launch
{
    bool loginItem = false;
    // Asked for the usage or the version: printed, and nothing else is done.
    bool help = false;
    bool version = false;
    // In the order given.
    QList<LaunchRequest> requests;
    // Options that were not understood, for a message.
    QStringList unknown;

    // Whether it asks only for the quick-capture panel (--quick-capture,
    // --save-selection): a first `lurra` started so opens no main window, as
    // the hot key opens none.
    bool panelOnly() const;

    // `arguments` without the program's name.
    static Launch parse(const QStringList &arguments, const QString &workingDirectory);

    // What `lurra --help` prints: the arguments, the commands to bind to keys
    // among them.
    static QString usage();
    // What `lurra --version` prints: "lurra " and the version, one line.
    static QString versionText(const QString &version);

    // One argument that is not an option: a URL when it starts with a scheme
    // of two or more characters ("C:" is no scheme here), else a file path.
    static QUrl toUrl(const QString &argument, const QString &workingDirectory);
};
