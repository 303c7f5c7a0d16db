// The app model over a scripted service, a manual clock and system events
// the test emits: start, timers and observers, refresh and its clean-up,
// drains, sign-in and sign-out, account deletion, captures.
#include "AppRig.h"

#include "RunTask.h"

#include "api/APIClient.h"
#include "auth/Storage.h"
#include "platform/AfterFirstFrame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds the body that a scripted capture answer carries. The save is encoded by APIClient and
// parsed back so that it nests as a JSON object under "save" and not as a quoted string; without a
// job id the "captureJobId" key is left out altogether, not set to null.
QByteArray captureResult(const Save &save, const std::optional<QString> &jobId)
{
    QJsonObject o{{QStringLiteral("save"), QJsonDocument::fromJson(APIClient::encode(save)).object()}};
    if (jobId)
        o.insert(QStringLiteral("captureJobId"), *jobId);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Returns the ids in the order of the array, so comparisons check order as well as content.
// Anything that does not parse as a JSON array gives an empty list, and an element without an id
// gives an empty string.
QStringList projectIds(const QByteArray &json)
{
    QStringList ids;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        ids.append(v.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

} // namespace

// QtTest runs each private slot as a test, once for every row that the slot of the same name with
// _data adds. Each test builds its own AppRig, so stored sessions, scripted answers and the clock
// do not carry over between rows.
class TestAppModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startIsLoadedBeforeTheNetwork_data();
    void startIsLoadedBeforeTheNetwork();
    void startBehindAWindowWaitsForItsFirstFrame();
    void activationRefreshesAfterAMinute_data();
    void activationRefreshesAfterAMinute();
    void timersDrainAndRefresh();
    void timedRefreshKeepsTheLibrarysPages();
    void wakeDrainsEverythingThenRefreshes();
    void networkBackDrains_data();
    void networkBackDrains();
    void drainRefreshesOnlyAfterADelivery_data();
    void drainRefreshesOnlyAfterADelivery();
    void recentSavesAreTheFirstEight_data();
    void recentSavesAreTheFirstEight();
    void refreshWritesConfirmedProjects();
    void refreshLeavesWhatTheStoreLacks();
    void refreshTakesTheServicesLook_data();
    void refreshTakesTheServicesLook();
    void lookFromThePreferencesAtConstruction();
    void sessionGoneAfterRefreshCleansUp_data();
    void sessionGoneAfterRefreshCleansUp();
    void signedIn_data();
    void signedIn();
    void signOut_data();
    void signOut();
    void deleteAccount_data();
    void deleteAccount();
    void captured_data();
    void captured();
    void captureHost();
    void destroyedMidRefreshChangesNothing_data();
    void destroyedMidRefreshChangesNothing();
};

void TestAppModel::startIsLoadedBeforeTheNetwork_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("a session") << "session" << true;
    QTest::newRow("none") << "none" << false;
    QTest::newRow("unreadable") << "unreadable" << false;
}

// Checks that start() finishes with only what is stored locally, then plays the service's answers
// by hand to show what happens after it: the timers must not exist until the first refresh is
// over.
void TestAppModel::startIsLoadedBeforeTheNetwork()
{
    QFETCH(QString, stored);
    QFETCH(bool, signedIn);
    AppRig rig;
    if (stored == QLatin1String("session"))
        rig.tokens->session = AppRig::session();
    // The unreadable row leaves the session unset and makes loading fail, and must end up just
    // like the row with no session: loaded, signed out, without a request.
    rig.tokens->failLoads = stored == QLatin1String("unreadable");
    // The spy is attached before start() so that it sees the one emission expected; a second
    // loadedChanged would fail the count below.
    QSignalSpy loaded(rig.model.get(), &AppModel::loadedChanged);

    // Every call of the service waits: start() returns all the same.
    run(rig.model->start());
    QVERIFY(rig.model->loaded());
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(rig.model->isSignedIn(), signedIn);
    // A signed-in login-item launch shows no window; everything else does.
    QCOMPARE(rig.model->opensWindowAtLaunch(true), !signedIn);
    QVERIFY(rig.model->opensWindowAtLaunch(false));
    if (!signedIn) {
        // Signed out there is no refresh to wait for, so both timers come up with no answer given.
        QVERIFY(rig.api->calls().isEmpty());
        QTRY_COMPARE(rig.clock.pending(), 2); // the drain and refresh timers
        return;
    }
    QCOMPARE(rig.model->user()->id, QStringLiteral("u1"));
    // The four waiting calls are me, projects, digest and saves, each answered by name below.
    // While they wait no timer is pending.
    QCOMPARE(rig.api->waiting().size(), 4);
    QCOMPARE(rig.clock.pending(), 0);

    // The refresh ends, then the drain, then the timers start.
    Me me = fixtures::me();
    me.user.name = QStringLiteral("Ada L.");
    rig.api->next(QStringLiteral("me"))->answer(me);
    rig.api->next(QStringLiteral("projects"))->answer(QList<Project>{});
    rig.api->next(QStringLiteral("digest"))->answer(fixtures::emptyDigest());
    rig.api->next(QStringLiteral("saves"))->answer(fixtures::page({}));
    // A plain compare is enough for the user, which has been taken over by the time the last
    // answer returns. The timers need QTRY_COMPARE because the drain that comes before them still
    // has to run in the event loop.
    QCOMPARE(rig.model->user()->name, QStringLiteral("Ada L."));
    QTRY_COMPARE(rig.clock.pending(), 2);
}

