#pragma once

#include "auth/TokenStore.h"

#include <QString>

// The session kept in a file ("session.json" in the storage directory), for
// desktops where no Secret Service answers. The file is created with mode
// 0600 from its first byte in a 0700 folder and replaced atomically.
class LocalFileTokenStore final : public TokenStore
{
public:
    explicit LocalFileTokenStore(QString path);

    const QString &path() const { return m_path; }

    // Nothing when the file is missing or unreadable; fails with the
    // decoding error when it holds no session (the file is left as it is).
    QCoro::Task<std::optional<StoredSession>> load() override;
    // A session replaces the file (failures are passed on); nothing deletes
    // it (failures ignored).
    QCoro::Task<> save(std::optional<StoredSession> session) override;

private:
    QString m_path;
};
