// Every type of the shared components loads from the module without a
// warning, with the sizes the design gives it.
#include "design/Appearance.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Refers to the module's plugin by name so that a static build links it in. Without this the
// linker may drop it and "import Lurra.UI" would fail when the first row loads.
Q_IMPORT_QML_PLUGIN(Lurra_UIPlugin)

class UiQmlModuleTest : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;

    // Wraps a snippet in the imports it needs and hands the finished item to the caller, who owns
    // it. On failure it returns null after printing the errors.
    std::unique_ptr<QQuickItem> create(const QByteArray &body)
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Lurra.Design\nimport Lurra.UI\n" + body,
                          QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("uimodule.qml"))));
        std::unique_ptr<QObject> root(component.create());
        if (!root)
            qWarning().noquote() << component.errorString();
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem *>(root.release()));
    }

private Q_SLOTS:
    // QtTest calls this before every row. The warning rule lasts for one test run, so setting it
    // once at the start would cover too little; the appearance is shared by the whole process and
    // is put back to a known state.
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        Appearance::instance()->setAppearance(QStringLiteral("light"));
        Appearance::instance()->setReduceMotionOverride(false);
    }

    void everyType_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QSizeF>("size"); // the implicit size, when it is fixed
        // A negative size marks rows whose implicit size is not checked. Zero could not serve as
        // the mark, because an empty FlowLayout really is expected to be 0 by 0.
        const QSizeF any(-1, -1);
        QTest::newRow("ToneImage") << QByteArray(
            "ToneImage { width: 120; height: 90; tone: \"clay\"; label: \"notes\"; radius: 20 }")
                                   << any;
        QTest::newRow("GridGlyph") << QByteArray("GridGlyph {}") << QSizeF(16, 16);
        QTest::newRow("RingGlyph") << QByteArray("RingGlyph {}") << QSizeF(16, 16);
        QTest::newRow("DiamondGlyph") << QByteArray("DiamondGlyph {}") << QSizeF(16, 16);
        // The implicit size stays 12 by 12 whatever width and height are set, so the two are told
        // apart here.
        QTest::newRow("SparkShape") << QByteArray("SparkShape { width: 24; height: 10 }") << QSizeF(12, 12);
        QTest::newRow("CheckDisc") << QByteArray("CheckDisc { size: 22 }") << QSizeF(22, 22);
        QTest::newRow("PlayBadge") << QByteArray("PlayBadge { size: 30 }") << QSizeF(30, 30);
        QTest::newRow("SavePreview") << QByteArray("SavePreview { width: 360 }") << QSizeF(360, 84);
        QTest::newRow("CaptureForm") << QByteArray("CaptureForm { width: 400 }") << any;
        QTest::newRow("MonthCalendar") << QByteArray("MonthCalendar { width: 332 }") << any;
        // The padding counts on both sides: 100 + 2 × 16 = 132 wide and 40 + 2 × 16 = 72 high.
        QTest::newRow("LuCard") << QByteArray("LuCard { padding: 16; Item { width: 100; height: 40 } }")
                                << QSizeF(132, 72);
        QTest::newRow("LuDashed") << QByteArray("LuDashed { width: 100; height: 60; radius: 20 }") << any;
        QTest::newRow("ScreenTitle") << QByteArray(
            "ScreenTitle { width: 600; title: \"Library\"; subtitle: \"12 saves\" }")
                                     << any;
        QTest::newRow("SectionTitle") << QByteArray("SectionTitle { width: 600; title: \"This week\" }") << any;
        QTest::newRow("Chip") << QByteArray("Chip { label: \"All\"; size: \"md\" }") << any;
        QTest::newRow("SegmentedChips") << QByteArray(
            "SegmentedChips { options: [{label: \"A\", value: 1}]; selection: 1 }")
                                        << any;
        QTest::newRow("EqualCells") << QByteArray("EqualCells { Item { implicitWidth: 30; implicitHeight: 10 } }")
                                    << any;
        QTest::newRow("ChipRow") << QByteArray("ChipRow { width: 300; Chip { label: \"One\" } }") << any;
        QTest::newRow("CircleButton") << QByteArray(
            "CircleButton { size: 36; glyph: \"chevron.left\"; accessibilityText: \"Back\" }")
                                      << QSizeF(36, 36);
        QTest::newRow("PillButton") << QByteArray("PillButton { text: \"Save\" }") << any;
        QTest::newRow("InkPillStyle") << QByteArray("InkPillStyle { text: \"Create\" }") << any;
        QTest::newRow("Mosaic") << QByteArray("Mosaic { tones: [\"clay\", \"sand\", \"slate\"]; size: 64 }")
                                << QSizeF(64, 64);
        QTest::newRow("Mosaic no tones") << QByteArray("Mosaic { tones: []; size: 40 }") << QSizeF(40, 40);
        QTest::newRow("LuButton") << QByteArray("LuButton { text: \"Save\"; minHeight: 48 }") << any;
        QTest::newRow("LuToggle") << QByteArray("LuToggle { text: \"Launch at login\"; width: 300 }") << any;
        QTest::newRow("ProgressBar") << QByteArray("ProgressBar { width: 200; pct: 0.4 }") << any;
        QTest::newRow("ProgressRing") << QByteArray("ProgressRing { acted: 3; total: 4; size: 64 }") << QSizeF(64, 64);
        QTest::newRow("Pulse") << QByteArray("Pulse { size: 8 }") << QSizeF(8, 8);
        QTest::newRow("ZibBubble") << QByteArray("ZibBubble { text: \"Hello\"; size: 44; width: 300 }") << any;
        // The parentheses make the braces an object; without them QML would read a block of
        // script.
        QTest::newRow("Avatar") << QByteArray("Avatar { person: ({ id: \"u1\", name: \"Maya Lind\" }); size: 28 }")
                                << QSizeF(28, 28);
        QTest::newRow("AvatarStack") << QByteArray("AvatarStack { people: [{ id: \"a\", name: \"A\" }]; size: 28 }")
                                     << any;
        QTest::newRow("Skeleton") << QByteArray("Skeleton { width: 80; height: 12; radius: 6 }") << any;
        QTest::newRow("SkeletonText") << QByteArray("SkeletonText { textStyle: \"caption\"; lineWidth: 150 }") << any;
        QTest::newRow("LuChip") << QByteArray("LuChip { label: \"Buy\" }") << any;
        QTest::newRow("PressScale") << QByteArray("PressScale { pressedScale: 0.9 }") << any;
        QTest::newRow("FlowLayout") << QByteArray("FlowLayout { spacing: 8 }") << QSizeF(0, 0);
        QTest::newRow("Eyebrow") << QByteArray("Eyebrow { text: \"When? optional\" }") << any;
        // Fractions are rounded up, 120.2 to 121 and 44.5 to 45, so the content is not cut off.
        QTest::newRow("WholePoints") << QByteArray(
            "WholePoints { Item { implicitWidth: 120.2; implicitHeight: 44.5 } }")
                                     << QSizeF(121, 45);
        QTest::newRow("Glyph") << QByteArray("Glyph { name: \"checkmark\"; size: 14 }") << QSizeF(14, 14);
        QTest::newRow("Glyph, spinner") << QByteArray("Glyph { name: \"spinner\"; size: 16; weight: 600 }")
                                        << QSizeF(16, 16);
        // The distance of 10 moves the content without adding to the size, which stays that of the
        // child.
        QTest::newRow("Rise") << QByteArray("Rise { distance: 10; Item { implicitWidth: 40; implicitHeight: 20 } }")
                              << QSizeF(40, 20);
        // A row that is going reads index -1: its delay comes out below nought.
        QTest::newRow("Rise, delay below nought") << QByteArray("Rise { delay: -1 * 0.03 }") << QSizeF(0, 0);
        QTest::newRow("Skeleton, band alone")
            << QByteArray("Skeleton { width: 80; height: 60; radius: 20; filled: false }") << any;
        QTest::newRow("DropTarget") << QByteArray("DropTarget { width: 80; height: 60 }") << any;
        // ShimmerClock, like Looks below, is used through its name rather than created, so an Item
        // reads a value from it to make it load.
        QTest::newRow("ShimmerClock") << QByteArray("Item { property real phase: ShimmerClock.phase }") << any;
        QTest::newRow("Looks") << QByteArray("Item { property var c: Looks.chip(\"seg\", true) }") << any;
    }
    // Warnings count as failures during the whole run, so a row also fails on a binding that goes
    // wrong after loading, once the item is in the window.
    void everyType()
    {
        QFETCH(QByteArray, qml);
        QFETCH(QSizeF, size);
        auto item = create(qml);
        QVERIFY(item);
        // On screen, so that the layouts settle (they lay out when polished).
        QQuickWindow window;
        window.resize(640, 480);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tried repeatedly, because layouts settle on a later frame and the first reading may
        // still be the old size.
        if (size.width() >= 0)
            QTRY_COMPARE(QSizeF(item->implicitWidth(), item->implicitHeight()), size);
        // The window is just the visual parent; the smart pointer owns the item. Locals are
        // destroyed in reverse order, the window first, so the item is taken out before that.
        item->setParentItem(nullptr);
    }
};

// Items need a running application with windows and an event loop, so this main creates one,
// unlike a test of plain functions.
QTEST_MAIN(UiQmlModuleTest)
#include "tst_ui_qmlmodule.moc"
