#include "design/qml/FrameClock.h"

#include <QQuickItem>
#include <QQuickWindow>

FrameClock::FrameClock(QQuickItem *item, std::function<bool()> animating)
    : QObject(item), m_item(item), m_animating(std::move(animating))
{
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FrameClock::tick);
    connect(item, &QQuickItem::visibleChanged, this, &FrameClock::poke);
    connect(item, &QQuickItem::windowChanged, this, &FrameClock::restart);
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
    if (running)
        m_elapsed.start();
    Q_EMIT runningChanged();
    poke();
}

void FrameClock::restart()
{
    m_elapsed.start();
    if (m_running)
        setTime(0);
    poke();
}

void FrameClock::poke()
{
    const bool tick = m_running && m_item->window() && m_item->isVisible() && m_animating();
    if (tick && !m_timer.isActive())
        m_timer.start();
    else if (!tick)
        m_timer.stop();
}

void FrameClock::tick()
{
    if (!m_elapsed.isValid())
        m_elapsed.start();
    setTime(m_elapsed.nsecsElapsed() / 1e9);
    poke();
}
