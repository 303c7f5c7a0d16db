#pragma once
// Calls a function on every tick of Qt's animations (the one timer that moves
// every QML animation) for as long as it runs. A clock that takes its frames
// from these ticks and a QML animation that moves at the same time ask for
// one frame a tick between them, where a timer of the clock's own, out of
// step with the animations, would ask for frames between their ticks as well.
// Starting it ticks once at once.

#include <QAbstractAnimation>

#include <functional>

class AnimationTicks : public QAbstractAnimation
{
public:
    explicit AnimationTicks(std::function<void()> tick)
        : m_tick(std::move(tick))
    { }
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { m_tick(); }

private:
    std::function<void()> m_tick;
};
