#pragma once

// A writer of compact JSON text (UTF-8): every JSON text the program sends or stores is
// written through it. Records write their members in declaration order. Strings are
// written as QJsonDocument writes them: quote, backslash and control characters escaped,
// a lone UTF-16 surrogate as its six-character escape (so that it reads back unchanged),
// everything else as UTF-8.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <vector>

class JSONWriter
{
public:
    void beginObject();
    void key(QLatin1StringView key); // a plain ASCII name
    void key(const QString &key); // any name
    void endObject();
    void beginArray();
    void endArray();

    void string(const QString &s);
    void number(double d); // finite numbers only (EncodingError otherwise)
    void integer(qint64 n);
    void boolean(bool b);
    void null();
    // A value already written as JSON text.
    void raw(const QByteArray &json);

    QByteArray take() { return std::move(m_out); }

private:
    void beforeValue();
    void beforeKey();
    void appendString(const QString &s);
    void appendEscaped(const QByteArray &utf8);

    QByteArray m_out;
    std::vector<bool> m_first; // per open container: nothing written in it yet
    bool m_afterKey = false;
};
