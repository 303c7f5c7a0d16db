// The profile's model over the scripted app core: the page's states from
// the store's record, its reloads, the preference rows' edits, overlapping
// account edits, and this computer's rows (autostart entry, hot key, tray
// preference, browser extension) in folders of their own.
#include "ProfileRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"
#include "app/preferences/TrayIconPreference.h"
#include "app/preferences/Shortcut.h"
#include "extensions/safari/NativeMessaging.h"
#include "services/Defaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The preference the hot key is kept under.
const QString hotKeyPreference = u"quickCaptureShortcut"_s;

APIError refused()
{
    return APIError(400, u"validation"_s, u"no"_s);
}

} // namespace

class TestProfileModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadingThenShown();
    void failedFirstLoadShowsOnlyTheErrorUntilRetry();
    void preferenceRows();
    void overlappingEditsKeepTheLaterOne();
    void accountButtonsOnlyAsk_data();
    void accountButtonsOnlyAsk();
    void loginEntryComesAndGoes();
    void loginEntryInAnUnwritableFolderStaysOff();
    void hotKeyClearedStaysCleared();
    void undecodableHotKeyShowsNoneAndStays();
    void trayPreference();
    void browserExtension();
};

void TestProfileModel::loadingThenShown()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    rig.app.api->clear();
    ProfileModel &m = rig.open();
    QSignalSpy changed(&m, &ProfileModel::changed);

    // Every arrival asks for the record, even a fresh one.
    rig.app.api->on(u"me"_s, {});
    m.reload();
    QCOMPARE(rig.app.api->count(u"me"_s), 1);
    rig.app.api->next(u"me"_s)->answer(fixtures::me());
    QVERIFY(!m.loading());
    QCOMPARE(m.nameLine(), u"Ada"_s);
    QVERIFY(!m.initials().isEmpty());
    QCOMPARE(m.emailValue().toString(), u"ada@example.com"_s);
    QCOMPARE(m.headerName(), QString());
    QVERIFY(changed.count() > 0);
    // No live dot beside a streak of 0 weeks; one beside a running streak.
    QCOMPARE(m.streakWeeks(), 0);
    QVERIFY(!m.streakLive());
    Me running = fixtures::me();
    running.stats.streakWeeks = 3;
    rig.app.api->always(u"me"_s, running);
    m.reload();
    QTRY_COMPARE(m.streakWeeks(), 3);
    QVERIFY(m.streakLive());

    // A fresh model over a store that lost its record (sign-out reset): loading.
    run(rig.app.model->signOut());
    QVERIFY(m.loading());
    QCOMPARE(m.headerName(), u"Loading your profile"_s);
    QVERIFY(m.streakLive());
    QVERIFY(!m.nameValue().isValid());
    QVERIFY(!m.darkModeSub().isValid());
    QVERIFY(!m.nudgesValue().isValid());
    QVERIFY(!m.failed());
}

void TestProfileModel::failedFirstLoadShowsOnlyTheErrorUntilRetry()
{
    ProfileRig rig;
    rig.app.tokens->session = AppRig::session();
    rig.app.api->alwaysFail(u"me"_s, APIError(0, u"offline"_s, u"no connection"_s));
    run(rig.app.model->start());
    ProfileModel &m = rig.open();
    m.reload();
    QTRY_VERIFY(m.failed());
    QCOMPARE(m.errorCode(), u"offline"_s);

    rig.app.api->always(u"me"_s, fixtures::me());
    m.reload();
    QTRY_VERIFY(!m.failed());
    QVERIFY(!m.loading());

    // A later failed reload leaves the page as it was.
    rig.app.api->alwaysFail(u"me"_s, refused());
    m.reload();
    QTRY_VERIFY(rig.app.model->store().mePhase().isFailed());
    QVERIFY(!m.failed());
    QCOMPARE(m.nameLine(), u"Ada"_s);
}

void TestProfileModel::preferenceRows()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    ProfileModel &m = rig.open();

    // The desktop is light here: the switch shows the window's look, and
    // turning it on fixes the dark look, off follows the desktop again.
    QVERIFY(!m.darkModeOn());
    QCOMPARE(m.darkModeSub().toString(), u"Same as your computer"_s);
    rig.app.api->always(u"patchMe"_s, fixtures::me().user);
    m.setDarkMode(true);
    QCOMPARE(rig.app.api->lastBody(u"patchMe"_s), QByteArray(R"({"appearance":"dark"})"));
    QVERIFY(m.darkModeOn());
    m.setDarkMode(false);
    QCOMPARE(rig.app.api->lastBody(u"patchMe"_s), QByteArray(R"({"appearance":"system"})"));
    QVERIFY(!m.darkModeOn());

    m.openDigestSlot();
    QCOMPARE(rig.app.router.sheet()->kind(), RouterSheet::Kind::digestSlot);
    rig.app.router.setSheet(std::nullopt);
    m.openNotifications();
    QCOMPARE(rig.app.router.sheet()->kind(), RouterSheet::Kind::notifications);
    rig.app.router.setSheet(std::nullopt);
    m.showWaysToSave();
    QCOMPARE(*rig.app.router.sheet(), RouterSheet::welcome(true));
    rig.app.router.setSheet(std::nullopt);

    // While the record loads the nudges row takes no click; the digest row does.
    run(rig.app.model->signOut());
    m.openNotifications();
    QVERIFY(!rig.app.router.sheet());
    m.openDigestSlot();
    QCOMPARE(rig.app.router.sheet()->kind(), RouterSheet::Kind::digestSlot);
}

