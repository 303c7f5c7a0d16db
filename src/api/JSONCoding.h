#pragma once

// JSON coding of the service's records.
//
// Every record of the API is a plain struct that follows one convention:
//
//   struct Thing {
//       QString id;                        // required field
//       std::optional<QString> note;       // optional field: absent when the key is
//                                          // missing or null, left out when written
//       static Thing fromJson(const QJsonValue &v, const QString &path = {});
//       QJsonObject toJson() const;        // QJsonValue for values that are not objects
//       bool operator==(const Thing &) const = default;   // where the record compares
//   };
//   size_t qHash(const Thing &, size_t seed = 0);          // where the record hashes
//
// Decoding rules, shared by every record:
//   - a required key that is missing, null or of the wrong JSON type fails the whole
//     answer with a DecodingError whose message names the key path
//     ("items[3].project.id: missing");
//   - an optional key that is missing or null gives an absent field; a present value of
//     the wrong type fails like a required one;
//   - keys a record does not know are ignored;
//   - dates follow the date rule below; Int fields are qint64, Double fields double.
// Encoding writes required fields always and optional fields only when present (no null),
// except where a record says it writes null.
//
// The helpers below do the per-field work: json::object() opens an object, required<T>()
// and optional<T>() read one key, put() writes one. Nested records and lists decode with
// their own fromJson; the failing key is prefixed to the error's path on the way out, so
// the happy path builds no path strings at all. The `path` argument of fromJson is only a
// prefix for the error message (a caller that decodes a member on its own can pass it).
//
// Whole answers: decodeJson<T>(bytes) parses and decodes; encodeJson(value) writes compact
// JSON bytes.
//
// Date rule: a date is read from a string in ISO-8601 form "YYYY-MM-DDTHH:MM:SS", with or
// without a fraction of a second, and a zone of "Z", "+HHMM" or "+HH:MM" (or "-"). Anything
// else fails with "bad date " and the string. Dates are written in UTC with whole seconds,
// "YYYY-MM-DDTHH:MM:SSZ". A date is a QDateTime in UTC.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <cstddef>
#include <exception>
#include <limits>
#include <optional>
#include <type_traits>

// A decoding failure: the key path where it happened and why.
class DecodingError : public std::exception
{
public:
    explicit DecodingError(QString reason, QString path = {});

    const QString &path() const { return m_path; }
    const QString &reason() const { return m_reason; }
    // "path: reason", or the reason alone at the top level.
    QString message() const;
    const char *what() const noexcept override { return m_what.constData(); }

    // Prefixes a member key, an array index or a whole path to the path.
    void prependKey(const QString &key) { prependPath(key); }
    void prependKey(QLatin1StringView key) { prependPath(QString(key)); }
    void prependIndex(qsizetype index);
    void prependPath(const QString &path);

private:
    void update();

    QString m_path;
    QString m_reason;
    QByteArray m_what;
};

// A value the JSON writer refuses (a non-finite number, an invalid date).
class EncodingError : public std::exception
{
public:
    explicit EncodingError(QString reason);
    const QString &reason() const { return m_reason; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_reason;
    QByteArray m_what;
};

namespace json {

// The date rule.
std::optional<QDateTime> parseDate(QStringView text);
QString formatDate(const QDateTime &date);

[[noreturn]] void typeMismatch(const char *expected, QJsonValue::Type found);

// The value as an object, or a "expected an object" failure.
template<class V>
QJsonObject object(const V &v)
{
    if (!v.isObject())
        typeMismatch("an object", v.type());
    return v.toObject();
}

// Runs `decode` and prefixes `path` to the path of any failure.
template<class F>
auto at(const QString &path, F &&decode) -> decltype(decode())
{
    if (path.isEmpty())
        return decode();
    try {
        return decode();
    } catch (DecodingError &e) {
        e.prependPath(path);
        throw;
    }
}

// Coder<T>: the decoding and encoding of one value of type T at its place. decode()
// takes a QJsonValue or, inside an object or array, a QJsonValueConstRef (which reads
// scalars without copying the value). Records use their own fromJson/toJson.
template<class T, class = void>
struct Coder
{
    static T decode(const QJsonValue &v) { return T::fromJson(v); }
    static T decode(QJsonValueConstRef v) { return T::fromJson(QJsonValue(v)); }
    static QJsonValue encode(const T &x) { return x.toJson(); }
};

template<>
struct Coder<QString>
{
    template<class V>
    static QString decode(const V &v)
    {
        if (!v.isString())
            typeMismatch("a string", v.type());
        return v.toString();
    }
    static QJsonValue encode(const QString &x) { return x; }
};

template<>
struct Coder<bool>
{
    template<class V>
    static bool decode(const V &v)
    {
        if (!v.isBool())
            typeMismatch("true or false", v.type());
        return v.toBool();
    }
    static QJsonValue encode(bool x) { return x; }
};

[[noreturn]] void notWholeNumber(double found);

template<>
struct Coder<qint64>
{
    template<class V>
    static qint64 decode(const V &v)
    {
        if (!v.isDouble())
            typeMismatch("a whole number", v.type());
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        const qint64 value = v.toInteger(sentinel);
        if (value == sentinel && v.toInteger(0) != sentinel)
            notWholeNumber(v.toDouble());
        return value;
    }
    static QJsonValue encode(qint64 x) { return x; }
};

template<>
struct Coder<double>
{
    template<class V>
    static double decode(const V &v)
    {
        if (!v.isDouble())
            typeMismatch("a number", v.type());
        return v.toDouble();
    }
    static QJsonValue encode(double x);
};

template<>
struct Coder<QDateTime>
{
    template<class V>
    static QDateTime decode(const V &v)
    {
        if (!v.isString())
            typeMismatch("a date string", v.type());
        return decodeText(v.toString());
    }
    static QDateTime decodeText(const QString &text);
    static QJsonValue encode(const QDateTime &x) { return formatDate(x); }
};

template<class T>
struct Coder<QList<T>>
{
    template<class V>
    static QList<T> decode(const V &v)
    {
        if (!v.isArray())
            typeMismatch("an array", v.type());
        const QJsonArray array = v.toArray();
        QList<T> out;
        out.reserve(array.size());
        qsizetype i = 0;
        try {
            for (auto it = array.constBegin(), end = array.constEnd(); it != end; ++it, ++i)
                out.append(Coder<T>::decode(*it));
        } catch (DecodingError &e) {
            e.prependIndex(i);
            throw;
        }
        return out;
    }
    static QJsonValue encode(const QList<T> &x)
    {
        QJsonArray array;
        for (const T &element : x)
            array.append(Coder<T>::encode(element));
        return array;
    }
};

template<class T>
struct Coder<QMap<QString, T>>
{
    template<class V>
    static QMap<QString, T> decode(const V &v)
    {
        const QJsonObject o = object(v);
        QMap<QString, T> out;
        for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
            try {
                out.insert(it.key(), Coder<T>::decode(it.value()));
            } catch (DecodingError &e) {
                e.prependKey(it.key());
                throw;
            }
        }
        return out;
    }
    static QJsonValue encode(const QMap<QString, T> &x)
    {
        QJsonObject o;
        for (auto it = x.constBegin(); it != x.constEnd(); ++it)
            o.insert(it.key(), Coder<T>::encode(it.value()));
        return o;
    }
};

// Decodes a present, non-null value, naming `key` in any failure.
template<class T>
T decodeMember(QJsonValueConstRef v, QLatin1StringView key)
{
    try {
        return Coder<T>::decode(v);
    } catch (DecodingError &e) {
        e.prependKey(key);
        throw;
    }
}

// A required key: missing, null or mistyped fails.
template<class T>
T required(const QJsonObject &o, QLatin1StringView key)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd())
        throw DecodingError(QStringLiteral("missing"), key);
    const QJsonValueConstRef v = *it;
    if (v.isNull())
        throw DecodingError(QStringLiteral("null"), key);
    return decodeMember<T>(v, key);
}
template<class T, std::size_t N>
T required(const QJsonObject &o, const char (&key)[N])
{
    return required<T>(o, QLatin1StringView(key, N - 1));
}

