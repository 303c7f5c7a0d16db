// lurra-share: Lurra's share target. Opens the capture sheet in a window of
// its own for what it is handed, and ends once the sheet is closed and what
// was on its way has arrived:
//
//   lurra-share [--title T] [--text T] [URL|FILE]…   (picture bytes on standard input)
#include "extensions/share/Logging.h"
#include "extensions/share/ShareCommandLine.h"
#include "extensions/share/ShareViewController.h"
#include "extensions/share/ShareWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QSocketNotifier>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Lurra_CapturePlugin)

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// SIGTERM and SIGINT (a session ending, Ctrl+C) close the sheet as Escape
// does: the request is finished before the process ends.
void closeOnSignals(ShareViewController &controller)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &controller);
    QObject::connect(notifier, &QSocketNotifier::activated, &controller, [&controller] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        controller.close();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("lurra-share"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Lurra"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lurra-share"));
    // The request, not the window, decides when the process ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);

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

    ShareContext context{line.items, [] { QCoreApplication::quit(); }};
    QQmlEngine engine;
    ShareViewController controller(std::move(context), ShareViewController::Environment{{}, nullptr, &engine});
    closeOnSignals(controller);
    controller.loadView();
    if (ShareWindow *window = controller.window()) {
        window->show();
        window->requestActivate();
    }
    controller.viewDidLoad();
    return QGuiApplication::exec();
}
