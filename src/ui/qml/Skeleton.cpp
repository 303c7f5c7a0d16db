#include "ui/qml/Skeleton.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "ui/qml/ShimmerClock.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

Skeleton::Skeleton(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, [this] {
        if (m_attached)
            update();
    });
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, [this] { update(); });
}

Skeleton::~Skeleton()
{
    if (m_attached)
        ShimmerClock::instance()->detach();
}

void Skeleton::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void Skeleton::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        m_window = data.window;
        if (m_window)
            m_windowVisible = connect(m_window, &QWindow::visibleChanged, this, &Skeleton::refresh);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        refresh();
}

void Skeleton::refresh()
{
    const bool attach = isVisible() && m_window && m_window->isVisible();
    if (attach == m_attached)
        return;
    m_attached = attach;
    if (attach)
        ShimmerClock::instance()->attach();
    else
        ShimmerClock::instance()->detach();
    Q_EMIT shiningChanged();
}

void Skeleton::paint(QPainter *painter)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0)
        return;
    const Appearance *look = Appearance::instance();
    const bool dark = look->isDark();
    const double r = std::min(m_radius, std::min(w, h) / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), r, r);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, Lu::Colors::ghost.color(dark));
    // The band at its place in the window, so every placeholder shines in step.
    ShimmerClock::instance()->paintBand(*painter, shape, mapToScene(QPointF(0, 0)).x(), dark);
}
