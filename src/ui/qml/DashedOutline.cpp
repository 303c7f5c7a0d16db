/*
 * Strokes a dashed rounded rectangle that stays within the item, and repaints when its radius,
 * colour or line width changes.
 */
#include "ui/qml/DashedOutline.h"

#include <QPainter>

DashedOutline::DashedOutline(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DashedOutline::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT changed();
    update();
}

void DashedOutline::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void DashedOutline::setLineWidth(double width)
{
    // Paint divides by the width, so zero, negative and NaN values are refused and the old one
    // stays.
    if (width == m_lineWidth || !(width > 0))
        return;
    m_lineWidth = width;
    Q_EMIT changed();
    update();
}

void DashedOutline::paint(QPainter *painter)
{
    const double lineWidth = m_lineWidth;
    // A stroke is centred on its path, so half its width would otherwise fall outside the item.
    const double inset = lineWidth / 2;
    const QRectF rect = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QPen pen(m_color, lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    pen.setDashPattern({6 / lineWidth, 4 / lineWidth}); // in line widths
    pen.setDashOffset(0);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The path's radius shrinks with the inset: radius 20 and width 2 give 19, leaving the outer
    // edge at 20.
    const double r = std::max(0.0, std::min(m_radius - inset, std::min(rect.width(), rect.height()) / 2));
    painter->drawRoundedRect(rect, r, r);
}

#include "moc_DashedOutline.cpp"
