#pragma once

// The failures of JSON coding.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <exception>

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
