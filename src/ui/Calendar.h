#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

// A Gregorian calendar in one time zone. Instants are QDateTime values (any
// time spec); every field this calendar reads or builds is local to its zone.
//
// Building an instant from a local day and time follows one rule everywhere:
// a time that does not exist on that day (a daylight-saving gap) becomes the
// first time that does exist after it, and a time that occurs twice (a
// daylight-saving overlap) is the first of the two. QDateTime alone does
// neither (it gives an invalid value in a gap and the later time in an
// overlap), so at() resolves both itself.
class Calendar
{
public:
    explicit Calendar(QTimeZone zone);

    // The Gregorian calendar in the system's time zone, as it is right now.
    static Calendar system();

    const QTimeZone &zone() const { return m_zone; }

    // The instant as seen in this zone (invalid, and so an invalid day and
    // time, for an invalid instant).
    QDateTime local(const QDateTime &instant) const;
    QDate day(const QDateTime &instant) const;
    QTime time(const QDateTime &instant) const;
    // 1 = Sunday … 7 = Saturday.
    int weekday(const QDateTime &instant) const;
    static int weekday(QDate day);

    // The instant of a local day and time (see above); invalid for an
    // invalid day or time, or a day too far off to have an instant in
    // milliseconds of 64 bits. The result is in UTC.
    QDateTime at(QDate day, QTime time) const;
    QDateTime startOfDay(QDate day) const { return at(day, QTime(0, 0)); }

private:
    int offsetAt(qint64 msecs) const;

    QTimeZone m_zone;
};
