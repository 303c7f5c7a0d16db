// The keys of a window on a real X server: a modal layer (ModalScope) keeps
// Tab inside and lets nothing behind it answer a key; the keys come back to
// the control that had them when a layer, a popup or a second layer over it
// goes; a control made anew by its list keeps them; a button answers Return
// and Enter as Space; a scrolling view answers PageUp, PageDown, Home and End
// and brings a control that takes the keys into sight (ScrollKeys).
#include "ScreenshotRig.h"

#include "ui/qml/ScrollKeys.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_UIPlugin)

using namespace Qt::StringLiterals;

namespace {

// Behind: a button, a field and a row of buttons made from `rows`; over
// them, a layer with three buttons (the first opens a menu) and a second
// layer with one button. A key that reaches the root counts as one behind.
const QByteArray layers = R"(
import QtQuick
import Lurra.UI
Item {
    id: root
    property bool up: false
    property bool second: false
    property int behindKeys: 0
    property int behindPresses: 0
    property var rows: ["One", "Two", "Three"]
    width: 600
    height: 400
    Keys.onPressed: root.behindKeys++
    FocusKeeper {}
    Column {
        PressScale { objectName: "behind"; text: "Behind"; width: 80; height: 30; onClicked: root.behindPresses++ }
        TextInput { objectName: "behindField"; width: 100; height: 20; activeFocusOnTab: true }
        Row {
            objectName: "rowList"
            Repeater {
                model: root.rows
                PressScale {
                    required property string modelData
                    objectName: "row"
                    text: modelData
                    Accessible.name: modelData
                    width: 60
                    height: 30
                }
            }
        }
    }
    ModalScope {
        objectName: "layer"
        anchors.fill: parent
        visible: root.up
        active: visible
        focus: visible
        Column {
            y: 100
            PressScale { objectName: "a"; text: "A"; width: 60; height: 30; onClicked: menu.popup() }
            PressScale { objectName: "b"; text: "B"; width: 60; height: 30 }
            PressScale { objectName: "c"; text: "C"; width: 60; height: 30 }
        }
        LuMenu {
            id: menu
            objectName: "menu"
            LuMenuItem { text: "Something" }
        }
    }
    ModalScope {
        objectName: "over"
        anchors.fill: parent
        visible: root.second
        active: visible
        focus: visible
        PressScale { objectName: "overButton"; text: "Over"; y: 200; width: 60; height: 30; focus: true }
    }
}
)";

// Twenty buttons 50 high in a view 200 high.
const QByteArray scroller = R"(
import QtQuick
import Lurra.UI
Flickable {
    id: view
    width: 300
    height: 200
    contentHeight: column.height
    clip: true
    ScrollKeys { flickable: view }
    Column {
        id: column
        Repeater {
            model: 20
            PressScale {
                required property int index
                objectName: "button" + index
                text: "Button " + index
                width: 300
                height: 50
            }
        }
    }
}
)";

} // namespace

class TestKeyFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    void init() { QTest::failOnWarning(QRegularExpression(u".*"_s)); }
    void cleanup() { m_shots.close(); }

    void tabStaysInTheLayer_data();
    void tabStaysInTheLayer();
    void nothingBehindAnswers();
    void focusComesBack_data();
    void focusComesBack();
    void rowsMadeAnew_data();
    void rowsMadeAnew();
    void returnPresses_data();
    void returnPresses();
    void pageKeys_data();
    void pageKeys();
    void reveal_data();
    void reveal();
    void scrollingByKeys();

private:
    QQuickWindow *window() const { return m_shots.window(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    bool showLayers() { return m_shots.show(layers, {}, QSize(600, 400), true); }
    void focusWithTab(const QString &objectName)
    {
        QQuickItem *item = m_shots.item(objectName);
        QVERIFY(item);
        item->forceActiveFocus(Qt::TabFocusReason);
    }

    ScreenshotRig m_shots{u"keyfocus"_s};
};

void TestKeyFocus::tabStaysInTheLayer_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("Tab") << false << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("Shift+Tab") << true << QStringList{u"c"_s, u"b"_s, u"a"_s};
}

