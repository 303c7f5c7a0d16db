// The store's state, lookups and loads: phases, freshness, in-flight keys,
// generations, paging and the full refresh, against a scripted service.

#include "StoreFixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace fixtures;

// Drives a LibraryStore against a scripted service and a clock that moves only when a test
// advances it. A test builds its own Bench, seeds state straight into the store or runs loads,
// then checks what the store shows. Service calls with a standing reply finish inside the load
// call, while calls without one stay waiting until the test picks them with next() and answers or
// fails them. That gap lets tests look at a load while it is under way, so the order of starting,
// checking and answering matters. The tables and helper parsers lower down feed the data-driven
// tests.
Q_DECLARE_METATYPE(LoadPhase::Kind)

namespace {

// The library filters in the text form the scripted service logs as the first argument of a saves
// call. refreshAllOrder builds its expected log from it.
const QString library = LibraryStore::filtersKey(SaveFilters::library());

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in `_data` is run before its
// namesake and supplies the rows it is repeated for, so the two must be renamed together.
class tst_StoreLoading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookups();
    void remindersOn_data();
    void remindersOn();
    void resetEmptiesEverythingAtOnce();
    void notifiesOnlyOnChange();
    void phaseEquality();

    void phaseSequences_data();
    void phaseSequences();
    void failureOtherThanServiceEndsFailed_data();
    void failureOtherThanServiceEndsFailed();
    void freshness();
    void identicalLoadsDoNotOverlap();
    void forcedDigestLoadRunsAfterTheOneUnderWay();
    void lateAnswersAfterResetAreDropped();
    void answersShowLocalEdits();
    void projectsKeepUnconfirmedOnes();
    void projectPages();
    void paging();
    void loadAllPagesUntilBound();
    void loadAllStopsOnUselessPages_data();
    void loadAllStopsOnUselessPages();
    void refreshAllOrder();
    void refreshKeepsLoadedPages_data();
    void refreshKeepsLoadedPages();
    void suggestionsFailureKeepsOld();
};

// The sources are added from weakest to strongest: the same id is read again after a stronger
// source arrives, so a changed answer shows which one wins. Reordering the seeds would lose that.
void tst_StoreLoading::lookups()
{
    Bench b;
    const SaveFilters buy = filters(std::nullopt, Intent::Buy);
    // An unknown list is empty and idle, and is not stored.
    const SaveList unknown = b.store.list(buy);
    QVERIFY(unknown.items.isEmpty());
    QCOMPARE(unknown.phase.kind(), LoadPhase::Idle);
    QVERIFY(!unknown.loadedAt);
    QVERIFY(b.store.lists().isEmpty());

    // A project only on a cached page is found; one in both comes from `projects`.
    Project onPage = project(QStringLiteral("p1"), QStringLiteral("Page copy"));
    // Seeded before any project list exists, so the first lookup of p1 can only be served by the
    // page. The last argument holds the page's next steps, which is where s-next must be found
    // later.
    b.seedPage(onPage, {save(QStringLiteral("s-item"), QStringLiteral("p1"))},
               {save(QStringLiteral("s-next"), QStringLiteral("p1"))});
    QCOMPARE(b.store.project(QStringLiteral("p1"))->name, QStringLiteral("Page copy"));
    b.seedProjects({project(QStringLiteral("p1"), QStringLiteral("List copy"))});
    QCOMPARE(b.store.project(QStringLiteral("p1"))->name, QStringLiteral("List copy"));
    QVERIFY(!b.store.project(QStringLiteral("p9")));

    // Saves: found on a page's next steps and among the picks; the cache wins
    // over lists, and an edit under way wins over everything.
    QCOMPARE(b.store.save(QStringLiteral("s-next"))->id, QStringLiteral("s-next"));
    Save pick = save(QStringLiteral("s-pick"));
    // An outcome marks this pick as answered. Of the three picks in the digest only s-open1 and
    // s-open2 have none, so the open count is 2.
    pick.outcome = QStringLiteral("yes");
    b.seedDigest(readyDigest({pick, save(QStringLiteral("s-open1")), save(QStringLiteral("s-open2"))}));
    QCOMPARE(b.store.save(QStringLiteral("s-pick"))->id, QStringLiteral("s-pick"));
    QCOMPARE(b.store.openPickCount(), 2);

    Save listed = save(QStringLiteral("s1"));
    listed.title = QStringLiteral("listed");
    b.seedList(SaveFilters::library(), {listed});
    Save cached = listed;
    cached.title = QStringLiteral("cached");
    b.store.upsert(cached);
    QCOMPARE(b.store.save(QStringLiteral("s1"))->title, QStringLiteral("cached"));

    // An empty handler leaves the call waiting, so the edit below never completes and its title
    // stays a local change on top of the cached copy.
    b.api->on(QStringLiteral("patchSave"), {});
    SavePatch retitle;
    retitle.title = QStringLiteral("editing");
    auto edit = b.store.patchSave(QStringLiteral("s1"), retitle);
    QCOMPARE(b.store.save(QStringLiteral("s1"))->title, QStringLiteral("editing"));
    QVERIFY(!b.store.save(QStringLiteral("nowhere")));

    // A digest without picks replaces the earlier one, and the count drops from 2 to 0 with it.
    b.seedDigest(emptyDigest());
    QCOMPARE(b.store.openPickCount(), 0);
}

void tst_StoreLoading::remindersOn_data()
{
    QTest::addColumn<bool>("hasMe");
    QTest::addColumn<bool>("hasPrefs");
    QTest::addColumn<QString>("nudges");
    QTest::addColumn<int>("notifyReminders"); // -1: no switches
    QTest::addColumn<bool>("expected");

    // With no account or no settings there is nothing to say otherwise, so reminders count as on.
    QTest::newRow("no account yet") << false << false << QString() << -1 << true;
    QTest::newRow("no settings") << true << false << QString() << -1 << true;
    // When the switch exists it decides alone, in both directions: on beats nudges "off" here, and
    // off beats "gentle" in the next row.
    QTest::newRow("switch on, nudges off") << true << true << QStringLiteral("off") << 1 << true;
    QTest::newRow("switch off, nudges gentle") << true << true << QStringLiteral("gentle") << 0 << false;
    // Without switches the nudges text decides, and only the exact lower-case "off" turns
    // reminders off; the next row shows that "Off" does not.
    QTest::newRow("nudges off") << true << true << QStringLiteral("off") << -1 << false;
    QTest::newRow("nudges Off is not off") << true << true << QStringLiteral("Off") << -1 << true;
}

