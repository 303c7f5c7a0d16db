/*
 * Turns changes in the children or in the item's size into polish requests. Qt Quick runs
 * updatePolish() before the next frame, so several changes in a row lead to one layout pass;
 * subclasses do the placing there with children() and ideal().
 */
#include "ui/qml/LayoutItem.h"

LayoutItem::LayoutItem(QQuickItem *parent)
    : QQuickItem(parent)
{ }

QList<QQuickItem *> LayoutItem::children() const
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : childItems()) {
        // A Repeater is a child too, but only makes the others.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            out.append(child);
    }
    return out;
}

QSizeF LayoutItem::ideal(const QQuickItem *item)
{
    return {item->implicitWidth(), item->implicitHeight()};
}

void LayoutItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange) {
        QQuickItem *child = data.item;
        // A new implicit size or visibility changes the result for the siblings too, so the whole
        // item is laid out again.
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Drops all three connections, so a child that is added back is not connected twice.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
}

void LayoutItem::geometryChange(const QRectF &now, const QRectF &before)
{
    QQuickItem::geometryChange(now, before);
    // A mere move leaves the children's places valid, as they are relative to this item.
    if (now.size() != before.size())
        polish();
}

void LayoutItem::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

#include "moc_LayoutItem.cpp"
