/*
 * Paints a confetti burst whose picture follows from the origin, count, power, seed and the
 * clock's time. Each clock tick repaints only the area touched, while a changed input or size
 * repaints the whole item. The remembered bounds link the two: they say where the last pieces
 * were, so the next tick can erase them.
 */
#include "ui/qml/ConfettiItem.h"

#include "design/qml/FrameClock.h"

#include <QPainter>

#include <limits>

ConfettiItem::ConfettiItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_clock(new FrameClock(this,
                             [](double t) {
                                 // Every frame while particles fly, then never again.
                                 return t < Confetti::spent ? t : std::numeric_limits<double>::infinity();
                             }))
    , m_seed(Confetti::newSeed())
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    // The repaint is requested before timeChanged goes out to QML.
    connect(m_clock, &FrameClock::timeChanged, this, [this] {
        frame();
        Q_EMIT timeChanged();
    });
    // The visible part depends on the item's size, so a resize needs a full repaint.
    connect(this, &QQuickItem::widthChanged, this, &ConfettiItem::repaintAll);
    connect(this, &QQuickItem::heightChanged, this, &ConfettiItem::repaintAll);
    connect(m_clock, &FrameClock::runningChanged, this, &ConfettiItem::runningChanged);
}

void ConfettiItem::setOrigin(QPointF origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    repaintAll();
    Q_EMIT originChanged();
}

void ConfettiItem::setCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    repaintAll();
    Q_EMIT countChanged();
}

void ConfettiItem::setPower(double power)
{
    if (power == m_power)
        return;
    m_power = power;
    repaintAll();
    Q_EMIT powerChanged();
}

void ConfettiItem::setSeed(double seed)
{
    if (seed == m_seed)
        return;
    m_seed = seed;
    // Another burst: other sizes, other pictures.
    m_sprites.clear();
    repaintAll();
    Q_EMIT seedChanged();
}

double ConfettiItem::time() const
{
    return m_clock->time();
}

void ConfettiItem::setTime(double t)
{
    m_clock->setTime(t);
}

bool ConfettiItem::running() const
{
    return m_clock->running();
}

void ConfettiItem::setRunning(bool running)
{
    m_clock->setRunning(running);
}

bool ConfettiItem::ticking() const
{
    return m_clock->wakeIn().has_value();
}

void ConfettiItem::paint(QPainter *painter)
{
    // The sprites are passed in to be kept between frames; only a new seed empties them.
    Confetti::paint(*painter, m_sprites, m_origin, m_count, m_power, m_seed, m_clock->time());
}

void ConfettiItem::frame()
{
    const QRectF now = Confetti::bounds(m_origin, m_count, m_power, m_seed, m_clock->time());
    // Joining the old and new bounds clears the places that pieces have left. The extra pixel
    // covers fractional sizes: a width of 300.5 gives 301.
    const QRect dirty = (now | m_painted).toAlignedRect() & QRect(0, 0, int(width()) + 1, int(height()) + 1);
    m_painted = now;
    if (!dirty.isEmpty())
        update(dirty);
}

void ConfettiItem::repaintAll()
{
    // The whole item is redrawn, so the old bounds are dropped and later ticks start from the new
    // ones.
    m_painted = Confetti::bounds(m_origin, m_count, m_power, m_seed, m_clock->time());
    update();
}

#include "moc_ConfettiItem.cpp"
