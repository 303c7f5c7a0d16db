/*
 * Turns instants into calendar days through the stored calendar, does its arithmetic on those
 * dates and turns the results back into instants, so days that are not 24 hours long do not shift
 * it. A keyboard key goes through step, then move, which clamps the target and leaves the writing
 * rule to select. The stored locale decides only the first weekday; the texts come from a fixed
 * English locale.
 */
#include "ui/MonthGrid.h"

using namespace Qt::StringLiterals;

namespace {

// The interface's dates are US English whatever the region (Dates::calendar()).
const QLocale &words()
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english;
}

} // namespace

MonthGrid::MonthGrid(QTimeZone zone, QLocale locale)
    : m_calendar(std::move(zone))
    , m_locale(std::move(locale))
{ }

MonthGrid MonthGrid::system()
{
    return MonthGrid(QTimeZone::systemTimeZone(), QLocale::system());
}

int MonthGrid::firstWeekday() const
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 before adding 1, so
    // Monday gives 2 and Sunday 1.
    return int(m_locale.firstDayOfWeek()) % 7 + 1;
}

QDateTime MonthGrid::startOfDay(const QDateTime &instant) const
{
    return m_calendar.startOfDay(m_calendar.day(instant));
}

QDateTime MonthGrid::monthStart(const QDateTime &instant) const
{
    const QDate day = m_calendar.day(instant);
    const QDateTime start = m_calendar.startOfDay(QDate(day.year(), day.month(), 1));
    // Falls back to the start of the instant's own day when the first of the month gives no valid
    // start.
    return start.isValid() ? start : startOfDay(instant);
}

// The given instant must lie on the first day of its month, because counting starts from its own
// day.
QList<std::optional<QDateTime>> MonthGrid::cells(const QDateTime &month) const
{
    const QDate first = m_calendar.day(month);
    // Adding 7 keeps the remainder from going negative: a month starting on Sunday (1) in a week
    // starting on Monday (2) gives (1 - 2 + 7) % 7 = 6 blanks.
    const int lead = (Calendar::weekday(first) - firstWeekday() + 7) % 7;
    const int days = first.isValid() ? first.daysInMonth() : 30;
    QList<std::optional<QDateTime>> out(lead);
    for (int i = 0; i < days && out.size() < 42; ++i)
        out.append(m_calendar.startOfDay(first.addDays(i)));
    // Six blanks and 31 days make 37 cells, so this pads the grid to its constant size.
    out.resize(42);
    return out;
}

QStringList MonthGrid::weekdayLabels() const
{
    QStringList out;
    const int f = firstWeekday();
    for (int i = 0; i < 7; ++i) {
        const int sundayBased = (i + f - 1) % 7; // 0 = Sunday
        const int qtDay = sundayBased == 0 ? 7 : sundayBased; // Qt: 1 = Monday … 7 = Sunday
        out << words().standaloneDayName(qtDay, QLocale::ShortFormat).toUpper();
    }
    return out;
}

QString MonthGrid::title(const QDateTime &month) const
{
    const QDate day = m_calendar.day(month);
    return words().standaloneMonthName(day.month(), QLocale::LongFormat) + u' ' + QString::number(day.year());
}

QString MonthGrid::dayLabel(const QDateTime &instant, bool today) const
{
    QString label = words().toString(m_calendar.day(instant), u"dddd, MMMM d"_s);
    if (today)
        label += u", today"_s;
    return label;
}

bool MonthGrid::sameDay(const QDateTime &a, const QDateTime &b) const
{
    // Two invalid instants are not the same day, even if their dates compare equal.
    return a.isValid() && b.isValid() && m_calendar.day(a) == m_calendar.day(b);
}

QDateTime MonthGrid::shiftMonth(const QDateTime &month, int count) const
{
    // addMonths shortens the day where needed: January 31 plus one month is the last day of
    // February.
    const QDate day = m_calendar.day(month).addMonths(count);
    return m_calendar.at(day, m_calendar.time(month));
}

bool MonthGrid::canGoBack(const QDateTime &month, const QDateTime &earliest) const
{
    // Strictly later, so paging stops once the month of earliest is shown.
    return month > monthStart(earliest);
}

std::optional<QDateTime> MonthGrid::select(const QDateTime &day, const QDateTime &earliest,
                                           const QDateTime &target) const
{
    // Tests the target before the time of day is replaced. As earliest is a day's start, the
    // written value cannot fall before it either.
    if (target < earliest)
        return std::nullopt;
    // Without a valid chosen value the time is midnight; milliseconds are dropped below.
    const QTime kept = day.isValid() ? m_calendar.time(day) : QTime(0, 0);
    const QDateTime written = m_calendar.at(m_calendar.day(target), QTime(kept.hour(), kept.minute(), kept.second()));
    return written.isValid() ? written : target;
}

std::optional<QDateTime> MonthGrid::move(const QDateTime &day, const QDateTime &earliest, Step step) const
{
    const QDate from = m_calendar.day(day);
    const QDate to = step.unit == Unit::Day ? from.addDays(step.count) : from.addMonths(step.count);
    const QDateTime target = m_calendar.at(to, m_calendar.time(day));
    if (!target.isValid())
        return std::nullopt;
    // Clamping first means a step too far lands on the earliest day instead of being refused: from
    // March 12 at 15:00 with March 10 as earliest, a week back gives March 10 at 15:00.
    return select(day, earliest, earliest >= target ? earliest : target);
}

std::optional<MonthGrid::Step> MonthGrid::step(int key)
{
    switch (key) {
    case Qt::Key_Left: return Step{Unit::Day, -1};
    case Qt::Key_Right: return Step{Unit::Day, 1};
    // Up and Down move by seven days, one row of the grid.
    case Qt::Key_Up: return Step{Unit::Day, -7};
    case Qt::Key_Down: return Step{Unit::Day, 7};
    case Qt::Key_PageUp: return Step{Unit::Month, -1};
    case Qt::Key_PageDown: return Step{Unit::Month, 1};
    default: return std::nullopt;
    }
}