void tst_StoreLoading::remindersOn()
{
    QFETCH(bool, hasMe);
    QFETCH(bool, hasPrefs);
    QFETCH(QString, nudges);
    QFETCH(int, notifyReminders);
    QFETCH(bool, expected);

    Bench b;
    if (hasMe) {
        Me m = me();
        if (hasPrefs) {
            Prefs prefs{1, 9, nudges, std::nullopt};
            // A negative value leaves the switches absent, so the nudges text is consulted.
            // Otherwise 1 means on and 0 off, and the other four switches stay true so that only
            // this one can change the result.
            if (notifyReminders >= 0)
                prefs.notify = NotifyPrefs{true, notifyReminders == 1, true, true, true};
            m.user.prefs = prefs;
        }
        b.seedMe(m);
    }
    QCOMPARE(b.store.remindersOn(), expected);
}

// Fills the store from several sides first, since an empty container after the reset proves
// nothing unless it held something before.
void tst_StoreLoading::resetEmptiesEverythingAtOnce()
{
    Bench b;
    b.seedMe(me());
    b.seedProjects({project(QStringLiteral("p1"))});
    b.seedList(SaveFilters::library(), {save(QStringLiteral("s1"))});
    b.seedPage(project(QStringLiteral("p1")), {save(QStringLiteral("s2"), QStringLiteral("p1"))});
    b.seedDigest(readyDigest({save(QStringLiteral("s3"))}));
    b.store.upsert(save(QStringLiteral("s4")));
    // A setting rather than account data: it must still read 30 after the reset.
    b.store.setStaleAfter(30);
    // The delete is left unanswered, so at the time of the reset s1 is still marked deleted and
    // the change is still under way.
    b.api->on(QStringLiteral("deleteSave"), {});
    auto pendingDelete = b.store.deleteSave(QStringLiteral("s1"));
    QVERIFY(b.store.deleted().contains(QStringLiteral("s1")));
    QCOMPARE(b.store.userId(), QStringLiteral("u1"));

    // A screen reading the store from any notification sees it whole.
    bool sawHalf = false;
    // The store and this object live on one thread, so the slot runs inside reset() at the moment
    // a signal is emitted. The |= keeps a single bad sight even if later signals find the store
    // empty. Emitting a signal before projects, lists and digest are cleared would set it.
    auto check = [&] {
        sawHalf |= b.store.projects().has_value() || !b.store.lists().isEmpty() || b.store.digest().has_value();
    };
    connect(&b.store, &LibraryStore::meChanged, this, check);
    connect(&b.store, &LibraryStore::userIdChanged, this, check);
    // Read before the reset, because the check is on the step: exactly one generation further.
    const qint64 before = b.store.generation();
    b.store.reset();

    QVERIFY(!sawHalf);
    QCOMPARE(b.store.generation(), before + 1);
    QVERIFY(!b.store.me());
    QVERIFY(!b.store.userId());
    QVERIFY(!b.store.projects());
    QVERIFY(!b.store.digest());
    // Phases must return to Idle along with the data, or the next account's first load would not
    // start from an initial phase. Taking addresses works because the accessors return references
    // into the store.
    for (const LoadPhase *phase : {&b.store.mePhase(), &b.store.projectsPhase(), &b.store.digestPhase()})
        QCOMPARE(phase->kind(), LoadPhase::Idle);
    QVERIFY(b.store.lists().isEmpty());
    QVERIFY(b.store.projectPages().isEmpty());
    QVERIFY(b.store.saveCache().isEmpty());
    QVERIFY(b.store.reading().isEmpty());
    QVERIFY(b.store.deleted().isEmpty());
    QVERIFY(b.store.pending().isEmpty());
    QVERIFY(b.store.inFlight().isEmpty());
    QCOMPARE(b.store.staleAfter(), 30.0);
}

void tst_StoreLoading::notifiesOnlyOnChange()
{
    Bench b;
    // A standing answer lets loadMe finish before it returns, so the signal counts can be read on
    // the next line without waiting.
    b.api->always(QStringLiteral("me"), me());
    QSignalSpy meSpy(&b.store, &LibraryStore::meChanged);
    QSignalSpy phaseSpy(&b.store, &LibraryStore::mePhaseChanged);
    b.store.loadMe(true);
    QCOMPARE(meSpy.count(), 1);
    // Spy counts add up over the test: two phase changes for the first load, then two more for the
    // second, which makes 4 below. The account count stays at 1 because the second answer equals
    // the first.
    QCOMPARE(phaseSpy.count(), 2); // loading, loaded
    b.store.loadMe(true);
    QCOMPARE(meSpy.count(), 1); // an equal record tells nobody
    QCOMPARE(phaseSpy.count(), 4); // refreshing, loaded

    // Storing a list back always tells, even unchanged.
    b.seedList(SaveFilters::library(), {save(QStringLiteral("s1"))});
    // Created after the seed, so that storing the list in the setup is not counted and the single
    // signal comes from the upsert.
    QSignalSpy listSpy(&b.store, &LibraryStore::listChanged);
    b.store.upsert(save(QStringLiteral("s1")));
    QCOMPARE(listSpy.count(), 1);
}

void tst_StoreLoading::phaseEquality()
{
    QVERIFY(LoadPhase(LoadPhase::Loaded) == LoadPhase(LoadPhase::Loaded));
    QVERIFY(!(LoadPhase(LoadPhase::Loaded) == LoadPhase(LoadPhase::Refreshing)));
    // Same status and code, different message: two failures are equal only if their errors are
    // equal in full. phaseSequences relies on this when it compares a whole failed phase.
    QVERIFY(!(LoadPhase::failed(error(500, QStringLiteral("X"), QStringLiteral("a")))
              == LoadPhase::failed(error(500, QStringLiteral("X"), QStringLiteral("b")))));
    QVERIFY(LoadPhase::failed(error(500, QStringLiteral("X"))) == LoadPhase::failed(error(500, QStringLiteral("X"))));
    // Idle and Loading are the phases before a first result, while Refreshing means that earlier
    // data is on hand. A screen can use this to choose between a placeholder and the old content.
    QVERIFY(LoadPhase().isInitial());
    QVERIFY(LoadPhase(LoadPhase::Loading).isInitial());
    QVERIFY(!LoadPhase(LoadPhase::Refreshing).isInitial());
}

