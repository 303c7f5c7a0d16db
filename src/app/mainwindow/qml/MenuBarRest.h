#pragma once

// Returns Qt Quick's menu bar to rest after one of its menus closed from the
// keyboard (Escape, or Return on an item). Left alone, the bar keeps
// that title highlighted and stays in its "menus open" mode when the pointer
// still rests on the title, so the next click there closes the menu that is
// already closed and opens nothing. The bar's own keys leave that state:
// Up leaves the open mode, then Escape clears the highlight and hands the
// focus back; where something outside the bar holds the keys by then (a
// sheet that took them from the open menu), they stay there.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MenuBarRest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Once the events at hand are handled (a menu that closes may hand over
    // to another), rests `bar` (a MenuBar) when none of its menus is open
    // and a title is still highlighted; does nothing otherwise.
    Q_INVOKABLE static void settle(QQuickItem *bar);

private:
    static void settleNow(QQuickItem *bar);
};
