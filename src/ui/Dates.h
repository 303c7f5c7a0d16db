#pragma once

#include "Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The rules that turn instants, days and the "when" of a save into English
// words, tell what a reminder will do and offer quick choices of a time.
// Every rule is a pure function: the caller passes the current instant and the
// calendar (normally Dates::calendar()). The words never depend on the
// locale.
//
// A save's "when" is a day ("2026-01-05"), a moment (ISO 8601 local time with
// its offset, "2026-01-05T09:00:00+01:00") or free text shown as it stands.
namespace Dates {

// The hour (local time) at which a day's reminder fires.
inline constexpr int remindHour = 9;

struct Due
{
    QString label;
    QString phrase; // the form used inside a sentence
    bool overdue = false;
    bool soon = false;
    bool operator==(const Due &) const = default;
};

// What a save's reminder will do.
enum class Reminder { on, today, past, off };

struct QuickPick
{
    QString label;
    QDateTime date;
    bool operator==(const QuickPick &) const = default;
};

struct QuickDay
{
    QString label;
    QString ymd;
    bool operator==(const QuickDay &) const = default;
};

// A new Gregorian calendar in the system's current time zone.
Calendar calendar();

// Day strings: years 1 to 9999.
QString ymd(const QDateTime &date, const Calendar &calendar);
std::optional<QDateTime> date(const QString &ymd, const Calendar &calendar);
bool isYmd(const std::optional<QString> &s);
QString addDays(const QString &ymd, int n, const Calendar &calendar);
// Days from now's day to the day (0 for a string that is no day).
qint64 daysUntil(const QString &ymd, const QDateTime &now, const Calendar &calendar);
// How long from now until a second past the start of the next day, for
// labels that say a day relative to today; an hour when the calendar cannot
// say.
qint64 msUntilNextDay(const QDateTime &now, const Calendar &calendar);

// Moment strings.
bool isMoment(const std::optional<QString> &s);
std::optional<QDateTime> moment(const QString &s);

// Words for days and times.
QString clock(const QDateTime &date, const Calendar &calendar);
QString weekday(const QDateTime &date, const Calendar &calendar);
QString dayTime(const QDateTime &date, const Calendar &calendar);
QString shortDay(const QString &ymd, const QDateTime &now, const Calendar &calendar);
QString prettyDay(const QString &ymd, const QDateTime &now, const Calendar &calendar);
QString prettyMoment(const QString &s, const QDateTime &now, const Calendar &calendar);
QString momentPhrase(const QDateTime &date, const QDateTime &now, const Calendar &calendar);
std::optional<QString> whenText(const std::optional<QString> &when, const QDateTime &now, const Calendar &calendar);

// Due dates.
QString dueAt(const QString &day, const Calendar &calendar);
std::optional<Due> dueText(const std::optional<QDateTime> &date, const QDateTime &now, const Calendar &calendar);

// Reminders.
bool morningAhead(const QString &ymd, const QDateTime &now, const Calendar &calendar);
Reminder saveReminder(const QString &when, bool remindersOn, const QDateTime &now, const Calendar &calendar);
std::optional<QString> reminderText(const std::optional<QDateTime> &remindAt, const QDateTime &now,
                                    const Calendar &calendar);
QString whenHint(const QString &when, bool remindersOn, const QDateTime &now, const Calendar &calendar);
QString whenCaption(const std::optional<QString> &when, const std::optional<QDateTime> &remindAt, bool remindersOn,
                    const QDateTime &now, const Calendar &calendar);
QString projectRemindHint(const QString &ymd, bool remindersOn, const QDateTime &now, const Calendar &calendar);

// Distances.
QString nearMoment(const QDateTime &date, const QDateTime &now, const Calendar &calendar);
QString nearDay(const QString &ymd, const QDateTime &now, const Calendar &calendar);
QString distance(const QString &to, const QDateTime &now, const Calendar &calendar);

// Quick choices.
QList<QuickPick> quickMoments(const QDateTime &now, const Calendar &calendar);
QList<QuickDay> quickDays(const QDateTime &now, const Calendar &calendar);

// Names shared with other rules: weekday 1 = Sunday … 7 = Saturday.
QString fullWeekdayName(int weekday);
QString shortWeekdayName(int weekday);

size_t qHash(const QuickPick &pick, size_t seed = 0) noexcept;

} // namespace Dates
