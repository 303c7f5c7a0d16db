#include "auth/InMemoryTokenStore.h"

InMemoryTokenStore::InMemoryTokenStore(std::optional<StoredSession> session)
    : m_session(std::move(session))
{ }

QCoro::Task<std::optional<StoredSession>> InMemoryTokenStore::load()
{
    const QMutexLocker locker(&m_lock);
    // A copy: co_return of a non-const lvalue moves from it in this QCoro.
    std::optional<StoredSession> copy = m_session;
    co_return copy;
}

QCoro::Task<> InMemoryTokenStore::save(std::optional<StoredSession> session)
{
    const QMutexLocker locker(&m_lock);
    m_session = std::move(session);
    co_return;
}