// Behind a window the requests wait for its first frame (the work kept until
// then); without one, or with nothing kept, they go at once.
void TestAppModel::startBehindAWindowWaitsForItsFirstFrame()
{
    AppRig rig;
    rig.tokens->session = AppRig::session();
    // From here until release() work handed to afterFirstFrame is kept, which stands for a window
    // that has not painted yet.
    afterFirstFrame::hold();
    run(rig.model->start(true));
    QVERIFY(rig.model->loaded());
    QVERIFY(rig.model->isSignedIn());
    // The stored session is already loaded and shown at this point; only the requests are held
    // back.
    QVERIFY(rig.api->calls().isEmpty());
    afterFirstFrame::release();
    QCOMPARE(rig.api->waiting().size(), 4);

    AppRig unheld;
    unheld.tokens->session = AppRig::session();
    afterFirstFrame::hold();
    run(unheld.model->start(false));
    // The count is taken while the hold is still on, so release() cannot add to it. The compare
    // comes after release() because a failing QCOMPARE returns at once and would leave the hold in
    // place for the tests that follow.
    const qsizetype sent = unheld.api->waiting().size();
    afterFirstFrame::release();
    QCOMPARE(sent, 4);
}

// The limit is exclusive: at exactly 60 s an activation still refreshes nothing, at 61 s it does.
// Signed out, no length of time leads to a refresh.
void TestAppModel::activationRefreshesAfterAMinute_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<double>("after");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("59 s") << true << 59.0 << 0;
    QTest::newRow("60 s") << true << 60.0 << 0;
    QTest::newRow("61 s") << true << 61.0 << 1;
    QTest::newRow("signed out") << false << 600.0 << 0;
}

void TestAppModel::activationRefreshesAfterAMinute()
{
    QFETCH(bool, signedIn);
    QFETCH(double, after);
    QFETCH(int, refreshes);
    AppRig rig;
    if (signedIn)
        rig.startSignedIn();
    else
        rig.startSignedOut();
    QTRY_COMPARE(rig.clock.pending(), 2);
    // The first refresh began at 0 s; the drain timer at 60 s refreshes nothing.
    rig.clock.advance(std::min(after, 299.0));
    // The advance is capped at 299 s, so the 600 s row really moves 299 s and stays one second
    // short of the 300 s refresh timer. Counting after the advance leaves the activation as the
    // only thing measured.
    const int before = rig.refreshes();
    Q_EMIT rig.events.activated();
    QCOMPARE(rig.refreshes() - before, refreshes);
    if (!signedIn)
        QVERIFY(rig.api->calls().isEmpty());
}

// Walks the manual clock along one line: drains at 60 s and 120 s, refreshes at 300 s and 600 s.
// Each step stops one second short first, or lands exactly on the mark, so an interval that is off
// by a second fails.
void TestAppModel::timersDrainAndRefresh()
{
    AppRig rig;
    rig.startSignedIn();
    QTRY_COMPARE(rig.clock.pending(), 2);
    const int refreshes = rig.refreshes();
    rig.keepCapture(QStringLiteral("c1"));
    QCOMPARE(rig.model->waiting(), 0); // not counted until a drain

    rig.clock.advance(59);
    QCOMPARE(rig.model->waiting(), 0);
    rig.clock.advance(1);
    QTRY_COMPARE(rig.model->waiting(), 1);
    // keepCapture posts once itself and the capture stays in the outbox, so c1 and c2 account for
    // two posts. The count below stays at 2 because the drain at 120 s only recounts what is
    // waiting.
    rig.keepCapture(QStringLiteral("c2"));
    rig.clock.advance(60);
    QTRY_COMPARE(rig.model->waiting(), 2);
    // Not yet due (the outbox waits after a failure): the timer's drain sends nothing.
    QCOMPARE(rig.transport->count(QStringLiteral("POST v1/capture")), 2);

    // 60 + 60 + 179 makes 299 s since the timers started, one second before the first timed
    // refresh.
    rig.clock.advance(179);
    QCOMPARE(rig.refreshes(), refreshes);
    rig.clock.advance(1);
    QCOMPARE(rig.refreshes(), refreshes + 1);
    rig.clock.advance(300);
    QCOMPARE(rig.refreshes(), refreshes + 2);
}

