/*
 * Passes Qt Quick drag events on to a receiver object that decides which data it takes. The
 * decision is made on entry and remembered in the targeted flag, which later moves rely on;
 * leaving, dropping or changing the receiver clears it.
 */
#include "ui/qml/DropTarget.h"

#include "ui/DropReceiver.h"

#include <QDropEvent>
#include <QMimeData>

DropTarget::DropTarget(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
}

void DropTarget::setReceiver(QObject *receiver)
{
    if (m_receiver == receiver)
        return;
    // Done before the swap so that the old receiver, not the new one, hears that the drag ended.
    setTargeted(false);
    m_receiver = receiver;
    Q_EMIT receiverChanged();
}

DropReceiver *DropTarget::target() const
{
    // Gives null for no object or one of another type, so callers must check.
    return dynamic_cast<DropReceiver *>(m_receiver.data());
}

void DropTarget::setTargeted(bool targeted)
{
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    if (DropReceiver *receiver = target())
        receiver->dragTargeted(targeted);
    Q_EMIT targetedChanged();
}

void DropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    DropReceiver *receiver = target();
    if (!receiver || !event->mimeData() || !receiver->acceptsDrag(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void DropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    // Repeats the answer given on entry without examining the data again.
    if (!m_targeted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropTarget::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event);
    setTargeted(false);
}

void DropTarget::dropEvent(QDropEvent *event)
{
    setTargeted(false);
    // Looked up after the flag is cleared, since handlers run by that call may change the
    // receiver.
    DropReceiver *receiver = target();
    if (!receiver || !event->mimeData()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    receiver->receiveDrop(*event->mimeData());
}

#include "moc_DropTarget.cpp"
