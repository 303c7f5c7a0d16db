#pragma once
// The one clock every loading placeholder shines by: the phase of a band that
// sweeps 2100 points across the window every 1.8 seconds, the same for every
// placeholder on screen whenever it was made. It ticks at most 30 times a
// second, and only while a placeholder is on screen and motion is not reduced.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QPainter;
class QPainterPath;
class QQmlEngine;

class ShimmerClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    // Sweep length, band width and where the band starts, in points.
    static constexpr double period = 1.8;
    static constexpr double sweep = 2100;
    static constexpr double band = 300;

    static ShimmerClock *instance();
    static ShimmerClock *create(QQmlEngine *, QJSEngine *);

    // (t seconds since 1 January 2001 UTC, modulo 1.8) / 1.8.
    double phase() const;
    // The band's left edge in window coordinates: phase × 2100 − 300.
    double bandLeft() const { return phase() * sweep - band; }
    bool running() const { return m_timer.isActive(); }
    int users() const { return m_users; }

    // Paints the band over `shape` (the placeholder's own coordinates), whose
    // left edge lies at `x` in the window; nothing with reduce motion or
    // where the band is not.
    void paintBand(QPainter &painter, const QPainterPath &shape, double x, bool dark) const;

    // A placeholder came on screen or left it.
    void attach();
    void detach();

    // Tests: the seconds since 1 January 2001 the clock reads (the system
    // clock when unset), and one tick by hand.
    void setTimeSource(std::function<double()> now);
    void tick();

Q_SIGNALS:
    void phaseChanged();
    void runningChanged();

private:
    ShimmerClock();
    void refresh();

    QTimer m_timer;
    int m_users = 0;
    std::function<double()> m_now;
};

// What a placeholder item keeps to hold the shimmer clock while it is shown
// in a shown window (and, with setWanted(), while it wants to shine at all).
// The item hands its itemChange() on; `changed` runs when the hold starts or
// ends.
class ShimmerHold
{
public:
    explicit ShimmerHold(QQuickItem *item, std::function<void()> changed = {});
    ~ShimmerHold();
    ShimmerHold(const ShimmerHold &) = delete;
    ShimmerHold &operator=(const ShimmerHold &) = delete;

    void itemChange(QQuickItem::ItemChange change, const QQuickItem::ItemChangeData &data);
    void setWanted(bool wanted);
    bool held() const { return m_held; }

private:
    void refresh();

    QQuickItem *m_item;
    std::function<void()> m_changed;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowVisible;
    bool m_wanted = true;
    bool m_held = false;
};
