#pragma once
// Where links and pictures are dropped on the tray's popover. It lies under
// the popover's content, takes every drag (nothing is checked or highlighted
// before the drop) and hands what was dropped to the popover's model.
//
//   PopoverDropArea { anchors.fill: parent; model: popover.model }

#include "app/tray/qml/MenuBarModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PopoverDropArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MenuBarModel *model READ model WRITE setModel NOTIFY modelChanged)
public:
    explicit PopoverDropArea(QQuickItem *parent = nullptr);

    MenuBarModel *model() const { return m_model; }
    void setModel(MenuBarModel *model);

Q_SIGNALS:
    void modelChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPointer<MenuBarModel> m_model;
};