// Covers paging by offset when the list shifts underneath. After one save is put on top, offset 80
// names s80, which the store already holds, and no longer s81; going on from the old cursor must
// therefore not show s80 twice.
void TestAppModel::timedRefreshKeepsTheLibrarysPages()
{
    // The service pages its newest-first list by offset.
    QList<Save> library = fixtures::saves(QStringLiteral("s"), 1, 120);
    AppRig rig;
    rig.startSignedIn();
    QTRY_COMPARE(rig.clock.pending(), 2);
    // The handler captures the library by reference, so the save prepended later shows up in its
    // answers. The third argument is the cursor, "-" meaning the start, and the second the limit:
    // with start 40 and limit 40 of 120 it returns s41 to s80 and the cursor "80", and at the end
    // of the list no cursor.
    rig.api->on(QStringLiteral("saves"), [&](const FakeStoreAPI::Call &c) {
        const int start = c.args[2] == QStringLiteral("-") ? 0 : c.args[2].toInt();
        const int end = std::min<int>(start + c.args[1].toInt(), library.size());
        return std::any(fixtures::page(library.mid(start, end - start),
                                       end < library.size() ? std::optional(QString::number(end)) : std::nullopt));
    });
    LibraryStore &store = rig.model->store();
    const SaveFilters all = SaveFilters::library();
    store.loadList(all, true);
    store.loadMore(all);
    // Two loads give 80 of the 120 saves, which leaves a next cursor and something below the
    // loaded part for the refresh to disturb.
    QCOMPARE(store.list(all).items.size(), 80);

    // A save made elsewhere meanwhile; the five-minute refresh brings it in
    // on top of the 80 saves the person has scrolled through.
    library.prepend(fixtures::save(QStringLiteral("new")));
    const int refreshes = rig.refreshes();
    rig.clock.advance(300);
    QCOMPARE(rig.refreshes(), refreshes + 1);
    // The refreshed list must hold 81 saves, the new one followed by s1 to s80. Falling back to
    // the first page would lose the rest of what was loaded.
    QStringList expected{QStringLiteral("new")};
    expected += fixtures::ids(fixtures::saves(QStringLiteral("s"), 1, 80));
    QCOMPARE(fixtures::ids(store.list(all).items), expected);

    // Paging goes on where it was, to the end, each save once.
    store.loadMore(all);
    // The library now has 121 saves. Two further loads must reach the end even if one of them
    // begins with a save already held, and the missing cursor afterwards shows that nothing is
    // left.
    store.loadMore(all);
    QCOMPARE(fixtures::ids(store.list(all).items), fixtures::ids(library));
    QVERIFY(!store.list(all).nextCursor);
}

// Unlike the timer's drain, which leaves a capture alone until its retry is due, waking sends it
// at once. Two refreshes follow, one from each cause, and they are not merged.
void TestAppModel::wakeDrainsEverythingThenRefreshes()
{
    AppRig rig;
    rig.startSignedIn();
    QTRY_COMPARE(rig.clock.pending(), 2);
    rig.keepCapture(QStringLiteral("c1"));
    rig.transport->on(QStringLiteral("POST v1/capture"),
                      {200, captureResult(fixtures::save("s9"), QStringLiteral("j1"))});
    // Taken after keepCapture and before the event, so that only the refreshes caused by waking
    // are counted.
    const int refreshes = rig.refreshes();

    Q_EMIT rig.events.woke();
    // Forced: the kept capture goes up at once, and its delivery refreshes.
    QTRY_COMPARE(rig.transport->count(QStringLiteral("POST v1/capture")), 2);
    QTRY_COMPARE(rig.refreshes(), refreshes + 2); // after the delivery, and after the wake
    QCOMPARE(rig.model->waiting(), 0);
}

void TestAppModel::networkBackDrains_data()
{
    QTest::addColumn<bool>("usable");
    QTest::newRow("usable") << true;
    QTest::newRow("not usable") << false;
}

// When the network comes back the kept capture is tried again without waiting for its retry time.
// No answer is scripted for the post, so the second try fails too and the capture stays in the
// outbox.
void TestAppModel::networkBackDrains()
{
    QFETCH(bool, usable);
    AppRig rig;
    rig.startSignedIn();
    QTRY_COMPARE(rig.clock.pending(), 2);
    rig.keepCapture(QStringLiteral("c1"));

    Q_EMIT rig.events.networkChanged(usable);
    if (usable)
        QTRY_COMPARE(rig.transport->count(QStringLiteral("POST v1/capture")), 2);
    // Gives a drain started by mistake the chance to run; without this turn of the event loop the
    // row that expects no second post would pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(rig.transport->count(QStringLiteral("POST v1/capture")), usable ? 2 : 1);
    // The 0 of the unusable row does not mean an empty outbox: c1 is still kept there, but no
    // drain has run to count it.
    QCOMPARE(rig.model->waiting(), usable ? 1 : 0);
}

