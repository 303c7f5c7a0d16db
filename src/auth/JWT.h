#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Reading of an access token's expiry. The token is only read, never
// verified: the service checks its own signatures.
namespace JWT {

// The instant named by the "exp" member (seconds since 1970, a fraction
// counts) of the token's base64url JSON payload, or nothing when the token
// has no such payload or member.
std::optional<QDateTime> expiry(const QString &token);

} // namespace JWT
