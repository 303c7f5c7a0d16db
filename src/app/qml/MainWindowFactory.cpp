#include "app/qml/MainWindowFactory.h"

#include "app/core/Logging.h"
#include "app/entry/AppDelegate.h"
#include "app/qml/HomeModel.h"
#include "app/qml/MenuModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

QQuickWindow *createMainWindow(QQmlEngine &engine, AppDelegate &delegate)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/App/MainWindow.qml")));
    auto *home = new HomeModel(delegate);
    auto *menu = new MenuModel(delegate, delegate.updates().controller() != nullptr);
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("home"), QVariant::fromValue(home)}, {QStringLiteral("menu"), QVariant::fromValue(menu)}});
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        qCWarning(lcApp, "The main window did not load: %s", qPrintable(component.errorString()));
        delete object;
        delete home;
        delete menu;
        return nullptr;
    }
    home->setParent(window);
    menu->setParent(window);
    return window;
}
