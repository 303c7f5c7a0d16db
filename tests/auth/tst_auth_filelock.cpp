/*
 * Exercises FileLock::withLock on real lock files in temporary folders, with await driving each
 * coroutine and handing back its result or exception. Contention comes either from Holder, which
 * takes flock through its own descriptor, or from a nested withLock call on the same object. The
 * limit given to FileLock sets the scene: 0 ms where a single attempt must settle the matter, 20 s
 * where the lock is expected to be had. Descriptor counts before and after show whether a timeout
 * or a failing body leaves the file open.
 */
#include "auth/FileLock.h"
#include "auth/Storage.h"

#include "Await.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Another opening of the lock file holding the lock, as another process would.
struct Holder
{
    // flock ties a lock to one opening of the file, so this one shuts out other openings even
    // within the same process. LOCK_NB keeps the constructor from blocking.
    explicit Holder(const QString &path)
    {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ::flock(fd, LOCK_EX | LOCK_NB);
    }
    ~Holder() { release(); }
    void release()
    {
        if (fd >= 0)
            ::close(fd);
        // Forgetting the number stops the destructor from closing it again after an early release.
        fd = -1;
    }
    int fd = -1;
};

// Only the difference between two counts matters. QDir::System brings in links to sockets and
// pipes, which QDir::Files alone would leave out.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

class FileLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freeLockRunsBodyAndCreatesOwnerOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fresh/container/session.lock"));
        FileLock lock(path, 20s);
        const int result = await(lock.withLock([]() -> QCoro::Task<int> { co_return 42; }));
        QCOMPARE(result, 42);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(Storage::permissions(path), 0600);
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void heldLockTimesOutWithoutRunningBody()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.lock"));
        Holder holder(path);
        FileLock lock(path, 0ms); // zero still makes one attempt
        bool ran = false;
        // Counted once the holder has its descriptor open, so that one is in both counts.
        const int before = openDescriptors();
        QVERIFY_THROWS_EXCEPTION(FileLock::Timeout, await(lock.withLock([&]() -> QCoro::Task<> {
                                     ran = true;
                                     co_return;
                                 })));
        QVERIFY(!ran);
        QCOMPARE(openDescriptors(), before);
    }

    void waiterTakesLockOnceHolderLetsGo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.lock"));
        Holder holder(path);
        // The timer cannot fire before await runs its event loop, so the lock is still held when
        // withLock is called.
        QTimer::singleShot(0, [&] { holder.release(); });
        FileLock lock(path, 20s);
        const QString got = await(lock.withLock([]() -> QCoro::Task<QString> { co_return QStringLiteral("mine"); }));
        QCOMPARE(got, QStringLiteral("mine"));
    }

    void failingBodyReleasesLock()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.lock"));
        FileLock lock(path, 0ms);
        const int before = openDescriptors();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(lock.withLock([]() -> QCoro::Task<> {
                                     throw std::runtime_error("body failed");
                                     // Never reached, but it makes the lambda a coroutine, so the
                                     // exception travels in the task instead of leaving the call
                                     // directly.
                                     co_return;
                                 })));
        QCOMPARE(openDescriptors(), before);
        bool ran = false;
        await(lock.withLock([&]() -> QCoro::Task<> {
            ran = true;
            co_return;
        }));
        QVERIFY(ran);
    }

    // Two calls in one process exclude each other as two processes do.
    void callsInOneProcessExcludeEachOther()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.lock"));
        FileLock lock(path, 0ms);
        bool secondTimedOut = false;
        auto first = lock.withLock([&]() -> QCoro::Task<> {
            try {
                // The outer body holds the lock until this call ends, so a long limit here would
                // only delay the timeout.
                co_await lock.withLock([]() -> QCoro::Task<> { co_return; });
            } catch (const FileLock::Timeout &) {
                secondTimedOut = true;
            }
        });
        await(std::move(first));
        QVERIFY(secondTimedOut);
    }

    void unmakeableFolderFailsWithFileSystemError()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A regular file stands where the folder should be, so the lock file's folder cannot be
        // made.
        FileLock lock(dir.filePath(QStringLiteral("file/session.lock")), 0ms);
        QVERIFY_THROWS_EXCEPTION(std::system_error, await(lock.withLock([]() -> QCoro::Task<> { co_return; })));
    }
};

QTEST_GUILESS_MAIN(FileLockTest)
#include "tst_auth_filelock.moc"
