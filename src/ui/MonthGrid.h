#pragma once
// The rules of the month calendar, as functions of the user's calendar (time
// zone and locale) so the tests can run them in any zone and region: the
// month's first instant, its 42 grid cells, the weekday row, the title and the
// accessible names, and what choosing a day or a keyboard step writes. The
// locale gives the week's first day; the words are the interface's English
// ones, written as every other date of the interface is ("Saturday,
// December 19" beside "Sat, Dec 19"), on screen and to a screen reader alike.

#include "ui/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

class MonthGrid
{
public:
    // A keyboard step: so many days or months.
    enum class Unit { Day, Month };
    struct Step
    {
        Unit unit;
        int count;
    };

    MonthGrid(QTimeZone zone, QLocale locale);
    // The user's calendar: the system's time zone and locale.
    static MonthGrid system();

    const Calendar &calendar() const { return m_calendar; }
    const QLocale &locale() const { return m_locale; }

    // 1 = Sunday … 7 = Saturday.
    int firstWeekday() const;
    // The start of the day containing the instant.
    QDateTime startOfDay(const QDateTime &instant) const;
    // The first instant of the month containing the instant.
    QDateTime monthStart(const QDateTime &instant) const;
    // Blanks (none) for the days before the first of the month in its week,
    // then each day's start, then blanks to 42: six rows of seven, the first
    // column being the locale's first weekday.
    QList<std::optional<QDateTime>> cells(const QDateTime &month) const;
    // The weekday row, upper-cased short names from the first weekday.
    QStringList weekdayLabels() const;
    // "March 2026".
    QString title(const QDateTime &month) const;
    // "Monday, March 9", and ", today" on today.
    QString dayLabel(const QDateTime &day, bool today) const;
    bool sameDay(const QDateTime &a, const QDateTime &b) const;
    // `count` months after `month`.
    QDateTime shiftMonth(const QDateTime &month, int count) const;
    // Whether the chevron back may page before `month`.
    bool canGoBack(const QDateTime &month, const QDateTime &earliest) const;

    // What choosing `target` writes when the chosen value is `day`: `target`'s
    // day at `day`'s time of day; nothing before `earliest` (a day's start).
    std::optional<QDateTime> select(const QDateTime &day, const QDateTime &earliest, const QDateTime &target) const;
    // What a keyboard step writes: the step from `day`, clamped to `earliest`.
    std::optional<QDateTime> move(const QDateTime &day, const QDateTime &earliest, Step step) const;
    // The step of a key (Qt::Key), none for any other key.
    static std::optional<Step> step(int key);

private:
    Calendar m_calendar;
    QLocale m_locale;
};
