/*
 * Computes damped spring motion in closed form and packs it into easing curves. Both value() and
 * velocity() scale one normalised offset that runs from 1 towards 0, settleTime() finds when that
 * offset becomes negligible, and bezierSpline() samples the motion over that duration. The Timing
 * half builds plain cubic curves and maps a running clock onto looping progress.
 */
#include "design/Spring.h"

#include <algorithm>
#include <cmath>

namespace Spring {

namespace {
struct Params
{
    double omega0; // natural angular frequency
    double zeta; // damping ratio
};

// A mass or stiffness that is not positive counts as 1, which keeps the divisions and roots
// defined. Mass 1, stiffness 100 and damping 10 give omega0 = 10 and zeta = 0.5.
Params params(const SpringSpec &s)
{
    const double m = s.mass > 0 ? s.mass : 1.0;
    const double k = s.stiffness > 0 ? s.stiffness : 1.0;
    const double c = std::max(0.0, s.damping);
    return {std::sqrt(k / m), c / (2.0 * std::sqrt(k * m))};
}

// Displacement from the target, divided by the initial displacement, and its
// derivative, for a spring released at rest.
std::pair<double, double> unitOffset(const SpringSpec &spec, double t)
{
    const auto [w0, zeta] = params(spec);
    if (t <= 0)
        return {1.0, 0.0};
    if (zeta < 1.0) {
        const double wd = w0 * std::sqrt(1.0 - zeta * zeta);
        const double decay = std::exp(-zeta * w0 * t);
        const double c = std::cos(wd * t), s = std::sin(wd * t);
        // This sine share makes the slope zero at t = 0, as a release at rest requires.
        const double k = zeta * w0 / wd;
        const double x = decay * (c + k * s);
        const double v = -decay * s * (w0 * w0 / wd);
        return {x, v};
    }
    // Needs its own formula: wd above and r below would both be zero here and end up as divisors.
    if (zeta == 1.0) {
        const double decay = std::exp(-w0 * t);
        return {decay * (1.0 + w0 * t), -decay * w0 * w0 * t};
    }
    const double r = w0 * std::sqrt(zeta * zeta - 1.0);
    const double r1 = -zeta * w0 + r, r2 = -zeta * w0 - r;
    // Weights of the two decaying exponentials, chosen so that a + b = 1 and a * r1 + b * r2 = 0:
    // full offset and no speed at the start.
    const double a = -r2 / (r1 - r2), b = r1 / (r1 - r2);
    return {a * std::exp(r1 * t) + b * std::exp(r2 * t), a * r1 * std::exp(r1 * t) + b * r2 * std::exp(r2 * t)};
}
} // namespace

double value(const SpringSpec &spec, double t, double from, double to)
{
    return to + (from - to) * unitOffset(spec, t).first;
}

double velocity(const SpringSpec &spec, double t, double from, double to)
{
    return (from - to) * unitOffset(spec, t).second;
}

double settleTime(const SpringSpec &spec)
{
    constexpr double tolerance = 0.001;
    const auto [w0, zeta] = params(spec);
    if (zeta < 1.0) {
        // The envelope of the oscillation bounds the offset.
        const double envelope = 1.0 / std::sqrt(1.0 - zeta * zeta);
        // Solves envelope * exp(-zeta * w0 * t) = tolerance for t. With w0 = 10 and zeta = 0.5
        // that is ln(1154.7) / 5, about 1.41 s.
        return std::log(envelope / tolerance) / (zeta * w0);
    }
    // Monotone: step until the offset is small enough.
    double t = 0;
    // The 60 second limit ends the search for very slow springs.
    while (std::abs(unitOffset(spec, t).first) > tolerance && t < 60)
        t += 0.001;
    return t;
}

int durationMs(const SpringSpec &spec)
{
    return int(std::ceil(settleTime(spec) * 1000.0));
}

QList<QPointF> bezierSpline(const SpringSpec &spec, int segments)
{
    segments = std::clamp(segments, 1, 10);
    const double total = durationMs(spec) / 1000.0;
    QList<QPointF> points;
    points.reserve(segments * 3);
    auto at = [&](int i) {
        const double t = total * i / segments;
        // Slope with respect to progress (0…1 over the whole duration).
        return std::pair{value(spec, t), velocity(spec, t) * total};
    };
    auto [y0, m0] = at(0);
    for (int i = 1; i <= segments; ++i) {
        auto [y1, m1] = at(i);
        if (i == segments) {
            // The spring may still be up to 0.001 off here, so the last point is set to land
            // exactly on 1 with no slope.
            y1 = 1.0;
            m1 = 0.0;
        }
        const double u0 = double(i - 1) / segments, u1 = double(i) / segments;
        const double du = u1 - u0;
        // A cubic Bézier matches a slope when its handles lie a third of the segment along the
        // tangent at each end.
        points << QPointF(u0 + du / 3.0, y0 + m0 * du / 3.0) << QPointF(u1 - du / 3.0, y1 - m1 * du / 3.0)
               << QPointF(u1, y1);
        y0 = y1;
        m0 = m1;
    }
    return points;
}

QEasingCurve easingCurve(const SpringSpec &spec, int segments)
{
    const QList<QPointF> points = bezierSpline(spec, segments);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
        curve.addCubicBezierSegment(points[i], points[i + 1], points[i + 2]);
    return curve;
}

} // namespace Spring

namespace Timing {

QEasingCurve cubic(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

QEasingCurve ease()
{
    const auto &e = Lu::Motion::ease;
    return cubic(e[0], e[1], e[2], e[3]);
}

QEasingCurve easeIn()
{
    return cubic(0.42, 0, 1, 1);
}
QEasingCurve easeOut()
{
    return cubic(0, 0, 0.58, 1);
}
QEasingCurve easeInOut()
{
    return cubic(0.42, 0, 0.58, 1);
}

double autoreverse(const QEasingCurve &curve, double period, double delay, double t)
{
    const double u = t - delay;
    if (u <= 0 || period <= 0)
        return 0.0;
    const double half = period / 2.0;
    const double phase = std::fmod(u, period);
    if (phase < half)
        return curve.valueForProgress(phase / half);
    // The way back runs the same curve in reverse. With period 2 and delay 0.5, t = 2 gives phase
    // 1.5 and so the curve's value at 0.5.
    return curve.valueForProgress(1.0 - (phase - half) / half);
}

double repeat(double period, double delay, double t)
{
    const double u = t - delay;
    if (u <= 0 || period <= 0)
        return 0.0;
    // Wraps to 0 at each full period, so 1 itself is not returned.
    return std::fmod(u, period) / period;
}

} // namespace Timing
