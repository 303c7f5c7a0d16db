/*
 * Combines two token stores into one, trying the keychain first and using the file when the
 * keychain has no session or cannot be used. Both operations catch only KeychainError and then ask
 * usable() whether the failure is real; other exceptions pass straight through. The flags and the
 * stored exception exist because C++ forbids co_await inside a catch handler.
 */
#include "auth/FallbackTokenStore.h"
#include "auth/Logging.h"

#include "auth/KeychainTokenStore.h"

#include <QtDebug>

#include <exception>

FallbackTokenStore::FallbackTokenStore(std::shared_ptr<TokenStore> keychain, std::shared_ptr<TokenStore> file,
                                       std::function<bool()> usable)
    : m_keychain(std::move(keychain))
    , m_file(std::move(file))
    , m_usable(std::move(usable))
{ }

// The coroutines copy what they use: the store may go before they end.

QCoro::Task<std::optional<StoredSession>> FallbackTokenStore::load()
{
    const std::shared_ptr<TokenStore> keychain = m_keychain, file = m_file;
    const std::function<bool()> usable = m_usable;
    try {
        auto reading = keychain->load();
        std::optional<StoredSession> session = co_await reading;
        // An empty keychain is no failure: control falls through to the file, as it does after an
        // unusable keychain.
        if (session)
            co_return session;
    } catch (const KeychainError &) {
        if (usable())
            throw;
    }
    auto reading = file->load();
    co_return co_await reading;
}

QCoro::Task<> FallbackTokenStore::save(std::optional<StoredSession> session)
{
    const std::shared_ptr<TokenStore> keychain = m_keychain, file = m_file;
    const std::function<bool()> usable = m_usable;
    if (!session) {
        // A real keychain failure is held back until the file is cleared too, so signing out
        // removes what it can before reporting the error.
        std::exception_ptr failure;
        try {
            auto deleting = keychain->save(std::nullopt);
            co_await deleting;
        } catch (const KeychainError &) {
            if (usable())
                failure = std::current_exception();
        }
        auto removing = file->save(std::nullopt);
        co_await removing;
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }

    bool refused = false;
    try {
        // The session is passed as a copy here, because the file branch below may still need it.
        auto writing = keychain->save(session);
        co_await writing;
    } catch (const KeychainError &error) {
        if (usable())
            throw;
        // The description names the keychain's status, never the session.
        qCWarning(lcAuth, "the keychain can’t keep the session (%s); it is kept in the session file",
                  qPrintable(error.description()));
        refused = true;
    }
    if (refused) {
        auto writing = file->save(std::move(session));
        co_await writing;
        co_return;
    }
    // The keychain holds it now: a session left in the file from a time the
    // keychain refused must not outlive it.
    auto removing = file->save(std::nullopt);
    co_await removing;
}