void TestAppModel::drainRefreshesOnlyAfterADelivery_data()
{
    QTest::addColumn<bool>("delivers");
    QTest::newRow("nothing delivered") << false;
    QTest::newRow("one delivered") << true;
}

// Both rows force the drain, so the capture is tried either way; only the scripted answer decides
// whether it is delivered. A failed try must not cost a refresh, and it leaves the capture counted
// as waiting.
void TestAppModel::drainRefreshesOnlyAfterADelivery()
{
    QFETCH(bool, delivers);
    AppRig rig;
    rig.startSignedIn();
    QTRY_COMPARE(rig.clock.pending(), 2);
    rig.keepCapture(QStringLiteral("c1"));
    if (delivers)
        rig.transport->on(QStringLiteral("POST v1/capture"),
                          {200, captureResult(fixtures::save("s9"), QStringLiteral("j1"))});
    const int refreshes = rig.refreshes();

    run(rig.model->drain(true));
    QCOMPARE(rig.refreshes() - refreshes, delivers ? 1 : 0);
    QCOMPARE(rig.model->waiting(), delivers ? 0 : 1);
}

// Eight and nine sit on both sides of the limit, and none checks that a library shorter than eight
// gives what there is.
void TestAppModel::recentSavesAreTheFirstEight_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("recent");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("eight") << 8 << 8;
    QTest::newRow("nine") << 9 << 8;
    QTest::newRow("forty") << 40 << 8;
}

void TestAppModel::recentSavesAreTheFirstEight()
{
    QFETCH(int, held);
    QFETCH(int, recent);
    AppRig rig;
    rig.startSignedIn(fixtures::me(), {}, held ? fixtures::saves(QStringLiteral("s"), 1, held) : QList<Save>{});
    const QList<Save> saves = rig.model->recentSaves();
    QCOMPARE(saves.size(), recent);
    if (recent)
        QCOMPARE(fixtures::ids(saves), fixtures::ids(fixtures::saves(QStringLiteral("s"), 1, recent)));
}

// The ids beginning with "tmp-" are placed first and between the others, so the test also shows
// that leaving them out keeps the order of the rest: p2, then p1. The model itself goes on listing
// all four.
void TestAppModel::refreshWritesConfirmedProjects()
{
    AppRig rig;
    const QList<Project> projects{fixtures::project(QStringLiteral("tmp-A")), fixtures::project(QStringLiteral("p2")),
                                  fixtures::project(QStringLiteral("tmp-B")), fixtures::project(QStringLiteral("p1"))};
    rig.startSignedIn(fixtures::me(), projects);
    // Optimistic projects, not yet confirmed by the service, never reach the share target.
    QCOMPARE(projectIds(rig.projectsFile()), (QStringList{QStringLiteral("p2"), QStringLiteral("p1")}));
    QCOMPARE(fixtures::ids(rig.model->projects()).size(), 4);
}

// A refresh in which only some requests succeed must not overwrite good local data with nothing. A
// failed load is different from an empty answer, which would be written as an empty list.
void TestAppModel::refreshLeavesWhatTheStoreLacks()
{
    AppRig rig;
    Storage::makeDirectory(rig.storage());
    // The content is one the app would not write for a project, so finding it unchanged afterwards
    // proves that the file was not rewritten.
    Storage::writeAtomically(rig.storage() + QStringLiteral("/projects.json"), "[{\"kept\":1}]");
    rig.tokens->session = AppRig::session();
    rig.answerRefresh(fixtures::me());
    // Set after answerRefresh so that just these two calls fail while the digest and the saves are
    // still answered.
    rig.api->alwaysFail(QStringLiteral("me"), fixtures::error(500, QStringLiteral("INTERNAL")));
    rig.api->alwaysFail(QStringLiteral("projects"), fixtures::error(500, QStringLiteral("INTERNAL")));
    // Chosen before start() so that there is a local look which the failed me request could
    // wrongly reset.
    rig.model->setLocalAppearance(QStringLiteral("dark"));
    run(rig.model->start());
    QTRY_COMPARE(rig.clock.pending(), 2);

    // No Me: the stored user and the local look stay; no projects: the file stays.
    QCOMPARE(rig.model->user(), std::optional<User>(AppRig::session().user));
    QCOMPARE(rig.appearance->appearance(), QStringLiteral("dark"));
    QCOMPARE(rig.projectsFile(), QByteArray("[{\"kept\":1}]"));
}

