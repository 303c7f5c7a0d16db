/*
 * Turns JSON scalars and free-form values into Qt types and back, and words the errors for values
 * that do not fit. Readers peek at the type first, then take the text from a JSONReader; numbers
 * are parsed as 64-bit integers where possible and as doubles otherwise. Dates go through day
 * counts since 1970 in both directions, so parsing and formatting share one calendar and one
 * range. A decoding error starts at the failing value and gains its path piece by piece as it
 * travels outwards.
 */
#include "api/JSONCoding.h"

#include <QCborValue>
#include <QJsonArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

DecodingError::DecodingError(QString reason, QString path)
    : m_path(std::move(path))
    , m_reason(std::move(reason))
{
    update();
}

// Path "items[3]" with reason "missing" gives "items[3]: missing"; without a path the reason
// stands alone.
QString DecodingError::message() const
{
    return m_path.isEmpty() ? m_reason : m_path + QStringLiteral(": ") + m_reason;
}

void DecodingError::prependIndex(qsizetype index)
{
    prependPath(QLatin1Char('[') + QString::number(index) + QLatin1Char(']'));
}

// Called from the innermost place outwards. Starting from "id", adding "[3]" gives "[3].id", then
// adding "items" gives "items[3].id": a dot goes in unless the existing path opens with an index.
void DecodingError::prependPath(const QString &path)
{
    if (path.isEmpty())
        return;
    if (m_path.isEmpty())
        m_path = path;
    else if (m_path.startsWith(QLatin1Char('[')))
        m_path = path + m_path;
    else
        m_path = path + QLatin1Char('.') + m_path;
    update();
}

// Keeps the UTF-8 copy in step with message(); it must run after each change of path or reason.
void DecodingError::update()
{
    m_what = message().toUtf8();
}

EncodingError::EncodingError(QString reason)
    : m_reason(std::move(reason))
    , m_what(m_reason.toUtf8())
{ }

