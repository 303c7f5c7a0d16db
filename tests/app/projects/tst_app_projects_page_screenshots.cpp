// A project's page drawn on a real X server, light and dark: an owner's
// shared project with its members and up-next list, a member's page of it,
// an owner's page without up next, a project without saves (first steps),
// the placeholder before any project and the rename field. The PNGs stay
// under the build tree (screenshots/projectpage); the checks look for what
// each part puts where. Beside them, how renaming ends by the keys and
// clicks of a person, in a window with an Escape of its own (as the main
// window's, which closes a save's details).
#include "AppRig.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/projects/qml/ProjectPageModel.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Makes the binary refer to the plugin, so that a static link keeps it and the "import
// Lurra.Projects" in the QML strings below can be resolved.
Q_IMPORT_QML_PLUGIN(Lurra_ProjectsPlugin)

using namespace Qt::StringLiterals;

namespace {

// The role and the member list must agree: u1 is listed as owner when role is "owner", otherwise
// as a member under u2. The name expected of the members pill leaves u1 out, so the tests treat u1
// as the person looking at the page.
Project lisbon(const QString &role)
{
    Project p = fixtures::project(u"p1"_s, u"Lisbon trip"_s);
    p.tone = u"clay"_s;
    p.tones = QList<QString>{u"clay"_s, u"sand"_s, u"sage"_s};
    // The three counts belong together, 3 acted and 3 left making 6, and match what saves(6)
    // returns. A test that changes one has to change the others, as firstSteps does.
    p.saves = 6;
    p.acted = 3;
    p.left = 3;
    // The expected "Before Jan 15" hangs on this offset from the fixtures' epoch.
    p.dueAt = fixtures::epoch().addDays(10);
    p.role = role;
    p.shared = true;
    p.members = QList<ProjectMember>{{u"u2"_s, u"Maya Lind"_s, u"owner"_s},
                                     {u"u1"_s, u"Jonas Berg"_s, u"member"_s},
                                     {u"u3"_s, u"Ana Costa"_s, u"member"_s}};
    if (role == u"owner"_s)
        p.members = QList<ProjectMember>{{u"u1"_s, u"Jonas Berg"_s, u"owner"_s},
                                         {u"u2"_s, u"Maya Lind"_s, u"member"_s},
                                         {u"u3"_s, u"Ana Costa"_s, u"member"_s}};
    return p;
}

// Ids run from s0 and titles from "Save number 1". Even indexes belong to u1, odd ones to u2, and
// the tones start over after six. With three or more saves, the second also gets a date and the
// third a long title.
QList<Save> saves(int n)
{
    QList<Save> list;
    const QStringList tones{u"clay"_s, u"sage"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s};
    for (int i = 0; i < n; ++i) {
        Save s = fixtures::save(u"s"_s + QString::number(i), u"p1"_s);
        s.title = u"Save number "_s + QString::number(i + 1);
        s.meta = u"shop.example"_s;
        s.tone = tones[i % tones.size()];
        s.userId = i % 2 ? u"u2"_s : u"u1"_s;
        s.origin = u"web"_s;
        s.url = u"https://shop.example/"_s + QString::number(i);
        // One save alone has an outcome label, which gives the "Bought 1" of the progress line.
        if (i == 0)
            s.outcomeLabel = u"Bought"_s;
        // Cleared on every save, so that the date set on the second one below is the only one in
        // the list.
        s.when.reset();
        list << s;
    }
    // Indexes 1 and 2 are written below, so a shorter list has to leave here.
    if (n < 3)
        return list;
    list[1].when = u"2026-01-08"_s;
    // Index 2 is still within the first three saves, which the tests hand over as up next, so the
    // long title does reach the card.
    list[2].title = u"A rather long title of a save that will never fit on one line of the up-next card"_s;
    return list;
}

} // namespace

