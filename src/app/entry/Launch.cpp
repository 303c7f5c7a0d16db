#include "app/entry/Launch.h"

#include <QDir>
#include <QRegularExpression>

QUrl Launch::toUrl(const QString &argument, const QString &workingDirectory)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(argument).hasMatch()) {
        const QUrl url(argument, QUrl::StrictMode);
        if (url.isValid())
            return url.isLocalFile() ? QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile())) : url;
        return QUrl();
    }
    if (argument.isEmpty())
        return QUrl();
    const QString base = workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory;
    return QUrl::fromLocalFile(QDir::cleanPath(QDir(base).absoluteFilePath(argument)));
}

Launch Launch::parse(const QStringList &arguments, const QString &workingDirectory)
{
    Launch launch;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && argument == QLatin1String("--login-item")) {
            launch.loginItem = true;
        } else if (options && argument == QLatin1String("--quick-capture")) {
            launch.requests.append({LaunchRequest::Kind::quickCapture, {}});
        } else if (options && argument == QLatin1String("--save-selection")) {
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
    if (launch.requests.isEmpty() && !launch.loginItem)
        launch.requests.append({LaunchRequest::Kind::reopen, {}});
    return launch;
}
