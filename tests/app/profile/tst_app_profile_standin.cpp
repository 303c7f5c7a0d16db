// The profile's model against lurra-standin: every arrival asks for the
// record; the dark-mode switch stores the look on the service; of two quick
// edits whose first is refused, the second stays; signing out from the
// profile's confirmation ends at the sign-in screen. The settings sheets,
// opened from their rows (the reminder as the save details open it): each
// sends its edit, and when the service cannot be reached the store puts the
// record back and a toast says so.
#include "RunTask.h"
#include "StandInApp.h"

#include "app/profile/qml/ProfileModel.h"
#include "app/profile/qml/SettingsModels.h"
#include "ui/Dates.h"
#include "design/Appearance.h"
#include "platform/GlobalHotKey.h"
#include "store/LibraryStore.h"

#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

standin::App::Options lookIn(Appearance &look)
{
    standin::App::Options options;
    options.model.appearance = &look;
    return options;
}

// The look the application follows, made before it.
struct Look
{
    Appearance look{nullptr};
};

struct Fixture : Look, standin::AppFixture
{
    Fixture()
        : AppFixture(standin::Database::onDisk, lookIn(look))
    { }

    // The profile tab comes on screen.
    ProfileModel &arrive()
    {
        const QTemporaryDir &home = app.home;
        profile = std::make_unique<ProfileModel>(ProfileModel::Parts{
            *app.model, app.router, *app.actions, hotKey,
            LoginItem(home.filePath(u"config/autostart"_s), u"/usr/bin/lurra"_s),
            BrowserExtension({u"/usr/bin/lurra-safari"_s, home.filePath(u"home"_s), home.filePath(u"config"_s)}, {},
                             [](const QString &, const QStringList &) { return false; })});
        profile->reload();
        return *profile;
    }
    int count(const QString &method) { return standIn.requestCount(method + u" /v1/me"_s); }
    // The user as the service keeps it (its fields at the answer's top level).
    QJsonObject serviceUser() { return http.get(u"v1/me"_s, app.account.accessToken).object(); }

    GlobalHotKey hotKey;
    std::unique_ptr<ProfileModel> profile;
};

} // namespace

class TestProfileStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyArrivalAsksForTheRecord()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"arrive@example.org"_s);
        QTRY_VERIFY_WITH_TIMEOUT(f.app.model->store().mePhase().kind() == LoadPhase::Loaded, 30000);
        const int before = f.count(u"GET"_s);
        for (int i = 1; i <= 3; ++i) {
            ProfileModel &p = f.arrive();
            QTRY_COMPARE_WITH_TIMEOUT(f.count(u"GET"_s), before + i, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(f.app.model->store().mePhase().kind() == LoadPhase::Loaded, 30000);
            QVERIFY(!p.loading());
            QCOMPARE(p.emailValue().toString(), u"arrive@example.org"_s);
        }
    }

    void darkModeOffFollowsTheDesktop()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"dark@example.org"_s);
        // The look fixed to dark on this light desktop: the switch is on.
        f.app.actions->setAppearance(u"dark"_s);
        QTRY_COMPARE_WITH_TIMEOUT(f.serviceUser().value(u"appearance"_s).toString(), u"dark"_s, 30000);
        ProfileModel &p = f.arrive();
        QVERIFY(p.darkModeOn());
        QTRY_COMPARE_WITH_TIMEOUT(p.darkModeSub().toString(), u"On"_s, 30000);

        const int patches = f.count(u"PATCH"_s);
        p.setDarkMode(false);
        QVERIFY(!p.darkModeOn());
        QTRY_COMPARE_WITH_TIMEOUT(f.count(u"PATCH"_s), patches + 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(f.serviceUser().value(u"appearance"_s).toString(), u"system"_s, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(p.darkModeSub().toString(), u"Same as your computer"_s, 30000);
    }

    void aRefusedEditLeavesTheNextOne()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"edits@example.org"_s);
        ProfileModel &p = f.arrive();
        QTRY_VERIFY_WITH_TIMEOUT(!p.loading(), 30000);
        const QString digestBefore = p.digestValue().toString();

        // The first asks for a weekday the service refuses; the second is fine.
        auto first = f.app.actions->setDigestSlot(9, 7);
        f.app.actions->setAppearance(u"dark"_s);
        bool refused = false;
        try {
            run(std::move(first));
        } catch (const APIError &) {
            refused = true;
        }
        QVERIFY(refused);
        QTRY_COMPARE_WITH_TIMEOUT(f.serviceUser().value(u"appearance"_s).toString(), u"dark"_s, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(p.darkModeSub().toString(), u"On"_s, 30000);
        QCOMPARE(p.digestValue().toString(), digestBefore);
        QCOMPARE(f.app.model->store().me()->user.appearance, u"dark"_s);
    }

    void notificationsSheet()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"notify@example.org"_s);
        ProfileModel &p = f.arrive();
        p.openNotifications();
        QCOMPARE(f.app.router.sheet(), RouterSheet::notifications());
        NotificationsModel sheet({*f.app.model, f.app.router, *f.app.actions});
        auto on = [&](int row) { return sheet.rows().at(row).toMap().value(u"on"_s).toBool(); };
        QVERIFY(on(3));

        // "Streak nudge" off: only that channel changes on the service.
        sheet.setChannel(3, false);
        QVERIFY(!on(3));
        // The record always lists every channel: wait for the change itself.
        const auto notify = [&f] { return f.serviceUser().value(u"prefs"_s).toObject().value(u"notify"_s).toObject(); };
        QTRY_COMPARE_WITH_TIMEOUT(notify().value(u"streak"_s).toBool(true), false, 30000);
        QCOMPARE(notify().value(u"digest"_s).toBool(), true);
        QVERIFY(!on(3));
        sheet.done();
        QVERIFY(!f.app.router.sheet());
    }

    void digestSlotSheet()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"slot@example.org"_s);
        ProfileModel &p = f.arrive();
        QTRY_VERIFY_WITH_TIMEOUT(!p.loading(), 30000);
        p.openDigestSlot();
        QCOMPARE(f.app.router.sheet(), RouterSheet::digestSlot());
        {
            DigestSlotModel sheet({*f.app.model, f.app.router, *f.app.actions});
            sheet.pickWeekday(5);
            sheet.pickHour(20);
            const int patches = f.count(u"PATCH"_s);
            sheet.confirm();
            QVERIFY(!f.app.router.sheet());
            QTRY_COMPARE_WITH_TIMEOUT(f.count(u"PATCH"_s), patches + 1, 30000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.serviceUser().value(u"prefs"_s).toObject().value(u"digestHour"_s).toInt(), 20,
                                  30000);
        QCOMPARE(f.serviceUser().value(u"prefs"_s).toObject().value(u"digestWeekday"_s).toInt(), 5);
        // The digest is asked for again after the change.
        // (One copy of the log: two calls of requests() give two lists.)
        const auto askedForDigest = [&f] {
            const auto requests = f.standIn.requests();
            return std::any_of(requests.begin(), requests.end(),
                               [](const auto &r) { return r.first.contains(u"digest/current"_s); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(askedForDigest(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(p.digestValue().toString(), u"Fridays, 8:00 PM"_s, 30000);

        // Refused by the service: the old slot comes back, with a toast.
        f.app.router.setSheet(RouterSheet::digestSlot());
        DigestSlotModel refused({*f.app.model, f.app.router, *f.app.actions});
        refused.pickWeekday(9);
        refused.confirm();
        QCOMPARE(f.app.model->store().me()->user.prefs->digestWeekday, 9);
        QTRY_COMPARE_WITH_TIMEOUT(f.app.model->store().me()->user.prefs->digestWeekday, 5, 30000);
        QVERIFY(!f.app.toaster->message().isEmpty());
        QCOMPARE(p.digestValue().toString(), u"Fridays, 8:00 PM"_s);
    }

    void reminderSheet()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"remind@example.org"_s);
        const QString id = standin::saveLink(f.http, f.app.account, u"https://example.com/remind"_s);
        QVERIFY(!id.isEmpty());
        run(f.app.model->refresh());
        QTRY_VERIFY_WITH_TIMEOUT(f.app.model->store().save(id).has_value(), 30000);

        // As the save details' reminder button does.
        f.app.router.setSheet(RouterSheet::reminder(id));
        auto serviceWhen = [&] { return f.http.get(u"v1/saves/"_s + id, f.app.account.accessToken).value(u"when"_s); };
        {
            ReminderModel sheet({*f.app.model, f.app.router, *f.app.actions}, id);
            QCOMPARE(sheet.secondLabel(), u"Cancel"_s);
            sheet.pickChip(1); // "In 1 hour"
            sheet.remind();
            QVERIFY(!f.app.router.sheet());
        }
        QTRY_VERIFY_WITH_TIMEOUT(Dates::isMoment(serviceWhen().toString()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(Dates::isMoment(f.app.model->store().save(id)->when), 30000);

        // Escape on a save with a moment clears it.
        f.app.router.setSheet(RouterSheet::reminder(id));
        {
            ReminderModel sheet({*f.app.model, f.app.router, *f.app.actions}, id);
            QCOMPARE(sheet.secondLabel(), u"Clear reminder"_s);
            sheet.second();
        }
        QTRY_VERIFY_WITH_TIMEOUT(serviceWhen().isUndefined(), 30000);
        // (and its answer has come back: arriving later, it would clear the next moment itself)
        QTRY_VERIFY_WITH_TIMEOUT(!f.app.model->store().pending().contains(id), 30000);

        // Unreachable: the store puts the save back, and a toast tells.
        f.standIn.stop();
        f.app.router.setSheet(RouterSheet::reminder(id));
        ReminderModel sheet({*f.app.model, f.app.router, *f.app.actions}, id);
        sheet.pickChip(0);
        sheet.remind();
        QVERIFY(Dates::isMoment(f.app.model->store().save(id)->when));
        QTRY_VERIFY_WITH_TIMEOUT(!f.app.model->store().save(id)->when, 60000);
        QVERIFY(!f.app.toaster->message().isEmpty());
    }

    void signOutEndsAtSignIn()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"leave@example.org"_s);
        ProfileModel &p = f.arrive();
        p.signOut();
        QVERIFY(f.app.router.confirm());
        QVERIFY(f.app.model->isSignedIn());
        // The window performs what the person confirmed.
        f.app.actions->confirmed(*f.app.router.confirm());
        QTRY_VERIFY_WITH_TIMEOUT(!f.app.model->isSignedIn(), 30000);
        QVERIFY(p.loading());
        QVERIFY(!f.app.model->store().me());
    }
};

QTEST_MAIN(TestProfileStandIn)
#include "tst_app_profile_standin.moc"
