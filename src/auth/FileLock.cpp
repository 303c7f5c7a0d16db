/*
 * Takes an flock on a file by polling without blocking the thread, and gives the descriptor to
 * Held, whose destructor releases it. Failures after opening close the descriptor before throwing.
 */
#include "auth/FileLock.h"

#include "auth/Storage.h"

#include <QFile>
#include <QFileInfo>

#include <QCoroTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

const char *FileLock::Timeout::what() const noexcept
{
    return "the session lock stayed taken too long";
}

FileLock::FileLock(QString path, std::chrono::milliseconds timeout)
    : m_path(std::move(path))
    , m_timeout(timeout)
{ }

FileLock::Held::~Held()
{
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

QCoro::Task<int> FileLock::acquire() const
{
    // Copies: the coroutine may outlive a temporary FileLock.
    const QString path = m_path;
    const auto timeout = m_timeout;

    Storage::makeDirectory(QFileInfo(path).absolutePath());
    // O_CLOEXEC matters for the lock: a descriptor inherited by a started program would keep it
    // taken.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(std::make_error_code(std::errc::io_error), "couldn’t open the session lock");

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The first try comes before the deadline check, so even a timeout of 0 can obtain a free
        // lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            co_return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // Saved first, since close() may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), "couldn’t lock the session lock");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw Timeout();
        }
        co_await QCoro::sleepFor(pollInterval);
    }
}
