#include "app/search/qml/SearchSymbol.h"

#include <QPainter>
#include <QPainterPath>

SearchSymbol::SearchSymbol(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    connect(this, &SearchSymbol::changed, this, [this] {
        setImplicitSize(m_size, m_size);
        update();
    });
}

void SearchSymbol::setName(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        Q_EMIT changed();
    }
}

void SearchSymbol::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        Q_EMIT changed();
    }
}

void SearchSymbol::setSize(double size)
{
    if (size != m_size) {
        m_size = size;
        Q_EMIT changed();
    }
}

void SearchSymbol::setBold(bool bold)
{
    if (bold != m_bold) {
        m_bold = bold;
        Q_EMIT changed();
    }
}

void SearchSymbol::paint(QPainter *painter)
{
    const double s = m_size;
    painter->translate((width() - s) / 2, (height() - s) / 2);
    QPen pen(m_color, s * (m_bold ? 0.15 : 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (m_name == u"clock") {
        painter->drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        painter->drawPolyline(
            QPolygonF{QPointF(s * 0.5, s * 0.24), QPointF(s * 0.5, s * 0.5), QPointF(s * 0.68, s * 0.62)});
    } else if (m_name == u"arrow.up.right") {
        painter->drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.8, s * 0.2));
        painter->drawPolyline(
            QPolygonF{QPointF(s * 0.34, s * 0.2), QPointF(s * 0.8, s * 0.2), QPointF(s * 0.8, s * 0.66)});
    } else if (m_name == u"person.2") {
        // Two people, the one behind a little smaller.
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_color);
        painter->drawEllipse(QRectF(s * 0.56, s * 0.14, s * 0.28, s * 0.28));
        QPainterPath back;
        back.moveTo(s * 0.5, s * 0.86);
        back.cubicTo(s * 0.5, s * 0.58, s * 0.58, s * 0.48, s * 0.7, s * 0.48);
        back.cubicTo(s * 0.86, s * 0.48, s * 0.98, s * 0.6, s * 0.98, s * 0.86);
        back.closeSubpath();
        painter->drawPath(back);
        painter->drawEllipse(QRectF(s * 0.12, s * 0.08, s * 0.36, s * 0.36));
        QPainterPath front;
        front.moveTo(s * 0.0, s * 0.94);
        front.cubicTo(s * 0.0, s * 0.62, s * 0.12, s * 0.5, s * 0.3, s * 0.5);
        front.cubicTo(s * 0.48, s * 0.5, s * 0.6, s * 0.62, s * 0.6, s * 0.94);
        front.closeSubpath();
        painter->drawPath(front);
    } else if (m_name == u"spinner") {
        pen.setWidthF(s * 0.14);
        painter->setPen(pen);
        const QRectF ring(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
        QColor faint = m_color;
        faint.setAlphaF(0.2);
        painter->setPen(QPen(faint, s * 0.14));
        painter->drawEllipse(ring);
        painter->setPen(pen);
        // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
        painter->drawArc(ring, 90 * 16, -270 * 16);
    }
}
