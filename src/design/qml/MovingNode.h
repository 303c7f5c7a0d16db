#pragma once
// A node of the scene graph that moves by itself: before each frame is drawn
// it brings what hangs below it to the moment of that frame. The item that
// made it only asks the window for frames (QQuickWindow::update(), on its
// FrameClock's ticks) and does not itself change from frame to frame, so a
// frame costs the window no item of its own: no property, no binding, no
// polish, and no hover check of the window's items (which Qt Quick makes on
// every frame in which an item changed). A node that is hidden is not
// brought to its frames.

#include <QSGTransformNode>

#include <functional>
#include <optional>

class MovingNode : public QSGTransformNode
{
public:
    // Seconds on a monotonic clock; by default the steady clock.
    using Clock = std::function<double()>;

    explicit MovingNode(Clock clock = {});

    // Starts moving from the next frame drawn (its moment 0), or stops where it is.
    void setMoving(bool moving);
    bool moving() const { return m_moving; }

    void preprocess() override;

protected:
    // Brings the node's children to `t` seconds after it started moving.
    virtual void moveTo(double t) = 0;

private:
    Clock m_clock;
    std::optional<double> m_origin;
    bool m_moving = false;
};