// A test goes through start(), show(), answer(), a wait for the page and then grab(). The order
// matters: show() needs the rig that start() makes, and answer() needs the request that the shown
// page has sent. Tests that leave answer() out look at the page while its details are still to
// come.
class TestProjectPageScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"projectpage"_s};
    // The page model is built on the rig's model, router and actions. Declared after the rig, it
    // is destroyed before it.
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ProjectPageModel> m_model;

    // Clearing first lets the new rig replace an old one only after the window and the page model
    // that used it are gone.
    void start(const QList<Project> &projects)
    {
        cleanup();
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(fixtures::me(), projects);
    }
    // The router points at the project before the page model is made, so the model starts on its
    // project and sees no change of tab. The UTC calendar keeps the dates in the expected texts
    // the same in any time zone.
    bool show(const QString &projectId, QSize size = QSize(1000, 900))
    {
        m_rig->router.setTab(RouterTab::projects);
        m_rig->router.setProjectId(projectId);
        m_model = std::make_unique<ProjectPageModel>(ProjectPageModel::Parts{
            *m_rig->model, m_rig->router, *m_rig->actions, [] { return Calendar(QTimeZone::utc()); }});
        return m_shots.show("import Lurra.Projects\nProjectPageView {}",
                            {{u"model"_s, QVariant::fromValue(m_model.get())}}, size);
    }
    // Takes the request for the project that the page has sent and answers it. A failed QVERIFY
    // here leaves only this helper: the test counts as failed, yet runs on to its own next check.
    void answer(const Project &p, const QList<Save> &items, const QList<Save> &upNext)
    {
        auto call = m_rig->api->next(u"project"_s);
        QVERIFY(call);
        call->answer(fixtures::detail(p, items, upNext));
    }
    // The page in a window whose own Escape shortcut counts its presses.
    bool showWithWindowEscape(const QString &projectId)
    {
        m_rig->router.setTab(RouterTab::projects);
        m_rig->router.setProjectId(projectId);
        m_model = std::make_unique<ProjectPageModel>(ProjectPageModel::Parts{
            *m_rig->model, m_rig->router, *m_rig->actions, [] { return Calendar(QTimeZone::utc()); }});
        // A Shortcut reacts in the whole window by default, so it competes with the name field for
        // Escape. The counter sits on the root item, where renamingEnds reads it.
        return m_shots.show("import QtQuick\nimport Lurra.Projects\n"
                            "ProjectPageView { id: page; property int windowEscapes: 0\n"
                            "  Shortcut { sequence: \"Escape\"; onActivated: page.windowEscapes++ } }",
                            {{u"model"_s, QVariant::fromValue(m_model.get())}}, QSize(1000, 900), true);
    }
    QImage grab(const QString &name) { return m_shots.grab(name); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    // An item that doesn't exist counts as not shown, so !shown() accepts both a missing and a
    // hidden item, while !item() insists on a missing one. An item under a hidden parent isn't
    // visible either.
    bool shown(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i && i->isVisible();
    }
    static QRect rectOf(QQuickItem *i) { return ScreenshotRig::rectOf(i); }
    static QString nameOf(QQuickItem *i) { return ScreenshotRig::accessibleName(i); }

private Q_SLOTS:
    // When this fails, QtTest runs none of the tests.
    void initTestCase() { QVERIFY(m_shots.start()); }
    // Rows added here are global: every test runs once for each appearance, and a test with rows
    // of its own runs each of them in each appearance.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    // Any warning, such as one from a broken QML binding, fails the test. QtTest drops the pattern
    // after each test function, so it is set here and not once in initTestCase().
    void init()
    {
        m_shots.useAppearance();
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }
    // The window closes first because its items are bound to the page model, and the model goes
    // before the rig it was built on. QtTest calls this after each test, and start() calls it too,
    // so it has to work with nothing set up.
    void cleanup()
    {
        m_shots.close();
        m_model.reset();
        m_rig.reset();
    }

    void ownerWithUpNext()
    {
        const Project p = lisbon(u"owner"_s);
        start({p});
        QVERIFY(show(u"p1"_s));
        const QList<Save> all = saves(6);
        // The first three of the six saves are up next, the dated one and the one with the long
        // title among them.
        answer(p, all, all.mid(0, 3));
        QTRY_VERIFY(item(u"upNextCard"_s));
        grab(u"owner-upnext"_s);
        QVERIFY(!shown(u"shareButton"_s)); // shared already
        QVERIFY(item(u"membersPill"_s));
        QCOMPARE(nameOf(item(u"membersPill"_s)), u"Shared with Maya Lind and Ana Costa"_s);
        QCOMPARE(nameOf(item(u"upNextTitle"_s)), u"Before Jan 15"_s);
        QVERIFY(rectOf(item(u"upNextCard"_s)).top() > rectOf(item(u"progressCard"_s)).bottom());
        // The window is 1000 wide, so this shows that the card keeps a limit of its own and
        // doesn't fill the page.
        QVERIFY(rectOf(item(u"upNextCard"_s)).width() <= 640);
        // The 3 acted saves split into 1 bought and 2 done, and the 3 left are the ones due.
        QCOMPARE(item(u"progressLine"_s)->property("text").toString(), u"Bought 1 · Done 2 · 3 due before Jan 15"_s);
    }

    void memberWithUpNext()
    {
        const Project p = lisbon(u"member"_s);
        start({p});
        QVERIFY(show(u"p1"_s));
        const QList<Save> all = saves(6);
        answer(p, all, all.mid(0, 3));
        QTRY_VERIFY(item(u"upNextCard"_s));
        grab(u"member-upnext"_s);
        QVERIFY(!shown(u"shareButton"_s));
        // The line is there for a member too, but can't be pressed.
        QVERIFY(!item(u"countsLine"_s)->isEnabled());
    }

    void ownerWithoutUpNext()
    {
        Project p = lisbon(u"owner"_s);
        p.shared = false;
        p.members.reset();
        // Two days before the epoch, which the counts line tells as "2 days ago".
        p.dueAt = fixtures::epoch().addDays(-2);
        start({p});
        QVERIFY(show(u"p1"_s));
        answer(p, saves(6), {});
        // With no up-next card to wait for, the model itself says when the answer has arrived.
        QTRY_VERIFY(m_model->ready());
        grab(u"owner-plain"_s);
        QVERIFY(!item(u"upNextCard"_s));
        QVERIFY(shown(u"shareButton"_s));
        QCOMPARE(nameOf(item(u"countsLine"_s)), u"6 saves, 2 days ago"_s);
    }

    // The request is never answered: the zero counts of the project handed to start() are enough
    // for the page to show the steps.
    void firstSteps()
    {
        Project p = lisbon(u"owner"_s);
        p.saves = 0;
        p.acted = 0;
        p.left = 0;
        start({p});
        QVERIFY(show(u"p1"_s));
        QTRY_VERIFY(item(u"stepCard"_s));
        grab(u"first-steps"_s);
        QCOMPARE(nameOf(item(u"stepCard"_s)), u"Step 1 of 3. Find a post in any app"_s);
        // The current step's dot is a wide ink capsule, the others dim; the
        // button shows its plus.
        QCOMPARE(item(u"stepDot0"_s)->width(), 18.0);
        QCOMPARE(item(u"stepDot0"_s)->property("color").value<QColor>(), Lu::Colors::ink.color(m_shots.dark()));
        QCOMPARE(item(u"stepDot1"_s)->width(), 6.0);
        QCOMPARE(item(u"stepDot1"_s)->property("color").value<QColor>(), Lu::Colors::dotDim.color(m_shots.dark()));
        QCOMPARE(item(u"emptyAddSaves"_s)->property("glyph").toString(), u"plus"_s);
        // One step on, the text changes and the wide capsule passes from the first dot to the
        // second.
        m_model->advanceStep();
        QTRY_COMPARE(item(u"stepText"_s)->property("text").toString(),
                     u"Use the hot key or the browser extension, or drop it on Zib"_s);
        QTRY_COMPARE(item(u"stepDot1"_s)->width(), 18.0);
    }

    // No project is known and the request for p9 stays open, so the page has nothing but
    // placeholders to draw.
    void loading()
    {
        start({});
        QVERIFY(show(u"p9"_s));
        QTRY_VERIFY(item(u"projectPageSkeleton"_s));
        grab(u"loading"_s);
        // The ring placeholder shines with the bars.
        QVERIFY(item(u"ringShimmer"_s));
        QVERIFY(!item(u"moreButton"_s)->isEnabled());
    }

    void renaming()
    {
        Project p = lisbon(u"owner"_s);
        start({p});
        QVERIFY(show(u"p1"_s));
        answer(p, saves(3), {});
        QTRY_VERIFY(m_model->ready());
        m_model->startRename();
        QTRY_VERIFY(item(u"nameField"_s));
        // Keys go to the item with the focus, so Escape must not be sent before the field has it.
        QTRY_VERIFY(item(u"nameField"_s)->hasActiveFocus());
        grab(u"renaming"_s);
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_model->renaming());
        QTRY_VERIFY(item(u"projectName"_s));
        // Cancelling sends nothing to the service.
        QCOMPARE(m_rig->api->count(u"patchProject"_s), 0);
    }

    // Return, or a click anywhere outside the field (on no control too),
    // saves; Escape in the field cancels and the window's Escape waits; a
    // refused name comes back in the field with the reason, and Return sends
    // it again.
    void renamingEnds_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("sent"); // requests sent
        QTest::newRow("Return") << u"return"_s << 1;
        QTest::newRow("a click beside the field") << u"click"_s << 1;
        QTest::newRow("Escape") << u"escape"_s << 0;
        // One request is refused and one accepted. A count of exactly 2 also shows that the client
        // doesn't repeat the refused one by itself.
        QTest::newRow("refused, then Return again") << u"refused"_s << 2;
    }
    void renamingEnds()
    {
        QFETCH(QString, way);
        QFETCH(int, sent);
        Project p = lisbon(u"owner"_s);
        start({p});
        QVERIFY(showWithWindowEscape(u"p1"_s));
        answer(p, saves(3), {});
        QTRY_VERIFY(m_model->ready());
        Project renamed = p;
        renamed.name = u"Porto trip"_s;
        // The answer is set up before the name is sent, since each way but Escape sends it at
        // once.
        if (way == u"refused"_s)
            m_rig->api->alwaysFail(u"patchProject"_s, fixtures::error(503, u"UNAVAILABLE"_s));
        else
            m_rig->api->always(u"patchProject"_s, renamed);
        QQuickWindow *window = m_shots.window();
        m_model->startRename();
        QTRY_VERIFY(item(u"nameField"_s) && item(u"nameField"_s)->hasActiveFocus());
        // Selects the old name, so that the typing replaces it instead of adding to it.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        typeInto(window, u"Porto trip"_s);
        QCOMPARE(m_model->nameDraft(), u"Porto trip"_s);

        if (way == u"click"_s) {
            // Beside the counts line, on the page itself.
            const QRect counts = rectOf(item(u"countsLine"_s));
            // 120 pixels right of the line and level with its middle. The next check makes sure
            // that the point is still inside the window.
            const QPoint beside(counts.right() + 120, counts.center().y());
            QVERIFY(beside.x() < window->width());
            QTest::mouseClick(window, Qt::LeftButton, {}, beside);
        } else {
            // Both "return" and "refused" press Return here; they differ only in the answer
            // prepared above.
            QTest::keyClick(window, way == u"escape"_s ? Qt::Key_Escape : Qt::Key_Return);
        }
        if (way == u"refused"_s) {
            // The store has put the old name back; the field holds the new one,
            // with the reason, and the keyboard.
            QTRY_VERIFY(item(u"renameError"_s));
            QCOMPARE(item(u"renameError"_s)->property("text").toString(), u"Something went wrong on our side"_s);
            QVERIFY(m_model->renaming());
            QCOMPARE(m_model->nameDraft(), u"Porto trip"_s);
            QCOMPARE(item(u"nameField"_s)->property("text").toString(), u"Porto trip"_s);
            QCOMPARE(m_model->name(), u"Lisbon trip"_s);
            QTRY_VERIFY(item(u"nameField"_s)->hasActiveFocus());
            QVERIFY(rectOf(item(u"renameError"_s)).top() > rectOf(item(u"nameField"_s)).bottom());
            grab(u"rename-refused"_s);
            // From here on the service accepts the name, so the second Return ends the renaming.
            m_rig->api->always(u"patchProject"_s, renamed);
            QTest::keyClick(window, Qt::Key_Return);
        }
        QTRY_VERIFY(!m_model->renaming());
        QTRY_VERIFY(item(u"projectName"_s));
        QCOMPARE(m_rig->api->count(u"patchProject"_s), sent);
        QCOMPARE(m_model->name(), sent ? u"Porto trip"_s : u"Lisbon trip"_s);
        // Zero in every row; in the Escape row it proves that the field kept the key from the
        // window's shortcut.
        QCOMPARE(m_shots.root()->property("windowEscapes").toInt(), 0);
        QVERIFY(!item(u"renameError"_s));
    }

    // The more menu's items show their symbols before their texts, for an
    // owner and for a member.
    void moreMenuWithSymbols_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("owner") << u"owner"_s
                               << QStringList{u"date"_s, u"rename"_s, u"share"_s, u"search"_s, u"delete"_s};
        QTest::newRow("member") << u"member"_s << QStringList{u"share"_s, u"search"_s, u"leave"_s};
    }
    void moreMenuWithSymbols()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, items);
        const Project p = lisbon(role);
        start({p});
        QVERIFY(show(u"p1"_s));
        answer(p, saves(3), {});
        QTRY_VERIFY(m_model->ready());
        QQuickItem *more = item(u"moreButton"_s);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(more));
        // Both roles have the search item, so it can tell for either that the menu is open.
        QTRY_VERIFY(item(u"menu_search"_s));
        // The role in the name keeps the two rows from writing over each other's picture.
        const QImage img = grab(u"more-menu-"_s + role);
        const QRgb paper = m_shots.rgb(Lu::Colors::card);
        for (const QString &action : items) {
            QQuickItem *entry = item(u"menu_"_s + action);
            QVERIFY2(entry, qPrintable(action));
            QVERIFY(!entry->property("glyph").toString().isEmpty());
            // Ink in the symbol's place, left of the text.
            const QRect r = rectOf(entry);
            // A strip 16 wide, starting 12 from the entry's left edge, less 4 at the top and at
            // the bottom. For an entry 36 high that is 16 by 28, or 448 pixels.
            const QRect symbol(r.left() + 12, r.top() + 4, 16, r.height() - 8);
            int marked = 0;
            for (int y = symbol.top(); y <= symbol.bottom(); ++y)
                for (int x = symbol.left(); x <= symbol.right(); ++x)
                    marked += !ImageChecks::near(img.pixel(x, y), paper, 24);
            // Pixels within 24 of the card's colour count as paper, so faint shading isn't taken
            // for a symbol. More than 10 others must remain.
            QVERIFY2(marked > 10, qPrintable(u"%1: %2"_s.arg(action).arg(marked)));
        }
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
    }
};

QTEST_MAIN(TestProjectPageScreens)
#include "tst_app_projects_page_screenshots.moc"
