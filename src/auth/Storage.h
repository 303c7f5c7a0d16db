#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// File primitives for the storage directory that the three executables
// share. Every file another process may read while it is written goes
// through writeAtomically: readers see the old bytes or the new ones, never
// half a file, and the file carries its final permission bits from its
// first byte. Failures throw std::system_error; its text names the file but
// never its content.
namespace Storage {

// Creates `path` and any missing parents (like mkdir -p). The last folder is
// created with `mode`; an existing one loses any permission bits beyond
// `mode` (a storage folder once left open to the group or others is closed
// again).
void makeDirectory(const QString &path, mode_t mode = 0700);

// Writes `bytes` to `path` through a temporary file in the same folder
// (created with `mode`, written, flushed to disk, renamed over `path`).
void writeAtomically(const QString &path, const QByteArray &bytes, mode_t mode = 0600);

// As writeAtomically, but the new file is already locked (flock, exclusive)
// by this process when it appears under `path`; gives the locked descriptor,
// which the caller closes to release the lock.
int writeAtomicallyLocked(const QString &path, const QByteArray &bytes, mode_t mode = 0600);

// Reads the whole file; throws std::system_error when it cannot be opened
// or read.
QByteArray readAll(const QString &path);

// Reads the whole file through an open descriptor (from its start).
QByteArray readAll(int fd);

// Permission bits of `path` (st_mode & 07777), or -1 when it cannot be read.
int permissions(const QString &path);

} // namespace Storage
