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
//                                  // only, LURRA_JSON_ENCODING: toJson only), defined in a
//                                  // source file by LURRA_JSON_CODING_DEFINE(Thing)
//       LURRA_JSON_VALUE(Thing)    // == and qHash over all fields, where the record has them
//   };
//
// A std::optional member is an optional field, any other member a required one. A record
// whose wire form is not one key per field (a flattened answer, a default for a missing
// key, a field written as null) reads itself with `static T fromReader(JSONReader &)`
// and writes itself with `void writeJson(JSONWriter &) const`.
//
// There is one way in and one way out, and every rule below lives in it:
//   decodeJson<T>(bytes)  reads a whole text straight into T with a JSONReader (which
//                         holds the syntax rules; see JSONReader.h);
//   encodeJson(value)     writes compact JSON text with a JSONWriter.
// A caller that holds a parsed value rather than text uses the adapters the macros spell
// out, which go through the same two:
//       static Thing fromJson(const QJsonValue &v, const QString &path = {});
//                                        // v written as text, then decodeJson<Thing>
//       QJsonObject toJson() const;      // encodeJson, then read as a value tree
// json::parse() reads any JSON text into a QJsonValue and json::write() writes one, by the
// same rules, for code that handles free-form JSON.
//
// Decoding rules, shared by every record:
//   - a required key that is missing, null or of the wrong JSON type fails the whole
//     answer with a DecodingError whose message names the key path
//     ("items[3].project.id: missing");
//   - an optional key that is missing or null gives an absent field; a present value of
//     the wrong type fails like a required one;
//   - keys a record does not know are ignored (their values are still checked as JSON);
//   - a number read into a field must fit it: Int fields are qint64 and take whole
//     numbers only (8.0 and 1e2 count), Double fields are finite doubles; a number beyond
//     either range fails, never turns into 0 or infinity;
//   - dates follow the date rule below.
// Encoding writes required fields always and optional fields only when present (no null),
// except where a record says it writes null. No reader depends on the order of keys.
//
// Failing keys are prefixed to the error's path while the error travels out, so the
// happy path builds no path strings at all. The `path` argument of fromJson is only a
// prefix for the error message (a caller that decodes a member on its own can pass it).
//
// Date rule: a date is read from a string in ISO-8601 form "YYYY-MM-DDTHH:MM:SS", with or
// without a fraction of a second, and a zone of "Z", "+HHMM" or "+HH:MM" (or "-"), naming
// an instant from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59.999Z. Anything else fails
// with "bad date " and the string. Dates are written in UTC with whole seconds,
// "YYYY-MM-DDTHH:MM:SSZ", so every date that was read can be written again; a date
// outside that span fails the encoding. A date is a QDateTime in UTC.

#include "api/DecodingError.h"
#include "api/JSONReader.h"
#include "api/JSONWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace json {

// The date rule.
std::optional<QDateTime> parseDate(QStringView text);
QString formatDate(const QDateTime &date);

[[noreturn]] void typeMismatch(const char *expected, QJsonValue::Type found);

// Runs `decode` and prefixes `path` to the path of any failure.
template<class F> auto at(const QString &path, F &&decode) -> decltype(decode())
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

// Reads JSON text of one value (an object, an array or a scalar) into a value tree.
// Whole numbers that fit 64 bits are kept exactly, other numbers as doubles (one beyond
// a double's range fails).
QJsonValue parse(QByteArrayView bytes);
// Reads one value of any kind from a reader into a value tree, as parse() does.
QJsonValue readValue(JSONReader &r);
// Writes one value as compact JSON text (members in the order of their keys).
QByteArray write(const QJsonValue &value);
void writeValue(JSONWriter &w, const QJsonValue &value);

template<class T> struct Coder;

// Coder<T>: the reading and writing of one value of type T at its place. Records read
// and write themselves (through their fields, or their own fromReader and writeJson).
template<class T> struct Coder
{
    static T read(JSONReader &r);
    static void write(JSONWriter &w, const T &x);
};

