#pragma once

// JSON coding of the service's records.
//
// Every record of the API is a plain struct that follows one convention:
//
//   struct Thing {
//       QString id;                        // required field
//       std::optional<QString> note;       // optional field: absent when the key is
//                                          // missing or null, left out when written
//
//       // The fields, in declaration order, under their JSON keys.
//       static constexpr auto jsonFields()
//       {
//           return std::tuple{json::field("id", &Thing::id), json::field("note", &Thing::note)};
//       }
//       LURRA_JSON_CODING(Thing)   // fromJson() and toJson() (LURRA_JSON_DECODING: fromJson
//                                  // only, LURRA_JSON_ENCODING: toJson only)
//       LURRA_JSON_VALUE(Thing)    // == and qHash over all fields, where the record has them
//   };
//
// which spell out as
//       static Thing fromJson(const QJsonValue &v, const QString &path = {});
//       QJsonObject toJson() const;
//       bool operator==(const Thing &) const = default;
//       friend size_t qHash(const Thing &, size_t seed = 0);
//
// A std::optional member is an optional field, any other member a required one. A record
// whose wire form is not one key per field (a flattened answer, a default for a missing
// key, a field written as null) writes fromJson/toJson by hand with required<T>(),
// optional<T>() and put(); it still decodes whole answers through decodeJson<T>().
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
// except where a record says it writes null. No reader depends on the order of keys.
//
// Failing keys are prefixed to the error's path while the error travels out, so the
// happy path builds no path strings at all. The `path` argument of fromJson is only a
// prefix for the error message (a caller that decodes a member on its own can pass it).
//
// Whole answers: decodeJson<T>(bytes) decodes straight from the JSON text with a
// JSONReader (no QJsonDocument in between; records with jsonFields() and the open
// enumerations read themselves, any other type through its fromJson); encodeJson(value)
// writes compact JSON bytes with a JSONWriter: the same text as toJson() written by
// QJsonDocument, members in the order of their keys. Both paths follow the same rules.
//
// Date rule: a date is read from a string in ISO-8601 form "YYYY-MM-DDTHH:MM:SS", with or
// without a fraction of a second, and a zone of "Z", "+HHMM" or "+HH:MM" (or "-"). Anything
// else fails with "bad date " and the string. Dates are written in UTC with whole seconds,
// "YYYY-MM-DDTHH:MM:SSZ". A date is a QDateTime in UTC.

#include "api/DecodingError.h"
#include "api/JSONReader.h"
#include "api/JSONWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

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

// Parses JSON text of one value (an object, an array or a scalar).
QJsonValue parse(QByteArrayView bytes);
// Writes one value as compact JSON text.
QByteArray write(const QJsonValue &value);

template<class T>
struct Coder;

// Reads one value of type T from a JSONReader, naming the place in any failure.
template<class T>
T read(JSONReader &r)
{
    return Coder<T>::read(r);
}

