#pragma once
// The host side of a native-messaging connection: reads frames from standard
// input on a thread of its own, hands each message to the handler on the
// main thread, and writes exactly one reply frame per message to standard
// output, in the order the messages arrived. Standard output carries frames
// only; diagnostics go to standard error.
//
// At most `maxWaiting` messages are between reading and their written reply
// at any time; while that many wait, the reader stops reading, so a page that
// sends faster than answers complete is held back by the pipe instead of
// growing our memory.

#include "NativeMessaging.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <qcorotask.h>

#include <functional>
#include <memory>

class NativeHost : public QObject
{
    Q_OBJECT
public:
    // Takes one message's bytes and gives the reply's JSON bytes.
    using Handler = std::function<QCoro::Task<QByteArray>(QByteArray message)>;

    static constexpr int defaultMaxWaiting = 16;

    NativeHost(Handler handler, int inputFd, int outputFd, QObject *parent = nullptr);
    // Stops the reader and waits for its thread; replies still pending are dropped.
    ~NativeHost() override;

    // Starts reading; `finished` follows once input has ended and every
    // message has been answered.
    void start();

    // Writes one reply frame at once (used for the refusal of an unknown caller).
    void writeNow(const QByteArray &replyJson);

    // The reply sent in place of a frame over the size limit, either way.
    static QByteArray tooLargeReply();

    // How many messages may wait for their reply before reading pauses.
    void setMaxWaiting(int count);
    // Messages read and not yet answered on the wire.
    int waiting() const;
    // Whether the reader is paused because `maxWaiting` messages wait.
    bool readingPaused() const;

Q_SIGNALS:
    void finished();

private:
    struct Reader;

    void onEvent(const nativemessaging::FrameDecoder::Event &event);
    void onEnd(bool midFrame);
    QCoro::Task<> answer(quint64 sequence, QByteArray message);
    void complete(quint64 sequence, QByteArray reply);
    void flush();
    void writeFrame(const QByteArray &replyJson);

    Handler m_handler;
    int m_in;
    int m_out;
    std::unique_ptr<Reader> m_reader;
    int m_maxWaiting = defaultMaxWaiting;
    quint64 m_nextSequence = 0;
    quint64 m_nextToWrite = 0;
    QMap<quint64, QByteArray> m_done;
    bool m_inputEnded = false;
};
