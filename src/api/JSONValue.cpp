/*
 * Wraps a QJsonValue tree in a value type whose numbers are kept in one form. Trees from outside,
 * through fromReader() or fromJson(), are walked once by normalised(); the constructors build on
 * values that already have that form, and the accessors hand out parts of the tree without walking
 * it again. Numbers that are not finite can be held, and fail only when the value is written.
 */
#include "api/JSONValue.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// From here on a double no longer holds every whole number: 2^53 + 1 rounds to 2^53.
constexpr double kExactIntegerLimit = 9007199254740992.0; // 2^53

// A number as the writer must see it: whole numbers below 2^53 as integers, so that
// they are written without a fraction or exponent.
QJsonValue numberValue(double n)
{
    // 3.0 becomes the integer 3, while 2.5 and 1e300 stay doubles. The limit also keeps the cast
    // within qint64, and -0.0 becomes plain 0.
    if (std::isfinite(n) && std::trunc(n) == n && std::fabs(n) < kExactIntegerLimit)
        return QJsonValue(qint64(n));
    return QJsonValue(n);
}

} // namespace

JSONValue::JSONValue(double n)
    : m_value(numberValue(n))
{ }

JSONValue::JSONValue(const Object &members)
{
    QJsonObject o;
    for (auto it = members.constBegin(); it != members.constEnd(); ++it)
        o.insert(it.key(), it.value().m_value);
    m_value = o;
}

JSONValue::JSONValue(const Array &elements)
{
    QJsonArray a;
    for (const JSONValue &element : elements)
        a.append(element.m_value);
    m_value = a;
}

// Undefined counts as Null, so callers have no separate case for it.
JSONValue::Kind JSONValue::kind() const
{
    switch (m_value.type()) {
    case QJsonValue::String: return Kind::String;
    case QJsonValue::Double: return Kind::Number;
    case QJsonValue::Bool: return Kind::Bool;
    case QJsonValue::Object: return Kind::Object;
    case QJsonValue::Array: return Kind::Array;
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return Kind::Null;
}

// Nothing is converted: the number 7 gives no string. The test is needed because toString()
// answers other kinds with an empty string, which would look like a real one.
std::optional<QString> JSONValue::string() const
{
    if (!m_value.isString())
        return std::nullopt;
    return m_value.toString();
}

std::optional<double> JSONValue::number() const
{
    if (!m_value.isDouble())
        return std::nullopt;
    return m_value.toDouble();
}

std::optional<bool> JSONValue::boolean() const
{
    if (!m_value.isBool())
        return std::nullopt;
    return m_value.toBool();
}

// Builds a new map on each call; for a single member operator[] does less work.
std::optional<JSONValue::Object> JSONValue::object() const
{
    if (!m_value.isObject())
        return std::nullopt;
    const QJsonObject o = m_value.toObject();
    Object out;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        out.insert(it.key(), JSONValue(Trusted{}, it.value()));
    return out;
}

std::optional<JSONValue::Array> JSONValue::array() const
{
    if (!m_value.isArray())
        return std::nullopt;
    const QJsonArray a = m_value.toArray();
    Array out;
    out.reserve(a.size());
    for (const QJsonValue &element : a)
        out.append(JSONValue(Trusted{}, element));
    return out;
}

// Empty for a value that is no object as well as for an absent key. A member that is null is
// there, and comes back as a value of Kind::Null.
std::optional<JSONValue> JSONValue::operator[](const QString &key) const
{
    if (!m_value.isObject())
        return std::nullopt;
    const QJsonValue member = m_value.toObject().value(key);
    if (member.isUndefined())
        return std::nullopt;
    return JSONValue(Trusted{}, member);
}

// Rebuilds arrays and objects from the leaves up, as a number at any depth may need its other
// form.
QJsonValue JSONValue::normalised(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Double: return numberValue(v.toDouble());
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue &element : v.toArray())
            out.append(normalised(element));
        return out;
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        QJsonObject out;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            out.insert(it.key(), normalised(it.value()));
        return out;
    }
    // QJsonObject::value() gives Undefined for an absent member, so this is where a missing value
    // becomes an error.
    case QJsonValue::Undefined: throw DecodingError(QStringLiteral("missing"));
    case QJsonValue::Null:
    case QJsonValue::Bool:
    case QJsonValue::String: break;
    }
    return v;
}

JSONValue JSONValue::fromReader(JSONReader &r)
{
    return JSONValue(Trusted{}, normalised(json::readValue(r)));
}

void JSONValue::writeJson(JSONWriter &w) const
{
    json::writeValue(w, m_value); // a number that is not finite fails there
}

JSONValue JSONValue::fromJson(const QJsonValue &v, const QString &path)
{
    // The walk runs inside the call to json::at() because it can throw for an Undefined value.
    return json::at(path, [&] { return JSONValue(Trusted{}, normalised(v)); });
}

namespace {

// Whether a number that JSON cannot write (infinite or not a number) is anywhere in `v`.
bool holdsNonFinite(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Double: return !std::isfinite(v.toDouble());
    case QJsonValue::Array: {
        // Kept in a local so that begin() and end() belong to the same array; two calls of
        // toArray() would give two.
        const QJsonArray array = v.toArray();
        return std::any_of(array.begin(), array.end(), [](const QJsonValue &e) { return holdsNonFinite(e); });
    }
    case QJsonValue::Object: {
        const QJsonObject o = v.toObject();
        return std::any_of(o.begin(), o.end(), [](const QJsonValue &e) { return holdsNonFinite(e); });
    }
    default: return false;
    }
}

} // namespace

// Checks the whole tree first, since a QJsonValue can carry infinity and Qt's own writer would put
// null in its place.
QJsonValue JSONValue::toJson() const
{
    if (holdsNonFinite(m_value))
        throw EncodingError(QStringLiteral("not a finite number"));
    return m_value;
}

// The kind's hash is the seed for the value's. Since numbers are normalised, 3 and 3.0 are stored
// alike and hash alike.
size_t qHash(const JSONValue &v, size_t seed)
{
    return qHash(v.m_value, qHash(int(v.kind()), seed));
}