template<> struct Coder<QString>
{
    static QString read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::String)
            typeMismatch("a string", type);
        return r.readString();
    }
    static void write(JSONWriter &w, const QString &x) { w.string(x); }
};

template<> struct Coder<bool>
{
    static bool read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::Bool)
            typeMismatch("true or false", type);
        return r.readBool();
    }
    static void write(JSONWriter &w, bool x) { w.boolean(x); }
};

template<> struct Coder<qint64>
{
    static qint64 read(JSONReader &r);
    static void write(JSONWriter &w, qint64 x) { w.integer(x); }
};

template<> struct Coder<double>
{
    static double read(JSONReader &r);
    static void write(JSONWriter &w, double x) { w.number(x); }
};

template<> struct Coder<QDateTime>
{
    static QDateTime read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::String)
            typeMismatch("a date string", type);
        return decodeText(r.readString());
    }
    static QDateTime decodeText(const QString &text);
    static void write(JSONWriter &w, const QDateTime &x) { w.string(formatDate(x)); }
};

template<class T> struct Coder<QList<T>>
{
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
    static void write(JSONWriter &w, const QList<T> &x)
    {
        w.beginArray();
        for (const T &element : x)
            Coder<T>::write(w, element);
        w.endArray();
    }
};

template<class T> struct Coder<QMap<QString, T>>
{
    static QMap<QString, T> read(JSONReader &r)
    {
        if (const auto type = r.peek(); type != QJsonValue::Object)
            typeMismatch("an object", type);
        QMap<QString, T> out;
        r.beginObject();
        JSONReader::Names names;
        QByteArrayView key;
        while (r.nextKey(key)) {
            names.add(r, key);
            const QString name = r.keyText();
            try {
                out.insert(name, Coder<T>::read(r));
            } catch (DecodingError &e) {
                e.prependKey(name);
                throw;
            }
        }
        return out;
    }
    static void write(JSONWriter &w, const QMap<QString, T> &x)
    {
        w.beginObject();
        for (auto it = x.constBegin(); it != x.constEnd(); ++it) {
            w.key(it.key());
            Coder<T>::write(w, it.value());
        }
        w.endObject();
    }
};

// ---- Records described by their fields ----

template<class R, class M> struct Field
{
    QLatin1StringView key;
    M R::*member;
};

// One field of a record: its JSON key and its member.
template<class R, class M, std::size_t N> constexpr Field<R, M> field(const char (&key)[N], M R::*member)
{
    return Field<R, M>{QLatin1StringView(key, N - 1), member};
}

template<class T> struct IsOptional : std::false_type
{ };
template<class T> struct IsOptional<std::optional<T>> : std::true_type
{ };

template<class T>
concept FieldRecord = requires
{
    T::jsonFields();
};

template<class T>
concept ReaderDecodable = requires(JSONReader &r)
{
    {
        T::fromReader(r)
        } -> std::same_as<T>;
};

template<class T>
concept WritesItself = requires(const T &t, JSONWriter &w)
{
    t.writeJson(w);
};

// Reads one member value into field I of `record`.
template<class R, std::size_t I> void readField(JSONReader &r, R &record)
{
    constexpr auto f = std::get<I>(R::jsonFields());
    using M = std::remove_cvref_t<decltype(record.*(f.member))>;
    try {
        if (r.peek() == QJsonValue::Null) {
            r.readNull();
            if constexpr (IsOptional<M>::value) {
                record.*(f.member) = std::nullopt;
                return;
            } else {
                throw DecodingError(QStringLiteral("null"));
            }
        }
        if constexpr (IsOptional<M>::value)
            record.*(f.member) = Coder<typename M::value_type>::read(r);
        else
            record.*(f.member) = Coder<M>::read(r);
    } catch (DecodingError &e) {
        e.prependKey(f.key);
        throw;
    }
}

