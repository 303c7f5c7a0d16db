#pragma once
// What the benchmarks of a screen or sheet share: an offscreen application
// with the design's fonts, and a shown window in which a view of our modules
// is made over its model, found into and thrown away again.

#include "design/LurraFonts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

// The application of a screen benchmark: offscreen, the fonts registered.
class OffscreenApp
{
public:
    OffscreenApp(int &argc, char **argv)
        : m_platform(offscreen())
        , m_app(argc, argv)
    {
        LurraFonts::registerFonts();
    }

private:
    static bool offscreen() { return qputenv("QT_QPA_PLATFORM", "offscreen"); }

    bool m_platform;
    QGuiApplication m_app;
};

// A shown window of `size` and the engine that makes the views put in it.
class ViewWindow
{
public:
    explicit ViewWindow(QSize size)
    {
        window.resize(size);
        window.show();
        QCoreApplication::processEvents();
    }

    // Makes `qml` (its imports, then one object with a `model` property)
    // over `model` in the window, `size` when given. A view that cannot be
    // made ends the benchmark with the engine's errors.
    std::unique_ptr<QQuickItem> make(const QByteArray &qml, QObject *model, QSizeF size = {})
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench.qml")));
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)}})));
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        root->setParentItem(window.contentItem());
        if (!size.isEmpty())
            root->setSize(size);
        return root;
    }

    // Takes a view out of the window and deletes it, with what it let go.
    static void dispose(std::unique_ptr<QQuickItem> root)
    {
        root->setParentItem(nullptr);
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The item under `root` whose object name is `name`, or null.
    static QQuickItem *named(const QQuickItem *root, const QString &name)
    {
        for (QQuickItem *item : root->findChildren<QQuickItem *>()) {
            if (item->objectName() == name)
                return item;
        }
        return nullptr;
    }

    QQmlEngine engine;
    QQuickWindow window;
};

} // namespace bench
