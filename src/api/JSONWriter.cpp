/*
 * Builds JSON text by appending to one byte buffer. Value calls pass through beforeValue and key
 * calls through beforeKey, which place the commas. They share a stack with one flag per open
 * container, and a flag that says a key was just written. Callers must pair begin and end calls
 * and write a key before each value inside an object.
 */
#include "api/JSONWriter.h"

#include "api/DecodingError.h"

#include <QLocale>

#include <cmath>

void JSONWriter::beforeValue()
{
    // The comma of an object member went out with its key, so its value only clears the flag: in
    // {"a":1,"b":2} the comma comes from beforeKey.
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

void JSONWriter::beforeKey()
{
    // Needs an open object, since back() on an empty stack is undefined.
    if (!m_first.back())
        m_out += ',';
    m_first.back() = false;
}

void JSONWriter::key(QLatin1StringView key)
{
    beforeKey();
    m_out += '"';
    // Copied without escaping, so the name must hold no quote, backslash or control character.
    m_out.append(key.data(), key.size());
    m_out += "\":";
    m_afterKey = true;
}

void JSONWriter::key(const QString &key)
{
    beforeKey();
    appendString(key);
    m_out += ':';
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
    appendString(s);
}

namespace {

const char hexDigits[] = "0123456789abcdef";

void appendUnitEscape(QByteArray &out, char16_t unit)
{
    out += "\\u";
    // One digit per four bits, highest first: 0xd83d gives d, 8, 3, d.
    out += hexDigits[unit >> 12];
    out += hexDigits[(unit >> 8) & 0xf];
    out += hexDigits[(unit >> 4) & 0xf];
    out += hexDigits[unit & 0xf];
}

// Whether `s` holds a surrogate that is not half of a pair.
bool holdsLoneSurrogate(const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
    const char16_t *end = p + s.size();
    for (; p < end; ++p) {
        if (!QChar::isSurrogate(*p))
            continue;
        if (QChar::isHighSurrogate(*p) && p + 1 < end && QChar::isLowSurrogate(p[1]))
            ++p;
        else
            return true;
    }
    return false;
}

} // namespace

void JSONWriter::appendString(const QString &s)
{
    m_out += '"';
    if (!holdsLoneSurrogate(s)) {
        appendEscaped(s.toUtf8());
    } else {
        // UTF-8 has no form for a lone surrogate: it goes out as its escape.
        const char16_t *p = reinterpret_cast<const char16_t *>(s.utf16());
        const char16_t *end = p + s.size();
        while (p < end) {
            // Takes the longest run without a lone surrogate, possibly empty. The inner loop stops
            // at the end or on the lone unit, which is then escaped.
            const char16_t *run = p;
            while (p < end) {
                if (QChar::isHighSurrogate(*p) && p + 1 < end && QChar::isLowSurrogate(p[1]))
                    p += 2;
                else if (QChar::isSurrogate(*p))
                    break;
                else
                    ++p;
            }
            appendEscaped(QStringView(run, p - run).toUtf8());
            if (p < end)
                appendUnitEscape(m_out, *p++);
        }
    }
    m_out += '"';
}

void JSONWriter::appendEscaped(const QByteArray &utf8)
{
    m_out.reserve(m_out.size() + utf8.size() + 1);
    const char *run = utf8.constData();
    const char *end = run + utf8.size();
    for (const char *p = run; p < end; ++p) {
        // Unsigned, because bytes of multi-byte UTF-8 characters are 0x80 or above and as signed
        // values would fall below 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the plain bytes before this one in one append; the next run starts after it.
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
        default: appendUnitEscape(m_out, c);
        }
    }
    m_out.append(run, end - run);
}

void JSONWriter::number(double d)
{
    // Checked before beforeValue, so a refused number leaves no stray comma.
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
    // Not routed through double, so digits above 2^53 stay exact.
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
    // Must be exactly one complete value, as only one separator is placed for it.
    m_out += json;
}
