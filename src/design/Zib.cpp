/*
 * Builds the mascot's outline and face as geometry and works out its animated state as a function
 * of time. Shapes are laid out on a 100-unit square and scaled to the requested size. pose()
 * combines landing, bobbing, blinking and the flip, whose keyframes are played by track(), while
 * nextChange() tells a caller when that pose will next differ, so both must test the same
 * conditions. Sparks have their own looping clock, and the tone stripe path at the end is
 * independent of the mascot.
 */
#include "design/Zib.h"

#include "design/Spring.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Zib {

namespace {
// Handle length, as a fraction of the radius, with which a cubic Bézier closely follows a quarter
// ellipse.
constexpr double kappa = 0.5523;
// The landing spring.
constexpr SpringSpec landSpring{0.9, 160, 11};
// The spring that settles the squash at the end of a flip.
constexpr SpringSpec flipSpring{0.6, 260, 7};
} // namespace

// Four quarter-ellipse curves, widest at 55% of the height, joined by a short flat base from 46 to
// 54.
QPainterPath blob(const QRectF &r)
{
    const double sx = r.width() / 100.0, sy = r.height() / 100.0;
    auto p = [&](double x, double y) { return QPointF(r.x() + x * sx, r.y() + y * sy); };
    QPainterPath path;
    path.moveTo(p(50, 0));
    path.cubicTo(p(50 + 50 * kappa, 0), p(100, 55 - 55 * kappa), p(100, 55));
    path.cubicTo(p(100, 55 + 45 * kappa), p(54 + 46 * kappa, 100), p(54, 100));
    path.lineTo(p(46, 100));
    path.cubicTo(p(46 - 46 * kappa, 100), p(0, 55 + 45 * kappa), p(0, 55));
    path.cubicTo(p(0, 55 - 55 * kappa), p(50 - 50 * kappa, 0), p(50, 0));
    path.closeSubpath();
    return path;
}

QPainterPath smile(const QRectF &r)
{
    const double sx = r.width() / 100.0, sy = r.height() / 100.0;
    QPainterPath path;
    path.moveTo(r.x() + 38 * sx, r.y() + 61 * sy);
    // The curve reaches halfway to its control point, so the smile's lowest point is at 67.6, not
    // 74.2.
    path.quadTo(r.x() + 50 * sx, r.y() + 74.2 * sy, r.x() + 62 * sx, r.y() + 61 * sy);
    return path;
}

std::array<QRectF, 2> eyes(double size, Mood mood, QPointF gaze)
{
    const double u = size / 100.0;
    const double h = (mood == Mood::awake ? 13.5 : 2.16) * u;
    // Keeps the eye centred on the same line whatever its height: narrowed to 2.16 units, its top
    // moves from 39.5 to 45.17.
    const double top = 39.5 + (13.5 - h / u) / 2.0;
    const double dx = 6 * gaze.x(), dy = 5 * gaze.y();
    return {QRectF((29 + dx) * u, (top + dy) * u, 10.4 * u, h), QRectF((60.6 + dx) * u, (top + dy) * u, 10.4 * u, h)};
}

QPointF smileOffset(double size, QPointF gaze)
{
    const double u = size / 100.0;
    // Smaller factors than in eyes(), so the mouth follows the gaze less than the eyes do.
    return {3.5 * gaze.x() * u, 2 * gaze.y() * u};
}

double smileWidth(double size)
{
    // The minimum of 2 takes over below a size of about 64.5.
    return std::max(0.031 * size, 2.0);
}

// ---- flip keyframes -------------------------------------------------------

