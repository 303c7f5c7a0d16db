/*
 * Reads day and moment strings, counts calendar days between them and the current instant, and
 * turns the result into English phrases, reminder states and quick choices. A day string goes
 * through date(), which yields an instant or nothing, and daysUntil() then supplies the number
 * that the wording functions branch on. A moment string is first recognised by its opening with
 * isMoment() and then parsed in full by moment(), so the two can disagree and callers handle both
 * outcomes. The functions share nothing but constant tables, fixed sentences and patterns built
 * once, so they can be called in any order.
 */
#include "Dates.h"

#include "When.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace Dates {

namespace {

const std::array<QString, 12> monthAbbreviations{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                                 u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
const std::array<QString, 7> shortWeekdays{u"Sun"_s, u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s};
const std::array<QString, 7> fullWeekdays{u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                                          u"Thursday"_s, u"Friday"_s, u"Saturday"_s};

const QString remindersOff = u"Reminders are off, so Zib won’t remind you"_s;
const QString noReminderToday = u"That’s today, so no reminder"_s;
const QString remindsThatMorning = u"Zib reminds you that morning"_s;
const QString inDigest = u"Zib brings it up in your digest"_s;

// A whole base-10 integer: an optional "+" and ASCII digits only.
std::optional<qint64> wholeNumber(QStringView piece)
{
    // One plus sign is dropped, so "+5" reads as 5, but "++5" fails at the second sign because it
    // is not a digit.
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Refuses the number before the next step could overflow: past this limit, value * 10 + 9
        // might not fit in 64 bits. A few of the very largest values that would still fit are
        // refused too, which date() never notices because it caps its numbers far lower.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The local day a day string reads as, through date().
std::optional<QDate> readDay(const QString &ymd, const Calendar &calendar)
{
    if (auto instant = date(ymd, calendar))
        return calendar.day(*instant);
    return std::nullopt;
}

// "Today" or "Tomorrow" for the instant's day, else nothing.
std::optional<QString> nearDayWord(const QDateTime &instant, const QDateTime &now, const Calendar &calendar)
{
    switch (daysUntil(ymd(instant, calendar), now, calendar)) {
    case 0: return u"Today"_s;
    case 1: return u"Tomorrow"_s;
    default: return std::nullopt;
    }
}

// Halves away from zero.
qint64 roundHalfAway(double value)
{
    return static_cast<qint64>(std::llround(value));
}

// Gives the first whole minute at or after the instant: 60,001 ms becomes 120,000, while 60,000
// stays. Before 1970 the division already truncates towards zero, which is upwards, and the
// remainder is not positive, so nothing is added: -90,000 becomes -60,000.
QDateTime roundUpToMinute(const QDateTime &instant)
{
    const qint64 ms = instant.toMSecsSinceEpoch();
    const qint64 minute = 60'000;
    qint64 minutes = ms / minute;
    if (ms % minute > 0)
        ++minutes;
    return QDateTime::fromMSecsSinceEpoch(minutes * minute, Qt::UTC);
}

// ISO 8601 date and time: "-" between date fields, "T", ":" between time
// fields, optional seconds and fraction, and a zone of "Z", "±hh:mm", "±hhmm"
// or "±hh"; no zone reads as GMT. The whole string must match (a final line
// break included).
const QRegularExpression &momentReader()
{
    // moment() reads the groups by number: 1 to 3 date, 4 to 6 time, 7 fraction, 8 "Z", 9 sign, 10
    // and 11 offset hours and minutes. A new capturing group in the middle would shift the later
    // ones, so use (?:...) for mere grouping.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(u"(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?"
                                            "(?:(Z|z)|([+-])(\\d{2})(?::?(\\d{2}))?)?"_s));
    return re;
}

// The years a day string may name.
constexpr qint64 firstYear = 1;
// Four digits at most keeps the output of ymd() in the ten-character shape that isYmd() asks for.
constexpr qint64 lastYear = 9999;

} // namespace

Calendar calendar()
{
    return Calendar::system();
}

QString fullWeekdayName(int weekday)
{
    // Weekdays count from 1 and the table from 0, so 1 picks "Sunday". The range test keeps other
    // numbers from reading outside the table; they give an empty string.
    return weekday >= 1 && weekday <= 7 ? fullWeekdays[weekday - 1] : QString();
}

QString shortWeekdayName(int weekday)
{
    return weekday >= 1 && weekday <= 7 ? shortWeekdays[weekday - 1] : QString();
}

// ---- Day strings ----------------------------------------------------------

