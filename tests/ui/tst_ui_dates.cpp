/*
 * Checks the date rules behind the interface: reading typed days and moments, counting days
 * between them, and wording them as labels, hints and quick picks. Most tests are a pair: QtTest
 * calls the function ending in _data to fill a table, then runs its namesake once per row to fetch
 * the columns and compare. The rules are handed the current time and the zone, so each row fixes
 * both. Expected instants are written with an offset and mostly compared as UTC text, so two
 * spellings of one instant match. What the tests share is the process's zone and default locale,
 * which initTestCase sets before the others run.
 */
#include "ui/Calendar.h"
#include "ui/Dates.h"
#include "ui/When.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;
using Dates::Reminder;

// Test tables store their cells by metatype, so the types used in addColumn and QFETCH beyond Qt's
// own are declared here. The macro has to stand outside any namespace and before the first use of
// the type.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(Dates::Reminder)

namespace {

// Zones are named per case (rows in zones whose rules change often use past
// years, so a newer zone database cannot move them); the machine's own zone is set to an unlikely one
// in initTestCase so that a rule that read it would show.
Calendar cal(const char *zone)
{
    const QTimeZone tz(zone);
    // QTimeZone accepts an unknown id and merely becomes invalid. Aborting here names the missing
    // zone at once, where carrying on would show up as puzzling mismatches in many rows.
    if (!tz.isValid())
        qFatal("time zone %s is not installed", zone);
    return Calendar(tz);
}

// An instant written with its offset, "2026-01-05T09:00:00+01:00".
QDateTime t(const QString &iso)
{
    // The offset in the text fixes the instant: "2026-01-05T09:00:00+01:00" is 08:00 UTC. Without
    // an offset Qt would take the text as local time, which is the unlikely zone from
    // initTestCase, so a row has to write an offset or Z.
    const QDateTime instant = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // A text that does not read is a mistake in the row, not a result, so the run aborts. Tests
    // that use an empty text for "no instant" must therefore check for it before they call this,
    // as calendarAt, dayStrings and moments do.
    if (!instant.isValid())
        qFatal("bad instant in test: %s", qPrintable(iso));
    return instant;
}

// Turns an instant into text for comparing and for failure messages. Going through UTC makes
// 09:00+01:00 and 03:00-05:00 the same string, and the milliseconds are kept so that a stray
// fraction shows. An absent instant gives "(none)", which no real instant can produce, so an
// expected absence can be compared in the same way.
QString iso(const std::optional<QDateTime> &instant)
{
    return instant ? instant->toUTC().toString(Qt::ISODateWithMs) : u"(none)"_s;
}

} // namespace

// Readable failures for the rule records (found by QtTest through ADL).
namespace Dates {
// QCOMPARE looks for toString in the namespace of the compared type, so these overloads must stay
// in Dates. QTest::toString allocates the returned text and QtTest frees it, so a pointer to a
// local buffer must not be returned here.
char *toString(const QuickPick &pick)
{
    return QTest::toString(pick.label + u' ' + iso(pick.date));
}
char *toString(const QuickDay &day)
{
    return QTest::toString(day.label + u' ' + day.ymd);
}
char *toString(const Due &due)
{
    // The two flags print as 0 or 1, so a due date of today reads "Today | today | overdue 0 |
    // soon 1". All four parts are shown because the records are compared whole, and a difference
    // in one flag would otherwise be invisible.
    return QTest::toString(
        u"%1 | %2 | overdue %3 | soon %4"_s.arg(due.label, due.phrase).arg(due.overdue).arg(due.soon));
}
} // namespace Dates

// This overload sits outside Dates because WhenChip is a global type, and the lookup by argument
// would not find it in the other namespace. The suffix tells a chip holding a moment from a free
// text one with the same words.
char *toString(const WhenChip &chip)
{
    return QTest::toString(chip.label + u' ' + chip.value + (chip.moment ? u" (moment)"_s : u""_s));
}

