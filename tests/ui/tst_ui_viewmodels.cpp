// The behaviour of the shared components without looking at them: the month
// calendar's states and moves, the capture form's writes, the chip row's
// edges, the shimmer clock, the tone picture's loads, the controls that
// write their caller's values, and the one-line field's rule.
#include "ImageBytes.h"
#include "QuickItems.h"
#include "LoopbackServer.h"
#include "design/Appearance.h"
#include "design/qml/FrameClock.h"
#include "ui/DropReceiver.h"
#include "ui/ImageLoader.h"
#include "ui/SingleLine.h"
#include "ui/qml/CaptureFormModel.h"
#include "ui/qml/ChipRowModel.h"
#include "ui/qml/MonthCalendarModel.h"
#include "ui/qml/PulseHalo.h"
#include "ui/qml/ShimmerClock.h"
#include "ui/qml/Skeleton.h"
#include "ui/qml/TonePicture.h"

#include <QClipboard>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Links the Lurra.UI plugin class into this executable. When the module is a static library
// nothing else refers to that class, so without this line the linker may drop it and the imports
// in create() would fail at run time.
Q_IMPORT_QML_PLUGIN(Lurra_UIPlugin)

using namespace Qt::StringLiterals;

namespace {

// One fixed zone for the calendar, the capture form and the expected values, so the results don't
// depend on the machine's own zone. It is an hour ahead of UTC until 29 March 2026 and two hours
// after that.
const QTimeZone berlin("Europe/Berlin");

// Builds a moment on the Berlin wall clock, midnight unless a time is given. Going through
// Calendar gives the expected values the same zone as the models under test, so a comparison is
// between like moments.
QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return Calendar(berlin).at(QDate(y, m, d), QTime(h, min));
}

// A calendar in US English in Berlin, today being 9 March 2026.
std::unique_ptr<MonthCalendarModel> calendar()
{
    // "Now" is a function passed in, fixed at 10:00 here, so which cell counts as today doesn't
    // change with the date of the run.
    return std::make_unique<MonthCalendarModel>(MonthGrid(berlin, QLocale(u"en_US"_s)),
                                                [] { return at(2026, 3, 9, 10); });
}

// The cell of a day of March 2026 (it starts on a Sunday: no blanks first).
int cellOf(int day)
{
    return day - 1;
}

// Returns a copy of the cell's state as it is now. After a call that changes the model the cell
// must be read again, as the tests do. The index must lie within cells(), since at() does not
// accept one outside it.
QVariantMap cell(const MonthCalendarModel &m, int index)
{
    return m.cells().at(index).toMap();
}

QByteArray png(QRgb colour)
{
    return imagebytes::png(QSize(40, 40), QColor::fromRgb(colour));
}

// Every item under `root` in the visual tree (delegates included).
// The button under `root` that reads `label`.
QQuickItem *button(QQuickItem *root, const QString &label)
{
    // Walks the visual tree and returns the first match, or nullptr when there is none, so callers
    // check the result before they use it.
    for (QQuickItem *c : allItems(root)) {
        // A label alone isn't enough, as an item that only shows text may have that property too.
        // The signature must be exactly "clicked()", without parameters, because the tests emit
        // the signal by that name and pass no arguments.
        if (c->property("label").toString() == label && c->metaObject()->indexOfSignal("clicked()") >= 0)
            return c;
    }
    return nullptr;
}

// A surface's model that takes links only, and what it was told.
class LinkReceiver : public QObject, public DropReceiver
{
public:
    // Text without urls is refused here, which gives the drop test a drag that its receiver turns
    // down.
    bool acceptsDrag(const QMimeData &data) const override { return data.hasUrls(); }
    // Records each call in order rather than only the last state, so a test can tell "entered,
    // then left" from "never told": both end with no drag over the area.
    void dragTargeted(bool targeted) override { targets.append(targeted); }
    void receiveDrop(const QMimeData &data) override { drops.append(data.urls()); }