template<FieldRecord R, std::size_t... I> R readRecord(JSONReader &r, std::index_sequence<I...>)
{
    static constexpr std::size_t count = sizeof...(I);
    static_assert(count <= 64);
    static constexpr std::array<QLatin1StringView, count> keys = {std::get<I>(R::jsonFields()).key...};
    static constexpr std::array<bool, count> optionals = {IsOptional<
        std::remove_cvref_t<decltype(std::declval<R &>().*(std::get<I>(R::jsonFields()).member))>>::value...};
    if (const auto type = r.peek(); type != QJsonValue::Object)
        typeMismatch("an object", type);
    R record;
    std::uint64_t seen = 0;
    std::size_t next = 0; // members usually come in declaration order
    JSONReader::Names unknown;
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
            unknown.add(r, key);
            r.skipValue();
            continue;
        }
        const std::uint64_t bit = std::uint64_t(1) << index;
        if (seen & bit)
            r.repeatedName();
        seen |= bit;
        next = index + 1 < count ? index + 1 : 0;
        (void)((index == I && (readField<R, I>(r, record), true)) || ...);
    }
    for (std::size_t n = 0; n < count; ++n) {
        if (!optionals[n] && !(seen & (std::uint64_t(1) << n)))
            throw DecodingError(QStringLiteral("missing"), keys[n]);
    }
    return record;
}

// Writes field I of `record` (nothing for an absent optional).
template<class R, std::size_t I> void writeField(JSONWriter &w, const R &record)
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
template<FieldRecord R> void writeRecord(JSONWriter &w, const R &record)
{
    w.beginObject();
    [&]<std::size_t... P>(std::index_sequence<P...>)
    {
        (writeField<R, P>(w, record), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(R::jsonFields())>>{});
    w.endObject();
}

template<class T> T Coder<T>::read(JSONReader &r)
{
    if constexpr (FieldRecord<T>) {
        return readRecord<T>(r, std::make_index_sequence<std::tuple_size_v<decltype(T::jsonFields())>>{});
    } else {
        static_assert(ReaderDecodable<T>, "a type read from JSON has jsonFields() or fromReader()");
        return T::fromReader(r);
    }
}

template<class T> void Coder<T>::write(JSONWriter &w, const T &x)
{
    if constexpr (FieldRecord<T>) {
        writeRecord(w, x);
    } else {
        static_assert(WritesItself<T>, "a type written as JSON has jsonFields() or writeJson()");
        x.writeJson(w);
    }
}

template<FieldRecord R> std::size_t hashRecord(const R &record, std::size_t seed = 0);

// ---- Records that read themselves ----

// Reads the members of an object, handing each name to `member`, which reads that
// member's value and answers true, or answers false to have it skipped. A name given
// twice fails.
template<class F> void readMembers(JSONReader &r, F &&member)
{
    if (const auto type = r.peek(); type != QJsonValue::Object)
        typeMismatch("an object", type);
    JSONReader::Names names;
    r.beginObject();
    QByteArrayView key;
    while (r.nextKey(key)) {
        names.add(r, key);
        if (!member(key))
            r.skipValue();
    }
}

// Reads a member's value as an optional field (null is absent), naming `key` in any
// failure.
template<class T> std::optional<T> readOptional(JSONReader &r, QLatin1StringView key)
{
    try {
        if (r.peek() == QJsonValue::Null) {
            r.readNull();
            return std::nullopt;
        }
        return Coder<T>::read(r);
    } catch (DecodingError &e) {
        e.prependKey(key);
        throw;
    }
}

} // namespace json

// Decodes a whole answer.
template<class T> T decodeJson(QByteArrayView bytes)
{
    JSONReader reader(bytes);
    T value = json::Coder<T>::read(reader);
    reader.expectEnd();
    return value;
}

// Encodes a value as compact JSON bytes (members in declaration order).
template<class T> QByteArray encodeJson(const T &value)
{
    JSONWriter writer;
    json::Coder<T>::write(writer, value);
    return writer.take();
}

namespace json {

// For a caller that holds a value tree: the value written as text and decoded as a whole
// answer, so that it meets exactly the same rules.
template<class T> T fromValue(const QJsonValue &v, const QString &path = {})
{
    return at(path, [&] { return decodeJson<T>(write(v)); });
}

// The value written as text and read back as a value tree.
template<class T> QJsonValue toValue(const T &x)
{
    return parse(encodeJson(x));
}

} // namespace json

