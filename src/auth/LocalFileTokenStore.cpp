/*
 * Keeps the session as JSON in one file, with Storage doing the reading and writing. A read
 * failure of any kind counts as no session, while bytes that don't decode are logged and the error
 * passed on.
 */
#include "auth/LocalFileTokenStore.h"

#include "auth/Logging.h"
#include "auth/Storage.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

LocalFileTokenStore::LocalFileTokenStore(QString path)
    : m_path(std::move(path))
{ }

QCoro::Task<std::optional<StoredSession>> LocalFileTokenStore::load()
{
    QByteArray bytes;
    try {
        bytes = Storage::readAll(m_path);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    try {
        co_return decodeJson<StoredSession>(bytes);
    } catch (const DecodingError &error) {
        // Left on disk for whoever wants to look; the reason names a key,
        // never a token.
        qCWarning(lcAuth, "the session file %s can’t be read (%s)", qPrintable(m_path), qPrintable(error.reason()));
        throw;
    }
}

QCoro::Task<> LocalFileTokenStore::save(std::optional<StoredSession> session)
{
    if (!session) {
        ::unlink(QFile::encodeName(m_path).constData());
        co_return;
    }
    // The folder has to exist first, since writeAtomically puts its temporary file there before
    // renaming it.
    Storage::makeDirectory(QFileInfo(m_path).absolutePath(), 0700);
    Storage::writeAtomically(m_path, encodeJson(*session), 0600);
}