namespace {
struct Key
{
    enum class Kind { linear, cubic, spring };
    Kind kind;
    double target;
    double duration;
};

// One track played from `rest`. Cubic keys pass through their targets on a
// smooth curve (tangents from the neighbouring keys, zero at the ends of the
// track); linear keys interpolate straight; a spring key releases the flip
// spring from the previous value towards its target.
double track(const std::vector<Key> &keys, double rest, double t)
{
    if (t <= 0)
        return rest;
    std::vector<double> times{0}, values{rest};
    for (const Key &k : keys) {
        times.push_back(times.back() + k.duration);
        values.push_back(k.target);
    }
    const std::size_t n = keys.size();
    // Past the end the last target holds exactly. This also stops the search below from running
    // off the list, and returns `rest` for an empty track.
    if (t >= times[n])
        return values[n];
    std::size_t i = 0;
    while (t > times[i + 1])
        ++i;
    const Key &key = keys[i];
    const double t0 = times[i], t1 = times[i + 1], v0 = values[i], v1 = values[i + 1];
    const double u = (t - t0) / (t1 - t0);
    switch (key.kind) {
    case Key::Kind::linear: return v0 + (v1 - v0) * u;
    case Key::Kind::spring: return Spring::value(flipSpring, t - t0, v0, v1);
    case Key::Kind::cubic: break;
    }
    auto tangent = [&](std::size_t j) {
        if (j == 0 || j == n)
            return 0.0;
        // Slope between the two neighbours. At the top of the flip's jump both neighbours are 0,
        // so the slope is 0 and the movement eases through the peak.
        return (values[j + 1] - values[j - 1]) / (times[j + 1] - times[j - 1]);
    };
    const double h = t1 - t0;
    const double m0 = tangent(i) * h, m1 = tangent(i + 1) * h;
    const double u2 = u * u, u3 = u2 * u;
    // Cubic Hermite blend of the two values and their tangents, which were scaled by the key's
    // length because u runs from 0 to 1.
    return (2 * u3 - 3 * u2 + 1) * v0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * v1 + (u3 - u2) * m1;
}

using K = Key::Kind;
} // namespace

Flip flip(double size, double t, bool reduceMotion)
{
    if (t < 0)
        return {};
    // Without the jump and the turn, what remains is a slight swell to 1.06 and back within 0.24
    // s; the later keys all aim at 1.
    if (reduceMotion) {
        return {track({{K::cubic, 1.06, 0.12},
                       {K::cubic, 1, 0.12},
                       {K::cubic, 1, 0.01},
                       {K::cubic, 1, 0.07},
                       {K::spring, 1, 0.5}},
                      1, t),
                0, 0};
    }
    // The first three keys last 0.63 s, as long as the whole jump below, so the squash to 0.78
    // starts at touchdown. Changing one track's durations means retiming the others.
    const double squash = track(
        {{K::cubic, 0.8, 0.11}, {K::cubic, 1.1, 0.12}, {K::cubic, 1, 0.4}, {K::cubic, 0.78, 0.07}, {K::spring, 1, 0.5}},
        1, t);
    const double y = track({{K::linear, 0, 0.11}, {K::cubic, -0.75 * size, 0.26}, {K::cubic, 0, 0.26}}, 0, t);
    double rotation = track({{K::linear, 0, 0.14}, {K::cubic, -360, 0.47}}, 0, t);
    if (rotation <= -360)
        rotation = 0; // a whole turn is the resting pose
    return {squash, y, rotation};
}

double flipDuration()
{
    // Sum of the squash keys in flip(), the longest of its three tracks; keep the two in step.
    return 0.11 + 0.12 + 0.4 + 0.07 + 0.5;
}

// ---- sparks -----------------------------------------------------------------

std::array<Spark, 4> sparks(double size, double t)
{
    const double b = size / 96.0;
    struct Def
    {
        double x, y, d, delay;
    };
    const Def defs[4] = {{-10 * b, 10 * b, 9 * b, 0.5},
                         {size + 3 * b, 2 * b, 7 * b, 0.8},
                         {size - 14 * b, -14 * b, 8 * b, 1.1},
                         {12 * b, -12 * b, 6 * b, 1.4}};
    std::array<Spark, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Def &d = defs[i];
        Spark &s = out[i];
        s.rect = QRectF(d.x, d.y, d.d, d.d);
        const double u = t - d.delay;
        if (u <= 0)
            continue;
        const double p = std::fmod(u, sparkCycle) / sparkCycle;
        // Ease-out: the cycle starts fast and slows down, so the fade-in up to e = 0.3 takes only
        // about the first 16% of it.
        const double e = 1 - (1 - p) * (1 - p);
        if (e < 0.3) {
            s.scale = s.opacity = e / 0.3;
        } else {
            // The rest of the cycle fades, shrinks to 0.2 and drifts upwards. At p = 0.5, e is
            // 0.75 and v about 0.64, giving opacity 0.36 and a rise of about -11.6.
            const double v = (e - 0.3) / 0.7;
            s.opacity = 1 - v;
            s.scale = 1 - 0.8 * v;
            s.rise = -18 * v;
        }
    }
    return out;
}

