#pragma once
// Walking a scene: every item below `root`, depth first, for tests that look
// for an item by its accessible name, text or object name. And typing into a
// window, key by key, as a person does (QTest's keyClicks takes widgets only).

#include <QList>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QWindow>

inline QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : root->childItems()) {
        out.append(child);
        out.append(allItems(child));
    }
    return out;
}

// Latin-1 text, each character a key press and release in `window`.
inline void typeInto(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}
