/*
 * Builds the "when" suggestions of a new save from a given instant and zone, and picks the hint
 * for its note. Nothing here reads the clock, so equal arguments give equal chips.
 */
#include "When.h"

#include "Calendar.h"
#include "Dates.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace When {

QString isoMoment(const QDateTime &date, const QTimeZone &zone)
{
    const QDateTime local = Calendar(zone).local(date);
    const QDate day = local.date();
    const QTime time = local.time();
    const int offset = zone.offsetFromUtc(date);
    // The offset is in seconds: -12600 gives 210 minutes, printed as "-03:30". An offset under a
    // minute becomes zero and takes a plus, so "-00:00" cannot appear.
    const int minutes = std::abs(offset / 60);
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:00%s%02d:%02d", day.year(), day.month(), day.day(), time.hour(),
                             time.minute(), offset < -59 ? "-" : "+", minutes / 60, minutes % 60);
}

QList<WhenChip> chips(const QDateTime &now, const QTimeZone &zone)
{
    const Calendar calendar(zone);
    const QDate today = calendar.day(now);
    QList<WhenChip> chips{
        {u"Payday"_s, u"Payday"_s, false},
        {u"This weekend"_s, u"This weekend"_s, false},
    };
    // Before 18:00, 19:00 is still over an hour ahead.
    if (calendar.time(now).hour() < 18) {
        chips.append({u"Tonight"_s, isoMoment(calendar.at(today, QTime(19, 0)), zone), true});
    } else {
        // One hour on, back to the start of its minute.
        const QDateTime later = now.addSecs(3600);
        const QTime local = calendar.time(later);
        // At 18:20:45.300, later is 19:20:45.300; taking off 45300 ms leaves 19:20:00.
        const QDateTime whole = later.addMSecs(-(local.second() * 1000LL + local.msec()));
        chips.append({u"In 1 hour"_s, isoMoment(whole, zone), true});
    }
    chips.append({u"Tomorrow"_s, isoMoment(calendar.at(today.addDays(1), QTime(Dates::remindHour, 0)), zone), true});
    return chips;
}

QString notePlaceholder(const std::optional<QString> &intent)
{
    // An absent intent equals none of these words and gets the last text.
    if (intent == u"Buy"_s)
        return u"e.g. for the balcony"_s;
    if (intent == u"Visit"_s)
        return u"e.g. with Maya in spring"_s;
    if (intent == u"Try"_s)
        return u"e.g. a slow Sunday"_s;
    if (intent == u"Inspire"_s)
        return u"e.g. bedroom colours"_s;
    return u"Add a note"_s;
}

} // namespace When

size_t qHash(const WhenChip &chip, size_t seed) noexcept
{
    // Hashes the same fields that equality compares, so equal chips hash alike.
    return qHashMulti(seed, chip.label, chip.value, chip.moment);
}
