#pragma once

// The rules shared by the project sheets, as pure functions: the pick grid's
// adaptive columns and its placeholder cells, the tone picker's swatches, and
// where the day picker starts.

#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "ui/Calendar.h"
#include "ui/DigestSlot.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace SheetRules {

// ---- Pick grid ----
// Columns at least 150 wide, 12 apart, as many as fit; rows 12 apart.
inline constexpr double pickMinWidth = 150;
inline constexpr double pickSpacing = 12;
inline constexpr double pickPictureHeight = 120;

struct PickColumns
{
    int count = 1;
    double cellWidth = 0; // every column's width
    bool operator==(const PickColumns &) const = default;
};
// The columns for a grid `width` wide: at least one, which takes the whole
// width even when that is under the minimum.
PickColumns pickColumns(double width);

// What a pick tile shows of a save (PickTile.qml's `face`): title, meta,
// tone, label, picture (a URL, empty for none), topAligned (a picture save is
// pinned to its top), badge ("in " + the other project's name, empty without
// one), badgeTone (that project's tone, sage when it is none of the six) and
// accessibleName (the title, with ", in " + the project's name).
QVariantMap pickTileFace(const Save &save, const std::optional<Project> &otherProject);

// One cell of the placeholder grid.
struct SkeletonCell
{
    QString tone;
    int titleLines = 1;
    double titleLastWidth = 104; // the width of the title's last line
    bool operator==(const SkeletonCell &) const = default;
};
// The eight cells of the placeholder grid, in order.
QList<SkeletonCell> pickSkeleton();

// ---- Tone picker ----
// The swatches in order: the six tone names.
QStringList swatches();
// What a swatch is called aloud: its name capitalised ("Sage").
QString swatchName(const QString &tone);

// ---- Day picker ----
// The day the picker opens on, as a day string: `value` when it is a day
// that is today or later, else the first quick day; none when the quick
// days are empty (the picker then keeps the day it had).
std::optional<QString> startingDay(const std::optional<QString> &value, const QDateTime &now, const Calendar &calendar);

// ---- New project and name-project sheets ----
// A project name holds at most this many user-perceived characters.
inline constexpr qsizetype nameCap = 60;
// The name with spaces and tabs trimmed from both ends (line breaks stay).
QString trimName(const QString &name);
// The typed name cut to its first 60 characters when it is longer.
QString capName(const QString &name);
// The trimmed name, or "Garden" when nothing is left.
QString cleanName(const QString &name);

// The date chips with a fixed day ("No date", "In 2 weeks", "In a month")
// and the chip that opens the day picker.
QStringList presetChips();
inline const QString pickChip = QStringLiteral("Pick a date");
// The day a preset chip sets: 14 or 30 days from today; none for "No date".
std::optional<QString> presetDay(const QString &chip, const QDateTime &now, const Calendar &calendar);
// The line under the date chips, with its full stop.
QString dateHint(const std::optional<QString> &dueDay, bool remindersOn, const QDateTime &now,
                 const Calendar &calendar);

// The create request of the new-project sheet: the clean name (60 at most),
// the tone, the day's midnight in the zone as `dueAt`, and the picks; no
// `dueAt` without a day and no `saveIds` without picks.
NewProject newProjectBody(const QString &name, const QString &tone, const std::optional<QString> &dueDay,
                          const QSet<QString> &selected, const Calendar &calendar);

// What the mascot says over the pick grid.
struct PickState
{
    bool prepickDone = false;
    qsizetype items = 0; // saves in the unsorted list
    bool initial = true; // the list has not loaded yet
    qsizetype picked = 0; // the selection's size
    qsizetype prepicked = 0; // the service's suggestions
};
QString pickMessage(const PickState &state);
// "Create with 3 saves"; "Create empty project" with none picked.
QString pickCreateLabel(qsizetype picked);

// The summary's explanation: "3 saves moved in. Zib picks from here for your
// Sunday digest."
QString summaryExplanation(qint64 saves, const DigestSlot &slot);

// A heading of a name and what follows it ("Garden" and " is ready") that
// wraps in `font` at `width` to at most `lines` lines: whole when it fits,
// else the name cut at a character and ended with "…" so that what follows
// still shows ("A garden of tomatoes, beans, herbs and a… is ready").
QString fitHeading(const QString &name, const QString &after, const QFont &font, double width, int lines);

// The name-project sheet's create button: "Create project" for a blank name,
// else the trimmed name in curly quotes, cut to 22 characters and "…".
QString nameCreateLabel(const QString &name);
// Its suggested names, in order.
QStringList nameSuggestions();

} // namespace SheetRules
