// The baseline of the idle benchmark: a bare Qt Quick window of the main
// window's size in which items of the given sizes move without end, each
// drawn anew every frame (its colour turning), drawn with the renderer lurra
// picks on this machine.
//
//   bench_moving_window WxH [WxH …]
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
    QByteArray items;
    int x = 20;
    for (int i = 1; i < argc; ++i) {
        const QList<QByteArray> size = QByteArray(argv[i]).split('x');
        if (size.size() != 2) {
            std::fprintf(stderr, "bench_moving_window: sizes are WxH\n");
            return 2;
        }
        items += "  Rectangle { x: " + QByteArray::number(x) + "; y: 20; width: " + size[0] + "; height: " + size[1]
            + "\n    SequentialAnimation on color { loops: Animation.Infinite\n"
              "      ColorAnimation { from: \"#e8793a\"; to: \"#f3f0ea\"; duration: 1400 }\n"
              "      ColorAnimation { from: \"#f3f0ea\"; to: \"#e8793a\"; duration: 1400 } } }\n";
        x += size[0].toInt() + 20;
    }
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 1240; height: 800; title: \"Lurra\"; color: \"#f3f0ea\"\n"
                    + items + "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    std::fprintf(stderr, "first frame of the main window\n");
    return QGuiApplication::exec();
}
