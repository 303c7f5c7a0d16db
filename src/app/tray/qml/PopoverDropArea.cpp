#include "app/tray/qml/PopoverDropArea.h"

#include <QDropEvent>

PopoverDropArea::PopoverDropArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
}

void PopoverDropArea::setModel(MenuBarModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void PopoverDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PopoverDropArea::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PopoverDropArea::dropEvent(QDropEvent *event)
{
    // The drag's data lives only as long as the event: read it now.
    const QMimeData *data = event->mimeData();
    if (!m_model || !data) {
        event->ignore();
        return;
    }
    m_model->drop(statusdrop::Offer::from(*data));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
