/*
 * Turns scene data into painter paths, computes star and gear outlines, finds scenes by name and
 * works out how a looping layer is posed at a given time. Geometry goes through the path()
 * overloads, where a list of path operations is replayed in order. loopPose() keeps no state: the
 * same motion and time give the same pose.
 */
#include "design/Illustration.h"

#include "design/Spring.h"

#include <cmath>
#include <numbers>

namespace {
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}
} // namespace

// Compares all six numbers, even those the kind does not use. The factory functions leave unused
// ones at zero, so operations built through them compare as expected.
bool Illustration::PathOp::operator==(const PathOp &o) const
{
    if (kind != o.kind)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (v[i] != o.v[i])
            return false;
    }
    return true;
}

bool Illustration::moves() const
{
    for (const Layer &layer : layers) {
        const auto *shapes = std::get_if<Shapes>(&layer);
        // A layer that is not a Shapes group is the mascot, which counts as moving even without a
        // motion of its own.
        if (!shapes || shapes->motion)
            return true;
    }
    return false;
}

QPainterPath Illustration::path(const Path &ops)
{
    QPainterPath p;
    for (const PathOp &op : ops) {
        const double *v = op.v;
        switch (op.kind) {
        case PathOp::Kind::move: p.moveTo(v[0], v[1]); break;
        case PathOp::Kind::line: p.lineTo(v[0], v[1]); break;
        case PathOp::Kind::quad: p.quadTo(v[0], v[1], v[2], v[3]); break;
        case PathOp::Kind::curve: p.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case PathOp::Kind::close: p.closeSubpath(); break;
        }
    }
    return p;
}

QPainterPath Illustration::path(const Geometry &geometry)
{
    struct Visitor
    {
        QPainterPath operator()(const Rect &r) const
        {
            QPainterPath p;
            p.addRoundedRect(r.rect, r.radius, r.radius);
            return p;
        }
        QPainterPath operator()(const Ellipse &e) const
        {
            QPainterPath p;
            p.addEllipse(e.rect);
            return p;
        }
        QPainterPath operator()(const Path &ops) const { return Illustration::path(ops); }
    };
    return std::visit(Visitor{}, geometry);
}

Illustration::Path Illustration::star(double cx, double cy, double r)
{
    // The control points sit this far from the centre on both axes, which pulls the four sides
    // inward. For r = 5, k is 1.1; for r = 3.6, 0.792 is rounded to 0.79.
    const double k = round2(0.22 * r);
    return {PathOp::move(cx, cy - r),
            PathOp::quad(cx + k, cy - k, cx + r, cy),
            PathOp::quad(cx + k, cy + k, cx, cy + r),
            PathOp::quad(cx - k, cy + k, cx - r, cy),
            PathOp::quad(cx - k, cy - k, cx, cy - r),
            PathOp::close()};
}

Illustration::Path Illustration::gear(double cx, double cy, int n, double ri, double ro)
{
    Path ops;
    // Without teeth there is no angle to divide by, so the outline stays empty, without even a
    // close.
    if (n <= 0)
        return ops;
    const double s = 360.0 / n;
    auto point = [&](double radius, double degrees) {
        const double a = degrees * std::numbers::pi / 180.0;
        return QPointF(round2(cx + radius * std::cos(a)), round2(cy + radius * std::sin(a)));
    };
    for (int t = 0; t < n; ++t) {
        // Scene y grows downward, so -90 degrees is the top. With n = 10, s is 36 and the first
        // tooth runs from -100.8 to -79.2 degrees; the next starts at -64.8, leaving a gap of 0.4
        // s at the inner radius.
        const double a = -90.0 + t * s;
        const QPointF pts[4]
            = {point(ri, a - 0.3 * s), point(ro, a - 0.17 * s), point(ro, a + 0.17 * s), point(ri, a + 0.3 * s)};
        for (int i = 0; i < 4; ++i) {
            ops.push_back(ops.empty() ? PathOp::move(pts[i].x(), pts[i].y()) : PathOp::line(pts[i].x(), pts[i].y()));
        }
    }
    ops.push_back(PathOp::close());
    return ops;
}

const Illustration *Illustration::byName(const QString &name)
{
    for (const Named &entry : all()) {
        if (entry.name == name)
            return entry.illustration;
    }
    return nullptr;
}

const std::vector<Illustration::Named> &Illustration::all()
{
    // The first call builds all seven scenes. The stored pointers stay valid because each scene is
    // a function-local static.
    static const std::vector<Named> list{
        {QStringLiteral("noMatch"), &noMatch()},     {QStringLiteral("noResults"), &noResults()},
        {QStringLiteral("offline"), &offline()},     {QStringLiteral("trouble"), &trouble()},
        {QStringLiteral("allSorted"), &allSorted()}, {QStringLiteral("emptyProject"), &emptyProject()},
        {QStringLiteral("share"), &share()},
    };
    return list;
}

LoopPose loopPose(const std::optional<Illustration::Motion> &motion, double t, bool reduceMotion)
{
    using Kind = Illustration::Motion::Kind;
    if (!motion || reduceMotion)
        return {};
    const Illustration::Motion &m = *motion;
    if (m.kind == Kind::spin) {
        LoopPose p;
        // A negative `by` turns the other way; a progress of 0.25 with `by` = 1 gives 90 degrees.
        p.rotation = Timing::repeat(m.period, m.delay, t) * m.by * 360.0;
        return p;
    }
    // `on` goes back and forth between the two ends of the cycle.
    const double on = Timing::autoreverse(Timing::easeInOut(), m.period, m.delay, t);
    // Twinkle with `by` = 0.55 has scale 0.55 and opacity 0.4 at on = 0, 0.775 and 0.7 at 0.5, and
    // full size and opacity at 1.
    auto mix = [on](double off, double onValue) { return off + (onValue - off) * on; };
    LoopPose p;
    switch (m.kind) {
    case Kind::float_: p.dy = mix(0, -m.by); break;
    case Kind::drift: p.dx = mix(-m.by, m.by); break;
    case Kind::sway: p.rotation = mix(-m.by, m.by); break;
    case Kind::twinkle:
        p.scale = mix(m.by, 1);
        p.opacity = mix(0.4, 1);
        break;
    case Kind::spin: break;
    }
    return p;
}
