/*
 * Fills a box whose corners are rounded separately, redrawing whenever a property changes.
 */
#include "ui/qml/CornerBox.h"

#include <QPainter>
#include <QPainterPath>

CornerBox::CornerBox(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The radii are MEMBER properties without setters, so their shared signal is what triggers the
    // repaint.
    connect(this, &CornerBox::changed, this, [this] { update(); });
}

void CornerBox::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
}

void CornerBox::paint(QPainter *painter)
{
    const double w = width(), h = height();
    // No radius may pass half the shorter side: in a 40 by 20 box, 16 becomes 10, so neighbouring
    // arcs cannot overlap.
    const double limit = std::min(w, h) / 2;
    auto r = [limit](double v) { return std::clamp(v, 0.0, limit); };
    const double tl = r(m_topLeft), tr = r(m_topRight), br = r(m_bottomRight), bl = r(m_bottomLeft);
    QPainterPath path(QPointF(tl, 0));
    path.lineTo(w - tr, 0);
    // Qt counts angles counterclockwise, so each sweep of -90 turns clockwise along the path.
    path.arcTo(QRectF(w - 2 * tr, 0, 2 * tr, 2 * tr), 90, -90);
    path.lineTo(w, h - br);
    path.arcTo(QRectF(w - 2 * br, h - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(bl, h);
    path.arcTo(QRectF(0, h - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(0, tl);
    path.arcTo(QRectF(0, 0, 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, m_color);
}

#include "moc_CornerBox.cpp"
