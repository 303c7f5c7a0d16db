// lurra-safari: the native-messaging host of Lurra's browser extension.
//
//   lurra-safari --install [firefox|chromium|chrome|all]   write the per-user host manifests
//   lurra-safari --uninstall [firefox|chromium|chrome|all] remove them
//   (started by the browser)                               answer the extension's messages
#include "Logging.h"
#include "NativeHost.h"
#include "NativeMessaging.h"
#include "SafariApiModule.h"
#include "SafariWebExtensionHandler.h"

#include "services/Config.h"
#include "services/LurraServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace nativemessaging;

namespace {

AllowedExtensions allowedExtensions()
{
    const QJsonObject &info = Config::info();
    return {info.value(QLatin1String("LurraFirefoxExtensionID")).toString(),
            info.value(QLatin1String("LurraChromiumExtensionID")).toString()};
}

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return QDir::isAbsolutePath(xdg) ? xdg : QDir::homePath() + QLatin1String("/.config");
}

int manageManifests(bool install, const QString &which)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto browsers = browsersFromArgument(which);
    if (!browsers) {
        err << "lurra-safari: unknown browser \"" << which << "\" (firefox, chromium, chrome or all)\n";
        return 2;
    }
    const QString host = QCoreApplication::applicationFilePath();
    const AllowedExtensions ids = allowedExtensions();
    bool anyDone = false;
    for (Browser browser : *browsers) {
        const ManifestResult result = install ? installManifest(browser, host, ids, QDir::homePath(), configHome())
                                              : uninstallManifest(browser, QDir::homePath(), configHome());
        (result.ok ? out : err) << result.message << '\n';
        anyDone = anyDone || result.ok;
    }
    return anyDone ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // A browser that goes away closes our standard output; writing then must
    // not end the process before it has finished its work.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lurra-safari"));
    const QStringList args = QCoreApplication::arguments();

    if (args.size() >= 2 && (args[1] == QLatin1String("--install") || args[1] == QLatin1String("--uninstall")))
        return manageManifests(args[1] == QLatin1String("--install"), args.value(2));
    if (args.size() >= 2 && (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        QTextStream(stdout) << "usage: lurra-safari --install|--uninstall [firefox|chromium|chrome|all]\n"
                               "Started by a browser, it answers Lurra's browser extension.\n";
        return 0;
    }

    // A browser starts the host for every message: what a message does not
    // use is not made. A `session` message reads the session's store alone;
    // the service container, and the network libraries with it, come with
    // the first API message (SafariApi.h).
    std::shared_ptr<TokenStore> sessionStore;
    const auto store = [&sessionStore] {
        if (!sessionStore)
            sessionStore = LurraServices::chooseTokenStore(Config::current().storageDirectory());
        return sessionStore;
    };
    SafariApiModule apiModule([&store] { return SafariApiParts{Config::current(), store()}; });
    SafariWebExtensionHandler handler(
        store, [&apiModule] { return apiModule.api(); },
        [](QUrl url) { return SafariWebExtensionHandler::openWithDesktop(std::move(url)); });

    NativeHost host([&handler](QByteArray message) { return handler.answer(std::move(message)); }, STDIN_FILENO,
                    STDOUT_FILENO);

    const auto caller = callerFromArguments(args);
    if (!caller || !allowedExtensions().allows(*caller)) {
        qCWarning(lcSafari, "started by an extension this build does not answer; refusing");
        host.writeNow(SafariReply::notAllowed().jsonText());
        return 1;
    }

    QObject::connect(
        &host, &NativeHost::finished, &app,
        [&apiModule] {
            apiModule.release();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    host.start();
    return app.exec();
}
