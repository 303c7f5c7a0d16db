#pragma once
// What the shared controls look like in each state, as data: which colour
// tokens (by name, as Lu.colors knows them) fill, write and outline a chip or
// button, and the sizes and counts of chips, avatars, progress displays and
// text placeholders. The QML components only draw what these say.

#include "design/Lu.h"

#include <QString>

namespace Looks {

// Colour token names; "clear" is the fully transparent colour.
struct Colors
{
    QString background;
    QString foreground;
    QString border;
    bool operator==(const Colors &) const = default;
};

// The capture chip (LuChip): look "standard" or "when".
Colors luChip(const QString &look, bool selected);
// The chip of the screens (Chip): style "ink", "tint" or "seg".
Colors chip(const QString &style, bool selected);
// Its fixed height: size "sm" 36, "md" 40 (32 for "seg"), "compact" 32.
double chipHeight(const QString &size, const QString &style);
// Its horizontal padding.
double chipPadding(const QString &size, bool hasIcon, bool flex);
// Its text style: subStrong for "md" (not "seg"), captionStrong otherwise.
QString chipTextStyle(const QString &size, const QString &style);
// The standard button (kind "primary", "ember", "secondary", "ghost").
Colors button(const QString &kind);
// The pill button.
Colors pill(bool outline);
// The round button.
Colors circleButton(bool dark);

// Avatars: the initials' size, the ring's width and the fill's tone.
int avatarFontSize(double size);
double avatarRingWidth(double size);
int stackFontSize(double size);
// The space between stacked avatars (negative: they overlap by about a third).
double stackSpacing(double size);
// The tone name of a person's avatar, from the identifier alone.
QString avatarTone(const QString &id);

// Progress: a bar's stored value, and a ring's fraction (0 without a total,
// not clamped above 1).
double clampedPct(double pct);
double ringFraction(qint64 acted, qint64 total);
QString ringCount(qint64 acted, qint64 total);
QString ringLabel(qint64 acted, qint64 total);

// The text placeholder: lines (at least one) and the height of one bar for a
// text style.
int skeletonLines(int lines);
double skeletonBarHeight(const TypeStyle &style);

// The switch's knob spring: mass 1, stiffness 220, damping 16.
inline constexpr SpringSpec toggleSpring{1, 220, 16};

} // namespace Looks