QString ymd(const QDateTime &date, const Calendar &calendar)
{
    const QDate day = calendar.day(date);
    // The zero padding gives each day a single spelling, which nearMoment() relies on when it
    // compares two days as strings.
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

std::optional<QDateTime> date(const QString &ymd, const Calendar &calendar)
{
    // This reading is looser than isYmd(): empty pieces and pieces that are not numbers are
    // skipped, so "2026-1-5" and "2026--01-05" both work. "2026-01-05T09:00" is refused, because
    // its last piece "05T09:00" is no number and only two are left.
    QList<qint64> numbers;
    for (QStringView piece : QStringView(ymd).split(u'-', Qt::SkipEmptyParts)) {
        if (auto n = wholeNumber(piece))
            numbers.append(*n);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    // Years 1 to 9999 only: beyond them the calendar has no instants to give.
    if (numbers[0] < firstYear || numbers[0] > lastYear)
        return std::nullopt;
    for (qint64 n : numbers) {
        // Must come before the casts to int below: 4294967297 would typically narrow to 1 and pass
        // as a real month or day.
        if (n > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    // Out-of-range months and days ("2026-02-30") are refused, not rolled over.
    const QDate day{int(numbers[0]), int(numbers[1]), int(numbers[2])};
    if (!day.isValid())
        return std::nullopt;
    const QDateTime start = calendar.startOfDay(day);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

bool isYmd(const std::optional<QString> &s)
{
    // \d matches ASCII digits only (no Unicode properties asked for); the
    // whole string must match, so "2026-01-05\n" is free text.
    static const QRegularExpression re(QRegularExpression::anchoredPattern(u"\\d{4}-\\d{2}-\\d{2}"_s));
    // Checks the shape only. "2026-02-30" passes here, yet date() refuses it.
    return s && re.match(*s).hasMatch();
}

QString addDays(const QString &ymdString, int n, const Calendar &calendar)
{
    const auto start = date(ymdString, calendar);
    if (!start)
        return ymdString;
    // Steps by calendar days instead of adding n times 24 hours, so a day made shorter or longer
    // by a clock change cannot shift the result. "2026-01-30" plus 3 gives "2026-02-02". Each
    // failure in this function hands the input back unchanged.
    const QDate target = calendar.day(*start).addDays(n);
    if (target.year() < firstYear || target.year() > lastYear)
        return ymdString; // no day string names it
    const QDateTime moved = calendar.at(target, calendar.time(*start));
    if (!moved.isValid())
        return ymdString;
    return ymd(moved, calendar);
}

qint64 daysUntil(const QString &ymdString, const QDateTime &now, const Calendar &calendar)
{
    const auto day = readDay(ymdString, calendar);
    const QDate today = calendar.day(now);
    if (!day || !today.isValid())
        return 0;
    // Counts day boundaries, not hours: at 23:59 on January 4, "2026-01-05" is 1 day away. Since 0
    // means both today and an unreadable string, a caller that must tell them apart has to check
    // the string itself.
    return today.daysTo(*day);
}

qint64 msUntilNextDay(const QDateTime &now, const Calendar &calendar)
{
    const QDateTime next = calendar.startOfDay(calendar.day(now).addDays(1));
    constexpr qint64 hour = 3600 * 1000;
    // The extra second puts the wake-up just past the boundary, so labels computed then see the
    // new day: 500 ms before it, the result is 1,500. The clamp keeps the wait between one second
    // and 25 hours, the length of a day when clocks go back an hour.
    return next.isValid() && now.isValid() ? std::clamp<qint64>(now.msecsTo(next) + 1000, 1000, 25 * hour) : hour;
}

// ---- Moment strings -------------------------------------------------------

bool isMoment(const std::optional<QString> &s)
{
    // Only the start is matched, so text may follow and the numbers may be impossible. A true
    // result does not promise that moment() can read the string.
    static const QRegularExpression re(u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}"_s);
    return s && re.match(*s).hasMatch();
}

std::optional<QDateTime> moment(const QString &s)
{
    const auto m = momentReader().match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int second = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    int msec = 0;
    if (m.hasCaptured(7))
        msec = m.captured(7).left(3).leftJustified(3, u'0').toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), second, msec);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    // Without a sign the offset stays 0, which covers both "Z" and a missing zone.
    if (m.hasCaptured(9)) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.hasCaptured(11) ? m.captured(11).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (m.captured(9) == u"-" ? -1 : 1);
    }
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 09:00 with +01:00
    // is 3,600 seconds ahead and becomes 08:00 UTC.
    return QDateTime(day, time, Qt::UTC).addSecs(-offset);
}

// ---- Words for days and times ---------------------------------------------

QString clock(const QDateTime &date, const Calendar &calendar)
{
    const QTime time = calendar.time(date);
    const int h = time.isValid() ? time.hour() : 0;
    const int m = time.isValid() ? time.minute() : 0;
    // Maps 24 hours onto 12 without a special case: 0 gives 11 % 12 + 1 = 12, 12 gives 12, and 13
    // gives 1. An invalid time was set to 0:00 above and so reads "12:00 AM".
    return QString::asprintf("%d:%02d ", (h + 11) % 12 + 1, m) + (h < 12 ? u"AM"_s : u"PM"_s);
}

QString weekday(const QDateTime &date, const Calendar &calendar)
{
    return fullWeekdayName(calendar.weekday(date));
}

QString dayTime(const QDateTime &date, const Calendar &calendar)
{
    return weekday(date, calendar) + u' ' + clock(date, calendar);
}

QString shortDay(const QString &ymdString, const QDateTime &now, const Calendar &calendar)
{
    const auto day = readDay(ymdString, calendar);
    if (!day)
        return ymdString;
    QString text = monthAbbreviations[day->month() - 1] + u' ' + QString::number(day->day());
    // The year appears only when it differs from the current one: "Jan 5", but "Jan 5, 2027" when
    // seen from 2026.
    if (day->year() != calendar.day(now).year())
        text += u", "_s + QString::number(day->year());
    return text;
}

QString prettyDay(const QString &ymdString, const QDateTime &now, const Calendar &calendar)
{
    const auto day = readDay(ymdString, calendar);
    if (!day)
        return ymdString;
    return shortWeekdayName(Calendar::weekday(*day)) + u", "_s + shortDay(ymdString, now, calendar);
}

QString prettyMoment(const QString &s, const QDateTime &now, const Calendar &calendar)
{
    const auto instant = moment(s);
    if (!instant)
        return s;
    const QString word
        = nearDayWord(*instant, now, calendar).value_or(prettyDay(ymd(*instant, calendar), now, calendar));
    return word + u", "_s + clock(*instant, calendar);
}

QString momentPhrase(const QDateTime &date, const QDateTime &now, const Calendar &calendar)
{
    const auto near = nearDayWord(date, now, calendar);
    // The near words are lowered to fit inside a sentence and take no "on": "tomorrow at 9:00 AM",
    // but "on Mon, Jan 5 at 9:00 AM".
    const QString word = near ? near->toLower() : u"on "_s + prettyDay(ymd(date, calendar), now, calendar);
    return word + u" at "_s + clock(date, calendar);
}

std::optional<QString> whenText(const std::optional<QString> &when, const QDateTime &now, const Calendar &calendar)
{
    if (!when || when->isEmpty())
        return std::nullopt;
    if (isMoment(when))
        return prettyMoment(*when, now, calendar);
    if (isYmd(when))
        return prettyDay(*when, now, calendar);
    return when;
}

// ---- Due dates --------------------------------------------------------------

QString dueAt(const QString &day, const Calendar &calendar)
{
    const auto start = date(day, calendar);
    if (!start)
        return day;
    return When::isoMoment(*start, calendar.zone());
}

std::optional<Due> dueText(const std::optional<QDateTime> &date, const QDateTime &now, const Calendar &calendar)
{
    if (!date)
        return std::nullopt;
    const QString day = ymd(*date, calendar);
    // Compared by day, so something due earlier today still counts as today and not as overdue.
    const qint64 d = daysUntil(day, now, calendar);
    Due due;
    if (d == -1)
        due = {u"Yesterday"_s, {}, true, false};
    else if (d < -1)
        due = {QString::number(-d) + u" days ago"_s, {}, true, false};
    else if (d == 0)
        due = {u"Today"_s, {}, false, true};
    else if (d == 1)
        due = {u"Tomorrow"_s, {}, false, true};
    else if (d <= 13)
        due = {u"In "_s + QString::number(d) + u" days"_s, {}, false, true};
    else
        return Due{shortDay(day, now, calendar), shortDay(day, now, calendar), false, false};
    // Lowers just the first letter: "In 5 days" becomes "in 5 days". Dates from 14 days on
    // returned above with the label as their phrase, since this step would turn "Jan 5" into "jan
    // 5".
    due.phrase = due.label.left(1).toLower() + due.label.mid(1);
    return due;
}

// ---- Reminders --------------------------------------------------------------

bool morningAhead(const QString &ymdString, const QDateTime &now, const Calendar &calendar)
{
    if (readDay(ymdString, calendar)) {
        const qint64 d = daysUntil(ymdString, now, calendar);
        if (d > 0)
            return true;
        if (d < 0)
            return false;
    }
    // Reached for today and for a string that is no day, where the hour decides: 8:59 still has
    // the morning ahead, 9:00 does not.
    return calendar.time(now).hour() < remindHour;
}

Reminder saveReminder(const QString &when, bool remindersOn, const QDateTime &now, const Calendar &calendar)
{
    if (isMoment(when)) {
        const auto instant = moment(when);
        if (!instant || *instant <= now)
            return Reminder::past;
        return remindersOn ? Reminder::on : Reminder::off;
    }
    // Free text counts as 0 days away, hence not past. A past day is reported as past even with
    // reminders off, just as for moments above.
    const bool past = daysUntil(when, now, calendar) < 0;
    if (remindersOn && !past)
        return morningAhead(when, now, calendar) ? Reminder::on : Reminder::today;
    return past ? Reminder::past : Reminder::off;
}

std::optional<QString> reminderText(const std::optional<QDateTime> &remindAt, const QDateTime &now,
                                    const Calendar &calendar)
{
    if (!remindAt || *remindAt <= now)
        return std::nullopt;
    return u"Reminder "_s + momentPhrase(*remindAt, now, calendar);
}

// Tests in an order that agrees with saveReminder(): past comes first, then reminders off, then
// whether today's reminder hour has gone. Change the two together, or the hint will contradict the
// state.
QString whenHint(const QString &when, bool remindersOn, const QDateTime &now, const Calendar &calendar)
{
    if (isMoment(when)) {
        const auto instant = moment(when);
        if (!instant || *instant <= now)
            return u"That time has passed"_s;
        if (!remindersOn)
            return remindersOff;
        return u"Zib reminds you "_s + momentPhrase(*instant, now, calendar);
    }
    if (daysUntil(when, now, calendar) < 0)
        return u"That day has passed"_s;
    if (!remindersOn)
        return remindersOff;
    if (!morningAhead(when, now, calendar))
        return noReminderToday;
    return remindsThatMorning;
}

QString whenCaption(const std::optional<QString> &when, const std::optional<QDateTime> &remindAt, bool remindersOn,
                    const QDateTime &now, const Calendar &calendar)
{
    if (!when || when->isEmpty()) {
        return remindersOn ? u"Pick a time and Zib reminds you then"_s
                           : u"Pick a time and Zib brings it up in your digest"_s;
    }
    const bool isMomentValue = isMoment(when);
    // Free text has to leave here, because daysUntil() below would take it for today.
    if (!isMomentValue && !isYmd(when))
        return inDigest;
    bool upcoming = false;
    if (isMomentValue) {
        const auto instant = moment(*when);
        upcoming = instant && *instant > now;
    } else {
        upcoming = daysUntil(*when, now, calendar) >= 0 && morningAhead(*when, now, calendar);
    }
    // The caption names remindAt, the reminder actually set, and not the time in `when`. If none
    // is set or it is no longer ahead, the digest sentence stands in.
    if (remindersOn && upcoming)
        return reminderText(remindAt, now, calendar).value_or(inDigest);
    return whenHint(*when, remindersOn, now, calendar);
}

QString projectRemindHint(const QString &ymdString, bool remindersOn, const QDateTime &now, const Calendar &calendar)
{
    if (!remindersOn)
        return remindersOff;
    // Tries the earlier reminder first. For a day 5 days off, the date 3 days before it is 2 days
    // ahead, so both reminders are still to come. For a day 3 days off, that date is today, and
    // from 9:00 on only the reminder on the day itself is left.
    if (morningAhead(addDays(ymdString, -3, calendar), now, calendar))
        return u"Zib reminds you 3 days before and on the day"_s;
    if (morningAhead(ymdString, now, calendar))
        return remindsThatMorning;
    return noReminderToday;
}

// ---- Distances --------------------------------------------------------------

QString nearMoment(const QDateTime &date, const QDateTime &now, const Calendar &calendar)
{
    const qint64 m = roundHalfAway(double(now.msecsTo(date)) / 60'000.0);
    if (m <= 59)
        return m < 2 ? u"in a minute"_s : u"in "_s + QString::number(m) + u" min"_s;
    const qint64 h = roundHalfAway(double(m) / 60.0);
    // Whole hours are named only within a minute of them: 119 minutes gives h = 2 and a gap of 1,
    // so "in 2 hours". 150 minutes rounds to h = 3 with a gap of 30, so the clock time or the day
    // is used instead.
    if (h <= 3 && std::abs(m - 60 * h) <= 1)
        return h == 1 ? u"in an hour"_s : u"in "_s + QString::number(h) + u" hours"_s;
    const QString day = ymd(date, calendar);
    if (day == ymd(now, calendar))
        return u"at "_s + clock(date, calendar);
    return nearDay(day, now, calendar);
}

QString nearDay(const QString &ymdString, const QDateTime &now, const Calendar &calendar)
{
    const qint64 d = daysUntil(ymdString, now, calendar);
    if (d == 0)
        return u"today"_s;
    if (d == 1)
        return u"tomorrow"_s;
    // A bare weekday name is clear only up to 6 days ahead; at 7 it would be the same name as
    // today's.
    if (d >= 2 && d <= 6) {
        if (const auto day = readDay(ymdString, calendar))
            return shortWeekdayName(Calendar::weekday(*day));
    }
    return shortDay(ymdString, now, calendar);
}

QString distance(const QString &to, const QDateTime &now, const Calendar &calendar)
{
    const qint64 d = daysUntil(to, now, calendar);
    if (d <= 0)
        return u"today"_s;
    if (d == 1)
        return u"tomorrow"_s;
    if (d <= 6)
        return u"in "_s + QString::number(d) + u" days"_s;
    if (d <= 13)
        return u"next week"_s;
    // Whole weeks, rounded down: 14 to 20 days give 2 and 21 to 27 give 3.
    if (d <= 27)
        return u"in "_s + QString::number(d / 7) + u" weeks"_s;
    if (d <= 45)
        return u"in a month"_s;
    // The average month length turns 46 days into 1.51, rounded to 2, and 334 into 10.97, rounded
    // to 11, so the plural is right across the range.
    if (d <= 334)
        return u"in "_s + QString::number(roundHalfAway(d / 30.44)) + u" months"_s;
    return shortDay(to, now, calendar);
}

// ---- Quick choices ------------------------------------------------------------

QList<QuickPick> quickMoments(const QDateTime &now, const Calendar &calendar)
{
    const QDate today = calendar.day(now);
    const int wd = Calendar::weekday(today);
    const auto morningOf = [&](int daysAhead) { return calendar.at(today.addDays(daysAhead), QTime(remindHour, 0)); };
    QList<QuickPick> picks{
        {u"In 30 min"_s, roundUpToMinute(now.addSecs(1800))},
        {u"In 1 hour"_s, roundUpToMinute(now.addSecs(3600))},
        {u"In 3 hours"_s, roundUpToMinute(now.addSecs(10800))},
    };
    // The last hour that passes is 18, so at 18:59 the 20:00 choice is still more than an hour
    // away.
    if (calendar.time(now).hour() <= 18)
        picks.append({u"Tonight"_s, calendar.at(today, QTime(20, 0))});
    picks.append({u"Tomorrow"_s, morningOf(1)});
    // Monday to Thursday only, with 7 - wd days to Saturday, so 5 from a Monday. On a Friday,
    // Saturday morning is already offered as "Tomorrow".
    if (wd >= 2 && wd <= 5)
        picks.append({u"This weekend"_s, morningOf(7 - wd)});
    // Days to the next Monday, which is weekday 2: Sunday gives 8 % 7 = 1 and Saturday gives 2.
    // Monday gives 0, which is replaced by 7 so that the choice never means today.
    const int toMonday = (9 - wd) % 7;
    picks.append({u"Next week"_s, morningOf(toMonday == 0 ? 7 : toMonday)});
    return picks;
}

QList<QuickDay> quickDays(const QDateTime &now, const Calendar &calendar)
{
    const QString today = ymd(now, calendar);
    const int wd = calendar.weekday(now);
    QList<QuickDay> days;
    if (wd == 1)
        days.append({u"Today"_s, today});
    else
        days.append({u"This weekend"_s, addDays(today, (14 - wd) % 7, calendar)});
    const int toMonday = (9 - wd) % 7;
    days.append({u"Next week"_s, addDays(today, toMonday == 0 ? 7 : toMonday, calendar)});
    days.append({u"In 2 weeks"_s, addDays(today, 14, calendar)});
    // A fixed 30 days, not the same date next month: from 2026-01-31 it lands on 2026-03-02.
    days.append({u"In a month"_s, addDays(today, 30, calendar)});
    return days;
}

size_t qHash(const QuickPick &pick, size_t seed) noexcept
{
    // Hashes the same two fields that QuickPick's equality compares, so equal picks get equal
    // hashes. A field added to the struct may be left out here, but nothing outside the comparison
    // may be put in.
    return qHashMulti(seed, pick.label, pick.date);
}

} // namespace Dates
