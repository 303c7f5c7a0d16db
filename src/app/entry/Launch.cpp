/*
 * Turns the arguments of one `lurra` into an ordered list of requests and a few flags, without
 * carrying anything out. parse() walks the arguments once: options set a flag or append a request,
 * and what is left goes through toUrl(), whose invalid result marks an argument as not understood.
 * panelOnly() judges the finished request list, so it is meaningful only after parse(). No state
 * is kept between calls.
 */
#include "app/entry/Launch.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

// An invalid QUrl is the failure result. Paths are cleaned as text only, so the file need not
// exist and symbolic links stay unresolved.
QUrl Launch::toUrl(const QString &argument, const QString &workingDirectory)
{
    // Two characters must precede the colon, so "C:/a.png" stays a path. A name like "notes:1.png"
    // is read as a link; "./notes:1.png" makes it a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(argument).hasMatch()) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid())
            return url.isLocalFile() ? QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile())) : url;
        return QUrl();
    }
    // An empty name would otherwise resolve to the working directory itself.
    if (argument.isEmpty())
        return QUrl();
    const QString base = workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory;
    // From "/home/me/docs", "../a.png" gives "/home/me/a.png"; an absolute argument ignores the
    // base.
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(base).absoluteFilePath(argument)));
}

Launch Launch::parse(const QStringList &arguments, const QString &workingDirectory)
{
    Launch launch;
    // Turned off by the first "--", after which even "--help" is taken as a file name.
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument == QLatin1String("--login-item")) {
            launch.loginItem = true;
        } else if (options && argument == QLatin1String("--quick-capture")) {
            launch.requests.append({LaunchRequest::Kind::quickCapture, {}});
        } else if (options && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            launch.help = true;
        } else if (options && argument == QLatin1String("--version")) {
            launch.version = true;
        } else if (options && argument == QLatin1String("--refresh")) {
            launch.requests.append({LaunchRequest::Kind::refresh, {}});
        } else if (options && argument == QLatin1String("--save-selection")) {
            // Has to follow the known options, or it would swallow them. A lone "-" is not an
            // option and becomes a path.
            launch.requests.append({LaunchRequest::Kind::saveSelection, {}});
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            launch.unknown.append(argument);
        } else {
            const QUrl url = toUrl(argument, workingDirectory);
            if (url.isValid())
                launch.requests.append({LaunchRequest::Kind::open, url});
            else
                launch.unknown.append(argument);
        }
    }
    // Flags and unknown arguments add no request, so "--bogus" alone still reopens the window.
    // With --login-item the list may stay empty.
    if (launch.requests.isEmpty() && !launch.loginItem)
        launch.requests.append({LaunchRequest::Kind::reopen, {}});
    return launch;
}

bool Launch::panelOnly() const
{
    // std::all_of is true for an empty list, which would make a plain login launch count as
    // panel-only.
    if (requests.isEmpty())
        return false;
    return std::all_of(requests.begin(), requests.end(), [](const LaunchRequest &request) {
        return request.kind == LaunchRequest::Kind::quickCapture || request.kind == LaunchRequest::Kind::saveSelection;
    });
}

QString Launch::usage()
{
    return QStringLiteral("Usage: lurra [OPTION…] [LINK|FILE…]\n"
                          "Saves links and pictures to your Lurra library. When Lurra already runs, a\n"
                          "later lurra hands it what it was given and ends.\n"
                          "\n"
                          "  --quick-capture   open the quick-capture panel, empty\n"
                          "  --save-selection  save the first web link of the selected text\n"
                          "  --login-item      start in the tray, as at login (no window once signed in)\n"
                          "  --refresh         reload the library (the share target asks it after a save)\n"
                          "  -h, --help        print this help and end\n"
                          "  --version         print the version and end\n"
                          "  --                every later argument is a link or a file\n"
                          "\n"
                          "A web link or a picture file opens the capture panel with it; a lurra: link\n"
                          "opens in the main window. Nothing given: the main window.\n"
                          "\n"
                          "To save from anywhere with a key, bind these commands in your desktop's\n"
                          "keyboard settings:\n"
                          "  lurra --quick-capture\n"
                          "  lurra --save-selection\n");
}

QString Launch::versionText(const QString &version)
{
    return QStringLiteral("lurra ") + (version.isEmpty() ? QStringLiteral("(unknown version)") : version)
        + QLatin1Char('\n');
}
