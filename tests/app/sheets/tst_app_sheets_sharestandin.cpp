// The share sheet against lurra-standin, in a window. Ada owns "Hallway",
// which Bob joined by its link; Bob owns "Bob's plan", which Ada joined. The
// owner's sheet asks for one link, turns it off (and gets a new one) and
// removes Bob; the member's sheet asks for none and leaves; what only an
// owner may do is refused to a member and shown, never applied.
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/sheets/qml/ShareProjectModel.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

struct Fixture
{
    Fixture()
    {
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        services = std::make_unique<LurraServices>(
            Config::fromInfo(QJsonObject{{u"LurraAPIOrigin"_s, standIn.origin().toString()}}));
        ada = standIn.signIn(u"ada@example.org"_s, services->deviceId);
        bob = standIn.signIn(u"bob@example.org"_s, u"device-bob"_s);
        hallway = newProject(ada, u"Hallway"_s);
        bobsPlan = newProject(bob, u"Bob’s plan"_s);
        join(hallway, ada, bob);
        join(bobsPlan, bob, ada);
        run(services->session->signedIn(ada));
        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        run(model->start());
        run(model->refresh());
        toaster = std::make_unique<Toaster>(ContinuousClock::system(), announcer);
        party = std::make_unique<Party>(ContinuousClock::system(), announcer);
        actions = std::make_unique<AppActions>(*model, router, *toaster, *party);
    }

    QString newProject(const AuthResponse &owner, const QString &name)
    {
        return http.post(u"v1/projects"_s, {{u"name"_s, name}, {u"tone"_s, u"sage"_s}}, owner.accessToken)
            .value(u"id"_s)
            .toString();
    }
    void join(const QString &projectId, const AuthResponse &owner, const AuthResponse &joiner)
    {
        const QString token = http.post(u"v1/projects/"_s + projectId + u"/invite"_s, {}, owner.accessToken)
                                  .value(u"token"_s)
                                  .toString();
        http.post(u"v1/invites/"_s + token + u"/accept"_s, {}, joiner.accessToken);
    }
    // How many times the stand-in was asked `method` on the project's `tail`.
    int asked(const QString &method, const QString &projectId, const QString &tail)
    {
        int n = 0;
        for (const auto &request : standIn.requests()) {
            const QString &line = request.first;
            if (line.startsWith(method + u' ') && line.endsWith(u"projects/"_s + projectId + tail))
                ++n;
        }
        return n;
    }
    // The member ids of a project as `who` is served it; empty when refused.
    QStringList members(const QString &projectId, const AuthResponse &who)
    {
        const standin::Answer answer = http.get(u"v1/projects/"_s + projectId, who.accessToken);
        if (answer.status != 200)
            return {};
        QJsonObject project = answer.object();
        if (project.contains(u"project"_s))
            project = project.value(u"project"_s).toObject();
        QStringList ids;
        for (const QJsonValue &m : project.value(u"members"_s).toArray())
            ids.append(m.toObject().value(u"id"_s).toString());
        return ids;
    }

    QTemporaryDir home;
    standin::Process standIn;
    standin::Http http{standIn.origin()};
    std::unique_ptr<LurraServices> services;
    AuthResponse ada;
    AuthResponse bob;
    QString hallway;
    QString bobsPlan;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
};

} // namespace