// Holds the tests as private slots, which QtTest finds through the meta-object and runs in the
// order they are declared. The class has no fields, so no test leaves a value for another. A new
// pair needs matching names, such as x_data and x, or the rows are not used.
class DatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this slot once, before any other test and before any _data function. That order
    // matters because Qt looks up the system zone and default locale when they are asked for, so
    // both must be in place before the first rule runs.
    void initTestCase()
    {
        // Kiritimati is 14 hours ahead of UTC all year, so for most of a UTC day its date is
        // already the next one. A rule that used the local zone by mistake would be off by many
        // hours and often by a day.
        qputenv("TZ", "Pacific/Kiritimati");
        // The expected words are English with ASCII digits. Under an Egyptian Arabic default
        // locale, a rule that formatted a day name or number through the default would give Arabic
        // words or digits and fail its row.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    }

    // The counterpart of the tests with named zones: Dates::calendar() is the call that takes its
    // zone from the system, so it has to report the one put into TZ. It depends on initTestCase
    // having run first.
    void systemCalendarFollowsTheCurrentZone()
    {
        QCOMPARE(Dates::calendar().zone().id(), QByteArray("Pacific/Kiritimati"));
    }

    // Rows for turning a day and a wall clock time into an instant. The hard cases are times that
    // do not exist because the clocks go forward, times that occur twice because they go back, and
    // days outside the range a QDateTime can hold.
    void calendarAt_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain winter") << "Europe/Paris"_ba << QDate(2026, 1, 5) << QTime(9, 0)
                                      << u"2026-01-05T09:00:00+01:00"_s;
        // The last minute before New York's clocks jump from 02:00 to 03:00. It still has the
        // winter offset, so 01:59 is 06:59 UTC, one minute before the instant that the next three
        // rows share.
        QTest::newRow("NY before the gap")
            << "America/New_York"_ba << QDate(2026, 3, 8) << QTime(1, 59) << u"2026-03-08T01:59:00-05:00"_s;
        QTest::newRow("NY gap start") << "America/New_York"_ba << QDate(2026, 3, 8) << QTime(2, 0)
                                      << u"2026-03-08T03:00:00-04:00"_s;
        // A time inside the gap becomes the first instant after it, not the same time moved on by
        // an hour: 02:30 gives 03:00-04:00, where a shift would give 03:30. So 02:00, 02:30 and
        // 03:00 on this day are all 07:00 UTC.
        QTest::newRow("NY inside the gap")
            << "America/New_York"_ba << QDate(2026, 3, 8) << QTime(2, 30) << u"2026-03-08T03:00:00-04:00"_s;
        QTest::newRow("NY after the gap")
            << "America/New_York"_ba << QDate(2026, 3, 8) << QTime(3, 0) << u"2026-03-08T03:00:00-04:00"_s;
        // 01:30 comes twice this night, first at -04:00 (05:30 UTC) and again at -05:00 (06:30
        // UTC). The earlier one is expected. By 02:00 in the next row the overlap is over and just
        // the winter offset is left.
        QTest::newRow("NY overlap takes the first")
            << "America/New_York"_ba << QDate(2026, 11, 1) << QTime(1, 30) << u"2026-11-01T01:30:00-04:00"_s;
        QTest::newRow("NY after the overlap")
            << "America/New_York"_ba << QDate(2026, 11, 1) << QTime(2, 0) << u"2026-11-01T02:00:00-05:00"_s;
        QTest::newRow("Paris inside the gap")
            << "Europe/Paris"_ba << QDate(2026, 3, 29) << QTime(2, 30) << u"2026-03-29T03:00:00+02:00"_s;
        QTest::newRow("Paris overlap takes the first")
            << "Europe/Paris"_ba << QDate(2026, 10, 25) << QTime(2, 30) << u"2026-10-25T02:30:00+02:00"_s;
        // Here the gap starts at midnight, so the day has no 00:00 and begins at 01:00. Code that
        // takes midnight as the start of a day depends on this row and the next, since a fall back
        // to 23:00 would land on the day before.
        QTest::newRow("Havana midnight gap")
            << "America/Havana"_ba << QDate(2023, 3, 12) << QTime(0, 0) << u"2023-03-12T01:00:00-04:00"_s;
        QTest::newRow("Santiago midnight gap")
            << "America/Santiago"_ba << QDate(2023, 9, 3) << QTime(0, 0) << u"2023-09-03T01:00:00-03:00"_s;
        // Samoa left out the whole of 30 December 2011 when it changed sides of the date line. The
        // gap rule still holds with a gap of 24 hours: 09:00 on the missing day becomes the first
        // instant after it, midnight of the 31st.
        QTest::newRow("a skipped day") << "Pacific/Apia"_ba << QDate(2011, 12, 30) << QTime(9, 0)
                                       << u"2011-12-31T00:00:00+14:00"_s;
        QTest::newRow("leap day") << "Europe/Paris"_ba << QDate(2028, 2, 29) << QTime(23, 59)
                                  << u"2028-02-29T23:59:00+01:00"_s;
        // Days with no instant in milliseconds of 64 bits have none (not one in 1970).
        QTest::newRow("the last day of 64-bit milliseconds")
            << "Europe/Paris"_ba << QDate(292278994, 8, 17) << QTime(0, 0) << QString();
        // Milliseconds since 1970 in 64 bits run out at 07:12:55 UTC on 17 August 292278994. The
        // row above expects no instant even for midnight on that partial day, and the rows here
        // lie well outside the range on either side.
        QTest::newRow("beyond 64-bit milliseconds") << "UTC"_ba << QDate(300000000, 1, 1) << QTime(9, 0) << QString();
        QTest::newRow("before 64-bit milliseconds") << "UTC"_ba << QDate(-300000000, 1, 1) << QTime(9, 0) << QString();
        // QTime(25, 0) is an invalid QTime, not 01:00 on the next day. It has to give no instant
        // instead of rolling over or being read as midnight.
        QTest::newRow("an invalid time") << "UTC"_ba << QDate(2026, 1, 5) << QTime(25, 0) << QString();
    }

    void calendarAt()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        QFETCH(QString, expected); // empty: no instant
        const QDateTime instant = cal(zone).at(day, time);
        // An empty expected text must be handled before t() is reached, since t() aborts on it. A
        // missing instant is an invalid QDateTime here, not an empty optional as in the Dates
        // functions that read text.
        if (expected.isEmpty())
            QVERIFY2(!instant.isValid(), qPrintable(iso(instant)));
        else
            QCOMPARE(iso(instant), iso(t(expected)));
    }

    // Each row puts one text through three rules: date() reads it, isYmd() judges its form, and
    // addDays() moves it. They disagree on purpose. A loose "2026-1-5" reads as a day but is not
    // in the strict form, while "2026-02-30" has the form but names no day.
    void dayStrings_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("start"); // date(): the day's first instant
        QTest::addColumn<bool>("isYmd");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("added"); // addDays(input, n)

        QTest::newRow("canonical") << "Europe/Paris"_ba << u"2026-01-05"_s << u"2026-01-05T00:00:00+01:00"_s << true
                                   << 1 << u"2026-01-06"_s;
        // Adding 0 days rewrites a loose day in the strict form, so "2026-1-5" becomes
        // "2026-01-05". dueAt() below relies on the same effect to get a day it can compare.
        QTest::newRow("no leading zeros")
            << "Europe/Paris"_ba << u"2026-1-5"_s << u"2026-01-05T00:00:00+01:00"_s << false << 0 << u"2026-01-05"_s;
        // A text that is not a day comes back from addDays unchanged, whatever the count. Callers
        // can pass free text such as "Payday" through without checking it first, but must not take
        // the result for a day.
        QTest::newRow("moment is no day")
            << "Europe/Paris"_ba << u"2026-01-05T09:00"_s << QString() << false << 1 << u"2026-01-05T09:00"_s;
        QTest::newRow("free text") << "Europe/Paris"_ba << u"Payday"_s << QString() << false << 3 << u"Payday"_s;
        QTest::newRow("empty") << "Europe/Paris"_ba << QString() << QString() << false << 3 << QString();
        // isYmd is true for the next three rows although no such day exists, so it says nothing
        // about the calendar. Code that needs a real day has to ask date() and check for an empty
        // result. The 30th is refused, not carried over to 2 March.
        QTest::newRow("30 February refused")
            << "Europe/Paris"_ba << u"2026-02-30"_s << QString() << true << 1 << u"2026-02-30"_s;
        QTest::newRow("month 13 refused")
            << "Europe/Paris"_ba << u"2026-13-01"_s << QString() << true << 1 << u"2026-13-01"_s;
        QTest::newRow("no 29 February 2026")
            << "America/New_York"_ba << u"2026-02-29"_s << QString() << true << 1 << u"2026-02-29"_s;
        QTest::newRow("into a leap day") << "America/New_York"_ba << u"2028-02-28"_s << u"2028-02-28T00:00:00-05:00"_s
                                         << true << 1 << u"2028-02-29"_s;
        QTest::newRow("out of a leap day") << "America/New_York"_ba << u"2028-02-29"_s << u"2028-02-29T00:00:00-05:00"_s
                                           << true << 1 << u"2028-03-01"_s;
        QTest::newRow("back over a month end") << "America/New_York"_ba << u"2026-03-01"_s
                                               << u"2026-03-01T00:00:00-05:00"_s << true << -1 << u"2026-02-28"_s;
        QTest::newRow("over a year end") << "Europe/Paris"_ba << u"2026-12-31"_s << u"2026-12-31T00:00:00+01:00"_s
                                         << true << 1 << u"2027-01-01"_s;
        QTest::newRow("onto a DST day") << "America/New_York"_ba << u"2026-03-07"_s << u"2026-03-07T00:00:00-05:00"_s
                                        << true << 1 << u"2026-03-08"_s;
        // This day has 25 hours in Paris. Adding 24 hours to its midnight would reach 23:00 on the
        // same 25 October, so the row passes just if days are added on the calendar and not as
        // spans of hours.
        QTest::newRow("off a DST day") << "Europe/Paris"_ba << u"2026-10-25"_s << u"2026-10-25T00:00:00+02:00"_s << true
                                       << 1 << u"2026-10-26"_s;
        QTest::newRow("midnight in a gap")
            << "America/Havana"_ba << u"2023-03-12"_s << u"2023-03-12T01:00:00-04:00"_s << true << 1 << u"2023-03-13"_s;
        // The target day has no midnight in Havana. A result worked out through 00:00 on the 12th
        // could slip back to 23:00 on the 11th, and the day would then seem not to move.
        QTest::newRow("onto midnight in a gap")
            << "America/Havana"_ba << u"2023-03-11"_s << u"2023-03-11T00:00:00-05:00"_s << true << 1 << u"2023-03-12"_s;
        QTest::newRow("a year back") << "Europe/Paris"_ba << u"2026-01-05"_s << u"2026-01-05T00:00:00+01:00"_s << true
                                     << -365 << u"2025-01-05"_s;
        // Doubled separators still read, and the second hyphen is not taken as a minus sign. The
        // form is not strict, so isYmd is false, and adding 0 days gives the tidy spelling.
        QTest::newRow("separators doubled") << "Europe/Paris"_ba << u"2026--01--05"_s << u"2026-01-05T00:00:00+01:00"_s
                                            << false << 0 << u"2026-01-05"_s;
        // Three numbers make a day, and a fourth makes the text something else. It is refused as a
        // whole, not read up to the third number, so it comes back as it was.
        QTest::newRow("a fourth number") << "Europe/Paris"_ba << u"2026-01-05-1"_s << QString() << false << 0
                                         << u"2026-01-05-1"_s;
        // These are Arabic-Indic digits, which Unicode also counts as digits. A check such as
        // QChar::isDigit or the default locale set above would accept them, but the rules expect
        // ASCII.
        QTest::newRow("non-ASCII digits")
            << "Europe/Paris"_ba << u"٢٠٢٦-٠١-٠٥"_s << QString() << false << 0 << u"٢٠٢٦-٠١-٠٥"_s;
        // In many regular expression dialects $ also matches just before a final line break, so a
        // pattern ending in it would let this text through. Both rules have to refuse it.
        QTest::newRow("a line break after it")
            << "Europe/Paris"_ba << u"2026-01-05\n"_s << QString() << false << 1 << u"2026-01-05\n"_s;
        // Years 1 to 9999 only, and adding days never leaves them.
        QTest::newRow("first day of year 1")
            << "UTC"_ba << u"0001-01-01"_s << u"0001-01-01T00:00:00Z"_s << true << 1 << u"0001-01-02"_s;
        // At either end of the range addDays gives back the day it was given: one day before
        // 0001-01-01 is still 0001-01-01, and one after 9999-12-31 is still that day. A loop that
        // steps until the day changes would not end there.
        QTest::newRow("back out of year 1")
            << "UTC"_ba << u"0001-01-01"_s << u"0001-01-01T00:00:00Z"_s << true << -1 << u"0001-01-01"_s;
        QTest::newRow("on out of 9999") << "UTC"_ba << u"9999-12-31"_s << u"9999-12-31T00:00:00Z"_s << true << 1
                                        << u"9999-12-31"_s;
        // Year 0 has four digits, so the form is right and isYmd is true, but date() refuses the
        // year. Year 10000 fails the form itself because of its fifth digit.
        QTest::newRow("year 0") << "UTC"_ba << u"0000-06-01"_s << QString() << true << 1 << u"0000-06-01"_s;
        QTest::newRow("year 10000") << "UTC"_ba << u"10000-01-01"_s << QString() << false << 1 << u"10000-01-01"_s;
        QTest::newRow("the last year of 64-bit milliseconds")
            << "Europe/Paris"_ba << u"292278994-08-17"_s << QString() << false << 1 << u"292278994-08-17"_s;
        QTest::newRow("a year that once read as 1970")
            << "Europe/Paris"_ba << u"300000000-01-01"_s << QString() << false << 1 << u"300000000-01-01"_s;
    }

    void dayStrings()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, input);
        QFETCH(QString, start);
        QFETCH(bool, isYmd);
        QFETCH(int, n);
        QFETCH(QString, added);
        const Calendar c = cal(zone);
        const auto day = Dates::date(input, c);
        // date() gives an optional, and an empty expected text stands for an empty one. Both sides
        // are turned into text first, so a failure shows the two instants or "(none)".
        QCOMPARE(iso(day), start.isEmpty() ? u"(none)"_s : iso(t(start)));
        QCOMPARE(Dates::isYmd(input), isYmd);
        QCOMPARE(Dates::addDays(input, n, c), added);
        // Whatever reads as a day must be written back in the strict form, also when the input was
        // loose. The check is skipped for texts that do not read, as there is then no instant to
        // write.
        if (day)
            QVERIFY(Dates::isYmd(Dates::ymd(*day, c)));
    }

    // Both rules also accept an absent value and answer false, so a caller holding an optional
    // need not unwrap it first.
    void isYmdOfNothing()
    {
        QVERIFY(!Dates::isYmd(std::nullopt));
        QVERIFY(!Dates::isMoment(std::nullopt));
    }

    // Each row asks two things of the same instant: which day it is in the zone, and how many days
    // lie between that day and another. The count goes from calendar day to calendar day, so the
    // time of day must not change it.
    void ymdAndDaysUntil_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("ymdOfNow");
        QTest::addColumn<QString>("day");
        QTest::addColumn<qint64>("daysUntil");

        // One instant, two zones: 23:30 UTC is still the 5th in New York and
        // already the 6th in Paris.
        QTest::newRow("NY evening") << "America/New_York"_ba << u"2026-01-05T23:30:00Z"_s << u"2026-01-05"_s
                                    << u"2026-01-06"_s << qint64(1);
        // The same instant is 00:30 on the 6th in Paris, so the day that was one away in the New
        // York row above is today here. QtTest checks a value's type against its column, which is
        // why the counts are written as qint64 and not as plain numbers.
        QTest::newRow("Paris past midnight")
            << "Europe/Paris"_ba << u"2026-01-05T23:30:00Z"_s << u"2026-01-06"_s << u"2026-01-06"_s << qint64(0);
        QTest::newRow("last second of the year")
            << "Europe/Paris"_ba << u"2026-12-31T23:59:59+01:00"_s << u"2026-12-31"_s << u"2027-01-01"_s << qint64(1);
        QTest::newRow("first second of the year")
            << "Europe/Paris"_ba << u"2027-01-01T00:00:00+01:00"_s << u"2027-01-01"_s << u"2026-12-31"_s << qint64(-1);
        // From the start of the 7th to the start of the 9th is 47 hours, because the 8th has just
        // 23. Dividing hours by 24 and dropping the rest would give 1, but two calendar days are
        // expected.
        QTest::newRow("over the spring gap") << "America/New_York"_ba << u"2026-03-07T23:30:00-05:00"_s
                                             << u"2026-03-07"_s << u"2026-03-09"_s << qint64(2);
        // The opposite case: from the start of the 24th to the start of the 27th is 73 hours, with
        // one 25-hour day between. The answer is still 3.
        QTest::newRow("over the autumn overlap")
            << "Europe/Paris"_ba << u"2026-10-24T12:00:00+02:00"_s << u"2026-10-24"_s << u"2026-10-27"_s << qint64(3);
        // One minute before midnight, tomorrow is still a full day away in the count, even though
        // the 8th lasted 23 hours.
        QTest::newRow("on the short day, late") << "America/New_York"_ba << u"2026-03-08T23:59:00-04:00"_s
                                                << u"2026-03-08"_s << u"2026-03-09"_s << qint64(1);
        QTest::newRow("to a leap day") << "America/New_York"_ba << u"2028-02-01T10:00:00-05:00"_s << u"2028-02-01"_s
                                       << u"2028-03-01"_s << qint64(29);
        // Text that is no day gives 0, the same answer as today. A caller that must tell the two
        // apart has to check the text itself.
        QTest::newRow("free text counts as today")
            << "Europe/Paris"_ba << u"2026-01-05T10:00:00+01:00"_s << u"2026-01-05"_s << u"Payday"_s << qint64(0);
        QTest::newRow("long ago") << "Europe/Paris"_ba << u"2026-01-05T10:00:00+01:00"_s << u"2026-01-05"_s
                                  << u"2025-01-05"_s << qint64(-365);
    }

    void ymdAndDaysUntil()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, ymdOfNow);
        QFETCH(QString, day);
        QFETCH(qint64, daysUntil);
        const Calendar c = cal(zone);
        QCOMPARE(Dates::ymd(t(now), c), ymdOfNow);
        QCOMPARE(Dates::daysUntil(day, t(now), c), daysUntil);
    }

    // A day count beyond 32 bits is given whole, never cut down to one that fits.
    void daysUntilFarAway()
    {
        const Calendar c = cal("UTC");
        // Year 200000000 is inside the range of 64-bit milliseconds, so this instant is valid, yet
        // it lies about 73 billion days after 2026. An int holds about 2.1 billion, so narrowing
        // the count would give an unrelated number.
        const QDateTime farFuture(QDate(200000000, 1, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(Dates::daysUntil(u"2026-01-05"_s, farFuture, c), QDate(200000000, 1, 1).daysTo(QDate(2026, 1, 5)));
        QVERIFY(Dates::daysUntil(u"2026-01-05"_s, farFuture, c) < std::numeric_limits<int>::min());
        // Without a valid current time there is no day to count from, and the expected answer is
        // 0, as for text that is no day.
        QCOMPARE(Dates::daysUntil(u"2026-01-05"_s, QDateTime(), c), qint64(0));
    }

    // Sets the quick form check, isMoment(), against the real reading, moment(). The check looks
    // at how the text begins, a full date, a T and hours with minutes, so it can be true for texts
    // that do not read. The reverse does not occur in these rows.
    void moments_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("isMoment");
        QTest::addColumn<QString>("instant"); // empty: does not read

        QTest::newRow("with offset") << u"2026-01-05T09:00:00+01:00"_s << true << u"2026-01-05T08:00:00Z"_s;
        QTest::newRow("offset without colon") << u"2026-01-05T09:00:00-0330"_s << true << u"2026-01-05T12:30:00Z"_s;
        QTest::newRow("Z") << u"2026-01-05T09:00:00Z"_s << true << u"2026-01-05T09:00:00Z"_s;
        QTest::newRow("fraction") << u"2026-01-05T09:00:00.250Z"_s << true << u"2026-01-05T09:00:00.250Z"_s;
        // Digits beyond the third do not make the text unreadable. They are lost, as QDateTime
        // holds whole milliseconds, so .123456 reads as .123.
        QTest::newRow("long fraction") << u"2026-01-05T09:00:00.123456+00:00"_s << true
                                       << u"2026-01-05T09:00:00.123Z"_s;
        // A moment without an offset is taken as UTC and not as local time. In the zone set by
        // initTestCase, a local reading would give 19:00 UTC on the day before.
        QTest::newRow("no zone reads as GMT") << u"2026-01-05T09:00:00"_s << true << u"2026-01-05T09:00:00Z"_s;
        QTest::newRow("no seconds") << u"2026-01-05T09:00+01:00"_s << true << u"2026-01-05T08:00:00Z"_s;
        // The offset is subtracted to reach UTC: 23:30 at -05:00 is 04:30 on the next day, which
        // here also changes the year.
        QTest::newRow("offset across a year end")
            << u"2026-12-31T23:30:00-05:00"_s << true << u"2027-01-01T04:30:00Z"_s;
        QTest::newRow("leap day") << u"2028-02-29T12:00:00+00:00"_s << true << u"2028-02-29T12:00:00Z"_s;
        QTest::newRow("no leap day") << u"2027-02-29T12:00:00+00:00"_s << true << QString();
        // Hour 24 is sometimes used for the end of a day. It is refused and not turned into
        // midnight of the 6th.
        QTest::newRow("hour 24") << u"2026-01-05T24:00:00Z"_s << true << QString();
        // From here the beginning has the form of a moment but something follows it. isMoment is
        // true and moment() still gives nothing, so a caller must not unwrap the result on the
        // strength of isMoment alone.
        QTest::newRow("trailing text") << u"2026-01-05T09:00:00+01:00 soon"_s << true << QString();
        QTest::newRow("prefix only") << u"2026-01-05T09:00junk"_s << true << QString();
        QTest::newRow("day") << u"2026-01-05"_s << false << QString();
        // The short fields that make a loose but readable day are not allowed in a moment: the
        // form check already fails for "2026-1-5T9:00".
        QTest::newRow("short fields") << u"2026-1-5T9:00"_s << false << QString();
        QTest::newRow("free text") << u"Payday"_s << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("a line break after it") << u"2026-01-05T09:00:00Z\n"_s << true << QString();
        // The year range for days holds for moments too. Year 0 passes the form check and then
        // does not read.
        QTest::newRow("year 0") << u"0000-01-05T09:00:00Z"_s << true << QString();
    }

    void moments()
    {
        QFETCH(QString, input);
        QFETCH(bool, isMoment);
        QFETCH(QString, instant);
        QCOMPARE(Dates::isMoment(input), isMoment);
        QCOMPARE(iso(Dates::moment(input)), instant.isEmpty() ? u"(none)"_s : iso(t(instant)));
    }

    // Rows for writing an instant as text in a zone. The form is fixed: seconds as 00 and an
    // offset with a colon, which is +00:00 for GMT and not Z. Texts made this way must match
    // character for character.
    void isoMoment_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("written");

        QTest::newRow("seconds dropped") << "Europe/Paris"_ba << u"2026-01-05T08:30:41.900Z"_s
                                         << u"2026-01-05T09:30:00+01:00"_s;
        QTest::newRow("Paris summer") << "Europe/Paris"_ba << u"2026-07-01T10:00:00Z"_s
                                      << u"2026-07-01T12:00:00+02:00"_s;
        // Not all offsets are whole hours. 12:30 UTC less three and a half hours is 09:00 in St
        // John's, and the row after next has 45 minutes, so code that wrote just the hours would
        // fail here.
        QTest::newRow("west of GMT, half hour")
            << "America/St_Johns"_ba << u"2026-01-05T12:30:00Z"_s << u"2026-01-05T09:00:00-03:30"_s;
        QTest::newRow("GMT") << "UTC"_ba << u"2026-01-05T09:00:00Z"_s << u"2026-01-05T09:00:00+00:00"_s;
        QTest::newRow("east, quarter hour")
            << "Asia/Kathmandu"_ba << u"2026-01-05T03:15:00Z"_s << u"2026-01-05T09:00:00+05:45"_s;
        // Both instants are 01:30 on the New York clock, an hour apart. The offset is what tells
        // them apart in the text, so dropping it or working it out again from the clock time would
        // lose the second one.
        QTest::newRow("NY overlap, first")
            << "America/New_York"_ba << u"2026-11-01T05:30:00Z"_s << u"2026-11-01T01:30:00-04:00"_s;
        QTest::newRow("NY overlap, second")
            << "America/New_York"_ba << u"2026-11-01T06:30:00Z"_s << u"2026-11-01T01:30:00-05:00"_s;
        QTest::newRow("NY year end") << "America/New_York"_ba << u"2027-01-01T04:59:00Z"_s
                                     << u"2026-12-31T23:59:00-05:00"_s;
    }

    void isoMoment()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(QString, written);
        // The functions in When take a QTimeZone, while those in Dates take a Calendar, so no
        // cal() here. The zone is not checked for being installed, and a missing one would show as
        // a mismatch in the text.
        const QString value = When::isoMoment(t(instant), QTimeZone(zone));
        QCOMPARE(value, written);
        QVERIFY(Dates::isMoment(value));
        // Reads back to the same minute.
        const qint64 minute = t(instant).toMSecsSinceEpoch() / 60'000 * 60'000;
        // Whole-number division drops the seconds: 08:30:41.900 becomes 08:30:00. This suits the
        // instants in the table, which are all after 1970; before it, the division would round the
        // other way. The result of moment() is unwrapped unchecked, which holds because the text
        // has already matched a readable one above.
        QCOMPARE(Dates::moment(value)->toMSecsSinceEpoch(), minute);
    }

    // Rows for the twelve-hour clock, alone and after the day's name. The traps are hour 0 and
    // hour 12, which are both written as 12, and a zone that puts the instant on another day.
    void clockWords_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("dayTime");

        QTest::newRow("midnight") << "Europe/Paris"_ba << u"2026-01-05T00:00:00+01:00"_s << u"12:00 AM"_s
                                  << u"Monday 12:00 AM"_s;
        QTest::newRow("just after midnight")
            << "Europe/Paris"_ba << u"2026-01-05T00:05:00+01:00"_s << u"12:05 AM"_s << u"Monday 12:05 AM"_s;
        QTest::newRow("morning") << "Europe/Paris"_ba << u"2026-01-05T09:00:00+01:00"_s << u"9:00 AM"_s
                                 << u"Monday 9:00 AM"_s;
        QTest::newRow("noon") << "Europe/Paris"_ba << u"2026-01-05T12:00:00+01:00"_s << u"12:00 PM"_s
                              << u"Monday 12:00 PM"_s;
        // Seconds are dropped, not rounded: 13:30:59 is "1:30 PM". A rounded clock would show a
        // minute that has not come yet.
        QTest::newRow("afternoon") << "Europe/Paris"_ba << u"2026-01-05T13:30:59+01:00"_s << u"1:30 PM"_s
                                   << u"Monday 1:30 PM"_s;
        QTest::newRow("last minute") << "Europe/Paris"_ba << u"2026-01-05T23:59:00+01:00"_s << u"11:59 PM"_s
                                     << u"Monday 11:59 PM"_s;
        // Five past midnight on Monday in Paris is 18:05 on Sunday in New York. The day's name has
        // to come from the zone just like the hour.
        QTest::newRow("same instant in NY")
            << "America/New_York"_ba << u"2026-01-05T00:05:00+01:00"_s << u"6:05 PM"_s << u"Sunday 6:05 PM"_s;
        QTest::newRow("NY after the gap")
            << "America/New_York"_ba << u"2026-03-08T07:00:00Z"_s << u"3:00 AM"_s << u"Sunday 3:00 AM"_s;
        QTest::newRow("leap day") << "America/New_York"_ba << u"2028-02-29T14:00:00Z"_s << u"9:00 AM"_s
                                  << u"Tuesday 9:00 AM"_s;
    }

    void clockWords()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(QString, clock);
        QFETCH(QString, dayTime);
        QCOMPARE(Dates::clock(t(instant), cal(zone)), clock);
        QCOMPARE(Dates::dayTime(t(instant), cal(zone)), dayTime);
    }

    // Rows for the short and the long form of a day. The year is added when it differs from the
    // current year in the zone, which is why each row also fixes the current time.
    void dayWords_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("shortDay");
        QTest::addColumn<QString>("prettyDay");

        QTest::newRow("this year") << "Europe/Paris"_ba << u"2026-06-01T12:00:00+02:00"_s << u"2026-01-05"_s
                                   << u"Jan 5"_s << u"Mon, Jan 5"_s;
        QTest::newRow("next year") << "Europe/Paris"_ba << u"2026-06-01T12:00:00+02:00"_s << u"2027-01-05"_s
                                   << u"Jan 5, 2027"_s << u"Tue, Jan 5, 2027"_s;
        QTest::newRow("last year") << "Europe/Paris"_ba << u"2026-06-01T12:00:00+02:00"_s << u"2025-12-31"_s
                                   << u"Dec 31, 2025"_s << u"Wed, Dec 31, 2025"_s;
        // New Year's Eve in New York is New Year's Day in Paris.
        QTest::newRow("NY on New Year's Eve") << "America/New_York"_ba << u"2026-12-31T23:30:00-05:00"_s
                                              << u"2027-01-05"_s << u"Jan 5, 2027"_s << u"Tue, Jan 5, 2027"_s;
        // The same current instant as in the row above. It is 05:30 on 1 January 2027 in Paris, so
        // the day lies in the current year and its year is left out, while New York still shows
        // it.
        QTest::newRow("Paris on New Year's Day")
            << "Europe/Paris"_ba << u"2026-12-31T23:30:00-05:00"_s << u"2027-01-05"_s << u"Jan 5"_s << u"Tue, Jan 5"_s;
        QTest::newRow("leap day") << "America/New_York"_ba << u"2028-01-01T12:00:00-05:00"_s << u"2028-02-29"_s
                                  << u"Feb 29"_s << u"Tue, Feb 29"_s;
        // A loose day is read and worded like any other here. whenText() is stricter and returns
        // such a text as it stands.
        QTest::newRow("loose day") << "Europe/Paris"_ba << u"2026-06-01T12:00:00+02:00"_s << u"2026-9-7"_s << u"Sep 7"_s
                                   << u"Mon, Sep 7"_s;
        QTest::newRow("free text") << "Europe/Paris"_ba << u"2026-06-01T12:00:00+02:00"_s << u"Payday"_s << u"Payday"_s
                                   << u"Payday"_s;
    }

    void dayWords()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, day);
        QFETCH(QString, shortDay);
        QFETCH(QString, prettyDay);
        QCOMPARE(Dates::shortDay(day, t(now), cal(zone)), shortDay);
        QCOMPARE(Dates::prettyDay(day, t(now), cal(zone)), prettyDay);
    }

    // Rows for a moment in its two wordings: a label with a comma, and a phrase that fits into a
    // sentence with "at". Today and tomorrow get their own words; other days get the long day
    // form, with "on" before it in the phrase.
    void momentWords_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("pretty");
        QTest::addColumn<QString>("phrase");

        QTest::newRow("tomorrow") << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s
                                  << u"2026-01-06T09:00:00+01:00"_s << u"Tomorrow, 9:00 AM"_s
                                  << u"tomorrow at 9:00 AM"_s;
        QTest::newRow("today") << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s << u"2026-01-05T18:30:00+01:00"_s
                               << u"Today, 6:30 PM"_s << u"today at 6:30 PM"_s;
        QTest::newRow("next week") << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s
                                   << u"2026-01-12T09:00:00+01:00"_s << u"Mon, Jan 12, 9:00 AM"_s
                                   << u"on Mon, Jan 12 at 9:00 AM"_s;
        // There is no word for yesterday in this wording, so a day in the past is written out.
        // dueText() does use "Yesterday".
        QTest::newRow("yesterday") << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s
                                   << u"2026-01-04T09:00:00+01:00"_s << u"Sun, Jan 4, 9:00 AM"_s
                                   << u"on Sun, Jan 4 at 9:00 AM"_s;
        // The offset in the text does not decide what is shown. 03:00-05:00 is 08:00 UTC, so it is
        // 9:00 AM in Paris and 3:00 AM in New York, as the next row has it.
        QTest::newRow("written in another zone")
            << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s << u"2026-01-06T03:00:00-05:00"_s
            << u"Tomorrow, 9:00 AM"_s << u"tomorrow at 9:00 AM"_s;
        QTest::newRow("same moment from NY")
            << "America/New_York"_ba << u"2026-01-05T08:00:00+01:00"_s << u"2026-01-06T03:00:00-05:00"_s
            << u"Tomorrow, 3:00 AM"_s << u"tomorrow at 3:00 AM"_s;
        // The two instants are two minutes apart, but midnight lies between them, so the word is
        // "Tomorrow". It also takes the place of the year that a written-out day in 2027 would
        // need.
        QTest::newRow("after midnight into next year")
            << "America/New_York"_ba << u"2026-12-31T23:59:00-05:00"_s << u"2027-01-01T00:01:00-05:00"_s
            << u"Tomorrow, 12:01 AM"_s << u"tomorrow at 12:01 AM"_s;
        QTest::newRow("next year, far") << "America/New_York"_ba << u"2026-12-31T23:59:00-05:00"_s
                                        << u"2027-01-05T10:00:00-05:00"_s << u"Tue, Jan 5, 2027, 10:00 AM"_s
                                        << u"on Tue, Jan 5, 2027 at 10:00 AM"_s;
    }

    void momentWords()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, moment);
        QFETCH(QString, pretty);
        QFETCH(QString, phrase);
        const Calendar c = cal(zone);
        QCOMPARE(Dates::prettyMoment(moment, t(now), c), pretty);
        QCOMPARE(Dates::momentPhrase(t(moment), t(now), c), phrase);
        // whenText() has to give a moment the same label as prettyMoment(). The expected text is
        // wrapped in an optional because QCOMPARE wants the same type on both sides.
        QCOMPARE(Dates::whenText(moment, t(now), c), std::optional<QString>(pretty));
    }

    // Rows for wording whatever was saved as the time: nothing, free text, a day or a moment. The
    // current time is fixed in the test at 08:00 on 5 January 2026, so the day in the "day" row is
    // today and is still written out.
    void whenText_data()
    {
        QTest::addColumn<std::optional<QString>>("when");
        QTest::addColumn<std::optional<QString>>("text");

        QTest::newRow("nothing") << std::optional<QString>() << std::optional<QString>();
        // An empty text counts as no time at all and gives an empty optional, not an empty label,
        // so a caller needs one check for both.
        QTest::newRow("empty") << std::optional<QString>(u""_s) << std::optional<QString>();
        QTest::newRow("free text") << std::optional<QString>(u"Payday"_s) << std::optional<QString>(u"Payday"_s);
        QTest::newRow("day") << std::optional<QString>(u"2026-01-05"_s) << std::optional<QString>(u"Mon, Jan 5"_s);
        // The strict form decides here, so "2026-1-5" is shown as it was typed. The same holds for
        // a text that begins like a moment but does not read, in the last row.
        QTest::newRow("loose day stays") << std::optional<QString>(u"2026-1-5"_s)
                                         << std::optional<QString>(u"2026-1-5"_s);
        QTest::newRow("moment") << std::optional<QString>(u"2026-01-05T18:30:00+01:00"_s)
                                << std::optional<QString>(u"Today, 6:30 PM"_s);
        QTest::newRow("unreadable moment stays") << std::optional<QString>(u"2026-01-05T18:30 tonight"_s)
                                                 << std::optional<QString>(u"2026-01-05T18:30 tonight"_s);
    }

    void whenText()
    {
        QFETCH(std::optional<QString>, when);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(Dates::whenText(when, t(u"2026-01-05T08:00:00+01:00"_s), cal("Europe/Paris")), text);
    }

    // Rows for turning a due day into the text of the moment at which it starts. A text that is no
    // real day comes back unchanged.
    void dueAt_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("moment");

        QTest::newRow("Paris winter") << "Europe/Paris"_ba << u"2026-01-05"_s << u"2026-01-05T00:00:00+01:00"_s;
        QTest::newRow("NY summer") << "America/New_York"_ba << u"2026-07-04"_s << u"2026-07-04T00:00:00-04:00"_s;
        QTest::newRow("NY DST day") << "America/New_York"_ba << u"2026-03-08"_s << u"2026-03-08T00:00:00-05:00"_s;
        QTest::newRow("Paris overlap day") << "Europe/Paris"_ba << u"2026-10-25"_s << u"2026-10-25T00:00:00+02:00"_s;
        // The due moment is the day's first instant, here 01:00, since Havana has no midnight that
        // night. It must not fall on the 11th, or the due date would read as a day early.
        QTest::newRow("midnight in a gap") << "America/Havana"_ba << u"2023-03-12"_s << u"2023-03-12T01:00:00-04:00"_s;
        QTest::newRow("leap day") << "Europe/Paris"_ba << u"2028-02-29"_s << u"2028-02-29T00:00:00+01:00"_s;
        QTest::newRow("loose day") << "Europe/Paris"_ba << u"2026-1-5"_s << u"2026-01-05T00:00:00+01:00"_s;
        QTest::newRow("free text") << "Europe/Paris"_ba << u"Payday"_s << u"Payday"_s;
        QTest::newRow("impossible day") << "Europe/Paris"_ba << u"2026-02-30"_s << u"2026-02-30"_s;
    }

    void dueAt()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, day);
        QFETCH(QString, moment);
        const Calendar c = cal(zone);
        const QString written = Dates::dueAt(day, c);
        QCOMPARE(written, moment);
        // The moment must fall on the day it was made from, in the same zone. Adding 0 days brings
        // a loose "2026-1-5" into the strict form first, so the texts can be equal. Free text and
        // impossible days are not moments and skip the check.
        if (Dates::isMoment(written))
            QCOMPARE(Dates::ymd(*Dates::moment(written), c), Dates::addDays(day, 0, c));
    }

    // Rows for wording a due date and its two flags. Days are counted on the calendar of the zone:
    // below 0 is overdue, 0 to 13 is soon, and from 14 on the date itself is shown with neither
    // flag.
    void dueText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<bool>("soon");

        const QString eve = u"2026-12-31T22:00:00-05:00"_s;
        QTest::newRow("long ago") << "America/New_York"_ba << eve << u"2026-12-01T00:00:00-05:00"_s << u"30 days ago"_s
                                  << u"30 days ago"_s << true << false;
        // Due 47 hours ago, and the next row 46 hours ago, yet one is "2 days ago" and the other
        // "Yesterday". The dates decide: 29 and 30 December seen from the 31st.
        QTest::newRow("2 days ago") << "America/New_York"_ba << eve << u"2026-12-29T23:00:00-05:00"_s << u"2 days ago"_s
                                    << u"2 days ago"_s << true << false;
        QTest::newRow("yesterday") << "America/New_York"_ba << eve << u"2026-12-30T00:00:00-05:00"_s << u"Yesterday"_s
                                   << u"yesterday"_s << true << false;
        // The due instant passed 22 hours ago, but the day is not over, so it is not overdue and
        // still counts as soon.
        QTest::newRow("today, earlier") << "America/New_York"_ba << eve << u"2026-12-31T00:00:00-05:00"_s << u"Today"_s
                                        << u"today"_s << false << true;
        QTest::newRow("tomorrow is next year") << "America/New_York"_ba << eve << u"2027-01-01T00:00:00-05:00"_s
                                               << u"Tomorrow"_s << u"tomorrow"_s << false << true;
        QTest::newRow("in 2 days") << "America/New_York"_ba << eve << u"2027-01-02T00:00:00-05:00"_s << u"In 2 days"_s
                                   << u"in 2 days"_s << false << true;
        QTest::newRow("in 13 days") << "America/New_York"_ba << eve << u"2027-01-13T00:00:00-05:00"_s << u"In 13 days"_s
                                    << u"in 13 days"_s << false << true;
        // The first count past the soon range. The label turns into the short day form, with the
        // year because it is still 2026 in New York, and the phrase is the same text instead of a
        // lower-case one.
        QTest::newRow("14 days, next year") << "America/New_York"_ba << eve << u"2027-01-14T00:00:00-05:00"_s
                                            << u"Jan 14, 2027"_s << u"Jan 14, 2027"_s << false << false;
        // 22:00 in New York is 04:00 next day in Paris: the same due instant
        // counts from a different today there.
        QTest::newRow("Paris: same instants")
            << "Europe/Paris"_ba << eve << u"2027-01-01T00:00:00-05:00"_s << u"Today"_s << u"today"_s << false << true;
        // The due day is 14 days from 1 January, so it is past the soon range here as well. Paris
        // is already in 2027, so the year is left out.
        QTest::newRow("Paris: 14 days, same year") << "Europe/Paris"_ba << eve << u"2027-01-15T00:00:00+01:00"_s
                                                   << u"Jan 15"_s << u"Jan 15"_s << false << false;
        QTest::newRow("over the gap") << "Europe/Paris"_ba << u"2026-03-28T23:30:00+01:00"_s
                                      << u"2026-03-29T00:00:00+01:00"_s << u"Tomorrow"_s << u"tomorrow"_s << false
                                      << true;
    }

    void dueText()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, due);
        QFETCH(QString, label);
        QFETCH(QString, phrase);
        QFETCH(bool, overdue);
        QFETCH(bool, soon);
        const auto result = Dates::dueText(t(due), t(now), cal(zone));
        // QVERIFY leaves the function when it fails, so the unwrapping below it is not reached
        // with an empty result.
        QVERIFY(result);
        // The extra parentheses are needed: the preprocessor does not treat braces as a group and
        // would split the record at its commas into more arguments than QCOMPARE takes.
        QCOMPARE(*result, (Dates::Due{label, phrase, overdue, soon}));
    }

    // Without a due date there is no wording at all, so a caller can tell "no date" from a date
    // that happens to be today.
    void dueTextOfNothing() { QVERIFY(!Dates::dueText(std::nullopt, t(u"2026-01-05T08:00:00Z"_s), cal("UTC"))); }

    // Rows for what happens when a time is saved, both as the enum and as the sentence shown. A
    // day is reminded of at 09:00 in the zone, a moment at its own time. Past is decided first,
    // then whether reminders are off, then whether nine o'clock has gone by.
    void reminders_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<Dates::Reminder>("reminder");
        QTest::addColumn<QString>("hint");

        const QString ny0859 = u"2026-03-08T08:59:00-04:00"_s; // on the day the clocks go forward
        const QString ny0900 = u"2026-03-08T09:00:00-04:00"_s;
        // The apostrophe here and in the other expected sentences is the curly one. A straight one
        // in the product text or in a new row would not match.
        const QString off = u"Reminders are off, so Zib won’t remind you"_s;
        QTest::newRow("today before nine") << "America/New_York"_ba << ny0859 << u"2026-03-08"_s << true << Reminder::on
                                           << u"Zib reminds you that morning"_s;
        // Nine o'clock itself is already too late, so a minute after the row above the answer
        // changes from on to today. Counting nine hours from midnight would go wrong on this
        // 23-hour day, as that reaches 10:00.
        QTest::newRow("today at nine") << "America/New_York"_ba << ny0900 << u"2026-03-08"_s << true << Reminder::today
                                       << u"That’s today, so no reminder"_s;
        QTest::newRow("today, reminders off")
            << "America/New_York"_ba << ny0859 << u"2026-03-08"_s << false << Reminder::off << off;
        QTest::newRow("yesterday, on") << "America/New_York"_ba << ny0859 << u"2026-03-07"_s << true << Reminder::past
                                       << u"That day has passed"_s;
        // A day that has passed is reported as past even with reminders off. For a day still to
        // come, or today as in the row before last, being off wins.
        QTest::newRow("yesterday, off") << "America/New_York"_ba << ny0859 << u"2026-03-07"_s << false << Reminder::past
                                        << u"That day has passed"_s;
        QTest::newRow("tomorrow after nine") << "America/New_York"_ba << ny0900 << u"2026-03-09"_s << true
                                             << Reminder::on << u"Zib reminds you that morning"_s;
        QTest::newRow("loose day reads as a day") << "America/New_York"_ba << ny0900 << u"2026-3-9"_s << true
                                                  << Reminder::on << u"Zib reminds you that morning"_s;
        // Nine o'clock is taken in the zone. 08:59 UTC is 09:59 in Paris, so the reminder time has
        // passed there, while in New York it is 03:59 and still ahead.
        QTest::newRow("Paris: 08:59 UTC is 09:59") << "Europe/Paris"_ba << u"2026-01-05T08:59:00Z"_s << u"2026-01-05"_s
                                                   << true << Reminder::today << u"That’s today, so no reminder"_s;
        QTest::newRow("NY: 08:59 UTC is 03:59") << "America/New_York"_ba << u"2026-01-05T08:59:00Z"_s << u"2026-01-05"_s
                                                << true << Reminder::on << u"Zib reminds you that morning"_s;
        QTest::newRow("year end: tomorrow is next year")
            << "Europe/Paris"_ba << u"2026-12-31T23:59:00+01:00"_s << u"2027-01-01"_s << true << Reminder::on
            << u"Zib reminds you that morning"_s;
        QTest::newRow("moment a minute ago")
            << "Europe/Paris"_ba << u"2026-01-05T18:31:00+01:00"_s << u"2026-01-05T18:30:00+01:00"_s << true
            << Reminder::past << u"That time has passed"_s;
        // A moment equal to the current time counts as past, so a reminder is promised just for a
        // later one.
        QTest::newRow("moment right now")
            << "Europe/Paris"_ba << u"2026-01-05T18:30:00+01:00"_s << u"2026-01-05T18:30:00+01:00"_s << true
            << Reminder::past << u"That time has passed"_s;
        QTest::newRow("moment ahead, on")
            << "Europe/Paris"_ba << u"2026-01-05T18:29:00+01:00"_s << u"2026-01-05T18:30:00+01:00"_s << true
            << Reminder::on << u"Zib reminds you today at 6:30 PM"_s;
        QTest::newRow("moment ahead, off") << "Europe/Paris"_ba << u"2026-01-05T18:29:00+01:00"_s
                                           << u"2026-01-05T18:30:00+01:00"_s << false << Reminder::off << off;
        QTest::newRow("moment across midnight")
            << "America/New_York"_ba << u"2026-12-31T23:00:00-05:00"_s << u"2027-01-01T09:00:00-05:00"_s << true
            << Reminder::on << u"Zib reminds you tomorrow at 9:00 AM"_s;
        // The text has the form of a moment but does not read, so there is no instant to remind
        // at. It is treated as past and not as free text.
        QTest::newRow("unreadable moment")
            << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s << u"2026-01-05T18:30 tonight"_s << true
            << Reminder::past << u"That time has passed"_s;
    }

    void reminders()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, when);
        QFETCH(bool, remindersOn);
        QFETCH(Dates::Reminder, reminder);
        QFETCH(QString, hint);
        const Calendar c = cal(zone);
        QCOMPARE(Dates::saveReminder(when, remindersOn, t(now), c), reminder);
        QCOMPARE(Dates::whenHint(when, remindersOn, t(now), c), hint);
    }

    // Rows for whether nine o'clock on a day is still ahead in Paris, set on the day the clocks go
    // back. That day has 25 hours, and nine hours after its midnight is 08:00 on the clock, so
    // counting hours would fail the first row.
    void morningAhead_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("ahead");

        QTest::newRow("08:59") << u"2026-10-25T08:59:59+01:00"_s << u"2026-10-25"_s << true;
        QTest::newRow("09:00") << u"2026-10-25T09:00:00+01:00"_s << u"2026-10-25"_s << false;
        QTest::newRow("tomorrow, late") << u"2026-10-25T23:59:00+01:00"_s << u"2026-10-26"_s << true;
        // At midnight the offset is still +02:00, and nine o'clock on the day before has passed.
        // The rule has to compare days first and not just ask whether it is before nine now.
        QTest::newRow("yesterday, early") << u"2026-10-25T00:00:00+02:00"_s << u"2026-10-24"_s << false;
        // Text that is no day is treated as today, in line with daysUntil() giving 0 for it. The
        // answer then depends on the hour alone.
        QTest::newRow("unreadable, early") << u"2026-10-25T08:00:00+01:00"_s << u"Payday"_s << true;
        QTest::newRow("unreadable, late") << u"2026-10-25T10:00:00+01:00"_s << u"Payday"_s << false;
    }

    void morningAhead()
    {
        QFETCH(QString, now);
        QFETCH(QString, day);
        QFETCH(bool, ahead);
        QCOMPARE(Dates::morningAhead(day, t(now), cal("Europe/Paris")), ahead);
    }

    // Rows for the line about a reminder that is set. The current time is 08:00 on 5 January 2026.
    // A reminder at or before it gives no text at all, and a later one is worded like
    // momentPhrase(), with "Reminder" before it.
    void reminderText_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("remindAt");
        QTest::addColumn<std::optional<QString>>("text");

        QTest::newRow("none") << std::optional<QDateTime>() << std::optional<QString>();
        QTest::newRow("past") << std::optional<QDateTime>(t(u"2026-01-05T07:59:00+01:00"_s))
                              << std::optional<QString>();
        QTest::newRow("now") << std::optional<QDateTime>(t(u"2026-01-05T08:00:00+01:00"_s)) << std::optional<QString>();
        QTest::newRow("tomorrow") << std::optional<QDateTime>(t(u"2026-01-06T09:00:00+01:00"_s))
                                  << std::optional<QString>(u"Reminder tomorrow at 9:00 AM"_s);
        QTest::newRow("later") << std::optional<QDateTime>(t(u"2026-02-02T09:00:00+01:00"_s))
                               << std::optional<QString>(u"Reminder on Mon, Feb 2 at 9:00 AM"_s);
    }

    void reminderText()
    {
        QFETCH(std::optional<QDateTime>, remindAt);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(Dates::reminderText(remindAt, t(u"2026-01-05T08:00:00+01:00"_s), cal("Europe/Paris")), text);
    }

    // Rows for the caption under the time field, which joins the saved text, the instant of the
    // reminder and the setting. A future reminder is named with its time; otherwise the caption
    // explains why there is none or points to the digest.
    void whenCaption_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<std::optional<QString>>("when");
        QTest::addColumn<std::optional<QDateTime>>("remindAt");
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<QString>("caption");

        const QString morning = u"2026-01-05T08:00:00+01:00"_s;
        const QString evening = u"2026-01-05T20:00:00+01:00"_s;
        const std::optional<QDateTime> none;
        const std::optional<QDateTime> tomorrow9 = t(u"2026-01-06T09:00:00+01:00"_s);
        const std::optional<QDateTime> today9 = t(u"2026-01-05T09:00:00+01:00"_s);
        // Wraps a text in the exact type of the column. Streaming a bare QString would put a cell
        // of another type into the table, which QtTest refuses. For the same reason the instants
        // above are declared as optionals.
        const auto w = [](const QString &s) { return std::optional<QString>(s); };
        const QString digest = u"Zib brings it up in your digest"_s;

        QTest::newRow("nothing, on") << morning << std::optional<QString>() << none << true
                                     << u"Pick a time and Zib reminds you then"_s;
        QTest::newRow("empty, off") << morning << w(u""_s) << none << false
                                    << u"Pick a time and Zib brings it up in your digest"_s;
        // Free text goes to the digest even when a reminder instant is passed along, so the
        // instant is not looked at in this case. The setting makes no difference either.
        QTest::newRow("free text, on") << morning << w(u"Payday"_s) << tomorrow9 << true << digest;
        QTest::newRow("free text, off") << morning << w(u"Payday"_s) << none << false << digest;
        // The strict form counts here, as in whenText(). whenHint() differs: there a loose day is
        // read as a day.
        QTest::newRow("loose day is free text") << morning << w(u"2026-1-6"_s) << tomorrow9 << true << digest;
        QTest::newRow("day ahead with reminder")
            << morning << w(u"2026-01-06"_s) << tomorrow9 << true << u"Reminder tomorrow at 9:00 AM"_s;
        QTest::newRow("today, morning ahead")
            << morning << w(u"2026-01-05"_s) << today9 << true << u"Reminder today at 9:00 AM"_s;
        // A day or moment still ahead with reminders on is not enough to promise one. Without an
        // instant, or with one already past as in the row after next, the caption falls back to
        // the digest.
        QTest::newRow("day ahead, no reminder instant") << morning << w(u"2026-01-06"_s) << none << true << digest;
        QTest::newRow("moment ahead, no reminder instant")
            << morning << w(u"2026-01-05T18:30:00+01:00"_s) << none << true << digest;
        QTest::newRow("moment ahead, reminder passed")
            << morning << w(u"2026-01-05T18:30:00+01:00"_s)
            << std::optional<QDateTime>(t(u"2026-01-05T07:00:00+01:00"_s)) << true << digest;
        // At 20:00 today's nine o'clock has passed. The caption says so and does not fall back to
        // the digest as it does for a moment whose reminder has gone by.
        QTest::newRow("today, evening") << evening << w(u"2026-01-05"_s) << today9 << true
                                        << u"That’s today, so no reminder"_s;
        QTest::newRow("day ahead, off") << morning << w(u"2026-01-06"_s) << tomorrow9 << false
                                        << u"Reminders are off, so Zib won’t remind you"_s;
        QTest::newRow("day past") << evening << w(u"2026-01-04"_s) << none << true << u"That day has passed"_s;
        QTest::newRow("moment past") << evening << w(u"2026-01-05T18:30:00+01:00"_s) << none << true
                                     << u"That time has passed"_s;
    }

    void whenCaption()
    {
        QFETCH(QString, now);
        QFETCH(std::optional<QString>, when);
        QFETCH(std::optional<QDateTime>, remindAt);
        QFETCH(bool, remindersOn);
        QFETCH(QString, caption);
        QCOMPARE(Dates::whenCaption(when, remindAt, remindersOn, t(now), cal("Europe/Paris")), caption);
    }

    // Rows for the hint on a project's due day. Two reminders are possible, at 09:00 three days
    // before and at 09:00 on the day, and the hint names those still ahead.
    void projectRemindHint_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<QString>("hint");

        const QString both = u"Zib reminds you 3 days before and on the day"_s;
        const QString morning = u"Zib reminds you that morning"_s;
        const QString today = u"That’s today, so no reminder"_s;
        QTest::newRow("a week ahead") << "Europe/Paris"_ba << u"2026-01-05T12:00:00+01:00"_s << u"2026-01-12"_s << true
                                      << both;
        QTest::newRow("reminders off") << "Europe/Paris"_ba << u"2026-01-05T12:00:00+01:00"_s << u"2026-01-12"_s
                                       << false << u"Reminders are off, so Zib won’t remind you"_s;
        QTest::newRow("two days ahead") << "Europe/Paris"_ba << u"2026-01-05T12:00:00+01:00"_s << u"2026-01-07"_s
                                        << true << morning;
        QTest::newRow("three days ahead, 08:59")
            << "America/New_York"_ba << u"2026-03-08T08:59:00-04:00"_s << u"2026-03-11"_s << true << both;
        // Three days before the 11th is the 8th. At 08:59 that day's nine o'clock is still to come
        // and both reminders are named; a minute later just the one on the day remains.
        QTest::newRow("three days ahead, 09:00")
            << "America/New_York"_ba << u"2026-03-08T09:00:00-04:00"_s << u"2026-03-11"_s << true << morning;
        // Counting back has to cross the month: three days before 2 March 2026 is 27 February, a
        // day after the current one, so both are still ahead.
        QTest::newRow("across a month end")
            << "America/New_York"_ba << u"2026-02-26T10:00:00-05:00"_s << u"2026-03-02"_s << true << both;
        // With 29 February in between, three days before 1 March 2028 is 27 February. It is 10:00
        // on that day, so the early reminder has passed.
        QTest::newRow("across a leap day")
            << "America/New_York"_ba << u"2028-02-27T10:00:00-05:00"_s << u"2028-03-01"_s << true << morning;
        QTest::newRow("today, early") << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s << u"2026-01-05"_s << true
                                      << morning;
        QTest::newRow("today, late") << "Europe/Paris"_ba << u"2026-01-05T10:00:00+01:00"_s << u"2026-01-05"_s << true
                                     << today;
        QTest::newRow("past") << "Europe/Paris"_ba << u"2026-01-05T08:00:00+01:00"_s << u"2026-01-01"_s << true
                              << today;
    }

    void projectRemindHint()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, due);
        QFETCH(bool, remindersOn);
        QFETCH(QString, hint);
        QCOMPARE(Dates::projectRemindHint(due, remindersOn, t(now), cal(zone)), hint);
    }

    // Rows for how a near moment is worded, from "in a minute" up to a date. The distance is in
    // real seconds and is rounded to minutes for the short wordings, while tomorrow and later days
    // go by the calendar.
    void nearMoment_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("words");

        const QString ten = u"2026-01-05T10:00:00+01:00"_s; // a Monday
        // Rows with one zone and one current time share this helper. Taking the distance as qint64
        // also converts the plain numbers below to the type of the column.
        const auto row = [&](const char *name, qint64 seconds, const QString &words) {
            QTest::newRow(name) << "Europe/Paris"_ba << ten << seconds << words;
        };
        // A moment that has passed gets the same words as one about to come, so the text does not
        // show a zero or a negative count.
        row("past", -300, u"in a minute"_s);
        row("now", 0, u"in a minute"_s);
        row("1 min", 60, u"in a minute"_s);
        row("89 s rounds to 1", 89, u"in a minute"_s);
        // 90 seconds is one and a half minutes and rounds up to 2, while 89 in the row above
        // rounds down to 1. In the same way 59 and a half minutes becomes an hour and not "in 60
        // min".
        row("90 s rounds to 2", 90, u"in 2 min"_s);
        row("59 min", 59 * 60, u"in 59 min"_s);
        row("59.5 min rounds to 60", 59 * 60 + 30, u"in an hour"_s);
        row("60 min", 60 * 60, u"in an hour"_s);
        row("61 min", 61 * 60, u"in an hour"_s);
        // A minute either side of a whole hour still counts as that hour, which is why 61, 119,
        // 121, 179 and 181 minutes get the hour wording. 62 is too far off, so the clock time is
        // shown.
        row("62 min", 62 * 60, u"at 11:02 AM"_s);
        row("119 min", 119 * 60, u"in 2 hours"_s);
        row("121 min", 121 * 60, u"in 2 hours"_s);
        row("150 min", 150 * 60, u"at 12:30 PM"_s);
        row("179 min", 179 * 60, u"in 3 hours"_s);
        row("181 min", 181 * 60, u"in 3 hours"_s);
        // 239 minutes is within a minute of four hours but gets the clock time, so the hour
        // wording ends at three.
        row("239 min", 239 * 60, u"at 1:59 PM"_s);
        row("tomorrow", 24 * 3600, u"tomorrow"_s);
        // From here the weekday is enough, as it cannot be mistaken within six days. After seven
        // the name would be today's own, so the date takes over.
        row("in 3 days", 3 * 24 * 3600, u"Thu"_s);
        row("in 6 days", 6 * 24 * 3600, u"Sun"_s);
        row("in a week", 7 * 24 * 3600, u"Jan 12"_s);
        QTest::newRow("NY late: past midnight is tomorrow")
            << "America/New_York"_ba << u"2026-12-31T23:00:00-05:00"_s << qint64(62 * 60) << u"tomorrow"_s;
        // The clock goes from 01:00 to 04:00 but two hours pass, and the wording follows the real
        // time. In the next row five real hours after 01:00 are 7:00 AM, and in the last one,
        // where the clocks go back, they are 5:00 AM.
        QTest::newRow("NY over the gap: 2 real hours")
            << "America/New_York"_ba << u"2026-03-08T01:00:00-05:00"_s << qint64(2 * 3600) << u"in 2 hours"_s;
        QTest::newRow("NY over the gap: at")
            << "America/New_York"_ba << u"2026-03-08T01:00:00-05:00"_s << qint64(5 * 3600) << u"at 7:00 AM"_s;
        QTest::newRow("Paris over the overlap: at")
            << "Europe/Paris"_ba << u"2026-10-25T01:00:00+02:00"_s << qint64(5 * 3600) << u"at 5:00 AM"_s;
    }

    void nearMoment()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(qint64, seconds);
        QFETCH(QString, words);
        // addSecs moves the instant by real seconds, since t() gives a time with a fixed offset.
        // That is what makes the rows over the gap and the overlap mean what their names say.
        QCOMPARE(Dates::nearMoment(t(now).addSecs(seconds), t(now), cal(zone)), words);
    }

    // Rows for two wordings of a day by its distance. nearDay() uses the weekday for 2 to 6 days
    // and a date otherwise, while distance() moves through days, weeks and months before it gives
    // a date. The rows sit on both sides of each step.
    void distances_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("nearDay");
        QTest::addColumn<QString>("distance");

        // For a day in the past the two differ: nearDay() writes the date, with the year if it is
        // another one, and distance() says "today".
        QTest::newRow("-5") << -5 << u"Dec 31, 2025"_s << u"today"_s;
        QTest::newRow("-1") << -1 << u"Jan 4"_s << u"today"_s;
        QTest::newRow("0") << 0 << u"today"_s << u"today"_s;
        QTest::newRow("1") << 1 << u"tomorrow"_s << u"tomorrow"_s;
        QTest::newRow("2") << 2 << u"Wed"_s << u"in 2 days"_s;
        QTest::newRow("6") << 6 << u"Sun"_s << u"in 6 days"_s;
        QTest::newRow("7") << 7 << u"Jan 12"_s << u"next week"_s;
        QTest::newRow("13") << 13 << u"Jan 18"_s << u"next week"_s;
        // Weeks are counted whole and not rounded: 14 to 20 days are 2 weeks and 21 to 27 are 3.
        // So 20 days is still "in 2 weeks", although it is nearly three.
        QTest::newRow("14") << 14 << u"Jan 19"_s << u"in 2 weeks"_s;
        QTest::newRow("20") << 20 << u"Jan 25"_s << u"in 2 weeks"_s;
        QTest::newRow("21") << 21 << u"Jan 26"_s << u"in 3 weeks"_s;
        QTest::newRow("27") << 27 << u"Feb 1"_s << u"in 3 weeks"_s;
        QTest::newRow("28") << 28 << u"Feb 2"_s << u"in a month"_s;
        QTest::newRow("45") << 45 << u"Feb 19"_s << u"in a month"_s;
        // The steps fit rounding by an average month of about 30.44 days: 45 days is 1.48 and
        // gives one month, 46 is 1.51 and gives two. A month of 30 days would fail at 76, which
        // would be 2.53 and round to three.
        QTest::newRow("46") << 46 << u"Feb 20"_s << u"in 2 months"_s;
        QTest::newRow("76") << 76 << u"Mar 22"_s << u"in 2 months"_s;
        QTest::newRow("77") << 77 << u"Mar 23"_s << u"in 3 months"_s;
        QTest::newRow("334") << 334 << u"Dec 5"_s << u"in 11 months"_s;
        // From 335 days on, distance() gives the date and no more months, so "in 12 months" is not
        // reached. The next row adds the year because the day lies in 2027.
        QTest::newRow("335") << 335 << u"Dec 6"_s << u"Dec 6"_s;
        QTest::newRow("400") << 400 << u"Feb 9, 2027"_s << u"Feb 9, 2027"_s;
    }

    void distances()
    {
        QFETCH(int, days);
        QFETCH(QString, nearDay);
        QFETCH(QString, distance);
        const Calendar c = cal("America/New_York");
        // One minute before midnight, so a rule that counted hours instead of days would be a
        // whole day out in most rows.
        const QDateTime now = t(u"2026-01-05T23:59:00-05:00"_s); // a Monday
        // The day is worked out with QDate and not with addDays(), so a mistake there cannot hide
        // one here. For 45 days this gives "2026-02-19".
        const QString day = QDate(2026, 1, 5).addDays(days).toString(u"yyyy-MM-dd"_s);
        QCOMPARE(Dates::nearDay(day, now, c), nearDay);
        QCOMPARE(Dates::distance(day, now, c), distance);
    }

    // Text that is no day counts as today in both wordings, which follows from daysUntil() giving
    // 0 for it.
    void freeTextDistance()
    {
        const QDateTime now = t(u"2026-01-05T10:00:00+01:00"_s);
        QCOMPARE(Dates::nearDay(u"Payday"_s, now, cal("Europe/Paris")), u"today"_s);
        QCOMPARE(Dates::distance(u"Payday"_s, now, cal("Europe/Paris")), u"today"_s);
    }

    // Rows for the list of suggested moments, in order. The first three count from the current
    // time rounded up to a whole minute; the others are fixed clock times, 20:00 for tonight and
    // 09:00 for the rest. Suggestions that do not fit the day are left out, so the lists differ in
    // length.
    void quickMoments_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("picks"); // "label instant"

        // One second past ten rounds up to 10:01, so half an hour on is 10:31. On a Monday "Next
        // week" means the Monday after, seven days on, and not today.
        QTest::newRow("Monday morning") << "Europe/Paris"_ba << u"2026-01-05T10:00:01+01:00"_s
                                        << QStringList{u"In 30 min 2026-01-05T10:31:00+01:00"_s,
                                                       u"In 1 hour 2026-01-05T11:01:00+01:00"_s,
                                                       u"In 3 hours 2026-01-05T13:01:00+01:00"_s,
                                                       u"Tonight 2026-01-05T20:00:00+01:00"_s,
                                                       u"Tomorrow 2026-01-06T09:00:00+01:00"_s,
                                                       u"This weekend 2026-01-10T09:00:00+01:00"_s,
                                                       u"Next week 2026-01-12T09:00:00+01:00"_s};
        QTest::newRow("whole minute stays")
            << "Europe/Paris"_ba << u"2026-01-08T18:59:00+01:00"_s
            << QStringList{u"In 30 min 2026-01-08T19:29:00+01:00"_s,  u"In 1 hour 2026-01-08T19:59:00+01:00"_s,
                           u"In 3 hours 2026-01-08T21:59:00+01:00"_s, u"Tonight 2026-01-08T20:00:00+01:00"_s,
                           u"Tomorrow 2026-01-09T09:00:00+01:00"_s,   u"This weekend 2026-01-10T09:00:00+01:00"_s,
                           u"Next week 2026-01-12T09:00:00+01:00"_s};
        // At 19:00 "Tonight" is no longer offered, though it still is at 18:59 in the row above.
        // "This weekend" is missing on a Friday because it would be the same Saturday morning as
        // "Tomorrow".
        QTest::newRow("Friday at seven") << "Europe/Paris"_ba << u"2026-01-09T19:00:00+01:00"_s
                                         << QStringList{u"In 30 min 2026-01-09T19:30:00+01:00"_s,
                                                        u"In 1 hour 2026-01-09T20:00:00+01:00"_s,
                                                        u"In 3 hours 2026-01-09T22:00:00+01:00"_s,
                                                        u"Tomorrow 2026-01-10T09:00:00+01:00"_s,
                                                        u"Next week 2026-01-12T09:00:00+01:00"_s};
        QTest::newRow("Saturday before the gap")
            << "America/New_York"_ba << u"2026-03-07T10:00:00-05:00"_s
            << QStringList{u"In 30 min 2026-03-07T10:30:00-05:00"_s,  u"In 1 hour 2026-03-07T11:00:00-05:00"_s,
                           u"In 3 hours 2026-03-07T13:00:00-05:00"_s, u"Tonight 2026-03-07T20:00:00-05:00"_s,
                           u"Tomorrow 2026-03-08T09:00:00-04:00"_s,   u"Next week 2026-03-09T09:00:00-04:00"_s};
        // Half an hour after 01:45 is 03:15, as the hour from two to three does not exist. On a
        // Sunday "Tomorrow" and "Next week" are the same instant and both stay in the list.
        QTest::newRow("Sunday in the gap night")
            << "America/New_York"_ba << u"2026-03-08T01:45:00-05:00"_s
            << QStringList{u"In 30 min 2026-03-08T03:15:00-04:00"_s,  u"In 1 hour 2026-03-08T03:45:00-04:00"_s,
                           u"In 3 hours 2026-03-08T05:45:00-04:00"_s, u"Tonight 2026-03-08T20:00:00-04:00"_s,
                           u"Tomorrow 2026-03-09T09:00:00-04:00"_s,   u"Next week 2026-03-09T09:00:00-04:00"_s};
        // Rounding up moves the start of the count to midnight, so "In 30 min" is 00:30 on 1
        // January. "Tomorrow" still goes by the real current day and is 1 January, not the 2nd, so
        // the rounded time must not be used for it.
        QTest::newRow("Thursday, New Year's Eve")
            << "America/New_York"_ba << u"2026-12-31T23:59:30-05:00"_s
            << QStringList{u"In 30 min 2027-01-01T00:30:00-05:00"_s,    u"In 1 hour 2027-01-01T01:00:00-05:00"_s,
                           u"In 3 hours 2027-01-01T03:00:00-05:00"_s,   u"Tomorrow 2027-01-01T09:00:00-05:00"_s,
                           u"This weekend 2027-01-02T09:00:00-05:00"_s, u"Next week 2027-01-04T09:00:00-05:00"_s};
        QTest::newRow("Monday on a leap day")
            << "Europe/Paris"_ba << u"2044-02-29T08:00:00+01:00"_s
            << QStringList{u"In 30 min 2044-02-29T08:30:00+01:00"_s,  u"In 1 hour 2044-02-29T09:00:00+01:00"_s,
                           u"In 3 hours 2044-02-29T11:00:00+01:00"_s, u"Tonight 2044-02-29T20:00:00+01:00"_s,
                           u"Tomorrow 2044-03-01T09:00:00+01:00"_s,   u"This weekend 2044-03-05T09:00:00+01:00"_s,
                           u"Next week 2044-03-07T09:00:00+01:00"_s};
    }

    void quickMoments()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QStringList, picks);
        QList<Dates::QuickPick> expected;
        for (const QString &pick : picks) {
            // Labels contain spaces themselves, so the cell is cut at the last one: "In 30 min"
            // and the instant after it. An instant written with a space instead of T would break
            // this.
            const qsizetype space = pick.lastIndexOf(u' ');
            expected.append({pick.left(space), t(pick.mid(space + 1))});
        }
        // QDateTime compares by instant, so the offset a row is written in need not be the form in
        // which the rule holds it. The order of the list does count.
        QCOMPARE(Dates::quickMoments(t(now), cal(zone)), expected);
    }

    // Rows for the suggested days. "Next week" is the coming Monday, "In 2 weeks" is 14 days on,
    // and "In a month" is 30 days on whatever the month: 20 December gives 19 January.
    void quickDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("days"); // "label|ymd"

        // On a Sunday the list begins with "Today" in place of "This weekend", as the Saturday has
        // passed. On a Saturday, in a row below, "This weekend" is that very day.
        QTest::newRow("Sunday, near the year end")
            << "Europe/Paris"_ba << u"2026-12-20T10:00:00+01:00"_s
            << QStringList{u"Today|2026-12-20"_s, u"Next week|2026-12-21"_s, u"In 2 weeks|2027-01-03"_s,
                           u"In a month|2027-01-19"_s};
        QTest::newRow("Monday") << "Europe/Paris"_ba << u"2026-01-05T10:00:00+01:00"_s
                                << QStringList{u"This weekend|2026-01-10"_s, u"Next week|2026-01-12"_s,
                                               u"In 2 weeks|2026-01-19"_s, u"In a month|2026-02-04"_s};
        QTest::newRow("Saturday") << "Europe/Paris"_ba << u"2026-01-10T10:00:00+01:00"_s
                                  << QStringList{u"This weekend|2026-01-10"_s, u"Next week|2026-01-12"_s,
                                                 u"In 2 weeks|2026-01-24"_s, u"In a month|2026-02-09"_s};
        // February 2028 has 29 days, so 30 days after the 14th is 15 March. In a common year it
        // would be the 16th.
        QTest::newRow("leap February") << "America/New_York"_ba << u"2028-02-14T10:00:00-05:00"_s
                                       << QStringList{u"This weekend|2028-02-19"_s, u"Next week|2028-02-21"_s,
                                                      u"In 2 weeks|2028-02-28"_s, u"In a month|2028-03-15"_s};
        // 23:30 on a Saturday in New York is already Sunday in Paris.
        QTest::newRow("NY: Saturday night") << "America/New_York"_ba << u"2026-03-07T23:30:00-05:00"_s
                                            << QStringList{u"This weekend|2026-03-07"_s, u"Next week|2026-03-09"_s,
                                                           u"In 2 weeks|2026-03-21"_s, u"In a month|2026-04-06"_s};
        // The same instant as in the row above is 05:30 on Sunday in Paris. The list starts with
        // "Today", and the later days shift by one, except for the Monday that both zones share.
        QTest::newRow("Paris: Sunday morning") << "Europe/Paris"_ba << u"2026-03-07T23:30:00-05:00"_s
                                               << QStringList{u"Today|2026-03-08"_s, u"Next week|2026-03-09"_s,
                                                              u"In 2 weeks|2026-03-22"_s, u"In a month|2026-04-07"_s};
    }

    void quickDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QStringList, days);
        QList<Dates::QuickDay> expected;
        // The cell is cut at the bar and not at a space, as the labels have spaces: the part
        // before it is the label and the part after it the day.
        for (const QString &day : days)
            expected.append({day.section(u'|', 0, 0), day.section(u'|', 1)});
        QCOMPARE(Dates::quickDays(t(now), cal(zone)), expected);
    }

    // Rows for the two chips that depend on the time; the other two are the same in each run and
    // are written in the test. The third chip is "Tonight" at 19:00 until 18:00, and an hour from
    // now after that.
    void whenChips_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("third"); // "label value"
        QTest::addColumn<QString>("tomorrow");

        QTest::newRow("17:59") << "Europe/Paris"_ba << u"2026-01-05T17:59:59+01:00"_s
                               << u"Tonight 2026-01-05T19:00:00+01:00"_s << u"2026-01-06T09:00:00+01:00"_s;
        QTest::newRow("18:00") << "Europe/Paris"_ba << u"2026-01-05T18:00:00+01:00"_s
                               << u"In 1 hour 2026-01-05T19:00:00+01:00"_s << u"2026-01-06T09:00:00+01:00"_s;
        // Here the current time is cut to the minute, so 18:30:45.5 gives 19:30. quickMoments()
        // rounds up instead and also puts "Tonight" at 20:00, so the expected values of the two
        // tests cannot be swapped.
        QTest::newRow("seconds dropped") << "Europe/Paris"_ba << u"2026-01-05T18:30:45.500+01:00"_s
                                         << u"In 1 hour 2026-01-05T19:30:00+01:00"_s << u"2026-01-06T09:00:00+01:00"_s;
        QTest::newRow("into the next year")
            << "America/New_York"_ba << u"2026-12-31T23:30:00-05:00"_s << u"In 1 hour 2027-01-01T00:30:00-05:00"_s
            << u"2027-01-01T09:00:00-05:00"_s;
        // "Tomorrow" is nine o'clock on the clock of the next day, whose offset is already -04:00.
        // Adding a day of 24 hours to nine today would give 10:00.
        QTest::newRow("eve of the gap") << "America/New_York"_ba << u"2026-03-07T20:00:00-05:00"_s
                                        << u"In 1 hour 2026-03-07T21:00:00-05:00"_s << u"2026-03-08T09:00:00-04:00"_s;
        QTest::newRow("eve of the overlap") << "Europe/Paris"_ba << u"2026-10-24T12:00:00+02:00"_s
                                            << u"Tonight 2026-10-24T19:00:00+02:00"_s << u"2026-10-25T09:00:00+01:00"_s;
        QTest::newRow("leap day") << "Europe/Paris"_ba << u"2028-02-28T23:10:00+01:00"_s
                                  << u"In 1 hour 2028-02-29T00:10:00+01:00"_s << u"2028-02-29T09:00:00+01:00"_s;
    }

    void whenChips()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, third);
        QFETCH(QString, tomorrow);
        const qsizetype space = third.lastIndexOf(u' ');
        // The order is part of what is checked. The first two chips are free text, so their value
        // is the label itself and the flag is false; the other two carry the text of a moment in
        // the form that When::isoMoment writes.
        const QList<WhenChip> expected{
            {u"Payday"_s, u"Payday"_s, false},
            {u"This weekend"_s, u"This weekend"_s, false},
            {third.left(space), third.mid(space + 1), true},
            {u"Tomorrow"_s, tomorrow, true},
        };
        const QList<WhenChip> chips = When::chips(t(now), QTimeZone(zone));
        QCOMPARE(chips, expected);
        for (const WhenChip &chip : chips) {
            // A chip marked as a moment must hold a text that reads as one, since its value is in
            // the same form as a typed time. The free text chips would fail this and are skipped.
            if (chip.moment)
                QVERIFY(Dates::moment(chip.value));
        }
    }

    // Rows for the example shown in an empty note field. Four intents have their own; any other
    // text and no intent at all get the general one. The match is exact, so "buy" in lower case
    // falls back too.
    void notePlaceholder_data()
    {
        QTest::addColumn<std::optional<QString>>("intent");
        QTest::addColumn<QString>("placeholder");

        QTest::newRow("buy") << std::optional<QString>(u"Buy"_s) << u"e.g. for the balcony"_s;
        QTest::newRow("visit") << std::optional<QString>(u"Visit"_s) << u"e.g. with Maya in spring"_s;
        QTest::newRow("try") << std::optional<QString>(u"Try"_s) << u"e.g. a slow Sunday"_s;
        QTest::newRow("inspire") << std::optional<QString>(u"Inspire"_s) << u"e.g. bedroom colours"_s;
        QTest::newRow("case matters") << std::optional<QString>(u"buy"_s) << u"Add a note"_s;
        QTest::newRow("other") << std::optional<QString>(u"Read"_s) << u"Add a note"_s;
        QTest::newRow("none") << std::optional<QString>() << u"Add a note"_s;
    }

    void notePlaceholder()
    {
        QFETCH(std::optional<QString>, intent);
        QFETCH(QString, placeholder);
        QCOMPARE(When::notePlaceholder(intent), placeholder);
    }
};

// Makes a main() that creates no application object, so the rules under test cannot count on one.
// The moc include after it is needed because the class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_APPLESS_MAIN(DatesTest)
#include "tst_ui_dates.moc"
