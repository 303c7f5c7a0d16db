/*
 * Paints a moving band of light over a rounded rectangle, in step with the shared ShimmerClock.
 * refresh decides from visibility, window and reduced motion whether to be attached to the clock;
 * while attached, each phaseChanged asks for a repaint, and paint places the band from bandLeft.
 * m_attached pairs every attach with one detach, which keeps the clock's count of users right.
 */
#include "ui/qml/ShimmerBand.h"

#include "design/Appearance.h"
#include "design/Lu.h"
#include "ui/qml/ShimmerClock.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

ShimmerBand::ShimmerBand(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, [this] {
        if (m_attached)
            update();
    });
    connect(Appearance::instance(), &Appearance::darkChanged, this, [this] { update(); });
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, [this] {
        refresh();
        update();
    });
}

ShimmerBand::~ShimmerBand()
{
    // A missing detach would leave the clock counting an item that is gone.
    if (m_attached)
        ShimmerClock::instance()->detach();
}

void ShimmerBand::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void ShimmerBand::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        disconnect(m_windowVisible);
        m_window = data.window;
        // Hiding the window does not change the item's own visible flag, so the window's signal is
        // followed as well.
        if (m_window)
            m_windowVisible = connect(m_window, &QWindow::visibleChanged, this, &ShimmerBand::refresh);
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        refresh();
}

void ShimmerBand::refresh()
{
    // With reduce motion there is no band, so nothing to keep the clock for.
    const bool attach = isVisible() && m_window && m_window->isVisible() && !Appearance::instance()->reduceMotion();
    if (attach == m_attached)
        return;
    m_attached = attach;
    if (attach)
        ShimmerClock::instance()->attach();
    else
        ShimmerClock::instance()->detach();
    Q_EMIT shiningChanged();
}

void ShimmerBand::paint(QPainter *painter)
{
    const double w = width(), h = height();
    if (w <= 0 || h <= 0 || Appearance::instance()->reduceMotion())
        return;
    // The band at its place in the window, so every placeholder shines in step.
    const double left = ShimmerClock::instance()->bandLeft() - mapToScene(QPointF(0, 0)).x();
    // Skips the fill when the band lies wholly to one side. With bandLeft at 250 and the item at
    // 300, left is -50, so the band must be at least 50 wide to reach the item.
    if (left > w || left + ShimmerClock::band < 0)
        return;
    const bool dark = Appearance::instance()->isDark();
    QColor shine = Lu::Colors::card.color(dark);
    // The ends use the same colour at zero alpha, so only the opacity changes across the gradient.
    QColor clear = shine;
    clear.setAlphaF(0);
    shine.setAlphaF(shine.alphaF() * 0.55f);
    QLinearGradient gradient(left, 0, left + ShimmerClock::band, 0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, shine);
    gradient.setColorAt(1, clear);
    const double r = std::min(m_radius, std::min(w, h) / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, w, h), r, r);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, gradient);
}
