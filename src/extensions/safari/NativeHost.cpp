/*
 * Reads framed messages from one descriptor, passes them to a handler and writes the replies to
 * another in the order the messages came. A reader thread waits for input, decodes it and posts
 * events to the host's thread, where numbering, handlers and writing take place. The count of
 * messages admitted but not yet answered, guarded by the Reader's mutex, holds reading back at its
 * maximum. setMaxWaiting() must come before start(); finished() follows once input has ended and
 * no reply is outstanding.
 */
#include "NativeHost.h"

#include "Logging.h"
#include "SafariMessage.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

using nativemessaging::FrameDecoder;

// The reading side. Its thread touches nothing of the host but this state and
// the event queue of the host's thread; the host's destructor stops the thread
// and waits for it before anything of the host goes away, so every event it
// posted is either delivered or removed with the host.
struct NativeHost::Reader
{
    explicit Reader(int max)
        : max(max)
        , wake(::eventfd(0, EFD_CLOEXEC))
    { }
    ~Reader()
    {
        if (wake >= 0)
            ::close(wake);
    }

    // Waits until fewer than `max` messages wait (and then counts one more
    // when `admit`); false once stopping.
    bool waitForRoom(bool admit)
    {
        std::unique_lock lock(mutex);
        // With max 2 and two messages waiting, the thread sleeps until release() brings the count
        // to 1; admitting one makes it 2 again.
        if (waiting >= max) {
            paused = true;
            room.wait(lock, [this] { return stopping || waiting < max; });
            paused = false;
        }
        if (stopping)
            return false;
        if (admit)
            ++waiting;
        return true;
    }

    void release()
    {
        {
            std::lock_guard lock(mutex);
            --waiting;
        }
        room.notify_one();
    }

    void stop()
    {
        {
            // Set under the mutex, so the thread can't test the condition, miss the change and
            // then sleep through the notify.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        room.notify_one();
        const quint64 one = 1;
        // Wakes a thread blocked in poll(). Nothing reads the eventfd, so it stays readable for a
        // later poll() too.
        if (wake >= 0)
            (void)!::write(wake, &one, sizeof one);
        if (thread.joinable())
            thread.join();
    }

    // Whether the input has something to read (or has ended); false when told
    // to stop.
    bool waitForInput(int fd)
    {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
            const int n = ::poll(fds, wake >= 0 ? 2 : 1, -1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return true; // let read() report it
            // Tested before the input, so stopping wins when both are ready.
            if (wake >= 0 && fds[1].revents)
                return false;
            return true;
        }
    }

    const int max;
    const int wake;
    mutable std::mutex mutex;
    std::condition_variable room;
    int waiting = 0;
    bool paused = false;
    bool stopping = false;
    std::thread thread;
};

NativeHost::NativeHost(Handler handler, int inputFd, int outputFd, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_in(inputFd)
    , m_out(outputFd)
{ }

NativeHost::~NativeHost()
{
    // Destroying a std::thread that is still joinable would end the process.
    if (m_reader)
        m_reader->stop();
}

QByteArray NativeHost::tooLargeReply()
{
    return SafariReply::error(413, QStringLiteral("TOO_LARGE"),
                              QStringLiteral("That’s too large for Lurra to pass along"))
        .jsonText();
}

void NativeHost::setMaxWaiting(int count)
{
    // The Reader copies the limit in start(), so it must be set before. A limit of 0 would never
    // leave room to read, hence at least 1.
    Q_ASSERT(!m_reader);
    m_maxWaiting = std::max(count, 1);
}

int NativeHost::waiting() const
{
    if (!m_reader)
        return 0;
    std::lock_guard lock(m_reader->mutex);
    return m_reader->waiting;
}

bool NativeHost::readingPaused() const
{
    if (!m_reader)
        return false;
    std::lock_guard lock(m_reader->mutex);
    return m_reader->paused;
}

void NativeHost::start()
{
    if (m_reader)
        return;
    m_reader = std::make_unique<Reader>(m_maxWaiting);
    Reader *reader = m_reader.get();
    NativeHost *host = this;
    const int fd = m_in;
    reader->thread = std::thread([reader, host, fd] {
        FrameDecoder decoder;
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            // Read nothing more while the page's messages wait for answers.
            if (!reader->waitForRoom(false) || !reader->waitForInput(fd))
                return;
            const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                break;
            for (auto &event : decoder.feed(buffer.constData(), n)) {
                // One read can complete several messages, and each takes its own place: with max
                // 1, the second is posted only after the first is answered.
                if (!reader->waitForRoom(true))
                    return;
                QMetaObject::invokeMethod(
                    host, [host, event = std::move(event)] { host->onEvent(event); }, Qt::QueuedConnection);
            }
        }
        // Queued behind the events, so onEnd() runs after all of them have been numbered.
        const bool midFrame = decoder.midFrame();
        QMetaObject::invokeMethod(
            host, [host, midFrame] { host->onEnd(midFrame); }, Qt::QueuedConnection);
    });
}

void NativeHost::onEvent(const FrameDecoder::Event &event)
{
    const quint64 sequence = m_nextSequence++;
    if (event.kind == FrameDecoder::Event::Kind::Oversized) {
        qCWarning(lcSafari, "refused a message of %u bytes", event.length);
        complete(sequence, tooLargeReply());
        return;
    }
    answer(sequence, event.payload);
}

// The message is taken by value so that it lives in the coroutine after onEvent() has returned.
QCoro::Task<> NativeHost::answer(quint64 sequence, QByteArray message)
{
    // The host may be destroyed while the handler is suspended; the reply is then dropped.
    QPointer<NativeHost> self(this);
    QByteArray reply = co_await m_handler(std::move(message));
    if (self)
        self->complete(sequence, std::move(reply));
}

void NativeHost::complete(quint64 sequence, QByteArray reply)
{
    m_done.insert(sequence, std::move(reply));
    flush();
}

void NativeHost::flush()
{
    // Handlers may finish out of order: reply 1 stays in m_done until reply 0 arrives, then both
    // are written, 0 first.
    while (!m_done.isEmpty() && m_done.firstKey() == m_nextToWrite) {
        writeFrame(m_done.take(m_nextToWrite));
        ++m_nextToWrite;
        if (m_reader)
            m_reader->release();
    }
    if (m_inputEnded && m_nextToWrite == m_nextSequence)
        Q_EMIT finished();
}

void NativeHost::onEnd(bool midFrame)
{
    if (midFrame)
        qCWarning(lcSafari, "input ended inside a message; it is dropped");
    m_inputEnded = true;
    flush();
}

// Bypasses the numbering and frees no place in the count.
void NativeHost::writeNow(const QByteArray &replyJson)
{
    writeFrame(replyJson);
}

void NativeHost::writeFrame(const QByteArray &replyJson)
{
    auto frame = nativemessaging::encodeFrame(replyJson);
    if (!frame) {
        qCWarning(lcSafari, "a reply of %lld bytes is over the limit; sent a refusal instead",
                  static_cast<long long>(replyJson.size()));
        frame = nativemessaging::encodeFrame(tooLargeReply());
    }
    const char *data = frame->constData();
    qsizetype left = frame->size();
    // write() may take only part: if 60 of 100 bytes go out, the next round sends the remaining
    // 40.
    while (left > 0) {
        const ssize_t n = ::write(m_out, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the browser has gone; nothing more to say
        data += n;
        left -= n;
    }
}

#include "moc_NativeHost.cpp"