void TestAppModel::refreshTakesTheServicesLook_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<int>("dark"); // 1 dark, 0 light, -1 as the desktop
    QTest::newRow("dark") << "dark" << 1;
    QTest::newRow("light") << "light" << 0;
    QTest::newRow("system") << "system" << -1;
    // The value is matched by exact case. An unknown spelling is stored as it came but shown as
    // the desktop's look, not as light.
    QTest::newRow("Light, capitalised") << "Light" << -1;
}

void TestAppModel::refreshTakesTheServicesLook()
{
    QFETCH(QString, look);
    QFETCH(int, dark);
    AppRig rig;
    // Starts from a look other than the one expected, dark for every row but the dark one, so that
    // a refresh which changes nothing cannot pass.
    rig.model->setLocalAppearance(look == QLatin1String("dark") ? QStringLiteral("light") : QStringLiteral("dark"));
    Me me = fixtures::me();
    me.user.appearance = look;
    rig.startSignedIn(me);
    // The service's word is kept literally in the preferences and in the model; only isDark()
    // interprets it.
    QCOMPARE(rig.services->defaults().value(QStringLiteral("appearance")).toString(), look);
    QCOMPARE(rig.model->storedAppearance(), look);
    QCOMPARE(rig.appearance->isDark(), dark < 0 ? rig.model->systemAppearanceIsDark() : dark == 1);
}

// The rig's own model was built before the preference is written, so a second model is made on the
// same services. It gets an Appearance of its own, declared before the model because the model
// holds a pointer to it and must be destroyed first.
void TestAppModel::lookFromThePreferencesAtConstruction()
{
    AppRig rig;
    rig.services->defaults().setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
    Appearance appearance(nullptr);
    AppModel::Environment env;
    env.storeAPI = rig.api;
    env.clock = &rig.clock;
    env.appearance = &appearance;
    AppModel model(*rig.services, env);
    // Before any answer of the service.
    QVERIFY(rig.api->calls().isEmpty());
    QCOMPARE(appearance.appearance(), QStringLiteral("dark"));
    QVERIFY(appearance.isDark());
}

void TestAppModel::sessionGoneAfterRefreshCleansUp_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("deleted elsewhere") << false;
    QTest::newRow("unreadable") << true;
}

// When a refresh finds no session to read, the model must drop everything that belongs to the
// person, whether the session was removed or just cannot be loaded. What belongs to this machine
// stays.
void TestAppModel::sessionGoneAfterRefreshCleansUp()
{
    QFETCH(bool, unreadable);
    AppRig rig;
    rig.startSignedIn(fixtures::me(), {fixtures::project(QStringLiteral("p1"))},
                      fixtures::saves(QStringLiteral("s"), 1, 3));
    rig.keepCapture(QStringLiteral("c1"));
    // An unforced drain delivers nothing here but brings waiting() to 1, so the check at the end
    // has a count that could be lost.
    run(rig.model->drain(false));
    rig.model->setNotice(QStringLiteral("kept"));
    QVERIFY(rig.model->store().me());

    if (unreadable)
        rig.tokens->failLoads = true;
    else
        rig.tokens->session.reset();
    run(rig.model->refresh());
    QVERIFY(!rig.model->isSignedIn());
    QVERIFY(!rig.model->store().me());
    QVERIFY(!rig.model->store().projects());
    QVERIFY(rig.model->recentSaves().isEmpty());
    // The file is rewritten as an empty list, not left as it was: here the projects are gone,
    // whereas after a failed projects request they are merely unknown.
    QCOMPARE(rig.projectsFile(), QByteArray("[]"));
    // Neither the count of waiting captures, nor the notice, nor the outbox.
    QCOMPARE(rig.model->waiting(), 1);
    QCOMPARE(rig.model->noticeText(), QStringLiteral("kept"));
    QCOMPARE(rig.services->outbox.entries().size(), 1);
}

void TestAppModel::signedIn_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("session stored") << true;
    QTest::newRow("session cannot be stored") << false;
}