class TestShareStandIn : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"sheets"_s};
    std::unique_ptr<Fixture> f;
    std::unique_ptr<ShareProjectModel> sheet;

    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    QList<QQuickItem *> items(const QString &name) const { return m_shots.items(name); }
    void click(QQuickItem *i) { QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(i)); }

    // The share sheet of `projectId`, shown.
    void open(const QString &projectId, bool activate = false)
    {
        close();
        f->router.setSheet(RouterSheet::share(projectId));
        sheet = std::make_unique<ShareProjectModel>(ShareProjectModel::Parts{*f->model, f->router, *f->actions},
                                                    projectId);
        QVERIFY(m_shots.show("import Lurra.Sheets\nShareProjectSheet {}",
                             {{u"model"_s, QVariant::fromValue(sheet.get())}}, {}, activate));
    }
    void close()
    {
        m_shots.close();
        sheet.reset();
    }
    // Says yes to the confirmation the sheet asked for.
    void confirm(RouterConfirm::Kind kind)
    {
        QVERIFY(f->router.confirm());
        QCOMPARE(f->router.confirm()->kind(), kind);
        const RouterConfirm asked = *f->router.confirm();
        f->router.setConfirm(std::nullopt);
        f->actions->confirmed(asked);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QCOMPARE(f->members(f->hallway, f->ada).size(), 2);
        QCOMPARE(f->members(f->bobsPlan, f->ada).size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(f->model->store().project(f->bobsPlan), 10000);
    }
    void cleanupTestCase()
    {
        close();
        f.reset();
    }

    void memberAsksForNoLink()
    {
        const int before = f->asked(u"POST"_s, f->bobsPlan, u"/invite"_s);
        open(f->bobsPlan, true);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isOwner(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"leaveButton"_s), 10000);
        QVERIFY(!item(u"shareButton"_s));
        QVERIFY(items(u"removeButton"_s).isEmpty());
        QCOMPARE(f->asked(u"POST"_s, f->bobsPlan, u"/invite"_s), before);
        m_shots.root()->forceActiveFocus();
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QVERIFY(!f->router.sheet());
    }

    // What only the owner may do is refused to a member and shown.
    void memberIsRefused()
    {
        const std::optional<Project> plan = f->model->store().project(f->bobsPlan);
        QVERIFY(plan);
        f->actions->confirmed(RouterConfirm::turnOffLink(f->bobsPlan));
        QTRY_VERIFY_WITH_TIMEOUT(!f->toaster->message().isEmpty(), 10000);
        QCOMPARE(f->actions->inviteRevoked(), 0);
        const QString turnOffToast = f->toaster->message();
        QVERIFY(turnOffToast != u"Link turned off"_s);

        ProjectMember owner;
        owner.id = f->bob.user.id;
        owner.name = u"Bob"_s;
        owner.role = u"owner"_s;
        f->actions->remove(owner, *plan);
        QTRY_VERIFY_WITH_TIMEOUT(f->toaster->serial() >= 2, 10000);
        QVERIFY(!f->toaster->message().contains(u"is out of"_s));
        QCOMPARE(f->members(f->bobsPlan, f->bob).size(), 2);
    }

    void ownerAsksForOneLink()
    {
        const int before = f->asked(u"POST"_s, f->hallway, u"/invite"_s);
        open(f->hallway);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->invite(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"turnOffButton"_s), 10000);
        QCOMPARE(f->asked(u"POST"_s, f->hallway, u"/invite"_s), before + 1);
        QCOMPARE(sheet->shareState(), u"share"_s);
        QCOMPARE(sheet->countText(), u"2 of 6"_s);
        m_shots.grab(u"share-standin-owner"_s);
    }

    void turnOffGivesANewLink()
    {
        open(f->hallway);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"turnOffButton"_s), 10000);
        const QString first = sheet->invite()->url;
        const int posts = f->asked(u"POST"_s, f->hallway, u"/invite"_s);
        click(item(u"turnOffButton"_s));
        confirm(RouterConfirm::Kind::turnOffLink);
        QTRY_COMPARE_WITH_TIMEOUT(f->asked(u"DELETE"_s, f->hallway, u"/invite"_s), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->toaster->message(), u"Link turned off"_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->invite() && sheet->invite()->url != first, 10000);
        QCOMPARE(f->asked(u"POST"_s, f->hallway, u"/invite"_s), posts + 1);
        QVERIFY(f->router.sheet());
    }

    void removeAMember()
    {
        open(f->hallway);
        QTRY_COMPARE_WITH_TIMEOUT(items(u"removeButton"_s).size(), 1, 10000);
        click(items(u"removeButton"_s).first());
        confirm(RouterConfirm::Kind::removeMember);
        QTRY_COMPARE_WITH_TIMEOUT(f->members(f->hallway, f->ada), QStringList{f->ada.user.id}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(items(u"removeButton"_s).size(), 0, 10000);
        QCOMPARE(sheet->countText(), u"1 of 6"_s);
        QVERIFY(f->toaster->message().endsWith(u" is out of Hallway"_s));
    }

    void leaveAsAMember()
    {
        open(f->bobsPlan);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"leaveButton"_s), 10000);
        click(item(u"leaveButton"_s));
        QVERIFY(!f->router.sheet());
        confirm(RouterConfirm::Kind::leaveProject);
        QTRY_COMPARE_WITH_TIMEOUT(f->members(f->bobsPlan, f->bob), QStringList{f->bob.user.id}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->toaster->message(), u"You left Bob’s plan"_s, 10000);
    }
};

QTEST_MAIN(TestShareStandIn)
#include "tst_app_sheets_sharestandin.moc"
