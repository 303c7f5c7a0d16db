// The project page against lurra-standin: a project of 130 saves pages in by
// 40 in the service's order; the owner renames it in place and sets and
// clears its date; the owner deletes it and a member leaves it, each page
// closing; a project deleted while its page is shown closes the page; and a
// member who calls each owner's endpoint is refused (403) and told so.
#include "RunTask.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/ContinuousClock.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/library/qml/MasonryModel.h"
#include "app/projects/qml/ProjectPageModel.h"
#include "store/LibraryStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int wait = 30000;

// One person's application: its services, store, router and actions.
struct App
{
    App(const standin::Process &standIn, const QString &dir)
    {
        qputenv("XDG_DATA_HOME", (dir + u"/data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir + u"/config"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", (dir + u"/cache"_s).toUtf8());
        const Config config = Config::fromInfo(QJsonObject{{u"LurraAPIOrigin"_s, standIn.origin().toString()}});
        services = std::make_unique<LurraServices>(config);
        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        toaster = std::make_unique<Toaster>(ContinuousClock::system(), announcer);
        party = std::make_unique<Party>(ContinuousClock::system(), announcer);
        actions = std::make_unique<AppActions>(*model, router, *toaster, *party);
    }
    ~App() { page.reset(); }

    void signIn(standin::Process &standIn, const QString &email)
    {
        account = standIn.signIn(email, services->deviceId);
        run(services->session->signedIn(account));
        run(model->start());
        (void)QTest::qWaitFor([this] { return model->store().me().has_value(); }, wait);
    }
    void open(const QString &projectId)
    {
        router.setTab(RouterTab::projects);
        router.setProjectId(projectId);
        page = std::make_unique<ProjectPageModel>(ProjectPageModel::Parts{*model, router, *actions, {}});
        page->shown();
    }

    Announcer announcer;
    Router router;
    std::unique_ptr<LurraServices> services;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
    std::unique_ptr<ProjectPageModel> page;
    AuthResponse account;
};

struct Fixture
{
    Fixture()
        : standIn({u"--db"_s, dbDir.filePath(u"standin.db"_s)})
        , http(standIn.origin())
    { }

    std::unique_ptr<App> app(const QString &email)
    {
        auto made = std::make_unique<App>(standIn, home.filePath(email));
        made->signIn(standIn, email);
        return made;
    }
    QString createProject(const App &owner, const QString &name)
    {
        return http.post(u"v1/projects"_s, {{u"name"_s, name}, {u"tone"_s, u"sage"_s}}, owner.account.accessToken)
            .value(u"id"_s)
            .toString();
    }
    void join(const App &owner, const App &member, const QString &projectId)
    {
        const QString token
            = http.send("POST", u"v1/projects/%1/invite"_s.arg(projectId), QByteArray(), owner.account.accessToken)
                  .value(u"token"_s)
                  .toString();
        http.send("POST", u"v1/invites/%1/accept"_s.arg(token), QByteArray(), member.account.accessToken);
    }
    QJsonObject project(const App &who, const QString &id)
    {
        return http.get(u"v1/projects/"_s + id, who.account.accessToken).object();
    }

    QTemporaryDir home;
    QTemporaryDir dbDir;
    standin::Process standIn;
    standin::Http http;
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
        const QString id = f.createProject(*owner, u"Move"_s);
        for (int i = 0; i < 130; ++i) {
            standin::captureLink(f.http, owner->account, u"https://shop.example/item-%1"_s.arg(i),
                                 {{u"projectId"_s, id}});
        }
        // The service's own order, 200 at once.
        QStringList expected;
        const QJsonArray all = f.http.get(u"v1/projects/%1?limit=200"_s.arg(id), owner->account.accessToken)
                                   .object()[u"saves"_s][u"items"_s]
                                   .toArray();
        for (const QJsonValue &v : all)
            expected << v[u"id"_s].toString();
        QCOMPARE(expected.size(), 130);

        owner->open(id);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->ready(), wait);
        QCOMPARE(owner->page->grid()->count(), 40);
        for (int shown : {80, 120, 130}) {
            owner->page->reachedEnd();
            QTRY_COMPARE_WITH_TIMEOUT(owner->page->grid()->count(), shown, wait);
            QVERIFY(!owner->page->loadingMore());
        }
        QStringList ids;
        for (const Save &s : owner->page->grid()->saves())
            ids << s.id;
        QCOMPARE(ids, expected);
        // At the end nothing more is asked for.
        owner->page->reachedEnd();
        QTest::qWait(200);
        QCOMPARE(owner->page->grid()->count(), 130);
    }

    void renameAndDate()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        auto owner = f.app(u"owner@example.org"_s);
        const QString id = f.createProject(*owner, u"Garden"_s);
        owner->open(id);
        QTRY_COMPARE_WITH_TIMEOUT(owner->page->body(), u"empty"_s, wait);

        owner->page->startRename();
        owner->page->setNameDraft(u"  Back yard "_s);
        owner->page->commitRename();
        QCOMPARE(owner->page->name(), u"Back yard"_s);
        QTRY_COMPARE_WITH_TIMEOUT(f.project(*owner, id).value(u"name"_s).toString(), u"Back yard"_s, wait);

        const auto project = owner->page->project();
        QVERIFY(project);
        owner->actions->setDate(*project, u"2031-05-04"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!f.project(*owner, id).value(u"dueAt"_s).toString().isEmpty(), wait);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->countsLead().contains(u"May 4, 2031"_s), wait);
        owner->actions->setDate(*owner->page->project(), std::nullopt);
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
        const QString kept = f.createProject(*owner, u"Trip"_s);
        const QString doomed = f.createProject(*owner, u"Old"_s);
        f.join(*owner, *member, kept);

        member->open(kept);
        QTRY_VERIFY_WITH_TIMEOUT(member->page->ready(), wait);
        QVERIFY(!member->page->isOwner());
        member->page->menuAction(u"leave"_s);
        QVERIFY(member->router.confirm());
        member->actions->confirmed(*member->router.confirm());
        QCOMPARE(member->router.projectId(), QString());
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
        const QString id = f.createProject(*owner, u"Trip"_s);
        run(owner->model->store().loadProjects(true));
        owner->open(id);
        QTRY_VERIFY_WITH_TIMEOUT(owner->page->ready(), wait);
        QCOMPARE(f.http.del(u"v1/projects/"_s + id, owner->account.accessToken).status, 204);
        const int toasts = owner->toaster->serial();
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
        const QString id = f.createProject(*owner, u"Trip"_s);
        f.join(*owner, *member, id);
        f.join(*owner, *other, id);
        member->open(id);
        QTRY_VERIFY_WITH_TIMEOUT(member->page->ready(), wait);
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
            const int toasts = member->toaster->serial();
            call();
            QVERIFY2(QTest::qWaitFor([&] { return member->toaster->serial() > toasts; }, wait), what);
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
        refused("delete", [&] { member->actions->deleteProject(id); });

        const QJsonObject after = f.project(*owner, id);
        QCOMPARE(after.value(u"name"_s).toString(), u"Trip"_s);
        QVERIFY(after.value(u"dueAt"_s).isNull() || !after.contains(u"dueAt"_s));
        QCOMPARE(after.value(u"members"_s).toArray().size(), 3);
    }
};

QTEST_MAIN(TestProjectPageStandIn)
#include "tst_app_projects_page_standin.moc"
