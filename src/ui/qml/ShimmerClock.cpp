/*
 * Gives all shimmers one phase and runs a timer only while it has users and motion is not reduced.
 * Users are counted by attach and detach, and refresh starts or stops the timer to match. A tick
 * carries no value: phase is worked out from the time on each read, so late ticks cause no drift.
 * ShimmerHold attaches on behalf of an item, whose itemChange calls must be passed on to it.
 */
#include "ui/qml/ShimmerClock.h"

#include "design/Appearance.h"
#include "design/Lu.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QQmlEngine>

#include <cmath>

namespace {
// 2001-01-01T00:00:00Z in seconds since the Unix epoch.
constexpr double referenceDate = 978307200;
} // namespace

ShimmerClock::ShimmerClock()
{
    m_timer.setInterval(34); // at most 30 frames a second
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ShimmerClock::tick);
    connect(Appearance::instance(), &Appearance::reduceMotionChanged, this, &ShimmerClock::refresh);
}

ShimmerClock *ShimmerClock::instance()
{
    // Allocated and not destroyed at exit, so items that go late can still detach.
    static ShimmerClock *clock = new ShimmerClock;
    return clock;
}

ShimmerClock *ShimmerClock::create(QQmlEngine *, QJSEngine *)
{
    // Otherwise the QML engine would own the shared clock and delete it along with itself.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

double ShimmerClock::phase() const
{
    const double t = m_now ? m_now() : QDateTime::currentMSecsSinceEpoch() / 1000.0 - referenceDate;
    const double m = std::fmod(t, period);
    // fmod keeps the sign of t, so a negative remainder is moved up by one period. With a period
    // of 2, t = -0.5 becomes 1.5 and the phase 0.75.
    return (m < 0 ? m + period : m) / period;
}

void ShimmerClock::attach()
{
    ++m_users;
    refresh();
}

void ShimmerClock::detach()
{
    // A surplus detach stops at zero; a negative count would swallow the next attach.
    m_users = std::max(0, m_users - 1);
    refresh();
}

void ShimmerClock::setTimeSource(std::function<double()> now)
{
    m_now = std::move(now);
}

void ShimmerClock::tick()
{
    Q_EMIT phaseChanged();
}

void ShimmerClock::refresh()
{
    const bool run = m_users > 0 && !Appearance::instance()->reduceMotion();
    // The timer's own state is the running flag, so a second user neither restarts it nor signals
    // again.
    if (run == m_timer.isActive())
        return;
    if (run)
        m_timer.start();
    else
        m_timer.stop();
    Q_EMIT runningChanged();
}

void ShimmerClock::paintBand(QPainter &painter, const QPainterPath &shape, double x, bool dark) const
{
    if (Appearance::instance()->reduceMotion())
        return;
    // Taking off x brings the band into the shape's coordinates: bandLeft 500 and x 420 give 80.
    const double left = bandLeft() - x;
    const QRectF bounds = shape.boundingRect();
    if (left > bounds.right() || left + band < bounds.left())
        return;
    QColor shine = Lu::Colors::card.color(dark);
    QColor clear = shine;
    clear.setAlphaF(0);
    shine.setAlphaF(shine.alphaF() * 0.55f);
    QLinearGradient gradient(left, 0, left + band, 0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, shine);
    gradient.setColorAt(1, clear);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, gradient);
}

ShimmerHold::ShimmerHold(QQuickItem *item, std::function<void()> changed)
    : m_item(item)
    , m_changed(std::move(changed))
{ }

ShimmerHold::~ShimmerHold()
{
    // The connection lives as long as the item, but its lambda uses this hold, so it must be cut
    // before the hold goes.
    QObject::disconnect(m_windowVisible);
    if (m_held)
        ShimmerClock::instance()->detach();
}

void ShimmerHold::itemChange(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData &data)
{
    if (change == QQuickItem::ItemSceneChange) {
        QObject::disconnect(m_windowVisible);
        m_window = data.window;
        if (m_window)
            m_windowVisible = QObject::connect(m_window, &QWindow::visibleChanged, m_item, [this] { refresh(); });
    }
    if (change == QQuickItem::ItemSceneChange || change == QQuickItem::ItemVisibleHasChanged)
        refresh();
}

void ShimmerHold::setWanted(bool wanted)
{
    m_wanted = wanted;
    refresh();
}

void ShimmerHold::refresh()
{
    const bool hold = m_wanted && m_item->isVisible() && m_window && m_window->isVisible();
    // Attach and detach are called only when the state flips, so repeated calls cannot count one
    // item twice.
    if (hold == m_held)
        return;
    m_held = hold;
    if (hold)
        ShimmerClock::instance()->attach();
    else
        ShimmerClock::instance()->detach();
    // Called last, when m_held and the clock already agree.
    if (m_changed)
        m_changed();
}

#include "moc_ShimmerClock.cpp"
