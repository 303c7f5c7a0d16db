// Single saves across every cache: reading one, upsert, removal, captures, the
// background reloads, re-reading with the capture watch, search and the
// digest's opening.

#include "StoreFixtures.h"

#include "store/StoreErrors.h"

#include <QSignalSpy>
#include <QTest>

using namespace fixtures;

// Puts copies of a save into the store's lists, project pages, digest and save cache, runs one
// operation and checks what each copy became and which requests were sent. A standing answer lets
// an operation finish within the call that starts it. An answer held back, or a watch asleep until
// the bench wakes it, stops an operation midway, and there a test can reset or delete the store.
// Every test has a bench of its own, so no cache or request log carries over.
class tst_StoreSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadSave();
    void upsertFollowsFilters();
    void notifiesOnceEveryCopyChanged_data();
    void notifiesOnceEveryCopyChanged();
    void insertCaptured();
    void invalidateListsReloads();
    void reloadAfterEdit();
    void refreshSave_data();
    void refreshSave();
    void refreshSaveConflict_data();
    void refreshSaveConflict();
    void watchEnds_data();
    void watchEnds();
    void watchStopsAtReset();
    void search();
    void searchSendsEveryField_data();
    void searchSendsEveryField();
    void digestOpened();
    void destroyedStoreEndsItsTasks();
};

void tst_StoreSaves::loadSave()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    // Placeholders are never fetched.
    Save tmp = save(QStringLiteral("tmp-1"));
    // Only the id sets this save apart from the others, so the id is what marks it as a
    // placeholder.
    b.seedList(lib, {tmp});
    auto local = b.store.loadSave(QStringLiteral("tmp-1"));
    // Ready without any event loop having run: the task finished within the call, before it could
    // wait for anything.
    QVERIFY(local.isReady());
    QCOMPARE(b.api->calls().size(), 0);

    // A save the service no longer has leaves every cache.
    b.seedList(lib, {save(QStringLiteral("s1"))});
    // Together with the list above, the digest and the upsert below, s1 now sits in every kind of
    // cache, so a place the removal forgets would show.
    b.seedPage(project(QStringLiteral("p1")), {save(QStringLiteral("s1"), QStringLiteral("p1"))},
               {save(QStringLiteral("s1"), QStringLiteral("p1"))});
    b.seedDigest(readyDigest({save(QStringLiteral("s1"))}));
    b.store.upsert(save(QStringLiteral("s1")));
    b.api->alwaysFail(QStringLiteral("save"), error(404, QStringLiteral("NOT_FOUND")));
    // The task runs as soon as it is called and the failure is already set, so dropping the
    // returned task is fine: the removal is done by the next line.
    b.store.loadSave(QStringLiteral("s1"));
    QVERIFY(!b.store.save(QStringLiteral("s1")));
    QVERIFY(b.store.list(lib).items.isEmpty());
    QVERIFY(b.store.projectPages().find(QStringLiteral("p1"))->upNext.isEmpty());
    QVERIFY(b.store.digest()->digest()->picks.isEmpty());

    // Offline: the copy already held is the answer.
    b.seedList(lib, {save(QStringLiteral("s2"))});
    // A failed connection, unlike a 404, says nothing about whether the save exists, so s2 has to
    // stay.
    b.api->alwaysFail(QStringLiteral("save"), APIError::networkFailure());
    auto offline = b.store.loadSave(QStringLiteral("s2"));
    QVERIFY(offline.isReady());
    QCOMPARE(b.store.list(lib).items.size(), 1);

    // "Not found" after a reset removes nothing from the next account's caches.
    b.api->on(QStringLiteral("save"), {});
    auto late = b.store.loadSave(QStringLiteral("s2"));
    b.store.reset();
    // The same id is seeded again after the reset; with another id, a late removal would go
    // unnoticed.
    b.seedList(lib, {save(QStringLiteral("s2"))});
    b.api->next(QStringLiteral("save"))->fail(error(404, QStringLiteral("NOT_FOUND")));
    QCOMPARE(b.store.list(lib).items.size(), 1);
}

