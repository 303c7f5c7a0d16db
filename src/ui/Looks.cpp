/*
 * Maps the state of a control to colour token names, sizes and label texts. The functions keep no
 * state and compare style, size and kind names as plain strings, so an unknown name raises no
 * error but falls through to the last return of its function.
 */
#include "ui/Looks.h"

#include "ui/Phrases.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace Looks {

Colors luChip(const QString &look, bool selected)
{
    // Unselected chips look alike whatever their look.
    if (!selected)
        return {u"card"_s, u"ink"_s, u"line"_s};
    if (look == u"when"_s)
        return {u"tint"_s, u"emberDark"_s, u"clear"_s};
    return {u"ink"_s, u"onInk"_s, u"clear"_s};
}

Colors chip(const QString &style, bool selected)
{
    if (style == u"seg"_s)
        return selected ? Colors{u"segOn"_s, u"segOnFg"_s, u"clear"_s} : Colors{u"clear"_s, u"secondary"_s, u"clear"_s};
    if (style == u"tint"_s)
        return selected ? Colors{u"tint"_s, u"emberDark"_s, u"tint"_s} : Colors{u"card"_s, u"secondary"_s, u"line"_s};
    return selected ? Colors{u"ink"_s, u"avatarFg"_s, u"ink"_s} : Colors{u"card"_s, u"ink"_s, u"line"_s};
}

double chipHeight(const QString &size, const QString &style)
{
    // The style changes the height only at size "md".
    if (size == u"md"_s)
        return style == u"seg"_s ? 32 : 40;
    if (size == u"compact"_s)
        return 32;
    return 36;
}

double chipPadding(const QString &size, bool hasIcon, bool flex)
{
    // Flex comes first, so size and icon no longer matter.
    if (flex)
        return 4;
    return size == u"md"_s && !hasIcon ? 16 : 14;
}

QString chipTextStyle(const QString &size, const QString &style)
{
    return size == u"md"_s && style != u"seg"_s ? u"subStrong"_s : u"captionStrong"_s;
}

Colors button(const QString &kind)
{
    if (kind == u"ember"_s)
        return {u"ember"_s, u"onEmber"_s, u"clear"_s};
    if (kind == u"secondary"_s)
        return {u"card"_s, u"ink"_s, u"line"_s};
    if (kind == u"ghost"_s)
        return {u"clear"_s, u"ink"_s, u"clear"_s};
    // Reached for "primary" and for any unknown kind.
    return {u"ink"_s, u"onInk"_s, u"clear"_s};
}

Colors pill(bool outline)
{
    return outline ? Colors{u"clear"_s, u"ink"_s, u"line"_s} : Colors{u"ink"_s, u"onInk"_s, u"clear"_s};
}

Colors circleButton(bool dark)
{
    return dark ? Colors{u"ink"_s, u"onInk"_s, u"clear"_s} : Colors{u"card"_s, u"ink"_s, u"clear"_s};
}

int avatarFontSize(double size)
{
    return int(std::round(0.36 * size));
}

double avatarRingWidth(double size)
{
    // The floor acts on small avatars: 40 gives 3, while 20 rounds to 1 and is raised to 1.5.
    return std::max(std::round(size / 14), 1.5);
}

int stackFontSize(double size)
{
    return int(std::round(0.34 * size));
}

double stackSpacing(double size)
{
    // A size of 28 gives -9, an overlap in whole units.
    return -std::round(0.32 * size);
}

QString avatarTone(const QString &id)
{
    // The index is a hash of the identifier modulo 6, so allTones needs at least six entries, and
    // reordering them recolours people.
    return Lu::toneName(Lu::allTones[std::size_t(Phrases::avatarToneIndex(id))]);
}

double clampedPct(double pct)
{
    // NaN fails every comparison, so std::clamp would hand it back unchanged.
    if (std::isnan(pct))
        return 0;
    return std::clamp(pct, 0.0, 1.0);
}

double ringFraction(qint64 acted, qint64 total)
{
    // Also covers a negative total. 5 of 4 gives 1.25.
    return total < 1 ? 0 : double(acted) / double(total);
}

QString ringCount(qint64 acted, qint64 total)
{
    return u"%1/%2"_s.arg(acted).arg(total);
}

QString ringLabel(qint64 acted, qint64 total)
{
    return u"%1 of %2 done"_s.arg(acted).arg(total);
}

int skeletonLines(int lines)
{
    return std::max(lines, 1);
}

double skeletonBarHeight(const TypeStyle &style)
{
    // Four fifths of the font size: 15 gives 12.
    return std::round(0.8 * style.size);
}

} // namespace Looks
