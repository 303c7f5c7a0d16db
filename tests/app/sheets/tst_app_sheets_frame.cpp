// The keys every sheet answers, through the sheet frame: Return and Enter
// press the default button once (a focused button takes them itself),
// Escape the cancel button; a disabled or
// busy default ignores Return; a text field that takes Return keeps it from
// the default button; Escape without a usable cancel button goes on to what
// holds the frame. Beside them, the tone picker's and the floating button's
// clicks.
#include "QuickItems.h"

#include "design/Appearance.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// Refers to the statically linked plugin by name so that the linker keeps it; without this the
// scene's import of Lurra.Sheets would not find its types.
Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

// A holder counting the Escapes that reach it, around a frame with two text
// fields (one taking Return), a default, a cancel and a floating button.
const char *const sheetQml = R"(
import QtQuick
import Lurra.UI
import Lurra.Sheets

FocusScope {
    id: holder
    property int escapes: 0
    property alias frame: frame
    width: 480
    height: 560
    Keys.onEscapePressed: escapes++

    SheetFrame {
        id: frame
        objectName: "frame"
        property int defaults: 0
        property int ctaPresses: 0
        property int cancels: 0
        property int fieldReturns: 0
        property bool useCta: false
        property bool hasCancel: true
        focus: true
        defaultButton: useCta ? cta : ok
        cancelButton: hasCancel ? cancel : null

        Column {
            width: frame.contentWidth
            spacing: 8
            TextInput { objectName: "plainField"; width: 200; height: 20 }
            TextInput {
                objectName: "returnField"
                width: 200
                height: 20
                Keys.onReturnPressed: frame.fieldReturns++
                Keys.onEnterPressed: frame.fieldReturns++
            }
            LuButton { id: ok; objectName: "ok"; text: "OK"; onClicked: frame.defaults++ }
            LuButton { id: cancel; objectName: "cancel"; text: "Cancel"; onClicked: frame.cancels++ }
            FloatingCTA { id: cta; objectName: "cta"; width: parent.width; label: "Add"; onClicked: frame.ctaPresses++ }
            TonePicker {
                objectName: "tones"
                property var picks: []
                tone: "Clay"
                onPicked: name => picks = picks.concat([name])
            }
        }
    }
}
)";

} // namespace

// init() and cleanup() run around every row of a table as well as every plain test, so each key
// press starts from a new scene with all its counters at zero.
class TestSheetFrame : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    // Declared after the engine and so destroyed before it, the same order that cleanup() keeps.
    std::unique_ptr<QQuickWindow> window;
    // Both point into the scene that the window owns. They are valid only between init() and
    // cleanup().
    QObject *holder = nullptr;
    QObject *frame = nullptr;

    // Looks through the whole scene for an object name and gives the first match, or null when
    // there is none.
    QQuickItem *item(const QString &name) const
    {
        for (QQuickItem *i : allItems(window->contentItem()))
            if (i->objectName() == name)
                return i;
        return nullptr;
    }

