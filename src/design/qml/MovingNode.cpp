/*
 * Times a node's motion from its first moving frame, reading the clock in preprocess().
 */
#include "design/qml/MovingNode.h"

#include <chrono>

MovingNode::MovingNode(Clock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock
            = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    }
    // Without this flag the renderer doesn't call preprocess().
    setFlag(UsePreprocess);
}

void MovingNode::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    // Forgetting the origin makes the next start begin at 0 again.
    m_origin.reset();
}

void MovingNode::preprocess()
{
    if (!m_moving)
        return;
    const double now = m_clock();
    if (!m_origin)
        m_origin = now;
    moveTo(now - *m_origin);
}
