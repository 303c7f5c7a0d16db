#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tokens {

// An identifier of ASCII letters and digits only: a one-letter kind and 24
// hex digits (save, project and user identifiers travel in links that
// accept nothing else).
QString newId(char kind);
// A random secret of `bytes` bytes as base64url without padding.
QString newSecret(int bytes);
// Six decimal digits from the system's random source.
QString newCode();

QByteArray base64url(const QByteArray &bytes);
std::optional<QByteArray> fromBase64url(const QByteArray &text);
// The only form in which secrets are stored.
QString hash(const QString &secret);

// Access tokens: header.payload.signature, HMAC-SHA256 over the first two,
// payload {"sub", "iat", "exp"}. The key lives only in this process.
class Signer
{
public:
    Signer();
    QString sign(const QString &userId, qint64 issuedAtSecs, qint64 expiresAtSecs) const;
    // The user id of a well-signed token that has not expired at `nowSecs`.
    std::optional<QString> verify(const QString &token, qint64 nowSecs) const;

private:
    QByteArray m_key;
};

// The e-mail claim of an unsigned test identity token (header.payload with
// "alg": "none"); the stand-in never contacts a sign-in provider.
struct TestIdentity
{
    QString email;
    QString name;
};
std::optional<TestIdentity> readTestIdentityToken(const QString &token);

} // namespace tokens