// An optional key: missing or null is absent, mistyped fails.
template<class T>
std::optional<T> optional(const QJsonObject &o, QLatin1StringView key)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd())
        return std::nullopt;
    const QJsonValueConstRef v = *it;
    if (v.isNull())
        return std::nullopt;
    return decodeMember<T>(v, key);
}
template<class T, std::size_t N>
std::optional<T> optional(const QJsonObject &o, const char (&key)[N])
{
    return optional<T>(o, QLatin1StringView(key, N - 1));
}

// Writes a field; an absent optional is left out.
template<class T, std::size_t N>
void put(QJsonObject &o, const char (&key)[N], const T &value)
{
    o.insert(QLatin1StringView(key, N - 1), Coder<T>::encode(value));
}
template<class T, std::size_t N>
void put(QJsonObject &o, const char (&key)[N], const std::optional<T> &value)
{
    if (value)
        o.insert(QLatin1StringView(key, N - 1), Coder<T>::encode(*value));
}
// Writes a field, null when absent.
template<class T, std::size_t N>
void putOrNull(QJsonObject &o, const char (&key)[N], const std::optional<T> &value)
{
    o.insert(QLatin1StringView(key, N - 1), value ? Coder<T>::encode(*value) : QJsonValue(QJsonValue::Null));
}

// Parses JSON text of one value (an object, an array or a scalar).
QJsonValue parse(const QByteArray &bytes);
// Writes one value as compact JSON text.
QByteArray write(const QJsonValue &value);

} // namespace json

// Decodes a whole answer.
template<class T>
T decodeJson(const QByteArray &bytes)
{
    return json::Coder<T>::decode(json::parse(bytes));
}

// Encodes a value as compact JSON bytes.
template<class T>
QByteArray encodeJson(const T &value)
{
    return json::write(json::Coder<T>::encode(value));
}

// Hashing helpers for records: hashFields(seed, a, b, …) combines every field, absent
// optionals and list elements included.
namespace json::detail {
template<class T>
size_t hashOne(size_t seed, const T &v);
template<class T>
size_t hashOne(size_t seed, const std::optional<T> &v);
template<class T>
size_t hashOne(size_t seed, const QList<T> &v);

template<class T>
size_t hashOne(size_t seed, const T &v)
{
    using ::qHash;
    return seed ^ (qHash(v, 0) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
template<class T>
size_t hashOne(size_t seed, const std::optional<T> &v)
{
    return v ? hashOne(hashOne(seed, true), *v) : hashOne(seed, false);
}
template<class T>
size_t hashOne(size_t seed, const QList<T> &v)
{
    seed = hashOne(seed, v.size());
    for (const T &element : v)
        seed = hashOne(seed, element);
    return seed;
}
} // namespace json::detail

template<class... Fields>
size_t hashFields(size_t seed, const Fields &...fields)
{
    ((seed = json::detail::hashOne(seed, fields)), ...);
    return seed;
}
