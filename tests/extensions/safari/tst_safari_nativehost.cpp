// The host's two sides: frames read on a thread of their own, answers written
// in order on the main thread, a bounded number of messages waiting, and an
// end while input still arrives.
#include "extensions/safari/NativeHost.h"
#include "extensions/safari/NativeMessaging.h"

#include <QTest>

#include <qcorosignal.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace nativemessaging;

namespace {

struct Pipe
{
    int fds[2] = {-1, -1};
    Pipe() { QVERIFY(::pipe2(fds, O_CLOEXEC) == 0); }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    int read() const { return fds[0]; }
    int write() const { return fds[1]; }
    void closeRead() { close(0); }
    void closeWrite() { close(1); }

private:
    void close(int i)
    {
        if (fds[i] >= 0)
            ::close(fds[i]);
        fds[i] = -1;
    }
};

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        QVERIFY(n > 0);
        done += n;
    }
}

QByteArray readAvailable(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    return out;
}

// Holds one answer back until the test lets it go.
class Gate : public QObject
{
    Q_OBJECT
public:
    bool opened = false;
    void open()
    {
        opened = true;
        Q_EMIT released();
    }
Q_SIGNALS:
    void released();
};

// A handler whose answers wait for their gates (one per call, in order); each
// message is answered with itself.
struct SlowHandler
{
    std::map<int, std::unique_ptr<Gate>> gates;
    bool answerAtOnce = false;
    int calls = 0;
    std::function<void()> onCall;

    NativeHost::Handler handler()
    {
        return [this](QByteArray message) -> QCoro::Task<QByteArray> {
            ++calls;
            if (onCall)
                onCall();
            if (!answerAtOnce) {
                auto &gate = gates[calls - 1]; // messages come in order
                gate = std::make_unique<Gate>();
                co_await qCoro(gate.get(), &Gate::released);
            }
            co_return message;
        };
    }

    void openAll()
    {
        answerAtOnce = true;
        for (auto &[n, gate] : gates)
            if (!gate->opened)
                gate->open();
    }
};

} // namespace

class TestNativeHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void burstWithSlowAnswers();
    void endsWhileInputArrives_data();
    void endsWhileInputArrives();
};

void TestNativeHost::burstWithSlowAnswers()
{
    constexpr int messages = 100;
    Pipe in, out;
    for (int i = 0; i < messages; ++i)
        writeAll(in.write(), *encodeFrame(QByteArray::number(i)));
    in.closeWrite();

    SlowHandler slow;
    NativeHost host(slow.handler(), in.read(), out.write());
    int mostWaiting = 0;
    slow.onCall = [&] { mostWaiting = std::max(mostWaiting, host.waiting()); };
    bool finished = false;
    connect(&host, &NativeHost::finished, this, [&] { finished = true; });
    host.start();

    // Sixteen wait for their answers, and reading has stopped.
    QTRY_VERIFY(host.readingPaused());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(slow.calls, NativeHost::defaultMaxWaiting);
    QCOMPARE(host.waiting(), NativeHost::defaultMaxWaiting);

    // An answer that cannot be written yet (the first is still out) frees nothing.
    slow.gates[1]->open();
    QCoreApplication::sendPostedEvents(); // its answer is done, and held back
    QCoreApplication::sendPostedEvents();
    QCOMPARE(host.waiting(), NativeHost::defaultMaxWaiting);
    QCOMPARE(slow.calls, NativeHost::defaultMaxWaiting);

    // The first answer lets two replies out, and two more messages in.
    slow.gates[0]->open();
    QTRY_COMPARE(slow.calls, NativeHost::defaultMaxWaiting + 2);
    QTRY_VERIFY(host.readingPaused());

    slow.openAll();
    QTRY_VERIFY(finished);
    QCOMPARE(slow.calls, messages);
    QVERIFY2(mostWaiting <= NativeHost::defaultMaxWaiting, qPrintable(QString::number(mostWaiting)));

    FrameDecoder decoder;
    const auto replies = decoder.feed(readAvailable(out.read()));
    QCOMPARE(replies.size(), messages);
    for (int i = 0; i < messages; ++i)
        QCOMPARE(replies[i].payload, QByteArray::number(i));
}

void TestNativeHost::endsWhileInputArrives_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("answering as they come") << true;
    QTest::newRow("reading paused, answers held") << false;
}

// Run under a thread or address sanitizer, this shows that nothing of the host is
// touched from the reading thread once it has gone.
void TestNativeHost::endsWhileInputArrives()
{
    QFETCH(bool, answers);
    for (int round = 0; round < 20; ++round) {
        Pipe in;
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        QVERIFY(nowhere >= 0);
        std::atomic<bool> writing = true;
        std::thread writer([&in, &writing] {
            const QByteArray frame = *encodeFrame(R"({"kind":"session"})");
            while (writing && ::write(in.write(), frame.constData(), size_t(frame.size())) > 0) { }
        });
        SlowHandler slow;
        slow.answerAtOnce = answers;
        auto host = std::make_unique<NativeHost>(slow.handler(), in.read(), nowhere);
        host->start();
        if (answers) {
            QTRY_VERIFY(slow.calls > 20);
        } else {
            QTRY_VERIFY(host->readingPaused());
        }
        host.reset();
        QCoreApplication::processEvents();
        writing = false;
        in.closeRead(); // the writer's next write fails
        writer.join();
        slow.openAll(); // answers still held end without a host to write them
        QCoreApplication::processEvents();
        ::close(nowhere);
    }
}

QTEST_GUILESS_MAIN(TestNativeHost)
#include "tst_safari_nativehost.moc"
