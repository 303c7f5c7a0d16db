/*
 * Accepts drags that carry usable data, keeps the model's targeted flag in step with them and
 * passes the dropped data on to the model.
 */
#include "app/capture/qml/DropTarget.h"

#include "app/capture/Drop.h"
#include "app/capture/qml/CaptureViewModel.h"

#include <QDropEvent>
#include <QMimeData>

DropTarget::DropTarget(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
}

void DropTarget::setModel(CaptureViewModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void DropTarget::setTargeted(bool targeted)
{
    if (m_model)
        m_model->setDropTargeted(targeted);
}

void DropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData() || !DropOffer::accepts(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void DropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    // The data was checked on entry, so a move only renews the copy action.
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
    // A drop ends the drag without a leave event, so the flag is cleared here, before the model
    // gets the data.
    setTargeted(false);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (m_model && event->mimeData())
        m_model->drop(*event->mimeData());
}
