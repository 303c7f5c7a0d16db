#pragma once
// The halo of a pulsing dot (Pulse.qml): a disc of `color` the size of the
// item that grows to 2.4 times it while it fades out, ease-out over 1.4
// seconds, again and again while `moving`; at rest, the disc under the dot.
// The scene graph moves it by itself (MovingNode): the item does not change
// from frame to frame; its clock only asks the window for the frames, and
// only while the halo is on screen.

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FrameClock;

class PulseHalo : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
public:
    static constexpr double period = 1.4; // seconds
    static constexpr double grown = 2.4; // the scale it grows to

    // The halo `t` seconds after it started: its scale about its centre and its opacity.
    struct Pose
    {
        double scale = 1;
        double opacity = 1;
    };
    static Pose poseAt(double t);

    explicit PulseHalo(QQuickItem *parent = nullptr);
    ~PulseHalo() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);

Q_SIGNALS:
    void colorChanged();
    void movingChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    FrameClock *m_clock;
    QColor m_color;
    bool m_moving = true;
};