namespace json {

namespace {

const char *kindName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "a bool";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a string";
    case QJsonValue::Array: return "an array";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

// Reads `count` decimal digits at `pos`; -1 when any is not a digit.
int digits(QStringView s, qsizetype pos, int count)
{
    // Text that is too short also gives -1, so callers can pass a position at or past the end.
    if (pos + count > s.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// m must be 1 to 12, since it indexes the table.
int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0, which keeps yoe within 0 to 399.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0. The 153/5 factor reproduces the 31 and 30 day months: 1
    // April gives (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 itself, era 4 and doe 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// The inverse of daysFromCivil(), by the same March-based eras of 400 years.
void civilFromDays(qint64 z, qint64 &y, unsigned &m, unsigned &d)
{
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. Day 1460 is the leap day ending year 3: 1460
    // - 1 = 1459, which divides to 3, where 1460 alone would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Moves January and February back into the calendar year they open.
    y += m <= 2;
}

// The span of the date rule: 0001-01-01T00:00:00Z up to, not including,
// 10000-01-01T00:00:00Z, in seconds since 1970.
const qint64 firstSecond = daysFromCivil(1, 1, 1) * 86400;
const qint64 endSecond = daysFromCivil(10000, 1, 1) * 86400;

} // namespace

// Words the error as in "expected a string, found null"; the path is added by the callers it
// passes through.
void typeMismatch(const char *expected, QJsonValue::Type found)
{
    throw DecodingError(
        QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected), QLatin1StringView(kindName(found))));
}

// Reads the fixed 19 characters first, then an optional fraction, then a required zone, and gives
// nothing on any deviation.
std::optional<QDateTime> parseDate(QStringView s)
{
    // YYYY-MM-DDTHH:MM:SS
    const int year = digits(s, 0, 4);
    const int month = digits(s, 5, 2);
    const int day = digits(s, 8, 2);
    const int hour = digits(s, 11, 2);
    const int minute = digits(s, 14, 2);
    const int second = digits(s, 17, 2);
    // The order of these tests matters. A non-negative second proves that at least 19 characters
    // exist, so the separators can be indexed, and the month is known to be in range before
    // daysInMonth() uses it.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59 || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':'
        || day > daysInMonth(year, month))
        return std::nullopt;
    qsizetype pos = 19;
    int msec = 0;
    if (pos < s.size() && s[pos] == u'.') {
        ++pos;
        const qsizetype start = pos;
        // The first digit counts 100 ms, so ".5" is 500. After three digits the scale is 0 and
        // further ones are accepted without effect: ".1239" is 123.
        int scale = 100;
        while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
            msec += (s[pos].unicode() - u'0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
    }
    if (pos >= s.size())
        return std::nullopt;
    int offsetMinutes = 0;
    if (s[pos] == u'Z') {
        ++pos;
    } else if (s[pos] == u'+' || s[pos] == u'-') {
        const int sign = s[pos] == u'-' ? -1 : 1;
        const int oh = digits(s, pos + 1, 2);
        // May step past the end of a short text; the size test below and digits() both allow for
        // that.
        pos += 3;
        if (pos < s.size() && s[pos] == u':')
            ++pos;
        const int om = digits(s, pos, 2);
        pos += 2;
        if (oh < 0 || oh > 23 || om < 0 || om > 59)
            return std::nullopt;
        // Local time minus the offset is UTC: 12:00 at "+02:00" is 120 minutes ahead, so it
        // becomes 10:00Z.
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        return std::nullopt;
    }
    if (pos != s.size())
        return std::nullopt;
    const qint64 days = daysFromCivil(year, unsigned(month), unsigned(day));
    const qint64 secs = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
    // Only instants the writer can write again: "0000-…" or an offset that moves the
    // instant out of years 1 to 9999 is refused.
    if (secs < firstSecond || secs >= endSecond)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(secs * 1000 + msec, Qt::UTC);
}

QString formatDate(const QDateTime &date)
{
    if (!date.isValid())
        throw EncodingError(QStringLiteral("invalid date"));
    const qint64 ms = date.toMSecsSinceEpoch();
    qint64 secs = ms / 1000;
    // Division truncates towards zero, so -1 ms gives second 0 with remainder -1; stepping down
    // makes it second -1, 1969-12-31T23:59:59Z.
    if (ms % 1000 < 0)
        --secs; // whole seconds round down
    qint64 days = secs / 86400;
    qint64 rest = secs % 86400;
    // The same correction for days: second -1 becomes day -1 with 86399 seconds left.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    qint64 y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    // The fixed buffer has room for exactly four year digits, so the year must be checked before
    // it is filled.
    if (y < 1 || y > 9999)
        throw EncodingError(QStringLiteral("date out of range"));
    char buffer[21];
    auto two = [&](int at, int v) {
        buffer[at] = char('0' + v / 10);
        buffer[at + 1] = char('0' + v % 10);
    };
    two(0, int(y / 100));
    two(2, int(y % 100));
    buffer[4] = '-';
    two(5, int(m));
    buffer[7] = '-';
    two(8, int(d));
    buffer[10] = 'T';
    two(11, int(rest / 3600));
    buffer[13] = ':';
    two(14, int(rest / 60 % 60));
    buffer[16] = ':';
    two(17, int(rest % 60));
    buffer[19] = 'Z';
    buffer[20] = 0;
    return QString::fromLatin1(buffer, 20);
}

QDateTime Coder<QDateTime>::decodeText(const QString &text)
{
    if (auto date = parseDate(text))
        return *date;
    throw DecodingError(QStringLiteral("bad date ") + text);
}

// Tries an exact 64-bit parse first, because a double would round large integers such as
// 9007199254740993.
qint64 Coder<qint64>::read(JSONReader &r)
{
    if (const auto type = r.peek(); type != QJsonValue::Double)
        typeMismatch("a whole number", type);
    const QByteArrayView text = r.readNumberText();
    const char *begin = text.data();
    const char *end = begin + text.size();
    qint64 value = 0;
    if (std::find_if(begin, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        if (ec == std::errc() && ptr == end)
            return value;
    }
    // A fraction, an exponent or a number beyond 64 bits: whole numbers that a double
    // holds within 64 bits still count. A number beyond a double's range is no count.
    double d = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, d);
    // The lower bound, -2^63, is included; the upper, 2^63, is not, as it does not fit qint64. So
    // 1e2 gives 100, while 1.5 and 9223372036854775808 fail.
    if (ec == std::errc() && ptr == end && std::trunc(d) == d && d >= -9223372036854775808.0
        && d < 9223372036854775808.0)
        return qint64(d);
    throw DecodingError(QStringLiteral("expected a whole number, found ") + JSONReader::numberText(text));
}

namespace {

// A number's value as a double (the reader has refused those beyond a double's range).
double readDouble(QByteArrayView text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

double Coder<double>::read(JSONReader &r)
{
    if (const auto type = r.peek(); type != QJsonValue::Double)
        typeMismatch("a number", type);
    return readDouble(r.readNumberText());
}

// Builds the tree by calling itself for each member and element, leaving the reader just past the
// value it read.
QJsonValue readValue(JSONReader &r)
{
    switch (r.peek()) {
    case QJsonValue::Object: {
        // Members are gathered first and put in sorted, so that building the object
        // does not cost the square of its size.
        std::vector<std::pair<QString, QJsonValue>> members;
        JSONReader::Names names;
        r.beginObject();
        QByteArrayView key;
        while (r.nextKey(key)) {
            names.add(r, key);
            // Taken in a statement of its own, before readValue() moves the reader on.
            QString name = r.keyText();
            members.emplace_back(std::move(name), readValue(r));
        }
        std::sort(members.begin(), members.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QJsonObject object;
        for (auto &[name, value] : members)
            object.insert(name, std::move(value));
        return object;
    }
    case QJsonValue::Array: {
        QJsonArray array;
        r.beginArray();
        while (r.nextElement())
            array.append(readValue(r));
        return array;
    }
    case QJsonValue::String: return r.readString();
    case QJsonValue::Bool: return r.readBool();
    case QJsonValue::Null: r.readNull(); return QJsonValue(QJsonValue::Null);
    case QJsonValue::Double: {
        const QByteArrayView text = r.readNumberText();
        const char *end = text.data() + text.size();
        // Plain digits that fit 64 bits stay exact; a fraction, an exponent or a larger number
        // goes through a double.
        if (std::find_if(text.data(), end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            qint64 whole = 0;
            const auto [ptr, ec] = std::from_chars(text.data(), end, whole);
            if (ec == std::errc() && ptr == end)
                return whole;
        }
        return readDouble(text);
    }
    case QJsonValue::Undefined: break;
    }
    return {};
}

QJsonValue parse(QByteArrayView bytes)
{
    JSONReader reader(bytes);
    QJsonValue value = readValue(reader);
    // Must follow the value: it fails when anything but the end of the text comes next.
    reader.expectEnd();
    return value;
}

// Mirrors readValue(), except that an undefined value is written as null and so reads back as
// null.
void writeValue(JSONWriter &w, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        w.beginObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            w.key(it.key());
            writeValue(w, it.value());
        }
        w.endObject();
        return;
    }
    case QJsonValue::Array:
        w.beginArray();
        for (const QJsonValue &element : value.toArray())
            writeValue(w, element);
        w.endArray();
        return;
    case QJsonValue::String: w.string(value.toString()); return;
    case QJsonValue::Bool: w.boolean(value.toBool()); return;
    case QJsonValue::Double:
        // A whole number kept exactly is written exactly.
        if (const QCborValue number = QCborValue::fromJsonValue(value); number.isInteger())
            w.integer(number.toInteger());
        else
            w.number(value.toDouble());
        return;
    case QJsonValue::Null:
    case QJsonValue::Undefined: w.null(); return;
    }
}

QByteArray write(const QJsonValue &value)
{
    JSONWriter writer;
    writeValue(writer, value);
    return writer.take();
}

} // namespace json