void TestProfileModel::overlappingEditsKeepTheLaterOne()
{
    ProfileRig rig;
    Me me = fixtures::me();
    me.user.prefs = Prefs{0, 9, u"gentle"_s, std::nullopt};
    rig.app.startSignedIn(me);
    ProfileModel &m = rig.open();
    LibraryStore &store = rig.app.model->store();

    // The first edit (the digest hour) waits; the second (the name) is taken;
    // then the first is refused.
    MePatch hour;
    hour.prefs = MePatch::PrefsPatch{};
    hour.prefs->digestHour = 7;
    auto first = store.patchMe(hour);
    MePatch name;
    name.name = u"Ada L"_s;
    auto second = store.patchMe(name);
    QCOMPARE(m.digestValue().toString(), u"Sundays, 7:00 AM"_s);

    User taken = me.user;
    taken.name = u"Ada L"_s;
    rig.app.api->calls(u"patchMe"_s).at(1)->answer(taken);
    QCOMPARE(run(std::move(second)).name, u"Ada L"_s);
    rig.app.api->calls(u"patchMe"_s).at(0)->fail(refused());
    QVERIFY_THROWS_EXCEPTION(APIError, run(std::move(first)));

    QCOMPARE(m.nameValue().toString(), u"Ada L"_s);
    QCOMPARE(m.digestValue().toString(), u"Sundays, 9:00 AM"_s);

    // Two edits of one field: the refusal of the first leaves the second's value.
    MePatch dark;
    dark.appearance = u"dark"_s;
    auto third = store.patchMe(dark);
    MePatch light;
    light.appearance = u"light"_s;
    auto fourth = store.patchMe(light);
    rig.app.api->calls(u"patchMe"_s).at(2)->fail(refused());
    QVERIFY_THROWS_EXCEPTION(APIError, run(std::move(third)));
    QCOMPARE(store.me()->user.appearance, u"light"_s);
    User lightUser = taken;
    lightUser.appearance = u"light"_s;
    rig.app.api->calls(u"patchMe"_s).at(3)->answer(lightUser);
    run(std::move(fourth));
    QCOMPARE(store.me()->user.appearance, u"light"_s);
}

void TestProfileModel::accountButtonsOnlyAsk_data()
{
    QTest::addColumn<int>("own"); // captures of this account waiting in the outbox
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing waiting")
        << 0 << u"Your saves stay safe. Sign in again any time to pick up where you left off."_s;
    QTest::newRow("one waiting") << 1 << u"1 capture is still waiting to go up. It goes up when you sign in again."_s;
    QTest::newRow("three waiting") << 3
                                   << u"3 captures are still waiting to go up. They go up when you sign in again."_s;
}

void TestProfileModel::accountButtonsOnlyAsk()
{
    QFETCH(int, own);
    QFETCH(QString, message);
    ProfileRig rig;
    rig.app.startSignedIn();
    // Another person's capture on this computer is not this account's to mention.
    const std::optional<StoredSession> session = rig.app.tokens->session;
    rig.app.tokens->session = AppRig::session(u"u2"_s);
    rig.app.keepCapture(u"theirs"_s);
    rig.app.tokens->session = session;
    for (int i = 0; i < own; ++i)
        rig.app.keepCapture(u"mine"_s + QString::number(i));
    ProfileModel &m = rig.open();
    m.signOut();
    QCOMPARE(*rig.app.router.confirm(), RouterConfirm::signOut(own));
    QCOMPARE(rig.app.router.confirm()->message(), message);
    m.deleteAccount();
    QCOMPARE(*rig.app.router.confirm(), RouterConfirm::deleteAccount());
    QVERIFY(rig.app.model->isSignedIn());
}

void TestProfileModel::loginEntryComesAndGoes()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    ProfileModel &m = rig.open();
    QVERIFY(!m.launchAtLogin());

    m.setLaunchAtLogin(true);
    QVERIFY(m.launchAtLogin());
    QFile entry(rig.autostart() + u"/lurra.desktop"_s);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    entry.close();
    QVERIFY2(text.contains("\nExec=\"/opt/Lurra Apps/lurra\" --login-item\n"), text.constData());
    QVERIFY(text.contains("\nType=Application\n"));

    // Someone else's entry in the folder is never touched.
    QFile other(rig.autostart() + u"/other.desktop"_s);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\n");
    other.close();

    // A model made later reads what is there.
    QVERIFY(rig.open().launchAtLogin());
    rig.profile->setLaunchAtLogin(false);
    QVERIFY(!rig.profile->launchAtLogin());
    QVERIFY(!QFile::exists(rig.autostart() + u"/lurra.desktop"_s));
    QVERIFY(QFile::exists(rig.autostart() + u"/other.desktop"_s));

    // An entry that starts another program does not count as ours being on.
    QVERIFY(LoginItem(rig.autostart(), u"/usr/bin/elsewhere"_s).enable());
    QVERIFY(!rig.open().launchAtLogin());
}

