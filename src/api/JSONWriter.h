#pragma once

// A writer of compact JSON text (UTF-8). Whole values are encoded through it, so records
// write their members in declaration order.

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <vector>

class JSONWriter
{
public:
    void beginObject();
    void key(QLatin1StringView key);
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

    QByteArray m_out;
    std::vector<bool> m_first; // per open container: nothing written in it yet
    bool m_afterKey = false;
};
