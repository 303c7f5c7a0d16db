/*
 * Draws a rounded shape or ring, optionally filled, and lets ShimmerClock lay the band over it.
 * Item changes go to the hold, which decides whether clock ticks repaint this item; property and
 * appearance changes repaint it directly.
 */
#include "ui/qml/Skeleton.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "ui/qml/ShimmerClock.h"

#include <QPainter>
#include <QPainterPath>

Skeleton::Skeleton(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, [this] {
        if (m_hold.held())
            update();
    });
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
    // With reduce motion there is no band, so nothing to keep the clock for.
    m_hold.setWanted(!Appearance::instance()->reduceMotion());
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, [this] {
        m_hold.setWanted(!Appearance::instance()->reduceMotion());
        // Once the hold is dropped, ticks no longer repaint, so this update clears the last band
        // drawn.
        update();
    });
}

void Skeleton::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void Skeleton::setFilled(bool filled)
{
    if (filled == m_filled)
        return;
    m_filled = filled;
    Q_EMIT filledChanged();
    update();
}

void Skeleton::setStroke(double stroke)
{
    if (stroke == m_stroke)
        return;
    m_stroke = stroke;
    Q_EMIT strokeChanged();
    update();
}

void Skeleton::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    m_hold.itemChange(change, data);
}

void Skeleton::paint(QPainter *painter)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const Appearance *look = Appearance::instance();
    const bool dark = look->isDark();
    // The radius stops at half the shorter side: 120 by 12 with radius 20 gets 6, a capsule.
    const double r = std::min(m_radius, std::min(w, h) / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), r, r);
    // A 58-point square with radius 29 and stroke 6 loses an inner 46-point square of radius 23,
    // leaving a ring. A stroke of 29 or more would leave no hole, so the shape stays whole.
    if (m_stroke > 0 && m_stroke < std::min(w, h) / 2) {
        QPainterPath inside;
        const double ri = std::max(0.0, r - m_stroke);
        inside.addRoundedRect(QRectF(m_stroke, m_stroke, w - 2 * m_stroke, h - 2 * m_stroke), ri, ri);
        shape = shape.subtracted(inside);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_filled)
        painter->fillPath(shape, Lu::Colors::ghost.color(dark));
    // The band at its place in the window, so every placeholder shines in step.
    ShimmerClock::instance()->paintBand(*painter, shape, mapToScene(QPointF(0, 0)).x(), dark);
}

#include "moc_Skeleton.cpp"
