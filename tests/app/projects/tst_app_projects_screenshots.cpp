// The projects screen drawn on a real X server, light and dark: the grid of
// shared and own projects with due, overdue and undated ones and a
// suggestion, in two columns and in one; the empty state before and after a
// template is made; the loading placeholders; the error box. The PNGs stay
// under the build tree (screenshots/projects); the checks look for what each
// part puts where.
#include "AppRig.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/projects/qml/ProjectsModel.h"
#include "design/Lu.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls the statically linked QML module into the test program. Without it the "import
// Lurra.Projects" in show() could find no module.
Q_IMPORT_QML_PLUGIN(Lurra_ProjectsPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

// Sets the tone and counts and leaves the optional fields as the shared fixture made them. The
// left count follows from the other two: 12 saves with 5 acted leave 7.
Project project(const QString &id, const QString &name, qint64 saves, qint64 acted, const QString &tone)
{
    Project p = fixtures::project(id, name);
    p.tone = tone;
    p.saves = saves;
    p.acted = acted;
    p.left = saves - acted;
    return p;
}

// Shared and own projects, due soon, overdue, far off and undated.
QList<Project> mixed()
{
    // The due dates count from the fixture's epoch, and grid() expects "In 5 days" and "3 days
    // ago" for +5 and -3. Changing an offset here changes the texts expected there.
    const QDateTime today = fixtures::epoch();
    Project lisbon = project(u"p1"_s, u"Lisbon trip"_s, 12, 5, u"clay"_s);
    lisbon.tones = QList<QString>{u"clay"_s, u"sand"_s, u"sage"_s};
    lisbon.dueAt = today.addDays(5);
    lisbon.role = u"member"_s;
    lisbon.shared = true;
    // The owner is someone other than the signed-in member, which gives "shared by maya" in the
    // spoken name. The flat below has the owner role and reads just "shared".
    lisbon.members = QList<ProjectMember>{{u"u2"_s, u"Maya Lind"_s, u"owner"_s},
                                          {u"u1"_s, u"Jonas Berg"_s, u"member"_s},
                                          {u"u3"_s, u"Ana Costa"_s, u"member"_s},
                                          {u"u4"_s, u"Olu"_s, u"member"_s},
                                          {u"u5"_s, u"Kim"_s, u"member"_s}};
    // All 8 saves are done and the date is past, so the screen must still mark a finished project
    // as overdue.
    Project flat = project(u"p2"_s, u"New flat"_s, 8, 8, u"sage"_s);
    flat.dueAt = today.addDays(-3);
    flat.role = u"owner"_s;
    flat.shared = true;
    flat.members = QList<ProjectMember>{{u"u1"_s, u"Jonas Berg"_s, u"owner"_s}, {u"u6"_s, u"Rui"_s, u"member"_s}};
    Project wardrobe = project(u"p3"_s, u"Autumn wardrobe with a name long enough to be cut"_s, 4, 1, u"blush"_s);
    wardrobe.hint = u"2 this week"_s;
    Project garden = project(u"p4"_s, u"Garden"_s, 0, 0, u"olive"_s);
    // A present but empty list of tones, as opposed to an unset one, so the mosaic has to fall
    // back to the project's tone.
    garden.tones = QList<QString>();
    Project party = project(u"p5"_s, u"Birthday"_s, 6, 2, u"slate"_s);
    party.dueAt = today.addDays(40);
    party.pct = 250; // more than whole: the bar stops at its end
    return {lisbon, flat, wardrobe, garden, party};
}

} // namespace

class TestProjectsScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"projects"_s};
    // The model is built from parts of the rig, so it is declared after it: members are destroyed
    // in reverse order, and the model goes first.
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ProjectsModel> m_model;

    // Clears what an earlier call left, then signs in with the given projects. The answer for
    // suggestions is set before show() creates the model, so it is ready when the screen asks for
    // it.
    void start(const QList<Project> &projects, const QList<Suggestion> &suggestions = {})
    {
        cleanup();
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(fixtures::me(), projects);
        m_rig->api->always(u"suggestions"_s, suggestions);
    }
    // Signed in, the projects' first load still waiting (or failing with `error`).
    void startLoading(std::optional<APIError> error = std::nullopt)
    {
        cleanup();
        m_rig = std::make_unique<AppRig>();
        // The session and the refresh answer must be in place before start() runs at the end,
        // since that is what signs the app in here. The projects answer is chosen before it too,
        // or the first load would miss it.
        m_rig->tokens->session = AppRig::session();
        m_rig->answerRefresh(fixtures::me());
        if (error)
            m_rig->api->alwaysFail(u"projects"_s, *error);
        else
            m_rig->api->on(u"projects"_s, {});
        run(m_rig->model->start());
    }

    // Needs start() or startLoading() first, because the model takes its parts from the rig. The
    // calendar is fixed to UTC so day labels don't depend on the machine's time zone.
    bool show(QSize size = QSize(1000, 760))
    {
        m_model = std::make_unique<ProjectsModel>(ProjectsModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions,
                                                                       [] { return Calendar(QTimeZone::utc()); }});
        return m_shots.show("import Lurra.Projects\nProjectsView {}",
                            {{u"model"_s, QVariant::fromValue(m_model.get())}}, size);
    }
    QImage grab(const QString &name) { return m_shots.grab(name); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    QList<QQuickItem *> items(const QString &name) const { return m_shots.items(name); }
    static QRect rectOf(QQuickItem *i) { return ScreenshotRig::rectOf(i); }
    static QString nameOf(QQuickItem *i) { return ScreenshotRig::accessibleName(i); }
    QRgb rgb(const LuColor &token) const { return m_shots.rgb(token); }
    // The cards share one object name, so a card is told apart by the start of its accessible
    // name. Returns null when none matches, which callers must check before asking for its
    // rectangle or height.
    QQuickItem *card(const QString &startOfName) const
    {
        for (QQuickItem *c : items(u"projectCard"_s)) {
            if (nameOf(c).startsWith(startOfName))
                return c;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    // Data on initTestCase is global in Qt Test: every test below runs once for each appearance
    // added here, without naming it.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init()
    {
        // Done before each test, because the global row, and with it the appearance, changes
        // between runs.
        m_shots.useAppearance();
        // Turns every warning, such as a QML binding error, into a failure. Qt Test applies this
        // to the current test alone, so it is set again in init().
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }
    // The order matters: the view closes first, then the model it is bound to, then the rig under
    // the model. Qt Test calls this after each test, and the start helpers call it too, so it must
    // work when nothing is open.
    void cleanup()
    {
        m_shots.close();
        m_model.reset();
        m_rig.reset();
    }

    void grid()
    {
        start(mixed(), {Suggestion{u"Things to buy"_s, {u"s1"_s, u"s2"_s, u"s3"_s}, u"3 things you want to buy"_s, 3}});
        QVERIFY(show());
        QTRY_COMPARE(items(u"projectCard"_s).size(), 5);
        QTRY_VERIFY(item(u"suggestionRow"_s));
        const QImage img = grab(u"projects-grid"_s);

        // Two columns at this width: the first two cards side by side.
        QQuickItem *lisbon = card(u"Lisbon trip"_s);
        QQuickItem *flat = card(u"New flat"_s);
        QVERIFY(lisbon && flat);
        QCOMPARE(rectOf(lisbon).top(), rectOf(flat).top());
        QVERIFY(rectOf(flat).left() > rectOf(lisbon).right());
        // The height is 14 above, the 85 of the text column and 14 below.
        QCOMPARE(lisbon->height(), 113.0);
        // Every card reads as one button.
        QCOMPARE(nameOf(lisbon), u"Lisbon trip, shared by maya, 12 saves, 5 done, In 5 days"_s);
        QCOMPARE(nameOf(flat), u"New flat, shared, 8 saves, 8 done, 3 days ago"_s);
        QCOMPARE(nameOf(card(u"Garden"_s)), u"Garden, 0 saves, 0 done"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(lisbon)->role(), QAccessible::Button);
        // Due soon and overdue in ember; far off in the secondary colour.
        int hot = 0;
        // Looks for ember pixels inside each due label: the two hot texts must have some, the
        // others none at all.
        for (QQuickItem *due : items(u"dueLabel"_s)) {
            const QString text = due->property("text").toString();
            const int ember = count(img, rectOf(due), rgb(Lu::Colors::emberDark), 40);
            if (text == u"In 5 days"_s || text == u"3 days ago"_s) {
                QVERIFY2(ember > 5, qPrintable(text));
                ++hot;
            } else {
                QCOMPARE(ember, 0);
            }
        }
        // Without this count the loop would also pass when the hot labels were missing altogether.
        QCOMPARE(hot, 2);
        // The suggestion row on the tint, with its ink "Create".
        QQuickItem *row = item(u"suggestionRow"_s);
        // Pixel counts are lower bounds, not exact numbers, since text and rounded corners take
        // part of the area.
        QVERIFY(count(img, rectOf(row), rgb(Lu::Colors::tint), 6) > 2000);
        QVERIFY(row->width() <= 640);
        QCOMPARE(nameOf(item(u"suggestionCreate"_s)), u"Create Things to buy project"_s);
        QVERIFY(count(img, rectOf(item(u"suggestionCreate"_s)), rgb(Lu::Colors::ink), 6) > 300);
        QCOMPARE(nameOf(item(u"newProjectButton"_s)), u"New project"_s);

        // Narrower: one column.
        m_shots.resize(QSize(760, 900));
        // At 760 wide the grid is under its 820 limit, so the second card drops below the first.
        // The cards are looked up again on each try, as the layout settles after the resize.
        QTRY_VERIFY(rectOf(card(u"New flat"_s)).top() > rectOf(card(u"Lisbon trip"_s)).bottom());
        grab(u"projects-narrow"_s);
    }

    void emptyState()
    {
        start({});
        QVERIFY(show(QSize(900, 860)));
        QTRY_VERIFY(item(u"projectsEmpty"_s));
        QTRY_VERIFY(item(u"templateTrip"_s));
        QCOMPARE(nameOf(item(u"templateTrip"_s)), u"Trip project, click to create"_s);
        QCOMPARE(nameOf(item(u"somethingElse"_s)), u"Something else, new project"_s);
        QCOMPARE(nameOf(item(u"projectsBubble"_s)), u"Pick one to start. I’ll suggest it when a save fits."_s);
        QVERIFY(!item(u"newProjectButton"_s));
        const QImage img = grab(u"projects-empty"_s);
        // Not made yet: no card fill and no check.
        QCOMPARE(count(img, rectOf(item(u"templateTrip"_s)), rgb(Lu::Colors::ember), 10), 0);

        // Made: the row turns into a card with a check.
        m_rig->api->always(u"createProject"_s, project(u"p7"_s, u"Trip"_s, 0, 0, u"clay"_s));
        m_model->empty()->press(u"Trip"_s);
        // One project now exists, yet the template row is still there to look up: having begun
        // with an empty list, the screen stays on its templates instead of changing to the grid.
        QTRY_COMPARE(nameOf(item(u"templateTrip"_s)), u"Trip project, created"_s);
        const QImage made = grab(u"projects-empty-created"_s);
        QVERIFY(count(made, rectOf(item(u"templateTrip"_s)), rgb(Lu::Colors::ember), 10) > 100);
        QVERIFY(count(made, rectOf(item(u"templateTrip"_s)), rgb(Lu::Colors::card), 3) > 2000);
        QCOMPARE(nameOf(item(u"projectsBubble"_s)), u"One is plenty for now. I’ll suggest more as you save."_s);
    }

    void skeleton()
    {
        startLoading();
        QVERIFY(show());
        QTRY_VERIFY(item(u"projectListSkeleton"_s));
        QCOMPARE(nameOf(item(u"projectListSkeleton"_s)), u"Loading projects"_s);
        // The button is there while loading, but absent in the empty and error states.
        QVERIFY(item(u"newProjectButton"_s));
        QQuickItem *grid = item(u"projectListSkeleton"_s);
        // At 1000 wide three placeholders fill two rows: 2 * 113 + 12 = 238, the same height as
        // three real cards would take.
        QCOMPARE(grid->height(), 2 * 113.0 + 12); // two columns: two cards, then one
        grab(u"projects-skeleton"_s);
    }

    void error()
    {
        // Here the first load is answered with a failure, and with no list held there is nothing
        // to show but the error.
        startLoading(fixtures::error(503, u"UNAVAILABLE"_s));
        QVERIFY(show());
        QTRY_VERIFY(item(u"projectsError"_s));
        QVERIFY(!item(u"newProjectButton"_s));
        QVERIFY(item(u"retryButton"_s));
        grab(u"projects-error"_s);
    }
};

QTEST_MAIN(TestProjectsScreens)
#include "tst_app_projects_screenshots.moc"