// Coder<T>: the decoding and encoding of one value of type T at its place. decode()
// takes a QJsonValue or, inside an object or array, a QJsonValueConstRef (which reads
// scalars without copying the value); read() takes it from a JSONReader. Records use
// their own fromJson/toJson.
template<class T>
struct Coder
{
    static T decode(const QJsonValue &v) { return T::fromJson(v); }
    static T decode(QJsonValueConstRef v) { return T::fromJson(QJsonValue(v)); }
    static T read(JSONReader &r);
    static QJsonValue encode(const T &x) { return x.toJson(); }
    static void write(JSONWriter &w, const T &x);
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
    static QString read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::String)
            typeMismatch("a string", type);
        return r.readString();
    }
    static QJsonValue encode(const QString &x) { return x; }
    static void write(JSONWriter &w, const QString &x) { w.string(x); }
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
    static bool read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::Bool)
            typeMismatch("true or false", type);
        return r.readBool();
    }
    static QJsonValue encode(bool x) { return x; }
    static void write(JSONWriter &w, bool x) { w.boolean(x); }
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
    static qint64 read(JSONReader &r);
    static QJsonValue encode(qint64 x) { return x; }
    static void write(JSONWriter &w, qint64 x) { w.integer(x); }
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
    static double read(JSONReader &r);
    static QJsonValue encode(double x);
    static void write(JSONWriter &w, double x) { w.number(x); }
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
    static QDateTime read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::String)
            typeMismatch("a date string", type);
        return decodeText(r.readString());
    }
    static QDateTime decodeText(const QString &text);
    static QJsonValue encode(const QDateTime &x) { return formatDate(x); }
    static void write(JSONWriter &w, const QDateTime &x) { w.string(formatDate(x)); }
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
    static QList<T> read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::Array)
            typeMismatch("an array", type);
        QList<T> out;
        r.beginArray();
        try {
            while (r.nextElement())
                out.append(Coder<T>::read(r));
        } catch (DecodingError &e) {
            e.prependIndex(out.size());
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
    static void write(JSONWriter &w, const QList<T> &x)
    {
        w.beginArray();
        for (const T &element : x)
            Coder<T>::write(w, element);
        w.endArray();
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
    static QMap<QString, T> read(JSONReader &r) { return decode(parse(r.rawValue())); }
    static QJsonValue encode(const QMap<QString, T> &x)
    {
        QJsonObject o;
        for (auto it = x.constBegin(); it != x.constEnd(); ++it)
            o.insert(it.key(), Coder<T>::encode(it.value()));
        return o;
    }
    static void write(JSONWriter &w, const QMap<QString, T> &x) { w.raw(json::write(encode(x))); }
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
template<class T>
void put(QJsonObject &o, QLatin1StringView key, const T &value)
{
    o.insert(key, Coder<T>::encode(value));
}
template<class T>
void put(QJsonObject &o, QLatin1StringView key, const std::optional<T> &value)
{
    if (value)
        o.insert(key, Coder<T>::encode(*value));
}
template<class T, std::size_t N>
void put(QJsonObject &o, const char (&key)[N], const T &value)
{
    put(o, QLatin1StringView(key, N - 1), value);
}

// ---- Records described by their fields ----

template<class R, class M>
struct Field
{
    QLatin1StringView key;
    M R::*member;
};

// One field of a record: its JSON key and its member.
template<class R, class M, std::size_t N>
constexpr Field<R, M> field(const char (&key)[N], M R::*member)
{
    return Field<R, M>{QLatin1StringView(key, N - 1), member};
}

template<class T>
struct IsOptional : std::false_type
{
};
template<class T>
struct IsOptional<std::optional<T>> : std::true_type
{
};

template<class T>
concept FieldRecord = requires { T::jsonFields(); };

template<class T>
concept ReaderDecodable = requires(JSONReader &r) {
    { T::fromReader(r) } -> std::same_as<T>;
};

template<FieldRecord R>
R decodeRecord(const QJsonValue &v, const QString &path = {})
{
    return at(path, [&] {
        const QJsonObject o = object(v);
        R record;
        std::apply(
            [&](const auto &...fields) {
                (
                    [&](const auto &f) {
                        using M = std::remove_cvref_t<decltype(record.*(f.member))>;
                        if constexpr (IsOptional<M>::value)
                            record.*(f.member) = optional<typename M::value_type>(o, f.key);
                        else
                            record.*(f.member) = required<M>(o, f.key);
                    }(fields),
                    ...);
            },
            R::jsonFields());
        return record;
    });
}

template<FieldRecord R>
QJsonObject encodeRecord(const R &record)
{
    QJsonObject o;
    std::apply([&](const auto &...fields) { (put(o, fields.key, record.*(fields.member)), ...); }, R::jsonFields());
    return o;
}

// Reads one member value into field I of `record`.
template<class R, std::size_t I>
void readField(JSONReader &r, R &record, std::uint64_t &seen)
{
    constexpr auto f = std::get<I>(R::jsonFields());
    using M = std::remove_cvref_t<decltype(record.*(f.member))>;
    try {
        if (r.peek() == QJsonValue::Null) {
            r.readNull();
            if constexpr (IsOptional<M>::value) {
                record.*(f.member) = std::nullopt;
                seen |= std::uint64_t(1) << I;
                return;
            } else {
                throw DecodingError(QStringLiteral("null"));
            }
        }
        if constexpr (IsOptional<M>::value)
            record.*(f.member) = Coder<typename M::value_type>::read(r);
        else
            record.*(f.member) = Coder<M>::read(r);
        seen |= std::uint64_t(1) << I;
    } catch (DecodingError &e) {
        e.prependKey(f.key);
        throw;
    }
}

template<FieldRecord R, std::size_t... I>
R readRecord(JSONReader &r, std::index_sequence<I...>)
{
    static constexpr std::size_t count = sizeof...(I);
    static_assert(count <= 64);
    static constexpr std::array<QLatin1StringView, count> keys = {std::get<I>(R::jsonFields()).key...};
    static constexpr std::array<bool, count> optionals = {
        IsOptional<std::remove_cvref_t<decltype(std::declval<R &>().*(std::get<I>(R::jsonFields()).member))>>::value...};
    if (const auto type = r.peek(); type != QJsonValue::Object)
        typeMismatch("an object", type);
    R record;
    std::uint64_t seen = 0;
    std::size_t next = 0; // members usually come in declaration order
    r.beginObject();
    QByteArrayView key;
    while (r.nextKey(key)) {
        std::size_t index = count;
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t candidate = next + n < count ? next + n : next + n - count;
            if (keys[candidate].size() == key.size()
                && std::memcmp(keys[candidate].data(), key.data(), std::size_t(key.size())) == 0) {
                index = candidate;
                break;
            }
        }
        if (index == count) {
            r.skipValue();
            continue;
        }
        next = index + 1 < count ? index + 1 : 0;
        (void)((index == I && (readField<R, I>(r, record, seen), true)) || ...);
    }
    for (std::size_t n = 0; n < count; ++n) {
        if (!optionals[n] && !(seen & (std::uint64_t(1) << n)))
            throw DecodingError(QStringLiteral("missing"), keys[n]);
    }
    return record;
}

template<class T>
concept WritesItself = requires(const T &t, JSONWriter &w) { t.writeJson(w); };

// Writes field I of `record` (nothing for an absent optional).
template<class R, std::size_t I>
void writeField(JSONWriter &w, const R &record)
{
    constexpr auto f = std::get<I>(R::jsonFields());
    const auto &value = record.*(f.member);
    using M = std::remove_cvref_t<decltype(value)>;
    if constexpr (IsOptional<M>::value) {
        if (value) {
            w.key(f.key);
            Coder<typename M::value_type>::write(w, *value);
        }
    } else {
        w.key(f.key);
        Coder<M>::write(w, value);
    }
}

// Writes the members of a record in the order its fields are declared (the
// order the service documents for request bodies); absent optionals are left out.
template<FieldRecord R>
void writeRecord(JSONWriter &w, const R &record)
{
    w.beginObject();
    [&]<std::size_t... P>(std::index_sequence<P...>) {
        (writeField<R, P>(w, record), ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(R::jsonFields())>>{});
    w.endObject();
}

template<class T>
void Coder<T>::write(JSONWriter &w, const T &x)
{
    if constexpr (FieldRecord<T>)
        writeRecord(w, x);
    else if constexpr (WritesItself<T>)
        x.writeJson(w);
    else
        w.raw(json::write(x.toJson()));
}

template<FieldRecord R>
std::size_t hashRecord(const R &record, std::size_t seed = 0);

template<class T>
T Coder<T>::read(JSONReader &r)
{
    if constexpr (FieldRecord<T>)
        return readRecord<T>(r, std::make_index_sequence<std::tuple_size_v<decltype(T::jsonFields())>>{});
    else if constexpr (ReaderDecodable<T>)
        return T::fromReader(r);
    else
        return T::fromJson(parse(r.rawValue()));
}

} // namespace json

// Decodes a whole answer.
template<class T>
T decodeJson(QByteArrayView bytes)
{
    JSONReader reader(bytes);
    T value = json::Coder<T>::read(reader);
    reader.expectEnd();
    return value;
}

// Encodes a value as compact JSON bytes (members in key order, as QJsonDocument writes).
template<class T>
QByteArray encodeJson(const T &value)
{
    JSONWriter writer;
    json::Coder<T>::write(writer, value);
    return writer.take();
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

template<json::FieldRecord R>
std::size_t json::hashRecord(const R &record, std::size_t seed)
{
    std::apply([&](const auto &...fields) { seed = hashFields(seed, record.*(fields.member)...); }, R::jsonFields());
    return seed;
}

// The coding members of a record described by jsonFields() (see the top of this file).
#define LURRA_JSON_DECODING(T) \
    static T fromJson(const QJsonValue &v, const QString &path = {}) { return json::decodeRecord<T>(v, path); }
#define LURRA_JSON_CODING(T) \
    LURRA_JSON_DECODING(T) \
    LURRA_JSON_ENCODING(T)
#define LURRA_JSON_ENCODING(T) \
    QJsonObject toJson() const { return json::encodeRecord(*this); }
#define LURRA_JSON_VALUE(T) \
    bool operator==(const T &) const = default; \
    friend size_t qHash(const T &r, size_t seed = 0) { return json::hashRecord(r, seed); }
