#pragma once
// Presses in the window outside an item. Put inside the item (a field being
// edited), it tells of every mouse, touch or tablet press that lands
// anywhere else in its window, before the press reaches what it lands on.
// It takes no event itself and lets every press go on.
//
//   LineField { id: field; OutsidePress { active: field.activeFocus; onPressed: … } }

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

class OutsidePress : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // Presses are told only while active.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
public:
    explicit OutsidePress(QQuickItem *parent = nullptr);
    ~OutsidePress() override;

    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();
    // A press outside the item that holds this one.
    void pressed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    bool m_active = false;
    QPointer<QQuickWindow> m_window;
};
