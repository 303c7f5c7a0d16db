#pragma once
// The clock of an animated item: seconds since the item came on screen. While
// `running` is true and the item is on screen (visible, in a shown window that
// is not minimised), it wakes exactly when the picture changes: every frame
// while something moves, once at the start of the next change when nothing
// moves until then (the mascot's next blink), and never when nothing will
// change. With `running` false the clock stands still and `time` is whatever
// it is set to (stills, screenshots, tests).
//
// Its frames are the ticks of Qt's animations (the one timer that moves
// every QML animation): two clocks, or a clock and a QML animation, that
// move at once ask for one frame a tick between them, not one each.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QAbstractAnimation;
class QQuickItem;
class QWindow;

class FrameClock : public QObject
{
    Q_OBJECT
public:
    // When the picture next changes, given the clock's time now: that time (or
    // earlier) while something moves, a later time when nothing moves until
    // then, infinity when nothing will change.
    using NextChange = std::function<double(double now)>;
    // A monotonic time in seconds from any origin; by default the steady clock.
    using Source = std::function<double()>;

    static constexpr int frameInterval = 16; // ms

    FrameClock(QQuickItem *item, NextChange next, Source source = {});
    ~FrameClock() override;

    double time() const { return m_time; }
    void setTime(double t);
    bool running() const { return m_running; }
    void setRunning(bool running);
    // Restart from 0 (the item has just come on screen).
    void restart();
    // Brings the time up to now and decides when to wake next (after any
    // change of what moves).
    void poke();

    // How long until the clock wakes, in ms; nothing while it sleeps.
    std::optional<int> wakeIn() const;

Q_SIGNALS:
    void timeChanged();
    void runningChanged();

private:
    bool onScreen() const;
    void watchWindow();

    QQuickItem *m_item;
    NextChange m_next;
    Source m_source;
    QPointer<QWindow> m_window;
    QTimer m_timer; // the wait for the next change while nothing moves
    std::unique_ptr<QAbstractAnimation> m_frames; // the ticks while something moves
    bool m_poking = false;
    double m_origin = 0;
    double m_time = 0;
    bool m_running = true;
};