void tst_StoreSaves::upsertFollowsFilters()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    const SaveFilters buy = filters(std::nullopt, Intent::Buy);
    const SaveFilters search = filters(std::nullopt, std::nullopt, QStringLiteral("lamp"));
    const SaveFilters notA = filters(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("A"));
    b.seedList(lib, {save(QStringLiteral("s0")), save(QStringLiteral("s1")), save(QStringLiteral("s2"))});
    b.seedList(buy, {save(QStringLiteral("s1"))});
    b.seedList(search, {save(QStringLiteral("s1"))});

    // The new intent no longer fits the Buy list, so s1 leaves it. The library and the search list
    // keep s1 in its place and take over the new copy.
    Save changed = save(QStringLiteral("s1"), std::nullopt, Intent::Try);
    b.store.upsert(changed);
    QVERIFY(b.store.list(buy).items.isEmpty());
    QCOMPARE(ids(b.store.list(lib).items),
             (QStringList{QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")}));
    QCOMPARE(b.store.list(lib).items[1].intent, Intent(Intent::Try));
    QCOMPARE(b.store.list(search).items[0].intent, Intent(Intent::Try));

    // A save no list holds goes only into the cache.
    b.store.upsert(save(QStringLiteral("lonely")));
    QVERIFY(b.store.saveCache().contains(QStringLiteral("lonely")));
    QCOMPARE(b.store.list(lib).items.size(), 3);

    // Moved from A to B: it leaves A's page and does not join B's. A list that
    // excludes A keeps the moved copy.
    b.seedList(notA, {save(QStringLiteral("m1"), QStringLiteral("A"))});
    b.seedPage(project(QStringLiteral("A")), {save(QStringLiteral("m1"), QStringLiteral("A"))},
               {save(QStringLiteral("m1"), QStringLiteral("A"))});
    // B's page is held but empty; without it, the check that m1 does not join B would have nothing
    // to look at.
    b.seedPage(project(QStringLiteral("B")), {});
    b.store.upsert(save(QStringLiteral("m1"), QStringLiteral("B")));
    QVERIFY(b.store.projectPages().find(QStringLiteral("A"))->items.isEmpty());
    QVERIFY(b.store.projectPages().find(QStringLiteral("A"))->upNext.isEmpty());
    QVERIFY(b.store.projectPages().find(QStringLiteral("B"))->items.isEmpty());
    QCOMPARE(b.store.list(notA).items[0].projectId, QStringLiteral("B"));

    // A digest pick keeps its hint unless the new copy brings its own.
    Save pick = save(QStringLiteral("d1"));
    pick.digest = DigestHint{QStringLiteral("r"), QStringLiteral("Did it"), QStringLiteral("Done"), std::nullopt};
    b.seedDigest(readyDigest({pick}));
    // Has no hint of its own, so the pick ends up with the new title and the old "Did it" label.
    // The second upsert brings a hint, and "Yes!" replaces the label.
    Save plain = save(QStringLiteral("d1"));
    plain.title = QStringLiteral("new title");
    b.store.upsert(plain);
    QCOMPARE(b.store.digest()->digest()->picks[0].title, QStringLiteral("new title"));
    QCOMPARE(b.store.digest()->digest()->picks[0].digest->yesLabel, QStringLiteral("Did it"));
    plain.digest = DigestHint{QStringLiteral("r"), QStringLiteral("Yes!"), QStringLiteral("Done"), std::nullopt};
    b.store.upsert(plain);
    QCOMPARE(b.store.digest()->digest()->picks[0].digest->yesLabel, QStringLiteral("Yes!"));
}

void tst_StoreSaves::notifiesOnceEveryCopyChanged_data()
{
    // The name picks the operation to run and also the end state that done() expects of it.
    QTest::addColumn<QString>("op");
    QTest::newRow("upsert") << QStringLiteral("upsert");
    QTest::newRow("removeSave") << QStringLiteral("removeSave");
    QTest::newRow("insertCaptured") << QStringLiteral("insertCaptured");
    QTest::newRow("invalidateLists") << QStringLiteral("invalidateLists");
}

// A primitive that changes many cached lists tells each of them once, and only
// after all of them changed: a listener may read the whole store, or load
// another list (which changes the map of lists) while it is told.
void tst_StoreSaves::notifiesOnceEveryCopyChanged()
{
    QFETCH(QString, op);
    Bench b;
    // Being in p1, the save fits the library, p1's own list and the five lists that exclude other
    // projects.
    const Save s = save(QStringLiteral("s1"), QStringLiteral("p1"));
    // Seven lists in the end, so when the first one is told there are six more whose state and
    // later telling can go wrong.
    QList<SaveFilters> held{SaveFilters::library(), filters(QStringLiteral("p1"))};
    for (int i = 0; i < 5; ++i)
        held.append(filters(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("x%1").arg(i)));
    for (const SaveFilters &f : held)
        b.seedList(f, {s});
    b.seedPage(project(QStringLiteral("p1")), {s}, {s});
    b.seedDigest(readyDigest({s}));
    // Makes sure the save cache holds s too, so that its replacement or removal there can be seen.
    b.store.upsert(s);
    // Loads started by the listener are answered at once, so their notifications arrive nested
    // inside the one being delivered.
    b.api->always(QStringLiteral("saves"), page({}));
    b.api->on(QStringLiteral("projects"), {}); // holds the reload after an invalidation

    Save changed = s;
    changed.title = QStringLiteral("changed");
    const Save captured = save(QStringLiteral("n1"), QStringLiteral("p1"));
    // Whether the store shows the whole effect of the operation.
    const auto done = [&] {
        for (const SaveFilters &f : held) {
            const SaveList list = b.store.list(f);
            if (op == QStringLiteral("upsert") && list.items != QList<Save>{changed})
                return false;
            if (op == QStringLiteral("removeSave") && !list.items.isEmpty())
                return false;
            if (op == QStringLiteral("insertCaptured") && (list.items.isEmpty() || list.items[0].id != captured.id))
                return false;
            // An invalidated list is recognised by its missing load time; whether it still has
            // items does not matter here.
            if (op == QStringLiteral("invalidateLists") && list.loadedAt)
                return false;
        }
        const ProjectPage *page = b.store.projectPages().find(QStringLiteral("p1"));
        const QList<Save> picks = b.store.digest()->digest()->picks;
        if (op == QStringLiteral("upsert"))
            return page->items == QList<Save>{changed} && page->upNext == QList<Save>{changed}
            && picks[0].title == changed.title && b.store.saveCache().value(s.id) == changed;
        if (op == QStringLiteral("removeSave"))
            return page->items.isEmpty() && page->upNext.isEmpty() && picks.isEmpty()
                && !b.store.saveCache().contains(s.id);
        if (op == QStringLiteral("insertCaptured"))
            return page->items[0].id == captured.id && b.store.saveCache().contains(captured.id);
        // Reached for invalidateLists, whose expected effect is the cleared load time already
        // checked for each list in the loop.
        return true;
    };

    bool telling = true;
    // Gathers the verdict of every notification for a check after the operation, since a QVERIFY
    // inside the lambda would only leave the lambda.
    bool alwaysDone = true;
    QHash<QString, int> told;
    int loaded = 0;
    connect(&b.store, &LibraryStore::listChanged, &b.store, [&](const SaveFilters &f) {
        if (!telling)
            return;
        alwaysDone = alwaysDone && done();
        // The extra lists loaded below send this signal as well; only the seeded ones are counted.
        if (held.contains(f))
            told[LibraryStore::filtersKey(f)] += 1;
        // Each load tells of its own list and so enters this slot again; the limit ends that
        // recursion. The counter goes up while the argument is built, before loadList() runs, so a
        // nested call already sees the next number.
        if (loaded < 8) // a screen that loads another list meanwhile
            b.store.loadList(filters(std::nullopt, std::nullopt, std::nullopt, QStringLiteral("more%1").arg(loaded++)),
                             true);
    });

    if (op == QStringLiteral("upsert"))
        b.store.upsert(changed);
    else if (op == QStringLiteral("removeSave"))
        b.store.removeSave(s.id);
    else if (op == QStringLiteral("insertCaptured"))
        b.store.insertCaptured(captured);
    else
        b.store.invalidateLists({});
    // From here on the listener ignores signals, so only those sent during the operation itself
    // are counted.
    telling = false;

    QVERIFY(done());
    QVERIFY(alwaysDone);
    // Every seeded list must appear: a list that was never told has no entry, and the loop below
    // would not miss it.
    QCOMPARE(told.size(), held.size());
    for (auto it = told.cbegin(); it != told.cend(); ++it)
        QCOMPARE(it.value(), 1);
    // Seven seeded lists and eight loaded by the listener make 15, so lists added while the others
    // were being told are kept.
    QCOMPARE(b.store.lists().size(), held.size() + 8);
}

void tst_StoreSaves::insertCaptured()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    const SaveFilters buy = filters(std::nullopt, Intent::Buy);
    const SaveFilters visit = filters(std::nullopt, Intent::Visit);
    const SaveFilters search = filters(std::nullopt, std::nullopt, QStringLiteral("lamp"));
    b.seedList(lib, {save(QStringLiteral("s1"))});
    b.seedList(buy, {save(QStringLiteral("new"))}); // already holds it
    b.seedList(visit, {});
    b.seedList(search, {});
    // The one list not loaded again below. It stays stale, and so takes no captured save although
    // the project fits.
    b.seedList(filters(QStringLiteral("p1")), {});
    b.store.invalidateLists({}); // every list stale …
    b.api->clear();
    b.seedList(lib, {save(QStringLiteral("s1"))}); // … except these, loaded again
    b.seedList(buy, {save(QStringLiteral("new"))});
    b.seedList(visit, {});
    b.seedList(search, {});
    b.seedPage(project(QStringLiteral("p1")), {save(QStringLiteral("x"), QStringLiteral("p1"))});

    // Goes to the front of the library and of p1's items, but not into up next. The Buy list
    // already has it and must not get it twice.
    b.store.insertCaptured(save(QStringLiteral("new"), QStringLiteral("p1")));
    QCOMPARE(ids(b.store.list(lib).items), (QStringList{QStringLiteral("new"), QStringLiteral("s1")}));
    QCOMPARE(b.store.list(buy).items.size(), 1);
    QVERIFY(b.store.list(visit).items.isEmpty());
    QVERIFY(b.store.list(search).items.isEmpty());
    QVERIFY(b.store.list(filters(QStringLiteral("p1"))).items.isEmpty()); // stale
    const ProjectPage *page = b.store.projectPages().find(QStringLiteral("p1"));
    QCOMPARE(ids(page->items), (QStringList{QStringLiteral("new"), QStringLiteral("x")}));
    QVERIFY(page->upNext.isEmpty());
    QVERIFY(b.store.saveCache().contains(QStringLiteral("new")));
}

void tst_StoreSaves::invalidateListsReloads()
{
    Bench b;
    b.seedPage(project(QStringLiteral("p1")), {});
    b.seedList(SaveFilters::library(), {});
    b.seedList(filters(QStringLiteral("p1")), {});
    b.api->always(QStringLiteral("projects"), QList<Project>{project(QStringLiteral("p1"))});
    b.api->always(QStringLiteral("project"), detail(project(QStringLiteral("p1")), {}));
    b.api->always(QStringLiteral("saves"), page({}));
    // Holds the first reload request, so the lists can be examined before any answer has come in.
    b.api->on(QStringLiteral("projects"), {});

    // The odd entries are deliberate: no project at all, p2 without a held page, and p1 named
    // twice. Only p1's page is reloaded, and only once.
    b.store.invalidateLists({std::nullopt, QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p1")});
    // Checked while the projects request still waits: the lists are marked stale first, not when
    // the reload gets to them.
    for (const auto &[f, list] : b.store.lists())
        QVERIFY(!list.loadedAt);
    b.api->next(QStringLiteral("projects"))->answer(QList<Project>{});
    // The order counts as well: the projects, then the page, then each held list.
    QCOMPARE(
        b.api->log(),
        (QStringList{QStringLiteral("projects"), QStringLiteral("project(p1 40 -)"),
                     QStringLiteral("saves(%1 40 -)").arg(LibraryStore::filtersKey(SaveFilters::library())),
                     QStringLiteral("saves(%1 40 -)").arg(LibraryStore::filtersKey(filters(QStringLiteral("p1"))))}));
}

void tst_StoreSaves::reloadAfterEdit()
{
    Bench b;
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("projects"), QList<Project>{});
    b.api->always(QStringLiteral("digest"), emptyDigest());
    b.api->always(QStringLiteral("project"), detail(project(QStringLiteral("p1")), {}));
    b.store.reloadAfterEdit(QStringLiteral("p1"));
    // Neither a page nor a digest is held, so neither is requested; once both are seeded, the same
    // call asks for them too.
    QCOMPARE(b.api->log(), (QStringList{QStringLiteral("me"), QStringLiteral("projects")}));

    // Empties the request log, so the second comparison sees only the second call.
    b.api->clear();
    b.seedPage(project(QStringLiteral("p1")), {});
    b.seedDigest(emptyDigest());
    b.store.reloadAfterEdit(QStringLiteral("p1"));
    QCOMPARE(b.api->log(),
             (QStringList{QStringLiteral("me"), QStringLiteral("projects"), QStringLiteral("project(p1 40 -)"),
                          QStringLiteral("digest")}));
}

void tst_StoreSaves::refreshSave_data()
{
    QTest::addColumn<QString>("origin");
    // How many status polls the store makes before it gives up, which depends on the save's
    // origin.
    QTest::addColumn<int>("polls");
    QTest::newRow("link") << QStringLiteral("link") << 20;
    QTest::newRow("picture") << QStringLiteral("image") << 60;
}

void tst_StoreSaves::refreshSave()
{
    QFETCH(QString, origin);
    QFETCH(int, polls);
    Bench b;
    b.api->always(QStringLiteral("me"), me());
    Save s = save(QStringLiteral("s1"));
    // Only the service's copy gets this origin, not the one seeded in the list, so the store has
    // to take the poll limit from the answer.
    s.origin = origin;
    s.status = SaveStatus::Processing;
    b.seedList(SaveFilters::library(), {save(QStringLiteral("s1"))});

    // Without a job there is nothing to follow.
    b.api->always(QStringLiteral("refreshSave"), CaptureResult{std::nullopt, s});
    b.store.refreshSave(QStringLiteral("s1"));
    // The seeded copy was not set to Processing, so this shows that the answer was stored even
    // without a job.
    QCOMPARE(b.store.list(SaveFilters::library()).items[0].status, SaveStatus(SaveStatus::Processing));
    QVERIFY(b.store.reading().isEmpty());
    QCOMPARE(b.sleeper.sleeping(), 0);

    // With a job, the save is read until the poll limit.
    b.api->always(QStringLiteral("refreshSave"), CaptureResult{QStringLiteral("job1"), s});
    // A status that never ends, so that nothing but the limit can stop the watch.
    b.api->always(QStringLiteral("captureStatus"),
                  CaptureStatus{QStringLiteral("running"), std::nullopt, std::nullopt, std::nullopt});
    b.api->always(QStringLiteral("save"), s);
    b.store.refreshSave(QStringLiteral("s1"));
    QVERIFY(b.store.reading().contains(QStringLiteral("s1")));
    QCOMPARE(b.api->count(QStringLiteral("captureStatus")), 0); // first poll after a second
    // Each wake() ends one pause and lets one poll through, after which the watch pauses again.
    // For a link that is 20 wakes and 20 polls, with no pause left after the last.
    for (int i = 0; i < polls; ++i) {
        QCOMPARE(b.sleeper.sleeping(), 1);
        b.sleeper.wake();
    }
    QCOMPARE(b.api->count(QStringLiteral("captureStatus")), polls);
    QCOMPARE(b.sleeper.sleeping(), 0);
    QVERIFY(b.store.reading().isEmpty());
    // Still processing: fetched once more, then the account.
    QCOMPARE(b.api->log().mid(b.api->log().size() - 2),
             (QStringList{QStringLiteral("save(s1)"), QStringLiteral("me")}));
}

void tst_StoreSaves::refreshSaveConflict_data()
{
    QTest::addColumn<JSONValue>("job");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<bool>("watches");
    QTest::newRow("job named") << JSONValue(QStringLiteral("job9")) << false << true;
    // The job must be a string: a number is not converted, and no watch starts.
    QTest::newRow("job as number") << JSONValue(9.0) << false << false;
    QTest::newRow("no job") << JSONValue() << false << false;
    // Names a job, but reading the save again gives 404. The save leaves the list and there is
    // nothing to watch.
    QTest::newRow("save gone") << JSONValue(QStringLiteral("job9")) << true << false;
}

void tst_StoreSaves::refreshSaveConflict()
{
    QFETCH(JSONValue, job);
    QFETCH(bool, gone);
    QFETCH(bool, watches);
    Bench b;
    b.seedList(SaveFilters::library(), {save(QStringLiteral("s1"))});
    APIError::Details details;
    // In the row without a job the key is left out altogether, not sent with a null value.
    if (!job.isNull())
        details.insert(QStringLiteral("captureJobId"), job);
    const APIError conflict(409, QStringLiteral("CONFLICT"), QStringLiteral("busy"), details);
    b.api->alwaysFail(QStringLiteral("refreshSave"), conflict);
    if (gone)
        b.api->alwaysFail(QStringLiteral("save"), error(404, QStringLiteral("NOT_FOUND")));
    else
        b.api->always(QStringLiteral("save"), save(QStringLiteral("s1")));

    bool threw = false;
    // Awaiting is what brings the exception out, and a test slot that returns void cannot await.
    // The lambda needs a name because its coroutine uses the captures through the lambda object,
    // which must live as long as the coroutine does.
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await b.store.refreshSave(QStringLiteral("s1"));
        } catch (const APIError &e) {
            // The caller gets the original conflict in every row, even when the read that follows
            // it fails with an error of its own.
            threw = e == conflict;
        }
    };
    run();
    QVERIFY(threw);
    // The save is read again exactly once after a conflict, whether or not a job was named.
    QCOMPARE(b.api->count(QStringLiteral("save")), 1);
    QCOMPARE(b.store.reading().contains(QStringLiteral("s1")), watches);
    QCOMPARE(b.store.list(SaveFilters::library()).items.isEmpty(), gone);
}

