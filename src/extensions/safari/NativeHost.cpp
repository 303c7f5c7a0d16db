#include "NativeHost.h"

#include "Logging.h"
#include "api/SafariMessage.h"

#include <QMetaObject>
#include <QPointer>

#include <cerrno>
#include <thread>
#include <unistd.h>

using nativemessaging::FrameDecoder;

NativeHost::NativeHost(Handler handler, int inputFd, int outputFd, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_in(inputFd), m_out(outputFd)
{
}

QByteArray NativeHost::tooLargeReply()
{
    return SafariReply::error(413, QStringLiteral("TOO_LARGE"), QStringLiteral("That’s too large for Lurra to pass along"))
        .jsonText();
}

void NativeHost::start()
{
    QPointer<NativeHost> self(this);
    const int fd = m_in;
    std::thread([self, fd] {
        FrameDecoder decoder;
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            for (auto &event : decoder.feed(buffer.constData(), n)) {
                QMetaObject::invokeMethod(self.data(), [self, event] {
                    if (self)
                        self->onEvent(event);
                }, Qt::QueuedConnection);
            }
        }
        const bool midFrame = decoder.midFrame();
        QMetaObject::invokeMethod(self.data(), [self, midFrame] {
            if (self)
                self->onEnd(midFrame);
        }, Qt::QueuedConnection);
    }).detach();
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

QCoro::Task<> NativeHost::answer(quint64 sequence, QByteArray message)
{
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
    while (!m_done.isEmpty() && m_done.firstKey() == m_nextToWrite) {
        writeFrame(m_done.take(m_nextToWrite));
        ++m_nextToWrite;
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
