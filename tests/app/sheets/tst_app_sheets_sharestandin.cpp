// The share sheet against lurra-standin, in a window. Ada owns "Hallway",
// which Bob joined by its link; Bob owns "Bob's plan", which Ada joined. The
// owner's sheet asks for one link, turns it off (and gets a new one) and
// removes Bob; the member's sheet asks for none and leaves; what only an
// owner may do is refused to a member and shown, never applied.
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "StandInApp.h"

#include "app/sheets/qml/ShareProjectModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

// The initialisers run in the order the fields are declared, so both sessions exist before the
// projects are created with them. The joins come before startLoaded(), so the service already has
// both memberships when the application starts.
struct Fixture : standin::AppFixture
{
    Fixture()
        : ada(app.keepSession(u"ada@example.org"_s))
        , bob(standIn.signIn(u"bob@example.org"_s, u"device-bob"_s))
        , hallway(http.createProject(ada, u"Hallway"_s))
        , bobsPlan(http.createProject(bob, u"Bob’s plan"_s))
    {
        http.join(hallway, ada, bob);
        http.join(bobsPlan, bob, ada);
        app.startLoaded();
    }

    // How many times the stand-in was asked `method` on the project's `tail`.
    int asked(const QString &method, const QString &projectId, const QString &tail)
    {
        // Counts over the whole life of the fixture, so callers mostly compare with an earlier
        // count. A line such as "POST /v1/projects/<id>/invite" matches the method at its start
        // and the id with the tail at its end; the tail "/invite" keeps other calls on the same
        // project out.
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
        // Takes the project either wrapped in a "project" key or as the answer itself.
        QJsonObject project = answer.object();
        if (project.contains(u"project"_s))
            project = project.value(u"project"_s).toObject();
        QStringList ids;
        for (const QJsonValue &m : project.value(u"members"_s).toArray())
            ids.append(m.toObject().value(u"id"_s).toString());
        return ids;
    }

    AuthResponse ada;
    AuthResponse bob;
    QString hallway;
    QString bobsPlan;
};

} // namespace

