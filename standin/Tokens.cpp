#include "Tokens.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace tokens {

namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(rng->bounded(256));
    return bytes;
}

std::optional<QJsonObject> jsonPart(const QByteArray &part)
{
    const std::optional<QByteArray> bytes = fromBase64url(part);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString newId(char kind)
{
    return QLatin1Char(kind) + QString::fromLatin1(randomBytes(12).toHex());
}

QString newSecret(int bytes)
{
    return QString::fromLatin1(base64url(randomBytes(bytes)));
}

QString newCode()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

QByteArray base64url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

std::optional<QByteArray> fromBase64url(const QByteArray &text)
{
    auto result
        = QByteArray::fromBase64Encoding(text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

QString hash(const QString &secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

Signer::Signer()
    : m_key(randomBytes(32))
{ }

QString Signer::sign(const QString &userId, qint64 issuedAtSecs, qint64 expiresAtSecs) const
{
    const QByteArray header = base64url(R"({"alg":"HS256","typ":"JWT"})");
    const QJsonObject claims{{QStringLiteral("sub"), userId},
                             {QStringLiteral("iat"), issuedAtSecs},
                             {QStringLiteral("exp"), expiresAtSecs},
                             {QStringLiteral("jti"), newSecret(9)}};
    const QByteArray payload = base64url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    const QByteArray signingInput = header + '.' + payload;
    const QByteArray signature = QMessageAuthenticationCode::hash(signingInput, m_key, QCryptographicHash::Sha256);
    return QString::fromLatin1(signingInput + '.' + base64url(signature));
}

std::optional<QString> Signer::verify(const QString &token, qint64 nowSecs) const
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3 || token.size() > 4096)
        return std::nullopt;
    const QByteArray expected
        = base64url(QMessageAuthenticationCode::hash(parts[0] + '.' + parts[1], m_key, QCryptographicHash::Sha256));
    if (!sameBytes(expected, parts[2]))
        return std::nullopt;
    const std::optional<QJsonObject> claims = jsonPart(parts[1]);
    if (!claims)
        return std::nullopt;
    const QJsonValue exp = claims->value(QStringLiteral("exp"));
    const QJsonValue sub = claims->value(QStringLiteral("sub"));
    if (!exp.isDouble() || !sub.isString() || exp.toDouble() <= double(nowSecs))
        return std::nullopt;
    return sub.toString();
}

std::optional<TestIdentity> readTestIdentityToken(const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() < 2 || parts.size() > 3 || token.size() > 8192)
        return std::nullopt;
    const std::optional<QJsonObject> header = jsonPart(parts[0]);
    const std::optional<QJsonObject> claims = jsonPart(parts[1]);
    if (!header || !claims || header->value(QStringLiteral("alg")).toString() != QLatin1String("none"))
        return std::nullopt;
    const QJsonValue email = claims->value(QStringLiteral("email"));
    if (!email.isString() || email.toString().isEmpty())
        return std::nullopt;
    return TestIdentity{email.toString(), claims->value(QStringLiteral("name")).toString()};
}

} // namespace tokens
