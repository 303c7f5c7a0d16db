// lurra-share: Lurra's share target. Opens the capture sheet in a window of
// its own for what it is handed, and ends once the sheet is closed and what
// was on its way has arrived:
//
//   lurra-share [--title T] [--text T] [URL|FILE]…   (picture bytes on standard input)
#include "design/Appearance.h"
#include "extensions/share/Logging.h"
#include "extensions/share/ShareCommandLine.h"
#include "extensions/share/ShareHost.h"
#include "extensions/share/ShareViewController.h"
#include "extensions/share/ShareWindow.h"
#include "platform/QuitSignals.h"
#include "platform/SceneGraph.h"
#include "services/Defaults.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Lurra_CapturePlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Without a GPU, Qt Quick's own software renderer, as the application
    // draws the same sheet: Mesa's would rasterise every frame of the
    // mascot's movement on the CPU.
    if (sceneGraph::prefersSoftware(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/dri")))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication::setApplicationName(QStringLiteral("lurra-share"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lurra"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lurra-share"));
    // The request, not the window, decides when the process ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The application's look: the person's choice of light or dark, else
    // the desktop's colour scheme, which Appearance follows.
    Appearance::instance()->setAppearance(Defaults::applicationAppearance());

    const ShareProviderPtr input
        = StreamProvider::readable(STDIN_FILENO) ? std::make_shared<StreamProvider>(STDIN_FILENO) : nullptr;
    const ShareCommandLine line
        = ShareCommandLine::parse(QGuiApplication::arguments().mid(1), QDir::currentPath(), input);
    if (line.help) {
        QTextStream(stdout) << ShareCommandLine::usage();
        return 0;
    }
    if (!line.problem.isEmpty())
        qCWarning(lcShare).noquote() << line.problem;

    // exit(), not quit(): quit() first asks every window to close, and the
    // share window answers a close by closing the sheet.
    ShareContext context{line.items, [] { QCoreApplication::exit(0); }};
    QQmlEngine engine;
    ShareViewController controller(
        std::move(context), ShareViewController::Environment{{}, nullptr, &engine, &ShareHost::tellRunningApplication});
    // The desktop asking the process to end (log out, Ctrl+C) closes the
    // sheet as Escape does: the request is finished before the process ends.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::requested, &controller, &ShareViewController::close);
    controller.loadView();
    if (ShareWindow *window = controller.window()) {
        window->show();
        window->requestActivate();
    }
    controller.viewDidLoad();
    return QGuiApplication::exec();
}
