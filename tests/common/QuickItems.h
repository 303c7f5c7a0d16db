#pragma once
// Walking a scene: every item below `root`, depth first, for tests that look
// for an item by its accessible name, text or object name.

#include <QList>
#include <QQuickItem>

inline QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : root->childItems()) {
        out.append(child);
        out.append(allItems(child));
    }
    return out;
}
