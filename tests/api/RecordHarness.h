#pragma once

// Test helpers for the records: decode a text (and write the record again where it is
// written); edit a JSON value at a key path such as "items[0].save.id".

#include "TestPaths.h"
#include "api/JSONCoding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What decoding one text gave.
struct DecodeOutcome
{
    QString failure; // the failure's message; empty when it decoded
    QJsonValue encoded; // the decoded value written again (records that are written)
    bool ok() const { return failure.isEmpty(); }
};

template<class T> DecodeOutcome decodeText(const QByteArray &bytes)
{
    DecodeOutcome outcome;
    try {
        const T value = decodeJson<T>(bytes);
        if constexpr (requires(const T &t) { t.toJson(); })
            outcome.encoded = json::parse(encodeJson(value));
    } catch (const DecodingError &e) {
        outcome.failure = e.message();
    }
    return outcome;
}

// The failure of decoding `bytes` as T (empty when it decodes).
template<class T> QString failureOf(const QByteArray &bytes)
{
    return decodeText<T>(bytes).failure;
}

using Decoder = std::function<DecodeOutcome(const QByteArray &)>;

// The fixtures: one full answer per record, by name.
inline QJsonObject fixtures()
{
    static const QJsonObject all = [] {
        QFile file(testpaths::data(QStringLiteral("api/records.json")));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return all;
}

// The segments of a key path: keys, and indexes written "[n]".
inline QStringList pathSegments(const QString &path)
{
    QStringList segments;
    for (const QString &part : path.split(QLatin1Char('.'))) {
        const qsizetype bracket = part.indexOf(QLatin1Char('['));
        if (bracket < 0) {
            segments << part;
            continue;
        }
        segments << part.left(bracket);
        for (const QString &index : part.mid(bracket + 1).chopped(1).split(QStringLiteral("][")))
            segments << QLatin1Char('[') + index;
    }
    return segments;
}

// The value at `path` (Undefined when there is none).
inline QJsonValue valueAt(const QJsonValue &root, const QString &path)
{
    QJsonValue value = root;
    for (const QString &segment : pathSegments(path)) {
        if (segment.startsWith(QLatin1Char('[')))
            value = value.toArray().at(segment.mid(1).toInt());
        else if (value.isObject())
            value = value.toObject().value(segment);
        else
            return QJsonValue(QJsonValue::Undefined);
    }
    return value;
}

// `root` with the value at `path` replaced (Undefined removes the member).
inline QJsonValue withValueAt(const QJsonValue &root, const QStringList &segments, const QJsonValue &replacement)
{
    if (segments.isEmpty())
        return replacement;
    const QString segment = segments.first();
    const QStringList rest = segments.mid(1);
    if (segment.startsWith(QLatin1Char('['))) {
        QJsonArray array = root.toArray();
        const int index = segment.mid(1).toInt();
        array[index] = withValueAt(array.at(index), rest, replacement);
        return array;
    }
    QJsonObject object = root.toObject();
    const QJsonValue inner = withValueAt(object.value(segment), rest, replacement);
    if (inner.isUndefined())
        object.remove(segment);
    else
        object.insert(segment, inner);
    return object;
}

inline QByteArray textOf(const QJsonValue &value)
{
    return json::write(value);
}

// A value of another JSON type than `v`.
inline QJsonValue mistyped(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String: return 12;
    case QJsonValue::Double: return QStringLiteral("12");
    case QJsonValue::Bool: return 1;
    case QJsonValue::Array: return QJsonObject();
    case QJsonValue::Object: return QJsonArray();
    default: return true;
    }
}
