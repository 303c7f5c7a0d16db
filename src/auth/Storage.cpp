/*
 * Reads and replaces small files through POSIX calls and turns their failures into
 * std::system_error. Both atomic writers go through writeTemporaryAndRename, whose order matters:
 * permissions, content, flush and lock are all settled on the temporary file before the rename
 * makes it visible. The helpers throw bare error codes, to which the catch block there adds the
 * path.
 */
#include "auth/Storage.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Takes the error by value, so errno is read before the string work here could change it.
[[noreturn]] void fail(int error, const QString &what, const QString &path)
{
    throw std::system_error(error, std::generic_category(), QStringLiteral("%1 %2").arg(what, path).toStdString());
}

// One write may take fewer bytes than asked: if 6 of 10 go out, the next round sends 4 from offset
// 6.
void writeFully(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category());
        }
        done += n;
    }
}

// Flushes the folder's entry for the new name. Failures are ignored because the rename has already
// happened.
void syncDirectory(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int writeTemporaryAndRename(const QString &path, const QByteArray &bytes, mode_t mode, bool lock)
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    // Same folder, so the rename stays within one file system. The leading dot also makes
    // Outbox::entries pass over a leftover.
    const QString temp = QStringLiteral("%1/.%2.%3.tmp")
                             .arg(dir, info.fileName())
                             .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        fail(errno, QStringLiteral("couldn’t create a file next to"), path);
    try {
        // open() lets the umask remove bits from the mode; this sets it exactly.
        if (::fchmod(fd, mode) != 0)
            throw std::system_error(errno, std::generic_category());
        writeFully(fd, bytes);
        // Content reaches the disk before the name does, or a crash could leave the name on an
        // incomplete file.
        if (::fsync(fd) != 0)
            throw std::system_error(errno, std::generic_category());
        // The lock belongs to the open file, not its name, so it holds across the rename.
        if (lock && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw std::system_error(errno, std::generic_category());
        if (::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0)
            throw std::system_error(errno, std::generic_category());
    } catch (const std::system_error &error) {
        ::unlink(tempName.constData());
        ::close(fd);
        fail(error.code().value(), QStringLiteral("couldn’t write"), path);
    }
    syncDirectory(dir);
    if (lock)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

namespace Storage {

void makeDirectory(const QString &path, mode_t mode)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        current += QLatin1Char('/') + parts[i];
        const QByteArray name = QFile::encodeName(current);
        const bool last = i == parts.size() - 1;
        // Creating first and examining EEXIST afterwards tolerates another process making the same
        // folder meanwhile.
        if (::mkdir(name.constData(), last ? mode : 0777) == 0) {
            if (last)
                ::chmod(name.constData(), mode); // the umask must not widen or narrow it
            continue;
        }
        // Saved because stat() below may overwrite errno.
        const int error = errno;
        struct stat st
        { };
        if (error == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // An existing last folder keeps no permission beyond `mode`.
            const mode_t bits = st.st_mode & 07777;
            // With mode 0700, an existing 0755 folder becomes 0700, while 0500 stays, as bits are
            // only taken away.
            if (last && (bits & ~mode) != 0 && ::chmod(name.constData(), bits & mode) != 0)
                fail(errno, QStringLiteral("couldn’t protect the folder"), current);
            continue;
        }
        fail(error == EEXIST ? ENOTDIR : error, QStringLiteral("couldn’t create the folder"), current);
    }
}

void writeAtomically(const QString &path, const QByteArray &bytes, mode_t mode)
{
    writeTemporaryAndRename(path, bytes, mode, false);
}

int writeAtomicallyLocked(const QString &path, const QByteArray &bytes, mode_t mode)
{
    return writeTemporaryAndRename(path, bytes, mode, true);
}

QByteArray readAll(int fd)
{
    QByteArray out;
    char buffer[16384];
    off_t offset = 0;
    for (;;) {
        // pread takes its own offset, so the descriptor's position neither matters nor moves.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "couldn’t read a file");
        }
        if (n == 0)
            return out;
        out.append(buffer, n);
        offset += n;
    }
}

QByteArray readAll(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno, QStringLiteral("couldn’t open"), path);
    try {
        QByteArray bytes = readAll(fd);
        ::close(fd);
        return bytes;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

int permissions(const QString &path)
{
    struct stat st
    { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace Storage
