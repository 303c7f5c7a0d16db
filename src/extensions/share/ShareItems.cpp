#include "extensions/share/ShareItems.h"

#include "app/capture/CaptureHelpers.h"
#include "extensions/share/Logging.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>
#include <qcorosignal.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QCoro::Task<std::optional<QString>> UrlProvider::loadObject(Type type) const
{
    if (type != Type::Url)
        co_return std::nullopt;
    const QUrl url(m_written, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        co_return std::nullopt;
    co_return QString(m_written); // a copy: the compiler would move a member out of a co_return
}

QCoro::Task<std::optional<QByteArray>> UrlProvider::loadImageData() const
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> TextProvider::loadObject(Type type) const
{
    if (type != Type::PlainText)
        co_return std::nullopt;
    co_return QString(m_text); // a copy, as above
}

QCoro::Task<std::optional<QByteArray>> TextProvider::loadImageData() const
{
    co_return std::nullopt;
}

namespace {

const qint64 streamCap = capture::maxPictureBytes + 1;

// Reads a pipe or socket to its end as data arrives, on this thread's event
// loop. Emits done() once.
class PipeReader : public QObject
{
    Q_OBJECT

public:
    explicit PipeReader(int fd)
        : m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
    {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1)
            ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        connect(&m_notifier, &QSocketNotifier::activated, this, &PipeReader::readSome);
    }

    bool finished() const { return m_finished; }
    std::optional<QByteArray> result() const { return m_failed ? std::nullopt : std::optional(m_bytes); }

Q_SIGNALS:
    void done();

private:
    void readSome()
    {
        char buffer[65536];
        for (;;) {
            const qint64 room = streamCap - m_bytes.size();
            const ssize_t n = ::read(m_fd, buffer, size_t(qMin<qint64>(room, qint64(sizeof buffer))));
            if (n > 0) {
                m_bytes.append(buffer, qsizetype(n));
                if (m_bytes.size() >= streamCap)
                    return finish(false); // more than any picture taken: enough to refuse it
                continue;
            }
            if (n == 0)
                return finish(false);
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            qCInfo(lcShare, "standard input could not be read (errno %d)", errno);
            return finish(true);
        }
    }

    void finish(bool failed)
    {
        m_notifier.setEnabled(false);
        m_failed = failed;
        m_finished = true;
        Q_EMIT done();
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_bytes;
    bool m_failed = false;
    bool m_finished = false;
};

std::optional<QByteArray> readRegular(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    QByteArray bytes = file.read(streamCap);
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

bool StreamProvider::readable(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return false;
    return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || S_ISREG(info.st_mode);
}

QCoro::Task<std::optional<QString>> StreamProvider::loadObject(Type) const
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> StreamProvider::loadImageData() const
{
    struct stat info;
    if (::fstat(m_fd, &info) != 0)
        co_return std::nullopt;
    std::optional<QByteArray> bytes;
    if (S_ISREG(info.st_mode)) {
        const int fd = m_fd;
        QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([fd] { return readRegular(fd); });
        bytes = co_await reading;
    } else {
        auto reader = std::make_shared<PipeReader>(m_fd);
        if (!reader->finished())
            co_await qCoro(reader.get(), &PipeReader::done);
        bytes = reader->result();
    }
    if (bytes && bytes->isEmpty())
        co_return std::nullopt;
    co_return bytes;
}

#include "ShareItems.moc"
