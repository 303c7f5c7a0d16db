#include "api/JSONWriter.h"

#include "api/DecodingError.h"

#include <QLocale>

#include <cmath>

void JSONWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.empty()) {
        if (!m_first.back())
            m_out += ',';
        m_first.back() = false;
    }
}

void JSONWriter::beginObject()
{
    beforeValue();
    m_out += '{';
    m_first.push_back(true);
}

void JSONWriter::key(QLatin1StringView key)
{
    if (!m_first.back())
        m_out += ',';
    m_first.back() = false;
    m_out += '"';
    m_out.append(key.data(), key.size()); // keys are plain ASCII names
    m_out += "\":";
    m_afterKey = true;
}

void JSONWriter::endObject()
{
    m_first.pop_back();
    m_out += '}';
}

void JSONWriter::beginArray()
{
    beforeValue();
    m_out += '[';
    m_first.push_back(true);
}

void JSONWriter::endArray()
{
    m_first.pop_back();
    m_out += ']';
}

void JSONWriter::string(const QString &s)
{
    beforeValue();
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = s.toUtf8();
    m_out.reserve(m_out.size() + utf8.size() + 2);
    m_out += '"';
    const char *run = utf8.constData();
    const char *end = run + utf8.size();
    for (const char *p = run; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"': m_out += "\\\""; break;
        case '\\': m_out += "\\\\"; break;
        case '\b': m_out += "\\b"; break;
        case '\f': m_out += "\\f"; break;
        case '\n': m_out += "\\n"; break;
        case '\r': m_out += "\\r"; break;
        case '\t': m_out += "\\t"; break;
        default:
            m_out += "\\u00";
            m_out += hex[c >> 4];
            m_out += hex[c & 0xf];
        }
    }
    m_out.append(run, end - run);
    m_out += '"';
}

void JSONWriter::number(double d)
{
    if (!std::isfinite(d))
        throw EncodingError(QStringLiteral("not a finite number"));
    beforeValue();
    // As QJsonDocument writes numbers: whole numbers up to 2^53 in magnitude plainly,
    // others in the shortest form that reads back the same.
    if (std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0)
        m_out += QByteArray::number(qint64(d));
    else
        m_out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

void JSONWriter::integer(qint64 n)
{
    beforeValue();
    m_out += QByteArray::number(n);
}

void JSONWriter::boolean(bool b)
{
    beforeValue();
    m_out += b ? "true" : "false";
}

void JSONWriter::null()
{
    beforeValue();
    m_out += "null";
}

void JSONWriter::raw(const QByteArray &json)
{
    beforeValue();
    m_out += json;
}
