#pragma once
// Where links and pictures are dropped on a surface: it fills the part of the
// view that takes drops (laid under the content, which lets drags through)
// and hands each drag to its `receiver`, a view model that is a
// DropReceiver. A drag the receiver refuses is ignored; every drop it takes
// is reported as accepted, as a copy.
//
//   DropTarget { anchors.fill: parent; receiver: sheet.model }

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class DropReceiver;

class DropTarget : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *receiver READ receiver WRITE setReceiver NOTIFY receiverChanged)
    // A drag that may be dropped is over it.
    Q_PROPERTY(bool targeted READ targeted NOTIFY targetedChanged)
public:
    explicit DropTarget(QQuickItem *parent = nullptr);

    QObject *receiver() const { return m_receiver; }
    // An object that is no DropReceiver takes nothing.
    void setReceiver(QObject *receiver);
    bool targeted() const { return m_targeted; }

Q_SIGNALS:
    void receiverChanged();
    void targetedChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    DropReceiver *target() const;
    void setTargeted(bool targeted);

    QPointer<QObject> m_receiver;
    bool m_targeted = false;
};
