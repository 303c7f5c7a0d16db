// Which renderer the windows get: the software one where no GPU is offered,
// never against the person's own choice.
#include "platform/SceneGraph.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSceneGraph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prefersSoftware_data();
    void prefersSoftware();
};

void TestSceneGraph::prefersSoftware_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE
    QTest::addColumn<bool>("renderNode");
    QTest::addColumn<bool>("software");

    QTest::newRow("a GPU") << QStringList{} << true << false;
    QTest::newRow("no GPU") << QStringList{} << false << true;
    QTest::newRow("Mesa told to render in software") << QStringList{"LIBGL_ALWAYS_SOFTWARE=1"} << true << true;
    QTest::newRow("Mesa told not to") << QStringList{"LIBGL_ALWAYS_SOFTWARE=0"} << true << false;
    QTest::newRow("the person chose OpenGL") << QStringList{"QSG_RHI_BACKEND=opengl"} << false << false;
    QTest::newRow("the person chose a backend")
        << QStringList{"QT_QUICK_BACKEND=rhi", "LIBGL_ALWAYS_SOFTWARE=1"} << false << false;
}

void TestSceneGraph::prefersSoftware()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, renderNode);
    QFETCH(bool, software);
    QTemporaryDir dri;
    QVERIFY(dri.isValid());
    QFile(dri.filePath(QStringLiteral("card0"))).open(QIODevice::WriteOnly);
    if (renderNode)
        QFile(dri.filePath(QStringLiteral("renderD128"))).open(QIODevice::WriteOnly);
    QProcessEnvironment env;
    for (const QString &pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    QCOMPARE(sceneGraph::prefersSoftware(env, dri.path()), software);
}

QTEST_GUILESS_MAIN(TestSceneGraph)
#include "tst_platform_scenegraph.moc"
