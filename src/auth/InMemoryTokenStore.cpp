#include "auth/InMemoryTokenStore.h"

InMemoryTokenStore::InMemoryTokenStore(std::optional<StoredSession> session)
    : m_session(std::move(session))
{
}

QCoro::Task<std::optional<StoredSession>> InMemoryTokenStore::load()
{
    const QMutexLocker locker(&m_lock);
    co_return m_session;
}

QCoro::Task<> InMemoryTokenStore::save(std::optional<StoredSession> session)
{
    const QMutexLocker locker(&m_lock);
    m_session = std::move(session);
    co_return;
}
