// The project page against lurra-standin: a project of 130 saves pages in by
// 40 in the service's order; the owner renames it in place and sets and
// clears its date; the owner deletes it and a member leaves it, each page
// closing; a project deleted while its page is shown closes the page; and a
// member who calls each owner's endpoint is refused (403) and told so.
#include "RunTask.h"
#include "StandInApp.h"

#include "app/library/qml/MasonryModel.h"
#include "app/projects/qml/ProjectPageModel.h"
#include "store/LibraryStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// In milliseconds, and only an upper limit: the waits end as soon as their condition holds.
constexpr int wait = 30000;

// One person's application with the project page it shows.
struct App : standin::App
{
    using standin::App::App;

    // The router is set first, so the page model starts on the project it is to show. No QML view
    // is made here, hence shown() is called by hand.
    void open(const QString &projectId)
    {
        router.setTab(RouterTab::projects);
        router.setProjectId(projectId);
        page = std::make_unique<ProjectPageModel>(ProjectPageModel::Parts{*model, router, *actions, {}});
        page->shown();
    }

    // Being a member of the derived struct, the page is destroyed before the base's model and
    // router that it was built on.
    std::unique_ptr<ProjectPageModel> page;
};

// Each test makes its own, and with it a service process and database that no other test touches.
// Tests check standIn.started() before anything else, and declare their apps after the fixture so
// that these go before the service does.
struct Fixture
{
    std::unique_ptr<App> app(const QString &email)
    {
        auto made = std::make_unique<App>(standIn);
        made->signIn(email);
        return made;
    }
    // Asks the service directly, past the application's store, so a test sees what was really
    // saved and not what the page already assumes.
    QJsonObject project(const App &who, const QString &id)
    {
        return http.get(u"v1/projects/"_s + id, who.account.accessToken).object();
    }

    standin::Process standIn{standin::Database::onDisk};
    // Declared after standIn, whose origin it needs when it is built.
    standin::Http http{standIn.origin()};
};

} // namespace

class TestProjectPageStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesOf40InOrder()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        auto owner = f.app(u"owner@example.org"_s);
        const QString id = f.http.createProject(owner->account, u"Move"_s);
        // Made over HTTP, behind the application's back, so the page has to fetch every one of
        // them.
        for (int i = 0; i < 130; ++i) {
            standin::captureLink(f.http, owner->account, u"https://shop.example/item-%1"_s.arg(i),
                                 {{u"projectId"_s, id}});
        }
        // The service's own order, 200 at once.
        QStringList expected;
        // A limit of 200 is above the 130 saves, so one answer holds them all and no paging can
        // disturb the order compared with.
        const QJsonArray all = f.http.get(u"v1/projects/%1?limit=200"_s.arg(id), owner->account.accessToken)
                                   .object()[u"saves"_s][u"items"_s]
                                   .toArray();
        for (const QJsonValue &v : all)
            expected << v[u"id"_s].toString();
        QCOMPARE(expected.size(), 130);

        owner->open(id);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->ready(), wait);
        QCOMPARE(owner->page->grid()->count(), 40);
        // Each call at the end brings one more page: 40 + 40 = 80, then 120, and the last page has
        // only the 10 that remain.
        for (int shown : {80, 120, 130}) {
            owner->page->reachedEnd();
            QTRY_COMPARE_WITH_TIMEOUT(owner->page->grid()->count(), shown, wait);
            QVERIFY(!owner->page->loadingMore());
        }
        QStringList ids;
        for (const Save &s : owner->page->grid()->saves())
            ids << s.id;
        // Comparing the whole list of ids finds a save that is missing, doubled or out of place
        // where two pages meet, which the count alone might not.
        QCOMPARE(ids, expected);
        // At the end nothing more is asked for.
        owner->page->reachedEnd();
        QTest::qWait(200); // nothing to await: no more saves come
        QCOMPARE(owner->page->grid()->count(), 130);
    }

    void renameAndDate()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        auto owner = f.app(u"owner@example.org"_s);
        const QString id = f.http.createProject(owner->account, u"Garden"_s);
        owner->open(id);
        // A project without saves has the body "empty", which tells that the page has loaded.
        QTRY_COMPARE_WITH_TIMEOUT(owner->page->body(), u"empty"_s, wait);

        owner->page->startRename();
        // The spaces around the name are there to be trimmed on commit.
        owner->page->setNameDraft(u"  Back yard "_s);
        owner->page->commitRename();
        // Checked without waiting: the page takes the new name at once, and only the service's
        // copy is awaited below.
        QCOMPARE(owner->page->name(), u"Back yard"_s);
        QTRY_COMPARE_WITH_TIMEOUT(f.project(*owner, id).value(u"name"_s).toString(), u"Back yard"_s, wait);

        const auto project = owner->page->project();
        // There may be no project, and the value is dereferenced next.
        QVERIFY(project);
        owner->actions->setDate(*project, u"2031-05-04"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!f.project(*owner, id).value(u"dueAt"_s).toString().isEmpty(), wait);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->countsLead().contains(u"May 4, 2031"_s), wait);
        // The project is read from the page again, because the copy taken above dates from before
        // the date was set.
        owner->actions->setDate(*owner->page->project(), std::nullopt);
        // A cleared date may come back as null or be left out of the answer; both count as no
        // date.
        QTRY_VERIFY_WITH_TIMEOUT(
            f.project(*owner, id).value(u"dueAt"_s).isNull() || !f.project(*owner, id).contains(u"dueAt"_s), wait);
        QTRY_COMPARE_WITH_TIMEOUT(owner->page->countsLead(), u"0 saves · no date"_s, wait);
    }

    void ownerDeletesMemberLeaves()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        auto owner = f.app(u"owner@example.org"_s);
        auto member = f.app(u"member@example.org"_s);
        const QString kept = f.http.createProject(owner->account, u"Trip"_s);
        const QString doomed = f.http.createProject(owner->account, u"Old"_s);
        // Only the first project is shared; the second stays the owner's alone and is the one
        // deleted.
        f.http.join(kept, owner->account, member->account);

        member->open(kept);
        QTRY_VERIFY_WITH_TIMEOUT(member->page->ready(), wait);
        QVERIFY(!member->page->isOwner());
        // The menu action only puts a question into the router. Nothing is left or deleted until
        // confirmed() is called with that question, which is what the test does in place of the
        // dialog.
        member->page->menuAction(u"leave"_s);
        QVERIFY(member->router.confirm());
        member->actions->confirmed(*member->router.confirm());
        // The page closes at once, while the service's own state is awaited on the next line.
        QCOMPARE(member->router.projectId(), QString());
        // The project still exists for its owner, but the service answers 404 to someone who is no
        // longer a member.
        QTRY_COMPARE_WITH_TIMEOUT(f.http.get(u"v1/projects/"_s + kept, member->account.accessToken).status, 404, wait);

        owner->open(doomed);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->ready(), wait);
        owner->page->menuAction(u"delete"_s);
        QVERIFY(owner->router.confirm());
        owner->actions->confirmed(*owner->router.confirm());
        QCOMPARE(owner->router.projectId(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(f.http.get(u"v1/projects/"_s + doomed, owner->account.accessToken).status, 404, wait);
    }

    void deletedWhileShownCloses()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        auto owner = f.app(u"owner@example.org"_s);
        const QString id = f.http.createProject(owner->account, u"Trip"_s);
        // Fills the application's list before the page opens, so the store already knows the
        // project that is about to vanish.
        run(owner->model->store().loadProjects(true));
        owner->open(id);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->ready(), wait);
        // The page's own load over: a load still under way when the project is
        // deleted answers with it, and the one below would join it.
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->page() && owner->page->page()->phase.kind() == LoadPhase::Loaded, wait);
        // Deleted over HTTP, so the application hears nothing of it until its next load.
        QCOMPARE(f.http.del(u"v1/projects/"_s + id, owner->account.accessToken).status, 204);
        const int toasts = owner->toaster->serial();
        // run() returns when the load is over, so the two checks after it need no waiting. The
        // page has to close without a toast.
        run(owner->model->store().loadProject(id, true));
        QCOMPARE(owner->router.projectId(), QString());
        QCOMPARE(owner->toaster->serial(), toasts);
    }

    void memberIsRefusedEveryOwnerEndpoint()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        auto owner = f.app(u"owner@example.org"_s);
        auto member = f.app(u"member@example.org"_s);
        auto other = f.app(u"other@example.org"_s);
        const QString id = f.http.createProject(owner->account, u"Trip"_s);
        f.http.join(id, owner->account, member->account);
        // A third person, so that the member has someone other than the owner or themselves to try
        // to remove.
        f.http.join(id, owner->account, other->account);
        member->open(id);
        QTRY_VERIFY_WITH_TIMEOUT(member->page->ready(), wait);
        // A copy, so the changed role reaches the actions called below but not the page's own
        // project.
        Project asOwner = *member->page->project();
        // The page offers none of these to a member; the service is the
        // authority whatever a client sends.
        asOwner.role = u"owner"_s;

        // Each owner's endpoint, as the member's client sends it: 403.
        const QString token = member->account.accessToken;
        const QString path = u"v1/projects/"_s + id;
        QCOMPARE(f.http.patch(path, {{u"name"_s, u"Mine now"_s}}, token).status, 403);
        QCOMPARE(f.http.patch(path, {{u"dueAt"_s, u"2031-01-01T00:00:00Z"_s}}, token).status, 403);
        QCOMPARE(f.http.del(path, token).status, 403);
        QCOMPARE(f.http.del(path + u"/invite"_s, token).status, 403);
        QCOMPARE(f.http.del(path + u"/members/"_s + other->account.user.id, token).status, 403);

        // Through the application: each refusal is told, never taken for success.
        const auto refused = [&](const char *what, const std::function<void()> &call) {
            // The serial grows with each toast, which tells a new one from an older one with the
            // same words. It has to be read before the call, or a quick toast would be missed.
            const int toasts = member->toaster->serial();
            call();
            QVERIFY2(QTest::qWaitFor([&] { return member->toaster->serial() > toasts; }, wait), what);
            // A toast alone isn't enough: this one is the message of success for turning off the
            // link.
            QVERIFY2(member->toaster->message() != u"Link turned off"_s, what);
        };
        refused("rename", [&] { member->actions->rename(asOwner, u"Mine now"_s); });
        refused("date", [&] { member->actions->setDate(asOwner, u"2031-01-01"_s); });
        refused("turn off link",
                [&] { member->actions->run([&]() -> QCoro::Task<> { co_await member->actions->turnOffLink(id); }); });
        ProjectMember someone{other->account.user.id, u"Other"_s, u"member"_s};
        refused("remove another", [&] { member->actions->remove(someone, asOwner); });
        // The rename was rolled back on the page.
        QTRY_COMPARE_WITH_TIMEOUT(member->page->name(), u"Trip"_s, wait);
        // Comes last, after the check of the name, since deleting may close the page that the
        // check reads.
        refused("delete", [&] { member->actions->deleteProject(id); });

        // Read with the owner's token, the project must be untouched by all the attempts: the old
        // name, no date, and 3 members, namely the owner, the member and the third person.
        const QJsonObject after = f.project(*owner, id);
        QCOMPARE(after.value(u"name"_s).toString(), u"Trip"_s);
        QVERIFY(after.value(u"dueAt"_s).isNull() || !after.contains(u"dueAt"_s));
        QCOMPARE(after.value(u"members"_s).toArray().size(), 3);
    }
};

QTEST_MAIN(TestProjectPageStandIn)
#include "tst_app_projects_page_standin.moc"
