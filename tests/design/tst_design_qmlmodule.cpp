// The module `Lurra` loads from the plugin, and its C++ types (compiled from
// another folder's sources) are registered.
#include "design/Appearance.h"
#include "design/Spring.h"
#include "design/qml/ZibItem.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// QML snippets are loaded from memory and their live objects inspected from C++, which shows that
// types, tokens and bindings work together behind the import. Importing the plugin here links it
// into the test, so the engine can find the module. Most tests go through create, then read
// properties or call ZibItem directly. They share one engine and the Appearance singleton, so init
// resets the appearance before each test and also turns any warning into a failure. The mascot's
// clock is mostly set by hand; one test puts it in a window to see it run.
Q_IMPORT_QML_PLUGIN(Lurra_DesignPlugin)

class TestQmlModule : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    // Puts the two imports in front of `body` and returns the object, owned by the caller, or null
    // if it couldn't be made. In that case the errors are logged as a warning, which fails the
    // test through init even before the caller checks the pointer.
    std::unique_ptr<QObject> create(const QByteArray &body)
    {
        QQmlComponent component(&m_engine);
        // The text comes from memory; the URL serves only as its base and as the name in error
        // messages.
        component.setData("import QtQuick\nimport Lurra.Design\n" + body,
                          QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("qmlmodule.qml"))));
        std::unique_ptr<QObject> root(component.create());
        if (!root)
            qWarning().noquote() << component.errorString();
        return root;
    }

