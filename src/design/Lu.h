#pragma once
// The design tokens: every colour, tone, radius, spacing, shadow, text style and
// spring of the interface, as process-wide constants. Turning them into drawn
// colours, fonts, shadows and animations is Appearance.h, LurraFonts.h, LuPainter.h and Spring.h.

#include <QColor>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// One sRGB colour, each component in 0…1.
struct RGBA
{
    double r = 0, g = 0, b = 0, a = 1;

    // A colour from a 0xRRGGBB value: each channel / 255, rounded to four places.
    static constexpr RGBA hex(std::uint32_t rgb, double alpha = 1.0)
    {
        return {channel(rgb >> 16), channel(rgb >> 8), channel(rgb), alpha};
    }
    QColor toColor() const { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
    friend constexpr bool operator==(const RGBA &, const RGBA &) = default;

private:
    static constexpr double channel(std::uint32_t v)
    {
        const double x = double(v & 0xFF) / 255.0;
        return double(static_cast<long long>(x * 10000.0 + 0.5)) / 10000.0;
    }
};

// A colour token: which of the two is shown follows the current appearance.
struct LuColor
{
    RGBA light;
    RGBA dark;
    constexpr const RGBA &resolve(bool isDark) const { return isDark ? dark : light; }
    QColor color(bool isDark) const { return resolve(isDark).toColor(); }
    friend constexpr bool operator==(const LuColor &, const LuColor &) = default;
};

// The colours of one tone: `a` the base fill, `b` the deeper stripe colour.
struct ToneColors
{
    LuColor a;
    LuColor b;
    friend constexpr bool operator==(const ToneColors &, const ToneColors &) = default;
};

// One layer of a shadow. A spread above zero makes the layer a hairline ring.
struct ShadowLayer
{
    double x = 0, y = 0, blur = 0, spread = 0;
    RGBA color;
    bool isRing() const { return spread > 0; }
    friend bool operator==(const ShadowLayer &, const ShadowLayer &) = default;
};

// A shadow token: layers applied in list order; empty means no shadow.
struct LuShadow
{
    std::vector<ShadowLayer> light;
    std::vector<ShadowLayer> dark;
    const std::vector<ShadowLayer> &resolve(bool isDark) const { return isDark ? dark : light; }
    friend bool operator==(const LuShadow &, const LuShadow &) = default;
};

// A text style. Sizes are in logical pixels (the points of the design).
struct TypeStyle
{
    int weight = 400;
    double size = 17;
    double lineHeight = 22;
    double tracking = 0;
    bool uppercase = false;

