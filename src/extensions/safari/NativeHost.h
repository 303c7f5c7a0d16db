#pragma once
// The host side of a native-messaging connection: reads frames from standard
// input on a thread of its own, hands each message to the handler on the
// main thread, and writes exactly one reply frame per message to standard
// output, in the order the messages arrived. Standard output carries frames
// only; diagnostics go to standard error.

#include "NativeMessaging.h"

#include <QObject>
#include <QByteArray>
#include <QMap>
#include <qcorotask.h>

#include <functional>

class NativeHost : public QObject
{
    Q_OBJECT
public:
    // Takes one message's bytes and gives the reply's JSON bytes.
    using Handler = std::function<QCoro::Task<QByteArray>(QByteArray message)>;

    NativeHost(Handler handler, int inputFd, int outputFd, QObject *parent = nullptr);

    // Starts reading; `finished` follows once input has ended and every
    // message has been answered.
    void start();

    // Writes one reply frame at once (used for the refusal of an unknown caller).
    void writeNow(const QByteArray &replyJson);

    // The reply sent in place of a frame over the size limit, either way.
    static QByteArray tooLargeReply();

Q_SIGNALS:
    void finished();

private:
    void onEvent(const nativemessaging::FrameDecoder::Event &event);
    void onEnd(bool midFrame);
    QCoro::Task<> answer(quint64 sequence, QByteArray message);
    void complete(quint64 sequence, QByteArray reply);
    void flush();
    void writeFrame(const QByteArray &replyJson);

    Handler m_handler;
    int m_in;
    int m_out;
    quint64 m_nextSequence = 0;
    quint64 m_nextToWrite = 0;
    QMap<quint64, QByteArray> m_done;
    bool m_inputEnded = false;
};