// Each load, driven through first load, forced reload and failure; `phase`
// reads the target's phase and `hasData` whether earlier data is still there.
struct LoadCase
{
    // Name of the service call. It serves both as the row's name and as the key for picking the
    // waiting call, so it must match what the scripted service records.
    QString op;
    // Forced in each case, because the second and third loads come while the data is still fresh
    // and would otherwise not reach the service.
    std::function<QCoro::Task<>(LibraryStore &)> load;
    std::function<LoadPhase(const LibraryStore &)> phase;
    std::function<bool(const LibraryStore &)> hasData;
    // Completes a waiting call with a value of the type that operation returns, so a load and its
    // answer have to be changed as a pair.
    std::function<void(FakeStoreAPI::Call &)> answer;
};

// Built anew on each call. The data slot stores only positions in this list, so the order must be
// the same for both callers. The lambdas outlive this function, which is why p1 is captured by
// value.
static QList<LoadCase> loadCases()
{
    const Project p1 = project(QStringLiteral("p1"));
    return {
        {QStringLiteral("me"), [](LibraryStore &s) { return s.loadMe(true); },
         [](const LibraryStore &s) { return s.mePhase(); }, [](const LibraryStore &s) { return s.me().has_value(); },
         [](FakeStoreAPI::Call &c) { c.answer(me()); }},
        {QStringLiteral("projects"), [](LibraryStore &s) { return s.loadProjects(true); },
         [](const LibraryStore &s) { return s.projectsPhase(); },
         [](const LibraryStore &s) { return s.projects().has_value(); },
         [p1](FakeStoreAPI::Call &c) { c.answer(QList<Project>{p1}); }},
        {QStringLiteral("digest"), [](LibraryStore &s) { return s.loadDigest(true); },
         [](const LibraryStore &s) { return s.digestPhase(); },
         [](const LibraryStore &s) { return s.digest().has_value(); },
         [](FakeStoreAPI::Call &c) { c.answer(readyDigest({save(QStringLiteral("s1"))})); }},
        {QStringLiteral("saves"), [](LibraryStore &s) { return s.loadList(SaveFilters::library(), true); },
         [](const LibraryStore &s) { return s.list(SaveFilters::library()).phase; },
         [](const LibraryStore &s) { return !s.list(SaveFilters::library()).items.isEmpty(); },
         [](FakeStoreAPI::Call &c) { c.answer(page({save(QStringLiteral("s1"))})); }},
        {QStringLiteral("project"), [](LibraryStore &s) { return s.loadProject(QStringLiteral("p1"), true); },
         [](const LibraryStore &s) {
             // Before the first load there is no entry for p1, and a default phase, which is Idle,
             // stands in for it. The other cases can read a phase at once because the store has
             // one even when nothing was loaded.
             return s.projectPages().find(QStringLiteral("p1")) ? s.projectPages().find(QStringLiteral("p1"))->phase
                                                                : LoadPhase();
         },
         [](const LibraryStore &s) {
             const ProjectPage *page = s.projectPages().find(QStringLiteral("p1"));
             // False for a missing page as well as for an empty one. The page answer therefore
             // carries one save, or the check after loading could not pass.
             return page && !page->items.isEmpty();
         },
         [p1](FakeStoreAPI::Call &c) { c.answer(detail(p1, {save(QStringLiteral("s1"), QStringLiteral("p1"))})); }},
    };
}

void tst_StoreLoading::phaseSequences_data()
{
    // Rows carry a position because a test column needs a type known to Qt's meta-type system,
    // which a struct of std::function members is not.
    QTest::addColumn<int>("index");
    const auto cases = loadCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(cases[i].op)) << i;
}

void tst_StoreLoading::phaseSequences()
{
    QFETCH(int, index);
    const LoadCase c = loadCases()[index];
    Bench b;

    QCOMPARE(c.phase(b.store).kind(), LoadPhase::Idle);
    // The load runs as far as its service call and then waits, so Loading can be seen on the next
    // line.
    auto first = c.load(b.store);
    QCOMPARE(c.phase(b.store).kind(), LoadPhase::Loading);
    QVERIFY(c.phase(b.store).isInitial());
    // Answering resumes the load at once; by the time this returns the phase and the data are
    // stored.
    c.answer(*b.api->next(c.op));
    QCOMPARE(c.phase(b.store).kind(), LoadPhase::Loaded);
    QVERIFY(c.hasData(b.store));

    auto second = c.load(b.store);
    // The same load now reports Refreshing rather than Loading, because the first one left data
    // behind.
    QCOMPARE(c.phase(b.store).kind(), LoadPhase::Refreshing);
    QVERIFY(!c.phase(b.store).isInitial());
    c.answer(*b.api->next(c.op));
    QCOMPARE(c.phase(b.store).kind(), LoadPhase::Loaded);

    // A failure keeps what was there beside the error.
    auto third = c.load(b.store);
    const APIError offline = APIError::networkFailure();
    b.api->next(c.op)->fail(offline);
    QCOMPARE(c.phase(b.store), LoadPhase::failed(offline));
    QVERIFY(c.hasData(b.store));
    // The key has to be released on failure too. A key left behind would make later loads of the
    // same target return without asking the service.
    QVERIFY(b.store.inFlight().isEmpty());
}

void tst_StoreLoading::failureOtherThanServiceEndsFailed_data()
{
    QTest::addColumn<bool>("nextPage");
    QTest::newRow("first page") << false;
    QTest::newRow("next page") << true;
}