    // The space added between lines so that a line, naturally 1.2 × size,
    // reaches lineHeight; never negative.
    double lineSpacing() const;
    // The distance from one baseline to the next: 1.2 × size + lineSpacing().
    double linePitch() const { return 1.2 * size + lineSpacing(); }
    friend constexpr bool operator==(const TypeStyle &, const TypeStyle &) = default;
};

struct SpringSpec
{
    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    friend constexpr bool operator==(const SpringSpec &, const SpringSpec &) = default;
};

namespace Lu {

// (name, light, light alpha, dark, dark alpha) in declaration order.
#define LU_COLOR_TOKENS(X)                                                                                             \
    X(paper, 0xFFFFFF, 1, 0x161412, 1)                                                                                 \
    X(ink, 0x1B1917, 1, 0xF3F0EA, 1)                                                                                   \
    X(card, 0xFFFFFF, 1, 0x242120, 1)                                                                                  \
    X(edge, 0x1B1917, 0.07, 0x000000, 0)                                                                               \
    X(well, 0xF5F3EF, 1, 0x242120, 1)                                                                                  \
    X(onInk, 0xFFFFFF, 1, 0x242120, 1)                                                                                 \
    X(ember, 0xF0552B, 1, 0xF0552B, 1)                                                                                 \
    X(emberDark, 0xC8431C, 1, 0xFF8A63, 1)                                                                             \
    X(onEmber, 0x1B1917, 1, 0x1B1917, 1)                                                                               \
    X(tint, 0xFDEBE4, 1, 0x3A2520, 1)                                                                                  \
    X(secondary, 0x7B766E, 1, 0x9C968C, 1)                                                                             \
    X(dim, 0x2A2724, 1, 0x0B0A09, 1)                                                                                   \
    X(line, 0x1B1917, 0.12, 0xF3F0EA, 0.12)                                                                            \
    X(lineSoft, 0x1B1917, 0.08, 0xF3F0EA, 0.08)                                                                        \
    X(lineFaint, 0x1B1917, 0.06, 0xF3F0EA, 0.06)                                                                       \
    X(track, 0x1B1917, 0.08, 0xF3F0EA, 0.08)                                                                           \
    X(dash, 0x1B1917, 0.2, 0xF3F0EA, 0.2)                                                                              \
    X(dashSoft, 0x1B1917, 0.18, 0xF3F0EA, 0.18)                                                                        \
    X(ghost, 0x1B1917, 0.06, 0xF3F0EA, 0.06)                                                                           \
    X(faint, 0x1B1917, 0.05, 0xF3F0EA, 0.05)                                                                           \
    X(mute, 0x1B1917, 0.45, 0xF3F0EA, 0.45)                                                                            \
    X(dotOff, 0x1B1917, 0.1, 0xF3F0EA, 0.1)                                                                            \
    X(dotDim, 0x1B1917, 0.15, 0xF3F0EA, 0.15)                                                                          \
    X(dotFaint, 0x1B1917, 0.18, 0xF3F0EA, 0.18)                                                                        \
    X(placeholder, 0x1B1917, 0.3, 0xF3F0EA, 0.3)                                                                       \
    X(knob, 0xFFFFFF, 1, 0x242120, 1)                                                                                  \
    X(toggleOff, 0x1B1917, 0.15, 0xF3F0EA, 0.15)                                                                       \
    X(glass, 0xFFFFFF, 0.82, 0x242120, 0.85)                                                                           \
    X(glassSolid, 0xFFFFFF, 0.94, 0x242120, 0.96)                                                                      \
    X(badge, 0xFFFFFF, 0.85, 0x242120, 0.85)                                                                           \
    X(badgeFg, 0x1B1917, 1, 0xF3F0EA, 1)                                                                               \
    X(avatarBg, 0x1B1917, 1, 0xF3F0EA, 1)                                                                              \
    X(avatarFg, 0xFFFFFF, 1, 0x242120, 1)                                                                              \
    X(grabber, 0x1B1917, 0.15, 0xF3F0EA, 0.15)                                                                         \
    X(segOn, 0xFFFFFF, 1, 0xF3F0EA, 1)                                                                                 \
    X(segOnFg, 0x1B1917, 1, 0x242120, 1)                                                                               \
    X(zibInk, 0x1B1917, 1, 0x1B1917, 1)                                                                                \
    X(zibEmber, 0xF0552B, 1, 0xF0552B, 1)

namespace Colors {
#define LU_DECLARE_COLOR(name, l, la, d, da) inline constexpr LuColor name{RGBA::hex(l, la), RGBA::hex(d, da)};
LU_COLOR_TOKENS(LU_DECLARE_COLOR)
#undef LU_DECLARE_COLOR

struct Named
{
    const char *name;
    LuColor color;
};
// Every colour token with its name, in declaration order.
std::span<const Named> all();
// The token of that exact name, or nothing.
std::optional<LuColor> byName(QStringView name);
} // namespace Colors

enum class Tone { sage, clay, sand, blush, slate, olive };
inline constexpr std::array<Tone, 6> allTones{Tone::sage,  Tone::clay,  Tone::sand,
                                              Tone::blush, Tone::slate, Tone::olive};
ToneColors colors(Tone tone);
QString toneName(Tone tone);
// The tone whose name equals the text exactly (case-sensitive), or nothing.
std::optional<Tone> toneFromName(QStringView name);

namespace Radius {
inline constexpr double sm = 12, md = 16, lg = 20, xl = 24, sheet = 28, pill = 999;
}

namespace Space {
inline constexpr double s1 = 4, s2 = 8, s3 = 12, s4 = 16, s5 = 20, s6 = 24, s7 = 32, s8 = 40;
}

namespace Shadow {
extern const LuShadow card, soft, circle, floating, cta, lift, seg, knob, bubble, glow, emberCta, none;
struct Named
{
    const char *name;
    const LuShadow *shadow;
};
// Every shadow token with its name ("float" for `floating`), in declaration order.
std::span<const Named> all();
const LuShadow *byName(QStringView name);
} // namespace Shadow

namespace Text {
inline constexpr TypeStyle display{700, 34, 37, -0.6, false};
inline constexpr TypeStyle title{700, 20, 25, -0.3, false};
inline constexpr TypeStyle h2{600, 17, 22, 0, false};
inline constexpr TypeStyle body{400, 17, 24.5, 0, false};
inline constexpr TypeStyle bodyStrong{600, 17, 22, 0, false};
inline constexpr TypeStyle sub{400, 15, 20, 0, false};
inline constexpr TypeStyle subStrong{600, 15, 20, 0, false};
inline constexpr TypeStyle caption{400, 13, 17, 0, false};
inline constexpr TypeStyle captionStrong{600, 13, 17, 0, false};
inline constexpr TypeStyle micro{600, 11, 14, 0, false};
inline constexpr TypeStyle eyebrow{600, 11, 14, 0.6, true};
struct Named
{
    const char *name;
    TypeStyle style;
};
std::span<const Named> all();
} // namespace Text

namespace Motion {
// Control points x1, y1, x2, y2 of the cubic curve of eased transitions.
inline constexpr std::array<double, 4> ease{0.2, 0.8, 0.2, 1.0};
inline constexpr SpringSpec spring{0.9, 180, 18};
inline constexpr SpringSpec springSoft{1, 140, 22};
inline constexpr SpringSpec springBouncy{0.8, 200, 12};
} // namespace Motion

} // namespace Lu
