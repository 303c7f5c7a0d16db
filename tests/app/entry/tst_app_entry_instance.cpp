// One application per user: the socket's folder and file are the user's
// alone, a message goes across whole or not at all, hostile frames are
// refused, a socket left behind is taken over, and a real second `lurra`
// hands its arguments to the running one and ends with status 0.
#include "AppRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"
#include "services/SingleInstance.h"

#include <QFile>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtEndian>
#include <QLocalServer>
#include <QtTest>

#include <future>
#include <sys/stat.h>

namespace {

// Runs SingleInstance over real local sockets in temporary folders. The listener lives on the
// test's thread and a sender blocks until it is answered, so messages go out from other threads
// while the test keeps its event loop turning; a sender's future is read only after the message
// has arrived, since waiting on it earlier would stop the loop that answers. secondLurraForwards
// also connects the listener to an AppDelegate and starts the real program as a child process,
// which finds the socket through XDG_RUNTIME_DIR.
int modeOf(const QString &path)
{
    struct stat info = {};
    // lstat looks at the path itself and does not follow a link. The -1 for a failure has all bits
    // set, so a check such as mode & 077 == 0 fails as well instead of passing for a missing file.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

// Sends raw bytes to the listener from another thread and gives what came back.
std::future<QByteArray> sendRaw(const QString &path, QByteArray bytes)
{
    // Path and bytes are copied, as the caller's may be gone while the thread runs. The socket is
    // made on the thread that uses it, as Qt requires.
    return std::async(std::launch::async, [path, bytes] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(3000))
            return QByteArray("no connection");
        socket.write(bytes);
        // This thread runs no event loop, so the waitFor calls are what moves the data.
        socket.waitForBytesWritten(3000);
        QByteArray answer;
        // Ends when the listener closes the connection or nothing comes for three seconds. A
        // refusal without an answer thus gives an empty array, distinct from the text for a failed
        // connection.
        while (socket.waitForReadyRead(3000))
            answer += socket.readAll();
        return answer;
    });
}

// A frame is the body's length as four big-endian bytes, then the body: "{{{{" becomes 00 00 00 04
// and those four characters.
QByteArray frameOf(const QByteArray &body)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), header.data());
    return header + body;
}

} // namespace

class TestEntryInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderIsUserOnly();
    void messageRoundTrip();
    void hostileFrames_data();
    void hostileFrames();
    void takesOverALeftSocket();
    void keepsABusyInstancesSocket();
    void secondLurraForwards();
    void helpAndVersion_data();
    void helpAndVersion();
};

