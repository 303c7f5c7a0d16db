#pragma once

#include "auth/TokenStore.h"

#include <functional>
#include <memory>

// The session kept in the keychain (the Secret Service), and in the session
// file only where the keychain cannot keep it: no Secret Service answers, or
// the one that does has no unlocked collection to write into (a locked
// keyring that nothing can unlock, as on a desktop that logged in without a
// password). Every process reads and writes through this same rule, so the
// application and its companions always see the same session.
//
//   load: the keychain's session; where it holds none, or cannot be used,
//         the file's.
//   save: into the keychain, then the file is removed. When the keychain
//         refuses for want of a usable Secret Service, into the file instead.
//         Any other keychain failure is passed on and nothing is written.
//   save nothing: both are cleared; a keychain that cannot be used has
//         nothing of ours to clear.
class FallbackTokenStore final : public TokenStore
{
public:
    // `usable` tells, after the keychain failed, whether a usable Secret
    // Service was there all the same (the failure is then a real one).
    FallbackTokenStore(std::shared_ptr<TokenStore> keychain, std::shared_ptr<TokenStore> file,
                       std::function<bool()> usable);

    const std::shared_ptr<TokenStore> &keychain() const { return m_keychain; }
    const std::shared_ptr<TokenStore> &file() const { return m_file; }

    QCoro::Task<std::optional<StoredSession>> load() override;
    QCoro::Task<> save(std::optional<StoredSession> session) override;

private:
    std::shared_ptr<TokenStore> m_keychain;
    std::shared_ptr<TokenStore> m_file;
    std::function<bool()> m_usable;
};