private Q_SLOTS:
    // The setting lives in a shared instance and not in the engine, so once is enough for all the
    // scenes built later.
    void initTestCase() { Appearance::instance()->setReduceMotionOverride(true); }

    void init()
    {
        // Makes any warning, a QML binding error included, fail the test. The pattern is dropped
        // after each test function, so it has to be set here every time.
        QTest::failOnWarning(QRegularExpression(u".*"_s));
        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData(sheetQml, QUrl(u"qrc:/sheet-frame-test.qml"_s));
        // Held by a smart pointer until the window takes it over, so a failed check on the next
        // line frees whatever was made.
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(480, 560);
        auto *root = qobject_cast<QQuickItem *>(made.release());
        // Two different parents: the first makes the window own the item and delete it, the second
        // puts it into the scene so that it is drawn and gets events. The visual parent alone
        // would not own it.
        root->setParent(window.get());
        root->setParentItem(window->contentItem());
        holder = root;
        frame = holder->property("frame").value<QObject *>();
        window->show();
        window->requestActivate();
        // Items have active focus only in an active window; without this wait the keys could go
        // nowhere.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The holder is a focus scope, so the focus passes on to the frame, which asks for it with
        // focus: true.
        root->forceActiveFocus();
    }
    void cleanup()
    {
        // The window goes first because it owns the items, and their bindings still need the
        // engine.
        window.reset();
        engine.reset();
    }

    void keys_data()
    {
        QTest::addColumn<QString>("focus"); // the item with the keyboard focus ("" the frame)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("setup"); // JavaScript on the frame, before the key
        QTest::addColumn<QList<int>>("counts"); // defaults, cta, cancels, field returns, escapes passed on

        using L = QList<int>;
        const int none = Qt::NoModifier;
        // The counts read in the order of the column above: L{1, 0, 0, 0, 0} is one press of the
        // default button and nothing else.
        QTest::newRow("Return") << QString() << int(Qt::Key_Return) << none << QString() << L{1, 0, 0, 0, 0};
        // Enter comes with the keypad modifier, as a real keypad sends it. The frame must let that
        // one pass although it turns Shift+Return away.
        QTest::newRow("Enter") << QString() << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString()
                               << L{1, 0, 0, 0, 0};
        // A focused button takes Return itself: the default action does not run.
        QTest::newRow("Return on a focused button presses it")
            << u"cancel"_s << int(Qt::Key_Return) << none << QString() << L{0, 0, 1, 0, 0};
        // A field that does nothing with Return lets it travel up to the frame, so the default
        // button is pressed from inside the field too.
        QTest::newRow("Return in a plain field")
            << u"plainField"_s << int(Qt::Key_Return) << none << QString() << L{1, 0, 0, 0, 0};
        QTest::newRow("Return in a field that takes it")
            << u"returnField"_s << int(Qt::Key_Return) << none << QString() << L{0, 0, 0, 1, 0};
        QTest::newRow("Enter in a field that takes it")
            << u"returnField"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QString() << L{0, 0, 0, 1, 0};
        // All zeros: the key must not fall through to the cancel button or to the floating button
        // when the default cannot be pressed.
        QTest::newRow("disabled default")
            << QString() << int(Qt::Key_Return) << none << u"ok.enabled = false"_s << L{0, 0, 0, 0, 0};
        QTest::newRow("hidden default") << QString() << int(Qt::Key_Return) << none << u"ok.visible = false"_s
                                        << L{0, 0, 0, 0, 0};
        QTest::newRow("Shift+Return") << QString() << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QString()
                                      << L{0, 0, 0, 0, 0};
        QTest::newRow("floating button") << QString() << int(Qt::Key_Return) << none << u"useCta = true"_s
                                         << L{0, 1, 0, 0, 0};
        // The floating button is made the default first and then set busy, so the zero in the
        // second place comes from its state and not from the choice of button.
        QTest::newRow("busy floating button")
            << QString() << int(Qt::Key_Return) << none << u"useCta = true; cta.busy = true"_s << L{0, 0, 0, 0, 0};
        QTest::newRow("disabled floating button")
            << QString() << int(Qt::Key_Return) << none << u"useCta = true; cta.disabled = true"_s << L{0, 0, 0, 0, 0};
        QTest::newRow("Escape") << QString() << int(Qt::Key_Escape) << none << QString() << L{0, 0, 1, 0, 0};
        QTest::newRow("Escape in a field")
            << u"plainField"_s << int(Qt::Key_Escape) << none << QString() << L{0, 0, 1, 0, 0};
        // The last count is the holder's. A 1 there means that the frame left the key unaccepted
        // and it went on to the item around it.
        QTest::newRow("Escape, no cancel button")
            << QString() << int(Qt::Key_Escape) << none << u"hasCancel = false"_s << L{0, 0, 0, 0, 1};
        QTest::newRow("Escape, cancel disabled")
            << QString() << int(Qt::Key_Escape) << none << u"cancel.enabled = false"_s << L{0, 0, 0, 0, 1};
    }
    void keys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, setup);
        QFETCH(QList<int>, counts);
        if (!setup.isEmpty()) {
            // Runs in the context of the scene's document with the frame as scope object, so a
            // setup can use the ids ok, cancel and cta as well as the frame's own properties such
            // as useCta.
            QQmlExpression expression(qmlContext(frame), frame, setup);
            expression.evaluate();
            QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
        }
        // An empty name leaves the focus where init() put it, on the frame.
        if (!focus.isEmpty()) {
            QQuickItem *target = item(focus);
            QVERIFY(target);
            target->forceActiveFocus();
            // Guards the row itself: if the item could not take the focus, the key would go
            // elsewhere and the counts would mean something different.
            QVERIFY(target->hasActiveFocus());
        }
        QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // All five counters are compared at once, in the column's order, so a key that also sets
        // off a second action fails the row.
        const QList<int> seen{frame->property("defaults").toInt(), frame->property("ctaPresses").toInt(),
                              frame->property("cancels").toInt(), frame->property("fieldReturns").toInt(),
                              holder->property("escapes").toInt()};
        QCOMPARE(seen, counts);
    }

    // A swatch tells its name, also the marked one; a tone that is none of
    // the six (case counts) marks none. A busy or disabled floating button
    // takes no click.
    void clicks()
    {
        QQuickItem *tones = item(u"tones"_s);
        for (const QString &name : {u"sage"_s, u"clay"_s}) {
            QQuickItem *swatch = item(u"swatch-"_s + name);
            QVERIFY(swatch);
            // The scene sets the tone to "Clay" with a capital C, so not even the clay swatch may
            // be marked.
            QVERIFY(!QQmlProperty::read(swatch, u"selected"_s).toBool());
            // A point just inside the swatch, turned into window coordinates, which is what the
            // click expects.
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, swatch->mapToScene({10, 10}).toPoint());
        }
        // Now sage is marked, and a click on it must still report its name: that is the third
        // entry in the list of picks.
        tones->setProperty("tone", u"sage"_s);
        QVERIFY(QQmlProperty::read(item(u"swatch-sage"_s), u"selected"_s).toBool());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item(u"swatch-sage"_s)->mapToScene({10, 10}).toPoint());
        QCOMPARE(tones->property("picks").toStringList(), QStringList({u"sage"_s, u"clay"_s, u"sage"_s}));

        QQuickItem *cta = item(u"cta"_s);
        const QPoint middle = cta->mapToScene({cta->width() / 2, cta->height() / 2}).toPoint();
        const QSizeF size = cta->size();
        cta->setProperty("busy", true);
        // Going busy must not change the button's size; the clicks below also rely on the middle
        // point worked out before.
        QCOMPARE(cta->size(), size);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle);
        cta->setProperty("busy", false);
        cta->setProperty("disabled", true);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle);
        cta->setProperty("disabled", false);
        // The same point once more with both states cleared. A total of 1 shows that this click
        // arrived and that the two before it were ignored, not that they missed.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, middle);
        QCOMPARE(frame->property("ctaPresses").toInt(), 1);
    }

    // A held Return presses once: the repeats do nothing.
    void heldReturn()
    {
        QTest::keyPress(window.get(), Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat, as the system sends while a key
            // is held. It is built by hand because QTest's key functions send ordinary presses.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s, true);
            QGuiApplication::sendEvent(window.get(), &repeat);
        }
        QTest::keyRelease(window.get(), Qt::Key_Return);
        // One press from the first event; with the three repeats taken as presses it would be 4.
        QCOMPARE(frame->property("defaults").toInt(), 1);
    }
};

QTEST_MAIN(TestSheetFrame)
#include "tst_app_sheets_frame.moc"
