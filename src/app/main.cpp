// lurra: the application. One runs per user; a later `lurra ARGS…` hands its
// arguments to the running one and ends at once (see entry/Launch.h for what
// the arguments may be).
#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/ContinuousClock.h"
#include "app/core/Logging.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/core/qml/AppModelSingleton.h"
#include "app/entry/AppDelegate.h"
#include "app/preferences/TrayIconPreference.h"
#include "app/entry/Launch.h"
#include "services/SingleInstance.h"
#include "app/mainwindow/qml/MainWindowFactory.h"
#include "app/signin/qml/SignInSession.h"
#include "design/LurraFonts.h"
#include "platform/AfterFirstFrame.h"
#include "platform/Allocator.h"
#include "platform/FontConfiguration.h"
#include "platform/QuitSignals.h"
#include "platform/SceneGraph.h"
#include "services/Config.h"
#include "services/LurraServices.h"

#include <QApplication>
#include <QDir>
#include <QQmlEngine>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Lurra_MainWindowPlugin)

namespace {

// Whether the tray keeps the application within reach once the window is
// closed: the preference "showInMenuBar" (a missing or non-Boolean value
// counts as shown) on a desktop that has a tray.
bool trayKeepsRunning(const Defaults &defaults)
{
    return trayicon::shown(defaults) && QSystemTrayIcon::isSystemTrayAvailable();
}

// The longest the work kept for after the first frame waits.
constexpr int afterFirstFrameLimitMs = 2000;

} // namespace

int main(int argc, char *argv[])
{
    // The usage and the version need no display, and start nothing.
    {
        QStringList given;
        for (int i = 1; i < argc; ++i)
            given.append(QString::fromLocal8Bit(argv[i]));
        const Launch asked = Launch::parse(given, QString());
        if (asked.help || asked.version) {
            QTextStream out(stdout);
            out << (asked.help ? Launch::usage() : Launch::versionText(Config::current().version));
            return 0;
        }
    }

    allocator::returnFreedMemory();
    // The desktop's font configuration is read while the application
    // connects to the display.
    fontConfiguration::Preload fontConfigurationRead;
    QApplication app(argc, argv);
    // Without a GPU, Qt Quick's own software renderer instead of Mesa's.
    if (sceneGraph::prefersSoftware(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/dri")))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication::setApplicationName(QStringLiteral("lurra"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lurra"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lurra"));
    // The delegate decides when closing the window ends the process.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QApplication::arguments().mid(1);
    const QString workingDirectory = QDir::currentPath();
    SingleInstance instance;
    switch (instance.claim(arguments, workingDirectory)) {
    case SingleInstance::Role::forwarded: return 0;
    case SingleInstance::Role::unanswered: return 1;
    case SingleInstance::Role::primary:
    case SingleInstance::Role::alone: break;
    }

    // Log out, `kill` or Ctrl+C in a terminal: the process ends through its
    // event loop, so everything below is torn down in order.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::requested, &app, [] { QApplication::quit(); });

    // The window's types compile on Qt's loading thread while this one
    // registers the fonts, builds the object graph and reads the stored
    // session (a start at login usually opens no window). The engine goes
    // before that graph, below. The fonts' registration is brief once the
    // font configuration is read: wait for it there, or the two threads would
    // wait for each other while it is read.
    const Launch launch = Launch::parse(arguments, workingDirectory);
    auto engineHolder = std::make_unique<QQmlEngine>();
    QQmlEngine &engine = *engineHolder;
    fontConfigurationRead.wait();
    if (!launch.loginItem && !launch.panelOnly())
        preloadMainWindow(engine);
    LurraFonts::registerFonts();

    // What the window's first frame does not need waits for it (the main
    // window releases it), or for a while when no window opens at launch.
    afterFirstFrame::hold();
    QTimer::singleShot(afterFirstFrameLimitMs, &app, &afterFirstFrame::release);

    // The object graph: configuration, container, model, router, toaster,
    // party, actions.
    LurraServices services(Config::current());
    AppModel model(services);
    Router router;
    Announcer announcer;
    Toaster toaster(ContinuousClock::system(), announcer);
    Party party(ContinuousClock::system(), announcer);
    AppActions actions(model, router, toaster, party);
    AppModelSingleton::setInstance(&model);
    // The sign-in's web session and the signed-out face's model; every URL
    // the process receives is offered to the web session first.
    SignInSession signIn(model);
    SignInSession::setInstance(&signIn);

    std::unique_ptr<AppDelegate> delegate;
    AppDelegate::Environment environment;
    environment.makeWindow = [&engine, &delegate] { return createMainWindow(engine, *delegate); };
    environment.trayEngine = &engine;
    environment.takeCallback = [&signIn](const QUrl &url) { return signIn.web().handleCallback(url); };
    environment.keepsRunning
        = [&services, loginItem = launch.loginItem] { return loginItem || trayKeepsRunning(services.defaults()); };
    delegate = std::make_unique<AppDelegate>(model, router, toaster, party, actions, std::move(environment));
    QObject::connect(&instance, &SingleInstance::received, delegate.get(), &AppDelegate::received);

    delegate->launch(launch.loginItem, !launch.panelOnly());
    delegate->perform(launch, true);
    const int status = QApplication::exec();
    delegate.reset();
    engineHolder.reset();
    return status;
}
