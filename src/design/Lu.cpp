/*
 * Holds the parts of the design tokens that can't live as plain constants in the header: lookup
 * tables, shadow layers and the line spacing rule. Colour, tone and shadow names are found by an
 * exact, case-sensitive walk through a small table, and an unknown name gives an empty result
 * instead of a default. The all() functions hand out views of static tables, so callers may keep
 * them but never own them.
 */
#include "design/Lu.h"

#include <algorithm>
#include <cmath>

double TypeStyle::lineSpacing() const
{
    // Body text (size 17, line height 24.5) gets 24.5 - 20.4 = 4.1; display (34, 37) would get
    // -3.8 and is held at 0. A NaN also ends as 0.
    const double extra = lineHeight - 1.2 * size;
    return std::isnan(extra) ? 0.0 : std::max(0.0, extra);
}

namespace Lu {

namespace Colors {
namespace {
// Built from the same macro list as the constants, so a token added there appears here under its
// own spelling and in the same order.
constexpr Named table[] = {
#define LU_NAMED_COLOR(name, l, la, d, da) {#name, name},
    LU_COLOR_TOKENS(LU_NAMED_COLOR)
#undef LU_NAMED_COLOR
};
} // namespace

std::span<const Named> all()
{
    return table;
}

std::optional<LuColor> byName(QStringView name)
{
    for (const auto &entry : table) {
        if (name == QLatin1String(entry.name))
            return entry.color;
    }
    return std::nullopt;
}
} // namespace Colors

namespace {
struct ToneEntry
{
    Tone tone;
    const char *name;
    ToneColors colors;
};
// The rows must stand in the order of the Tone enum, because colors() and toneName() use the enum
// value as the index.
constexpr ToneEntry tones[] = {
    {Tone::sage, "sage", {{RGBA::hex(0xDCE3D8), RGBA::hex(0x3A423A)}, {RGBA::hex(0xD3DCCE), RGBA::hex(0x333A33)}}},
    {Tone::clay, "clay", {{RGBA::hex(0xE9DACF), RGBA::hex(0x4A3D35)}, {RGBA::hex(0xE1CFC3), RGBA::hex(0x42362E)}}},
    {Tone::sand, "sand", {{RGBA::hex(0xEBE3D3), RGBA::hex(0x46412F)}, {RGBA::hex(0xE3D9C6), RGBA::hex(0x3E3A2A)}}},
    {Tone::blush, "blush", {{RGBA::hex(0xEEDDD9), RGBA::hex(0x4A3A38)}, {RGBA::hex(0xE6D1CC), RGBA::hex(0x423331)}}},
    {Tone::slate, "slate", {{RGBA::hex(0xDADEE3), RGBA::hex(0x383C42)}, {RGBA::hex(0xD0D5DB), RGBA::hex(0x31353B)}}},
    {Tone::olive, "olive", {{RGBA::hex(0xE0E1D0), RGBA::hex(0x40412F)}, {RGBA::hex(0xD6D7C4), RGBA::hex(0x393A2A)}}},
};
} // namespace

ToneColors colors(Tone tone)
{
    // There is no range check: a value cast from an integer outside the enum would read past the
    // table.
    return tones[int(tone)].colors;
}

QString toneName(Tone tone)
{
    return QString::fromLatin1(tones[int(tone)].name);
}

std::optional<Tone> toneFromName(QStringView name)
{
    for (const auto &entry : tones) {
        if (name == QLatin1String(entry.name))
            return entry.tone;
    }
    return std::nullopt;
}

namespace Shadow {
namespace {
constexpr RGBA inkAt(double a)
{
    return RGBA::hex(0x1B1917, a);
}
constexpr RGBA blackAt(double a)
{
    return RGBA::hex(0x000000, a);
}
constexpr RGBA emberAt(double a)
{
    return RGBA::hex(0xF0552B, a);
}
ShadowLayer ring(RGBA c)
{
    // The spread of 1 is what makes isRing() true; drop() leaves it at 0 and so gives a blurred
    // layer.
    return {0, 0, 0, 1, c};
}
ShadowLayer drop(double x, double y, double blur, RGBA c)
{
    return {x, y, blur, 0, c};
}
} // namespace

// These tokens hold vectors and are therefore built at program start; static initialisers in other
// source files can't rely on them being filled yet. The dark list has no ring.
const LuShadow card{{ring(inkAt(0.07)), drop(0, 1, 2, inkAt(0.04)), drop(0, 8, 24, inkAt(0.06))},
                    {drop(0, 1, 2, blackAt(0.04)), drop(0, 8, 24, blackAt(0.06))}};
const LuShadow soft{{ring(inkAt(0.07)), drop(0, 1, 2, inkAt(0.04)), drop(0, 4, 12, inkAt(0.05))},
                    {drop(0, 1, 2, blackAt(0.04)), drop(0, 4, 12, blackAt(0.05))}};
const LuShadow circle{{ring(inkAt(0.07)), drop(0, 1, 3, inkAt(0.07)), drop(0, 3, 10, inkAt(0.06))},
                      {drop(0, 1, 3, blackAt(0.07)), drop(0, 3, 10, blackAt(0.06))}};
const LuShadow floating{{ring(inkAt(0.07)), drop(0, 1, 2, inkAt(0.06)), drop(0, 10, 30, inkAt(0.14))},
                        {drop(0, 1, 2, blackAt(0.06)), drop(0, 10, 30, blackAt(0.14))}};
const LuShadow cta{{drop(0, 10, 30, inkAt(0.2))}, {drop(0, 10, 30, blackAt(0.2))}};
const LuShadow lift{{ring(inkAt(0.07)), drop(0, -1, 2, inkAt(0.04)), drop(0, -14, 40, inkAt(0.12))},
                    {drop(0, -1, 2, blackAt(0.04)), drop(0, -14, 40, blackAt(0.12))}};
const LuShadow seg{{ring(inkAt(0.07)), drop(0, 1, 3, inkAt(0.1))}, {drop(0, 1, 3, blackAt(0.4))}};
const LuShadow knob{{drop(0, 1, 3, inkAt(0.2))}, {drop(0, 1, 3, blackAt(0.2))}};
// The light list is empty, so this token draws something in the dark appearance only.
const LuShadow bubble{{}, {drop(0, 1, 2, blackAt(0.04)), drop(0, 4, 12, blackAt(0.05))}};
const LuShadow glow{{drop(0, 16, 40, emberAt(0.25))}, {drop(0, 16, 40, emberAt(0.25))}};
const LuShadow emberCta{{drop(0, 10, 28, emberAt(0.3))}, {drop(0, 10, 28, emberAt(0.3))}};
const LuShadow none{{}, {}};

namespace {
// Stores addresses, not copies, so a lookup returns the token itself. The name "float" differs
// from its variable because float is a C++ keyword.
const Named table[] = {
    {"card", &card},     {"soft", &soft}, {"circle", &circle},     {"float", &floating},
    {"cta", &cta},       {"lift", &lift}, {"seg", &seg},           {"knob", &knob},
    {"bubble", &bubble}, {"glow", &glow}, {"emberCta", &emberCta}, {"none", &none},
};
} // namespace

std::span<const Named> all()
{
    return table;
}

const LuShadow *byName(QStringView name)
{
    for (const auto &entry : table) {
        if (name == QLatin1String(entry.name))
            return entry.shadow;
    }
    return nullptr;
}
} // namespace Shadow

namespace Text {
namespace {
constexpr Named table[] = {
    {"display", display},     {"title", title},           {"h2", h2},
    {"body", body},           {"bodyStrong", bodyStrong}, {"sub", sub},
    {"subStrong", subStrong}, {"caption", caption},       {"captionStrong", captionStrong},
    {"micro", micro},         {"eyebrow", eyebrow},
};
} // namespace
std::span<const Named> all()
{
    return table;
}
} // namespace Text

} // namespace Lu
