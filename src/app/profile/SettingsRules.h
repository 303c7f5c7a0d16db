#pragma once

// The rules of the three settings sheets (notifications, the digest's slot,
// a save's reminder), as pure functions of the records and of the clock and
// calendar they are given.

#include "api/Patch.h"
#include "api/Save.h"
#include "api/User.h"
#include "ui/Calendar.h"
#include "ui/DigestSlot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace settings {

// ---- Notifications ----

// One switch of the notifications sheet.
struct Channel
{
    bool NotifyPrefs::*key;
    std::optional<bool> MePatch::PrefsPatch::NotifyPatch::*field;
    QString label;
    // The second line; only the digest's depends on the slot.
    QString (*sub)(const DigestSlot &slot);
};

// The five channels, in the order of the rows.
const QList<Channel> &channels();

// The switches shown for a user: all on without a user or without
// preferences; from `nudges` (exactly "off" turns the four pushes off, the
// e-mail stays on) while the preferences carry no `notify`; else as stored.
NotifyPrefs switches(const std::optional<User> &user);

// The edit one switch sends: that channel alone.
MePatch::PrefsPatch::NotifyPatch notifyPatch(const Channel &channel, bool on);

// The slot the service holds: the record's preferences when the record has
// them, the standard slot otherwise; none while no record has loaded.
std::optional<DigestSlot> storedSlot(const std::optional<Me> &me);

// ---- Digest slot ----

// The hour chips, three rows: 6 … 11, 12 … 17, 18 … 22.
const QList<QList<int>> &hourRows();

// Whether confirming `slot` sends it: when it differs from the stored slot,
// and always while the stored slot is unknown.
bool slotSends(const DigestSlot &slot, const std::optional<DigestSlot> &stored);

// ---- Reminder ----

// The save's current moment: its `when` when that is a moment or a day;
// none for free text, no `when` or no save.
std::optional<QString> currentMoment(const std::optional<Save> &save);

// Where the sheet opens for a current moment: the moment itself, or a day at
// 9:00 local time, when that is still ahead of `now`; none otherwise (no
// moment, one that cannot be read, or one that has passed).
std::optional<QDateTime> openingMoment(const std::optional<QString> &current, const QDateTime &now,
                                       const Calendar &calendar);

// The minutes of a relative quick pick ("In 30 min", "In 1 hour",
// "In 3 hours"); none for any other label.
std::optional<int> relativeMinutes(const QString &label);

// `now` plus `minutes`, rounded up to the next whole minute.
QDateTime minutesAhead(const QDateTime &now, int minutes);

// The moment a press of the main button writes: a relative pick counted
// again from the press, any other choice as chosen; none when that moment is
// not ahead of the press (it is never written).
std::optional<QDateTime> pressMoment(const std::optional<QString> &chip, const QDateTime &at, const QDateTime &now);

// The main button's label.
QString remindLabel(const std::optional<QString> &chip, const QDateTime &at, const QDateTime &now,
                    const Calendar &calendar);

} // namespace settings
