/*
 * Registers the layer with its window's WindowFocus while it is active, and withdraws it
 * otherwise. Changes of `active`, completion and moves between windows all end in update(), which
 * compares the window the layer should be raised in with m_raisedIn, the one it is raised in now.
 */
#include "ui/qml/ModalScope.h"

#include "ui/qml/WindowFocus.h"

#include <QKeyEvent>
#include <QQuickWindow>

ModalScope::ModalScope(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
}

ModalScope::~ModalScope()
{
    // The QPointer is null once the window is gone, and then there is nothing to lower.
    if (m_raisedIn)
        WindowFocus::of(m_raisedIn)->lower(this);
}

void ModalScope::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update(window());
    Q_EMIT activeChanged();
}

void ModalScope::componentComplete()
{
    QQuickItem::componentComplete();
    update(window());
}

void ModalScope::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        update(data.window);
}

void ModalScope::update(QQuickWindow *window)
{
    // Until the component is complete the layer is not raised; componentComplete() catches up on
    // an `active` set earlier.
    QQuickWindow *in = m_active && isComponentComplete() ? window : nullptr;
    // The old window is left before the new one is entered, so raise() and lower() stay paired.
    if (m_raisedIn && m_raisedIn != in) {
        WindowFocus::of(m_raisedIn)->lower(this);
        m_raisedIn = nullptr;
    }
    if (in && !m_raisedIn) {
        m_raisedIn = in;
        WindowFocus::of(in)->raise(this);
    }
}

// Whatever its controls leave stops here: nothing behind the layer answers.
void ModalScope::keyPressEvent(QKeyEvent *event)
{
    event->setAccepted(m_active);
}

void ModalScope::keyReleaseEvent(QKeyEvent *event)
{
    event->setAccepted(m_active);
}

#include "moc_ModalScope.cpp"
