// The outbox shared by several processes.
//
// Crashes: a child process keeps writing, delivering, failing and draining
// captures until it is killed (SIGKILL), a hundred times over. Each child says
// on its output when it begins writing a capture, and is killed once it has
// begun a randomly chosen number of them, so every child has done work
// whatever the speed of the machine, and the kill falls wherever the child
// happens to be by then. After every kill each entry file reads; at the end
// everything goes up, and no capture was delivered twice except where a kill
// fell between a delivery and the removal of its file (the one window no
// program can close; the service keeps one save per client identifier).
//
// Concurrency: three processes draining the same outbox at once deliver
// every capture exactly once.

#include "auth/Storage.h"
#include "capture/Outbox.h"

#include "Await.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoroTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Appends one line to the log in a single write (atomic with O_APPEND).
void logLine(int fd, const QByteArray &line)
{
    const QByteArray text = line + '\n';
    [[maybe_unused]] const ssize_t n = ::write(fd, text.constData(), size_t(text.size()));
}

QCoro::Task<CaptureResult> childSend(int logFd, OutboxEntry entry)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // let the other tasks in
    logLine(logFd, "A " + entry.id.toUtf8());
    const quint32 roll = QRandomGenerator::global()->bounded(10);
    if (roll < 3)
        throw APIError(503, QStringLiteral("UNAVAILABLE"), QStringLiteral("busy"));
    logLine(logFd, "S " + entry.id.toUtf8());
    co_return CaptureResult{};
}

QCoro::Task<> writer(Outbox outbox, QString prefix)
{
    for (int i = 0;; ++i) {
        // One line on the output, in one write, before the capture is written.
        [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, "W\n", 2);
        auto capturing = outbox.capture(OutboxEntry::Kind::Link, QStringLiteral("%1-%2").arg(prefix).arg(i),
                                        QByteArray(R"({"url":"https://example.org/)") + QByteArray::number(i) + "\"}",
                                        std::nullopt);
        co_await capturing;
    }
}

QCoro::Task<> drainer(Outbox outbox)
{
    for (;;) {
        auto draining = outbox.drain(true);
        co_await draining;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
}

// `name` makes this child's capture ids its own for the whole test (process
// ids may come round again).
int crashChild(const QString &directory, const QString &log, const QString &name)
{
    const int logFd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // Runs until the parent kills it.
    Outbox outbox(directory, &QDateTime::currentDateTimeUtc,
                  [logFd](OutboxEntry entry) { return childSend(logFd, std::move(entry)); });
    auto a = writer(outbox, name + QStringLiteral("a"));
    auto b = writer(outbox, name + QStringLiteral("b"));
    auto c = drainer(outbox);
    return QCoreApplication::exec();
}

// Drains the outbox once, as soon as the parent says "go".
int drainChild(const QString &directory, const QString &log)
{
    char line[8];
    if (!std::fgets(line, sizeof line, stdin))
        return 3;
    const int logFd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    Outbox outbox(directory, &QDateTime::currentDateTimeUtc, [logFd](OutboxEntry entry) -> QCoro::Task<CaptureResult> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // a delivery takes a while
        logLine(logFd, "S " + entry.id.toUtf8());
        co_return CaptureResult{};
    });
    await(outbox.drain(true));
    return 0;
}

struct Log
{
    QHash<QString, int> sent;
    QSet<QString> attempted;
};

Log readLog(const QString &path)
{
    Log log;
    const QList<QByteArray> lines = Storage::readAll(path).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("S "))
            log.sent[QString::fromUtf8(line.mid(2))] += 1;
        else if (line.startsWith("A "))
            log.attempted.insert(QString::fromUtf8(line.mid(2)));
    }
    return log;
}

} // namespace

class OutboxProcessesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedHundredTimes()
    {
        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("outbox"));
        const QString log = root.filePath(QStringLiteral("deliveries.log"));
        QHash<QString, int> crashWindow; // delivered, yet its file outlived the kill
        int writesBegun = 0;
        // Each of a child's two writers begins a capture only after its last
        // one was attempted: of n captures begun, at least n - 2 were attempted.
        int surelyAttempted = 0;

        for (int run = 0; run < 100; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--crash-child"), directory, log, QStringLiteral("run%1").arg(run)});
            QVERIFY(child.waitForStarted(60000));
            // Killed once it has begun this many writes (each its own capture),
            // wherever it is in its work by the time the signal lands.
            const int writes = 1 + int(QRandomGenerator::global()->bounded(6));
            int begun = 0;
            while (begun < writes) {
                QVERIFY2(child.waitForReadyRead(120000), "a child stopped writing captures");
                begun += int(child.readAll().count('W'));
            }
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            writesBegun += begun;
            surelyAttempted += std::max(0, begun - 2);

            const Log seen = QFile::exists(log) ? readLog(log) : Log{};
            const QStringList names = QDir(directory).entryList({QStringLiteral("*.json")}, QDir::Files);
            for (const QString &name : names) {
                // every entry file reads, whenever the kill came
                const OutboxEntry entry = OutboxEntry::decode(Storage::readAll(directory + QLatin1Char('/') + name));
                if (seen.sent.contains(entry.id))
                    crashWindow[entry.id] = seen.sent[entry.id];
            }
        }

        // Everything left goes up now.
        const int logFd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        Outbox outbox(directory, &QDateTime::currentDateTimeUtc,
                      [logFd](OutboxEntry entry) -> QCoro::Task<CaptureResult> {
                          logLine(logFd, "S " + entry.id.toUtf8());
                          co_return CaptureResult{};
                      });
        await(outbox.drain(true));
        ::close(logFd);
        QVERIFY(outbox.entries().isEmpty());

        const Log final = readLog(log);
        QVERIFY(final.attempted.size() >= surelyAttempted);
        for (const QString &id : final.attempted)
            QVERIFY2(final.sent.value(id) >= 1, qPrintable(id + QStringLiteral(" was never delivered")));
        for (auto it = final.sent.cbegin(); it != final.sent.cend(); ++it) {
            const int allowed = crashWindow.contains(it.key()) ? 2 : 1;
            QVERIFY2(it.value() <= allowed,
                     qPrintable(it.key() + QStringLiteral(" delivered %1 times").arg(it.value())));
        }
        qInfo("%d captures begun, %lld attempted, %lld kills between a delivery and its file's removal", writesBegun,
              qint64(final.attempted.size()), qint64(crashWindow.size()));
    }

    void concurrentDrainsDeliverOnce()
    {
        QTemporaryDir root;
        const QString directory = root.filePath(QStringLiteral("outbox"));
        const QString log = root.filePath(QStringLiteral("deliveries.log"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Storage::makeDirectory(directory);
        for (int i = 0; i < 150; ++i) {
            const QString id = QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0'));
            const OutboxEntry entry{id,          OutboxEntry::Kind::Link, "{}", 0, now, now, std::nullopt, std::nullopt,
                                    std::nullopt};
            Storage::writeAtomically(directory + QLatin1Char('/') + id + QStringLiteral(".json"), entry.encode());
        }

        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < 3; ++i) {
            auto child = std::make_unique<QProcess>();
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            child->setInputChannelMode(QProcess::ManagedInputChannel);
            child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--drain-child"), directory, log});
            QVERIFY(child->waitForStarted());
            children.push_back(std::move(child));
        }
        for (const auto &child : children) // started; now let them go together
            child->write("go\n");
        for (const auto &child : children)
            QVERIFY(child->waitForBytesWritten());
        for (const auto &child : children) {
            QVERIFY(child->waitForFinished(60000));
            QCOMPARE(child->exitCode(), 0);
        }

        const Log seen = readLog(log);
        QCOMPARE(seen.sent.size(), 150);
        for (auto it = seen.sent.cbegin(); it != seen.sent.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(" delivered %1 times").arg(it.value())));
        QVERIFY(QDir(directory).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--crash-child") == 0)
        return crashChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    if (argc == 4 && qstrcmp(argv[1], "--drain-child") == 0)
        return drainChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    OutboxProcessesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capture_outbox_processes.moc"