// The service throws something other than an APIError. The load must still turn it into a Failed
// phase, with the code UNKNOWN, rather than stay in Loading or LoadingMore for good.
void tst_StoreLoading::failureOtherThanServiceEndsFailed()
{
    QFETCH(bool, nextPage);
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    // A next page is only asked for when the list exists and has a cursor, so that row needs both
    // before loadMore will make a call.
    if (nextPage)
        b.seedList(lib, {save(QStringLiteral("s1"))}, QStringLiteral("c1"));
    auto load = nextPage ? b.store.loadMore(lib) : b.store.loadList(lib, true);
    // The session's keychain failed while the token was fetched.
    b.api->next(QStringLiteral("saves"))->fail(std::runtime_error("keychain locked"));
    const LoadPhase phase = b.store.list(lib).phase;
    QCOMPARE(phase.kind(), LoadPhase::Kind::Failed);
    QCOMPARE(phase.error()->code(), QStringLiteral("UNKNOWN"));
    QVERIFY(b.store.inFlight().isEmpty());
}

void tst_StoreLoading::freshness()
{
    Bench b;
    // The account loads again without force only after a failure.
    b.api->always(QStringLiteral("me"), me());
    // Unforced, yet it loads, because there is no account so far. An hour later the same call does
    // nothing, though a list would long be stale by then: the account does not age.
    b.store.loadMe(false);
    b.advance(3600);
    b.store.loadMe(false);
    QCOMPARE(b.api->count(QStringLiteral("me")), 1);
    b.api->alwaysFail(QStringLiteral("me"), APIError::networkFailure());
    b.store.loadMe(true);
    QVERIFY(b.store.mePhase().isFailed());
    b.store.loadMe(false);
    // The three calls are the first load, the forced one that failed, and this unforced one, which
    // was let through because the phase was Failed.
    QCOMPARE(b.api->count(QStringLiteral("me")), 3);

    // A list is fresh for 59 s, stale at 60 s.
    const SaveFilters lib = SaveFilters::library();
    b.api->always(QStringLiteral("saves"), page({save(QStringLiteral("s1"))}));
    b.store.loadList(lib, false);
    // Just inside the limit. The further second below brings the age to exactly 60 s, which
    // already counts as stale, so the comparison must be strict.
    b.advance(59);
    b.store.loadList(lib, false);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 1);
    b.advance(1);
    // Replaces the standing answer with none, so the second load stays under way and its
    // Refreshing phase can be seen.
    b.api->on(QStringLiteral("saves"), {});
    auto load = b.store.loadList(lib, false);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 2);
    QCOMPARE(b.store.list(lib).phase.kind(), LoadPhase::Refreshing);
    // A load time in the future counts as fresh.
    QVERIFY(b.store.isFresh(b.clock.addSecs(10)));
    // Something that was never loaded has no load time and can't be fresh, so an unforced load
    // goes ahead.
    QVERIFY(!b.store.isFresh(std::nullopt));
}

void tst_StoreLoading::identicalLoadsDoNotOverlap()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    auto first = b.store.loadList(lib, true);
    // Turned away although it is forced: force skips the freshness check, not the in-flight check.
    // Only the digest treats a forced duplicate differently.
    auto second = b.store.loadList(lib, true);
    QVERIFY(second.isReady()); // returned at once
    QCOMPARE(b.api->count(QStringLiteral("saves")), 1);
    // A first-page and a next-page load of one list have their own keys; other
    // filters too.
    auto other = b.store.loadList(filters(QStringLiteral("p1")), true);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 2);

    // Two saves calls are waiting here, so the first is picked by position. Its answer must end
    // `first` and fill the library list while the load for p1 keeps waiting.
    b.api->calls(QStringLiteral("saves"))[0]->answer(page({save(QStringLiteral("s1"))}));
    QVERIFY(first.isReady());
    QCOMPARE(ids(b.store.list(lib).items), QStringList{QStringLiteral("s1")});
    // Once it ended, the same load may run again.
    auto third = b.store.loadList(lib, true);
    // Three calls in all: the first library load, the one for p1, and this repeat, which is
    // allowed since the key was released when the first load ended.
    QCOMPARE(b.api->count(QStringLiteral("saves")), 3);
}

// A digest under way may have been worked out before the change that made a caller force a reload,
// so dropping the forced request would leave an outdated digest. The request is remembered and
// served by one more call.
void tst_StoreLoading::forcedDigestLoadRunsAfterTheOneUnderWay()
{
    Bench b;
    auto first = b.store.loadDigest(true);
    // Not forced: nothing more. Forced (twice): one more load, once the one
    // under way has ended, and both callers wait for it.
    auto plain = b.store.loadDigest(false);
    QVERIFY(plain.isReady());
    auto again = b.store.loadDigest(true);
    auto twice = b.store.loadDigest(true);
    QVERIFY(!again.isReady());
    // The forced requests are only noted. No second call starts beside the first, so an older
    // answer can't arrive after a newer one.
    QCOMPARE(b.api->count(QStringLiteral("digest")), 1);

    // The answer under way still says three saves are needed.
    b.api->next(QStringLiteral("digest"))->answer(emptyDigest());
    QCOMPARE(b.api->count(QStringLiteral("digest")), 2);
    // The load under way runs the follow-up itself, so even its original caller waits until the
    // newer digest is in.
    QVERIFY(!first.isReady());
    QVERIFY(!again.isReady());
    // Refreshing, not Loading, because the first answer has already been stored, even though it
    // holds no picks.
    QCOMPARE(b.store.digestPhase().kind(), LoadPhase::Refreshing);

    b.api->next(QStringLiteral("digest"))->answer(readyDigest({save(QStringLiteral("s1"))}));
    QVERIFY(first.isReady());
    QVERIFY(again.isReady());
    QVERIFY(twice.isReady());
    // This asks whether the stored digest has content, unlike the isReady() calls above, which ask
    // whether a task has ended.
    QVERIFY(b.store.digest()->isReady());
    QCOMPARE(b.store.digestPhase().kind(), LoadPhase::Loaded);
    // Two calls, not three: both forced requests were met by the same follow-up.
    QCOMPARE(b.api->count(QStringLiteral("digest")), 2);
    QVERIFY(b.store.inFlight().isEmpty());

    // A reset lets the waiting caller go, and the old answer asks for nothing more.
    auto old = b.store.loadDigest(true);
    auto waiting = b.store.loadDigest(true);
    b.store.reset();
    // Released by the reset itself, before the old call is answered. Otherwise the caller would
    // hang on a follow-up that never comes.
    QVERIFY(waiting.isReady());
    b.api->next(QStringLiteral("digest"))->answer(emptyDigest());
    QVERIFY(old.isReady());
    // Two calls from before plus the old one. The follow-up noted before the reset must not run,
    // since it would fetch for an account that is gone.
    QCOMPARE(b.api->count(QStringLiteral("digest")), 3);
    QVERIFY(!b.store.digest());

    // A store destroyed under a waiting caller lets it go too.
    auto bench = std::make_unique<Bench>();
    auto under = bench->store.loadDigest(true);
    auto left = bench->store.loadDigest(true);
    // This is the pointer's reset, which destroys the bench, not the store's reset(). Both tasks
    // must end although the call was never answered.
    bench.reset();
    QVERIFY(left.isReady());
    QVERIFY(under.isReady());
}