void TestEntryInstance::folderIsUserOnly()
{
    QTemporaryDir runtime;
    const QString folder = runtime.filePath(QStringLiteral("lurra"));
    SingleInstance instance(folder);
    QCOMPARE(instance.claim({}, QDir::currentPath()), SingleInstance::Role::primary);
    QCOMPARE(modeOf(folder), 0700);
    // No permission for the group or for others on the socket file itself, besides the closed
    // folder around it.
    QCOMPARE(modeOf(instance.socketPath()) & 077, 0);

    // A folder left open to others is closed; a file in its place is refused.
    QVERIFY(QDir().mkdir(runtime.filePath(QStringLiteral("open"))));
    QVERIFY(QFile::setPermissions(runtime.filePath(QStringLiteral("open")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                      | QFile::ExeOther));
    // The folder was given mode 0705; an existing folder is narrowed to 0700 rather than refused.
    QVERIFY(SingleInstance::prepareFolder(runtime.filePath(QStringLiteral("open"))));
    QCOMPARE(modeOf(runtime.filePath(QStringLiteral("open"))), 0700);
    QFile file(runtime.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString error;
    QVERIFY(!SingleInstance::prepareFolder(file.fileName(), &error));
    QVERIFY(!error.isEmpty());
    // With a file where the folder should be there is nowhere to listen, so claim answers alone
    // and not primary.
    QCOMPARE(SingleInstance(file.fileName()).claim({}, QString()), SingleInstance::Role::alone);
}

void TestEntryInstance::messageRoundTrip()
{
    QTemporaryDir runtime;
    SingleInstance instance(runtime.filePath(QStringLiteral("lurra")));
    QCOMPARE(instance.claim({}, QString()), SingleInstance::Role::primary);
    QSignalSpy received(&instance, &SingleInstance::received);

    // Text outside ASCII, shell syntax and an empty argument must all arrive unchanged, the empty
    // one still counted as the fourth.
    const QStringList args{QStringLiteral("lurra://projects"), QStringLiteral("ünïcödé file.png"),
                           QStringLiteral("$(rm -rf ~)"), QString()};
    // The lambda uses instance and args by reference. That holds even when a check fails early,
    // because the future from std::async waits for its thread when destroyed, before the older
    // locals go.
    auto sent = std::async(std::launch::async, [&] {
        return SingleInstance::forward(instance.socketPath(), args, QStringLiteral("/home/ada"), 3000);
    });
    QTRY_COMPARE(received.size(), 1);
    // Read only now: forward reports success after the listener has taken the message, which needs
    // the event loop run by the line above.
    QVERIFY(sent.get());
    QCOMPARE(received[0][0].toStringList(), args);
    QCOMPARE(received[0][1].toString(), QStringLiteral("/home/ada"));
}

void TestEntryInstance::hostileFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The header announces 2147483647 bytes and only 64 follow, so the listener has to refuse on
    // the length alone and not wait for the rest.
    QTest::newRow("over the limit") << QByteArray::fromHex("7fffffff") + QByteArray(64, 'x');
    QTest::newRow("not JSON") << frameOf("{{{{");
    QTest::newRow("an array") << frameOf("[\"lurra://projects\"]");
    QTest::newRow("arguments not strings") << frameOf(R"({"cwd":"/","args":[1,{"a":2}]})");
    QTest::newRow("no folder") << frameOf(R"({"args":["x"]})");
    // The header says 39 bytes, but after the cut only 16 of them follow it.
    QTest::newRow("cut short") << frameOf(R"({"cwd":"/","args":["lurra://projects"]})").left(20);
}

void TestEntryInstance::hostileFrames()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir runtime;
    SingleInstance instance(runtime.filePath(QStringLiteral("lurra")));
    QCOMPARE(instance.claim({}, QString()), SingleInstance::Role::primary);
    QSignalSpy received(&instance, &SingleInstance::received);

    auto answer = sendRaw(instance.socketPath(), bytes);
    // Polls the future without blocking and handles events in between, as the listener can read
    // and close the connection only while this thread's loop runs.
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Empty also rules out the text for a failed connection, so the frame did reach the listener.
    QCOMPARE(answer.get(), QByteArray());
    QCOMPARE(received.size(), 0);

    // The listener still takes a good message afterwards.
    auto sent = std::async(std::launch::async, [&] {
        return SingleInstance::forward(instance.socketPath(), {QStringLiteral("--quick-capture")}, QString(), 3000);
    });
    QTRY_COMPARE(received.size(), 1);
    QVERIFY(sent.get());
}

void TestEntryInstance::takesOverALeftSocket()
{
    QTemporaryDir runtime;
    const QString folder = runtime.filePath(QStringLiteral("lurra"));
    QVERIFY(SingleInstance::prepareFolder(folder));
    // A plain file under the socket's name stands in for what an ended instance leaves behind: the
    // path exists and nobody listens.
    QFile left(QDir(folder).filePath(QStringLiteral("instance")));
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    SingleInstance instance(folder);
    QCOMPARE(instance.claim({}, QString(), 200), SingleInstance::Role::primary);
    QSignalSpy received(&instance, &SingleInstance::received);
    auto sent = std::async(std::launch::async, [&] {
        return SingleInstance::forward(instance.socketPath(), {QStringLiteral("x")}, QString(), 3000);
    });
    // Being primary is not enough: a message that arrives proves that the new listener really
    // works at the old path.
    QTRY_COMPARE(received.size(), 1);
    QVERIFY(sent.get());
}

// An instance that accepts the connection but is too busy to answer keeps
// its socket: the newcomer gives up rather than start a second instance.
void TestEntryInstance::keepsABusyInstancesSocket()
{
    QTemporaryDir runtime;
    const QString folder = runtime.filePath(QStringLiteral("lurra"));
    QVERIFY(SingleInstance::prepareFolder(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("instance"));
    // The system completes a connection to a listening socket by itself, so the sender gets
    // through and then waits for an answer that never comes.
    QLocalServer busy; // listens, never reads
    busy.setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(busy.listen(path));

    // notTaken differs from noListener: someone holds the socket, so the newcomer may not remove
    // it. The short time limits keep the test quick.
    QCOMPARE(SingleInstance::deliver(path, {QStringLiteral("x")}, QString(), 1000, 300),
             SingleInstance::Delivery::notTaken);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(busy.isListening());
    // With nobody listening the socket file is free to take.
    busy.close();
    // QLocalServer removes its socket file on closing, so a plain file is put back to have the
    // path exist without a listener.
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();
    QCOMPARE(SingleInstance::deliver(path, {QStringLiteral("x")}, QString(), 1000, 300),
             SingleInstance::Delivery::noListener);
}

void TestEntryInstance::helpAndVersion_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("printed");
    // Each row looks for one line of the output only, so other help text can change freely.
    QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("  lurra --save-selection\n");
    QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("  lurra --quick-capture\n");
    QTest::newRow("--version") << QStringLiteral("--version") << QStringLiteral("lurra 1.2.3\n");
}

void TestEntryInstance::helpAndVersion()
{
    // Printed without a display, and no instance is started or asked.
    QFETCH(QString, argument);
    QFETCH(QString, printed);
    QTemporaryDir runtime;
    // The version comes from this file, named to the program by LURRA_INFO, so the expected 1.2.3
    // does not depend on the build.
    const QString info = runtime.filePath(QStringLiteral("info.json"));
    QFile infoFile(info);
    QVERIFY(infoFile.open(QIODevice::WriteOnly));
    infoFile.write(R"({"CFBundleShortVersionString": "1.2.3"})");
    infoFile.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("LURRA_INFO"), info);
    // With no display and no platform chosen, a program that started its GUI before printing would
    // not end with status 0.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LURRA_APP), {argument});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(out.contains(printed), qPrintable(out));
    // Claiming an instance would have made this folder, so its absence shows that the program
    // printed and ended before that step.
    QVERIFY(!QFileInfo::exists(runtime.filePath(QStringLiteral("lurra"))));
}

