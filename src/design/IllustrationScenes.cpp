// The seven scenes of the empty and message states, on a 160 × 120 stage.

#include "design/Illustration.h"

#include <QStringList>

namespace {

using I = Illustration;
using Lu::Tone;
namespace C = Lu::Colors;

// A path written as M x y, L x y, Q cx cy x y, C c1x c1y c2x c2y x y and Z.
I::Path ops(const char *text)
{
    // Tokens are separated by spaces alone, so a letter and its numbers must not touch: "M10"
    // would match no operation.
    const QStringList tokens = QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
    I::Path out;
    qsizetype i = 0;
    // Each call moves on by one token. Past the end, value() gives an empty string, which reads as
    // 0, as does text that is no number.
    auto num = [&] { return tokens.value(i++).toDouble(); };
    while (i < tokens.size()) {
        const QString op = tokens[i++];
        if (op == u"M") {
            // The numbers are read into variables first because declarators are evaluated left to
            // right, while the order of function arguments is not fixed; calling num() inside
            // move() could swap x and y.
            const double x = num(), y = num();
            out.push_back(I::PathOp::move(x, y));
        } else if (op == u"L") {
            const double x = num(), y = num();
            out.push_back(I::PathOp::line(x, y));
        } else if (op == u"Q") {
            const double cx = num(), cy = num(), x = num(), y = num();
            out.push_back(I::PathOp::quad(cx, cy, x, y));
        } else if (op == u"C") {
            const double a = num(), b = num(), c = num(), d = num(), x = num(), y = num();
            out.push_back(I::PathOp::curve(a, b, c, d, x, y));
        } else if (op == u"Z") {
            // An unknown token matches no branch and is skipped silently, so a misspelt letter
            // also drops its numbers, one by one.
            out.push_back(I::PathOp::close());
        }
    }
    return out;
}

I::Paint tone(Tone t, bool second = false)
{
    return I::ToneRef{t, second};
}

// Builder for a shape: each setter changes the held shape and returns the builder, so calls can be
// chained. The conversion at the end copies the shape into the list a layer takes.
struct S
{
    I::Shape shape;
    S &fill(I::Paint p)
    {
        shape.fill = p;
        return *this;
    }
    S &stroke(I::Paint p, double width)
    {
        shape.stroke = p;
        shape.width = width;
        return *this;
    }
    S &dash(double on, double off)
    {
        shape.dash = {on, off};
        return *this;
    }
    S &opacity(double o)
    {
        shape.opacity = o;
        return *this;
    }
    S &stripes(Tone t)
    {
        // Stripes win over a fill, so a shape needs only one of the two.
        shape.stripes = t;
        return *this;
    }
    operator I::Shape() const { return shape; }
};

S shape(I::Geometry geometry)
{
    // The values are given by position and must follow the field order of Shape: geometry, fill,
    // stripes, stroke, width, dash, opacity. A new shape starts with no paint at all.
    return S{I::Shape{std::move(geometry), std::nullopt, std::nullopt, std::nullopt, 1, {}, 1}};
}
S rect(double x, double y, double w, double h, double r)
{
    return shape(I::Rect{{x, y, w, h}, r});
}
S ellipse(double x, double y, double w, double h)
{
    return shape(I::Ellipse{{x, y, w, h}});
}
S path(I::Path p)
{
    return shape(std::move(p));
}
S path(const char *text)
{
    return path(ops(text));
}

I::Motion motion(I::Motion::Kind kind, double by, double period, double delay = 0)
{
    return {kind, by, period, delay};
}
constexpr auto floats = I::Motion::Kind::float_;
constexpr auto drift = I::Motion::Kind::drift;
constexpr auto sway = I::Motion::Kind::sway;
constexpr auto twinkle = I::Motion::Kind::twinkle;
constexpr auto spin = I::Motion::Kind::spin;

// The origin is the pivot for both the fixed rotation and the motion. Layers with neither pass the
// stage centre {80, 60}, where the value has no effect.
I::Layer layer(std::vector<I::Shape> shapes, QPointF origin, std::optional<I::Motion> m = {}, double rotate = 0)
{
    return I::Shapes{std::move(shapes), rotate, origin, m};
}

I::Layer zib(double x, double y, double size, QPointF gaze, double tilt, bool sparks = false)
{
    return I::ZibSpot{x, y, size, Zib::Mood::awake, gaze, tilt, sparks};
}

I::Layer ground(double x, double w)
{
    // x and w are the left edge and the width: ground(18, 124) runs from 18 to 142, centred on the
    // stage at 80. Scenes put it first so that everything else is drawn over it.
    return layer({ellipse(x, 104.5, w, 9).fill(C::ghost)}, {80, 60});
}

I::Layer twinkleStar(double cx, double cy, double r, double delay = 0)
{
    // The pivot is the star's own centre, so it shrinks in place. At the low point a star of
    // radius 5 reaches only 2.75 units.
    return layer({path(I::star(cx, cy, r)).fill(C::ember)}, {cx, cy}, motion(twinkle, 0.55, 1.8, delay));
}

// The open box of allSorted and emptyProject: its back, then (after what sits
// inside) its front.
I::Layer boxBack()
{
    return layer({rect(26, 49, 80, 40, 11).fill(C::well).stroke(C::line, 1.2)}, {80, 60});
}
I::Layer boxFront()
{
    // Wider than the back (22 to 110 against 26 to 106) and starting at y 58 instead of 49, so
    // only a rim of 9 units of the back shows above it.
    return layer({rect(22, 58, 88, 46, 12).fill(C::card).stroke(C::line, 1.2), rect(52, 74, 28, 6, 3).fill(C::ghost)},
                 {80, 60});
}

I makeNoMatch()
{
    // The two striped cards turn about the middle of their bottom edges, (47, 90) and (114, 84),
    // so opposite angles fan them outward. The dashed card and its label are separate layers
    // because they move differently.
    return {160,
            120,
            {ground(18, 124), layer({rect(24, 30, 46, 60, 9).stripes(Tone::sage)}, {47, 90}, {}, -12),
             layer({rect(92, 26, 44, 58, 9).stripes(Tone::clay)}, {114, 84}, {}, 10),
             layer({rect(55, 20, 50, 66, 10).fill(C::paper).stroke(C::dash, 1.6).dash(4, 3.2)}, {80, 53},
                   motion(floats, 2.5, 3.2)),
             layer({rect(44, 12, 36, 14, 7).fill(C::card).stroke(C::line, 1),
                    ellipse(48.9, 16.4, 5.2, 5.2).fill(C::ember), rect(57, 17.4, 16, 3.2, 1.6).fill(C::dash)},
                   {62, 19}, motion(sway, 4, 4)),
             zib(106, 66, 42, {-0.8, -0.55}, -6)}};
}

I makeNoResults()
{
    // The handle comes before the lens in its layer, so the lens covers the joint. Both sway about
    // (108, 90), close to the handle's far end, which makes the lens swing most.
    return {160,
            120,
            {ground(30, 112),
             layer({rect(14, 64, 22, 28, 5).stroke(C::dash, 1.3).dash(3, 2.6),
                    rect(24, 30, 17, 21, 4).stroke(C::dash, 1.3).dash(3, 2.6).opacity(0.7),
                    rect(134, 22, 15, 19, 4).stroke(C::dash, 1.3).dash(3, 2.6).opacity(0.6)},
                   {80, 60}),
             layer({path("M 89 69 L 101 81").stroke(C::ink, 5), path("M 101 81 L 111 91").stroke(C::ink, 9),
                    ellipse(43, 23, 54, 54).fill(C::well).stroke(C::ink, 4.5),
                    path("M 64 44 Q 64 37 70.5 37 Q 77 37 77 43.5 Q 77 48 71 50 L 70.5 53.5").stroke(C::secondary, 3.2),
                    ellipse(68.5, 58, 4, 4).fill(C::secondary)},
                   {108, 90}, motion(sway, 5, 3.8)),
             zib(106, 68, 42, {-0.9, -0.7}, -4), twinkleStar(34, 16, 5), twinkleStar(112, 24, 3.6, 0.7)}};
}

I makeOffline()
{
    auto dot = [](double x, double delay) {
        // x is the left edge; half the width of 4.6 gives the pivot x + 2.3, so the dot pulses in
        // place. The staggered delays below make the three dots pulse one after another.
        return layer({ellipse(x, 39.7, 4.6, 4.6).fill(C::secondary)}, {x + 2.3, 42}, motion(twinkle, 0.5, 1.5, delay));
    };
    // The dots are layers of their own after the cloud: they lie on top of it but do not drift
    // with it.
    return {
        160,
        120,
        {ground(12, 100),
         layer({path("M 95 52 C 86 52 82 43 89 37 C 88 28 98 23 106 28 C 110 17 128 16 132 28 "
                     "C 141 28 147 37 143 45 C 141 50 138 52 134 52 Z")
                    .fill(C::card)
                    .stroke(C::line, 1.2)},
               {116, 36}, motion(drift, 4, 4.6)),
         dot(104.7, 0), dot(112.7, 0.25), dot(120.7, 0.5),
         layer({path("M 66 66 Q 52 72 50 84").stroke(C::dash, 1.5).dash(3, 3.2)}, {80, 60}),
         layer({path("M 64 62 L 96 49 L 78 66 Z").fill(C::ember), path("M 78 66 L 96 49 L 86 75 Z").fill(C::emberDark)},
               {80, 62}, motion(floats, 4, 2.6)),
         zib(20, 66, 44, {0.7, -0.85}, 0)}};
}

I makeTrouble()
{
    // The gears turn in opposite directions at matching tooth rates: 10 teeth in 14 seconds equal
    // 6 teeth in 8.4. Changing a tooth count means changing its period in proportion. The centres
    // are about 42.2 units apart, just over the large outer radius plus the small inner one (31 +
    // 11), so the teeth interlock.
    return {160,
            120,
            {ground(18, 120),
             layer({path(I::gear(60, 56, 10, 24, 31)).fill(tone(Tone::slate, true)).stroke(tone(Tone::slate, true), 2),
                    ellipse(51, 47, 18, 18).fill(C::paper)},
                   {60, 56}, motion(spin, 1, 14)),
             layer({path(I::gear(96, 34, 6, 11, 15.5)).fill(C::ember).stroke(C::ember, 2),
                    ellipse(91.5, 29.5, 9, 9).fill(C::paper)},
                   {96, 34}, motion(spin, -1, 8.4)),
             twinkleStar(85, 44, 4), twinkleStar(118, 16, 3, 0.8), zib(106, 66, 42, {-0.7, -0.6}, 4)}};
}

I makeAllSorted()
{
    // Layer order puts the cards in the box: after its back, before its front, which hides them
    // below y 58. Each card leans about the middle of its bottom edge, so the feet stay put while
    // the tops spread.
    return {
        160,
        120,
        {ground(16, 124), boxBack(), layer({rect(30, 28, 28, 42, 7).stripes(Tone::sand)}, {44, 70}, {}, -7),
         layer({rect(52, 20, 28, 48, 7).stripes(Tone::sage)}, {66, 68}, {}, 2),
         layer({rect(74, 30, 28, 40, 7).stripes(Tone::blush)}, {88, 70}, {}, 9), boxFront(),
         layer({ellipse(93, 47, 22, 22).fill(C::ember), path("M 99 58.5 L 102.5 62 L 109 54.5").stroke(C::onEmber, 3)},
               {104, 58}, motion(floats, 2, 2.8)),
         zib(112, 68, 40, {-0.4, -0.2}, 0, true), twinkleStar(18, 26, 4.5, 0.3)}};
}

I makeEmptyProject()
{
    // The box has nothing between back and front; the ghost ellipse, y 51.4 to 56.6, falls in the
    // visible rim. The card and its plus badge share one layer, so they tilt and float as one. The
    // card ends at y 46 before tilting, above the box's top edge at 49.
    return {160,
            120,
            {ground(16, 124), boxBack(), boxFront(), layer({ellipse(51, 51.4, 30, 5.2).fill(C::ghost)}, {80, 60}),
             layer({rect(50, 8, 32, 38, 7).stripes(Tone::clay), ellipse(73.5, 4.5, 15, 15).fill(C::ember),
                    path("M 77.6 12 L 84.4 12 M 81 8.6 L 81 15.4").stroke(C::onEmber, 2.4)},
                   {66, 27}, motion(floats, 4, 3), -8),
             zib(112, 68, 40, {-0.75, -0.9}, 0)}};
}

I makeShare()
{
    // The badge and its arrow share a layer and float together over the still sheet. The tray and
    // the arrow are open lines, so they are stroked and never filled.
    return {160,
            120,
            {ground(22, 112),
             layer({rect(38, 10, 56, 94, 12).fill(C::card).stroke(C::line, 1.2),
                    rect(45, 18, 42, 36, 7).stripes(Tone::sage), rect(45, 60, 30, 4, 2).fill(C::ghost),
                    rect(45, 68, 20, 4, 2).fill(C::ghost), rect(57, 92, 18, 4, 2).fill(C::ghost)},
                   {80, 60}),
             layer({ellipse(85, 31, 26, 26).fill(C::ember),
                    path("M 93 44 L 93 50 L 103 50 L 103 44").stroke(C::onEmber, 2.4),
                    path("M 98 47 L 98 36.5 M 94.5 40 L 98 36.5 L 101.5 40").stroke(C::onEmber, 2.4)},
                   {98, 44}, motion(floats, 3, 2.6)),
             zib(108, 68, 40, {-0.8, -0.6}, 0), twinkleStar(122, 26, 3.6, 0.5)}};
}

} // namespace

const Illustration &Illustration::noMatch()
{
    // Built on the first call and kept until the program ends, so the address handed to all() and
    // byName() stays the same. The other scene functions work the same way.
    static const I s = makeNoMatch();
    return s;
}
const Illustration &Illustration::noResults()
{
    static const I s = makeNoResults();
    return s;
}
const Illustration &Illustration::offline()
{
    static const I s = makeOffline();
    return s;
}
const Illustration &Illustration::trouble()
{
    static const I s = makeTrouble();
    return s;
}
const Illustration &Illustration::allSorted()
{
    static const I s = makeAllSorted();
    return s;
}
const Illustration &Illustration::emptyProject()
{
    static const I s = makeEmptyProject();
    return s;
}
const Illustration &Illustration::share()
{
    static const I s = makeShare();
    return s;
}