void tst_StoreLoading::lateAnswersAfterResetAreDropped()
{
    Bench b;
    auto projects = b.store.loadProjects(true);
    auto list = b.store.loadList(SaveFilters::library(), true);
    // This local hides the fixture function me() for the rest of the test.
    auto me = b.store.loadMe(true);
    b.store.reset();
    b.api->next(QStringLiteral("projects"))->answer(QList<Project>{project(QStringLiteral("p1"))});
    b.api->next(QStringLiteral("saves"))->answer(page({save(QStringLiteral("s1"))}));
    // A late failure is dropped like a late answer; otherwise the emptied store would show an
    // error in its account phase.
    b.api->next(QStringLiteral("me"))->fail(APIError::networkFailure());
    QVERIFY(!b.store.projects());
    QCOMPARE(b.store.projectsPhase().kind(), LoadPhase::Idle);
    QCOMPARE(b.store.mePhase().kind(), LoadPhase::Idle);
    QVERIFY(b.store.lists().isEmpty());
    QVERIFY(b.store.inFlight().isEmpty());

    // A load for the next account that began after the reset keeps its key
    // while an older one of the same kind ends.
    auto old = b.store.loadProjects(true);
    b.store.reset();
    auto fresh = b.store.loadProjects(true);
    // The older of the two waiting calls. Afterwards only the fresh one waits, and the duplicate
    // below must not add another.
    b.api->waiting(QStringLiteral("projects"))[0]->answer(QList<Project>{});
    QVERIFY(b.store.inFlight().contains(QStringLiteral("projects")));
    auto duplicate = b.store.loadProjects(true);
    QCOMPARE(b.api->waiting(QStringLiteral("projects")).size(), 1);
}

void tst_StoreLoading::answersShowLocalEdits()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    b.seedList(lib, {save(QStringLiteral("s1")), save(QStringLiteral("s2")), save(QStringLiteral("s3"))});
    b.seedDigest(readyDigest({save(QStringLiteral("s2")), save(QStringLiteral("s3"))}));
    // Neither change is confirmed while the loads below run, so the service still answers with s1
    // present and s2 under its old title.
    b.api->on(QStringLiteral("deleteSave"), {});
    b.api->on(QStringLiteral("patchSave"), {});
    auto del = b.store.deleteSave(QStringLiteral("s1"));
    SavePatch patch;
    patch.title = QStringLiteral("edited");
    auto edit = b.store.patchSave(QStringLiteral("s2"), patch);

    auto load = b.store.loadList(lib, true);
    b.api->next(QStringLiteral("saves"))
        ->answer(page({save(QStringLiteral("s1")), save(QStringLiteral("s2")), save(QStringLiteral("s3"))}));
    const QList<Save> items = b.store.list(lib).items;
    // The unconfirmed delete hides s1 and the edit is laid over s2, while s3 comes through as
    // sent. Storing the answer as it is would bring the deleted save back on screen.
    QCOMPARE(ids(items), (QStringList{QStringLiteral("s2"), QStringLiteral("s3")}));
    QCOMPARE(items[0].title, QStringLiteral("edited"));

    // A digest pick shows the edit, keeping the service's hint when the edited
    // copy has none.
    Save pick = save(QStringLiteral("s2"));
    // Only the incoming pick has a hint; the locally edited s2 has none. Replacing the pick with
    // the local copy outright would lose the labels, so title and hint come from different sides.
    pick.digest = DigestHint{QStringLiteral("why"), QStringLiteral("Did it"), QStringLiteral("Done"), std::nullopt};
    auto digest = b.store.loadDigest(true);
    b.api->next(QStringLiteral("digest"))->answer(readyDigest({save(QStringLiteral("s1")), pick}));
    const QList<Save> picks = b.store.digest()->digest()->picks;
    QCOMPARE(ids(picks), QStringList{QStringLiteral("s2")});
    QCOMPARE(picks[0].title, QStringLiteral("edited"));
    QCOMPARE(picks[0].digest->yesLabel, QStringLiteral("Did it"));
}

// The answer holds a project named Trip under a real id but none named Move. The Trip placeholder
// gives way to it, Move stays behind the service's projects, and p1 goes because the answer no
// longer lists it: two projects remain.
void tst_StoreLoading::projectsKeepUnconfirmedOnes()
{
    Bench b;
    b.seedProjects({project(QStringLiteral("p1"))});
    // Left unanswered, so both new projects exist only as placeholders with a `tmp-` id when the
    // list arrives.
    b.api->on(QStringLiteral("createProject"), {});
    auto trip
        = b.store.createProject(NewProject{QStringLiteral("Trip"), QStringLiteral("sage"), std::nullopt, std::nullopt});
    auto move
        = b.store.createProject(NewProject{QStringLiteral("Move"), QStringLiteral("sage"), std::nullopt, std::nullopt});
    auto load = b.store.loadProjects(true);
    b.api->next(QStringLiteral("projects"))
        ->answer(QList<Project>{project(QStringLiteral("p2"), QStringLiteral("Trip"))});
    const QList<Project> projects = *b.store.projects();
    QCOMPARE(projects.size(), 2);
    QCOMPARE(projects[0].id, QStringLiteral("p2"));
    QVERIFY(projects[1].id.startsWith(QStringLiteral("tmp-")));
    QCOMPARE(projects[1].name, QStringLiteral("Move"));
}