void TestEntryInstance::secondLurraForwards()
{
    QTemporaryDir runtime;
    AppRig app;
    QList<std::optional<Drop>> captures;
    AppDelegate::Environment env;
    env.makeWindow = [] { return new QWindow; };
    env.capture = [&](const std::optional<Drop> &drop) { captures.append(drop); };
    env.keepsRunning = [] { return true; };
    env.webDomain = QStringLiteral("lurra.app");
    // A tray for the icon, so the login launch keeps its window closed.
    env.trayAvailable = [] { return true; };
    AppDelegate delegate(*app.model, app.router, *app.toaster, *app.party, *app.actions, std::move(env));
    // The stored session and the answers to the first load must be in place before the launch
    // reads them.
    app.tokens->session = AppRig::session(fixtures::me().user.id);
    app.answerRefresh(fixtures::me());
    run(delegate.launch(true));
    // No window exists yet, so the one checked later can only come from the forwarded link.
    QVERIFY(!delegate.mainWindow());

    // The folder has to be the one the child works out from XDG_RUNTIME_DIR, or the child would
    // find no running instance.
    SingleInstance instance(runtime.filePath(QStringLiteral("lurra")));
    QCOMPARE(instance.claim({}, QString()), SingleInstance::Role::primary);
    // SingleInstance only reports a message; this connection, made here by hand, is what lets the
    // delegate act on it.
    connect(&instance, &SingleInstance::received, &delegate, &AppDelegate::received);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Runs the program once and gives its exit code with its error output; -1 stands for a crash
    // and -2 for a child still running after ten seconds.
    const auto second = [&](const QStringList &args, const QString &folder = QString()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(QStringLiteral(LURRA_APP), args);
        // The first process must keep answering while the second one waits.
        QDeadlineTimer deadline(10000);
        // qWait keeps the event loop going. Blocking in waitForFinished would keep the listener
        // from answering, and the child would wait in vain.
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(5);
        if (process.state() != QProcess::NotRunning)
            return std::pair(-2, QByteArray("still running"));
        return std::pair(process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                         process.readAllStandardError());
    };

    const auto [status, errors] = second({QStringLiteral("lurra://projects")});
    QVERIFY2(status == 0, errors.constData());
    QCOMPARE(app.router.tab(), RouterTab::projects);
    QVERIFY(delegate.mainWindow() && delegate.mainWindow()->isVisible());

    QTemporaryDir pictures;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(pictures.filePath(QStringLiteral("picture.png"))));
    QFile file(pictures.filePath(QStringLiteral("picture.png")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read back from the file, because the encoded bytes are known only after the image has been
    // saved.
    const QByteArray bytes = file.readAll();
    // The child gets a bare file name and starts in the pictures' folder, so the picture is found
    // only if that folder travels with the arguments.
    QCOMPARE(second({QStringLiteral("picture.png")}, pictures.path()).first, 0);
    // One capture in all: the link forwarded earlier opened a tab and captured nothing.
    QCOMPARE(captures, QList<std::optional<Drop>>{Drop::image(bytes)});
}

QTEST_MAIN(TestEntryInstance)
#include "tst_app_entry_instance.moc"
