#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Typed reading of a JSON request body. Every reader throws a 400
// "VALIDATION_FAILED" naming the field (dotted for nested objects) when the
// value is missing where required or has the wrong JSON type.
class Body
{
public:
    // A field of an edit that can be left alone, erased (null) or set.
    struct Tri
    {
        enum State { Absent, Null, Set } state = Absent;
        QString value;
    };

    Body() = default;
    Body(const QJsonObject &object, const QString &prefix);

    // The bytes must hold one JSON object; an empty body is an empty object
    // unless the endpoint requires one.
    static Body parse(const QByteArray &bytes, bool required);

    bool has(const QString &key) const; // present and not null
    bool contains(const QString &key) const { return m_object.contains(key); }
    QString field(const QString &key) const;

    QString string(const QString &key) const;
    QString text(const QString &key, int maxLength) const; // required, trimmed, not empty
    std::optional<QString> optString(const QString &key) const;
    std::optional<bool> optBool(const QString &key) const;
    std::optional<qint64> optInt(const QString &key) const;
    qint64 integer(const QString &key) const;
    std::optional<QStringList> optStrings(const QString &key) const;
    QStringList strings(const QString &key) const;
    std::optional<Body> optObject(const QString &key) const;
    Tri tri(const QString &key) const;

private:
    QJsonObject m_object;
    QString m_prefix;
};