void TestProfileModel::loginEntryInAnUnwritableFolderStaysOff()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    // A file where the folder should be: nothing can be written there.
    QDir().mkpath(rig.computer.filePath(u"config"_s));
    QFile blocker(rig.autostart());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ProfileModel &m = rig.open();
    QSignalSpy changed(&m, &ProfileModel::changed);
    m.setLaunchAtLogin(true);
    QVERIFY(!m.launchAtLogin());
    // The switch is told to move back.
    QCOMPARE(changed.count(), 1);
    QVERIFY(rig.app.toaster->message().isEmpty());
}

void TestProfileModel::hotKeyClearedStaysCleared()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    ProfileModel &m = rig.open();
    QCOMPARE(m.recorder()->label(), u"Ctrl+Alt+K"_s);
    m.recorder()->remove();
    QCOMPARE(m.recorder()->label(), u"None"_s);
    rig.app.services->defaults().sync();

    // After a restart: the same preferences file, read afresh.
    Defaults again(rig.app.home.filePath(u"defaults.ini"_s));
    QVERIFY(again.contains(hotKeyPreference));
    QVERIFY(!Shortcut::read(again));
}

void TestProfileModel::undecodableHotKeyShowsNoneAndStays()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    Defaults &defaults = rig.app.services->defaults();
    defaults.setValue(hotKeyPreference, QByteArray("{\"keyCode\": \"what\"}"));
    ProfileModel &m = rig.open();
    QCOMPARE(m.recorder()->label(), u"None"_s);
    QCOMPARE(defaults.value(hotKeyPreference).toByteArray(), "{\"keyCode\": \"what\"}");
}

void TestProfileModel::trayPreference()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    ProfileModel &m = rig.open();
    Defaults &defaults = rig.app.services->defaults();
    const QString key = QLatin1String(trayicon::defaultsKey);
    QVERIFY(m.trayShown());
    QSignalSpy changed(&m, &ProfileModel::changed);
    m.setTrayShown(false);
    QCOMPARE(defaults.value(key), QVariant(false));
    QVERIFY(!m.trayShown());
    // Changed elsewhere (the tray's own menu): the switch follows.
    defaults.setValue(key, true);
    QVERIFY(m.trayShown());
    QCOMPARE(changed.count(), 2);
}

void TestProfileModel::browserExtension()
{
    ProfileRig rig;
    rig.app.startSignedIn();
    ProfileModel &m = rig.open();
    QVERIFY(!m.extensionOn());
    QCOMPARE(m.extensionStatus(), u"Off. Turn it on to save from your browser"_s);
    QCOMPARE(m.extensionButton(), u"Turn on"_s);
    // The hint says what the button does in each state.
    QCOMPARE(m.extensionHint(), u"Connects your browsers to Lurra"_s);

    // "Turn on" writes the manifests, pointing at our host.
    m.pressExtension();
    QVERIFY(m.extensionOn());
    QCOMPARE(m.extensionStatus(), u"On. Save from your browser’s toolbar"_s);
    QCOMPARE(m.extensionButton(), u"Settings"_s);
    QCOMPARE(m.extensionHint(), u"Opens your browser’s extensions"_s);
    const auto places = rig.places();
    QFile firefox(nativemessaging::manifestPath(nativemessaging::Browser::Firefox, places.home, places.configHome));
    QVERIFY(firefox.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(firefox.readAll()).object();
    QCOMPARE(manifest.value(u"path"_s).toString(), ProfileRig::host());
    QVERIFY(rig.started.isEmpty());

    // "Settings" opens the browser's own page, and changes nothing.
    m.pressExtension();
    QCOMPARE(rig.started, QStringList{u"firefox about:addons"_s});
    QVERIFY(m.extensionOn());

    // Manifests that start another host are not ours: off, found when the
    // application becomes active again (here: asked directly).
    for (auto browser :
         {nativemessaging::Browser::Firefox, nativemessaging::Browser::Chromium, nativemessaging::Browser::Chrome}) {
        nativemessaging::installManifest(browser, u"/usr/bin/other-host"_s, {u"x"_s, u"y"_s}, places.home,
                                         places.configHome);
    }
    m.checkExtension();
    QVERIFY(!m.extensionOn());
}

QTEST_MAIN(TestProfileModel)
#include "tst_app_profile_model.moc"
