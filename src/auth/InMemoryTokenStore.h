/*
 * Holds one optional session that load() copies out and save() replaces, both under the same
 * mutex; saving nothing clears it.
 */
#pragma once

#include "auth/TokenStore.h"

#include <QMutex>

// A session kept in memory only (tests, previews).
class InMemoryTokenStore final : public TokenStore
{
public:
    explicit InMemoryTokenStore(std::optional<StoredSession> session = std::nullopt);

    QCoro::Task<std::optional<StoredSession>> load() override;
    QCoro::Task<> save(std::optional<StoredSession> session) override;

private:
    QMutex m_lock;
    std::optional<StoredSession> m_session;
};
