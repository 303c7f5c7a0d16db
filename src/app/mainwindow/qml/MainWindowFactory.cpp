#include "app/mainwindow/qml/MainWindowFactory.h"

#include "app/core/Logging.h"
#include "app/entry/AppDelegate.h"
#include "app/mainwindow/qml/HomeModel.h"
#include "app/mainwindow/qml/MenuModel.h"
#include "platform/AfterFirstFrame.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>

#include <QTimer>

#include <algorithm>
#include <memory>

// When the first tiles of the library are drawn ("lurra.app.tiles"): asked
// for by the start-up benchmark alone, since until a tile shows, every frame
// looks through the whole window for one.
Q_LOGGING_CATEGORY(lcFirstTiles, "lurra.app.tiles", QtInfoMsg)

namespace {

// The longest the window waits for its first frame before it makes the rest.
constexpr int drawnLimitMs = 2000;

// The engine's child that holds the preloaded window.
QString preloadName()
{
    return QStringLiteral("preloadedMainWindow");
}

QUrl mainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Lurra/MainWindow/MainWindow.qml"));
}

// Whether a save's tile shows in the window: a visible item named "saveTile"
// that is not wholly transparent.
bool showsTile(const QQuickItem *item, double opacity)
{
    if (!item->isVisible())
        return false;
    opacity *= item->opacity();
    if (opacity <= 0)
        return false;
    if (item->objectName() == QLatin1String("saveTile"))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [opacity](const QQuickItem *child) { return showsTile(child, opacity); });
}

// A debug line once the first tiles of the library are on the screen: the
// frame that is synchronised while one shows, then swapped.
void traceFirstTiles(QQuickWindow *window)
{
    auto inFrame = std::make_shared<bool>(false);
    auto look = std::make_shared<QMetaObject::Connection>();
    auto swap = std::make_shared<QMetaObject::Connection>();
    *look = QObject::connect(window, &QQuickWindow::afterAnimating, window, [window, inFrame, look] {
        if (showsTile(window->contentItem(), 1)) {
            *inFrame = true;
            QObject::disconnect(*look);
        }
    });
    *swap = QObject::connect(window, &QQuickWindow::frameSwapped, window, [inFrame, swap] {
        if (!*inFrame)
            return;
        QObject::disconnect(*swap);
        qCDebug(lcFirstTiles, "first tiles drawn in the main window");
    });
}

} // namespace

void preloadMainWindow(QQmlEngine &engine)
{
    // The engine keeps the component, and with it the types, until the
    // window is made (a failure is reported then).
    if (engine.findChild<QQmlComponent *>(preloadName(), Qt::FindDirectChildrenOnly))
        return;
    auto *component = new QQmlComponent(&engine, mainWindowUrl(), QQmlComponent::Asynchronous, &engine);
    component->setObjectName(preloadName());
}

QQuickWindow *createMainWindow(QQmlEngine &engine, AppDelegate &delegate)
{
    // Waits for the types the preload asked for, if it did, or loads them now.
    QQmlComponent component(&engine, mainWindowUrl());
    delete engine.findChild<QQmlComponent *>(preloadName(), Qt::FindDirectChildrenOnly);
    auto *home = new HomeModel(delegate);
    auto *menu = new MenuModel(delegate, delegate.updates().controller() != nullptr);
    // What the window loads in the background (its screen, its layers, the
    // details) waits for the window's first frame. An engine without an
    // incubation controller would make it at once, in the middle of that
    // frame's making, as soon as its types were compiled: this controller
    // takes it and makes none of it, until the window's own takes over.
    auto held = std::make_shared<QQmlIncubationController>();
    if (!engine.incubationController())
        engine.setIncubationController(held.get());
    QObject *object = component.beginCreate(engine.rootContext());
    if (object) {
        component.setInitialProperties(
            object,
            {{QStringLiteral("home"), QVariant::fromValue(home)}, {QStringLiteral("menu"), QVariant::fromValue(menu)}});
        component.completeCreate();
    }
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
    // Once the first frame is on the screen, the window makes what that frame
    // did not need; and a debug line says so (what the start-up benchmark
    // waits for; QT_LOGGING_RULES="lurra.app.debug=true").
    //
    // What the window loads in the background is made between its frames
    // from then on. (The window then asks for its menus, which sets the
    // making going.)
    const auto madeFromNowOn = [&engine, window, held] {
        if (!engine.incubationController() || engine.incubationController() == held.get())
            engine.setIncubationController(window->incubationController());
        window->setProperty("drawn", true);
    };
    auto drawn = std::make_shared<bool>(false);
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn, firstFrame, madeFromNowOn] {
        QObject::disconnect(*firstFrame);
        if (*drawn)
            return;
        *drawn = true;
        // The line first: it marks the frame, not the menus and key commands
        // that are made once the frame is there.
        qCDebug(lcApp, "first frame of the main window");
        madeFromNowOn();
        afterFirstFrame::release();
    });
    // A window that is not drawn soon (hidden at once, no screen) gets them all the same.
    QTimer::singleShot(drawnLimitMs, window, madeFromNowOn);
    if (lcFirstTiles().isDebugEnabled())
        traceFirstTiles(window);
    return window;
}
