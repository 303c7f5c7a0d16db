/*
 * Draws the two marks as vector shapes, so they stay sharp at any size. Both start at the
 * painter's origin, scale with the shorter side, draw nothing when that side is zero or less, and
 * restore the painter's state before returning.
 */
#include "app/signin/Marks.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace marks {

void paintGoogle(QPainter &painter, QSizeF size)
{
    const double s = std::min(size.width(), size.height());
    if (s <= 0)
        return;
    const QRectF r = QRectF(0, 0, s, s).adjusted(0.06 * s, 0.06 * s, -0.06 * s, -0.06 * s);
    const QPointF c = r.center();
    const double w = r.width();
    const double h = r.height();
    // The pen is 0.2 w wide and centred on this radius, so the stroke covers 0.3 w to 0.5 w and
    // just touches the edge of r. For s = 100, w is 88, the radius 35.2 and the outer edge 44.
    const double radius = 0.4 * w;
    const QRectF ring(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);

    struct Arc
    {
        QColor color;
        double from;
        double to;
    };
    const QColor blue = QColor::fromRgbF(0.26f, 0.52f, 0.96f);
    // Degrees from three o'clock. Neighbouring arcs share an end angle, and the 20 degrees left
    // between 315 and 335 (-25) form the opening at the upper right.
    const Arc arcs[] = {
        {QColor::fromRgbF(0.92f, 0.26f, 0.21f), 200, 315},
        {QColor::fromRgbF(0.98f, 0.74f, 0.02f), 145, 200},
        {QColor::fromRgbF(0.20f, 0.66f, 0.33f), 45, 145},
        {blue, -25, 45},
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Angles turn clockwise on screen (y points down); Qt's turn the other way.
    for (const Arc &arc : arcs) {
        QPen pen(arc.color, 0.2 * w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        QPainterPath path;
        // Without this move the path would begin with a line from the origin. The blue arc starts
        // at Qt's 25 degrees and sweeps by -70.
        path.arcMoveTo(ring, -arc.from);
        path.arcTo(ring, -arc.from, -(arc.to - arc.from));
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    // The bar runs from the centre to the ring's outer edge and is as thick as the ring.
    painter.drawRect(QRectF(c.x(), c.y() - 0.1 * h, 0.5 * w, 0.2 * h));
    painter.restore();
}

void paintApple(QPainter &painter, QSizeF size, const QColor &color)
{
    const double s = std::min(size.width(), size.height());
    if (s <= 0)
        return;
    // Drawn in a 100 × 100 box.
    QPainterPath body;
    // The outline mirrors itself about x = 50, so a point changed on one side needs its partner
    // changed too: (78, 27) goes with (22, 27).
    body.moveTo(50, 30);
    body.cubicTo(58, 24, 70, 22, 78, 27);
    body.cubicTo(88, 33, 92, 46, 90, 60);
    body.cubicTo(87, 78, 76, 96, 64, 96);
    body.cubicTo(58, 96, 55, 92, 50, 92);
    body.cubicTo(45, 92, 42, 96, 36, 96);
    body.cubicTo(24, 96, 13, 78, 10, 60);
    body.cubicTo(8, 46, 12, 33, 22, 27);
    body.cubicTo(30, 22, 42, 24, 50, 30);
    body.closeSubpath();
    QPainterPath bite;
    // The ellipse spans x from 84 to 110, past the body's right edge, so subtracting it leaves an
    // open notch rather than a hole.
    bite.addEllipse(QPointF(97, 50), 13, 14);
    body = body.subtracted(bite);

    QPainterPath leaf;
    leaf.moveTo(50, 24);
    leaf.cubicTo(50, 12, 58, 3, 68, 2);
    leaf.cubicTo(68, 14, 60, 23, 50, 24);
    leaf.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.scale(s / 100.0, s / 100.0);
    painter.drawPath(body);
    painter.drawPath(leaf);
    painter.restore();
}

} // namespace marks