// Signing in stores the session first and goes on only if that worked. The order matters: captures
// sent or data loaded under a session that cannot be kept would belong to nobody after the next
// start.
void TestAppModel::signedIn()
{
    QFETCH(bool, kept);
    AppRig rig;
    rig.startSignedOut();
    QTRY_COMPARE(rig.clock.pending(), 2);
    rig.keepCapture(QStringLiteral("c1"));
    rig.model->setNotice(QStringLiteral("That sign-in link has expired. Ask for a new code."));
    rig.tokens->failSaves = !kept;
    // The refresh and the capture post are scripted in both rows, so in the failing row the lack
    // of calls comes from the model stopping and not from missing answers.
    rig.answerRefresh(fixtures::me(QStringLiteral("u2")));
    rig.transport->on(QStringLiteral("POST v1/capture"),
                      {200, captureResult(fixtures::save("s9"), QStringLiteral("j1"))});

    const bool result = run(rig.model->signedIn(AppRig::auth(QStringLiteral("u2"))));
    QCOMPARE(result, kept);
    if (!kept) {
        // Nobody is shown as signed in with a session that is already lost.
        QVERIFY(!rig.model->isSignedIn());
        QCOMPARE(rig.model->noticeText(), AppModel::sessionNotKeptText());
        QVERIFY(rig.api->calls().isEmpty());
        QCOMPARE(rig.transport->count(QStringLiteral("POST v1/capture")), 1);
        return;
    }
    QCOMPARE(rig.model->user()->id, QStringLiteral("u2"));
    QCOMPARE(rig.tokens->session->refreshToken, QStringLiteral("r-u2"));
    QVERIFY(!rig.model->notice());
    // Captures queued while signed out go up at once, then everything reloads.
    QCOMPARE(rig.transport->count(QStringLiteral("POST v1/capture")), 2);
    QCOMPARE(rig.model->waiting(), 0);
    QVERIFY(rig.refreshes() >= 1);
    QCOMPARE(rig.model->store().me()->user.id, QStringLiteral("u2"));
}

void TestAppModel::signOut_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("told");
    QTest::newRow("the service is told") << "session" << true;
    QTest::newRow("the service cannot be reached") << "unreachable" << true;
    QTest::newRow("no stored session") << "none" << false;
}

// Telling the service is best effort. In all three rows the local result is the same: no session,
// no store content, an empty projects file.
void TestAppModel::signOut()
{
    QFETCH(QString, situation);
    QFETCH(bool, told);
    AppRig rig;
    rig.startSignedIn(fixtures::me(), {fixtures::project(QStringLiteral("p1"))},
                      fixtures::saves(QStringLiteral("s"), 1, 2));
    QCOMPARE(projectIds(rig.projectsFile()), QStringList{QStringLiteral("p1")});
    if (situation == QLatin1String("unreachable"))
        rig.transport->on(QStringLiteral("POST v1/auth/signout"), RouteTransport::Answer::none());
    // Takes the stored session away behind the model's back. The model still shows a person signed
    // in, but there is no refresh token to send, so no request goes out.
    if (situation == QLatin1String("none"))
        rig.tokens->session.reset();

    run(rig.model->signOut());
    QCOMPARE(rig.transport->count(QStringLiteral("POST v1/auth/signout")), told ? 1 : 0);
    if (told)
        QVERIFY(rig.transport->requests.last().body->contains("\"r-u1\""));
    QVERIFY(!rig.tokens->session);
    QVERIFY(!rig.model->isSignedIn());
    QVERIFY(!rig.model->store().me());
    QVERIFY(rig.model->recentSaves().isEmpty());
    QCOMPARE(rig.projectsFile(), QByteArray("[]"));
}

void TestAppModel::deleteAccount_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("deleted") << 204;
    QTest::newRow("refused") << 500;
}

// The local data may go only once the service has confirmed the deletion. On a 500 the error
// reaches the caller as an APIError and the session, the user and the projects file stay as they
// were.
void TestAppModel::deleteAccount()
{
    QFETCH(int, status);
    AppRig rig;
    rig.startSignedIn(fixtures::me(), {fixtures::project(QStringLiteral("p1"))});
    rig.transport->on(QStringLiteral("DELETE v1/me"),
                      {status, status == 204 ? QByteArray() : R"({"error":{"code":"INTERNAL","message":"no"}})"});
    // Built before the call because success clears the stored session, and reading the token
    // afterwards would dereference an empty optional.
    const QByteArray bearer = "Bearer " + rig.tokens->session->accessToken.toLatin1();

    std::optional<APIError> failure;
    try {
        run(rig.model->deleteAccount());
    } catch (const APIError &e) {
        failure = e;
    }
    QCOMPARE(rig.transport->count(QStringLiteral("DELETE v1/me")), 1);
    QCOMPARE(rig.transport->requests.last().header("Authorization"), std::optional<QByteArray>(bearer));
    if (status == 500) {
        QVERIFY(failure);
        QCOMPARE(failure->status(), 500);
        QVERIFY(rig.model->isSignedIn());
        QVERIFY(rig.tokens->session);
        QCOMPARE(projectIds(rig.projectsFile()), QStringList{QStringLiteral("p1")});
        return;
    }
    QVERIFY(!failure);
    QVERIFY(!rig.model->isSignedIn());
    QVERIFY(!rig.tokens->session);
    QCOMPARE(rig.projectsFile(), QByteArray("[]"));
    // Deleting the account is not a sign-out: the service is not asked for one.
    QCOMPARE(rig.transport->count(QStringLiteral("POST v1/auth/signout")), 0);
}

