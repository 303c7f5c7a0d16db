// The baseline of the start-up benchmark: a bare Qt Quick window of the main
// window's size with one text, which says when its first frame is on the
// screen and ends. It draws with the renderer lurra picks on this machine, so
// both pay for the same one.
#include "platform/SceneGraph.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (sceneGraph::prefersSoftware(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev/dri")))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [](QObject *object) {
        auto *window = qobject_cast<QQuickWindow *>(object);
        if (!window) {
            std::fprintf(stderr, "no window\n");
            std::exit(1);
        }
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
            std::fprintf(stderr, "first frame of the main window\n");
            std::fflush(stderr);
            QCoreApplication::quit();
        });
    });
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 1240; height: 800; title: \"Lurra\"\n"
                    "  Text { anchors.centerIn: parent; text: \"Save it now.\"; font.pixelSize: 34 } }\n");
    return QGuiApplication::exec();
}
