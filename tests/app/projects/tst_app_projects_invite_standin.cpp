// The invite sheet's model against lurra-standin with two accounts: the owner
// makes a link; the other account's running application gets it from a second
// `lurra` (while signed out it waits for the sign-in), opens the sheet, joins
// and finds the project among its projects. A
// revoked link is gone, a preview that fails can be tried again, a join
// refused with 409 reloads the preview without a toast, one that fails with
// 500 toasts and keeps Join; the owner's own link offers "Open project".
#include "RunTask.h"
#include "StandInApp.h"

#include "app/core/DeepLink.h"
#include "app/entry/AppDelegate.h"
#include "app/projects/qml/InviteModel.h"
#include "services/Defaults.h"
#include "services/SingleInstance.h"
#include "store/LibraryStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int wait = 30000;

// One person's application with the invite sheet it shows.
struct Person : standin::App
{
    using standin::App::App;

    // The sheet the router's sheet names, as the sheet host makes it.
    InviteModel &openSheet()
    {
        sheet.reset();
        const std::optional<RouterSheet> shown = router.sheet();
        sheet = std::make_unique<InviteModel>(InviteModel::Parts{*model, router, *toaster, *party},
                                              shown ? shown->token() : QString());
        return *sheet;
    }

    std::unique_ptr<InviteModel> sheet;
};

struct Fixture
{
    // The owner's project and its invite link (the service's web link).
    QString shareProject(const QString &name)
    {
        projectId = http.createProject(owner, name, u"clay"_s);
        const standin::Answer invite
            = http.post(u"v1/projects/"_s + projectId + u"/invite"_s, QJsonObject{}, owner.accessToken);
        return invite.value(u"url"_s).toString();
    }
    void failNext(const QString &route, int status) { QVERIFY(http.failNext(route, status)); }

    standin::Process standIn{standin::Database::onDisk};
    standin::Http http{standIn.origin()};
    AuthResponse owner;
    QString projectId;
};

} // namespace

class TestInviteStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forwardedByASecondLurra()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.owner = f.standIn.signIn(u"owner@example.org"_s, u"owner-device"_s);
        const QString url = f.shareProject(u"Road trip"_s);

        Person guest(f.standIn);
        AppDelegate::Environment env;
        env.makeWindow = [] { return new QWindow; };
        env.capture = [](const std::optional<Drop> &) {};
        env.keepsRunning = [] { return true; };
        env.webDomain = QUrl(url).host();
        AppDelegate delegate(*guest.model, guest.router, *guest.toaster, *guest.party, *guest.actions, std::move(env));
        run(delegate.launch(false));
        QVERIFY(!guest.model->isSignedIn());

        QTemporaryDir runtime;
        SingleInstance instance(runtime.filePath(u"lurra"_s));
        QCOMPARE(instance.claim({}, QString()), SingleInstance::Role::primary);
        connect(&instance, &SingleInstance::received, &delegate, &AppDelegate::received);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        const auto second = [&](const QStringList &args) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(LURRA_APP), args);
            // This process must keep answering while the second one waits.
            QDeadlineTimer deadline(10000);
            while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
                QTest::qWait(5);
            if (process.state() != QProcess::NotRunning)
                return -2;
            return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        };

        // Signed out, the link waits for the sign-in instead of failing.
        QCOMPARE(second({url}), 0);
        QTRY_VERIFY(guest.router.hasPendingLink());
        QCOMPARE(guest.router.pendingLink()->kind(), DeepLink::Kind::invite);
        QVERIFY(!guest.router.sheet());

        // Signed in, the main shell takes the waiting link: the sheet opens.
        guest.signIn(u"guest@example.org"_s);
        const std::optional<DeepLink> waiting = guest.router.takePendingLink();
        QVERIFY(waiting);
        guest.actions->open(*waiting);
        QVERIFY(guest.router.sheet() && guest.router.sheet()->kind() == RouterSheet::Kind::invite);
        InviteModel &sheet = guest.openSheet();
        QTRY_COMPARE_WITH_TIMEOUT(sheet.phase(), u"ready"_s, wait);
        QCOMPARE(sheet.actionsName(), u"join"_s);
        sheet.join();
        QTRY_VERIFY_WITH_TIMEOUT(!guest.router.sheet(), wait);
        QCOMPARE(guest.router.tab(), RouterTab::projects);
        QCOMPARE(guest.router.projectId(), f.projectId);
        // The projects tab lists it.
        run(guest.model->store().loadProjects(true));
        QVERIFY(guest.model->store().project(f.projectId).has_value());
    }

    void joinThroughTheWebLink()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.owner = f.standIn.signIn(u"owner@example.org"_s, u"owner-device"_s);
        const QString url = f.shareProject(u"Lisbon trip"_s);
        QVERIFY(url.contains(u"/i/"_s));

        Person guest(f.standIn);
        guest.signIn(u"guest@example.org"_s);
        const std::optional<DeepLink> link = DeepLink::fromUrl(QUrl(url), QUrl(url).host());
        QVERIFY(link && link->kind() == DeepLink::Kind::invite);
        guest.actions->open(*link);
        QVERIFY(guest.router.sheet() && guest.router.sheet()->kind() == RouterSheet::Kind::invite);

        InviteModel &sheet = guest.openSheet();
        QCOMPARE(sheet.phase(), u"loading"_s);
        QTRY_COMPARE_WITH_TIMEOUT(sheet.phase(), u"ready"_s, wait);
        QCOMPARE(sheet.actionsName(), u"join"_s);
        QCOMPARE(sheet.name(), u"Lisbon trip"_s);
        QVERIFY2(sheet.message().endsWith(u"is planning it. Join to see everything saved to it and add your own. "
                                          u"The rest of your Lurra stays yours."_s),
                 qPrintable(sheet.message()));

        // A refusal with 409: the preview again, no toast, Join back.
        f.failNext(u"POST v1/invites/:token/accept"_s, 409);
        sheet.join();
        QVERIFY(sheet.joining());
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.joining(), wait);
        QCOMPARE(sheet.phase(), u"ready"_s);
        QVERIFY(guest.toaster->message().isEmpty());

        // A failure with 500: a toast; the invitation stays with Join enabled.
        f.failNext(u"POST v1/invites/:token/accept"_s, 500);
        sheet.join();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.joining(), wait);
        QCOMPARE(sheet.phase(), u"ready"_s);
        QCOMPARE(sheet.actionsName(), u"join"_s);
        QVERIFY(!guest.toaster->message().isEmpty());
        QVERIFY(!guest.toaster->message().contains(link->token()));

        sheet.join();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.joining(), wait);
        QCOMPARE(guest.toaster->message(), u"You’re in Lisbon trip"_s);
        QVERIFY(!guest.router.sheet());
        QCOMPARE(guest.router.projectId(), f.projectId);
        QCOMPARE(guest.router.tab(), RouterTab::projects);
        QVERIFY(!guest.party->bursts().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(guest.model->store().project(f.projectId).has_value(), wait);

        // Opened again: the person is a member now.
        guest.actions->open(*link);
        InviteModel &again = guest.openSheet();
        QTRY_COMPARE_WITH_TIMEOUT(again.phase(), u"ready"_s, wait);
        QCOMPARE(again.actionsName(), u"open"_s);
        QCOMPARE(again.message().left(31), u"You’re already planning it with"_s);
        again.openProject();
        QVERIFY(!guest.router.sheet());
        QCOMPARE(guest.router.projectId(), f.projectId);
    }

    void goneAndRetry()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.owner = f.standIn.signIn(u"owner@example.org"_s, u"owner-device"_s);
        const QString url = f.shareProject(u"Cabin"_s);
        const QString token = QUrl(url).path().section(u'/', -1);

        Person guest(f.standIn);
        guest.signIn(u"guest@example.org"_s);

        // 500 on the preview: retryable, no toast.
        f.failNext(u"GET v1/invites/:token"_s, 500);
        guest.router.setSheet(RouterSheet::invite(token));
        InviteModel &sheet = guest.openSheet();
        QTRY_COMPARE_WITH_TIMEOUT(sheet.phase(), u"failed"_s, wait);
        QVERIFY(!sheet.gone());
        QVERIFY(guest.toaster->message().isEmpty());
        sheet.load();
        QCOMPARE(sheet.phase(), u"loading"_s);
        QTRY_COMPARE_WITH_TIMEOUT(sheet.phase(), u"ready"_s, wait);

        // The owner turns the link off: joining now reloads into the gone view.
        QCOMPARE(f.http.del(u"v1/projects/"_s + f.projectId + u"/invite"_s, f.owner.accessToken).status, 204);
        sheet.join();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet.joining(), wait);
        QCOMPARE(sheet.phase(), u"failed"_s);
        QVERIFY(sheet.gone());
        QVERIFY(guest.toaster->message().isEmpty());
        sheet.close();
        QVERIFY(!guest.router.sheet());
    }

    void tokenStaysOneSegment_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("dot segments") << u"x/../../me"_s;
        QTest::newRow("escaped") << u"abcdefgh%2F..%2Fme"_s;
        QTest::newRow("too short") << u"abc"_s;
    }

    // A token set on the router by other means than the parser is held to the
    // parser's rule: none of these reaches the service.
    void tokenStaysOneSegment()
    {
        QFETCH(QString, token);
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        Person guest(f.standIn);
        guest.signIn(u"guest@example.org"_s);
        const qsizetype before = f.standIn.requests().size();
        guest.router.setSheet(RouterSheet::invite(token));
        InviteModel &sheet = guest.openSheet();
        QCOMPARE(sheet.phase(), u"failed"_s);
        QVERIFY(sheet.gone());
        QTest::qWait(200); // nothing to await: no request for the invite
        const auto requests = f.standIn.requests();
        for (qsizetype i = before; i < requests.size(); ++i)
            QVERIFY(!requests[i].first.section(u' ', 1).startsWith(u"/v1/invites"_s));
    }

    void ownLink()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        Person owner(f.standIn);
        owner.signIn(u"owner@example.org"_s);
        f.owner = owner.account;
        const QString url = f.shareProject(u"Garden"_s);
        owner.router.setSheet(RouterSheet::invite(QUrl(url).path().section(u'/', -1)));
        InviteModel &sheet = owner.openSheet();
        QTRY_COMPARE_WITH_TIMEOUT(sheet.phase(), u"ready"_s, wait);
        QCOMPARE(sheet.actionsName(), u"open"_s);
        QCOMPARE(sheet.eyebrow(), u"Your project"_s);
        sheet.join(); // not offered: nothing happens
        QVERIFY(!sheet.joining());
    }
};

QTEST_MAIN(TestInviteStandIn)
#include "tst_app_projects_invite_standin.moc"