// The rows differ in two things: whether the result has a job id, and whether the library holds
// the save already. With a job id a new save goes on top; without one a held save is updated in
// place and an unknown one is not inserted. Only saved outcomes reload me.
void TestAppModel::captured_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("library");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("meLoads");
    QTest::addColumn<int>("projectLoads"); // the projects' counts follow
    QTest::newRow("saved, read by the service") << "job" << QStringList{"new", "s1", "s2"} << "Save s1" << 1 << 0;
    QTest::newRow("saved into a project") << "project" << QStringList{"new", "s1", "s2"} << "Save s1" << 1 << 1;
    QTest::newRow("saved, known already") << "existing" << QStringList{"s1", "s2"} << "Changed" << 1 << 0;
    QTest::newRow("saved, not held") << "elsewhere" << QStringList{"s1", "s2"} << "Save s1" << 1 << 0;
    QTest::newRow("queued") << "queued" << QStringList{"s1", "s2"} << "Save s1" << 0 << 0;
    QTest::newRow("failed") << "failed" << QStringList{"s1", "s2"} << "Save s1" << 0 << 0;
}

void TestAppModel::captured()
{
    QFETCH(QString, outcome);
    QFETCH(QStringList, library);
    QFETCH(QString, title);
    QFETCH(int, meLoads);
    QFETCH(int, projectLoads);
    AppRig rig;
    rig.startSignedIn(fixtures::me(), {}, fixtures::saves(QStringLiteral("s"), 1, 2));
    // Leaves one capture in the outbox that has nothing to do with the outcome passed in, so the
    // recount must give 1 in every row.
    rig.keepCapture(QStringLiteral("c1"));
    const int before = rig.api->count(QStringLiteral("me"));
    // refreshes() serves here as the count of project loads, which the row for a save in a project
    // expects to grow by one.
    const int projectsBefore = rig.refreshes();

    // The failed row has no branch below and uses this initial value.
    CaptureOutcome value = CaptureOutcome::failed(QStringLiteral("no"));
    if (outcome == QLatin1String("job")) {
        value = CaptureOutcome::saved(CaptureResult{QStringLiteral("j1"), fixtures::save(QStringLiteral("new"))});
    } else if (outcome == QLatin1String("project")) {
        value = CaptureOutcome::saved(
            CaptureResult{QStringLiteral("j1"), fixtures::save(QStringLiteral("new"), QStringLiteral("p1"))});
    } else if (outcome == QLatin1String("existing")) {
        Save changed = fixtures::save(QStringLiteral("s1"));
        changed.title = QStringLiteral("Changed");
        value = CaptureOutcome::saved(CaptureResult{std::nullopt, changed});
    } else if (outcome == QLatin1String("elsewhere")) {
        value = CaptureOutcome::saved(CaptureResult{std::nullopt, fixtures::save(QStringLiteral("other"))});
    } else if (outcome == QLatin1String("queued")) {
        value = CaptureOutcome::queued(APIError::networkFailure());
    }
    run(rig.model->captured(value));
    // Recounted every time, whatever became of the capture.
    QCOMPARE(rig.model->waiting(), 1);
    QCOMPARE(fixtures::ids(rig.model->recentSaves()), library);
    QCOMPARE(rig.model->store().save(QStringLiteral("s1"))->title, title);
    QCOMPARE(rig.api->count(QStringLiteral("me")) - before, meLoads);
    QCOMPARE(rig.refreshes() - projectsBefore, projectLoads);
}

// Uses the model only through the CaptureHost interface, the way a capture form does, and checks
// that its calls reach the same store and services as the model's own.
void TestAppModel::captureHost()
{
    AppRig rig;
    CaptureHost &host = *rig.model;
    QVERIFY(host.projects().isEmpty());
    QCOMPARE(&host.services(), rig.services.get());
    rig.startSignedIn(fixtures::me(), {fixtures::project(QStringLiteral("p1"))},
                      fixtures::saves(QStringLiteral("s"), 1, 3));
    QCOMPARE(fixtures::ids(host.projects()), QStringList{QStringLiteral("p1")});

    Save changed = fixtures::save(QStringLiteral("s2"));
    changed.title = QStringLiteral("Read");
    host.saveChanged(changed);
    QCOMPARE(rig.model->store().save(QStringLiteral("s2"))->title, QStringLiteral("Read"));
    // A changed save that the library does not hold is ignored, so the list stays at three.
    host.saveChanged(fixtures::save(QStringLiteral("elsewhere")));
    QCOMPARE(rig.model->recentSaves().size(), 3);
    // Put into a project by the capture form: the projects' counts follow.
    const int projectLoads = rig.refreshes();
    host.saveChanged(fixtures::save(QStringLiteral("s3"), QStringLiteral("p1")));
    QTRY_COMPARE(rig.refreshes(), projectLoads + 1);
    // The same change again: s3 is already in p1, so no project count can have moved and no second
    // load is made.
    host.saveChanged(fixtures::save(QStringLiteral("s3"), QStringLiteral("p1")));
    QCOMPARE(rig.refreshes(), projectLoads + 1);

    const int meLoads = rig.api->count(QStringLiteral("me"));
    // Removing a save drops it from the list immediately, while the reload of me follows later,
    // hence the QTRY_COMPARE.
    host.saveRemoved(QStringLiteral("s1"));
    QCOMPARE(fixtures::ids(rig.model->recentSaves()), (QStringList{QStringLiteral("s2"), QStringLiteral("s3")}));
    QTRY_COMPARE(rig.api->count(QStringLiteral("me")), meLoads + 1);

    // A capture through the host lands in the library at once.
    rig.transport->on(QStringLiteral("POST v1/capture"),
                      {200, captureResult(fixtures::save("s9"), QStringLiteral("j9"))});
    LinkCapture capture;
    capture.url = QStringLiteral("https://example.com/s9");
    capture.clientId = QStringLiteral("client-9");
    // No call to captured() follows: captureLink by itself puts the delivered save on top of the
    // library and leaves nothing waiting.
    const CaptureOutcome outcome = run(host.captureLink(capture));
    QCOMPARE(outcome.kind, CaptureOutcome::Kind::Saved);
    QCOMPARE(rig.model->recentSaves().first().id, QStringLiteral("s9"));
    QCOMPARE(rig.model->waiting(), 0);
}

