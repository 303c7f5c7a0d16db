/*
 * Works out how each chapter looks at a given moment, from fixed demo texts and a clock value
 * alone. The frame functions fill a plain struct with opacities, positions and scales, and the
 * painter draws from it. Nothing is remembered between calls except constant tables built on first
 * use, so moments can be asked for in any order. Several times and places are written out in more
 * than one function, such as the landing at 3.78 or the button press at 2.18, and must be changed
 * together.
 */
#include "app/reel/ReelScenes.h"

#include "app/reel/ReelMath.h"

#include <cmath>

using namespace Qt::StringLiterals;
using std::numbers::pi;

namespace Reel {

// ---- The library scene -----------------------------------------------------

const DemoProduct &demoProduct()
{
    static const DemoProduct product{u"Marlow sofa in oatmeal"_s, u"fernhouse.com/p/marlow-sofa"_s, u"fernhouse.com"_s,
                                     u"Fernhouse"_s, u"$499"_s};
    return product;
}

// The height of 116 is tied to other numbers: with 40 for the texts and a gap of 14 it makes the
// 170 that columnDrop opens, and captureAt aims at the centre of that slot.
TileData demoTile()
{
    const DemoProduct &p = demoProduct();
    return {p.title, p.retailer + u" · "_s + p.price, u"Buy"_s, Lu::Tone::sand, 116, u"sofa"_s};
}

const std::array<std::array<TileData, 3>, 3> &libraryTiles()
{
    using Lu::Tone;
    static const std::array<std::array<TileData, 3>, 3> tiles{{
        {{
            {u"Nakasu Noodle Stand"_s, u"Fukuoka · Daily 24 hours"_s, u"Visit"_s, Tone::clay, 124, u"ramen"_s},
            {u"Chocolate chip cookies"_s, u"Hearth Kitchen · 40 min"_s, u"Try"_s, Tone::sand, 96, u"cookies"_s},
            {u"Tram 28"_s, u"Lisbon · From Martim Moniz"_s, u"Visit"_s, Tone::slate, 118, u"tram"_s},
        }},
        {{
            {u"Lounge Chair No. 4"_s, u"Halden Studio · Modernist design"_s, u"Inspire"_s, Tone::slate, 148,
             u"chair"_s},
            {u"Pan-seared steak"_s, u"Simmer & Salt · 20 min"_s, u"Try"_s, Tone::blush, 100, u"steak"_s},
            {u"Linen duvet"_s, u"Loomwell · $289"_s, u"Buy"_s, Tone::sage, 120, u"duvet"_s},
        }},
        {{
            {u"Fushimi Inari"_s, u"Kyoto · Open 24 hours"_s, u"Visit"_s, Tone::olive, 110, u"shrine"_s},
            {u"Aurel Tunebuds"_s, u"Aurel · $249"_s, u"Buy"_s, Tone::sage, 92, u"tunebuds"_s},
            {u"Bauhaus Dessau"_s, u"Dessau · 1925–26"_s, u"Inspire"_s, Tone::sand, 140, u"building"_s},
        }},
    }};
    return tiles;
}

const std::array<QString, 5> &librarySegments()
{
    static const std::array<QString, 5> items{u"All"_s, u"Buy"_s, u"Visit"_s, u"Try"_s, u"Inspire"_s};
    return items;
}

// A cubic that overshoots before it settles: c runs from -1 at x = 3.38, giving 0, to 0 at x =
// 3.88, giving 170. In between, near x = 3.74, it peaks at about 173.
double columnDrop(double x)
{
    const double c = clamp01(2 * (x - 3.38)) - 1;
    return 170 * (1 + 1.7 * c * c * c + 0.7 * c * c);
}

// Changes at 3.78, the moment captureAt begins the tile's landing pulse.
int libraryCount(double x)
{
    return x >= 3.78 ? 9 : 8;
}

// Half a sine wave over 0.3 seconds, peaking at 1.08 when x = 3.93. The min() holds it at the end
// of that half wave; without it the line would go on swelling and shrinking.
double countScale(double x)
{
    if (!(x >= 3.78))
        return 1;
    return 1 + 0.08 * std::sin(pi * std::min((x - 3.78) / 0.3, 1.0));
}

// Adds up the tiles above, each its picture plus 40 for the texts and a gap of 14. Column 1, row 2
// gives 116 + 202 + 154 = 472. The column step of 503/3 is tileWidth plus 12. The indices are not
// checked.
QPointF tileTopLeft(int column, int row, double drop)
{
    const auto &col = libraryTiles()[size_t(column)];
    double y = 116;
    for (int r = 0; r < row; ++r)
        y += col[size_t(r)].image + 40 + 14;
    if (column == 0)
        y += drop;
    return {24 + (503.0 / 3) * column, y};
}

// ---- The capture chapter ---------------------------------------------------

const std::array<QString, 3> &keycaps()
{
    // The default hot key as this desktop writes it.
    static const std::array<QString, 3> caps{u"Ctrl"_s, u"Alt"_s, u"K"_s};
    return caps;
}

const std::array<QString, 4> &intents()
{
    static const std::array<QString, 4> list{u"Buy"_s, u"Visit"_s, u"Try"_s, u"Inspire"_s};
    return list;
}

CaptureFrame captureAt(double p)
{
    CaptureFrame f;
    // The max() keeps the opacity from going below 0 once the second term outgrows the first.
    f.veil = 0.16 * std::max(0.0, easeOut(p, 0.90, 0.25) - clamp01((p - 3.10) / 0.30));
    f.keycaps = easeOut(p, 0.30, 0.18) * fall(p, 0.92, 0.18);
    f.keycapsScale = 0.85 + 0.15 * back(1.4, p, 0.30, 0.35);
    f.press = pulse(p, 0.62, 0.24);
    // The panel's exit, from 3.12 to 3.28: it shrinks by 6% and fades as the tile appears, and
    // panel turns false once e reaches 1.
    const double e = clamp01((p - 3.12) / 0.16);
    f.panel = p > 0.9 && e < 1;
    f.panelScale = (0.9 + 0.1 * back(1.2, p, 0.92, 0.42)) * (1 - 0.06 * e);
    f.panelOpacity = (1 - e) * easeOut(p, 0.92, 0.15);
    f.tile = easeOut(p, 3.12, 0.12);
    const double m = easeInOut(p, 3.18, 0.60);
    f.flight = m;
    // Flies from the middle of the content area to (252.8, 194), the centre of column 0's top slot
    // in window coordinates: 151 + 24 + half a tile, and 116 + half of 156. The sine adds an arc
    // of 50 points that vanishes at both ends.
    f.tileCentre = {contentCentre - (503.0 / 3) * m, 214 - 20 * m - 50 * std::sin(pi * m)};
    // Squashes the tile on landing: the width grows by up to 4% while the height shrinks by as
    // much.
    const double q = 0.04 * pulse(p, 3.78, 0.24);
    const double s = 1.12 - 0.12 * m;
    f.tileScaleX = s * (1 + q);
    f.tileScaleY = s * (1 - q);
    f.backing = 1 - m;
    f.tileShadow = m < 1;
    f.read = easeOut(p, 4.20, 0.35);
    // Negative until the sparks begin, which sparksShown treats as hidden.
    f.sparks = p - 4.2;
    f.toast = easeOut(p, 3.85, 0.25) * fall(p, 4.75, 0.25);
    const double r = 1 - clamp01((p - 3.85) / 0.30);
    f.toastDrop = 14 * r * r * r;
    return f;
}

PanelFrame panelAt(double p)
{
    PanelFrame f;
    f.typing = p < 2.15;
    f.picked = p >= 2.55;
    f.reveal = easeOut(p, 2.15, 0.30);
    const int length = int(demoProduct().link.size());
    // Types the 27 characters from 1.3 to 2.1: at p = 1.7, 13.5 rounds down to 13. The tiny
    // addition stops a rounding error just under a whole number from losing a character.
    f.typed = int(std::floor(length * clamp01((p - 1.3) / 0.8) + 1e-9));
    // The caret stays lit while characters arrive and otherwise blinks, on for the first half of
    // each 0.8 seconds. The second fmod brings a negative p into range: -0.1 becomes 0.7, which is
    // off.
    if (p >= 1.3 && p <= 2.1)
        f.caret = 1;
    else
        f.caret = std::fmod(std::fmod(p, 0.8) + 0.8, 0.8) < 0.4 ? 1 : 0;
    f.sparkScale = back(1.4, p, 2.30, 0.40);
    f.buyScale = 1 + 0.12 * pulse(p, 2.55, 0.25);
    f.saveScale = 1 - 0.08 * pulse(p, 2.92, 0.18);
    return f;
}

// ---- The digest chapter ----------------------------------------------------

const std::array<Pick, 3> &picks()
{
    using Lu::Tone;
    static const std::array<Pick, 3> list{{
        {u"Shakshuka"_s, u"Quiet weekend"_s, u"Try"_s, u"Made it"_s, Tone::clay, u"shakshuka"_s},
        {demoProduct().title, u"Payday is Friday"_s, u"Buy"_s, u"Bought"_s, Tone::sand, u"sofa"_s},
        {u"Nishiki Market"_s, u"Tokyo trip · in 9 days"_s, u"Visit"_s, u"Visited"_s, Tone::olive, u"market"_s},
    }};
    return list;
}

DigestSceneFrame digestSceneAt(double d)
{
    DigestSceneFrame f;
    for (int i = 0; i < 3; ++i) {
        const double a = easeOut(d, 0.25 + 0.1 * i, 0.5);
        f.cardOpacity[size_t(i)] = a;
        f.cardTopLeft[size_t(i)] = {24 + (503.0 / 3) * i, 114 + 16 * (1 - a)};
    }
    f.closing = easeOut(d, 0.7, 0.4);
    f.done = d >= clickTime;
    f.secondWeek = d >= 2.7;
    f.squareScale = 1 + 0.5 * pulse(d, 2.7, 0.3);
    f.checkScale = back(1.4, d, 2.35, 0.35);
    // Uses the same pulse times as pointerScale in digestLayerAt, so button and pointer are
    // pressed together.
    f.buyScale = 1 - 0.08 * pulse(d, 2.18, 0.2);
    f.streakLead = f.secondWeek ? u"2-week streak · "_s : u"1-week streak · "_s;
    f.streakCount = f.done ? u"1 of 3 done this week"_s : u"0 of 3 done this week"_s;
    return f;
}

DigestLayerFrame digestLayerAt(double d)
{
    DigestLayerFrame f;
    f.burst = d - clickTime;
    f.mascot = easeOut(d, 2.35, 0.3) * fall(d, 3.6, 0.3);
    f.mascotTurn = -360 * easeInOut(d, 2.5, 0.6);
    f.mascotScale = back(1.4, d, 2.35, 0.4);
    f.mascotCentre = {contentCentre, 160 - 18 * easeOut(d, 2.35, 0.4) + 10 * clamp01((d - 3.6) / 0.3)};
    f.pointer = easeOut(d, 0.9, 0.25) * fall(d, 3.25, 0.25);
    const double c = easeInOut(d, 0.9, 1.15);
    const double e = easeInOut(d, 2.9, 0.6);
    // At c = 1 this reaches (385 1/3, 266), which is clickPoint. The approach ends at 2.05, ahead
    // of clickTime; from 2.9 on, e carries the tip away towards (660, 440).
    const double x0 = 620 - (704.0 / 3) * c;
    const double y0 = 420 - 154 * c;
    f.pointerTip = {x0 + (660 - x0) * e, y0 + (440 - y0) * e - 30 * std::sin(pi * c)};
    f.pointerScale = 1 - 0.15 * pulse(d, 2.18, 0.2);
    f.toast = easeOut(d, 2.55, 0.25) * fall(d, 4.0, 0.25);
    const double r = 1 - clamp01((d - 2.55) / 0.3);
    f.toastDrop = 14 * r * r * r;
    return f;
}

// ---- The projects chapter --------------------------------------------------

const std::array<ProjectCard, 3> &projectCards()
{
    using Lu::Tone;
    static const std::array<ProjectCard, 3> cards{{
        {u"Tokyo trip"_s, u"In 9 days"_s, true, u"4 saves · mostly Visit"_s, {Tone::clay, Tone::blush, Tone::sage}},
        {u"Apartment"_s, u"Nov 12"_s, false, u"3 saves · Buy"_s, {Tone::sage, Tone::sand, Tone::slate}},
        {u"Recipes to try"_s, u"No date"_s, false, u"3 saves · Try"_s, {Tone::sand, Tone::slate, Tone::sage}},
    }};
    return cards;
}

ProjectsSceneFrame projectsSceneAt(double p)
{
    ProjectsSceneFrame f;
    const std::array<QPointF, 4> rest{QPointF(24, 82), QPointF(275.5, 82), QPointF(24, 178), QPointF(275.5, 178)};
    const std::array<double, 4> start{0.2, 0.28, 0.36, 0.44};
    for (size_t i = 0; i < 4; ++i) {
        const double a = easeOut(p, start[i], 0.45);
        f.cardOpacity[i] = a;
        f.cardTopLeft[i] = rest[i] + QPointF(0, 14 * (1 - a));
    }
    f.ring = pulse(p, 0.8, 1.1);
    const double m = easeInOut(p, 0.9, 0.7);
    // The middle bar goes from 1 of 3 to 2 of 3 as m runs from 0 to 1; the others stay at 1 of 4
    // and 1 of 3.
    f.fraction = {0.25, (1 + m) / 3, 1.0 / 3};
    // The numbers switch halfway through the bar's move from 0.9 to 1.6. doneTotal is written out
    // separately and must stay the sum of doneCount.
    const bool counted = p >= 1.25;
    f.doneCount = {1, counted ? 2 : 1, 1};
    f.toGo = {0, counted ? 1 : 2, 2};
    f.doneTotal = counted ? 4 : 3;
    f.suggestion = easeOut(p, 3.05, 0.3);
    f.suggestionY = 274 + 6 * (1 - easeOut(p, 3.05, 0.4));
    const double u = clamp01((p - 3.05) / 0.45) - 1;
    // Grows from 0.94 at u = -1 to 1 at u = 0, passing slightly above 1 on the way.
    f.suggestionScale = 0.94 + 0.06 * (1 + 2.4 * u * u * u + 1.4 * u * u);
    f.sparks = p - 3.2;
    return f;
}

QString memberId()
{
    return u"jonas-berg"_s;
}

QString memberName()
{
    return u"Jonas Berg"_s;
}

QString memberToast()
{
    // Takes the first word of the name; a name without a space would be used whole.
    return memberName().section(u' ', 0, 0) + u" joined Tokyo trip"_s;
}

ProjectsLayerFrame projectsLayerAt(double p)
{
    ProjectsLayerFrame f;
    f.avatar = easeOut(p, 0.2, 0.45);
    f.avatarCentre = {392.5, 146 + 14 * (1 - f.avatar)};
    f.member = p > 1.9;
    const double g = easeInOut(p, 1.9, 0.55);
    // Starts at x = 710, beyond the window's 690, and arcs up by as much as 70: halfway it is at
    // (543.25, 128).
    f.memberCentre = {710 + (376.5 - 710) * g, 250 + (146 - 250) * g + 70 * std::sin(-pi * g)};
    // A bump of up to 25% that starts as the flight ends, at 1.9 + 0.55, and is over after 0.25
    // seconds.
    const double k = p >= 2.45 ? 1 + 0.25 * std::sin(pi * std::min(4 * (p - 2.45), 1.0)) : 1;
    f.memberScale = (1.5 - 0.5 * g) * k;
    f.memberShadow = g < 1;
    f.toast = (1 - clamp01(4 * (p - 4))) * easeOut(p, 2.55, 0.25);
    f.toastDrop = 14 * (1 - easeOut(p, 2.55, 0.3));
    return f;
}

// ---- Shared pieces ---------------------------------------------------------

std::array<Spark, 3> sparksAt(double t)
{
    static constexpr double sizes[3] = {12, 8, 7};
    static constexpr double delays[3] = {0, 0.08, 0.16};
    const QPointF offsets[3] = {{0, 0}, {13, 9}, {-6, 13}};
    std::array<Spark, 3> sparks;
    for (size_t i = 0; i < 3; ++i) {
        const double c = clamp01((t - delays[i]) / 0.6);
        const double r = 1 - c;
        sparks[i] = {sizes[i], offsets[i], std::sin(pi * c), 90 * (1 - r * r * r)};
    }
    return sparks;
}

QPolygonF pointerShape()
{
    return QPolygonF({{1, 1}, {1, 16}, {4.8, 12.4}, {7.5, 18.4}, {10, 17.3}, {7.4, 11.5}, {12.3, 11.5}, {1, 1}});
}

bool burstShown(double elapsed)
{
    return elapsed > 0 && elapsed < 1.8;
}

// Full until 1.1, then down to 0 at 1.8, where burstShown ends; at 1.45 it is 0.5.
double burstOpacity(double elapsed)
{
    const double q = (elapsed - 1.1) / 0.7;
    return q >= 0 ? 1 - std::min(q, 1.0) : 1;
}

// Computes a piece's place directly from its index and the elapsed time. The index must not be
// negative, or colour would fall outside the palette.
BurstPiece burstPiece(int i, double e, QPointF origin)
{
    auto r = [i](double k) {
        const double x = std::sin(12.9898 * i + k) * 43758.5453;
        return x - std::floor(x);
    };
    // Centred on straight up, since y grows downwards, and spread by 1.3 radians to either side.
    // The fall added below grows with the square of the time.
    const double a = (r(0) - 0.5) * 2.6 - pi / 2;
    const double v = 140 + 190 * r(78.233);
    const double g = 280 * e * e;
    BurstPiece piece;
    piece.centre = {origin.x() + std::cos(a) * v * e, origin.y() + std::sin(a) * v * e + g};
    piece.size = 4 + 3.5 * r(156.466);
    piece.turn = (r(234.699) - 0.5) * 1000 * e;
    piece.circle = i % 3 == 0;
    piece.colour = i % 6;
    return piece;
}

// The number of colours must match the i % 6 in burstPiece.
const std::array<QColor, 6> &burstPalette()
{
    static const std::array<QColor, 6> palette{
        Lu::Colors::ember.light.toColor(),
        Lu::Colors::emberDark.dark.toColor(),
        Lu::Colors::emberDark.light.toColor(),
        Lu::Colors::zibInk.light.toColor(),
        Lu::colors(Lu::Tone::slate).a.dark.toColor(),
        Lu::colors(Lu::Tone::sage).a.dark.toColor(),
    };
    return palette;
}

} // namespace Reel
