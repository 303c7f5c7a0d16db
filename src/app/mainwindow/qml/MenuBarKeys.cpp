#include "app/mainwindow/qml/MenuBarKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

void MenuBarKeys::press(QQuickItem *bar, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QGuiApplication::sendEvent(bar, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QGuiApplication::sendEvent(bar, &up);
}

void MenuBarKeys::open(QQuickItem *bar, int index)
{
    const int count = bar ? bar->property("count").toInt() : 0;
    if (index < 0 || index >= count)
        return;
    for (int i = 0; i < count; ++i) {
        QQuickItem *title = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, title), Q_ARG(int, i));
        QObject *menu = title ? title->property("menu").value<QObject *>() : nullptr;
        if (menu && menu->property("visible").toBool())
            QMetaObject::invokeMethod(menu, "close");
    }
    // The bar at rest (no title lit), then the title `index` lit from the
    // first, then its menu down.
    press(bar, Qt::Key_Up);
    press(bar, Qt::Key_Escape);
    for (int i = 0; i <= index; ++i)
        press(bar, Qt::Key_Right);
    press(bar, Qt::Key_Down);
}

#include "moc_MenuBarKeys.cpp"
