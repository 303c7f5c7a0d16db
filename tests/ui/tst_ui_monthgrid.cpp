// The month calendar's rules in two languages and two time zones: the grid's
// cells, weekday row, title and accessible names, and what choosing a day and
// the keyboard steps write, with their clamps.
#include "ui/MonthGrid.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using OptDate = std::optional<QDateTime>;
// Lets an optional date be a test column; an empty one is the expected result when select()
// refuses a day.
Q_DECLARE_METATYPE(OptDate)

namespace {

// Looked up by identifier in the time-zone data Qt can reach. If the zone isn't found there, the
// QTimeZone is invalid and the clock-change rows can't hold.
const QTimeZone berlin("Europe/Berlin");
const QTimeZone newYork("America/New_York");

// The locale decides the first weekday and the zone decides where a day starts, so a test can vary
// one without the other.
MonthGrid grid(const QString &locale, const QTimeZone &zone = berlin)
{
    return MonthGrid(zone, QLocale(locale));
}

// Builds the moment through the grid's own calendar, so inputs and expected values share the zone
// of the grid under test.
QDateTime at(const MonthGrid &g, int y, int m, int d, int h = 0, int min = 0)
{
    return g.calendar().at(QDate(y, m, d), QTime(h, min));
}

} // namespace

class MonthGridTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lead is the number of empty cells before the 1st. It depends on the locale: August 2026
    // starts on a Saturday, which is 6 cells into a week from Sunday but 5 into a week from
    // Monday.
    void cells_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("days");
        // March 2026 starts on a Sunday, June 2026 on a Monday, August 2026 on a Saturday.
        QTest::newRow("en, starts on the first weekday") << u"en_US"_s << QDate(2026, 3, 1) << 0 << 31;
        QTest::newRow("de, starts on the first weekday") << u"de_DE"_s << QDate(2026, 6, 1) << 0 << 30;
        // The longest case: 6 + 31 = 37 cells don't fit in five rows of seven, which is why a grid
        // has 42.
        QTest::newRow("en, 31 days from the last weekday") << u"en_US"_s << QDate(2026, 8, 1) << 6 << 31;
        QTest::newRow("de, 31 days from the last weekday") << u"de_DE"_s << QDate(2026, 3, 1) << 6 << 31;
        QTest::newRow("de, Saturday") << u"de_DE"_s << QDate(2026, 8, 1) << 5 << 31;
        QTest::newRow("en, leap February") << u"en_US"_s << QDate(2028, 2, 1) << 2 << 29;
        // Exactly 28 days from the first column fill four rows, but the grid keeps its 42 cells
        // and the last 14 stay empty.
        QTest::newRow("en, February in four rows") << u"en_US"_s << QDate(2026, 2, 1) << 0 << 28;
    }
    void cells()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, month);
        QFETCH(int, lead);
        QFETCH(int, days);
        const MonthGrid g = grid(locale);
        // Starts from the 17th at 15:45 to show that monthStart() drops both the day and the time.
        const QDateTime start = g.monthStart(at(g, month.year(), month.month(), 17, 15, 45));
        QCOMPARE(start, at(g, month.year(), month.month(), 1));
        const auto cells = g.cells(start);
        // Has to come before the loop: a failed QCOMPARE leaves the function, so a shorter list is
        // not indexed past its end.
        QCOMPARE(cells.size(), 42);
        for (int i = 0; i < 42; ++i) {
            const bool isDay = i >= lead && i < lead + days;
            // Checks empty cells as well as filled ones, and guards the dereference that follows.
            // With a lead of 6, cell 6 is the 1st and cell 36 the 31st.
            QCOMPARE(cells[i].has_value(), isDay);
            if (isDay)
                QCOMPARE(*cells[i], g.startOfDay(at(g, month.year(), month.month(), i - lead + 1)));
        }
        // Each column is one weekday, the locale's first weekday first.
        const int firstQtDay = int(QLocale(locale).firstDayOfWeek());
        const int column = lead % 7;
        // Qt numbers weekdays from 1 for Monday to 7 for Sunday, so the sum is taken from 0,
        // wrapped at 7 and shifted back. For en_US in August 2026: (7 − 1 + 6) % 7 + 1 = 6, a
        // Saturday.
        QCOMPARE(g.calendar().day(*cells[lead]).dayOfWeek(), (firstQtDay - 1 + column) % 7 + 1);
    }

    void cellsAcrossDaylightSaving()
    {
        // Every day of a month with a clock change starts at its own midnight.
        const MonthGrid g = grid(u"en_US"_s, newYork);
        // New York moves its clocks forward on 8 March 2026. Adding 24 hours at a time from the
        // 1st would give 01:00 from the 9th on, so the cells must step by calendar day.
        const auto cells = g.cells(g.monthStart(at(g, 2026, 3, 20)));
        for (const auto &cell : cells) {
            if (cell)
                QCOMPARE(g.calendar().time(*cell), QTime(0, 0));
        }
    }

    void words_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("weekdays");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("en_US") << u"en_US"_s
                               << QStringList{u"SUN"_s, u"MON"_s, u"TUE"_s, u"WED"_s, u"THU"_s, u"FRI"_s, u"SAT"_s}
                               << u"March 2026"_s << u"Monday, March 9"_s;
        // Another region keeps its first weekday; the words stay the interface's.
        QTest::newRow("de_DE") << u"de_DE"_s
                               << QStringList{u"MON"_s, u"TUE"_s, u"WED"_s, u"THU"_s, u"FRI"_s, u"SAT"_s, u"SUN"_s}
                               << u"March 2026"_s << u"Monday, March 9"_s;
        QTest::newRow("en_GB") << u"en_GB"_s
                               << QStringList{u"MON"_s, u"TUE"_s, u"WED"_s, u"THU"_s, u"FRI"_s, u"SAT"_s, u"SUN"_s}
                               << u"March 2026"_s << u"Monday, March 9"_s;
    }
    void words()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, weekdays);
        QFETCH(QString, title);
        QFETCH(QString, label);
        const MonthGrid g = grid(locale);
        QCOMPARE(g.weekdayLabels(), weekdays);
        QCOMPARE(g.title(at(g, 2026, 3, 1)), title);
        QCOMPARE(g.dayLabel(at(g, 2026, 3, 9), false), label);
        // Whether the day is today is passed in, not read from the clock, so the expected label
        // doesn't depend on when the test runs.
        QCOMPARE(g.dayLabel(at(g, 2026, 3, 9), true), label + u", today"_s);
    }

    void select_data()
    {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("earliest");
        QTest::addColumn<QDateTime>("target");
        QTest::addColumn<OptDate>("expected");
        const MonthGrid g = grid(u"en_US"_s);
        // Lies far before the other dates in the table, so the earliest day has no effect in rows
        // that use it.
        const QDateTime none = at(g, 2000, 1, 1);
        QTest::newRow("keeps the time of day")
            << at(g, 2026, 3, 3, 9, 30) << none << at(g, 2026, 3, 14) << OptDate(at(g, 2026, 3, 14, 9, 30));
        QTest::newRow("keeps seconds") << at(g, 2026, 3, 3, 9, 30).addSecs(17) << none << at(g, 2026, 3, 4)
                                       << OptDate(at(g, 2026, 3, 4, 9, 30).addSecs(17));
        // 29 March 2026 in Berlin has no 02:30: the clock jumps from 02:00 to 03:00.
        QTest::newRow("missing time becomes the next valid")
            << at(g, 2026, 3, 27, 2, 30) << none << at(g, 2026, 3, 29) << OptDate(at(g, 2026, 3, 29, 3, 0));
        // 25 October 2026 has 02:30 twice: the first.
        QTest::newRow("twice: the first") << at(g, 2026, 10, 20, 2, 30) << none << at(g, 2026, 10, 25)
                                          << OptDate(QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC));
        // A target before the earliest day gives an empty optional; it isn't moved to the earliest
        // day, as move() does.
        QTest::newRow("before earliest: nothing")
            << at(g, 2026, 3, 12, 9) << at(g, 2026, 3, 10) << at(g, 2026, 3, 9) << OptDate();
        QTest::newRow("the earliest day itself")
            << at(g, 2026, 3, 12, 9) << at(g, 2026, 3, 10) << at(g, 2026, 3, 10) << OptDate(at(g, 2026, 3, 10, 9));
    }
    void select()
    {
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, earliest);
        QFETCH(QDateTime, target);
        QFETCH(OptDate, expected);
        // QDateTime equality compares instants, so the expected value may be in UTC: 00:30 UTC on
        // 25 October is the first 02:30 in Berlin, still at UTC+2, while the second would be 01:30
        // UTC.
        QCOMPARE(grid(u"en_US"_s).select(day, earliest, target), expected);
    }

    void move_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QDateTime>("earliest");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDateTime>("expected");
        // Both locales expect the same dates: the steps count days, weeks and months and don't
        // depend on the first weekday.
        for (const QString &locale : {u"en_US"_s, u"de_DE"_s}) {
            const MonthGrid g = grid(locale);
            const QDateTime none = at(g, 2000, 1, 1);
            const QDateTime d = at(g, 2026, 3, 12, 9, 30);
            // The return type is spelled out to hand back a reference; a deduced one would be a
            // copy, and the values must be streamed into the row the table holds. The locale in
            // the name keeps row names distinct.
            auto row
                = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", qPrintable(locale), name); };
            row("left") << locale << d << none << int(Qt::Key_Left) << at(g, 2026, 3, 11, 9, 30);
            row("right") << locale << d << none << int(Qt::Key_Right) << at(g, 2026, 3, 13, 9, 30);
            row("up") << locale << d << none << int(Qt::Key_Up) << at(g, 2026, 3, 5, 9, 30);
            row("down") << locale << d << none << int(Qt::Key_Down) << at(g, 2026, 3, 19, 9, 30);
            row("page down") << locale << d << none << int(Qt::Key_PageDown) << at(g, 2026, 4, 12, 9, 30);
            // February 2026 has no 31st, so the day drops to the month's last, the 28th, and the
            // time stays 08:00.
            row("page up from the 31st") << locale << at(g, 2026, 3, 31, 8) << none << int(Qt::Key_PageUp)
                                         << at(g, 2026, 2, 28, 8);
            // These two noons are 23 hours apart, so a step of 24 hours would land on 13:00.
            row("right across the clock change")
                << locale << at(g, 2026, 3, 28, 12) << none << int(Qt::Key_Right) << at(g, 2026, 3, 29, 12);
            // The clamps: up from 12 March with the earliest day on 10 March.
            const QDateTime earliest = g.startOfDay(at(g, 2026, 3, 10, 16));
            // A week back is 5 March, before the limit, so the date becomes 10 March. The time
            // stays 09:30 and is not replaced by the midnight of the earliest day.
            row("up clamps to earliest") << locale << d << earliest << int(Qt::Key_Up) << at(g, 2026, 3, 10, 9, 30);
            row("left on earliest stays")
                << locale << at(g, 2026, 3, 10, 9, 30) << earliest << int(Qt::Key_Left) << at(g, 2026, 3, 10, 9, 30);
            row("page up clamps") << locale << d << earliest << int(Qt::Key_PageUp) << at(g, 2026, 3, 10, 9, 30);
        }
    }
    void move()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, day);
        QFETCH(QDateTime, earliest);
        QFETCH(int, key);
        QFETCH(QDateTime, expected);
        const MonthGrid g = grid(locale);
        const auto step = MonthGrid::step(key);
        // Guards the dereference below, since a key without a step yields an empty optional and
        // QVERIFY leaves the function when it fails.
        QVERIFY(step);
        QCOMPARE(g.move(day, earliest, *step), OptDate(expected));
    }

    void onlySixKeys()
    {
        // Keys outside the arrows and the two page keys must give no step, so that a caller can
        // tell them from a move.
        for (int key : {int(Qt::Key_Home), int(Qt::Key_End), int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_A)})
            QVERIFY(!MonthGrid::step(key));
    }

    void paging()
    {
        const MonthGrid g = grid(u"en_US"_s);
        const QDateTime march = at(g, 2026, 3, 1);
        QCOMPARE(g.shiftMonth(march, -1), at(g, 2026, 2, 1));
        // Month 3 + 10 = 13 rolls over into January of the next year.
        QCOMPARE(g.shiftMonth(march, 10), at(g, 2027, 1, 1));
        // Back is allowed only past the earliest day's month.
        QVERIFY(!g.canGoBack(march, at(g, 2026, 3, 20, 10)));
        QVERIFY(!g.canGoBack(at(g, 2026, 2, 1), at(g, 2026, 3, 20)));
        // Months are compared, not lengths of time: the earliest moment is one minute before
        // April, yet March still holds an allowed day.
        QVERIFY(g.canGoBack(at(g, 2026, 4, 1), at(g, 2026, 3, 31, 23, 59)));
    }
};

// Time zones and locales work here without an application object, so none is created.
QTEST_APPLESS_MAIN(MonthGridTest)
#include "tst_ui_monthgrid.moc"
