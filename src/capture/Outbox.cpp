#include "capture/Outbox.h"

#include "auth/Storage.h"
#include "capture/Logging.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

struct Outbox::State
{
    QString directory;
    Clock now;
    Send send;
    Account account;
    QSet<QString> inFlight; // ids this process is attempting
    mutable QSet<QString> reported; // unreadable files already reported
};

namespace {

QString entryPath(const Outbox::State &d, const QString &id)
{
    return d.directory + QLatin1Char('/') + id + QStringLiteral(".json");
}

// Whether `path` still names the file open as `fd`.
bool isSameFile(int fd, const QString &path)
{
    struct stat open
    {
    }, named{};
    if (::fstat(fd, &open) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Closes the descriptor of an entry file that no longer has its name (removed,
// or replaced by its rewrite). The last close frees the file's blocks, and on
// a file system mounted with online discard that waits for the device about
// as long as a delivery takes. Nothing depends on it any more (the name is
// gone, so its lock guards nothing), so it happens on a worker thread while
// the drain goes on; with many closes already waiting, here and now.
void closeRemoved(int fd)
{
    static constexpr int mostWaiting = 32;
    static std::atomic<int> waiting{0};
    static QThreadPool *const closer = [] {
        static QThreadPool pool; // waits for its closes when the process ends
        pool.setMaxThreadCount(1);
        return &pool;
    }();
    if (waiting.fetch_add(1) >= mostWaiting) {
        ::close(fd);
        waiting.fetch_sub(1);
        return;
    }
    closer->start([fd] {
        ::close(fd);
        waiting.fetch_sub(1);
    });
}

// Holds a locked entry file for an attempt; closing it releases the lock.
class EntryLock
{
public:
    explicit EntryLock(int fd)
        : m_fd(fd)
    { }
    EntryLock(const EntryLock &) = delete;
    EntryLock &operator=(const EntryLock &) = delete;
    ~EntryLock()
    {
        if (m_nameGone)
            closeRemoved(m_fd);
        else
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    // The file no longer has its name (this attempt removed or replaced it).
    void nameGone() { m_nameGone = true; }

private:
    int m_fd;
    bool m_nameGone = false;
};

// Takes the entry's file for an attempt: gives its locked descriptor, or -1
// when it is gone or another attempt holds it.
int lockEntry(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !isSameFile(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the file at `path` while it is still the one open as `fd`.
bool removeIfSame(int fd, const QString &path)
{
    return isSameFile(fd, path) && ::unlink(QFile::encodeName(path).constData()) == 0;
}

QCoro::Task<SendOutcome> attempt(std::shared_ptr<Outbox::State> d, OutboxEntry entry, int lockedFd)
{
    EntryLock lock(lockedFd);
    const QString path = entryPath(*d, entry.id);
    d->inFlight.insert(entry.id);
    entry.attempts += 1;

    std::optional<APIError> failure;
    try {
        auto sending = d->send(entry);
        CaptureResult result = co_await sending;
        d->inFlight.remove(entry.id);
        if (removeIfSame(lock.fd(), path))
            lock.nameGone();
        co_return SendOutcome::sent(std::move(result));
    } catch (const APIError &error) {
        failure = error;
    } catch (...) {
        // Anything else (an answer that does not decode, …) counts as a lost
        // connection: the capture is kept.
        failure = APIError::networkFailure();
    }
    d->inFlight.remove(entry.id);

    const qint64 age = entry.createdAt.secsTo(d->now());
    if (Outbox::mayPass(*failure) && age < Outbox::giveUpAfter) {
        entry.nextAt = d->now().addSecs(Outbox::delayAfter(entry.attempts));
        entry.lastError = failure->code();
        // Written back only while the attempted file is still there: a
        // capture that was delivered or dropped meanwhile stays gone.
        if (isSameFile(lock.fd(), path)) {
            try {
                Storage::writeAtomically(path, entry.encode(), 0600);
                lock.nameGone();
            } catch (const std::exception &) {
                // the old file stays and is due again at once
            }
        }
        co_return SendOutcome::kept(std::move(*failure));
    }
    if (removeIfSame(lock.fd(), path))
        lock.nameGone();
    co_return SendOutcome::dropped(std::move(*failure));
}

// Who is signed in now; none when nobody is, or when that cannot be read.
QCoro::Task<std::optional<QString>> signedIn(std::shared_ptr<Outbox::State> d)
{
    std::optional<QString> account;
    if (!d->account)
        co_return account;
    try {
        auto asking = d->account();
        account = co_await asking;
    } catch (const std::exception &) {
        account.reset();
    }
    co_return account;
}

QCoro::Task<QList<CaptureResult>> drainEntries(std::shared_ptr<Outbox::State> d, QList<OutboxEntry> entries, bool force,
                                               std::optional<QString> account)
{
    QList<CaptureResult> sent;
    for (const OutboxEntry &listed : entries) {
        if (d->inFlight.contains(listed.id) || !Outbox::isFor(listed, account))
            continue;
        if (!force && listed.nextAt > d->now())
            continue;
        const QString path = entryPath(*d, listed.id);
        const int fd = lockEntry(path);
        if (fd < 0)
            continue;
        // Read again under the lock: another process may have attempted it
        // since it was listed.
        std::optional<OutboxEntry> entry;
        try {
            entry = OutboxEntry::decode(Storage::readAll(fd));
        } catch (const std::exception &) { }
        if (!entry || entry->id != listed.id || !Outbox::isFor(*entry, account)
            || (!force && entry->nextAt > d->now())) {
            ::close(fd);
            continue;
        }
        auto attempting = attempt(d, std::move(*entry), fd);
        SendOutcome outcome = co_await attempting;
        if (outcome.kind == SendOutcome::Kind::Sent && outcome.result)
            sent.append(std::move(*outcome.result));
    }
    co_return sent;
}

} // namespace

Outbox::Outbox(QString directory, Clock now, Send send, Account account)
    : d(std::make_shared<State>(
        State{std::move(directory), std::move(now), std::move(send), std::move(account), {}, {}}))
{ }

const QString &Outbox::directory() const
{
    return d->directory;
}

qint64 Outbox::delayAfter(qint64 attempts)
{
    const qint64 position = std::clamp<qint64>(attempts, 1, qint64(backoff.size()));
    return backoff[size_t(position - 1)];
}

bool Outbox::isValidId(const QString &id)
{
    static const QRegularExpression form(QStringLiteral(R"(^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$)"));
    return form.match(id).hasMatch();
}

bool Outbox::isFor(const OutboxEntry &entry, const std::optional<QString> &account)
{
    return !entry.account || entry.account == account;
}

bool Outbox::mayPass(const APIError &error)
{
    const qint64 status = error.status();
    return status == 0 || status == 401 || status == 429 || status > 499;
}

QList<OutboxEntry> Outbox::entries() const
{
    const QDir dir(d->directory);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    QList<OutboxEntry> out;
    for (const QString &name : names) {
        if (QFileInfo(name).suffix() != QLatin1String("json") || name.startsWith(QLatin1Char('.')))
            continue;
        try {
            OutboxEntry entry = OutboxEntry::decode(Storage::readAll(dir.filePath(name)));
            // The file's name says which capture it is: it is what an attempt
            // locks, rewrites and removes. An entry that names another file
            // (or a path) inside is not trusted with any of that.
            const QString id = name.chopped(int(qstrlen(".json")));
            if (entry.id != id || !isValidId(id))
                throw OutboxEntry::DecodeError("the id inside differs from the file’s name");
            out.append(std::move(entry));
        } catch (const std::exception &error) {
            // Left in place: it may be repaired by hand, or be a capture a
            // newer version wrote.
            if (!d->reported.contains(name)) {
                d->reported.insert(name);
                qCWarning(lcCapture, "skipping the unreadable waiting capture %s (%s)", qPrintable(dir.filePath(name)),
                          error.what());
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const OutboxEntry &a, const OutboxEntry &b) {
        if (a.createdAt != b.createdAt)
            return a.createdAt < b.createdAt;
        return a.id < b.id;
    });
    return out;
}

QCoro::Task<SendOutcome> Outbox::capture(OutboxEntry::Kind kind, QString id, QByteArray body,
                                         std::optional<QString> client) const
{
    if (!isValidId(id))
        throw std::invalid_argument("a capture’s identifier must be a plain file name");
    const std::shared_ptr<State> d = this->d;
    OutboxEntry entry;
    auto asking = signedIn(d);
    entry.account = co_await asking;
    entry.id = std::move(id);
    entry.kind = kind;
    entry.body = std::move(body);
    entry.attempts = 0;
    entry.nextAt = d->now();
    entry.createdAt = d->now();
    entry.client = std::move(client);

    Storage::makeDirectory(d->directory);
    // Locked from the moment it appears, so no drain can take it first.
    const int fd = Storage::writeAtomicallyLocked(entryPath(*d, entry.id), entry.encode(), 0600);
    auto attempting = attempt(d, std::move(entry), fd);
    co_return co_await attempting;
}

QCoro::Task<qint64> Outbox::drain(bool force) const
{
    const Outbox self = *this; // this handle may be gone when the drain resumes
    auto draining = self.drainDelivered(force);
    const QList<CaptureResult> delivered = co_await draining;
    co_return qint64(delivered.size());
}

QCoro::Task<QList<CaptureResult>> Outbox::drainDelivered(bool force) const
{
    const Outbox self = *this;
    auto asking = signedIn(self.d);
    const std::optional<QString> account = co_await asking;
    auto draining = drainEntries(self.d, self.entries(), force, account);
    co_return co_await draining;
}
