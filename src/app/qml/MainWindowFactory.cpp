#include "app/qml/MainWindowFactory.h"

#include "app/core/Logging.h"
#include "app/entry/AppDelegate.h"
#include "app/qml/HomeModel.h"
#include "app/qml/MenuModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

QQuickWindow *createMainWindow(QQmlEngine &engine, AppDelegate &delegate)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/App/MainWindow.qml")));
    auto *home = new HomeModel(delegate);
    auto *menu = new MenuModel(delegate);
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
    // A debug line when the window's first frame is on the screen (what the
    // start-up benchmark waits for; QT_LOGGING_RULES="lurra.app.debug=true").
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(window, &QQuickWindow::frameSwapped, window, [once] {
        QObject::disconnect(*once);
        qCDebug(lcApp, "first frame of the main window");
    });
    return window;
}
