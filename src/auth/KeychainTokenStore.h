#pragma once

#include "auth/TokenStore.h"

#include <QString>

#include <exception>

// A failure of the keychain (the Secret Service): its result code and text.
class KeychainError : public std::exception
{
public:
    KeychainError(int status, QString message);

    int status() const { return m_status; }
    // "keychain error <status>: <the keychain's message>" ("unknown" when it
    // gives none). Never carries the stored secret.
    QString description() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    QString m_message;
    QByteArray m_what;
};

// The session as one Secret Service item (through QtKeychain): the item's
// service and account attributes name it, its secret is the session's JSON
// text. There are no access groups here: every program of the user who can
// reach the Secret Service shares the item, as the user's desktop session
// decides.
class KeychainTokenStore final : public TokenStore
{
public:
    KeychainTokenStore(QString service, QString account, std::optional<QString> accessGroup = std::nullopt);

    const QString &service() const { return m_service; }
    const QString &account() const { return m_account; }
    const std::optional<QString> &accessGroup() const { return m_accessGroup; }

    // Gives nothing when there is no item; fails with the decoding error when
    // the item is not a session (left in place), with KeychainError otherwise.
    QCoro::Task<std::optional<StoredSession>> load() override;
    // Replaces the item's secret (or adds the item); nothing deletes it.
    QCoro::Task<> save(std::optional<StoredSession> session) override;

    // Whether a Secret Service answers on the session bus (running, or
    // startable by the bus).
    static bool serviceAvailable();
    // Whether that Secret Service can keep an item without asking anyone:
    // its default collection exists and is unlocked. A missing collection
    // or a locked one needs a prompt, and a write that failed has shown
    // that no prompt could make it usable.
    static bool serviceUsable();

private:
    QString m_service;
    QString m_account;
    std::optional<QString> m_accessGroup;
};
