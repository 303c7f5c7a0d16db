/*
 * Paints a ring designed on a grid of 64 units and scaled to the item's shorter side. The setters
 * share set, which signals and asks for a repaint only when the value differs; paint then draws
 * the track and lays the arc over it.
 */
#include "ui/qml/ProgressArc.h"

#include <QPainter>

ProgressArc::ProgressArc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template<class T> void ProgressArc::set(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
    update();
}

void ProgressArc::setShown(double shown)
{
    set(m_shown, shown);
}
void ProgressArc::setDashed(bool dashed)
{
    set(m_dashed, dashed);
}
void ProgressArc::setArc(bool arc)
{
    set(m_arc, arc);
}
void ProgressArc::setTrackColor(const QColor &c)
{
    set(m_track, c);
}
void ProgressArc::setArcColor(const QColor &c)
{
    set(m_arcColor, c);
}

void ProgressArc::paint(QPainter *painter)
{
    const double size = std::min(width(), height());
    if (size <= 0)
        return;
    // At size 128, u is 2: the pen is 12 wide on a circle inset by 12, so the stroke covers 6 to
    // 18 from the edge.
    const double u = size / 64;
    const double w = 6 * u;
    const QRectF circle(6 * u, 6 * u, size - 12 * u, size - 12 * u);
    painter->setRenderHint(QPainter::Antialiasing);

    QPen track(m_track, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    track.setMiterLimit(10);
    if (m_dashed)
        track.setDashPattern({2 / w, 6 / w}); // in line widths
    painter->setPen(track);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);

    if (!m_arc || m_shown <= 0)
        return;
    painter->setPen(QPen(m_arcColor, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A closed ellipse has no ends to join, and values above 1 do not sweep past a whole turn.
    if (m_shown >= 1) {
        painter->drawEllipse(circle);
        return;
    }
    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree.
    painter->drawArc(circle, 90 * 16, -int(std::lround(m_shown * 360 * 16)));
}

#include "moc_ProgressArc.cpp"
