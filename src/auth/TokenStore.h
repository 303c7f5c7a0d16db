#pragma once

#include "auth/StoredSession.h"

#include <QCoroTask>

#include <optional>

// Where the one stored session lives: the keychain (Secret Service) or a
// file. Saving nothing deletes it.
class TokenStore
{
public:
    virtual ~TokenStore() = default;

    virtual QCoro::Task<std::optional<StoredSession>> load() = 0;
    virtual QCoro::Task<> save(std::optional<StoredSession> session) = 0;
};