// However often it is pressed, Tab walks the layer's own buttons in order,
// round and round, and never reaches what lies behind.
void TestKeyFocus::tabStaysInTheLayer()
{
    QFETCH(bool, backwards);
    QFETCH(QStringList, cycle);
    QVERIFY(showLayers());
    focusWithTab(u"behind"_s);
    m_shots.root()->setProperty("up", true);
    QTRY_COMPARE(focusedName(), u"layer"_s);
    QQuickItem *layer = m_shots.item(u"layer"_s);
    for (int i = 0; i < 25; ++i) {
        QTest::keyClick(window(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(focused() && layer->isAncestorOf(focused()), qPrintable(u"press %1"_s.arg(i + 1)));
        QCOMPARE(focusedName(), cycle.at(i % cycle.size()));
    }
}

// With the layer up, keys typed, Space and Return reach neither the button
// nor the field behind it, nor anything around them.
void TestKeyFocus::nothingBehindAnswers()
{
    QVERIFY(showLayers());
    focusWithTab(u"behindField"_s);
    m_shots.root()->setProperty("up", true);
    QTRY_COMPARE(focusedName(), u"layer"_s);
    for (const char key : {'h', 'o', 'u', 'r'})
        QTest::keyClick(window(), key);
    QTest::keyClick(window(), Qt::Key_Space);
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::keyClick(window(), Qt::Key_PageDown);
    QCOMPARE(m_shots.item(u"behindField"_s)->property("text").toString(), QString());
    QCOMPARE(m_shots.root()->property("behindKeys").toInt(), 0);
    QCOMPARE(m_shots.root()->property("behindPresses").toInt(), 0);

    // A control behind that grabs the keys gives them straight back.
    m_shots.item(u"behind"_s)->forceActiveFocus();
    QTRY_COMPARE(focusedName(), u"layer"_s);
}

void TestKeyFocus::focusComesBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("back");
    QTest::newRow("the layer goes") << u"layer"_s << u"behindField"_s;
    QTest::newRow("a menu opened from the layer closes") << u"menu"_s << u"a"_s;
    QTest::newRow("a second layer over it goes") << u"second"_s << u"b"_s;
}

void TestKeyFocus::focusComesBack()
{
    QFETCH(QString, how);
    QFETCH(QString, back);
    QVERIFY(showLayers());
    QObject *root = m_shots.root();
    focusWithTab(u"behindField"_s);
    root->setProperty("up", true);
    QTRY_COMPARE(focusedName(), u"layer"_s);
    if (how == u"layer"_s) {
        root->setProperty("up", false);
    } else if (how == u"menu"_s) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focusedName(), u"a"_s);
        QTest::keyClick(window(), Qt::Key_Return);
        QObject *menu = m_shots.root()->findChild<QObject *>(u"menu"_s);
        QTRY_VERIFY(menu->property("opened").toBool());
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
    } else {
        QTest::keyClick(window(), Qt::Key_Tab);
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(focusedName(), u"b"_s);
        root->setProperty("second", true);
        QTRY_COMPARE(focusedName(), u"overButton"_s);
        root->setProperty("second", false);
    }
    QTRY_COMPARE(focusedName(), back);
    // Keys pressed now go where the focus went.
    QTRY_VERIFY(focused()->hasActiveFocus());
}

void TestKeyFocus::rowsMadeAnew_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("lands");
    QTest::newRow("made anew with one more") << QStringList{u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s} << u"Two"_s;
    QTest::newRow("its row gone") << QStringList{u"One"_s, u"Three"_s} << u"One"_s;
}

// The focused row of a list made anew: the keys go to its new copy, or to the
// first row when it is gone; never back to the start of the window.
void TestKeyFocus::rowsMadeAnew()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, lands);
    QVERIFY(showLayers());
    QList<QQuickItem *> made = m_shots.items(u"row"_s);
    QCOMPARE(made.size(), 3);
    QPointer<QQuickItem> two = made.at(1);
    two->forceActiveFocus(Qt::TabFocusReason);
    m_shots.root()->setProperty("rows", rows);
    QTRY_VERIFY(!two);
    QTRY_COMPARE(focusedName(), u"row"_s);
    QCOMPARE(focused()->property("text").toString(), lands);
    // It shows its ring, as the row it stands for did.
    QVERIFY(focused()->property("visualFocus").toBool());
}

