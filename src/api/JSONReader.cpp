/*
 * Walks JSON text with one position, m_pos, which the reading methods share and only move forward;
 * no tree is built. peek() tells the kind of the next value from its first byte, and the matching
 * read method then consumes it and does the full check. Objects and arrays are loops on nextKey()
 * and nextElement(), with one flag per nesting level that says whether a comma is due. Strings are
 * scanned first and decoded only as far as their bytes need, so plain names and numbers can be
 * handed out as views of the text.
 */
#include "api/JSONReader.h"

#include <QStringDecoder>

#include <charconv>
#include <cstring>

namespace {

// m_first has one entry more than this, since levels count from 1; the two must change together.
// The limit also bounds the recursion of skipValue().
constexpr int kMaxDepth = 512;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-8 form of a name. A lone surrogate (which only an escape can give) is written
// in the three-byte form UTF-8 would give its code unit, so that names that differ stay
// different.
QByteArray utf8Names(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    const char16_t *p = reinterpret_cast<const char16_t *>(name.utf16());
    const char16_t *end = p + name.size();
    while (p < end) {
        const char16_t *run = p;
        while (p < end) {
            // A proper pair is stepped over whole and stays in the run; only a surrogate without
            // its partner ends it.
            if (QChar::isHighSurrogate(*p) && p + 1 < end && QChar::isLowSurrogate(p[1]))
                p += 2;
            else if (QChar::isSurrogate(*p))
                break;
            else
                ++p;
        }
        out += QStringView(run, p - run).toUtf8();
        if (p < end) {
            const char16_t unit = *p++;
            // The 16 bits are split 4, 6 and 6: 0xD800 gives ED A0 80. toUtf8() would put a
            // replacement here, the same for every lone surrogate.
            out += char(0xE0 | (unit >> 12));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

// A decoder of UTF-8 runs inside the text. Each run is decoded afresh, so it must not take
// a U+FEFF at its start for a byte order mark: inside the text it is a character like any
// other (only a mark before the whole text is skipped, by the constructor).
QStringDecoder stringDecoder()
{
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

} // namespace

// The text is not copied, so it must outlive the reader and every view it gives. m_begin stays
// before a skipped byte order mark, so error offsets count those three bytes.
JSONReader::JSONReader(QByteArrayView text)
    : m_begin(text.data())
    , m_pos(text.data())
    , m_end(text.data() + text.size())
{
    // A byte order mark is allowed before the text, as QJsonDocument allows it.
    if (m_end - m_pos >= 3 && std::memcmp(m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
}

void JSONReader::syntaxError(const char *what) const
{
    throw DecodingError(QStringLiteral("not JSON (%1 at offset %2)").arg(QLatin1StringView(what)).arg(m_pos - m_begin));
}

// nextKey() has already passed the colon when a name is checked, so the offset in this error lies
// behind the name.
void JSONReader::repeatedName() const
{
    syntaxError("a name given twice in one object");
}

// A few names are compared one by one, which needs no hashing. The first 16 go to m_few; the 17th
// is still compared with those, then all move to m_many, where later names are looked up.
void JSONReader::Names::add(JSONReader &r, QByteArrayView name)
{
    // Names in the text are kept as views of it; decoded ones are copied.
    const QByteArray kept = r.inText(name) ? QByteArray::fromRawData(name.data(), name.size()) : name.toByteArray();
    if (m_many.isEmpty()) {
        for (const QByteArray &earlier : m_few) {
            if (earlier == kept)
                r.repeatedName();
        }
        if (m_few.size() < 16) {
            m_few.append(kept);
            return;
        }
        // Many names: look them up by hash from here on.
        for (const QByteArray &earlier : m_few)
            m_many.insert(earlier);
        m_few.clear();
    }
    // The 17th name also comes through here after the move, so it is inserted like those that
    // follow.
    if (m_many.contains(kept))
        r.repeatedName();
    m_many.insert(kept);
}

void JSONReader::skipBlanks()
{
    while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
        ++m_pos;
}

void JSONReader::expect(char c, const char *what)
{
    skipBlanks();
    if (m_pos >= m_end || *m_pos != c)
        syntaxError(what);
    ++m_pos;
}

// Looks only at the literal's own bytes: of "nullx" it takes "null" and leaves the x for the next
// check of a comma, a closing bracket or the end to refuse.
void JSONReader::expectLiteral(const char *literal, qsizetype length)
{
    if (m_end - m_pos < length || std::memcmp(m_pos, literal, size_t(length)) != 0)
        syntaxError("illegal value");
    m_pos += length;
}

// Consumes blanks but nothing of the value. One byte decides, so "nul" is still answered as Null
// and fails only in readNull().
QJsonValue::Type JSONReader::peek()
{
    skipBlanks();
    if (m_pos >= m_end)
        syntaxError("unexpected end");
    switch (*m_pos) {
    case '{': return QJsonValue::Object;
    case '[': return QJsonValue::Array;
    case '"': return QJsonValue::String;
    case 't':
    case 'f': return QJsonValue::Bool;
    case 'n': return QJsonValue::Null;
    default:
        if (*m_pos == '-' || isDigit(*m_pos))
            return QJsonValue::Double;
    }
    syntaxError("illegal value");
}

QByteArrayView JSONReader::scanString(bool &escaped, bool &ascii)
{
    // The byte is stepped over unchecked: callers must know that a quote stands here, from peek()
    // or a test of their own.
    ++m_pos; // the opening quote
    const char *start = m_pos;
    escaped = false;
    ascii = true;
    while (true) {
        // Fast path over plain characters.
        while (m_pos < m_end) {
            const unsigned char c = static_cast<unsigned char>(*m_pos);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++m_pos;
        }
        if (m_pos >= m_end)
            syntaxError("unterminated string");
        const unsigned char c = static_cast<unsigned char>(*m_pos);
        if (c == '"')
            break;
        if (c < 0x20)
            syntaxError("control character in string");
        // Bytes from 0x80 up are only noted, not checked; whoever uses the body must run it
        // through decodeEscaped() or checkUtf8() when ascii is false.
        if (c >= 0x80) {
            ascii = false;
            ++m_pos;
            continue;
        }
        // A backslash: check the escape.
        escaped = true;
        ++m_pos;
        if (m_pos >= m_end)
            syntaxError("unterminated string");
        switch (*m_pos) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': ++m_pos; break;
        case 'u':
            // The length is tested first, so the four digits are read only when they lie within
            // the text: five bytes are the u and its digits.
            if (m_end - m_pos < 5 || hexValue(m_pos[1]) < 0 || hexValue(m_pos[2]) < 0 || hexValue(m_pos[3]) < 0
                || hexValue(m_pos[4]) < 0)
                syntaxError("illegal escape sequence");
            m_pos += 5;
            break;
        default: syntaxError("illegal escape sequence");
        }
    }
    const QByteArrayView body(start, m_pos - start);
    ++m_pos; // the closing quote
    return body;
}

QString JSONReader::decodeEscaped(QByteArrayView body) const
{
    QString out;
    out.reserve(body.size());
    const char *p = body.data();
    const char *end = p + body.size();
    QStringDecoder utf8 = stringDecoder();
    while (p < end) {
        const char *run = p;
        while (p < end && *p != '\\')
            ++p;
        if (p > run) {
            out += utf8(QByteArrayView(run, p - run));
            if (utf8.hasError())
                syntaxError("illegal UTF-8 string");
        }
        if (p >= end)
            break;
        ++p; // the backslash
        const char e = *p++;
        switch (e) {
        case 'b': out += QChar(u'\b'); break;
        case 'f': out += QChar(u'\f'); break;
        case 'n': out += QChar(u'\n'); break;
        case 'r': out += QChar(u'\r'); break;
        case 't': out += QChar(u'\t'); break;
        case 'u': {
            const char16_t unit
                = char16_t((hexValue(p[0]) << 12) | (hexValue(p[1]) << 8) | (hexValue(p[2]) << 4) | hexValue(p[3]));
            out += QChar(unit);
            p += 4;
            break;
        }
        default: out += QLatin1Char(e); break; // '"', '\\', '/'
        }
    }
    return out;
}

// Picks the cheapest decoding the scan allows. Escapes come first because a body with both escapes
// and non-ASCII bytes needs decodeEscaped(), which checks the UTF-8 as well; Latin-1 is right only
// for pure ASCII.
QString JSONReader::readString()
{
    skipBlanks();
    bool escaped, ascii;
    const QByteArrayView body = scanString(escaped, ascii);
    if (escaped)
        return decodeEscaped(body);
    if (ascii)
        return QString::fromLatin1(body);
    return checkUtf8(body);
}

QString JSONReader::checkUtf8(QByteArrayView body) const
{
    QStringDecoder utf8 = stringDecoder();
    QString out = utf8(body);
    if (utf8.hasError())
        syntaxError("illegal UTF-8 string");
    return out;
}

bool JSONReader::readBool()
{
    skipBlanks();
    if (m_pos < m_end && *m_pos == 't') {
        expectLiteral("true", 4);
        return true;
    }
    // Anything that does not start with t must be "false", so other kinds of value fail here as an
    // illegal value.
    expectLiteral("false", 5);
    return false;
}

void JSONReader::readNull()
{
    skipBlanks();
    expectLiteral("null", 4);
}

// Follows the grammar step by step: sign, whole part, fraction, exponent, with at least one digit
// in each part that is begun. The view given back points into the text.
QByteArrayView JSONReader::readNumberText()
{
    skipBlanks();
    const char *start = m_pos;
    if (m_pos < m_end && *m_pos == '-')
        ++m_pos;
    if (m_pos >= m_end || !isDigit(*m_pos))
        syntaxError("illegal number");
    // A leading zero stands alone: of "012" only "0" is taken, and the "12" left over is refused
    // by the next check.
    if (*m_pos == '0') {
        ++m_pos;
    } else {
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    if (m_pos < m_end && *m_pos == '.') {
        ++m_pos;
        if (m_pos >= m_end || !isDigit(*m_pos))
            syntaxError("illegal number");
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    if (m_pos < m_end && (*m_pos == 'e' || *m_pos == 'E')) {
        ++m_pos;
        if (m_pos < m_end && (*m_pos == '+' || *m_pos == '-'))
            ++m_pos;
        if (m_pos >= m_end || !isDigit(*m_pos))
            syntaxError("illegal number");
        while (m_pos < m_end && isDigit(*m_pos))
            ++m_pos;
    }
    const QByteArrayView text(start, m_pos - start);
    checkNumberRange(text);
    return text;
}

// Runs after the grammar check, so what can still fail is the size of the number. The longest
// texts let through at once are like 999999999999999 or 0.0000000000001, far inside the range;
// 1e400 is short too, but its exponent sends it to from_chars.
void JSONReader::checkNumberRange(QByteArrayView text)
{
    // Up to 15 characters with no exponent always fit a double (at most 15 digits).
    if (text.size() <= 15 && !text.contains('e') && !text.contains('E'))
        return;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw DecodingError(QStringLiteral("number out of range: ") + numberText(text));
}

QString JSONReader::numberText(QByteArrayView text)
{
    constexpr qsizetype shown = 32;
    if (text.size() <= shown)
        return QString::fromLatin1(text);
    return QString::fromLatin1(text.first(shown)) + QStringLiteral("…");
}

// The test comes before the increment, so m_depth reaches 512 at most and m_first is never indexed
// beyond its end.
void JSONReader::enter()
{
    if (m_depth >= kMaxDepth)
        syntaxError("too deeply nested");
    ++m_depth;
    m_first[m_depth] = true;
}

void JSONReader::beginObject()
{
    expect('{', "expected an object");
    enter();
}

// Call it only inside an object that beginObject() opened, as the closing brace takes one level
// off m_depth. The brace is looked for before the comma, so "{}" ends at once, while in {"a":1,}
// the comma is consumed and the brace then fails as a missing member name.
bool JSONReader::nextKey(QByteArrayView &key)
{
    skipBlanks();
    if (m_pos < m_end && *m_pos == '}') {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (!m_first[m_depth])
        expect(',', "missing comma in object");
    // Cleared before the value is read: nested objects and arrays use the flags of deeper levels,
    // and on return this level still knows that a comma is due.
    m_first[m_depth] = false;
    skipBlanks();
    if (m_pos >= m_end || *m_pos != '"')
        syntaxError("expected a member name");
    bool ascii;
    key = scanString(m_keyEscaped, ascii);
    m_keyAscii = ascii;
    if (m_keyEscaped) {
        m_keyString = decodeEscaped(key);
        m_keyBuffer = utf8Names(m_keyString);
        key = m_keyBuffer;
    } else if (!ascii) {
        checkUtf8(key);
    }
    m_key = key;
    expect(':', "missing colon in object");
    return true;
}

// Answers for the last key at any depth, so ask before reading a value that may hold objects. The
// UTF-8 was checked by nextKey() and is not checked again.
QString JSONReader::keyText() const
{
    if (m_keyEscaped)
        return m_keyString;
    if (m_keyAscii)
        return QString::fromLatin1(m_key);
    return stringDecoder()(m_key);
}

void JSONReader::beginArray()
{
    expect('[', "expected an array");
    enter();
}

// True says only that a value must follow: in "[1,]" the comma is accepted and the bracket then
// fails when the caller reads the element.
bool JSONReader::nextElement()
{
    skipBlanks();
    if (m_pos < m_end && *m_pos == ']') {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (!m_first[m_depth])
        expect(',', "missing comma in array");
    m_first[m_depth] = false;
    return true;
}

void JSONReader::skipValue()
{
    switch (peek()) {
    case QJsonValue::Object: {
        beginObject();
        Names names;
        QByteArrayView key;
        while (nextKey(key)) {
            // The name is added before the value is skipped, because nested keys may overwrite the
            // buffer that key points to.
            names.add(*this, key);
            skipValue();
        }
        break;
    }
    case QJsonValue::Array:
        beginArray();
        while (nextElement())
            skipValue();
        break;
    case QJsonValue::String: {
        bool escaped, ascii;
        const QByteArrayView body = scanString(escaped, ascii);
        // The decoded text is thrown away; the call is made for its UTF-8 check.
        if (escaped)
            (void)decodeEscaped(body);
        else if (!ascii)
            checkUtf8(body);
        break;
    }
    case QJsonValue::Bool: (void)readBool(); break;
    case QJsonValue::Null: readNull(); break;
    case QJsonValue::Double: (void)readNumberText(); break;
    case QJsonValue::Undefined: break;
    }
}

// Blanks are skipped before the start is noted, and no value reader moves past the end of its
// value, so the view holds the value without blanks around it.
QByteArrayView JSONReader::rawValue()
{
    skipBlanks();
    const char *start = m_pos;
    skipValue();
    return QByteArrayView(start, m_pos - start);
}

// The other methods stop right after their value, so without this call text behind the outermost
// value goes unnoticed.
void JSONReader::expectEnd()
{
    skipBlanks();
    if (m_pos != m_end)
        syntaxError("garbage at the end of the document");
}
