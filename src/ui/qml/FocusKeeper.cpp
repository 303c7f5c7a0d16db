/*
 * Passes the fallback area on to the WindowFocus of the window this item is in, both when the area
 * changes and when the item enters another window.
 */
#include "ui/qml/FocusKeeper.h"

#include "ui/qml/WindowFocus.h"

#include <QQuickWindow>

FocusKeeper::FocusKeeper(QQuickItem *parent)
    : QQuickItem(parent)
{ }

void FocusKeeper::setFallback(QQuickItem *area)
{
    if (m_fallback == area)
        return;
    m_fallback = area;
    // Before the item is in a window this does nothing; itemChange() attaches it later.
    attach(window());
    Q_EMIT fallbackChanged();
}

void FocusKeeper::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        attach(data.window);
}

void FocusKeeper::attach(QQuickWindow *window)
{
    if (WindowFocus *focus = WindowFocus::of(window))
        focus->setFallback(m_fallback);
}

#include "moc_FocusKeeper.cpp"
