#pragma once

// The rules shared by the project sheets, as pure functions: the pick grid's
// adaptive columns and its placeholder cells, the tone picker's swatches, and
// where the day picker starts.

#include "api/Project.h"
#include "api/Save.h"
#include "ui/Calendar.h"

#include <QDateTime>
#include <QList>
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

} // namespace SheetRules