private Q_SLOTS:
    void init()
    {
        // The pattern matches every message and is cleared after each test function, so it has to
        // be set here and not once for all.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // Appearance outlives the tests, and some of them leave it dark or with reduce motion on.
        Appearance::instance()->setAppearance(QStringLiteral("light"));
        Appearance::instance()->setReduceMotionOverride(false);
    }

    void loadsTypesFromDesign()
    {
        // The component is built by hand instead of through create, so that its error text is at
        // hand for the failure message.
        QQmlComponent component(&m_engine);
        component.setData(R"(
            import QtQuick
            import Lurra.Design
            Item {
                property color ink: Lu.colors.ink
                property real radius: Lu.radius.md
                LuText { id: label; style: Lu.text.eyebrow; text: "hello" }
                property int capitalization: label.font.capitalization
            }
        )",
                          QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("qmlmodule.qml"))));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("radius").toDouble(), 16.0);
        QCOMPARE(root->property("capitalization").toInt(), int(QFont::AllUppercase));
    }

    void colorsFollowTheAppearance()
    {
        auto root = create("Item { property color ink: Lu.colors.ink; property color sage: Lu.tones.sage.a; "
                           "property bool dark: Lu.dark; property int shadowLayers: Lu.shadow.card.length }");
        QVERIFY(root);
        QCOMPARE(root->property("ink").value<QColor>().name(), QStringLiteral("#1b1917"));
        QCOMPARE(root->property("shadowLayers").toInt(), 3);
        // The object isn't rebuilt: its bindings have to notice the change and evaluate again.
        Appearance::instance()->setAppearance(QStringLiteral("dark"));
        QCOMPARE(root->property("dark").toBool(), true);
        QCOMPARE(root->property("ink").value<QColor>().name(), QStringLiteral("#f3f0ea"));
        QCOMPARE(root->property("sage").value<QColor>().name(), QStringLiteral("#3a423a"));
        // The number of layers differs between appearances, three in light and two in dark, so the
        // list itself must be replaced and not just its colours.
        QCOMPARE(root->property("shadowLayers").toInt(), 2);
    }

    void textStyles()
    {
        // Ids aren't visible from C++; the aliases make both texts reachable through property().
        auto root = create(R"(
            Column {
                property alias body: body
                property alias eyebrow: eyebrow
                LuText { id: body; style: Lu.text.body; text: "why" }
                LuText { id: eyebrow; style: Lu.text.eyebrow; text: "when" }
            })");
        QVERIFY(root);
        auto *body = root->property("body").value<QObject *>();
        auto *eyebrow = root->property("eyebrow").value<QObject *>();
        const QFont bodyFont = body->property("font").value<QFont>();
        QCOMPARE(bodyFont.pixelSize(), 17);
        QCOMPARE(bodyFont.weight(), QFont::Normal);
        QCOMPARE(bodyFont.capitalization(), QFont::MixedCase);
        QCOMPARE(body->property("lineHeight").toDouble(), 24.5);
        const QFont eyebrowFont = eyebrow->property("font").value<QFont>();
        QCOMPARE(eyebrowFont.capitalization(), QFont::AllUppercase);
        QCOMPARE(eyebrowFont.weight(), QFont::DemiBold);
        // 0.6 px is 38.4 steps of 1/64, so the stored value is about 0.594 or 0.609, both within
        // the tolerance.
        QVERIFY(qAbs(eyebrowFont.letterSpacing() - 0.6) < 0.02); // stored in 1/64 px
        QCOMPARE(body->property("textFormat").toInt(), 0 /* Text.PlainText */);
    }

    void animations()
    {
        auto root = create(R"(
            Item {
                property alias spring: spring
                property alias ease: ease
                LuSpringAnimation { id: spring; spring: "springBouncy" }
                LuEaseAnimation { id: ease; length: 300 }
            })");
        QVERIFY(root);
        auto *spring = root->property("spring").value<QObject *>();
        auto *ease = root->property("ease").value<QObject *>();
        // The QML type must take its length from the same function that the easing curve is
        // matched to, or the movement would run at the wrong speed.
        QCOMPARE(spring->property("duration").toInt(), Spring::durationMs(Lu::Motion::springBouncy));
        const QEasingCurve curve = spring->property("easing").value<QEasingCurve>();
        QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
        QVERIFY(curve.valueForProgress(0.3) > 1.0); // it overshoots
        QCOMPARE(ease->property("duration").toInt(), 300);
        // Switched on while both animations exist, so their durations must be bound to the setting
        // and not read once on creation.
        Appearance::instance()->setReduceMotionOverride(true);
        QCOMPARE(spring->property("duration").toInt(), 0);
        QCOMPARE(ease->property("duration").toInt(), 0);
    }

    void illustrationSize()
    {
        auto root = create("IllustrationView { scene: \"offline\"; width: 240 }");
        QVERIFY(root);
        auto *view = qobject_cast<QQuickItem *>(root.get());
        // Only the width is given; the height follows from the scene's 4:3 shape.
        QCOMPARE(view->height(), 180.0);
        QCOMPARE(view->property("running").toBool(), true);
        root = create("Item { property var names: Lu.illustrations }");
        QVERIFY(root);
        QCOMPARE(root->property("names").toStringList().size(), 7);
    }

    void mascotFootprintAndTime()
    {
        // With `running` off, time moves only through setTime, which makes the poses below exact.
        auto root = create("Zib { size: 64; land: true; bob: true; running: false; time: 0 }");
        QVERIFY(root);
        auto *zib = qobject_cast<ZibItem *>(root.get());
        QVERIFY(zib);
        QCOMPARE(zib->width(), 64.0);
        QCOMPARE(zib->height(), 64.0);
        QCOMPARE(zib->pose().landY, -40.0);
        zib->setTime(1.3);
        QVERIFY(qAbs(zib->pose().bobY + 4) < 1e-6);
        // Each change of `flip` plays the flip from that moment.
        zib->setFlip(1);
        zib->setTime(1.3 + 0.37);
        QVERIFY(qAbs(zib->pose().flip.y + 48) < 1e-6);
        // Two seconds is past the flip's 1.2 s, so it is back at rest.
        zib->setTime(1.3 + 2);
        QCOMPARE(zib->pose().flip, Zib::Flip{});
        // With reduce motion it stands in place.
        Appearance::instance()->setReduceMotionOverride(true);
        // Time 0 is where the landing put it 40 points up before, so 0 here shows that reduce
        // motion cancels the landing.
        zib->setTime(0);
        QCOMPARE(zib->pose().landY, 0.0);
        QCOMPARE(zib->pose().bobY, 0.0);
    }

    void clockRunsOnceOnScreen()
    {
        auto root = create("Zib { size: 40; bob: true }");
        QVERIFY(root);
        auto *zib = qobject_cast<ZibItem *>(root.get());
        // Without a window the clock must stand still, although `running` was left at its default.
        QCOMPARE(zib->time(), 0.0);
        QQuickWindow window;
        zib->setParentItem(window.contentItem());
        window.show();
        // The clock needs the event loop to turn, so the check is repeated until it holds or times
        // out.
        QTRY_VERIFY(zib->time() > 0.05);
        // The item belongs to `root`, not to the window, which is destroyed first; it is taken out
        // before that happens.
        zib->setParentItem(nullptr);
    }

    void mascotShownAsleepDoesNotBlink()
    {
        auto root = create("Zib { size: 40; mood: Zib.Asleep; running: false; time: 0 }");
        QVERIFY(root);
        auto *zib = qobject_cast<ZibItem *>(root.get());
        zib->setMood(ZibItem::Awake);
        // 4.3 s is in the middle of a closing, so a mascot first shown awake would have a blink
        // below 1 here.
        zib->setTime(4.3);
        QCOMPARE(zib->pose().blink, 1.0);
    }

    void shadowLoads()
    {
        auto root = create("Rectangle { width: 100; height: 60; radius: Lu.radius.md; "
                           "LuShadow { anchors.fill: parent; shadow: \"float\"; radius: parent.radius; z: -1 } }");
        // There is nothing to measure: the test is that the shadow's name and properties are
        // accepted without a warning.
        QVERIFY(root);
    }
};

QTEST_MAIN(TestQmlModule)
#include "tst_design_qmlmodule.moc"