    QList<bool> targets;
    QList<QList<QUrl>> drops;
};

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the test of the
// same name. The tests share one engine and some process-wide state: Appearance, the shimmer clock
// and the loader of TonePicture. A test that changes such state puts it back before it ends, or
// later tests would start from a different setup.
class ViewModelsTest : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;

    // Builds an item from a snippet of QML and hands it to the caller, who owns it. The item has
    // no window yet, so tests that need focus, frames or input give it one with setParentItem(). A
    // snippet that fails to compile yields null and prints the reason.
    std::unique_ptr<QQuickItem> create(const QByteArray &body)
    {
        QQmlComponent component(m_engine);
        component.setData("import QtQuick\nimport Lurra.Design\nimport Lurra.UI\n" + body,
                          QUrl::fromLocalFile(QDir::temp().filePath(u"viewmodels.qml"_s)));
        std::unique_ptr<QObject> root(component.create());
        if (!root)
            qWarning().noquote() << component.errorString();
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem *>(root.release()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The engine is a child of the test object and so outlives the items each test makes from
        // it.
        m_engine = new QQmlEngine(this);
        Appearance::instance()->setAppearance(u"light"_s);
        // Turns reduce motion off whatever the system prefers, because the shimmer, pulse and
        // rolling text tests expect movement unless they turn it on themselves.
        Appearance::instance()->setReduceMotionOverride(false);
    }

    void calendarCells()
    {
        auto m = calendar();
        // The earliest moment is 16:00 on the 5th, yet the 5th must be enabled below: the limit
        // works by whole days, not by the time of day.
        m->setEarliest(at(2026, 3, 5, 16));
        m->setDay(at(2026, 3, 12, 9, 30));
        QCOMPARE(m->title(), u"March 2026"_s);
        // Six weeks of seven cells. March 2026 fills indexes 0 to 30, which leaves 31 to 41 blank.
        QCOMPARE(m->cells().size(), 42);
        // Before the earliest day: muted, not enabled.
        QCOMPARE(cell(*m, cellOf(4)).value(u"enabled"_s).toBool(), false);
        QCOMPARE(cell(*m, cellOf(4)).value(u"text"_s).toString(), u"mute"_s);
        QCOMPARE(cell(*m, cellOf(5)).value(u"enabled"_s).toBool(), true);
        // Today, not selected: ember text, bold, no fill.
        const QVariantMap today = cell(*m, cellOf(9));
        QCOMPARE(today.value(u"text"_s).toString(), u"ember"_s);
        QCOMPARE(today.value(u"bold"_s).toBool(), true);
        QCOMPARE(today.value(u"fill"_s).toString(), u"clear"_s);
        QCOMPARE(today.value(u"label"_s).toString(), u"Monday, March 9, today"_s);
        // The selected day: a tint disc with emberDark text; no ring without focus.
        const QVariantMap chosen = cell(*m, cellOf(12));
        QCOMPARE(chosen.value(u"fill"_s).toString(), u"tint"_s);
        QCOMPARE(chosen.value(u"text"_s).toString(), u"emberDark"_s);
        QCOMPARE(chosen.value(u"ring"_s).toBool(), false);
        QCOMPARE(chosen.value(u"label"_s).toString(), u"Thursday, March 12"_s);
        // Selecting today: an ember disc with onEmber text; the click gives focus and the ring.
        m->select(cellOf(9));
        // The date comes from the cell and the time from the day chosen before, 9:30. The 10:00 of
        // the fixed clock plays no part.
        QCOMPARE(m->day(), at(2026, 3, 9, 9, 30));
        QVERIFY(m->focused());
        QCOMPARE(cell(*m, cellOf(9)).value(u"fill"_s).toString(), u"ember"_s);
        QCOMPARE(cell(*m, cellOf(9)).value(u"text"_s).toString(), u"onEmber"_s);
        QCOMPARE(cell(*m, cellOf(9)).value(u"ring"_s).toBool(), true);
        // Blanks after the 31st.
        QCOMPARE(cell(*m, 31).value(u"blank"_s).toBool(), true);
    }

    void calendarHover()
    {
        auto m = calendar();
        m->setEarliest(at(2026, 3, 5));
        m->setDay(at(2026, 3, 20, 8));
        m->hover(cellOf(14), true);
        QCOMPARE(cell(*m, cellOf(14)).value(u"fill"_s).toString(), u"ghost"_s);
        // Leaving another cell does not clear it.
        m->hover(cellOf(15), false);
        QCOMPARE(m->hovered(), cellOf(14));
        m->hover(cellOf(14), false);
        QCOMPARE(m->hovered(), -1);
        // A disabled day under the pointer shows no fill.
        m->hover(cellOf(2), true);
        // The model still records the hover on a disabled day; only the fill is held back. Code
        // that reads hovered() must not take it to mean that the day can be chosen.
        QCOMPARE(m->hovered(), cellOf(2));
        QCOMPARE(cell(*m, cellOf(2)).value(u"fill"_s).toString(), u"clear"_s);
    }

    void calendarWrites()
    {
        auto m = calendar();
        m->setEarliest(at(2026, 3, 10));
        m->setDay(at(2026, 3, 12, 9, 30));
        // The spy starts after the setup, so it counts only the writes made by the calls below.
        QSignalSpy days(m.get(), &MonthCalendarModel::dayChanged);
        // A click before the earliest day, or on a blank, writes nothing.
        m->select(cellOf(3));
        // Index 40 lies past the 31st, which is index 30, so this is a blank.
        m->select(40);
        QCOMPARE(days.count(), 0);
        // The six keys are handled; up clamps to the earliest day, left there stays.
        QVERIFY(m->handleKey(Qt::Key_Up));
        // Up goes back a week, from the 12th to the 5th. That is before the earliest day, so the
        // result is the 10th, still at 9:30.
        QCOMPARE(m->day(), at(2026, 3, 10, 9, 30));
        QVERIFY(m->handleKey(Qt::Key_Left));
        QCOMPARE(m->day(), at(2026, 3, 10, 9, 30));
        // Left from the 10th would give the 9th and is clamped back to the 10th. The key counts as
        // handled, but the day hasn't changed, so there is no second signal.
        QCOMPARE(days.count(), 1);
        // A key outside the six returns false, which tells the caller that the calendar did not
        // use it.
        QVERIFY(!m->handleKey(Qt::Key_Home));
        // Chevrons page without writing; back is refused on the earliest month.
        QVERIFY(!m->canGoBack());
        m->shiftMonth(2);
        // The month is held as midnight on its first day, here two months after March, while the
        // chosen day stays where it was.
        QCOMPARE(m->month(), at(2026, 5, 1));
        QVERIFY(m->forward());
        QVERIFY(m->canGoBack());
        QCOMPARE(days.count(), 1);
        // A change of the day by the caller pages to its month, backwards.
        m->setDay(at(2026, 3, 31, 8));
        QCOMPARE(m->month(), at(2026, 3, 1));
        // forward() gives the direction of the last page turn: true after March to May, false now
        // that setDay() has gone back from May to March.
        QVERIFY(!m->forward());
        // Page down from 31 March keeps the time and lands on 30 April.
        QVERIFY(m->handleKey(Qt::Key_PageDown));
        // April has no 31st, so the day is cut to the last of the month instead of running over
        // into 1 May.
        QCOMPARE(m->day(), at(2026, 4, 30, 8));
        QCOMPARE(m->month(), at(2026, 4, 1));
        QVERIFY(m->forward());
    }

    void calendarInQml()
    {
        // The view writes its `day` back when a day is chosen.
        auto item = create("MonthCalendar { day: new Date(2026, 2, 12, 9, 30); earliest: new Date(2026, 0, 1) }");
        QVERIFY(item);
        auto *m = item->property("model").value<MonthCalendarModel *>();
        QVERIFY(m);
        QCOMPARE(m->month().date().month(), 3);
        // indexOf() finds the first cell at 0, so this selects index 20. That is a day of March
        // wherever the week starts: the 21st with no blanks in front, the 15th with six. With the
        // earliest day in January, either is enabled.
        m->select(m->cells().indexOf(m->cells().at(0)) + 20);
        const QDateTime day = item->property("day").toDateTime();
        QCOMPARE(day.time(), QTime(9, 30));
        // The item's property and the model must agree after a choice; a view that updated only
        // the model would leave its caller with the old day.
        QCOMPARE(day, m->day());
    }

    void captureFormModel()
    {
        CaptureFormModel m([] { return at(2026, 3, 9, 10); }, berlin);
        QVERIFY(m.showsHint());
        QCOMPARE(m.placeholder(), u"Add a note"_s);
        m.setIntent(u"Visit"_s);
        QVERIFY(!m.showsHint());
        QCOMPARE(m.placeholder(), u"e.g. with Maya in spring"_s);
        QCOMPARE(m.intentChips().at(1).toMap().value(u"selected"_s).toBool(), true);
        // The counter from 60 characters.
        m.setNote(QString(59, u'a'));
        QCOMPARE(m.counter(), QString());
        m.setNote(QString(60, u'a'));
        // The counter shows what is left of 80 characters: 80 - 60 = 20. At 59 it is still an
        // empty string.
        QCOMPARE(m.counter(), u"20"_s);
        // The "when" chips: the bell on moments; a tap on the chosen one clears it.
        const QVariantList chips = m.whenChips();
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips.at(2).toMap().value(u"label"_s).toString(), u"\U0001F514 Tonight"_s);
        // tapWhen() returns the value that a tap leads to, and the test hands it back through
        // setWhen(), as an owner of the value would. Only then does the chip read as selected, and
        // only then does a second tap give null.
        const QVariant tonight = m.tapWhen(u"Tonight"_s);
        // The moment is 19:00 on the fixed clock's day, written with Berlin's winter offset. A
        // different zone or date passed to the constructor would change this text.
        QCOMPARE(tonight.toString(), u"2026-03-09T19:00:00+01:00"_s);
        m.setWhen(tonight);
        QVERIFY(m.whenChips().at(2).toMap().value(u"selected"_s).toBool());
        QVERIFY(m.tapWhen(u"Tonight"_s).isNull());
        // Payday is no moment in time, so its value is the plain word and not a date.
        QCOMPARE(m.tapWhen(u"Payday"_s).toString(), u"Payday"_s);
        // Projects: "No project" first, selected while none is chosen.
        m.setProjects({QVariantMap{{u"id"_s, u"p1"_s}, {u"name"_s, u"Balcony"_s}}});
        // One project gives two chips, because "No project" takes index 0. The project itself is
        // at index 1.
        QCOMPARE(m.projectChips().size(), 2);
        QVERIFY(m.projectChips().at(0).toMap().value(u"selected"_s).toBool());
        m.setProjectId(u"p1"_s);
        QVERIFY(m.projectChips().at(1).toMap().value(u"selected"_s).toBool());
    }

    void captureFormWrites()
    {
        const QString long90(90, u'x');
        auto form = create(QStringLiteral("CaptureForm { width: 420; note: \"%1\"; "
                                          "projects: [{ id: \"p1\", name: \"Balcony\" }]; "
                                          "property int commits: 0; onCommitNote: commits++ }")
                               .arg(long90)
                               .toUtf8());
        QVERIFY(form);
        // A note longer than 80 that the caller held from the start stays uncut...
        QCOMPARE(form->property("note").toString(), long90);
        // ...until its next change.
        form->setProperty("note", QString(200, u'y'));
        // The limit applies when the note changes: 200 characters are cut to 80, while the 90
        // given at creation were left alone.
        QCOMPARE(form->property("note").toString(), QString(80, u'y'));
        // Three emoji joined by two zero-width joiners show as one character but take 8 UTF-16
        // units: 3 x 2 + 2.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
        QString emoji;
        for (int i = 0; i < 81; ++i)
            emoji += family;
        form->setProperty("note", emoji);
        // The limit counts characters as a reader sees them. Of 81 families the last is dropped
        // and 80 stay, which is 640 units. A cut at 80 units would keep only ten families.
        QCOMPARE(form->property("note").toString(), emoji.left(emoji.size() - family.size()));

        // Chips write through the form's values; the intent is never cleared.
        auto chip = [&](const QString &label) { return button(form.get(), label); };
        QVERIFY(chip(u"Buy"_s));
        // Emitting the signal by name runs the chip's handler without a window or a mouse event.
        QMetaObject::invokeMethod(chip(u"Buy"_s), "clicked");
        QCOMPARE(form->property("intent").toString(), u"Buy"_s);
        QMetaObject::invokeMethod(chip(u"Buy"_s), "clicked");
        QCOMPARE(form->property("intent").toString(), u"Buy"_s);
        QMetaObject::invokeMethod(chip(u"Payday"_s), "clicked");
        QCOMPARE(form->property("when").toString(), u"Payday"_s);
        QMetaObject::invokeMethod(chip(u"Payday"_s), "clicked");
        QVERIFY(form->property("when").isNull());
        QMetaObject::invokeMethod(chip(u"Balcony"_s), "clicked");
        QCOMPARE(form->property("projectId").toString(), u"p1"_s);
        QMetaObject::invokeMethod(chip(u"Balcony"_s), "clicked");
        // A second tap on the chosen project keeps it, unlike the "when" chips above. Only "No
        // project" clears the value.
        QCOMPARE(form->property("projectId").toString(), u"p1"_s);
        QMetaObject::invokeMethod(chip(u"No project"_s), "clicked");
        QVERIFY(form->property("projectId").isNull());
        // Choosing chips must not count as committing the note, so the handler has not run once.
        QCOMPARE(form->property("commits").toInt(), 0);
    }

    void captureFormReturnCommits()
    {
        auto form
            = create("CaptureForm { width: 420; note: \"kept\"; property int commits: 0; onCommitNote: commits++ }");
        QVERIFY(form);
        QQuickWindow window;
        form->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *field = nullptr;
        for (QQuickItem *c : allItems(form.get())) {
            // The text field sits inside the form, so it is found by the C++ class behind the
            // TextField control. There is no early exit: if there were several, the last would be
            // used.
            if (c->inherits("QQuickTextField"))
                field = c;
        }
        QVERIFY(field);
        // Key events sent to the window go to the item with active focus, so without this the
        // Return key would not reach the field.
        field->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(form->property("commits").toInt(), 1);
        QCOMPARE(form->property("note").toString(), u"kept"_s);
        // Typing writes the note on every edit.
        QTest::keyClick(&window, Qt::Key_End);
        QTest::keyClick(&window, Qt::Key_Exclam, Qt::ShiftModifier);
        QCOMPARE(form->property("note").toString(), u"kept!"_s);
        // The window is declared after the form and so is destroyed first. Taking the form out
        // beforehand leaves its unique_ptr as the only thing that still deals with it.
        form->setParentItem(nullptr);
    }

    void chipRowEdges_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("content");
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("trailing");
        QTest::newRow("fits") << 0.0 << 300.0 << 250.0 << false << false;
        QTest::newRow("start") << 0.0 << 300.0 << 900.0 << false << true;
        // The row can scroll from 0 to 900 - 300 = 600. A fade needs more than one point hidden on
        // its side, so an offset of exactly 1 shows none at the start, and 599.5, half a point
        // short of 600, shows none at the end.
        QTest::newRow("within a point of the start") << 1.0 << 300.0 << 900.0 << false << true;
        QTest::newRow("middle") << 200.0 << 300.0 << 900.0 << true << true;
        QTest::newRow("within a point of the end") << 599.5 << 300.0 << 900.0 << true << false;
        QTest::newRow("end") << 600.0 << 300.0 << 900.0 << true << false;
    }
    void chipRowEdges()
    {
        QFETCH(double, offset);
        QFETCH(double, width);
        QFETCH(double, content);
        QFETCH(bool, leading);
        QFETCH(bool, trailing);
        ChipRowModel m;
        m.setWidth(width);
        m.setContent(content);
        m.setOffset(offset);
        QCOMPARE(m.leadingFade(), leading);
        QCOMPARE(m.trailingFade(), trailing);
        // The fades depend on the position alone, but the arrow buttons also need the pointer over
        // the row. With hover on they follow the same edges.
        QVERIFY(!m.showsBack() && !m.showsForward());
        m.setHover(true);
        QCOMPARE(m.showsBack(), leading);
        QCOMPARE(m.showsForward(), trailing);
    }

    void chipRowSteps_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("target");
        // A step is 70 % of the visible width, 0.7 x 300 = 210, held between 0 and 600. From 500
        // forward that gives 710, so 600; from 100 back it gives -110, so 0; from 500 back it
        // gives 290.
        QTest::newRow("forward 70 %") << 0.0 << 1 << 210.0;
        QTest::newRow("forward near the end lands on the end") << 500.0 << 1 << 600.0;
        QTest::newRow("back near the start lands on 0") << 100.0 << -1 << 0.0;
        QTest::newRow("back 70 %") << 500.0 << -1 << 290.0;
    }
    void chipRowSteps()
    {
        QFETCH(double, offset);
        QFETCH(int, direction);
        QFETCH(double, target);
        ChipRowModel m;
        m.setWidth(300);
        m.setContent(900);
        m.setOffset(offset);
        QCOMPARE(m.stepTarget(direction), target);
    }

    void chipRowWheel_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QPointF>("angle");
        QTest::addColumn<QPointF>("pixels");
        QTest::addColumn<double>("target");
        // A notch of 120 moves the row by 60. Negative turns move it on, so -120 takes 100 to 160
        // and +120 takes it to 40.
        QTest::newRow("wheel down a notch moves on") << 100.0 << QPointF(0, -120) << QPointF() << 160.0;
        QTest::newRow("wheel up a notch comes back") << 100.0 << QPointF(0, 120) << QPointF() << 40.0;
        QTest::newRow("sideways wheel to the right") << 100.0 << QPointF(-120, 0) << QPointF() << 160.0;
        QTest::newRow("the larger axis wins") << 100.0 << QPointF(-30, 120) << QPointF() << 40.0;
        // When the device reports pixels they are used as they are and the angle is ignored: 100 +
        // 7 = 107, where the angle would have given 160.
        QTest::newRow("touchpad pixels") << 100.0 << QPointF(0, -120) << QPointF(0, -7) << 107.0;
        // Two notches would lead to 580 + 120 = 700, so the target is held at 600. In the two rows
        // below the target equals the offset, which is how a caller can see that the row has no
        // use for the turn.
        QTest::newRow("stops at the end") << 580.0 << QPointF(0, -240) << QPointF() << 600.0;
        QTest::newRow("at the start: nothing to take") << 0.0 << QPointF(0, 120) << QPointF() << 0.0;
        QTest::newRow("at the end: nothing to take") << 600.0 << QPointF(0, -120) << QPointF() << 600.0;
    }
    void chipRowWheel()
    {
        QFETCH(double, offset);
        QFETCH(QPointF, angle);
        QFETCH(QPointF, pixels);
        QFETCH(double, target);
        ChipRowModel m;
        m.setWidth(300);
        m.setContent(900);
        m.setOffset(offset);
        QCOMPARE(m.wheelTarget(angle, pixels), target);
        // A row that fits takes no turn.
        ChipRowModel fits;
        fits.setWidth(300);
        fits.setContent(200);
        QCOMPARE(fits.wheelTarget(angle, pixels), 0.0);
    }

    void chipRowFadesFollowEdgesNotOffsets()
    {
        ChipRowModel m;
        m.setWidth(300);
        m.setContent(900);
        // The spy comes after the width and content are set, since those can change the edges too.
        // Moving from 0 to 50 turns the leading fade on, which is the one signal; 60 and 70 leave
        // both fades as they are.
        QSignalSpy edges(&m, &ChipRowModel::edgesChanged);
        m.setOffset(50);
        m.setOffset(60);
        m.setOffset(70);
        QCOMPARE(edges.count(), 1);
    }

    void shimmerClock()
    {
        ShimmerClock *clock = ShimmerClock::instance();
        clock->setTimeSource([] { return 0.9; });
        // One sweep lasts 1.8 seconds, so 0.9 is a phase of 0.5. The band's left edge is then 0.5
        // x 2100 - 300 = 750.
        QCOMPARE(clock->phase(), 0.5);
        QCOMPARE(clock->bandLeft(), 0.5 * 2100 - 300);
        clock->setTimeSource([] { return 1.8 * 1000 + 0.45; });
        // A thousand whole sweeps drop out, and 0.45 / 1.8 = 0.25 is left. The tolerance allows
        // for the rounding that comes with taking a remainder of a large number.
        QVERIFY(qAbs(clock->phase() - 0.25) < 1e-6);
        clock->setTimeSource({});

        // It runs only while a placeholder is on screen, and never with reduce motion.
        QVERIFY(!clock->running());
        auto skeleton = create("Skeleton { width: 100; height: 12; radius: 6 }");
        // Existing isn't enough: the placeholder has no window yet, so it must not start the
        // clock.
        QVERIFY(!clock->running());
        QQuickWindow window;
        skeleton->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(clock->running());
        skeleton->setVisible(false);
        QVERIFY(!clock->running());
        skeleton->setVisible(true);
        QVERIFY(clock->running());
        Appearance::instance()->setReduceMotionOverride(true);
        QVERIFY(!clock->running());
        Appearance::instance()->setReduceMotionOverride(false);
        QVERIFY(clock->running());
        window.hide();
        QTRY_VERIFY(!clock->running());
        skeleton.reset();
        // Destroying the placeholder must also give up its claim on the clock, or the count would
        // never fall back to zero.
        QCOMPARE(clock->users(), 0);
    }

    // A pulse's halo through one beat and into the next.
    void pulseHaloPose_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::newRow("start: the dot's size, opaque") << 0.0 << 1.0 << 1.0;
        // A beat lasts 1.4 seconds. Half way, the eased progress is 1 - 0.5 x 0.5 = 0.75, so the
        // scale is 1 + 1.4 x 0.75 = 2.05 and the opacity 1 - 0.75 = 0.25.
        QTest::newRow("half way, eased out") << 0.7 << 2.05 << 0.25;
        QTest::newRow("just before the end") << 1.3999 << 2.4 << 0.0;
        QTest::newRow("the next beat starts over") << 1.4 << 1.0 << 1.0;
        // 3.15 is two beats of 1.4 plus 0.35, a quarter of the third. The eased progress is 1 -
        // 0.75 x 0.75 = 0.4375, which gives a scale of 1.6125 and an opacity of 0.5625.
        QTest::newRow("a quarter into the third") << 3.15 << 1.6125 << 0.5625;
        QTest::newRow("before the start: at rest") << -1.0 << 1.0 << 1.0;
    }
    void pulseHaloPose()
    {
        QFETCH(double, t);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        const PulseHalo::Pose pose = PulseHalo::poseAt(t);
        QVERIFY2(qAbs(pose.scale - scale) < 1e-3, qPrintable(QString::number(pose.scale)));
        QVERIFY2(qAbs(pose.opacity - opacity) < 1e-3, qPrintable(QString::number(pose.opacity)));
    }

    // The halo keeps its window drawing frames while it shows and moves, and
    // asks for none while it is hidden, its window hidden, or under reduce motion.
    void pulseAsksForFramesOnlyWhileItShowsAndMoves()
    {
        auto pulse = create("Pulse { size: 6 }");
        auto *halo = pulse->findChild<PulseHalo *>();
        QVERIFY(halo);
        auto *clock = halo->findChild<FrameClock *>();
        QVERIFY(clock);
        // An empty wakeIn() means that no frame is wanted. Before the pulse has a window there is
        // nothing to draw.
        QCOMPARE(clock->wakeIn(), std::nullopt);
        QQuickWindow window;
        window.resize(40, 40);
        pulse->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(clock->wakeIn(), FrameClock::frameInterval);
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        // Nothing else changes in this window, so several swapped frames show that the halo keeps
        // the drawing going by itself.
        QTRY_VERIFY(frames.count() >= 3);
        // The halo moves from frame to frame: a later frame shows it otherwise
        // (it hides under the dot or fades to nothing for a moment of each beat).
        const QImage before = window.grabWindow();
        QTRY_VERIFY(window.grabWindow() != before);
        pulse->setVisible(false);
        QCOMPARE(clock->wakeIn(), std::nullopt);
        pulse->setVisible(true);
        QCOMPARE(clock->wakeIn(), FrameClock::frameInterval);
        Appearance::instance()->setReduceMotionOverride(true);
        QCOMPARE(clock->wakeIn(), std::nullopt);
        QCOMPARE(halo->opacity(), 0.0); // only the dot shows
        const QImage still = window.grabWindow();
        // Two grabs in a row must be the same picture under reduce motion, which checks the pixels
        // as well as the clock's answer.
        QCOMPARE(window.grabWindow(), still);
        Appearance::instance()->setReduceMotionOverride(false);
        QCOMPARE(clock->wakeIn(), FrameClock::frameInterval);
        window.hide();
        QCOMPARE(clock->wakeIn(), std::nullopt);
    }

    void tonePictureShowsOnlyTheLatestUrl()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        server.route(u"/a.png"_s, {200, "image/png", png(qRgb(255, 0, 0))});
        server.route(u"/b.png"_s, {200, "image/png", png(qRgb(0, 0, 255))});
        ImageLoader loader;
        // The loader is set for the whole class, not for one picture, and must be in place before
        // the first url is given.
        TonePicture::setLoader(&loader);
        auto item = create("TonePicture { width: 40; height: 40; tone: \"sage\" }");
        auto *picture = qobject_cast<TonePicture *>(item.get());
        QVERIFY(picture);
        QQuickWindow window;
        window.resize(40, 40);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A's load is under way when the url changes to B: A is never shown.
        QSignalSpy loaded(picture, &TonePicture::loadedChanged);
        picture->setUrl(server.url(u"/a.png"_s));
        // No events are handled between the two calls, so A's answer can't have come in before B
        // replaces it.
        picture->setUrl(server.url(u"/b.png"_s));
        QTRY_VERIFY(picture->loaded());
        QTRY_COMPARE(server.hits(u"/a.png"_s), 1);
        // Waits until A's request is finished as well. Only then does the count of one below prove
        // that a late answer from A changed nothing.
        QTRY_COMPARE(loader.inFlight(), 0);
        QCOMPARE(loaded.count(), 1);
        // The picture fades in after it has loaded. Reading the pixel earlier could catch a mix of
        // the blue image and what lies beneath it.
        QTRY_COMPARE(picture->reveal(), 1.0);
        const QRgb middle = window.grabWindow().pixel(20, 20);
        QVERIFY2(qBlue(middle) > 200 && qRed(middle) < 50, qPrintable(QColor(middle).name()));

        // maxPixel or blur alone starts no load; a change back to nothing shows the stripes.
        const int hits = server.totalHits();
        picture->setMaxPixel(80);
        picture->setBlur(true);
        QCOMPARE(loader.inFlight(), 0);
        QCOMPARE(server.totalHits(), hits);
        picture->setUrl(QUrl());
        QVERIFY(!picture->loaded());

        // Taken off screen while loading, it loads again when it comes back.
        server.route(u"/c.png"_s, {200, "image/png", png(qRgb(0, 255, 0))});
        picture->setUrl(server.url(u"/c.png"_s));
        item->setParentItem(nullptr);
        // The load ends without its picture being taken, as the item was off screen. Putting it
        // back in the window must start a new load, since the url itself does not change again.
        QTRY_COMPARE(loader.inFlight(), 0);
        QVERIFY(!picture->loaded());
        item->setParentItem(window.contentItem());
        QTRY_VERIFY(picture->loaded());
        // The loader is a local variable, so the class must let go of it before this test returns,
        // or later pictures would use a destroyed object.
        TonePicture::setLoader(nullptr);
        item.reset();
    }

    void singleLineRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("nothing to do") << u"Back yard"_s << u"Back yard"_s;
        QTest::newRow("line feed") << u"Back\nyard"_s << u"Back yard"_s;
        // A carriage return followed by a line feed becomes one space, not two. The space left at
        // the end stays: the rule replaces characters but doesn't trim.
        QTest::newRow("carriage return and line feed: one break") << u"Back\r\nyard\r\n"_s << u"Back yard "_s;
        // Separate breaks each give their own space; runs are not drawn together.
        QTest::newRow("two line feeds") << u"a\n\nb"_s << u"a  b"_s;
        QTest::newRow("lone carriage return") << u"a\rb"_s << u"a b"_s;
        QTest::newRow("tabs") << u"\ta\tb"_s << u" a b"_s;
        QTest::newRow("other breaks") << u"a\u2028b\u2029c\u0085d\ve\ff"_s << u"a b c d e f"_s;
        QTest::newRow("other spaces stay") << u"a\u00a0b\u3000c"_s << u"a\u00a0b\u3000c"_s;
    }
    void singleLineRule()
    {
        QFETCH(QString, text);
        QTEST(SingleLine::clean(text), "clean");
    }

    // What is pasted into a one-line field, or typed, never holds a line
    // break or a tab; the field's own handler sees the clean text; its text
    // binding stays; Tab moves the focus on.
    void lineFieldKeepsOneLine_data()
    {
        QTest::addColumn<QString>("pasted"); // empty: type "a", Tab, "b" instead
        // The typed row puts 2 here, but the test compares the cursor only after a paste, because
        // typing goes on in the second field.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::newRow("a line break pasted") << u"Back\nyard"_s << u"xBack yard"_s << 10;
        // The cursor must fit the clean text. The pasted text has 10 characters, which would put
        // it at 11 behind the "x"; two of them vanish with the line breaks, so it belongs at 9.
        QTest::newRow("lines of a note pasted") << u"One\r\nTwo\r\n"_s << u"xOne Two "_s << 9;
        QTest::newRow("a tab pasted") << u"a\tb"_s << u"xa b"_s << 4;
        QTest::newRow("plain text pasted") << u"yard"_s << u"xyard"_s << 5;
        QTest::newRow("Tab typed") << QString() << u"xa"_s << 2;
    }
    void lineFieldKeepsOneLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        // The first field takes its text from the column through a binding and copies what its own
        // edit handler sees into "seen". That lets the test check both the final text and the text
        // at the moment of the signal.
        auto column = create("Column { property string bound: \"x\"; property string seen\n"
                             "  LineField { objectName: \"first\"; width: 200; height: 30; text: parent.bound\n"
                             "    onTextEdited: parent.seen = text }\n"
                             "  LineField { objectName: \"second\"; width: 200; height: 30 } }");
        QVERIFY(column);
        QQuickWindow window;
        window.resize(220, 80);
        column->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *first = column->findChild<QQuickItem *>(u"first"_s);
        QQuickItem *second = column->findChild<QQuickItem *>(u"second"_s);
        QVERIFY(first && second);
        first->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_End);
        if (pasted.isEmpty()) {
            QTest::keyClick(&window, Qt::Key_A);
            QTest::keyClick(&window, Qt::Key_Tab);
            // Tab must move the focus instead of entering a character, and the "b" typed next must
            // land in the second field.
            QVERIFY(second->hasActiveFocus());
            QTest::keyClick(&window, Qt::Key_B);
            QCOMPARE(second->property("text").toString(), u"b"_s);
        } else {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(first->property("text").toString(), text);
        QCOMPARE(column->property("seen").toString(), text);
        if (!pasted.isEmpty())
            QCOMPARE(first->property("cursorPosition").toInt(), cursor);
        // The screen's binding still holds.
        column->setProperty("bound", u"later"_s);
        QCOMPARE(first->property("text").toString(), u"later"_s);
        column->setParentItem(nullptr);
    }

    void segmentedChipsWriteTheSelection()
    {
        auto control
            = create("SegmentedChips { options: [{ label: \"Light\", value: \"light\" }, "
                     "{ label: \"Dark\", value: \"dark\" }]; selection: \"light\"; accessibilityLabel: \"Look\"\n"
                     "  property var picks: []; onPicked: value => picks = picks.concat([value]) }");
        QVERIFY(control);
        QQuickItem *dark = button(control.get(), u"Dark"_s);
        QVERIFY(dark);
        QMetaObject::invokeMethod(dark, "clicked");
        QCOMPARE(control->property("selection").toString(), u"dark"_s);
        QVERIFY(dark->property("selected").toBool());
        // A tap on the option already chosen is a pick too.
        QMetaObject::invokeMethod(dark, "clicked");
        // The selection stays "dark" on the second tap, but the signal comes both times, so a
        // handler must be ready for the same value twice.
        QCOMPARE(control->property("picks").toStringList(), (QStringList{u"dark"_s, u"dark"_s}));
    }

    void rollingTextRollsChangedNumbers_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<int>("direction"); // 0: no roll

        QTest::newRow("count up") << u"12 saves"_s << u"13 saves"_s << false << 1;
        // The numbers are compared by value: 13 to 9 counts down, although "9" sorts after "13" as
        // text.
        QTest::newRow("count down") << u"13 saves"_s << u"9 saves"_s << false << -1;
        QTest::newRow("same number, other words") << u"12 saves"_s << u"12 links"_s << false << 0;
        QTest::newRow("no number before") << u"Nothing yet"_s << u"1 save"_s << false << 0;
        QTest::newRow("no number after") << u"3 saves"_s << u"Nothing yet"_s << false << 0;
        QTest::newRow("reduce motion") << u"12 saves"_s << u"13 saves"_s << true << 0;
    }

    void rollingTextRollsChangedNumbers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, reduceMotion);
        QFETCH(int, direction);
        Appearance::instance()->setReduceMotionOverride(reduceMotion);
        auto text = create("RollingText { width: 200 }");
        QVERIFY(text);
        text->setProperty("text", from);
        text->setProperty("text", to);
        // Put back before the checks, because a failed check leaves the function at once and would
        // carry the setting into the tests that follow. Whether to roll has been settled by now,
        // as the text was set above.
        Appearance::instance()->setReduceMotionOverride(false);
        // Whatever happens on the way, the line shows the new text at once.
        QCOMPARE(text->property("shown").toString(), to);
        QCOMPARE(text->property("rolling").toBool(), direction != 0);
        if (direction != 0) {
            QCOMPARE(text->property("rollDirection").toInt(), direction);
            // A roll must also come to an end by itself, or the line would stay in its rolling
            // state.
            QTRY_VERIFY(!text->property("rolling").toBool());
        }
    }

    void toggleOnceByKeyAndByClick()
    {
        auto toggle
            = create("LuToggle { width: 300; text: \"Launch at login\"; property int flips: 0; onToggled: flips++ }");
        QVERIFY(toggle);
        QQuickWindow window;
        window.resize(320, 60);
        toggle->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        toggle->forceActiveFocus();
        // The handler's count is checked along with the state: a press handled twice would flip
        // the toggle back and count two.
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(toggle->property("checked").toBool(), true);
        QCOMPARE(toggle->property("flips").toInt(), 1);
        // A click on the track (the right end of the row).
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(300 - 26, int(toggle->height() / 2)));
        QCOMPARE(toggle->property("checked").toBool(), false);
        QCOMPARE(toggle->property("flips").toInt(), 2);
        // A click on the label does not toggle.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(20, int(toggle->height() / 2)));
        QCOMPARE(toggle->property("flips").toInt(), 2);
        toggle->setParentItem(nullptr);
    }

    // The drop area hands a drag its receiver takes to it, and tells it while
    // one is over it; a drag it refuses, or any drag without a receiver that
    // takes drops, is ignored.
    void dropTargetHandsDragsToItsReceiver()
    {
        auto area = create("DropTarget { width: 200; height: 100 }");
        QVERIFY(area);
        QQuickWindow window;
        window.resize(200, 100);
        area->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Plays a whole drag by sending the window an enter and then a drop at the middle of the
        // area. It returns true only if both were accepted.
        const auto drag = [&window](QMimeData *data) {
            QDragEnterEvent enter(QPoint(100, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &enter);
            QDropEvent drop(QPointF(100, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &drop);
            return enter.isAccepted() && drop.isAccepted();
        };
        QMimeData link;
        link.setUrls({QUrl(u"https://example.com/lamp"_s)});
        QMimeData text;
        text.setText(u"a lamp"_s);

        QVERIFY(!drag(&link)); // no receiver
        QObject notOne;
        // A plain QObject can be set as the receiver, but it doesn't implement DropReceiver, so
        // the area must treat it like none at all.
        area->setProperty("receiver", QVariant::fromValue(&notOne));
        QVERIFY(!drag(&link)); // not a receiver of drops

        LinkReceiver receiver;
        // The type is spelled out so that the variant holds a QObject pointer, as in the case
        // above, and not a pointer to the test's own class.
        area->setProperty("receiver", QVariant::fromValue<QObject *>(&receiver));
        QVERIFY(!drag(&text));
        // A refused drag must not be announced at all, not even by a true followed by a false.
        QVERIFY(receiver.targets.isEmpty());
        QVERIFY(drag(&link));
        // The drop ends the drag, so the receiver hears true on entering and false once it is
        // over, and no state is left hanging.
        QCOMPARE(receiver.targets, (QList<bool>{true, false}));
        QCOMPARE(receiver.drops, QList<QList<QUrl>>{{QUrl(u"https://example.com/lamp"_s)}});
        QVERIFY(!area->property("targeted").toBool());
        area->setParentItem(nullptr);
    }
};

// Supplies main() with the application object that the windows and the clipboard need, then runs
// the slots. The class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(ViewModelsTest)
#include "tst_ui_viewmodels.moc"
