// The module `Lurra` loads from the plugin, and its C++ types (compiled from
// another folder's sources) are registered.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Builds a small inline QML scene that imports Lurra, and reads plain properties back from its
// root to show that the plugin's types resolve and work. The import macro references the static
// plugin, which the linker could otherwise drop.
Q_IMPORT_QML_PLUGIN(LurraPlugin)

class TestQmlModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QML reports many binding errors only as warnings, so each one has to fail the test.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void loadsTypesFromDesign()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Lurra
            Item {
                property color ink: Lu.colors.ink
                property real radius: Lu.radius.md
                LuText { id: label; style: Lu.text.eyebrow; text: "hello" }
                property int capitalization: label.font.capitalization
            }
        )", QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("qmlmodule.qml"))));
        std::unique_ptr<QObject> root(component.create());
        // create() returns null on a failed import or unknown type; errorString then names the
        // cause.
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("radius").toDouble(), 16.0);
        // LuText must apply the style's uppercase flag through the font's capitalization.
        QCOMPARE(root->property("capitalization").toInt(), int(QFont::AllUppercase));
    }
};

QTEST_MAIN(TestQmlModule)
#include "tst_qmlmodule.moc"
