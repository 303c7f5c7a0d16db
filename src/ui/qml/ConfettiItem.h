#pragma once
// A burst of confetti in QML, filling the space its owner gives it:
//
//   Confetti { anchors.fill: parent; origin: Qt.point(width / 2, height * 0.32)
//              count: 56; power: 1.05 }
//
// The burst starts when the item comes on screen and redraws on every frame
// while it is shown and particles still fly; once the last one has faded out
// it draws nothing and no longer wakes. The owner removes it when its
// celebration is over. Hidden from accessibility; it takes no input.

#include "ui/Confetti.h"

#include <QPointF>
#include <QRectF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class FrameClock;

class ConfettiItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Confetti)
    Q_PROPERTY(QPointF origin READ origin WRITE setOrigin NOTIFY originChanged)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)
    Q_PROPERTY(double power READ power WRITE setPower NOTIFY powerChanged)
    // Drawn once per burst in [1, 1000]; set it to replay a burst.
    Q_PROPERTY(double seed READ seed WRITE setSeed NOTIFY seedChanged)
    // Seconds since the burst began. With `running` false the burst stands
    // still at whatever time is set (stills and screenshots).
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
public:
    explicit ConfettiItem(QQuickItem *parent = nullptr);

    QPointF origin() const { return m_origin; }
    void setOrigin(QPointF origin);
    int count() const { return m_count; }
    void setCount(int count);
    double power() const { return m_power; }
    void setPower(double power);
    double seed() const { return m_seed; }
    void setSeed(double seed);
    double time() const;
    void setTime(double t);
    bool running() const;
    void setRunning(bool running);
    // Whether the clock will wake again (false once the burst is spent).
    bool ticking() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void originChanged();
    void countChanged();
    void powerChanged();
    void seedChanged();
    void timeChanged();
    void runningChanged();

private:
    // Repaints what the pieces covered in the last frame and cover now.
    void frame();
    void repaintAll();

    FrameClock *m_clock;
    // The pieces of the current burst, drawn once each.
    Confetti::Sprites m_sprites;
    QRectF m_painted;
    QPointF m_origin;
    int m_count = 0;
    double m_power = 1;
    double m_seed;
};
