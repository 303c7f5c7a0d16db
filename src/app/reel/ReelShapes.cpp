/*
 * Builds fillable paths and mixed colours from plain numbers, and cuts a picture into the strips
 * left around a hole. A colour mix goes from sRGB through linear light into Oklab, is interpolated
 * there and comes back the same way. The search and link symbols are laid out as thin lines and
 * then widened into outlines, while outsideHole works out a pixel rectangle and leaves the cutting
 * to around. No state is kept between calls.
 */
#include "app/reel/ReelShapes.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace Reel {

namespace {

// Colour mixing in a perceptual space (Oklab), as the sidebar's rows and its
// "Save a link" row mix between two tokens.
struct Lab
{
    double l, a, b, alpha;
};

// The sRGB transfer curve, undone because the Oklab matrices expect linear light.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Lab toLab(const QColor &c)
{
    const double r = toLinear(c.redF()), g = toLinear(c.greenF()), b = toLinear(c.blueF());
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s, c.alphaF()};
}

QColor fromLab(const Lab &c)
{
    const double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    // A mix in Oklab can land slightly outside sRGB, so each channel is clamped; a negative value
    // takes the linear branch of fromLinear and never reaches pow.
    auto out = [](double v) { return float(std::clamp(fromLinear(v), 0.0, 1.0)); };
    return QColor::fromRgbF(out(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
                            out(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
                            out(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s), float(c.alpha));
}

QPainterPath strokeOf(const QPainterPath &line, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

} // namespace

QPainterPath rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath capsule(const QRectF &r)
{
    const double radius = std::min(r.width(), r.height()) / 2;
    return rounded(r, radius);
}

QColor mixed(const QColor &from, const QColor &to, double k)
{
    // The ends return the given colours themselves, free of round-trip rounding, and a k beyond
    // 0…1 does not extrapolate.
    if (k <= 0)
        return from;
    if (k >= 1)
        return to;
    const Lab a = toLab(from), b = toLab(to);
    return fromLab(
        {a.l + (b.l - a.l) * k, a.a + (b.a - a.a) * k, a.b + (b.b - a.b) * k, a.alpha + (b.alpha - a.alpha) * k});
}

QPainterPath plusSymbol(double size, double weight)
{
    QPainterPath path;
    const double w = size * weight, arm = size * 0.82;
    const double o = (size - arm) / 2, c = (size - w) / 2;
    path.addRoundedRect(QRectF(o, c, arm, w), w / 2, w / 2);
    path.addRoundedRect(QRectF(c, o, w, arm), w / 2, w / 2);
    // The bars overlap in the middle; an odd-even fill would leave a hole there. For size 9 and
    // weight 0.2 the bars are 1.8 thick and 7.38 long.
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath searchSymbol(double size)
{
    QPainterPath line;
    const double r = size * 0.3;
    line.addEllipse(QPointF(size * 0.43, size * 0.43), r, r);
    // The handle starts just beyond the circle's centre line, which crosses the diagonal at about
    // 0.64 of the size, so the two strokes merge.
    line.moveTo(size * 0.65, size * 0.65);
    line.lineTo(size * 0.9, size * 0.9);
    return strokeOf(line, size * 0.13);
}

QPainterPath linkSymbol(double size)
{
    // Two interlocking rounded links on a diagonal.
    QPainterPath line;
    QTransform turn;
    turn.translate(size / 2, size / 2);
    // Set after the translation but applied to points first: the links turn about the origin, then
    // move to the middle of the box.
    turn.rotate(-45);
    const double w = size * 0.48, h = size * 0.3;
    QPainterPath a, b;
    a.addRoundedRect(QRectF(-w + size * 0.06, -h / 2, w, h), h / 2, h / 2);
    b.addRoundedRect(QRectF(-size * 0.06, -h / 2, w, h), h / 2, h / 2);
    line.addPath(turn.map(a));
    line.addPath(turn.map(b));
    return strokeOf(line, size * 0.11);
}

// The parts of the picture `all` above, below, left and right of its part `h`.
std::array<QRect, 4> around(const QRect &all, const QRect &h)
{
    // Assumes `all` starts at (0, 0). QRect's bottom() and right() are the last pixels inside,
    // hence the + 1 and - 1. In a 100 × 80 picture, a hole at (10, 20) of 30 × 40 leaves 100 × 20
    // above and below, 10 × 40 on the left and 60 × 40 on the right. Strips may be empty.
    return {
        QRect(0, 0, all.width(), h.top()),
        QRect(0, h.bottom() + 1, all.width(), all.height() - h.bottom() - 1),
        QRect(0, h.top(), h.left(), h.height()),
        QRect(h.right() + 1, h.top(), all.width() - h.right() - 1, h.height()),
    };
}

// The parts of a picture placed at `origin` (in device pixels) that lie outside
// `hole` (in the painter's coordinates, mapped by `m`); the hole loses its
// partly covered edge pixels to them.
std::array<QRect, 4> outsideHole(const QRect &all, const QTransform &m, const QRectF &hole, const QPoint &origin)
{
    // Aligning grows the hole outwards to whole pixels, then one pixel comes off each side: 10.4
    // to 50.6 becomes 10 to 51, then 11 to 50. A hole that misses the picture becomes a null
    // rectangle, and the strip below is then the whole picture.
    return around(
        all,
        m.mapRect(hole).translated(-origin.x(), -origin.y()).toAlignedRect().adjusted(1, 1, -1, -1).intersected(all));
}

} // namespace Reel