void tst_StoreLoading::projectPages()
{
    Bench b;
    // Placeholders are never fetched.
    b.store.loadProject(QStringLiteral("tmp-123"), true);
    QCOMPARE(b.api->calls().size(), 0);
    QVERIFY(b.store.projectPages().isEmpty());

    // A page answer replaces the project in the list too.
    b.seedProjects({project(QStringLiteral("p1"), QStringLiteral("Old")), project(QStringLiteral("p2"))});
    auto load = b.store.loadProject(QStringLiteral("p1"), false);
    // The page entry exists before the answer and borrows the project from the list, so a screen
    // can show its name while the items are loading.
    QCOMPARE(b.store.projectPages().find(QStringLiteral("p1"))->project->name, QStringLiteral("Old"));
    b.api->next(QStringLiteral("project"))
        ->answer(detail(project(QStringLiteral("p1"), QStringLiteral("New")),
                        {save(QStringLiteral("s1"), QStringLiteral("p1"))},
                        {save(QStringLiteral("s2"), QStringLiteral("p1"))}, QStringLiteral("c1")));
    QCOMPARE(b.store.project(QStringLiteral("p1"))->name, QStringLiteral("New"));
    QCOMPARE((*b.store.projects())[0].name, QStringLiteral("New"));
    // Project id, page size and cursor; "-" is how the scripted service writes a missing cursor.
    QCOMPARE(b.api->calls(QStringLiteral("project"))[0]->args,
             (QStringList{QStringLiteral("p1"), QStringLiteral("40"), QStringLiteral("-")}));

    // A project the service no longer has leaves every cache.
    b.seedList(filters(QStringLiteral("p1")), {});
    b.seedList(filters(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("p1")), {});
    b.seedList(filters(QStringLiteral("p2")), {});
    auto gone = b.store.loadProject(QStringLiteral("p1"), true);
    // A NOT_FOUND answer removes the project, whereas the network failure in phaseSequences keeps
    // the page and only marks it failed.
    b.api->next(QStringLiteral("project"))->fail(error(404, QStringLiteral("NOT_FOUND")));
    QCOMPARE(ids(*b.store.projects()), QStringList{QStringLiteral("p2")});
    QVERIFY(!b.store.projectPages().contains(QStringLiteral("p1")));
    QCOMPARE(b.store.lists().size(), 1);
    QVERIFY(b.store.lists().contains(filters(QStringLiteral("p2"))));
}

void tst_StoreLoading::paging()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    // Nothing to page: no list, no cursor.
    b.store.loadMore(lib);
    b.seedList(lib, saves(QStringLiteral("s"), 1, 3));
    b.store.loadMore(lib);
    QCOMPARE(b.api->calls().size(), 0);

    b.seedList(lib, saves(QStringLiteral("s"), 1, 3), QStringLiteral("c1"));
    // Taken before the clock moves, so that the later comparison can tell an untouched load time
    // from a renewed one.
    const QDateTime loadedAt = *b.store.list(lib).loadedAt;
    b.advance(10);
    auto more = b.store.loadMore(lib);
    QCOMPARE(b.store.list(lib).phase.kind(), LoadPhase::LoadingMore);
    b.store.loadMore(lib); // one next-page load at a time
    QCOMPARE(b.api->count(QStringLiteral("saves")), 1);
    // The filters key is skipped; what matters is the usual page size of 40 and the cursor of the
    // held list.
    QCOMPARE(b.api->calls(QStringLiteral("saves"))[0]->args.mid(1),
             (QStringList{QStringLiteral("40"), QStringLiteral("c1")}));
    // A page repeating saves already held adds only the new ones.
    b.api->next(QStringLiteral("saves"))->answer(page(saves(QStringLiteral("s"), 3, 5), QStringLiteral("c2")));
    SaveList list = b.store.list(lib);
    // The list held s1 to s3 and the page brings s3 to s5, so s3 is dropped from the page and the
    // result is s1 to s5 in order.
    QCOMPARE(ids(list.items), ids(saves(QStringLiteral("s"), 1, 5)));
    QCOMPARE(*list.nextCursor, QStringLiteral("c2"));
    QCOMPARE(list.phase.kind(), LoadPhase::Loaded);
    // A next page doesn't make the list fresh again: the first page is still as old as before, and
    // its age is what decides on a reload.
    QCOMPARE(*list.loadedAt, loadedAt);

    // A failed next page keeps items and cursor and blocks paging until a
    // first page succeeds again.
    auto failing = b.store.loadMore(lib);
    b.api->next(QStringLiteral("saves"))->fail(APIError::networkFailure());
    list = b.store.list(lib);
    QVERIFY(list.phase.isFailed());
    QCOMPARE(list.items.size(), 5);
    b.store.loadMore(lib);
    // Still the two earlier calls. Without this block, a list scrolled to its end could ask again
    // and again while offline.
    QCOMPARE(b.api->count(QStringLiteral("saves")), 2);

    // While a first page reloads, no next page is asked for.
    auto reload = b.store.loadList(lib, true);
    QCOMPARE(b.store.list(lib).phase.kind(), LoadPhase::Refreshing);
    // The reload may replace the items and the cursor, so a page fetched now with the old cursor
    // might not fit what it is appended to.
    b.store.loadMore(lib);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 3);

    // Project pages page the same way and keep their next steps.
    b.seedPage(project(QStringLiteral("p1")), saves(QStringLiteral("p"), 1, 2, QStringLiteral("p1")),
               {save(QStringLiteral("n1"), QStringLiteral("p1"))});
    b.store.loadMoreProject(QStringLiteral("p1")); // no cursor
    QCOMPARE(b.api->count(QStringLiteral("project")), 0);
}

