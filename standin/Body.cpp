/*
 * Turns the bytes of a request into typed values and stops at the first problem. parse checks the
 * bytes and yields the root object, and the readers then fetch one key each. The optional readers
 * ask has first and hand the type check to the matching required reader where there is one.
 * invalid throws, so code after a failed check is not reached. Reading changes nothing, so keys
 * can be read in whatever order suits the caller.
 */
#include "Body.h"

#include "Failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

Body::Body(const QJsonObject &object, const QString &prefix)
    : m_object(object)
    , m_prefix(prefix)
{ }

Body Body::parse(const QByteArray &bytes, bool required)
{
    // A body of only spaces or line breaks counts as empty and never reaches the JSON parser,
    // which would reject it.
    if (bytes.trimmed().isEmpty()) {
        if (required)
            invalid(QStringLiteral("body"), QStringLiteral("A JSON body is required"));
        return Body(QJsonObject(), QString());
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        invalid(QStringLiteral("body"), QStringLiteral("The body is not valid JSON"));
    if (!doc.isObject())
        invalid(QStringLiteral("body"), QStringLiteral("The body must be a JSON object"));
    return Body(doc.object(), QString());
}

QString Body::field(const QString &key) const
{
    // With prefix "a" and key "b" this gives "a.b"; at the root the key stands alone.
    return m_prefix.isEmpty() ? key : m_prefix + QLatin1Char('.') + key;
}

bool Body::has(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

QString Body::string(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        invalid(field(key), field(key) + QStringLiteral(" is required"));
    if (!v.isString())
        invalid(field(key), field(key) + QStringLiteral(" must be a string"));
    return v.toString();
}

QString Body::text(const QString &key, int maxLength) const
{
    // Trimming comes first, so outer spaces count neither as content nor towards maxLength.
    const QString value = string(key).trimmed();
    if (value.isEmpty())
        invalid(field(key), field(key) + QStringLiteral(" must not be empty"));
    if (value.size() > maxLength)
        invalid(field(key), field(key) + QStringLiteral(" is too long"));
    return value;
}

std::optional<QString> Body::optString(const QString &key) const
{
    if (!has(key))
        return std::nullopt;
    return string(key);
}

std::optional<bool> Body::optBool(const QString &key) const
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isBool())
        invalid(field(key), field(key) + QStringLiteral(" must be true or false"));
    return v.toBool();
}

std::optional<qint64> Body::optInt(const QString &key) const
{
    if (!has(key))
        return std::nullopt;
    return integer(key);
}

qint64 Body::integer(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        invalid(field(key), field(key) + QStringLiteral(" is required"));
    const double d = v.toDouble(std::nan(""));
    // 9.0e15 is just below 2^53, so each whole number let through is exact as a double and fits a
    // qint64. 3.0 gives 3, while 3.5 and "3" are refused.
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
        invalid(field(key), field(key) + QStringLiteral(" must be a whole number"));
    return static_cast<qint64>(d);
}

std::optional<QStringList> Body::optStrings(const QString &key) const
{
    if (!has(key))
        return std::nullopt;
    return strings(key);
}

QStringList Body::strings(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        invalid(field(key), field(key) + QStringLiteral(" is required"));
    if (!v.isArray())
        invalid(field(key), field(key) + QStringLiteral(" must be a list of strings"));
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        // One wrong item refuses the whole list, and the error names the list, not the position.
        // An empty list passes.
        if (!item.isString())
            invalid(field(key), field(key) + QStringLiteral(" must be a list of strings"));
        list.append(item.toString());
    }
    return list;
}

std::optional<Body> Body::optObject(const QString &key) const
{
    if (!has(key))
        return std::nullopt;
    const QJsonValue v = m_object.value(key);
    if (!v.isObject())
        invalid(field(key), field(key) + QStringLiteral(" must be an object"));
    // The child carries its full path as prefix, so errors from deeper levels still name the field
    // from the root.
    return Body(v.toObject(), field(key));
}

Body::Tri Body::tri(const QString &key) const
{
    // Uses contains instead of has, because has would merge an explicit null with a missing key.
    if (!m_object.contains(key))
        return {};
    const QJsonValue v = m_object.value(key);
    if (v.isNull())
        return {Tri::Null, QString()};
    if (!v.isString())
        invalid(field(key), field(key) + QStringLiteral(" must be a string or null"));
    return {Tri::Set, v.toString()};
}
