/*
 * Draws the Google and Apple marks as Qt Quick items, passing the current item size to the
 * painters in marks and, for Apple, a settable colour.
 */
#include "MarkItems.h"

#include "app/signin/Marks.h"

#include <QPainter>

GoogleMarkItem::GoogleMarkItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GoogleMarkItem::paint(QPainter *painter)
{
    marks::paintGoogle(*painter, size());
}

AppleMarkItem::AppleMarkItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppleMarkItem::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    // A painted item keeps its last picture until update() schedules a new paint.
    update();
}

void AppleMarkItem::paint(QPainter *painter)
{
    marks::paintApple(*painter, size(), m_color);
}

#include "moc_MarkItems.cpp"
