/*
 * Extracts the expiry from a token by decoding its second dot-separated piece as base64url JSON.
 * Each step that fails gives nothing instead of throwing, so callers have a single case to handle.
 */
#include "auth/JWT.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace JWT {

std::optional<QDateTime> expiry(const QString &token)
{
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;

    QByteArray payload = pieces[1].toLatin1();
    if (pieces[1].size() != payload.size())
        return std::nullopt;
    // Maps the URL alphabet to the standard one that the decoder expects by default.
    payload.replace('-', '+').replace('_', '/');
    if (payload.size() % 4 == 1)
        return std::nullopt; // no padding can make such a length valid
    // Restores the padding that tokens omit: 10 characters gain two "=" to reach 12.
    while (payload.size() % 4 != 0)
        payload.append('=');

    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;

    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;

    const QJsonValue exp = json.object().value(QStringLiteral("exp"));
    if (!exp.isDouble() || !std::isfinite(exp.toDouble()))
        return std::nullopt;
    // A fraction survives to the millisecond: 1.5 becomes 1500. The range check must precede the
    // rounding to an integer.
    const double millis = exp.toDouble() * 1000.0;
    // Beyond what a date can hold: no usable expiry.
    if (std::fabs(millis) > 253402300799000.0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(millis)), Qt::UTC);
}

} // namespace JWT