class TestShareStandIn : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"sheets"_s};
    // The sheet model is built on references into the fixture's application, so the fixture has to
    // be destroyed after it; close() comes before f.reset().
    std::unique_ptr<Fixture> f;
    std::unique_ptr<ShareProjectModel> sheet;

    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    QList<QQuickItem *> items(const QString &name) const { return m_shots.items(name); }
    void click(QQuickItem *i) { QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(i)); }

    // The share sheet of `projectId`, shown.
    void open(const QString &projectId, bool activate = false)
    {
        // Takes down the previous view and model first, since the old view still points at the
        // model about to be replaced.
        close();
        f->app.router.setSheet(RouterSheet::share(projectId));
        sheet = std::make_unique<ShareProjectModel>(
            ShareProjectModel::Parts{*f->app.model, f->app.router, *f->app.actions}, projectId);
        QVERIFY(m_shots.show("import Lurra.Sheets\nShareProjectSheet {}",
                             {{u"model"_s, QVariant::fromValue(sheet.get())}}, {}, activate));
    }
    void close()
    {
        // The view is closed before its model is destroyed.
        m_shots.close();
        sheet.reset();
    }
    // Says yes to the confirmation the sheet asked for.
    void confirm(RouterConfirm::Kind kind)
    {
        QVERIFY(f->app.router.confirm());
        QCOMPARE(f->app.router.confirm()->kind(), kind);
        // A copy, because the next line empties the router's confirmation and confirmed() needs it
        // afterwards.
        const RouterConfirm asked = *f->app.router.confirm();
        f->app.router.setConfirm(std::nullopt);
        f->app.actions->confirmed(asked);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QCOMPARE(f->members(f->hallway, f->ada).size(), 2);
        QCOMPARE(f->members(f->bobsPlan, f->ada).size(), 2);
        // The service knowing the project is not enough: memberIsRefused() reads it from the
        // application's own store.
        QTRY_VERIFY_WITH_TIMEOUT(f->app.model->store().project(f->bobsPlan), 10000);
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
        // Waits for the member's face to be drawn, so that the missing buttons and the unchanged
        // count below mean something.
        QTRY_VERIFY_WITH_TIMEOUT(item(u"leaveButton"_s), 10000);
        QVERIFY(!item(u"shareButton"_s));
        QVERIFY(items(u"removeButton"_s).isEmpty());
        QCOMPARE(f->asked(u"POST"_s, f->bobsPlan, u"/invite"_s), before);
        // Escape reaches the sheet through keyboard focus, which is why this test opens it with
        // activate set.
        m_shots.root()->forceActiveFocus();
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QVERIFY(!f->app.router.sheet());
    }

    // What only the owner may do is refused to a member and shown.
    void memberIsRefused()
    {
        const std::optional<Project> plan = f->app.model->store().project(f->bobsPlan);
        QVERIFY(plan);
        // Goes straight to the actions, past the sheet, so that the refusal comes from further
        // down than a hidden button.
        f->app.actions->confirmed(RouterConfirm::turnOffLink(f->bobsPlan));
        QTRY_VERIFY_WITH_TIMEOUT(!f->app.toaster->message().isEmpty(), 10000);
        QCOMPARE(f->app.actions->inviteRevoked(), 0);
        const QString turnOffToast = f->app.toaster->message();
        QVERIFY(turnOffToast != u"Link turned off"_s);

        ProjectMember owner;
        owner.id = f->bob.user.id;
        owner.name = u"Bob"_s;
        owner.role = u"owner"_s;
        f->app.actions->remove(owner, *plan);
        // Waits on the serial, not the text: the first refusal's toast is still there and would
        // pass for the answer to the second.
        QTRY_VERIFY_WITH_TIMEOUT(f->app.toaster->serial() >= 2, 10000);
        QVERIFY(!f->app.toaster->message().contains(u"is out of"_s));
        // Read as Bob, the owner, to show that the service still has both members.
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
        // Taken once the turn-off button shows, when the link asked for on opening has already
        // arrived. The one further POST expected below is then the replacement.
        const int posts = f->asked(u"POST"_s, f->hallway, u"/invite"_s);
        click(item(u"turnOffButton"_s));
        confirm(RouterConfirm::Kind::turnOffLink);
        // An absolute count works here because no earlier test deletes Hallway's link; the refused
        // attempt was on Bob's plan.
        QTRY_COMPARE_WITH_TIMEOUT(f->asked(u"DELETE"_s, f->hallway, u"/invite"_s), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->app.toaster->message(), u"Link turned off"_s, 10000);
        // The invite may be empty between the old link and the new one, so it is tested before its
        // url is read.
        QTRY_VERIFY_WITH_TIMEOUT(sheet->invite() && sheet->invite()->url != first, 10000);
        QCOMPARE(f->asked(u"POST"_s, f->hallway, u"/invite"_s), posts + 1);
        QVERIFY(f->app.router.sheet());
    }

    void removeAMember()
    {
        open(f->hallway);
        QTRY_COMPARE_WITH_TIMEOUT(items(u"removeButton"_s).size(), 1, 10000);
        click(items(u"removeButton"_s).first());
        confirm(RouterConfirm::Kind::removeMember);
        // First the service's list shrinks to Ada, then the sheet catches up; the count text is
        // read after both, going from "2 of 6" to "1 of 6".
        QTRY_COMPARE_WITH_TIMEOUT(f->members(f->hallway, f->ada), QStringList{f->ada.user.id}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(items(u"removeButton"_s).size(), 0, 10000);
        QCOMPARE(sheet->countText(), u"1 of 6"_s);
        QVERIFY(f->app.toaster->message().endsWith(u" is out of Hallway"_s));
    }

    void leaveAsAMember()
    {
        open(f->bobsPlan);
        QTRY_VERIFY_WITH_TIMEOUT(item(u"leaveButton"_s), 10000);
        click(item(u"leaveButton"_s));
        // Leaving puts the sheet away at once, before the confirmation is answered.
        QVERIFY(!f->app.router.sheet());
        confirm(RouterConfirm::Kind::leaveProject);
        // Asked as Bob, who still belongs to the project once Ada is out; members() gives an empty
        // list for a refused reader.
        QTRY_COMPARE_WITH_TIMEOUT(f->members(f->bobsPlan, f->bob), QStringList{f->bob.user.id}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->app.toaster->message(), u"You left Bob’s plan"_s, 10000);
    }
};

QTEST_MAIN(TestShareStandIn)
#include "tst_app_sheets_sharestandin.moc"