void TestKeyFocus::returnPresses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
}

void TestKeyFocus::returnPresses()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QVERIFY(showLayers());
    focusWithTab(u"behind"_s);
    QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_shots.root()->property("behindPresses").toInt(), presses);
    // Held down, it presses once.
    if (presses > 0 && key != Qt::Key_Space) {
        QTest::keyPress(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
        QCoreApplication::sendEvent(window(), &repeat);
        QTest::keyRelease(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_shots.root()->property("behindPresses").toInt(), 2);
    }
}

void TestKeyFocus::pageKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    // A view 200 high over content 1000 high: contentY 0 to 800.
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0.0 << 152.0;
    QTest::newRow("PageDown at the end") << int(Qt::Key_PageDown) << 700.0 << 800.0;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 400.0 << 248.0;
    QTest::newRow("PageUp at the top") << int(Qt::Key_PageUp) << 100.0 << 0.0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 500.0 << 0.0;
    QTest::newRow("End") << int(Qt::Key_End) << 20.0 << 800.0;
    QTest::newRow("another key") << int(Qt::Key_Down) << 20.0 << 20.0;
}

void TestKeyFocus::pageKeys()
{
    QFETCH(int, key);
    QFETCH(double, from);
    QFETCH(double, to);
    QCOMPARE(ScrollKeys::target(key, from, 200, ScrollKeys::range(0, 1000, 200)), to);
}

void TestKeyFocus::reveal_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("to");
    // A view 200 high over content 1000 high, 16 of room kept.
    QTest::newRow("in sight") << 100.0 << 150.0 << 200.0 << 100.0;
    QTest::newRow("below") << 0.0 << 400.0 << 450.0 << 266.0;
    QTest::newRow("above") << 500.0 << 300.0 << 350.0 << 284.0;
    QTest::newRow("taller than the view shows its top") << 0.0 << 400.0 << 800.0 << 384.0;
    QTest::newRow("at the very top") << 300.0 << 0.0 << 40.0 << 0.0;
    QTest::newRow("at the very end") << 0.0 << 960.0 << 1000.0 << 800.0;
}

void TestKeyFocus::reveal()
{
    QFETCH(double, y);
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(double, to);
    QCOMPARE(ScrollKeys::reveal(y, 200, top, bottom, ScrollKeys::range(0, 1000, 200)), to);
}

// In a real view: Tab to a button out of sight brings it into view; PageDown
// with a button focused moves the view, End goes to the end.
void TestKeyFocus::scrollingByKeys()
{
    QVERIFY(m_shots.show(scroller, {}, QSize(300, 200), true));
    QQuickItem *view = m_shots.root();
    focusWithTab(u"button3"_s);
    QTRY_COMPARE(view->property("contentY").toDouble(), 16.0);
    QTest::keyClick(window(), Qt::Key_PageDown);
    QCOMPARE(view->property("contentY").toDouble(), 168.0);
    QTest::keyClick(window(), Qt::Key_End);
    QCOMPARE(view->property("contentY").toDouble(), 800.0);
    QTest::keyClick(window(), Qt::Key_Home);
    QCOMPARE(view->property("contentY").toDouble(), 0.0);
    // Tab from the last button in sight brings the next one in.
    focusWithTab(u"button3"_s);
    QTest::keyClick(window(), Qt::Key_Tab);
    QCOMPARE(focusedName(), u"button4"_s);
    const QRectF shown = focused()->mapRectToItem(view, QRectF(0, 0, 300, 50));
    QVERIFY2(shown.top() >= 0 && shown.bottom() <= 200, qPrintable(u"%1..%2"_s.arg(shown.top()).arg(shown.bottom())));
}

QTEST_MAIN(TestKeyFocus)
#include "tst_ui_keyfocus.moc"
