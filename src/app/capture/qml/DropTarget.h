#pragma once
// Where links and pictures are dropped on the capture sheet: it fills the
// sheet, tells the sheet's model while a usable drag is over it, and hands
// the dropped data to the model. Every drop is reported as accepted.
//
//   DropTarget { anchors.fill: parent; model: sheet.model }

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "app/capture/qml/CaptureViewModel.h"

class DropTarget : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureViewModel *model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit DropTarget(QQuickItem *parent = nullptr);

    CaptureViewModel *model() const { return m_model; }
    void setModel(CaptureViewModel *model);

Q_SIGNALS:
    void modelChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setTargeted(bool targeted);

    QPointer<CaptureViewModel> m_model;
};
