/*
 * Turns "when does the picture next change" into the cheapest way of waking. Ticks, the timer,
 * changes of visibility or window and outside callers all end in poke(), which publishes the time
 * since m_origin, asks m_next and then leaves the ticks running, the timer armed, or neither. The
 * two are not left active together.
 */
#include "design/qml/FrameClock.h"

#include "design/qml/AnimationTicks.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <cmath>
#include <limits>

FrameClock::FrameClock(QQuickItem *item, NextChange next, Source source)
    : QObject(item)
    , m_item(item)
    , m_next(std::move(next))
    , m_source(std::move(source))
{
    if (!m_source) {
        m_source
            = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    }
    m_origin = m_source();
    m_frames = std::make_unique<AnimationTicks>([this] { poke(); });
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameClock::poke);
    connect(item, &QQuickItem::visibleChanged, this, &FrameClock::poke);
    connect(item, &QQuickItem::windowChanged, this, [this] {
        watchWindow();
        restart();
    });
    watchWindow();
}

FrameClock::~FrameClock() = default;

void FrameClock::watchWindow()
{
    // Without this a window the item has left would go on poking the clock.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = m_item->window();
    if (m_window) {
        connect(m_window, &QWindow::visibleChanged, this, &FrameClock::poke);
        connect(m_window, &QWindow::visibilityChanged, this, &FrameClock::poke);
    }
}

void FrameClock::setTime(double t)
{
    if (t == m_time)
        return;
    m_time = t;
    Q_EMIT timeChanged();
}

void FrameClock::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    // Time spent stopped does not count: the clock resumes from 0, and the poke below replaces a
    // time set by hand.
    if (running)
        m_origin = m_source();
    Q_EMIT runningChanged();
    poke();
}

void FrameClock::restart()
{
    m_origin = m_source();
    // A stopped clock keeps the time it was given, even when its item changes window.
    if (m_running)
        setTime(0);
    poke();
}

bool FrameClock::onScreen() const
{
    const QWindow *window = m_item->window();
    return window && window->isVisible() && window->visibility() != QWindow::Minimized && m_item->isVisible();
}

void FrameClock::poke()
{
    // Starting the ticks ticks once at once: that tick is this poke.
    if (m_poking)
        return;
    m_poking = true;
    const auto sleep = [this] {
        m_timer.stop();
        m_frames->stop();
    };
    // m_origin stays put while off screen, so on return in the same window the time jumps ahead by
    // the time hidden.
    if (!m_running || !onScreen()) {
        sleep();
        m_poking = false;
        return;
    }
    const double now = m_source() - m_origin;
    setTime(now);
    const double next = m_next(now);
    if (!std::isfinite(next)) {
        sleep();
    } else if (next <= now) {
        m_timer.stop();
        if (m_frames->state() != QAbstractAnimation::Running)
            m_frames->start();
    } else {
        m_frames->stop();
        // Rounded up so the timer is not set short of the change: 3.1995 s gives 3200 ms. A wait
        // beyond int's range is cut, and the poke at its end arms the rest.
        const double wait = std::ceil((next - now) * 1000);
        m_timer.start(int(std::min(wait, double(std::numeric_limits<int>::max()))));
    }
    m_poking = false;
}

std::optional<int> FrameClock::wakeIn() const
{
    if (m_frames->state() == QAbstractAnimation::Running)
        return frameInterval;
    if (!m_timer.isActive())
        return std::nullopt;
    return m_timer.interval();
}

#include "moc_FrameClock.cpp"
