#include "ui/qml/PopoverBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>

using namespace Qt::StringLiterals;

PopoverBox::PopoverBox(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PopoverBox::changed, this, [this] { update(); });
}

void PopoverBox::paint(QPainter *painter)
{
    const bool across = m_edge == u"left"_s || m_edge == u"right"_s;
    const bool arrow = across || m_edge == u"top"_s || m_edge == u"bottom"_s;
    const double a = arrow ? m_arrow : 0;
    // Drawn as if the arrow stood on the bottom edge, then turned into place.
    const double w = across ? height() : width(), h = (across ? width() : height()) - a;
    if (w <= 0 || h <= 0)
        return;
    // A hairline lies on the shape's outline: the shape keeps half a point
    // inside the item so all of it shows.
    const double e = m_border.alpha() > 0 ? 0.5 : 0;
    const double r = std::clamp(m_radius, 0.0, std::min(w, h) / 2);
    QPainterPath body;
    body.addRoundedRect(QRectF(e, e, w - 2 * e, h - 2 * e), r, r);
    if (arrow) {
        const double at = std::clamp(m_arrowAt, r + a, std::max(r + a, w - r - a));
        QPainterPath tip(QPointF(at - a, h - e - 1));
        tip.lineTo(at, h + a - e);
        tip.lineTo(at + a, h - e - 1);
        tip.closeSubpath();
        body = body.united(tip).simplified();
    }
    QTransform turn;
    if (m_edge == u"top"_s)
        turn = QTransform(1, 0, 0, -1, 0, height());
    else if (m_edge == u"left"_s)
        turn = QTransform(0, 1, -1, 0, width(), 0);
    else if (m_edge == u"right"_s)
        turn = QTransform(0, 1, 1, 0, 0, 0);
    const QPainterPath shape = turn.map(body);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, m_color);
    if (m_border.alpha() > 0) {
        // A hairline just inside the shape.
        painter->setPen(QPen(m_border, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(shape);
    }
}

#include "moc_PopoverBox.cpp"
