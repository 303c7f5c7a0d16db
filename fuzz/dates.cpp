// Date strings from the service and from the person: the API's date coding and
// the day and moment strings of a save's "when", read against a fixed instant
// in a zone with daylight saving time.

#include "FuzzCheck.h"

#include "api/DecodingError.h"
#include "api/JSONCoding.h"
#include "ui/Calendar.h"
#include "ui/Dates.h"

#include <QTimeZone>

#include <cstdint>

namespace {

void apiDate(const QString &text)
{
    const std::optional<QDateTime> date = json::parseDate(text);
    if (!date)
        return;
    FUZZ_CHECK(date->isValid(), "a read date is a valid instant");
    // The written form has four digits of year in UTC: an offset can carry a date
    // read at either end of that range out of it, and then it cannot be written.
    static const QDateTime first = *json::parseDate(u"0000-01-01T00:00:00Z");
    static const QDateTime last = *json::parseDate(u"9999-12-31T23:59:59.999Z");
    QString written;
    try {
        written = json::formatDate(*date);
    } catch (const EncodingError &) {
        FUZZ_CHECK(*date < first || *date > last, "a read date within the written range can be written");
        return;
    }
    const std::optional<QDateTime> back = json::parseDate(written);
    FUZZ_CHECK(back.has_value(), "a written date reads back");
    const qint64 ms = date->toMSecsSinceEpoch();
    const qint64 wholeSeconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    FUZZ_CHECK(back->toMSecsSinceEpoch() == wholeSeconds * 1000, "a written date keeps its whole seconds");
}

void uiDate(const QString &text)
{
    static const Calendar calendar(QTimeZone("Europe/Berlin").isValid() ? QTimeZone("Europe/Berlin")
                                                                        : QTimeZone::utc());
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1767603600, Qt::UTC); // 2026-01-05 10:00 in Berlin

    const std::optional<QDateTime> day = Dates::date(text, calendar);
    if (Dates::isYmd(text) && day)
        FUZZ_CHECK(Dates::ymd(*day, calendar) == text, "a day string reads as its own day");
    Dates::addDays(text, 1, calendar);
    Dates::daysUntil(text, now, calendar);
    Dates::shortDay(text, now, calendar);
    Dates::prettyDay(text, now, calendar);
    Dates::nearDay(text, now, calendar);
    Dates::distance(text, now, calendar);
    Dates::dueAt(text, calendar);
    Dates::morningAhead(text, now, calendar);
    Dates::projectRemindHint(text, true, now, calendar);

    Dates::isMoment(text);
    Dates::prettyMoment(text, now, calendar);
    Dates::whenText(text, now, calendar);
    Dates::saveReminder(text, true, now, calendar);
    Dates::whenHint(text, true, now, calendar);
    Dates::whenCaption(text, std::nullopt, true, now, calendar);

    if (const std::optional<QDateTime> moment = Dates::moment(text)) {
        FUZZ_CHECK(moment->isValid(), "a read moment is a valid instant");
        Dates::ymd(*moment, calendar);
        Dates::clock(*moment, calendar);
        Dates::weekday(*moment, calendar);
        Dates::dayTime(*moment, calendar);
        Dates::momentPhrase(*moment, now, calendar);
        Dates::nearMoment(*moment, now, calendar);
        Dates::dueText(*moment, now, calendar);
        Dates::reminderText(*moment, now, calendar);
        Dates::whenCaption(text, *moment, true, now, calendar);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    apiDate(text);
    uiDate(text);
    return 0;
}