void tst_StoreLoading::loadAllPagesUntilBound()
{
    Bench b;
    const QList<Save> all = saves(QStringLiteral("s"), 1, 250);
    // Plays a service with 250 saves whose cursor is simply the position of the next save. With a
    // limit of 100 it serves 0 to 99 with cursor 100, 100 to 199 with cursor 200, then the last 50
    // with no cursor.
    b.api->on(QStringLiteral("saves"), [&](const FakeStoreAPI::Call &c) {
        const int start = c.args[2] == QStringLiteral("-") ? 0 : c.args[2].toInt();
        const int limit = c.args[1].toInt();
        // Capped at the end: starting at 200 with a limit of 100 gives 250, not 300. Reaching the
        // end is also what leaves the cursor out.
        const int end = std::min<int>(start + limit, all.size());
        return std::any(
            page(all.mid(start, end - start), end < all.size() ? std::optional(QString::number(end)) : std::nullopt));
    });
    b.store.loadAll(SaveFilters::library(), 1000);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 3);
    // loadAll asks for 100 at a time instead of 40, from its first page on.
    for (const auto &call : b.api->calls(QStringLiteral("saves")))
        QCOMPARE(call->args[1], QStringLiteral("100"));
    QCOMPARE(b.store.list(SaveFilters::library()).items.size(), 250);
    QVERIFY(!b.store.list(SaveFilters::library()).nextCursor);

    // With a bound of 150 it stops once the list holds that many or more.
    b.store.reset();
    // Forgets the recorded calls so that counting starts at zero. The handler stays in place and
    // serves the next loadAll as well.
    b.api->clear();
    b.store.loadAll(SaveFilters::library(), 150);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 2);
    // After one page 100 is below 150, after two 200 is not. Whole pages are kept, so the bound
    // tells when to stop and is not a maximum size.
    QCOMPARE(b.store.list(SaveFilters::library()).items.size(), 200);
}

void tst_StoreLoading::loadAllStopsOnUselessPages_data()
{
    QTest::addColumn<bool>("sameCursor");
    QTest::newRow("page adds nothing") << false;
    QTest::newRow("cursor repeats") << true;
}

// Both rows describe a service that would page forever. The bound of 1000 would end it only after
// many calls in one row and never in the other, so loadAll has to notice the lack of progress
// itself.
void tst_StoreLoading::loadAllStopsOnUselessPages()
{
    QFETCH(bool, sameCursor);
    Bench b;
    int calls = 0;
    b.api->on(QStringLiteral("saves"), [&](const FakeStoreAPI::Call &) {
        ++calls;
        // The call number is part of the ids, giving r1-1 and r1-2, then r2-1 and r2-2. Each page
        // adds saves, and only the repeated cursor can stop the loop.
        if (sameCursor) // new saves each time, but the cursor never moves
            return std::any(
                page(saves(QStringLiteral("r") + QString::number(calls) + u'-', 1, 2), QStringLiteral("same")));
        // The reverse case: the cursor moves from c1 to c2, but the second page holds s1 and s2
        // again and adds nothing.
        return std::any(page(saves(QStringLiteral("s"), 1, 2), QStringLiteral("c") + QString::number(calls)));
    });
    b.store.loadAll(SaveFilters::library(), 1000);
    QCOMPARE(calls, 2);
}

void tst_StoreLoading::refreshAllOrder()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    const SaveFilters buy = filters(std::nullopt, Intent::Buy);
    const SaveFilters inP1 = filters(QStringLiteral("p1"));
    // The library list is seeded between the other two, yet it must be in the first group of
    // calls; the others follow later.
    b.seedList(buy, {});
    b.seedList(lib, {});
    b.seedList(inP1, {});
    b.seedPage(project(QStringLiteral("p1")), {});
    b.seedPage(project(QStringLiteral("p2")), {});

    auto refresh = b.store.refreshAll();
    // Four calls under way together.
    QCOMPARE(b.api->log(),
             (QStringList{QStringLiteral("me"), QStringLiteral("projects"), QStringLiteral("digest"),
                          QStringLiteral("saves(%1 40 -)").arg(library)}));
    // Answered in another order than asked, with the account last. The next stage has to wait for
    // the whole group, not just for the first or last call started.
    b.api->next(QStringLiteral("digest"))->answer(emptyDigest());
    b.api->next(QStringLiteral("saves"))->answer(page({}));
    // An empty project list doesn't drop the pages already held: p1 and p2 are still refreshed
    // below.
    b.api->next(QStringLiteral("projects"))->answer(QList<Project>{});
    QCOMPARE(b.api->calls().size(), 4); // still waiting for the account
    b.api->next(QStringLiteral("me"))->answer(me());

    // Then the other lists, one at a time, in their order.
    QCOMPARE(b.api->waiting().size(), 1);
    // next() only looks at the waiting call, which stays there until it is answered. The arguments
    // read here therefore belong to the call answered on the line below.
    QCOMPARE(b.api->next(QStringLiteral("saves"))->args[0], LibraryStore::filtersKey(buy));
    b.api->next(QStringLiteral("saves"))->answer(page({}));
    QCOMPARE(b.api->next(QStringLiteral("saves"))->args[0], LibraryStore::filtersKey(inP1));
    b.api->next(QStringLiteral("saves"))->answer(page({}));
    // Then the pages, one at a time.
    QCOMPARE(b.api->next(QStringLiteral("project"))->args[0], QStringLiteral("p1"));
    b.api->next(QStringLiteral("project"))->answer(detail(project(QStringLiteral("p1")), {}));
    QCOMPARE(b.api->next(QStringLiteral("project"))->args[0], QStringLiteral("p2"));
    b.api->next(QStringLiteral("project"))->answer(detail(project(QStringLiteral("p2")), {}));
    QVERIFY(refresh.isReady());
    // Four calls at the start, two other lists and two pages. The library list isn't loaded a
    // second time with the others.
    QCOMPARE(b.api->calls().size(), 8);
}

namespace {

// "s1,s2,…" from a compact text: "s1-s40" is a run, "n1" one save.
QList<Save> savesOf(const QString &text)
{
    QList<Save> out;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype dash = part.indexOf(u'-');
        if (dash < 0) {
            out.append(save(part));
            continue;
        }
        const QString prefix = part.left(1);
        // For "s4-s42" the dash is at 2, so the first number is "4"; skipping the dash and the
        // second letter leaves "42". Prefixes must be a single letter for this to work.
        out.append(saves(prefix, part.mid(1, dash - 1).toInt(), part.mid(dash + 2).toInt()));
    }
    return out;
}

