#pragma once

// Placed once in a window: keeps its keyboard focus where the person is
// (WindowFocus). `fallback` is the area whose first control takes the keys
// when nothing near a lost control can.
//
//   FocusKeeper { fallback: screenArea }

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FocusKeeper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *fallback READ fallback WRITE setFallback NOTIFY fallbackChanged)

public:
    explicit FocusKeeper(QQuickItem *parent = nullptr);

    QQuickItem *fallback() const { return m_fallback; }
    void setFallback(QQuickItem *area);

Q_SIGNALS:
    void fallbackChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void attach(QQuickWindow *window);

    QPointer<QQuickItem> m_fallback;
};
