#pragma once

// Opens a menu of Qt Quick's menu bar from the keyboard (F10, Alt and the
// title's underlined letter) as the bar's own keys do once it holds them:
// the title lit, the menu open with its first item current and holding the
// keys. From there the bar's own handling goes on: Up and Down move through
// the items, Left and Right to the neighbouring menus, Escape closes.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MenuBarKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Opens the menu at `index` of `bar` (a MenuBar); a menu of the bar that
    // is open closes first.
    Q_INVOKABLE static void open(QQuickItem *bar, int index);
    // A key pressed and let go on `bar`, as the person would.
    static void press(QQuickItem *bar, Qt::Key key);
};
