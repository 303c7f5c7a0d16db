/*
 * Paints one of a few named stroke symbols at a size and colour set from QML. The setters only
 * store a value and emit changed(); the constructor's connection turns that into a new implicit
 * size and a repaint request, after which the scene graph calls paint(). Coordinates are fractions
 * of the size, so shapes scale together, and an unknown or empty name paints nothing.
 */
#include "app/window/qml/ShellSymbol.h"

#include <QPainter>
#include <QPainterPath>

ShellSymbol::ShellSymbol(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
    // A painted item keeps its old picture until update() is called, so a new property must emit
    // changed() too.
    connect(this, &ShellSymbol::changed, this, [this] {
        setImplicitSize(m_size, m_size);
        update();
    });
}

void ShellSymbol::setName(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        Q_EMIT changed();
    }
}

void ShellSymbol::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        Q_EMIT changed();
    }
}

void ShellSymbol::setSize(double size)
{
    if (size != m_size) {
        m_size = size;
        Q_EMIT changed();
    }
}

void ShellSymbol::setBold(bool bold)
{
    if (bold != m_bold) {
        m_bold = bold;
        Q_EMIT changed();
    }
}

void ShellSymbol::paint(QPainter *painter)
{
    const double s = m_size;
    // The symbol's box, centred in the item.
    painter->translate((width() - s) / 2, (height() - s) / 2);
    // At size 14 the stroke is 2.1 wide when bold and 1.54 otherwise.
    QPen pen(m_color, s * (m_bold ? 0.15 : 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    if (m_name == u"plus") {
        painter->drawLine(QPointF(s * 0.5, s * 0.1), QPointF(s * 0.5, s * 0.9));
        painter->drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
    } else if (m_name == u"xmark") {
        painter->drawLine(QPointF(s * 0.15, s * 0.15), QPointF(s * 0.85, s * 0.85));
        painter->drawLine(QPointF(s * 0.85, s * 0.15), QPointF(s * 0.15, s * 0.85));
    } else if (m_name == u"magnifyingglass") {
        painter->drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.6, s * 0.6));
        // The handle starts on the rim: the circle's centre is 0.38 and its radius 0.3, so its
        // diagonal point lies near 0.59.
        painter->drawLine(QPointF(s * 0.6, s * 0.6), QPointF(s * 0.92, s * 0.92));
    } else if (m_name == u"sidebar.left") {
        // This symbol uses its own stroke widths, so bold has no effect on it.
        pen.setWidthF(s * 0.1);
        painter->setPen(pen);
        const QRectF frame(s * 0.05, s * 0.15, s * 0.9, s * 0.7);
        painter->drawRoundedRect(frame, s * 0.14, s * 0.14);
        painter->drawLine(QPointF(s * 0.38, frame.top()), QPointF(s * 0.38, frame.bottom()));
        pen.setWidthF(s * 0.08);
        // The painter holds a copy of the pen, so a changed width counts only once it is set
        // again.
        painter->setPen(pen);
        painter->drawLine(QPointF(s * 0.16, s * 0.34), QPointF(s * 0.26, s * 0.34));
        painter->drawLine(QPointF(s * 0.16, s * 0.48), QPointF(s * 0.26, s * 0.48));
    }
}
