#include "app/mainwindow/qml/MenuBarRest.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

void press(QQuickItem *bar, Qt::Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QGuiApplication::sendEvent(bar, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QGuiApplication::sendEvent(bar, &up);
}

} // namespace

void MenuBarRest::settle(QQuickItem *bar)
{
    if (!bar)
        return;
    QTimer::singleShot(0, bar, [bar] { settleNow(bar); });
}

void MenuBarRest::settleNow(QQuickItem *bar)
{
    // A press closed the menu: on its title, the bar itself closes it for
    // good when the click ends (and opens it with the next); elsewhere, the
    // bar has already let go.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    const int count = bar->property("count").toInt();
    bool highlighted = false;
    for (int i = 0; i < count; ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (!item)
            continue;
        const QObject *menu = item->property("menu").value<QObject *>();
        if (menu && menu->property("visible").toBool())
            return; // another menu took over
        highlighted = highlighted || item->property("highlighted").toBool();
    }
    if (!highlighted)
        return;
    // The bar's keys hand the focus back to what held it before the menu
    // opened. A menu that closed because something else took the keys (a
    // sheet that came up meanwhile) leaves them there.
    QQuickWindow *window = bar->window();
    QPointer<QQuickItem> keys = window ? window->activeFocusItem() : nullptr;
    if (keys && (keys == bar || bar->isAncestorOf(keys)))
        keys = nullptr;
    press(bar, Qt::Key_Up);
    press(bar, Qt::Key_Escape);
    if (keys && !keys->hasActiveFocus())
        keys->forceActiveFocus();
}

#include "moc_MenuBarRest.cpp"
