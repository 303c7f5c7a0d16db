/*
 * Draws a dashed rounded outline just inside the item's bounds and repaints it through the one
 * changed signal that both setters emit.
 */
#include "app/capture/qml/DropHighlight.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

DropHighlight::DropHighlight(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &DropHighlight::changed, this, [this] { update(); });
}

void DropHighlight::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT changed();
}

void DropHighlight::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT changed();
}

void DropHighlight::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // With a width of 2 the pattern becomes 3 and 2, which draws 6 and skips 4.
    QPen pen(m_color, lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // The pattern counts in line widths.
    pen.setDashPattern({dash / lineWidth, gap / lineWidth});
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Inside the outline: the stroke's centre runs half a line in.
    const double half = lineWidth / 2;
    const QRectF r = QRectF(0, 0, width(), height()).adjusted(half, half, -half, -half);
    // The stroke's centre line curves half a line tighter than its outer edge: a radius of 20
    // gives 19, and one below 1 gives 0 rather than a negative.
    const double radius = qMax(0.0, m_radius - half);
    painter->drawRoundedRect(r, radius, radius);
}

#include "moc_DropHighlight.cpp"
