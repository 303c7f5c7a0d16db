#include "Calendar.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {
constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
}

Calendar::Calendar(QTimeZone zone)
    : m_zone(std::move(zone))
{ }

Calendar Calendar::system()
{
    return Calendar(QTimeZone::systemTimeZone());
}

QDateTime Calendar::local(const QDateTime &instant) const
{
    if (!instant.isValid())
        return {}; // not the first instant of 1970
    return QDateTime::fromMSecsSinceEpoch(instant.toMSecsSinceEpoch(), m_zone);
}

QDate Calendar::day(const QDateTime &instant) const
{
    return local(instant).date();
}

QTime Calendar::time(const QDateTime &instant) const
{
    return local(instant).time();
}

int Calendar::weekday(const QDateTime &instant) const
{
    return weekday(day(instant));
}

int Calendar::weekday(QDate day)
{
    return day.dayOfWeek() % 7 + 1; // Qt counts Monday 1 … Sunday 7
}

int Calendar::offsetAt(qint64 msecs) const
{
    return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
}

QDateTime Calendar::at(QDate day, QTime time) const
{
    if (!day.isValid() || !time.isValid())
        return {};
    // The wall-clock reading as if it were UTC; the instant is this minus the
    // zone's offset at that instant. A day too far off for an instant (a day
    // either side included) has none.
    const QDateTime reading(day, time, Qt::UTC);
    if (!reading.isValid())
        return {};
    const qint64 wall = reading.toMSecsSinceEpoch();
    if (wall < std::numeric_limits<qint64>::min() + 2 * msPerDay
        || wall > std::numeric_limits<qint64>::max() - 2 * msPerDay)
        return {};

    // Offsets around that reading: a day either side covers any transition
    // that can touch it.
    std::array<int, 3> offsets{offsetAt(wall - msPerDay), offsetAt(wall), offsetAt(wall + msPerDay)};
    std::optional<qint64> first;
    for (int offset : offsets) {
        const qint64 candidate = wall - offset * 1000LL;
        if (offsetAt(candidate) == offset && (!first || candidate < *first))
            first = candidate; // the earlier of two readings in an overlap
    }
    if (first)
        return QDateTime::fromMSecsSinceEpoch(*first, Qt::UTC);

    // A gap: the reading does not exist. The first existing time after it is
    // the transition itself; find it between the readings with the larger
    // offset (before the transition) and the smaller one (after it).
    const auto [smallest, largest] = std::minmax_element(offsets.begin(), offsets.end());
    qint64 lo = wall - *largest * 1000LL; // before the transition
    qint64 hi = wall - *smallest * 1000LL; // at or after it
    const int before = offsetAt(lo);
    if (before == offsetAt(hi))
        return QDateTime::fromMSecsSinceEpoch(wall - before * 1000LL, Qt::UTC);
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        (offsetAt(mid) == before ? lo : hi) = mid;
    }
    return QDateTime::fromMSecsSinceEpoch(hi, Qt::UTC);
}