void TestAppModel::destroyedMidRefreshChangesNothing_data()
{
    QTest::addColumn<QString>("task");
    QTest::newRow("the start's refresh") << "start";
    QTest::newRow("the timed refresh") << "timer";
    QTest::newRow("the wake's refresh") << "wake";
    QTest::newRow("the sign-in's refresh") << "sign-in";
}

// The model destroyed while its refresh waits for the store: the store ends
// that wait as it goes, while the model's other members are already gone, and
// the task then touches nothing (no user, look, projects file or timer) and
// keeps nothing (the sanitizer's leak check).
void TestAppModel::destroyedMidRefreshChangesNothing()
{
    QFETCH(QString, task);
    AppRig rig;
    if (task == QLatin1String("start")) {
        rig.tokens->session = AppRig::session();
        run(rig.model->start());
    } else if (task == QLatin1String("sign-in")) {
        rig.startSignedOut();
        QTRY_COMPARE(rig.clock.pending(), 2);
        // The returned task is dropped and not passed to run(), since the refresh inside it is to
        // stay unfinished; the test goes on while it is suspended.
        rig.model->signedIn(AppRig::auth(QStringLiteral("u1")));
    } else {
        rig.startSignedIn();
        QTRY_COMPARE(rig.clock.pending(), 2);
        // startSignedIn has scripted answers for the refresh, so they must be held back or the
        // next refresh would finish at once.
        rig.holdRefresh();
        if (task == QLatin1String("timer"))
            rig.clock.advance(AppModel::refreshInterval);
        else
            Q_EMIT rig.events.woke();
    }
    // The person and the projects are in; the digest and the library are not.
    QTRY_COMPARE(rig.api->waiting(QStringLiteral("me")).size(), 1);
    // The local look is light and the answer below says dark, so a task that went on after the
    // model's end would show in the preferences and in the appearance.
    rig.model->setLocalAppearance(QStringLiteral("light"));
    Me me = fixtures::me();
    me.user.name = QStringLiteral("Ada L.");
    me.user.appearance = QStringLiteral("dark");
    rig.api->next(QStringLiteral("me"))->answer(me);
    rig.api->next(QStringLiteral("projects"))->answer(QList<Project>{fixtures::project(QStringLiteral("p9"))});
    // Two calls left open keep the refresh suspended, with data already in the store that it has
    // not yet applied to the user, the look or the projects file.
    QCOMPARE(rig.api->waiting().size(), 2);
    QSignalSpy users(rig.model.get(), &AppModel::userChanged);
    const QByteArray projectsFile = rig.projectsFile();
    // In the start row this is 0, as the timers wait for the first refresh; a task resumed by the
    // destruction must not start them after all.
    const int timers = rig.clock.pending();

    rig.actions.reset();
    rig.model.reset();
    // Lets anything still queued run before the checks, so that a late continuation would be
    // noticed.
    QCoreApplication::processEvents();
    QCOMPARE(users.size(), 0);
    QCOMPARE(rig.services->defaults().value(QStringLiteral("appearance")).toString(), QStringLiteral("light"));
    QCOMPARE(rig.appearance->appearance(), QStringLiteral("light"));
    QCOMPARE(rig.projectsFile(), projectsFile);
    QCOMPARE(rig.clock.pending(), timers);
}

// Supplies main(), with the application object and event loop that the QTRY macros and the queued
// work depend on.
QTEST_MAIN(TestAppModel)
#include "tst_app_core_model.moc"
