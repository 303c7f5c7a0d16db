#pragma once
// The clock of an animated item: seconds since the item came on screen,
// advanced about sixty times a second while the item says it is animating and
// `running` is true. With `running` false the clock stands still and `time`
// is whatever it is set to (stills, screenshots, tests).

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QQuickItem;

class FrameClock : public QObject {
    Q_OBJECT
public:
    // `animating` tells whether the item currently moves at all.
    FrameClock(QQuickItem *item, std::function<bool()> animating);

    double time() const { return m_time; }
    void setTime(double t);
    bool running() const { return m_running; }
    void setRunning(bool running);
    // Restart from 0 (the item has just come on screen).
    void restart();
    // Re-check whether to tick (after a property change).
    void poke();

Q_SIGNALS:
    void timeChanged();
    void runningChanged();

private:
    void tick();

    QQuickItem *m_item;
    std::function<bool()> m_animating;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    double m_time = 0;
    bool m_running = true;
};
