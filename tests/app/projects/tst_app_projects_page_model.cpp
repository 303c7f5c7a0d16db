// The project page's model over the app core's scripted rig: the bodies as
// the page loads, fails and empties, paging at the grid's end, the menu's
// routes by role, the rename in place and what it sends, the page following
// the router to another project (a rename started on one never renames the
// other), closing when the project is gone, and the up-next rows.
#include "AppRig.h"
#include "RunTask.h"

#include "app/library/qml/MasonryModel.h"
#include "app/library/qml/SaveTileModel.h"
#include "app/projects/qml/ProjectPageModel.h"
#include "store/LibraryStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

Project project(const QString &id, const QString &name, qint64 saves = 3, const QString &role = u"owner"_s)
{
    Project p = fixtures::project(id, name);
    p.saves = saves;
    p.acted = 0;
    p.left = saves;
    p.role = role;
    p.shared.reset();
    p.members.reset();
    p.due.reset();
    p.dueAt.reset();
    p.hint.reset();
    return p;
}

struct PageRig
{
    AppRig rig;
    std::unique_ptr<ProjectPageModel> model;

    explicit PageRig(const QList<Project> &projects) { rig.startSignedIn(fixtures::me(), projects); }
    void open(const QString &id)
    {
        rig.router.setTab(RouterTab::projects);
        rig.router.setProjectId(id);
        model = std::make_unique<ProjectPageModel>(ProjectPageModel::Parts{
            *rig.model, rig.router, *rig.actions, [] { return Calendar(QTimeZone::utc()); }, &rig.opener});
        model->shown();
    }
    FakeStoreAPI::CallPtr pageCall() { return rig.api->next(u"project"_s); }
    void answer(const Project &p, QList<Save> items, QList<Save> upNext = {}, std::optional<QString> cursor = {})
    {
        auto call = pageCall();
        QVERIFY(call);
        call->answer(fixtures::detail(p, std::move(items), std::move(upNext), std::move(cursor)));
    }
    int patches() const { return rig.api->count(u"patchProject"_s); }
};

} // namespace

class TestProjectPageModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bodiesAsThePageLoads()
    {
        const Project garden = project(u"p1"_s, u"Garden"_s, 45);
        PageRig s({garden});
        s.open(u"p1"_s);
        // The listed project shows at once, in its loading form.
        QCOMPARE(s.model->body(), u"main"_s);
        QVERIFY(s.model->hasProject());
        QVERIFY(!s.model->ready());
        QCOMPARE(s.model->name(), u"Garden"_s);
        // No paging before the page is ready.
        s.model->reachedEnd();
        QCOMPARE(s.rig.api->count(u"project"_s), 1);

        s.answer(garden, fixtures::saves(u"s"_s, 0, 39, u"p1"_s), {}, u"c40"_s);
        QVERIFY(s.model->ready());
        QCOMPARE(s.model->grid()->count(), 40);
        s.model->reachedEnd();
        auto more = s.pageCall();
        QVERIFY(more);
        QCOMPARE(more->args, (QStringList{u"p1"_s, u"40"_s, u"c40"_s}));
        QVERIFY(s.model->loadingMore());
        more->answer(fixtures::detail(garden, fixtures::saves(u"s"_s, 40, 44, u"p1"_s), {}));
        QCOMPARE(s.model->grid()->count(), 45);
        // The cursor is spent: the end asks for nothing more.
        s.model->reachedEnd();
        QCOMPARE(s.rig.api->count(u"project"_s), 2);
    }

    void failedFirstLoadShowsTheErrorAndRetries()
    {
        PageRig s({});
        s.open(u"p9"_s);
        QCOMPARE(s.model->body(), u"main"_s);
        QVERIFY(!s.model->hasProject());
        s.pageCall()->fail(fixtures::error(500, u"INTERNAL"_s));
        QCOMPARE(s.model->body(), u"error"_s);
        QCOMPARE(s.model->errorCode(), u"INTERNAL"_s);
        s.model->retry();
        QCOMPARE(s.model->body(), u"main"_s);
        s.answer(project(u"p9"_s, u"Trip"_s, 0), {});
        QCOMPARE(s.model->body(), u"empty"_s);
    }

    void emptyProjectShowsFirstSteps()
    {
        PageRig s({project(u"p1"_s, u"Garden"_s, 0)});
        s.open(u"p1"_s);
        QCOMPARE(s.model->body(), u"empty"_s);
        QCOMPARE(s.model->stepText(), u"Find a post in any app"_s);
        for (int i = 0; i < 2; ++i)
            s.model->advanceStep();
        QCOMPARE(s.model->stepName(), u"Step 3 of 3. Pick Garden when Zib asks"_s);
        s.model->advanceStep();
        QCOMPARE(s.model->tip(), 0);
        s.model->addSaves();
        QCOMPARE(*s.rig.router.sheet(), RouterSheet::addSaves(u"p1"_s));
    }

    void menuRoutesByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("sheet"); // the sheet's kind, or empty
        QTest::addColumn<QString>("confirm"); // the confirmation's kind, or empty
        QTest::newRow("owner: date") << u"owner"_s << u"date"_s << u"projectDate"_s << QString();
        QTest::newRow("owner: share") << u"owner"_s << u"share"_s << u"share"_s << QString();
        QTest::newRow("owner: delete") << u"owner"_s << u"delete"_s << QString() << u"deleteProject"_s;
        QTest::newRow("owner cannot leave") << u"owner"_s << u"leave"_s << QString() << QString();
        QTest::newRow("member: people") << u"member"_s << u"share"_s << u"share"_s << QString();
        QTest::newRow("member: leave") << u"member"_s << u"leave"_s << QString() << u"leaveProject"_s;
        QTest::newRow("member cannot delete") << u"member"_s << u"delete"_s << QString() << QString();
        QTest::newRow("member cannot date") << u"member"_s << u"date"_s << QString() << QString();
    }
    void menuRoutesByRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, action);
        PageRig s({project(u"p1"_s, u"Garden"_s, 0, role)});
        s.open(u"p1"_s);
        s.model->menuAction(action);
        QTEST(s.rig.router.sheet() ? s.rig.router.sheet()->kindName() : QString(), "sheet");
        QTEST(s.rig.router.confirm() ? s.rig.router.confirm()->kindName() : QString(), "confirm");
        if (s.rig.router.sheet())
            QCOMPARE(s.rig.router.sheet()->projectId(), u"p1"_s);
        if (s.rig.router.confirm())
            QCOMPARE(s.rig.router.confirm()->projectId(), u"p1"_s);
    }

    void searchInProjectKeepsThePage()
    {
        PageRig s({project(u"p1"_s, u"Garden"_s, 0)});
        s.open(u"p1"_s);
        s.model->menuAction(u"search"_s);
        QCOMPARE(s.rig.router.searchProjectId(), u"p1"_s);
        QCOMPARE(s.rig.router.tab(), RouterTab::search);
        QCOMPARE(s.rig.router.projectId(), u"p1"_s);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("sent"); // the name sent, or empty for no request
        QTest::newRow("trimmed and sent") << u"  Back yard  "_s << false << u"Back yard"_s;
        QTest::newRow("unchanged") << u"Garden "_s << false << QString();
        QTest::newRow("blank") << u"   "_s << false << QString();
        QTest::newRow("escape") << u"Back yard"_s << true << QString();
        QTest::newRow("cut at 60") << QString(70, u'x') << false << QString(60, u'x');
        const QString emoji = u"👩‍👩‍👧"_s; // one character of eight code units
        QTest::newRow("61 emoji, cut at 60") << emoji.repeated(61) << false << emoji.repeated(60);
        QTest::newRow("tabs and breaks only") << u" \t\n"_s << false << QString();
    }
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(bool, escape);
        QFETCH(QString, sent);
        PageRig s({project(u"p1"_s, u"Garden"_s, 0)});
        s.open(u"p1"_s);
        QSignalSpy focus(s.model.get(), &ProjectPageModel::focusName);
        s.model->startRename();
        QVERIFY(s.model->renaming());
        QCOMPARE(s.model->nameDraft(), u"Garden"_s);
        QCOMPARE(focus.size(), 1);
        s.model->setNameDraft(typed);
        if (escape)
            s.model->cancelRename();
        s.model->commitRename();
        s.model->commitRename(); // focus loss after Return: ignored
        QVERIFY(!s.model->renaming());
        QCOMPARE(s.patches(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            const QJsonObject body = QJsonDocument::fromJson(s.rig.api->lastBody(u"patchProject"_s)).object();
            QCOMPARE(body.keys(), QStringList{u"name"_s});
            QCOMPARE(body.value(u"name"_s).toString(), sent);
            QCOMPARE(s.model->name(), sent); // shown at once
        }
    }

    void memberCannotRename()
    {
        PageRig s({project(u"p1"_s, u"Garden"_s, 0, u"member"_s)});
        s.open(u"p1"_s);
        s.model->startRename();
        QVERIFY(!s.model->renaming());
        s.model->changeDate();
        QVERIFY(!s.rig.router.sheet());
    }

    void switchingProjectsDropsTheRename()
    {
        PageRig s({project(u"p1"_s, u"Garden"_s, 0), project(u"p2"_s, u"Kitchen"_s, 0)});
        s.open(u"p1"_s);
        s.model->startRename();
        s.model->setNameDraft(u"Back yard"_s);
        const int loads = s.rig.api->count(u"project"_s);
        ProjectPageModel *before = s.model.get();
        s.rig.router.setProjectId(u"p2"_s);
        // The same page follows the router and loads the new project.
        QCOMPARE(s.model.get(), before);
        QCOMPARE(s.model->projectId(), u"p2"_s);
        QCOMPARE(s.rig.api->count(u"project"_s), loads + 1);
        QVERIFY(!s.model->renaming());
        // The focus leaving the old field afterwards sends nothing either.
        s.model->commitRename();
        QCOMPARE(s.patches(), 0);
        QCOMPARE(s.model->name(), u"Kitchen"_s);
    }

    // The grid follows the page to another project: a save opened from it
    // names the new project as where it was opened from (its details then
    // offer "Remove from" that project).
    void theGridFollowsThePage()
    {
        const Project garden = project(u"p1"_s, u"Garden"_s, 1);
        const Project kitchen = project(u"p2"_s, u"Kitchen"_s, 1);
        PageRig s({garden, kitchen});
        s.open(u"p1"_s);
        s.answer(garden, fixtures::saves(u"g"_s, 0, 1, u"p1"_s));
        QCOMPARE(s.model->grid()->projectId(), u"p1"_s);
        s.rig.router.setProjectId(u"p2"_s);
        const QList<Save> kitchenSaves = fixtures::saves(u"k"_s, 0, 1, u"p2"_s);
        s.answer(kitchen, kitchenSaves);
        QCOMPARE(s.model->grid()->projectId(), u"p2"_s);
        QCOMPARE(s.model->grid()->saves(), kitchenSaves);
        QObject owner;
        SaveTileModel *tile = s.model->grid()->makeTile(&owner);
        tile->show(kitchenSaves.first(), std::nullopt, 0, 0, 200, true);
        tile->showDetails();
        QCOMPARE(s.rig.router.inspected(), kitchenSaves.first().id);
        QCOMPARE(s.rig.router.inspectedFrom(), u"p2"_s);
    }

    // A load that finds the project gone, or refuses the person (removed
    // from it), closes the page without a message, whether it is the page's
    // first load or a later refresh, and whatever the projects list holds.
    void closesWhenALoadFindsNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("loadedFirst");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("closes");
        // The projects list is held without the project (a deep link to a
        // deleted one): the page closes instead of loading for ever.
        QTest::newRow("NOT_FOUND, not listed") << u"gone"_s << false << 404 << u"NOT_FOUND"_s << true;
        QTest::newRow("FORBIDDEN, still listed") << u"p1"_s << false << 403 << u"FORBIDDEN"_s << true;
        QTest::newRow("FORBIDDEN on a refresh") << u"p1"_s << true << 403 << u"FORBIDDEN"_s << true;
        QTest::newRow("FORBIDDEN, not listed") << u"gone"_s << false << 403 << u"FORBIDDEN"_s << true;
        QTest::newRow("another failure") << u"p1"_s << false << 500 << u"INTERNAL"_s << false;
        QTest::newRow("another failure on a refresh") << u"p1"_s << true << 500 << u"INTERNAL"_s << false;
    }
    void closesWhenALoadFindsNothing()
    {
        QFETCH(QString, id);
        QFETCH(bool, loadedFirst);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, closes);
        const Project garden = project(u"p1"_s, u"Garden"_s, 2);
        PageRig s({garden});
        const int toasts = s.rig.toaster->serial();
        s.open(id);
        if (loadedFirst) {
            s.answer(garden, fixtures::saves(u"s"_s, 0, 1, u"p1"_s));
            QVERIFY(s.model->ready());
            // The app's periodic refresh, not the page's own load.
            auto reload = s.rig.model->store().loadProject(id, true);
        }
        s.pageCall()->fail(fixtures::error(status, code));
        QCOMPARE(s.rig.router.projectId(), closes ? QString() : id);
        QCOMPARE(s.rig.toaster->serial(), toasts);
    }

    void closesWhenTheShownProjectGoes()
    {
        const Project garden = project(u"p1"_s, u"Garden"_s, 2);
        PageRig s({garden});
        s.open(u"p1"_s);
        s.answer(garden, fixtures::saves(u"s"_s, 0, 1, u"p1"_s));
        QVERIFY(s.model->ready());
        // A reload answered "NOT_FOUND" (deleted elsewhere): the store drops it.
        auto reload = s.rig.model->store().loadProject(u"p1"_s, true);
        s.pageCall()->fail(fixtures::error(404, u"NOT_FOUND"_s));
        QCOMPARE(s.rig.router.projectId(), QString());
    }

    void aReloadThatFailsKeepsTheContent()
    {
        const Project garden = project(u"p1"_s, u"Garden"_s, 2);
        PageRig s({garden});
        s.open(u"p1"_s);
        s.answer(garden, fixtures::saves(u"s"_s, 0, 1, u"p1"_s));
        auto reload = s.rig.model->store().loadProject(u"p1"_s, true);
        s.pageCall()->fail(fixtures::error(500, u"INTERNAL"_s));
        QCOMPARE(s.model->body(), u"main"_s);
        QVERIFY(s.model->ready());
        QCOMPARE(s.rig.router.projectId(), u"p1"_s);
    }

    // The counts line says the due day relative to today: worked out again
    // at midnight while the page stays open, not only when the project changes.
    void countsFollowTheDay()
    {
        Project trip = project(u"p1"_s, u"Trip"_s, 2);
        trip.dueAt = QDateTime(QDate(2026, 1, 6), QTime(0, 0), QTimeZone::utc());
        PageRig s({trip});
        s.rig.now = QDateTime(QDate(2026, 1, 5), QTime(23, 0), QTimeZone::utc());
        s.open(u"p1"_s);
        s.answer(trip, {});
        QCOMPARE(s.model->countsLead(), u"2 saves · tomorrow"_s);
        // An hour and a second to the new day's words.
        QCOMPARE(s.model->msUntilNextDay(), qint64(3600 * 1000 + 1000));

        s.rig.now = QDateTime(QDate(2026, 1, 6), QTime(0, 0, 1), QTimeZone::utc());
        QSignalSpy changed(s.model.get(), &ProjectPageModel::changed);
        s.model->newDay();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(s.model->countsLead(), u"2 saves · today"_s);
        QCOMPARE(s.model->msUntilNextDay(), qint64(24 * 3600 * 1000));
    }

    void upNextRows()
    {
        Project garden = project(u"p1"_s, u"Garden"_s, 3);
        garden.shared = true;
        garden.members
            = QList<ProjectMember>{{u"u1"_s, u"Me Myself"_s, u"owner"_s}, {u"u2"_s, u"Grace Hopper"_s, u"member"_s}};
        Save link = fixtures::save(u"a"_s, u"p1"_s);
        link.userId = u"u2"_s;
        link.origin = u"web"_s;
        link.url = u"https://shop.example/lamp"_s;
        Save shot = fixtures::save(u"b"_s, u"p1"_s);
        shot.userId = u"u1"_s;
        shot.origin = u"image"_s;
        shot.url.reset();
        Save unsafe = fixtures::save(u"c"_s, u"p1"_s);
        unsafe.origin = u"web"_s;
        unsafe.url = u"file:///etc/passwd"_s;
        PageRig s({garden});
        s.open(u"p1"_s);
        s.answer(garden, {link, shot, unsafe}, {link, shot, unsafe});
        QVERIFY(s.model->upNextShown());
        const QVariantList rows = s.model->upNext();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value(u"by"_s).toMap().value(u"name"_s).toString(), u"Grace Hopper"_s);
        QVERIFY(rows[0].toMap().value(u"name"_s).toString().endsWith(u", added by Grace Hopper"_s));
        QVERIFY(rows[1].toMap().value(u"by"_s).isNull()); // my own

        s.model->inspect(u"a"_s);
        QCOMPARE(s.rig.router.inspectedFrom(), u"p1"_s);
        QCOMPARE(s.rig.router.inspected(), u"a"_s);
        s.model->open(u"a"_s);
        QCOMPARE(s.rig.opener.opened, QList<QUrl>{QUrl(u"https://shop.example/lamp"_s)});
        // A link that is not on the web is never handed to the desktop.
        s.model->open(u"c"_s);
        QCOMPARE(s.rig.opener.opened.size(), 1);
        // A save that is not in the list is neither inspected nor opened.
        s.model->inspect(u"zzz"_s);
        QCOMPARE(s.rig.router.inspected(), u"a"_s);
    }
};

QTEST_MAIN(TestProjectPageModel)
#include "tst_app_projects_page_model.moc"