void tst_StoreSaves::watchEnds_data()
{
    QTest::addColumn<bool>("withSave");
    QTest::newRow("done with the save") << true;
    QTest::newRow("failed without it") << false;
}

void tst_StoreSaves::watchEnds()
{
    QFETCH(bool, withSave);
    Bench b;
    Save ready = save(QStringLiteral("s1"));
    ready.title = QStringLiteral("read");
    Save processing = save(QStringLiteral("s1"));
    processing.status = SaveStatus::Processing;
    b.seedList(SaveFilters::library(), {processing});
    b.api->always(QStringLiteral("me"), me());
    // The service keeps answering with the unread copy, so the title "read" can only come from the
    // status answer.
    b.api->always(QStringLiteral("save"), processing);
    b.api->always(QStringLiteral("captureStatus"),
                  withSave
                      ? CaptureStatus{QStringLiteral("done"), ready, std::nullopt, std::nullopt}
                      : CaptureStatus{QStringLiteral("failed"), std::nullopt, QStringLiteral("boom"), std::nullopt});
    b.store.watchCapture(QStringLiteral("job1"), QStringLiteral("s1"), false);
    // One pause and one poll are enough here, as both statuses are final.
    b.sleeper.wake();
    QVERIFY(b.store.reading().isEmpty());
    if (withSave) {
        QCOMPARE(b.store.list(SaveFilters::library()).items[0].title, QStringLiteral("read"));
        // The status brought the save along, so it is not fetched; only the account is reloaded.
        QCOMPARE(b.api->log(), (QStringList{QStringLiteral("captureStatus(job1)"), QStringLiteral("me")}));
    } else {
        // Without a save in the status it is fetched, and as that copy is still processing,
        // fetched once more before the account.
        QCOMPARE(b.api->log(),
                 (QStringList{QStringLiteral("captureStatus(job1)"), QStringLiteral("save(s1)"),
                              QStringLiteral("save(s1)"), QStringLiteral("me")}));
    }
}

