#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <utility>

// An exclusive advisory lock (flock) on a small file in the shared storage
// directory, taken with a time limit and held while an asynchronous body
// runs. It makes the session refresh take turns across the application and
// its companions. Each withLock opens the file anew, so two calls in one
// process exclude each other as calls in different processes do; a crashed
// holder releases the lock when its process ends.
class FileLock
{
public:
    // The lock was not obtained before the time limit.
    struct Timeout : std::exception
    {
        const char *what() const noexcept override;
    };

    FileLock(QString path, std::chrono::milliseconds timeout);

    const QString &path() const { return m_path; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    // Runs `body` (a callable giving a QCoro::Task) while holding the lock
    // and gives its result; the lock is released and the file closed on
    // every way out. Fails with the file system's error when the folder or
    // the file cannot be made, and with Timeout when the lock stays taken.
    template<typename Body> auto withLock(Body body) -> decltype(body())
    {
        // Each task is made apart from its co_await: no temporaries live
        // across a suspension.
        auto acquiring = acquire();
        const Held held(co_await acquiring);
        auto running = body();
        co_return co_await running;
    }

    // Poll interval while the lock is taken by someone else.
    static constexpr std::chrono::milliseconds pollInterval{25};

private:
    // Owns an open, locked descriptor; unlocks and closes it when destroyed.
    class Held
    {
    public:
        explicit Held(int fd)
            : m_fd(fd)
        { }
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;
        ~Held();

    private:
        int m_fd;
    };

    // Gives an open descriptor holding the lock.
    QCoro::Task<int> acquire() const;

    QString m_path;
    std::chrono::milliseconds m_timeout;
};