// ---- the whole pose -------------------------------------------------------------

namespace {
double blinkScale(double t)
{
    // Each cycle: wait, close (ease in), then open (ease out) while the next wait runs.
    const double cycle = blinkWait + blinkClose;
    if (t <= 0)
        return 1;
    const double c = std::fmod(t, cycle);
    if (c >= blinkWait)
        return 1 - 0.9 * Timing::easeIn().valueForProgress((c - blinkWait) / blinkClose);
    // The eyes reopen at the start of the following cycle, so the first cycle, with no blink
    // before it, is excluded.
    if (t >= cycle && c < blinkOpen)
        return 0.1 + 0.9 * Timing::easeOut().valueForProgress(c / blinkOpen);
    return 1;
}
// The start of the next blink at or after `t`, or `t` itself while a blink
// plays (its eyes close at the end of each cycle and open again at the start
// of the next).
double nextBlink(double t)
{
    const double cycle = blinkWait + blinkClose;
    if (t < 0)
        return blinkWait;
    const double k = std::floor(t / cycle);
    const double c = t - k * cycle;
    // Mirrors the cases in blinkScale(); if they drift apart, a caller waiting for the returned
    // time would miss part of a blink.
    if (c >= blinkWait || (k >= 1 && c < blinkOpen))
        return t;
    return k * cycle + blinkWait;
}
} // namespace

double nextChange(const Settings &s, Mood moodAtStart, double t, std::optional<double> flipT, bool reduceMotion)
{
    // A negative flipT counts down to the start: at t = 5 with flipT = -0.3 the change comes at
    // 5.3.
    if (flipT && *flipT < 0)
        return t - *flipT; // asked for, not started yet
    if (flipT && *flipT < flipDuration())
        return t;
    // Tested after the flip, which pose() still plays with reduce motion on; infinity means no
    // further change is due.
    if (reduceMotion)
        return std::numeric_limits<double>::infinity();
    if (s.bob || s.sparks || (s.land && t < landDuration))
        return t;
    if (moodAtStart == Mood::awake && s.mood == Mood::awake)
        return nextBlink(t);
    return std::numeric_limits<double>::infinity();
}

Pose pose(const Settings &s, Mood moodAtStart, double t, std::optional<double> flipT, bool reduceMotion)
{
    Pose p;
    if (flipT)
        p.flip = flip(s.size, *flipT, reduceMotion);
    if (reduceMotion)
        return p;
    if (s.land) {
        // Settled by landDuration (within a hundred-millionth): exactly at rest from then on.
        const double v = t <= 0 ? 0 : t >= landDuration ? 1 : Spring::value(landSpring, t);
        // The spring may overshoot: v = 1.1 gives a scale of 1.03 and 4 below rest, while the
        // opacity must be clamped to 1.
        p.landScale = 0.7 + 0.3 * v;
        p.landY = -40 * (1 - v);
        p.landOpacity = std::clamp(v, 0.0, 1.0);
    }
    if (s.bob)
        p.bobY = -4 * Timing::autoreverse(Timing::easeInOut(), 2 * bobHalf, 0, t);
    // Blinks need eyes that were open from the start and still are; nextChange() relies on the
    // same test.
    if (moodAtStart == Mood::awake && s.mood == Mood::awake)
        p.blink = blinkScale(t);
    p.sparks = s.sparks;
    return p;
}

} // namespace Zib

namespace ToneStripes {
QPainterPath bands(double w, double h)
{
    QPainterPath path;
    if (w <= 0 || h <= 0)
        return path;
    // Bands 9 wide repeat every 18 and lean left by h on the way down, a 45 degree slant. Running
    // on to w + h covers the bottom right corner, so the path spills over the rectangle and needs
    // clipping. With w = h = 36 there are six bands.
    for (double x = -h; x < w + h; x += 18) {
        QPainterPath band;
        band.moveTo(x + 9, 0);
        band.lineTo(x + 18, 0);
        band.lineTo(x + 18 - h, h);
        band.lineTo(x + 9 - h, h);
        band.closeSubpath();
        path.addPath(band);
    }
    return path;
}
} // namespace ToneStripes
