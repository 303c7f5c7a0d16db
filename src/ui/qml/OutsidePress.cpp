/*
 * Listens to the window through an event filter and signals when a press begins outside the parent
 * item. itemChange hands each new scene window to watch, which moves the filter from the old
 * window to the new, and eventFilter then tests the points of each press against the parent.
 */
#include "ui/qml/OutsidePress.h"

#include <QPointerEvent>
#include <QQuickWindow>

OutsidePress::OutsidePress(QQuickItem *parent)
    : QQuickItem(parent)
{ }

OutsidePress::~OutsidePress()
{
    watch(nullptr);
}

void OutsidePress::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void OutsidePress::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void OutsidePress::watch(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool OutsidePress::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!m_active || watched != m_window
        || (type != QEvent::MouseButtonPress && type != QEvent::TouchBegin && type != QEvent::TabletPress))
        return false;
    const QQuickItem *holder = parentItem();
    if (!holder || !holder->isVisible())
        return false;
    const auto *press = static_cast<const QPointerEvent *>(event);
    // One point outside is enough, and the break keeps a touch with several such points to a
    // single signal.
    for (const QEventPoint &point : press->points()) {
        if (!holder->contains(holder->mapFromScene(point.scenePosition()))) {
            Q_EMIT pressed();
            break;
        }
    }
    return false;
}

#include "moc_OutsidePress.cpp"
