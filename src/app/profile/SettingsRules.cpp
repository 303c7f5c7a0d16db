/*
 * Computes what the settings sheets show and send. For notifications, a Channel's two member
 * pointers tie a row to its flag in NotifyPrefs and to the patch field that notifyPatch() fills.
 * For reminders, currentMoment() filters a save's text, openingMoment() turns it into a start time
 * still ahead, and pressMoment() settles the final time at the press.
 */
#include "app/profile/SettingsRules.h"

#include "ui/Dates.h"

using namespace Qt::StringLiterals;

namespace settings {

using NotifyPatch = MePatch::PrefsPatch::NotifyPatch;

const QList<Channel> &channels()
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // Channel::sub.
    static const QList<Channel> list{
        {&NotifyPrefs::digest, &NotifyPatch::digest, u"Weekly digest"_s,
         [](const DigestSlot &slot) { return u"Your three picks, "_s + slot.phrase(); }},
        {&NotifyPrefs::email, &NotifyPatch::email, u"Digest email"_s,
         [](const DigestSlot &) { return u"The same picks in your inbox"_s; }},
        {&NotifyPrefs::reminders, &NotifyPatch::reminders, u"Reminders you set"_s,
         [](const DigestSlot &) { return u"At the times you pick for saves and projects"_s; }},
        {&NotifyPrefs::streak, &NotifyPatch::streak, u"Streak nudge"_s,
         [](const DigestSlot &) { return u"On Saturdays, when your streak needs one done"_s; }},
        {&NotifyPrefs::shared, &NotifyPatch::shared, u"Shared projects"_s,
         [](const DigestSlot &) { return u"When someone joins a project you share"_s; }},
    };
    return list;
}

NotifyPrefs switches(const std::optional<User> &user)
{
    if (!user || !user->prefs)
        return {true, true, true, true, true};
    const Prefs &prefs = *user->prefs;
    // A stored notify wins over nudges, even when nudges is "off".
    if (prefs.notify)
        return *prefs.notify;
    const bool pushes = prefs.nudges != u"off"_s;
    return {pushes, pushes, pushes, pushes, true};
}

NotifyPatch notifyPatch(const Channel &channel, bool on)
{
    NotifyPatch patch;
    // An explicit false is still a value here, distinct from the empty optionals of the other
    // channels.
    patch.*channel.field = on;
    return patch;
}

std::optional<DigestSlot> storedSlot(const std::optional<Me> &me)
{
    if (!me)
        return std::nullopt;
    return DigestSlot::from(me->user.prefs);
}

const QList<QList<int>> &hourRows()
{
    static const QList<QList<int>> rows{{6, 7, 8, 9, 10, 11}, {12, 13, 14, 15, 16, 17}, {18, 19, 20, 21, 22}};
    return rows;
}

bool slotSends(const DigestSlot &slot, const std::optional<DigestSlot> &stored)
{
    return !stored || slot.weekday != stored->weekday || slot.hour != stored->hour;
}

std::optional<QString> currentMoment(const std::optional<Save> &save)
{
    if (!save || !(Dates::isMoment(save->when) || Dates::isYmd(save->when)))
        return std::nullopt;
    return save->when;
}

std::optional<QDateTime> openingMoment(const std::optional<QString> &current, const QDateTime &now,
                                       const Calendar &calendar)
{
    if (!current)
        return std::nullopt;
    std::optional<QDateTime> candidate;
    if (Dates::isMoment(current)) {
        candidate = Dates::moment(*current);
    } else if (const std::optional<QDateTime> day = Dates::date(*current, calendar)) {
        candidate = calendar.at(calendar.day(*day), QTime(Dates::remindHour, 0));
    }
    // A time equal to now counts as passed. Text that could not be read leaves the candidate empty
    // or invalid and ends here too.
    if (!candidate || !candidate->isValid() || *candidate <= now)
        return std::nullopt;
    return candidate;
}

std::optional<int> relativeMinutes(const QString &label)
{
    if (label == u"In 30 min"_s)
        return 30;
    if (label == u"In 1 hour"_s)
        return 60;
    if (label == u"In 3 hours"_s)
        return 180;
    return std::nullopt;
}

QDateTime minutesAhead(const QDateTime &now, int minutes)
{
    // Example: 10:00:20 plus 30 minutes is 10:30:20, which becomes 10:31:00, while 10:30:00
    // exactly would stay. From zero up, adding 59,999 ms before the division rounds up; below
    // zero, integer division already cuts towards zero, which is up, so -90,000 ms gives -60,000.
    const qint64 msecs = now.toMSecsSinceEpoch() + qint64(minutes) * 60'000;
    const qint64 minute = 60'000;
    // Ceiling to the minute, also before 1970.
    const qint64 whole = (msecs >= 0 ? (msecs + minute - 1) / minute : msecs / minute) * minute;
    return QDateTime::fromMSecsSinceEpoch(whole, QTimeZone::utc());
}

std::optional<QDateTime> pressMoment(const std::optional<QString> &chip, const QDateTime &at, const QDateTime &now)
{
    // A chip that is no relative pick gives no minutes, so its time comes from `at`, as it does
    // without a chip.
    const std::optional<int> minutes = chip ? relativeMinutes(*chip) : std::nullopt;
    // The moment is written to the minute, its seconds dropped.
    const QDateTime moment = minutes ? minutesAhead(now, *minutes) : at.addMSecs(-(at.toMSecsSinceEpoch() % 60'000));
    // Dropping the seconds can put a choice behind the clock: 12:34:50 pressed at 12:34:20 becomes
    // 12:34:00 and gives none.
    if (!moment.isValid() || moment <= now)
        return std::nullopt;
    return moment;
}

QString remindLabel(const std::optional<QString> &chip, const QDateTime &at, const QDateTime &now,
                    const Calendar &calendar)
{
    return u"Remind me "_s + (chip ? chip->toLower() : Dates::momentPhrase(at, now, calendar));
}

} // namespace settings
