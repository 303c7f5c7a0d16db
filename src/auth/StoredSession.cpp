/*
 * Builds the record that the token stores save.
 */
#include "auth/StoredSession.h"

#include "auth/JWT.h"

LURRA_JSON_CODING_DEFINE(StoredSession)

StoredSession StoredSession::from(const AuthResponse &response)
{
    // Without a readable expiry the token counts as long expired, so SessionCoordinator refreshes
    // it before use.
    return StoredSession{
        response.refreshToken,
        response.accessToken,
        JWT::expiry(response.accessToken).value_or(distantPast()),
        response.user,
    };
}

QDateTime StoredSession::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}