void tst_StoreSaves::watchStopsAtReset()
{
    Bench b;
    b.api->always(QStringLiteral("captureStatus"),
                  CaptureStatus{QStringLiteral("running"), std::nullopt, std::nullopt, std::nullopt});
    b.store.watchCapture(QStringLiteral("job1"), QStringLiteral("s1"), false);
    b.sleeper.wake();
    QCOMPARE(b.api->count(QStringLiteral("captureStatus")), 1);
    b.store.reset();
    // The watch was asleep when the reset came. It wakes, ends without polling and does not pause
    // again, so the count stays at one.
    b.sleeper.wake();
    QCOMPARE(b.api->count(QStringLiteral("captureStatus")), 1);
    QCOMPARE(b.sleeper.sleeping(), 0);
    QVERIFY(b.store.reading().isEmpty());

    // A watch never keeps the store alive.
    auto *store = new LibraryStore(
        b.api, [] { return epoch(); }, b.sleeper.sleeper());
    store->watchCapture(QStringLiteral("job2"), QStringLiteral("s2"), false);
    delete store;
    b.sleeper.wake();
    QCOMPARE(b.api->count(QStringLiteral("captureStatus")), 1);
}

void tst_StoreSaves::search()
{
    Bench b;
    Save older = save(QStringLiteral("s1"));
    older.title = QStringLiteral("cached");
    b.store.upsert(older);
    b.seedList(SaveFilters::library(), {});
    Save newer = save(QStringLiteral("s1"));
    // Tells the two copies of s1 apart: the cached copy must win over the search hit, while s2,
    // not held before, is added to the cache.
    newer.title = QStringLiteral("from search");
    const SearchResult result{
        QStringLiteral("lamp"),
        QStringLiteral("keyword"),
        {SearchHit{newer, QStringLiteral("exact"), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         SearchHit{save(QStringLiteral("s2")), QStringLiteral("exact"), std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt}},
        0};
    b.api->always(QStringLiteral("search"), result);
    std::optional<SearchResult> got;
    auto run
        = [&]() -> QCoro::Task<> { got = co_await b.store.search(QStringLiteral("lamp"), std::nullopt, std::nullopt); };
    run();
    QCOMPARE(got->items.size(), 2);
    QCOMPARE(b.store.saveCache().value(QStringLiteral("s1")).title, QStringLiteral("cached"));
    QVERIFY(b.store.saveCache().contains(QStringLiteral("s2")));
    // Hits go into the save cache only; the library list stays empty.
    QVERIFY(b.store.list(SaveFilters::library()).items.isEmpty());

    // An answer after a reset still reaches the screen but fills nothing.
    b.api->on(QStringLiteral("search"), {});
    // Drops the first result, so that a value found later can only come from the second search.
    got.reset();
    run();
    b.store.reset();
    // The search began before the reset and is answered after it: the caller gets its result, but
    // the emptied cache stays empty.
    b.api->next(QStringLiteral("search"))->answer(result);
    QVERIFY(got);
    QVERIFY(b.store.saveCache().isEmpty());
}

void tst_StoreSaves::searchSendsEveryField_data()
{
    QTest::addColumn<std::optional<Intent>>("intent");
    QTest::addColumn<std::optional<QString>>("projectId");
    QTest::addColumn<QStringList>("sent"); // q, intent, project, limit
    QTest::newRow("query only") << std::optional<Intent>() << std::optional<QString>()
                                << QStringList{QStringLiteral("lamp"), QStringLiteral("<none>"),
                                               QStringLiteral("<none>"), QStringLiteral("30")};
    QTest::newRow("intent") << std::optional<Intent>(Intent::Visit) << std::optional<QString>()
                            << QStringList{QStringLiteral("lamp"), QStringLiteral("Visit"), QStringLiteral("<none>"),
                                           QStringLiteral("30")};
    QTest::newRow("project") << std::optional<Intent>() << std::optional<QString>(QStringLiteral("p1"))
                             << QStringList{QStringLiteral("lamp"), QStringLiteral("<none>"), QStringLiteral("p1"),
                                            QStringLiteral("30")};
    QTest::newRow("both") << std::optional<Intent>(Intent::Buy) << std::optional<QString>(QStringLiteral("p1"))
                          << QStringList{QStringLiteral("lamp"), QStringLiteral("Buy"), QStringLiteral("p1"),
                                         QStringLiteral("30")};
}

void tst_StoreSaves::searchSendsEveryField()
{
    QFETCH(std::optional<Intent>, intent);
    QFETCH(std::optional<QString>, projectId);
    QFETCH(QStringList, sent);
    Bench b;
    b.api->always(QStringLiteral("search"), SearchResult{QStringLiteral("lamp"), QStringLiteral("keyword"), {}, 0});
    b.store.search(QStringLiteral("lamp"), intent, projectId);
    QCOMPARE(b.api->count(QStringLiteral("search")), 1);
    // Compared by position, so swapping the intent and the project would fail too.
    QCOMPARE(b.api->calls(QStringLiteral("search"))[0]->args, sent);
}

void tst_StoreSaves::digestOpened()
{
    Bench b;
    b.api->always(QStringLiteral("digestOpened"), std::optional<QDateTime>());
    b.store.digestOpened(); // nothing loaded
    b.seedDigest(emptyDigest());
    b.store.digestOpened();
    // Covers both calls above: neither a missing digest nor an empty one is reported as opened.
    QCOMPARE(b.api->count(QStringLiteral("digestOpened")), 0);

    b.seedDigest(readyDigest({}));
    b.store.digestOpened();
    // The service's answer carries no time, so the mark is the bench's own clock.
    QCOMPARE(*b.store.digest()->digest()->openedAt, b.clock);
    b.advance(5);
    b.store.digestOpened();
    QCOMPARE(b.api->count(QStringLiteral("digestOpened")), 1);
    // Five seconds later the second call neither reports again nor moves the mark, which still has
    // the time of the first opening.
    QCOMPARE(*b.store.digest()->digest()->openedAt, b.clock.addSecs(-5));

    // Offline: marked here, nothing reported.
    b.seedDigest(readyDigest({}));
    b.api->alwaysFail(QStringLiteral("digestOpened"), APIError::networkFailure());
    auto offline = b.store.digestOpened();
    QVERIFY(offline.isReady());
    // The mark survives the failed report, and the task above ended without waiting for another
    // try.
    QVERIFY(b.store.digest()->digest()->openedAt);
}

// Destroying the store ends every operation of it still waiting, whether it
// waits for the service or for the watch's pause: none stays suspended, none
// touches the store, and a caller that awaited one hears that it ended.
void tst_StoreSaves::destroyedStoreEndsItsTasks()
{
    Bench b;
    // The count of owners before the second store exists. Each suspended operation may hold a
    // share of the service, so a leaked one would keep the later count higher.
    const long holders = b.api.use_count();
    auto *store = new LibraryStore(
        b.api, [] { return epoch(); }, b.sleeper.sleeper());
    QSignalSpy changes(store, &LibraryStore::listChanged);
    store->watchCapture(QStringLiteral("job1"), QStringLiteral("s1"), false); // pausing
    // This bench has no answers set, so every request from here on stays waiting.
    store->loadMe(true); // waiting for the service
    store->loadList(SaveFilters::library(), true);
    store->invalidateLists({QStringLiteral("p1")}); // its reload waits too
    bool closed = false, ended = false;
    auto caller = [&]() -> QCoro::Task<> {
        try {
            co_await store->search(QStringLiteral("lamp"), std::nullopt, std::nullopt);
        } catch (const StoreClosed &) {
            closed = true;
        }
        // Set after the handler, so it shows that the caller ran on to its end and was not merely
        // resumed.
        ended = true;
    };
    caller();
    QCOMPARE(b.sleeper.sleeping(), 1);
    QCOMPARE(b.api->waiting().size(), 4); // me, saves, projects, search
    // Taken just before the deletion, to show that ending the operations sends no further list
    // changes. The spy keeps its record after the store is gone.
    const qsizetype told = changes.size();

    delete store;
    // Checked directly after the delete: the waiting caller has to be resumed during the
    // destruction, not by a later event.
    QVERIFY(ended);
    QVERIFY(closed);
    QCOMPARE(changes.size(), told);
    QCOMPARE(b.api.use_count(), holders); // no frame of the store holds the service any more

    // What the service and the pause do afterwards reaches nothing.
    b.sleeper.wake();
    b.api->next(QStringLiteral("me"))->answer(me());
    b.api->next(QStringLiteral("saves"))->answer(page({save(QStringLiteral("s1"))}));
    b.api->next(QStringLiteral("projects"))->answer(QList<Project>{});
    // The pause did end, but no watch was left to ask for the status.
    QCOMPARE(b.api->count(QStringLiteral("captureStatus")), 0);
}

// Slots whose names end in _data are not run as tests; Qt Test calls each one to get the rows for
// the slot of the same name.
QTEST_GUILESS_MAIN(tst_StoreSaves)
#include "tst_store_saves.moc"