std::optional<QString> cursorOf(const QString &text)
{
    // Table cells are plain text, so an empty one stands for no cursor, in the seeded values as
    // well as in the expected ones.
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

void tst_StoreLoading::refreshKeepsLoadedPages_data()
{
    // What the list held (saves, cursor, whether its next page failed), the
    // fresh first page (saves, cursor), and what the list holds after the
    // refresh.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("heldCursor");
    QTest::addColumn<bool>("nextPageFailed");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstCursor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("afterCursor");

    // The fresh page ends at s39, which the held list also has. What followed it there, s40 to
    // s100, is kept behind the fresh page, and the held cursor c100 stays, since x39 would fetch
    // those saves again.
    QTest::newRow("a new save on top") << "s1-s100"
                                       << "c100" << false << "n1,s1-s39"
                                       << "x39"
                                       << "n1,s1-s100"
                                       << "c100";
    // The joining point is s42. Of the held saves only those after it are kept, so s2 and s3,
    // which the fresh page no longer has, disappear.
    QTest::newRow("saves gone from the first page") << "s1-s100"
                                                    << "c100" << false << "s1,s4-s42"
                                                    << "x42"
                                                    << "s1,s4-s100"
                                                    << "c100";
    // s70 is now on top but was also among the held saves after s39. It has to be left out of the
    // kept part, or it would be listed twice.
    QTest::newRow("a save moved up from further down") << "s1-s100"
                                                       << "c100" << false << "s70,s1-s39"
                                                       << "x39"
                                                       << "s70,s1-s69,s71-s100"
                                                       << "c100";
    // No held cursor means that the end had been reached. It must stay empty after the refresh;
    // taking x39 would offer pages that are already there.
    QTest::newRow("every page was loaded") << "s1-s100"
                                           << "" << false << "n1,s1-s39"
                                           << "x39"
                                           << "n1,s1-s100"
                                           << "";
    QTest::newRow("its next page had failed") << "s1-s80"
                                              << "c80" << true << "s1-s40"
                                              << "x40"
                                              << "s1-s80"
                                              << "c80";
    // Nothing to keep, or nothing to join on: the first page as it came.
    QTest::newRow("the whole list on one page") << "s1-s100"
                                                << "c100" << false << "s1-s10"
                                                << ""
                                                << "s1-s10"
                                                << "";
    // Just one page of 40 is held, so no further pages need keeping. s40 drops off the end, and
    // the cursor x39 leads to what comes next.
    QTest::newRow("only the first page held") << "s1-s40"
                                              << "c40" << false << "n1,s1-s39"
                                              << "x39"
                                              << "n1,s1-s39"
                                              << "x39";
    // Without a shared save nobody can tell how many lie between the two parts, so keeping the old
    // ones could hide a gap.
    QTest::newRow("nothing in common") << "s1-s100"
                                       << "c100" << false << "n1-n40"
                                       << "x40"
                                       << "n1-n40"
                                       << "x40";
}

void tst_StoreLoading::refreshKeepsLoadedPages()
{
    QFETCH(QString, held);
    QFETCH(QString, heldCursor);
    QFETCH(bool, nextPageFailed);
    QFETCH(QString, first);
    QFETCH(QString, firstCursor);
    QFETCH(QString, after);
    QFETCH(QString, afterCursor);
    const Page<Save> answer = page(savesOf(first), cursorOf(firstCursor));

    // The library list and a project page, refreshed together.
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    const Project p1 = project(QStringLiteral("p1"));
    b.seedList(lib, savesOf(held), cursorOf(heldCursor));
    // The project page gets its long content through a real load: the first answer for a page is
    // stored whole, whatever its length. This standing answer is replaced before the refresh.
    b.api->always(QStringLiteral("project"), detail(p1, savesOf(held), {}, cursorOf(heldCursor)));
    b.store.loadProject(QStringLiteral("p1"), true);
    // Guards the setup: if the page held fewer saves, the comparison at the end would not test the
    // joining.
    QCOMPARE(b.store.projectPages().find(QStringLiteral("p1"))->items.size(), savesOf(held).size());
    if (nextPageFailed) {
        // The list shows the failure; the refresh ends it.
        b.api->alwaysFail(QStringLiteral("saves"), APIError::networkFailure());
        b.store.loadMore(lib);
        QVERIFY(b.store.list(lib).phase.isFailed());
    }
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("projects"), QList<Project>{p1});
    b.api->always(QStringLiteral("digest"), emptyDigest());
    // Also replaces the failing reply set for the failed-page row, so the refresh can succeed
    // there.
    b.api->always(QStringLiteral("saves"), answer);
    b.api->always(QStringLiteral("project"), detail(p1, answer.items, {}, answer.nextCursor));
    // Moves the clock away from the earlier load times, so that the load time checked below can
    // only have been set by the refresh.
    b.advance(300);
    b.store.refreshAll();

    const SaveList list = b.store.list(lib);
    QCOMPARE(ids(list.items), ids(savesOf(after)));
    QCOMPARE(list.nextCursor, cursorOf(afterCursor));
    QCOMPARE(list.phase.kind(), LoadPhase::Loaded);
    // Unlike a next page, a refresh renews the load time, even though only the first page was
    // fetched and the rest was carried over.
    QCOMPARE(*list.loadedAt, b.clock);
    // A project page keeps its further pages the same way.
    const ProjectPage page1 = *b.store.projectPages().find(QStringLiteral("p1"));
    QCOMPARE(ids(page1.items), ids(savesOf(after)));
    QCOMPARE(page1.nextCursor, cursorOf(afterCursor));
    QCOMPARE(page1.phase.kind(), LoadPhase::Loaded);
}

void tst_StoreLoading::suggestionsFailureKeepsOld()
{
    Bench b;
    const Suggestion trip{QStringLiteral("Trip"), {QStringLiteral("s1")}, QStringLiteral("3 saves"), 3};
    b.api->always(QStringLiteral("suggestions"), QList<Suggestion>{trip});
    b.store.loadSuggestions();
    QCOMPARE(b.store.suggestions().size(), 1);
    // From here on the service fails. The suggestion loaded before must stay, and the in-flight
    // key must be released just as after a success.
    b.api->alwaysFail(QStringLiteral("suggestions"), APIError::networkFailure());
    b.store.loadSuggestions();
    QCOMPARE(b.store.suggestions().size(), 1);
    QVERIFY(b.store.inFlight().isEmpty());
}

// Provides a main() with a core application and no GUI, which is enough for a store without
// windows. The moc output is included after it because the Q_OBJECT class is declared in this
// source and not in a header.
QTEST_GUILESS_MAIN(tst_StoreLoading)
#include "tst_store_loading.moc"
