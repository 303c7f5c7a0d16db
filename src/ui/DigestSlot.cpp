/*
 * Turns a weekday and hour into the wordings shown for the digest, with one twelve-hour formatter
 * beneath them all.
 */
#include "DigestSlot.h"

#include "Dates.h"

#include "api/User.h"

#include <QHashFunctions>

using namespace Qt::StringLiterals;

namespace {

QString twelveHour(qint64 hour, const QString &separator)
{
    // Adding 11 before the modulo makes both 0 and 12 read as 12: hour 0 gives 11 % 12 + 1 = 12
    // AM, hour 13 gives 24 % 12 + 1 = 1 PM.
    return QString::number((hour + 11) % 12 + 1) + separator + (hour < 12 ? u"AM"_s : u"PM"_s);
}

} // namespace

DigestSlot DigestSlot::from(const std::optional<Prefs> &prefs)
{
    if (!prefs)
        return standard();
    return {prefs->digestWeekday, prefs->digestHour};
}

QString DigestSlot::day() const
{
    return Dates::fullWeekdayName(weekday >= 0 && weekday <= 6 ? int(weekday) + 1 : 1);
}

QString DigestSlot::hourLabel(qint64 hour)
{
    return twelveHour(hour, u" "_s);
}

QString DigestSlot::when() const
{
    return day() + u' ' + twelveHour(hour, u":00 "_s);
}

QString DigestSlot::label() const
{
    return day() + u"s, "_s + twelveHour(hour, u":00 "_s);
}

QString DigestSlot::phrase() const
{
    return day() + u"s at "_s + hourLabel(hour);
}

size_t qHash(const DigestSlot &slot, size_t seed) noexcept
{
    return qHashMulti(seed, slot.weekday, slot.hour);
}
