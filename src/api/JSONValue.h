#pragma once

// Any one JSON value, for the free-form parts of the protocol (error details, a stored
// request body sent again, browser-extension replies).
//
// Every number is a 64-bit floating-point value, integral or not; whole numbers below
// 2^53 in magnitude are written without a fraction or exponent. Equality is structural
// (object member order plays no part), numbers compare as doubles.

#include "api/JSONCoding.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

class JSONValue
{
public:
    // The cases; hashing uses their position.
    enum class Kind { String, Number, Bool, Object, Array, Null };
    using Object = QMap<QString, JSONValue>;
    using Array = QList<JSONValue>;

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) { }
    JSONValue(const QString &s)
        : m_value(s)
    { }
    JSONValue(const char *s)
        : m_value(QString::fromUtf8(s))
    { }
    JSONValue(double n);
    JSONValue(int n)
        : JSONValue(double(n))
    { }
    JSONValue(qint64 n)
        : JSONValue(double(n))
    { }
    JSONValue(bool b)
        : m_value(b)
    { }
    JSONValue(const Object &members);
    JSONValue(const Array &elements);

    Kind kind() const;
    bool isNull() const { return m_value.isNull(); }

    // The payload of the matching case, else absent (a number is not turned into text).
    std::optional<QString> string() const;
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    std::optional<Object> object() const;
    std::optional<Array> array() const;

    // The member of an object (absent for a missing key or a value that is no object).
    std::optional<JSONValue> operator[](const QString &key) const;

    // Read from and written as JSON text.
    static JSONValue fromReader(JSONReader &r);
    void writeJson(JSONWriter &w) const;

    // The value tree it holds, and a value made from one (numbers as above).
    static JSONValue fromJson(const QJsonValue &v, const QString &path = {});
    QJsonValue toJson() const;

    friend bool operator==(const JSONValue &a, const JSONValue &b) { return a.m_value == b.m_value; }
    friend size_t qHash(const JSONValue &v, size_t seed);

private:
    struct Trusted
    { };
    JSONValue(Trusted, QJsonValue v)
        : m_value(std::move(v))
    { }
    static QJsonValue normalised(const QJsonValue &v);

    // Numbers are kept as whole numbers where the writer must not add a fraction.
    QJsonValue m_value = QJsonValue(QJsonValue::Null);
};

size_t qHash(const JSONValue &v, size_t seed = 0);