// Hashing helpers for records: hashFields(seed, a, b, …) combines every field, absent
// optionals and list elements included.
namespace json::detail {
template<class T> size_t hashOne(size_t seed, const T &v);
template<class T> size_t hashOne(size_t seed, const std::optional<T> &v);
template<class T> size_t hashOne(size_t seed, const QList<T> &v);

template<class T> size_t hashOne(size_t seed, const T &v)
{
    using ::qHash;
    return seed ^ (qHash(v, 0) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
template<class T> size_t hashOne(size_t seed, const std::optional<T> &v)
{
    return v ? hashOne(hashOne(seed, true), *v) : hashOne(seed, false);
}
template<class T> size_t hashOne(size_t seed, const QList<T> &v)
{
    seed = hashOne(seed, v.size());
    for (const T &element : v)
        seed = hashOne(seed, element);
    return seed;
}
} // namespace json::detail

template<class... Fields> size_t hashFields(size_t seed, const Fields &...fields)
{
    ((seed = json::detail::hashOne(seed, fields)), ...);
    return seed;
}

template<json::FieldRecord R> std::size_t json::hashRecord(const R &record, std::size_t seed)
{
    std::apply([&](const auto &...fields) { seed = hashFields(seed, record.*(fields.member)...); }, R::jsonFields());
    return seed;
}

// The coding members of a record (see the top of this file): adapters over decodeJson
// and encodeJson for callers that hold value trees. The record's header declares them;
// one source file of the library defines them (LURRA_JSON_*_DEFINE), so that a file
// that only holds records does not instantiate the whole reader and writer for each
// of them. A class template defines them in place (LURRA_JSON_CODING_INLINE).
#define LURRA_JSON_DECODING(T) static T fromJson(const QJsonValue &v, const QString &path = {});
#define LURRA_JSON_ENCODING(T) QJsonObject toJson() const;
#define LURRA_JSON_CODING(T)                                                                                           \
    LURRA_JSON_DECODING(T)                                                                                             \
    LURRA_JSON_ENCODING(T)
#define LURRA_JSON_DECODING_DEFINE(T)                                                                                  \
    T T::fromJson(const QJsonValue &v, const QString &path)                                                            \
    {                                                                                                                  \
        return json::fromValue<T>(v, path);                                                                            \
    }
#define LURRA_JSON_ENCODING_DEFINE(T)                                                                                  \
    QJsonObject T::toJson() const                                                                                      \
    {                                                                                                                  \
        return json::toValue(*this).toObject();                                                                        \
    }
#define LURRA_JSON_CODING_DEFINE(T)                                                                                    \
    LURRA_JSON_DECODING_DEFINE(T)                                                                                      \
    LURRA_JSON_ENCODING_DEFINE(T)
#define LURRA_JSON_CODING_INLINE(T)                                                                                    \
    static T fromJson(const QJsonValue &v, const QString &path = {})                                                   \
    {                                                                                                                  \
        return json::fromValue<T>(v, path);                                                                            \
    }                                                                                                                  \
    QJsonObject toJson() const                                                                                         \
    {                                                                                                                  \
        return json::toValue(*this).toObject();                                                                        \
    }
// == and qHash over all fields; the hash is defined with the coding members
// (LURRA_JSON_VALUE_DEFINE).
#define LURRA_JSON_VALUE(T)                                                                                            \
    bool operator==(const T &) const = default;                                                                        \
    friend size_t qHash(const T &r, size_t seed);                                                                      \
    friend size_t qHash(const T &r)                                                                                    \
    {                                                                                                                  \
        return qHash(r, 0);                                                                                            \
    }
#define LURRA_JSON_VALUE_DEFINE(T)                                                                                     \
    size_t qHash(const T &r, size_t seed)                                                                              \
    {                                                                                                                  \
        return json::hashRecord(r, seed);                                                                              \
    }
