#pragma once

// A layer over the window that holds the keys while `active`: a focus scope
// that takes focus when it becomes active, keeps Tab inside, answers every
// key its controls leave (nothing behind it sees one) and gives the keys back
// when it goes (WindowFocus).
//
//   ModalScope { active: visible; Keys.onEscapePressed: … }

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ModalScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit ModalScope(QQuickItem *parent = nullptr);
    ~ModalScope() override;

    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void componentComplete() override;

private:
    void update(QQuickWindow *window);

    bool m_active = false;
    QPointer<QQuickWindow> m_raisedIn;
};
