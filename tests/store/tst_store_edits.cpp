// The user's edits: optimistic across every cached copy, then the service's
// answer or an exact rollback; and nothing touched once a reset came between.

#include "StoreFixtures.h"

#include "store/LocalEdits.h"

#include <QTest>

using namespace fixtures;

namespace {

// Runs an edit to its end and keeps its answer or its error.
template<class T> struct Run
{
    // Stays empty when the task throws, so a test reads the value only after a success and the
    // error only after a refusal; dereferencing the wrong one is undefined.
    std::optional<T> value;
    std::optional<APIError> error;
    // Set on success and on an APIError alike, so it tells that the edit has ended, not how. It
    // remains false while a request is unanswered, which lets a test prove that an edit is still
    // waiting.
    bool done = false;
};

// Both parameters are taken by value on purpose: they move into the coroutine frame and outlive
// the caller. With references, the first suspension would return to start(), whose locals die, and
// the later answer would write into a dangling Run. The shared pointer also keeps the Run alive
// when a test drops its handle.
template<class T> QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<Run<T>> run)
{
    try {
        // A throw from the awaited task leaves this line before emplace runs, so value and error
        // are not both set.
        run->value.emplace(co_await std::move(task));
    } catch (const APIError &e) {
        run->error = e;
    }
    run->done = true;
}

// The same as runInto for a task without a result: there is nothing to store, so true stands for
// "ended without an error".
QCoro::Task<> runVoid(QCoro::Task<> task, std::shared_ptr<Run<bool>> run)
{
    try {
        co_await std::move(task);
        run->value = true;
    } catch (const APIError &e) {
        run->error = e;
    }
    run->done = true;
}

// QCoro tasks start eagerly, so by the time this returns the edit has run up to its first real
// suspension, usually the service request. That is why tests can check the optimistic state on the
// very next line. The task returned by runInto is dropped; the coroutine goes on by itself and
// reports through the Run.
template<class T> std::shared_ptr<Run<T>> start(QCoro::Task<T> task)
{
    auto run = std::make_shared<Run<T>>();
    runInto(std::move(task), run);
    return run;
}

// Chosen over the template for a task without a result, since a plain function wins against an
// equally good template. The template would need Run<void>, and std::optional<void> does not
// compile.
std::shared_ptr<Run<bool>> start(QCoro::Task<> task)
{
    auto run = std::make_shared<Run<bool>>();
    runVoid(std::move(task), run);
    return run;
}

// One shared error for every refusal, so a test can compare what the caller received with exactly
// what the service was made to answer.
const APIError refused = APIError(422, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("No."));

// Every cached copy of one save: list, page items, page next steps, pick, cache.
QList<Save> copiesOf(const LibraryStore &store, const QString &id)
{
    // Copies are collected without removing duplicates, because the count itself is checked: a
    // save that is both a page item and a next step of that page counts twice. After
    // seedEverywhere the result has 5 entries: list 1, page items 1, next steps 1, pick 1, cache
    // 1.
    QList<Save> out;
    for (const auto &[f, list] : store.lists())
        for (const Save &s : list.items)
            if (s.id == id)
                out.append(s);
    // Pages are walked whole, without regard to the save's own project, so a copy left behind on
    // another project's page would show up too.
    for (const auto &[k, page] : store.projectPages()) {
        for (const Save &s : page.items)
            if (s.id == id)
                out.append(s);
        for (const Save &s : page.upNext)
            if (s.id == id)
                out.append(s);
    }
    // Picks count only while the digest is ready; in another state ready() gives null and the
    // digest adds nothing.
    if (const Digest *digest = LibraryStore::ready(store.digest()))
        for (const Save &s : digest->picks)
            if (s.id == id)
                out.append(s);
    // The contains() check matters: value() on a missing key would return a default-built Save and
    // add a copy that does not exist.
    if (store.saveCache().contains(id))
        out.append(store.saveCache().value(id));
    return out;
}

// A save held in every kind of cache.
void seedEverywhere(Bench &b, const Save &s)
{
    // The save must have a project, since its id is dereferenced below to build the page. It goes
    // into that page twice, as an item and as a next step, which makes up two of the five copies
    // that copiesOf finds.
    b.seedList(SaveFilters::library(), {s});
    b.seedPage(project(*s.projectId), {s}, {s});
    b.seedDigest(readyDigest({s}));
    b.store.upsert(s);
}

} // namespace

// Qt Test runs each private slot as a test and, where a slot with the same name plus _data exists,
// runs that first and then repeats the test once for each row. Every test builds its own Bench, so
// no store state or recorded call passes from one row or test to the next.
class tst_StoreEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createProject();
    void createProjectWithoutProjects();
    void patchProject();
    void refusedProjectEditUndoesOnlyItself_data();
    void refusedProjectEditUndoesOnlyItself();
    void deleteProject();
    void removeMember_data();
    void removeMember();
    void acceptInvite();

    void setOutcome_data();
    void setOutcome();
    void patchSaveEverywhere_data();
    void patchSaveEverywhere();
    void patchSaveReloads_data();
    void patchSaveReloads();
    void deleteSave();
    void failedDeleteKeepsOtherEdits();
    void deletedSaveStaysOut_data();
    void deletedSaveStaysOut();
    void moveSaves();
    void moveSavesPartlyAccepted();

    void patchMe();
    void overlappingSwitchFlips_data();
    void overlappingSwitchFlips();
    void editsOutliveAnEarlierLoad_data();
    void editsOutliveAnEarlierLoad();

    void answersAfterResetTouchNothing_data();
    void answersAfterResetTouchNothing();
};

// Follows one creation from placeholder to answer, then a second one that is refused. Requests
// given a standing answer with always() complete at once, while createProject has none and stays
// open until next() answers it; the placeholder is checked in that gap.
void tst_StoreEdits::createProject()
{
    Bench b;
    b.seedProjects({project(QStringLiteral("p1"))});
    b.seedList(SaveFilters::library(), {});
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("suggestions"), QList<Suggestion>{});
    b.api->always(QStringLiteral("projects"),
                  QList<Project>{project(QStringLiteral("p9"), QStringLiteral("Trip")), project(QStringLiteral("p1"))});
    b.api->always(QStringLiteral("saves"), page({}));
    auto run = start(b.store.createProject(NewProject{QStringLiteral("Trip"), QStringLiteral("clay"),
                                                      QStringLiteral("2026-03-01T00:00:00+0100"),
                                                      QList<QString>{QStringLiteral("s1"), QStringLiteral("s2")}}));

    const Project optimistic = (*b.store.projects())[0];
    // The prefix marks an id made up locally, before the service has given one. Loading by this id
    // further down must send no request, since the service does not know it.
    QVERIFY(optimistic.id.startsWith(QStringLiteral("tmp-")));
    // Four characters for "tmp-" and 36 for a UUID written without braces: 32 hex digits and 4
    // hyphens.
    QCOMPARE(optimistic.id.size(), 4 + 36);
    // The UUID part must be upper case; text that equals its own upper-case form has no lower-case
    // hex digit left.
    QCOMPARE(optimistic.id.mid(4), optimistic.id.mid(4).toUpper());
    QCOMPARE(*optimistic.tones,
             (QList<QString>{QStringLiteral("clay"), QStringLiteral("blush"), QStringLiteral("olive")}));
    // The counts come from the two save ids handed over: 2 saves, none acted on, so 2 left and a
    // share of 0.
    QCOMPARE(optimistic.saves, 2);
    QCOMPARE(optimistic.left, 2);
    QCOMPARE(optimistic.acted, 0);
    QCOMPARE(*optimistic.pct, 0.0);
    QCOMPARE(*optimistic.hint, QStringLiteral("new"));
    QVERIFY(optimistic.isOwner());
    // The display text of the date is left empty although a date was given: only the instant is
    // filled in locally, and the text comes with the service's answer.
    QVERIFY(!optimistic.due);
    // Midnight on 1 March at +01:00 is 23:00 UTC on the day before, and February 2026 has 28 days.
    // This covers both the offset written without a colon and the conversion to UTC.
    QCOMPARE(*optimistic.dueAt, QDateTime(QDate(2026, 2, 28), QTime(23, 0), QTimeZone::utc()));
    QCOMPARE(*optimistic.createdAt, b.clock);
    // The placeholder is never fetched.
    b.store.loadProject(optimistic.id, true);
    QCOMPARE(b.api->count(QStringLiteral("project")), 0);

    const Project created = project(QStringLiteral("p9"), QStringLiteral("Trip"));
    // Answering resumes the waiting coroutine inside this call, so the run is already done on the
    // next line without spinning an event loop.
    b.api->next(QStringLiteral("createProject"))->answer(created);
    QVERIFY(run->done);
    QCOMPARE(run->value->id, QStringLiteral("p9"));
    // p9 takes the placeholder's place at the front. If the placeholder were kept as well, a third
    // id starting with "tmp-" would show here.
    QCOMPARE(ids(*b.store.projects()), (QStringList{QStringLiteral("p9"), QStringLiteral("p1")}));
    // Saves moved in: every list reloaded.
    QCOMPARE(b.api->count(QStringLiteral("projects")), 1);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 1);
    QCOMPARE(b.api->count(QStringLiteral("suggestions")), 1);
    QCOMPARE(b.api->count(QStringLiteral("me")), 1);

    // A tone outside the palette: that tone, then sand and slate.
    b.api->on(QStringLiteral("createProject"), {});
    auto other = start(
        b.store.createProject(NewProject{QStringLiteral("X"), QStringLiteral("neon"), std::nullopt, std::nullopt}));
    QCOMPARE(*(*b.store.projects())[0].tones,
             (QList<QString>{QStringLiteral("neon"), QStringLiteral("sand"), QStringLiteral("slate")}));
    // Refused: the optimistic project goes, the error reaches the caller.
    b.api->next(QStringLiteral("createProject"))->fail(refused);
    QCOMPARE(*other->error, refused);
    QCOMPARE(ids(*b.store.projects()), (QStringList{QStringLiteral("p9"), QStringLiteral("p1")}));
}

// Starts from a store whose project list was never seeded, so the optimistic project has to create
// the list it goes into.
void tst_StoreEdits::createProjectWithoutProjects()
{
    Bench b;
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("suggestions"), QList<Suggestion>{});
    auto run = start(
        b.store.createProject(NewProject{QStringLiteral("Trip"), QStringLiteral("sage"), std::nullopt, std::nullopt}));
    QCOMPARE(b.store.projects()->size(), 1);
    b.api->next(QStringLiteral("createProject"))->fail(refused);
    // The rollback takes out the placeholder but leaves a present, empty list; it does not return
    // to "no list at all". Callers that tell these two states apart see "loaded, nothing in it".
    QVERIFY(b.store.projects().has_value());
    QVERIFY(b.store.projects()->isEmpty());
    // Without saves moved in, no list is reloaded.
    QCOMPARE(b.api->count(QStringLiteral("projects")), 0);
}

// Three edits in a row on one store: a refused rename, an accepted date and a cleared date. Each
// starts from the state the one before left, so their order matters.
void tst_StoreEdits::patchProject()
{
    Bench b;
    Project p1 = project(QStringLiteral("p1"), QStringLiteral("Old"));
    p1.due = QStringLiteral("Mar 1");
    b.seedProjects({p1});
    b.api->always(QStringLiteral("digest"), emptyDigest());

    // A rename refused: the old name comes back; a page not cached stays so.
    ProjectPatch rename;
    rename.name = QStringLiteral("New");
    auto renaming = start(b.store.patchProject(QStringLiteral("p1"), rename, std::nullopt));
    QCOMPARE((*b.store.projects())[0].name, QStringLiteral("New"));
    b.api->next(QStringLiteral("patchProject"))->fail(refused);
    QCOMPARE((*b.store.projects())[0].name, QStringLiteral("Old"));
    QVERIFY(!b.store.projectPages().contains(QStringLiteral("p1")));
    QCOMPARE(*renaming->error, refused);

    // A date: the instant shows at once, the text waits for the answer.
    Project onPage = p1;
    // The page's copy gets a save count of its own, 7, while the answer below brings 3. Only with
    // different numbers can the test show which of the two survives on the page.
    onPage.saves = 7;
    b.seedPage(onPage, {});
    const QDateTime due(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    ProjectPatch date;
    // The patch carries the date as text for the service, while the instant passed beside it is
    // what the store shows until the answer comes.
    date.due = Patch<QString>::set(QStringLiteral("2026-03-01"));
    date.dueAt = Patch<QString>::set(QStringLiteral("2026-03-01"));
    auto dating = start(b.store.patchProject(QStringLiteral("p1"), date, due));
    QCOMPARE(*(*b.store.projects())[0].dueAt, due);
    QCOMPARE(*(*b.store.projects())[0].due, QStringLiteral("Mar 1"));
    QCOMPARE(*b.store.projectPages().find(QStringLiteral("p1"))->project->dueAt, due);
    Project answer = p1;
    answer.due = QStringLiteral("Sun 1 Mar");
    answer.dueAt = due;
    answer.saves = 3;
    b.api->next(QStringLiteral("patchProject"))->answer(answer);
    // The list takes the answer whole, its save count of 3 included.
    QCOMPARE((*b.store.projects())[0], answer);
    Project expectedOnPage = answer;
    // The page takes the answer's name, text and instant but keeps its own count, so 7 stays and
    // the 3 is ignored there.
    expectedOnPage.saves = 7;
    QCOMPARE(*b.store.projectPages().find(QStringLiteral("p1"))->project, expectedOnPage);
    // The refused rename and the accepted date together asked for the digest once, so a refusal
    // must not reload it.
    QCOMPARE(b.api->count(QStringLiteral("digest")), 1);

    // Clearing the date clears both at once.
    ProjectPatch clear;
    // clear() differs from leaving the field unset: unset means "do not touch", clear means
    // "remove the date". An edit that mixed these up would keep "Mar 1" here.
    clear.due = Patch<QString>::clear();
    clear.dueAt = Patch<QString>::clear();
    // Left unanswered on purpose: only the optimistic state is checked, and with no date left
    // there is no text to wait for.
    auto clearing = start(b.store.patchProject(QStringLiteral("p1"), clear, std::nullopt));
    QVERIFY(!(*b.store.projects())[0].due);
    QVERIFY(!(*b.store.projects())[0].dueAt);
}

void tst_StoreEdits::refusedProjectEditUndoesOnlyItself_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happened while the rename was under way
    QTest::addColumn<QStringList>("projects"); // the list's ids once the rename is refused
    QTest::addColumn<QString>("name"); // p1's name then, in the list and on its page
    QTest::addColumn<QString>("tone");
    QTest::addColumn<bool>("paged"); // whether p1's page is cached then
    // String literals streamed into a row are stored as QString, so they fit the QString columns
    // without a wrapper.
    QTest::newRow("nothing") << "nothing" << QStringList{"p1"} << "Old"
                             << "sage" << false;
    // p2 comes first in the refreshed list, so the expected order shows that the refusal neither
    // restores the old one-project list nor moves p1 back to the front.
    QTest::newRow("a refresh brought another project") << "refresh" << QStringList{"p2", "p1"} << "Old"
                                                       << "sage" << false;
    QTest::newRow("another edit took a tone") << "tone" << QStringList{"p1"} << "Old"
                                              << "clay" << false;
    QTest::newRow("the page was loaded") << "page" << QStringList{"p1"} << "Old"
                                         << "sage" << true;
    // The only row where the old name must not return: the later rename has replaced "New", so the
    // first one no longer has anything of its own to undo.
    QTest::newRow("a later rename under way") << "rename" << QStringList{"p1"} << "Newer"
                                              << "sage" << false;
}

// A refused rename puts back the name it changed, and only where nothing
// changed it since; whatever else came into the caches meanwhile stays.
void tst_StoreEdits::refusedProjectEditUndoesOnlyItself()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, projects);
    QFETCH(QString, name);
    QFETCH(QString, tone);
    QFETCH(bool, paged);
    Bench b;
    Project p1 = project(QStringLiteral("p1"), QStringLiteral("Old"));
    // The fixed starting tone lets the "tone" row tell a kept recolour (clay) from one lost in the
    // rollback (sage).
    p1.tone = QStringLiteral("sage");
    b.seedProjects({p1});
    b.api->always(QStringLiteral("digest"), emptyDigest());

    ProjectPatch rename;
    rename.name = QStringLiteral("New");
    auto renaming = start(b.store.patchProject(QStringLiteral("p1"), rename, std::nullopt));
    QCOMPARE((*b.store.projects())[0].name, QStringLiteral("New"));

    if (meanwhile == QLatin1String("refresh")) {
        auto loading = start(b.store.loadProjects(true));
        // The answer carries p1 under its old name, as the service still has it, because the
        // rename has not been taken there.
        b.api->next(QStringLiteral("projects"))->answer(QList<Project>{project(QStringLiteral("p2")), p1});
        QVERIFY(loading->done);
    } else if (meanwhile == QLatin1String("tone")) {
        ProjectPatch recolour;
        recolour.tone = QStringLiteral("clay");
        auto recolouring = start(b.store.patchProject(QStringLiteral("p1"), recolour, std::nullopt));
        Project answer = p1;
        answer.tone = QStringLiteral("clay");
        // Index 1 is the recolour; index 0 is the rename, which has to stay open until the
        // branches are through. The answer holds the old name together with the new tone, as the
        // service has taken only the recolour.
        b.api->calls(QStringLiteral("patchProject")).at(1)->answer(answer);
        QVERIFY(recolouring->done);
    } else if (meanwhile == QLatin1String("page")) {
        auto loading = start(b.store.loadProject(QStringLiteral("p1"), true));
        // The page comes into the cache after the rename began, so the rename had no earlier page
        // to remember. The refusal must leave the page cached with its items s1 and s2, showing
        // the old name.
        b.api->next(QStringLiteral("project"))->answer(detail(p1, saves(QStringLiteral("s"), 1, 2)));
        QVERIFY(loading->done);
    } else if (meanwhile == QLatin1String("rename")) {
        ProjectPatch again;
        again.name = QStringLiteral("Newer");
        // The handle is dropped and this call stays unanswered, so "Newer" is still an optimistic
        // name when the first rename is refused.
        start(b.store.patchProject(QStringLiteral("p1"), again, std::nullopt));
    }

    // Picked by index, since the branches above may have added a second patchProject call,
    // answered or not. Index 0 is the rename in every row.
    b.api->calls(QStringLiteral("patchProject")).at(0)->fail(refused);
    QCOMPARE(*renaming->error, refused);
    QCOMPARE(ids(*b.store.projects()), projects);
    // Looked up by id because the refresh row moves p1 to the second place. The result can be
    // dereferenced: the comparison of ids above ends the test when p1 is missing.
    const auto p = std::find_if(b.store.projects()->begin(), b.store.projects()->end(),
                                [](const Project &p) { return p.id == QLatin1String("p1"); });
    QCOMPARE(p->name, name);
    QCOMPARE(p->tone, tone);
    const ProjectPage *page = b.store.projectPages().find(QStringLiteral("p1"));
    // find() gives null for a page that is not cached. Comparing that with the row first means a
    // page that wrongly appears or vanishes fails here, before the guarded checks below could skip
    // it.
    QCOMPARE(page != nullptr, paged);
    if (page) {
        QCOMPARE(page->project->name, name);
        QCOMPARE(ids(page->items), (QStringList{"s1", "s2"}));
    }
}

// The same project is deleted twice, first refused and then accepted, so the second delete also
// shows that the first rollback left a project that can be deleted again.
void tst_StoreEdits::deleteProject()
{
    Bench b;
    b.seedProjects({project(QStringLiteral("p1")), project(QStringLiteral("p2"))});
    b.seedPage(project(QStringLiteral("p1")), {});
    auto refusedRun = start(b.store.deleteProject(QStringLiteral("p1")));
    QCOMPARE(ids(*b.store.projects()), QStringList{QStringLiteral("p2")});
    b.api->next(QStringLiteral("deleteProject"))->fail(refused);
    // p1 must come back at its old first place, not at the end of the list.
    QCOMPARE(ids(*b.store.projects()), (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    QVERIFY(b.store.projectPages().contains(QStringLiteral("p1")));

    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("projects"), QList<Project>{project(QStringLiteral("p2"))});
    auto run = start(b.store.deleteProject(QStringLiteral("p1")));
    b.api->next(QStringLiteral("deleteProject"))->answerEmpty();
    QVERIFY(run->done);
    // The page goes once the service has agreed; after the refusal above it was still there.
    QVERIFY(!b.store.projectPages().contains(QStringLiteral("p1")));
    // One reload of the account over both deletes: the refused one asks for nothing.
    QCOMPARE(b.api->count(QStringLiteral("me")), 1);
}

// Leaving means that the removed member is the account itself, which takes the whole project out
// of the list. Removing somebody else keeps the project and changes only its members.
void tst_StoreEdits::removeMember_data()
{
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("other member") << false << true;
    QTest::newRow("other member, refused") << false << false;
    QTest::newRow("leaving") << true << true;
    QTest::newRow("leaving, refused") << true << false;
}

void tst_StoreEdits::removeMember()
{
    QFETCH(bool, leaving);
    QFETCH(bool, accepted);
    Bench b;
    // Makes u1 the signed-in account; the store can tell leaving from removing another member only
    // by comparing ids with it.
    b.seedMe(me(QStringLiteral("u1")));
    Project shared = project(QStringLiteral("p1"));
    shared.shared = true;
    shared.members = QList<ProjectMember>{
        ProjectMember{QStringLiteral("u0"), QStringLiteral("Owner"), QStringLiteral("owner"), std::nullopt},
        ProjectMember{QStringLiteral("u1"), QStringLiteral("Me"), QStringLiteral("member"), std::nullopt}};
    b.seedProjects({project(QStringLiteral("p0")), shared});
    b.seedPage(shared, {});
    b.api->always(QStringLiteral("projects"), *b.store.projects());
    b.api->always(QStringLiteral("project"), detail(shared, {}));

    const QString who = leaving ? QStringLiteral("u1") : QStringLiteral("u0");
    auto run = start(b.store.removeMember(QStringLiteral("p1"), who));
    if (leaving) {
        // The list and the page go at different times: the project leaves the list at once, while
        // its page stays until the service agrees, so a refusal has only the list entry to
        // restore.
        QCOMPARE(ids(*b.store.projects()), QStringList{QStringLiteral("p0")});
        QVERIFY(b.store.projectPages().contains(QStringLiteral("p1"))); // only after the service agreed
    } else {
        const Project now = (*b.store.projects())[1];
        QCOMPARE(now.members->size(), 1);
        // One of two members remains, and a project with a single member no longer counts as
        // shared, so the flag is derived locally before any answer.
        QCOMPARE(*now.shared, false);
        QCOMPARE(b.store.projectPages().find(QStringLiteral("p1"))->project->members->size(), 1);
    }
    // Replaces the standing answer from above. Without this the reload would finish inside the
    // answer and the checks below would see its data, not what the edit itself left.
    b.api->on(QStringLiteral("projects"), {}); // hold the reload
    if (accepted)
        b.api->next(QStringLiteral("removeMember"))->answerEmpty();
    else
        b.api->next(QStringLiteral("removeMember"))->fail(refused);

    if (!accepted) {
        QCOMPARE(*run->error, refused);
        QCOMPARE(ids(*b.store.projects()), (QStringList{QStringLiteral("p0"), QStringLiteral("p1")}));
        // Compared whole, so the rollback has to restore the member list and the shared flag
        // together, on the page as well.
        QCOMPARE((*b.store.projects())[1], shared);
        QCOMPARE(*b.store.projectPages().find(QStringLiteral("p1"))->project, shared);
    } else {
        QCOMPARE(b.store.projectPages().contains(QStringLiteral("p1")), !leaving);
    }
}

// The first invite returns a project already in the list, which must be updated in place without a
// duplicate. The second returns a new one, which goes to the front. Both calls have standing
// answers, so they finish inside the call and need no Run.
void tst_StoreEdits::acceptInvite()
{
    Bench b;
    b.seedProjects({project(QStringLiteral("p1")), project(QStringLiteral("p2"), QStringLiteral("Old"))});
    InviteAccepted known{false, project(QStringLiteral("p2"), QStringLiteral("Shared"))};
    b.api->always(QStringLiteral("acceptInvite"), known);
    b.store.acceptInvite(QStringLiteral("tok"));
    QCOMPARE(ids(*b.store.projects()), (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
    QCOMPARE((*b.store.projects())[1].name, QStringLiteral("Shared"));

    b.api->always(QStringLiteral("acceptInvite"), InviteAccepted{true, project(QStringLiteral("p3"))});
    b.store.acceptInvite(QStringLiteral("tok2"));
    QCOMPARE((*b.store.projects())[0].id, QStringLiteral("p3"));
}

void tst_StoreEdits::setOutcome_data()
{
    QTest::addColumn<QString>("outcome"); // empty: take the outcome away
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("accepted");
    // "Did it" comes from the save's digest hint and shows before the service answers; the other
    // outcomes have no label in the hint to take, so "before" stays.
    QTest::newRow("yes shows the hint's label") << QStringLiteral("yes") << QStringLiteral("Did it") << true;
    QTest::newRow("no keeps the label") << QStringLiteral("no") << QStringLiteral("before") << true;
    QTest::newRow("cleared") << QString() << QStringLiteral("before") << true;
    QTest::newRow("refused") << QStringLiteral("yes") << QStringLiteral("Did it") << false;
}

void tst_StoreEdits::setOutcome()
{
    QFETCH(QString, outcome);
    QFETCH(QString, label);
    QFETCH(bool, accepted);
    Bench b;
    Save s = save(QStringLiteral("s1"), QStringLiteral("p1"));
    s.outcome = QStringLiteral("no");
    s.outcomeLabel = QStringLiteral("before");
    s.digest = DigestHint{QStringLiteral("r"), QStringLiteral("Did it"), QStringLiteral("Done"), std::nullopt};
    seedEverywhere(b, s);
    Me m = me();
    // The starting streak differs from the coming answer in weeks (2 against 5) and in the flag
    // for this week (false against true). The at-risk flag is set here but absent from the answer,
    // to show that the answer is merged in and does not replace the whole streak.
    m.stats.streak = Streak{2, false, true, std::nullopt, std::nullopt, std::nullopt};
    b.seedMe(m);

    const std::optional<QString> o = outcome.isEmpty() ? std::nullopt : std::optional(outcome);
    auto run = start(b.store.setOutcome(QStringLiteral("s1"), o));
    const QList<Save> shown = copiesOf(b.store, QStringLiteral("s1"));
    // List, page item, next step, pick and cache. Without this count the loop below would also
    // pass on an empty result.
    QCOMPARE(shown.size(), 5);
    for (const Save &copy : shown) {
        QCOMPARE(copy.outcome, o);
        QCOMPARE(*copy.outcomeLabel, label);
    }
    // While the edit is open its save is marked as pending; the mark must be gone at the end,
    // after an answer and after a refusal alike.
    QVERIFY(b.store.pending().contains(QStringLiteral("s1")));

    // Keeps the account reload open, so the streak checked below is the one merged from the
    // outcome's answer and not one a reload brought.
    b.api->on(QStringLiteral("me"), {}); // hold the reloads
    if (accepted) {
        Save confirmed = s;
        confirmed.outcome = o;
        // A label that is neither the old one nor the hint's, so finding it in a copy proves that
        // the service's answer replaced the optimistic guess there.
        confirmed.outcomeLabel = QStringLiteral("service");
        b.api->next(QStringLiteral("outcome"))
            ->answer(OutcomeResult{confirmed, {5, true, std::nullopt, std::nullopt, std::nullopt}, std::nullopt});
        for (const Save &copy : copiesOf(b.store, QStringLiteral("s1")))
            QCOMPARE(*copy.outcomeLabel, QStringLiteral("service"));
        // The answer's 5 weeks must reach both places that hold the number, or two parts of the
        // account would disagree until the next load.
        QCOMPARE(b.store.me()->stats.streakWeeks, 5);
        QCOMPARE(b.store.me()->stats.streak->weeks, 5);
        QCOMPARE(*b.store.me()->stats.streak->doneThisWeek, true);
        QCOMPARE(*b.store.me()->stats.streak->atRisk, true); // not in the answer: unchanged
        QCOMPARE(b.api->count(QStringLiteral("me")), 1); // the reload began
    } else {
        b.api->next(QStringLiteral("outcome"))->fail(refused);
        QCOMPARE(*run->error, refused);
        for (const Save &copy : copiesOf(b.store, QStringLiteral("s1")))
            QCOMPARE(copy, s);
        // The loop above compares only the copies it finds; the count proves that none was lost in
        // the rollback.
        QCOMPARE(copiesOf(b.store, QStringLiteral("s1")).size(), 5);
    }
    QVERIFY(b.store.pending().isEmpty());
}

void tst_StoreEdits::patchSaveEverywhere_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("refused") << false;
}

// One edit changes two fields in all five copies, a list is loaded while it is open, and then it
// is answered or refused. The loaded list has to follow the same ending as the copies that were
// there from the start.
void tst_StoreEdits::patchSaveEverywhere()
{
    QFETCH(bool, accepted);
    Bench b;
    Save s = save(QStringLiteral("s1"), QStringLiteral("p1"));
    s.why = QStringLiteral("before");
    s.digest = DigestHint{QStringLiteral("r"), QStringLiteral("Did it"), QStringLiteral("Done"), std::nullopt};
    seedEverywhere(b, s);

    SavePatch patch;
    patch.why = Patch<QString>::set(QStringLiteral("after"));
    patch.title = QStringLiteral("Edited");
    auto run = start(b.store.patchSave(QStringLiteral("s1"), patch));
    QList<Save> shown = copiesOf(b.store, QStringLiteral("s1"));
    QCOMPARE(shown.size(), 5);
    for (const Save &copy : shown) {
        QCOMPARE(copy.why, QStringLiteral("after"));
        QCOMPARE(copy.title, QStringLiteral("Edited"));
    }
    // A list that loads meanwhile shows the edit too.
    auto load = b.store.loadList(SaveFilters::library(), true);
    // The loaded save still has the old title, as the service read it before taking the edit. The
    // store has to lay the open edit over it, or the title would jump back on screen until the
    // answer.
    b.api->next(QStringLiteral("saves"))->answer(page({s}));
    QCOMPARE(b.store.list(SaveFilters::library()).items[0].title, QStringLiteral("Edited"));

    Save confirmed = s;
    confirmed.why = QStringLiteral("after");
    // Differs from the title the patch set, so the accepted row shows that the service's version
    // wins over the optimistic one.
    confirmed.title = QStringLiteral("Edited by the service");
    if (accepted)
        b.api->next(QStringLiteral("patchSave"))->answer(confirmed);
    else
        b.api->next(QStringLiteral("patchSave"))->fail(refused);
    shown = copiesOf(b.store, QStringLiteral("s1"));
    QCOMPARE(shown.size(), 5);
    // On a refusal this includes the list loaded meanwhile: its copy must lose the edit laid over
    // it and equal the plain save again.
    for (const Save &copy : shown)
        QCOMPARE(copy, accepted ? confirmed : s);
    QCOMPARE(run->error.has_value(), !accepted);
    QVERIFY(b.store.pending().isEmpty());
}

void tst_StoreEdits::patchSaveReloads_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("allStale");
    QTest::addColumn<bool>("intentStale");
    QTest::addColumn<bool>("reloads");
    QTest::newRow("to another project") << QStringLiteral("project B") << true << true << true;
    // Setting the project a save already has is no move, so nothing becomes stale and nothing is
    // reloaded.
    QTest::newRow("same project again") << QStringLiteral("project A") << false << false << false;
    // An intent change affects which saves belong in a list filtered by intent, so only such a
    // list becomes stale; the library list is not filtered by it and stays valid.
    QTest::newRow("intent only") << QStringLiteral("intent") << false << true << false;
}

void tst_StoreEdits::patchSaveReloads()
{
    QFETCH(QString, what);
    QFETCH(bool, allStale);
    QFETCH(bool, intentStale);
    QFETCH(bool, reloads);
    Bench b;
    const Save s = save(QStringLiteral("s1"), QStringLiteral("A"));
    const SaveFilters buy = filters(std::nullopt, Intent::Buy);
    b.seedList(SaveFilters::library(), {s});
    b.seedList(buy, {s});
    b.seedPage(project(QStringLiteral("A")), {s});
    b.seedPage(project(QStringLiteral("B")), {});
    // Forgets the calls made so far, so the counts below belong to the edit alone.
    b.api->clear();

    SavePatch patch;
    Save answer = s;
    if (what == QStringLiteral("intent")) {
        patch.intent = Intent(Intent::Try);
        answer.intent = Intent::Try;
        answer.intentSetByUser = true;
    } else {
        // Drops the eight characters of "project ", so "project B" gives "B", another project, and
        // "project A" gives the one the save is already in.
        const QString target = what.mid(8);
        patch.projectId = Patch<QString>::set(target);
        answer.projectId = target;
    }
    auto run = start(b.store.patchSave(QStringLiteral("s1"), patch));
    b.api->next(QStringLiteral("patchSave"))->answer(answer);
    QCOMPARE(*run->value, answer);
    // A list without a load time is stale, hence the negation: in the move row loadedAt must be
    // empty, in the other two it must still be set.
    QCOMPARE(!b.store.list(SaveFilters::library()).loadedAt, allStale);
    // The filtered list may no longer be cached after the edit; asking only when it is present
    // keeps the check from judging a list that does not exist.
    if (b.store.lists().contains(buy))
        QCOMPARE(!b.store.list(buy).loadedAt, intentStale);
    QCOMPARE(b.api->count(QStringLiteral("projects")) > 0, reloads);
    if (reloads) {
        b.api->next(QStringLiteral("projects"))->answer(QList<Project>{});
        // Both ends of the move need a new page: the old project lost the save and the new one
        // gained it. They are asked for in that order, after the project list.
        QCOMPARE(b.api->next(QStringLiteral("project"))->args[0], QStringLiteral("A"));
        b.api->next(QStringLiteral("project"))->answer(detail(project(QStringLiteral("A")), {}));
        QCOMPARE(b.api->next(QStringLiteral("project"))->args[0], QStringLiteral("B"));
    }
}

void tst_StoreEdits::deleteSave()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    const Save s = save(QStringLiteral("s1"), QStringLiteral("p1"));
    seedEverywhere(b, s);
    // Replaces the one-save list by s0 and s1, so the rollback has a position to get right and a
    // neighbour to keep.
    b.seedList(lib, {save(QStringLiteral("s0")), s});
    const auto listsBefore = b.store.list(lib).items;

    auto run = start(b.store.deleteSave(QStringLiteral("s1")));
    QVERIFY(copiesOf(b.store, QStringLiteral("s1")).isEmpty());
    // A list that loads meanwhile never shows it …
    auto load = b.store.loadList(lib, true);
    // The service has not carried out the delete yet and still lists s1, so the store has to
    // filter it out of the answer while keeping "new".
    b.api->next(QStringLiteral("saves"))
        ->answer(page({save(QStringLiteral("s1"), QStringLiteral("p1")), save(QStringLiteral("new"))}));
    QCOMPARE(ids(b.store.list(lib).items), QStringList{QStringLiteral("new")});
    // … and a refusal puts every cache back as it was when the delete began.
    b.api->next(QStringLiteral("deleteSave"))->fail(refused);
    QCOMPARE(*run->error, refused);
    // The list is again s0 and s1 as copied before the delete. "new", which came with the load in
    // between, is not in it.
    QCOMPARE(b.store.list(lib).items, listsBefore);
    QCOMPARE(copiesOf(b.store, QStringLiteral("s1")).size(), 5);
    // The id must leave the set of deleted saves too. If it stayed, later loads would go on
    // filtering out a save that still exists.
    QVERIFY(b.store.deleted().isEmpty());

    // Accepted: it stays deleted, whatever arrives later.
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("projects"), QList<Project>{});
    // The reloads that follow the accepted delete bring s1 back in page items, next steps and
    // picks, as a service that lags behind might. Each of these ways in has to filter it.
    b.api->always(QStringLiteral("project"), detail(project(QStringLiteral("p1")), {s}, {s}));
    b.api->always(QStringLiteral("digest"), readyDigest({s}));
    auto accepted = start(b.store.deleteSave(QStringLiteral("s1")));
    b.api->next(QStringLiteral("deleteSave"))->answerEmpty();
    QVERIFY(accepted->done);
    QCOMPARE(b.api->count(QStringLiteral("project")), 1); // its page reloaded
    b.api->always(QStringLiteral("saves"), page({s}));
    // Finishes inside the call thanks to the standing answer, so the check below covers this list
    // as well as the page and digest reloads.
    b.store.loadList(lib, true);
    QVERIFY(copiesOf(b.store, QStringLiteral("s1")).isEmpty());
}

// Two deletes and an edit overlap on one list. Putting back the list as it was when the first
// delete began would be wrong here: that copy still holds b and the old title of c.
void tst_StoreEdits::failedDeleteKeepsOtherEdits()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    b.seedList(lib, {save(QStringLiteral("a")), save(QStringLiteral("b")), save(QStringLiteral("c"))});
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("projects"), QList<Project>{});

    auto failing = start(b.store.deleteSave(QStringLiteral("a")));
    auto other = start(b.store.deleteSave(QStringLiteral("b")));
    SavePatch retitle;
    retitle.title = QStringLiteral("edited");
    auto edit = start(b.store.patchSave(QStringLiteral("c"), retitle));
    b.api->calls(QStringLiteral("deleteSave"))[1]->answerEmpty(); // b is gone for good
    // Only a returns, at its old place before c. b was deleted for good while a was open, and the
    // edit of c is still unanswered and must go on showing.
    b.api->calls(QStringLiteral("deleteSave"))[0]->fail(refused);
    const QList<Save> items = b.store.list(lib).items;
    QCOMPARE(ids(items), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(items[1].title, QStringLiteral("edited"));
}

void tst_StoreEdits::deletedSaveStaysOut_data()
{
    QTest::addColumn<QString>("path");
    // The first word of each path names what is started before the delete; the whole text later
    // picks how it ends. A path of one word that matches none of those operations starts nothing,
    // and its copy arrives only after the delete.
    QTest::newRow("late edit answer") << QStringLiteral("patchSave accepted");
    QTest::newRow("edit rollback") << QStringLiteral("patchSave refused");
    QTest::newRow("late outcome answer") << QStringLiteral("outcome accepted");
    QTest::newRow("outcome rollback") << QStringLiteral("outcome refused");
    QTest::newRow("search hit") << QStringLiteral("search");
    QTest::newRow("watch with the save") << QStringLiteral("watch done");
    QTest::newRow("watch re-reading") << QStringLiteral("watch failed");
    QTest::newRow("re-read") << QStringLiteral("loadSave");
    QTest::newRow("capture put in front") << QStringLiteral("insertCaptured");
}

// Once the user deleted a save, no copy of it that arrives later (an edit's
// answer or rollback, a search hit, the capture watch) brings it back.
void tst_StoreEdits::deletedSaveStaysOut()
{
    QFETCH(QString, path);
    Bench b;
    const Save s = save(QStringLiteral("s1"), QStringLiteral("p1"));
    Save late = s;
    // A title of its own marks the copy that arrives late, so the caller's answer can be told from
    // the save that was seeded.
    late.title = QStringLiteral("late copy");
    seedEverywhere(b, s);
    b.api->always(QStringLiteral("me"), me());
    b.api->always(QStringLiteral("projects"), QList<Project>{});
    b.api->always(QStringLiteral("project"), detail(project(QStringLiteral("p1")), {}));
    b.api->always(QStringLiteral("digest"), readyDigest({}));
    b.api->always(QStringLiteral("save"), late);

    // What is under way when the delete goes through.
    const auto op = path.section(u' ', 0, 0);
    SavePatch retitle;
    retitle.title = QStringLiteral("edited");
    // Each handle is filled only in its own rows and stays null elsewhere, so the branches below
    // may dereference it only for the matching path.
    std::shared_ptr<Run<Save>> edit;
    std::shared_ptr<Run<OutcomeResult>> outcome;
    if (op == QStringLiteral("patchSave"))
        edit = start(b.store.patchSave(QStringLiteral("s1"), retitle));
    else if (op == QStringLiteral("outcome"))
        outcome = start(b.store.setOutcome(QStringLiteral("s1"), QStringLiteral("yes")));
    else if (op == QStringLiteral("watch"))
        b.store.watchCapture(QStringLiteral("job1"), QStringLiteral("s1"), false);

    // Started after the other operation but answered before it: from here on the id is deleted for
    // good while the earlier request is still open.
    auto deleting = start(b.store.deleteSave(QStringLiteral("s1")));
    b.api->next(QStringLiteral("deleteSave"))->answerEmpty();
    QVERIFY(deleting->done && !deleting->error);
    QVERIFY(copiesOf(b.store, QStringLiteral("s1")).isEmpty());

    if (path == QStringLiteral("patchSave accepted")) {
        b.api->next(QStringLiteral("patchSave"))->answer(late);
        QCOMPARE(*edit->value, late); // the caller still gets the answer
    } else if (path == QStringLiteral("patchSave refused")) {
        b.api->next(QStringLiteral("patchSave"))->fail(refused);
        QVERIFY(edit->error);
    } else if (path == QStringLiteral("outcome accepted")) {
        b.api->next(QStringLiteral("outcome"))
            ->answer(OutcomeResult{late, {1, true, std::nullopt, std::nullopt, std::nullopt}, std::nullopt});
        QVERIFY(outcome->value);
    } else if (path == QStringLiteral("outcome refused")) {
        b.api->next(QStringLiteral("outcome"))->fail(refused);
        QVERIFY(outcome->error);
    } else if (path == QStringLiteral("search")) {
        const SearchResult result{
            QStringLiteral("lamp"),
            QStringLiteral("keyword"),
            {SearchHit{late, QStringLiteral("exact"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
            0};
        b.api->always(QStringLiteral("search"), result);
        auto searching = start(b.store.search(QStringLiteral("lamp"), std::nullopt, std::nullopt));
        QCOMPARE(searching->value->items.size(), 1); // the screen still shows its hit
    } else if (path == QStringLiteral("watch done")) {
        b.api->always(QStringLiteral("captureStatus"),
                      CaptureStatus{QStringLiteral("done"), late, std::nullopt, std::nullopt});
        b.sleeper.wake();
        // Proves that waking the watch really made it ask and receive the finished save. Without
        // this count the final checks would also pass if nothing had arrived.
        QCOMPARE(b.api->count(QStringLiteral("captureStatus")), 1);
    } else if (path == QStringLiteral("watch failed")) {
        b.api->always(QStringLiteral("captureStatus"),
                      CaptureStatus{QStringLiteral("failed"), std::nullopt, QStringLiteral("boom"), std::nullopt});
        b.sleeper.wake();
        // A failed capture makes the watch read the save again, and that read brings a full copy.
        // The count shows that it took place.
        QCOMPARE(b.api->count(QStringLiteral("save")), 1);
    } else if (path == QStringLiteral("loadSave")) {
        b.store.loadSave(QStringLiteral("s1"));
        QCOMPARE(b.api->count(QStringLiteral("save")), 1);
    } else if (path == QStringLiteral("insertCaptured")) {
        b.store.insertCaptured(late);
    }
    // Checked directly besides copiesOf, and followed by the lookup by id, since a copy left in
    // the cache alone would be enough to show the save again.
    QVERIFY(!b.store.saveCache().contains(QStringLiteral("s1")));
    QVERIFY(copiesOf(b.store, QStringLiteral("s1")).isEmpty());
    QVERIFY(!b.store.save(QStringLiteral("s1")));
}

// Moves 450 saves out of project A in one call, which the store has to split into requests of at
// most 200, then makes an empty move.
void tst_StoreEdits::moveSaves()
{
    Bench b;
    const QList<Save> all = saves(QStringLiteral("s"), 1, 450, QStringLiteral("A"));
    b.seedList(SaveFilters::library(), all);
    b.seedPage(project(QStringLiteral("A")), all.mid(0, 2));
    b.api->clear();
    QStringList ids;
    for (const Save &s : all)
        ids.append(s.id);
    // Answers each request at once with the number in its first argument, the size of the batch.
    // The total therefore adds up only when the sizes sent are right: 200 + 200 + 50 = 450.
    b.api->on(QStringLiteral("moveSaves"), [](const FakeStoreAPI::Call &c) {
        return std::any(MoveResult{c.args[0].toLongLong(), std::nullopt});
    });
    b.api->always(QStringLiteral("projects"), QList<Project>{});
    b.api->always(QStringLiteral("saves"), page({}));
    b.api->always(QStringLiteral("project"), detail(project(QStringLiteral("A")), {}));
    auto run = start(b.store.moveSaves(ids, QStringLiteral("B")));
    QCOMPARE(*run->value, 450);
    const auto calls = b.api->calls(QStringLiteral("moveSaves"));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0]->args[0], QStringLiteral("200"));
    QCOMPARE(calls[1]->args[0], QStringLiteral("200"));
    QCOMPARE(calls[2]->args[0], QStringLiteral("50"));
    // The third batch has to begin just after the first 400 ids. An overlap or a gap between
    // batches would put another id here.
    QCOMPARE(calls[2]->args[2].split(u',').first(), QStringLiteral("s401"));
    QCOMPARE(*b.store.saveCache().value(QStringLiteral("s1")).projectId, QStringLiteral("B"));
    // Every list went stale and reloaded, and so did the old project's page.
    QCOMPARE(b.api->count(QStringLiteral("projects")), 1);
    QCOMPARE(b.api->count(QStringLiteral("project")), 1);
    QCOMPARE(b.api->count(QStringLiteral("saves")), 1);

    // Nothing to move: nothing sent, but the lists still reload.
    b.api->clear();
    auto none = start(b.store.moveSaves({}, std::nullopt));
    QCOMPARE(*none->value, 0);
    QCOMPARE(b.api->count(QStringLiteral("moveSaves")), 0);
    QCOMPARE(b.api->count(QStringLiteral("projects")), 1);
}

// Batches go out one after another, each only once the one before was taken, so a refusal can come
// after part of the saves has already moved.
void tst_StoreEdits::moveSavesPartlyAccepted()
{
    Bench b;
    const QList<Save> all = saves(QStringLiteral("s"), 1, 450, QStringLiteral("A"));
    b.seedList(SaveFilters::library(), all);
    QStringList ids;
    for (const Save &s : all)
        ids.append(s.id);

    // The first request is refused: nothing moved, nothing changes.
    auto first = start(b.store.moveSaves(ids, QStringLiteral("B")));
    b.api->next(QStringLiteral("moveSaves"))->fail(refused);
    QCOMPARE(*first->error, refused);
    // The refusal ends the whole move; the remaining two batches are not sent.
    QCOMPARE(b.api->count(QStringLiteral("moveSaves")), 1);
    // Nothing moved on the service, so the list keeps its load time and stays valid.
    QVERIFY(b.store.list(SaveFilters::library()).loadedAt);

    // The second is refused: the first 200 moved, so the lists reload; the
    // store does not guess the new places.
    auto second = start(b.store.moveSaves(ids, QStringLiteral("B")));
    b.api->next(QStringLiteral("moveSaves"))->answer(MoveResult{200, std::nullopt});
    b.api->next(QStringLiteral("moveSaves"))->fail(refused);
    QCOMPARE(*second->error, refused);
    // One request from the first attempt and two from the second: the last batch of 50 was not
    // sent after the refusal.
    QCOMPARE(b.api->count(QStringLiteral("moveSaves")), 3);
    // The first 200 did move on the service, but the local copy still says A until a reload tells
    // the truth.
    QCOMPARE(*b.store.save(QStringLiteral("s1"))->projectId, QStringLiteral("A"));
    // Stale although the call failed: with 200 saves moved, the cached list can no longer be
    // relied on.
    QVERIFY(!b.store.list(SaveFilters::library()).loadedAt);
    QCOMPARE(b.api->count(QStringLiteral("projects")), 1);
}

void tst_StoreEdits::patchMe()
{
    Bench b;
    // Without an account loaded nothing changes here, and the answer still comes.
    b.api->always(QStringLiteral("patchMe"), me().user);
    MePatch appearance;
    appearance.appearance = QStringLiteral("dark");
    auto noMe = start(b.store.patchMe(appearance));
    QVERIFY(noMe->value);
    QVERIFY(!b.store.me());

    Me m = me();
    m.user.prefs = Prefs{1, 9, QStringLiteral("gentle"), NotifyPrefs{true, true, true, true, false}};
    b.seedMe(m);
    // Replaces the standing answer, so that from here each edit stays open and its optimistic
    // state can be seen.
    b.api->on(QStringLiteral("patchMe"), {});
    auto dark = start(b.store.patchMe(appearance));
    QCOMPARE(b.store.me()->user.appearance, QStringLiteral("dark"));
    User answered = m.user;
    answered.appearance = QStringLiteral("dark");
    // A name the patch did not contain shows that the user is taken whole from the answer, while
    // the stats, which the answer lacks, stay as they were.
    answered.name = QStringLiteral("From service");
    b.api->next(QStringLiteral("patchMe"))->answer(answered);
    QCOMPARE(b.store.me()->user, answered);
    QCOMPARE(b.store.me()->stats, m.stats);
    QCOMPARE(b.api->count(QStringLiteral("digest")), 0);

    // Refused: the account as it was.
    MePatch quiet;
    quiet.prefs = MePatch::PrefsPatch{std::nullopt, std::nullopt, QStringLiteral("off"), std::nullopt};
    const Me before = *b.store.me();
    auto refusedRun = start(b.store.patchMe(quiet));
    // The patch changes only the nudges, yet the digest channel turns off with them before any
    // answer: the channels follow from the nudges. The refusal below has to undo that derived
    // change as well.
    QCOMPARE(b.store.me()->user.prefs->notify->digest, false);
    b.api->next(QStringLiteral("patchMe"))->fail(refused);
    QCOMPARE(*b.store.me(), before);

    // A new digest hour reloads the digest before the edit answers.
    MePatch hour;
    hour.prefs = MePatch::PrefsPatch{std::nullopt, 18, std::nullopt, std::nullopt};
    auto hourRun = start(b.store.patchMe(hour));
    // This answer still carries the old hour, 9, so the reload must follow from the edit itself;
    // comparing the account before and after the answer would show no new hour.
    b.api->next(QStringLiteral("patchMe"))->answer(answered);
    // The edit waits for the digest, so a caller that goes on after it finds the digest already
    // made for the new hour.
    QVERIFY(!hourRun->done);
    b.api->next(QStringLiteral("digest"))->answer(emptyDigest());
    QVERIFY(hourRun->done);
}

// The five notification channels as letters d r s h e (upper case: on);
// "-" for none stored.
static std::optional<NotifyPrefs> channelsFrom(const QString &letters)
{
    if (letters == QLatin1String("-"))
        return std::nullopt;
    // Needs at least five letters, in the order in which NotifyPrefs declares its fields. "DrSHE"
    // gives everything on but the reminders.
    return NotifyPrefs{letters[0].isUpper(), letters[1].isUpper(), letters[2].isUpper(), letters[3].isUpper(),
                       letters[4].isUpper()};
}

// The channels as the person sees them: stored, else as the nudges give them.
static QString channelsShown(const User &user)
{
    const bool nudges = user.prefs->nudges != QLatin1String("off");
    // With nothing stored, four channels follow the nudges and email is on regardless: nudges
    // "gentle" shows "DRSHE", "off" shows "drshE". The preferences themselves must be present, as
    // they are dereferenced.
    const NotifyPrefs n = user.prefs->notify.value_or(NotifyPrefs{nudges, nudges, nudges, nudges, true});
    QString out;
    int i = 0;
    // Only one side of the conditional is evaluated, so the index moves on once for each channel
    // and both alphabets stay in step.
    for (const bool on : {n.digest, n.reminders, n.streak, n.shared, n.email})
        out.append(on ? QChar(u"DRSHE"[i++]) : QChar(u"drshe"[i++]));
    return out;
}

// One switch flipped: "d" turns the digest off, "R" the reminders on.
static MePatch flip(QChar letter)
{
    // Fields left unset mean "do not touch", so the patch names one channel only. That is what
    // lets two flips overlap without overwriting each other.
    MePatch::PrefsPatch::NotifyPatch n;
    const bool on = letter.isUpper();
    switch (letter.toLower().toLatin1()) {
    case 'd': n.digest = on; break;
    case 'r': n.reminders = on; break;
    case 's': n.streak = on; break;
    case 'h': n.shared = on; break;
    case 'e': n.email = on; break;
    }
    MePatch patch;
    // The nested preferences have to exist before the channel patch can be stored through them.
    patch.prefs = MePatch::PrefsPatch{};
    patch.prefs->notify = n;
    return patch;
}

void tst_StoreEdits::overlappingSwitchFlips_data()
{
    QTest::addColumn<QString>("stored"); // the channels the service holds
    QTest::addColumn<QString>("flips"); // two switches flipped one after the other
    QTest::addColumn<QString>("answers"); // in the order answered: flip 1 or 2, "+" taken, "-" refused
    QTest::addColumn<QString>("shown"); // the channels afterwards

    // Starts as "DRSHE" since the nudges are "gentle". Flip 1 turns the digest off and is refused,
    // flip 2 turns the reminders off and is taken, leaving "DrSHE".
    QTest::newRow("none stored, first refused, then second taken") << "-"
                                                                   << "dr"
                                                                   << "1- 2+"
                                                                   << "DrSHE";
    QTest::newRow("none stored, second taken, then first refused") << "-"
                                                                   << "dr"
                                                                   << "2+ 1-"
                                                                   << "DrSHE";
    QTest::newRow("none stored, second refused, then first taken") << "-"
                                                                   << "dr"
                                                                   << "2- 1+"
                                                                   << "dRSHE";
    QTest::newRow("none stored, first taken, then second refused") << "-"
                                                                   << "dr"
                                                                   << "1+ 2-"
                                                                   << "dRSHE";
    QTest::newRow("none stored, both refused") << "-"
                                               << "dr"
                                               << "1- 2-"
                                               << "DRSHE";
    QTest::newRow("none stored, both refused, last first") << "-"
                                                           << "dr"
                                                           << "2- 1-"
                                                           << "DRSHE";
    // Both flips touch the digest: off, then on again. Refusing the first must not disturb the
    // second, so the digest ends on.
    QTest::newRow("none stored, one switch there and back, first refused") << "-"
                                                                           << "dD"
                                                                           << "1- 2+"
                                                                           << "DRSHE";
    QTest::newRow("stored, first refused, then second taken") << "DRSHE"
                                                              << "dr"
                                                              << "1- 2+"
                                                              << "DrSHE";
    // Here the channels differ from what the nudges would give, so a rollback to derived values
    // instead of the stored ones would show as "DRSHE".
    QTest::newRow("stored, second refused, then first refused") << "DrSHe"
                                                                << "dE"
                                                                << "2- 1-"
                                                                << "DrSHe";
}

// Two quick flips whose answers come back in any order: each refusal puts
// back only its own switch, and the switches end as the service took them.
void tst_StoreEdits::overlappingSwitchFlips()
{
    QFETCH(QString, stored);
    QFETCH(QString, flips);
    QFETCH(QString, answers);
    QFETCH(QString, shown);
    Bench b;
    Me held = me();
    held.user.prefs = Prefs{0, 9, QStringLiteral("gentle"), channelsFrom(stored)};
    b.seedMe(held);
    User service = held.user; // what the service holds, edit by edit

    auto first = start(b.store.patchMe(flip(flips[0])));
    auto second = start(b.store.patchMe(flip(flips[1])));
    for (const QString &answer : answers.split(u' ')) {
        // The digit counts flips from 1 while the calls count from 0: "2+" becomes call 1. Picking
        // calls by index allows the second to be answered first.
        const int which = answer[0].digitValue() - 1;
        const FakeStoreAPI::CallPtr call = b.api->calls(QStringLiteral("patchMe")).at(which);
        if (answer[1] == u'+') {
            // The service is played with the same function that lays an edit over a user, starting
            // from what it has taken so far. A refused flip therefore does not appear in a later
            // answer, even though the screen once showed it.
            service = LocalEdits::applying(service, flip(flips[which]));
            call->answer(service);
        } else {
            call->fail(refused);
            // The refused switch shows what the service holds at once, while
            // the other flip may still be under way.
            const qsizetype channel = QStringLiteral("drshe").indexOf(flips[which].toLower());
            // When both flips hit the same switch, the one still open may rightly show something
            // the service does not hold yet, so this early check applies to different switches
            // only.
            if (flips[0].toLower() != flips[1].toLower())
                QCOMPARE(channelsShown(b.store.me()->user)[channel], channelsShown(service)[channel]);
        }
    }
    QVERIFY(first->done && second->done);
    QCOMPARE(channelsShown(b.store.me()->user), shown);
    // Checks the row itself: the played service has to end at the expected channels too, so store
    // and service agree.
    QCOMPARE(channelsShown(service), shown);
}

void tst_StoreEdits::editsOutliveAnEarlierLoad_data()
{
    // Steps: "load" starts a load of the account, "flip" turns the streak
    // nudge off, "flip+" / "flip-" answers or refuses that edit,
    // "load:CHANNELS" answers the load with what it read, "=CHANNELS" checks
    // what is shown. The service starts with every channel on.
    QTest::addColumn<QString>("steps");
    // Trace: the load starts with the streak on, the edit turns it off and is answered, then the
    // load brings "DRSHE" from before the edit. Showing that as it came would turn the switch back
    // on; "DRsHE" must stay.
    QTest::newRow("load read before the edit, answered after its answer") << "load flip flip+ load:DRSHE =DRsHE";
    QTest::newRow("load read before the edit, answered before its answer")
        << "load flip load:DRSHE =DRsHE flip+ =DRsHE";
    QTest::newRow("edit under way before the load began") << "flip load load:DRSHE =DRsHE flip+ =DRsHE";
    QTest::newRow("load read after the edit") << "load flip flip+ load:DRsHE =DRsHE";
    QTest::newRow("edit refused while the load was under way") << "load flip flip- load:DRSHE =DRSHE";
    // Answered before the load began: the load says what the service holds
    // now (another device turned the nudge on again).
    QTest::newRow("edit answered before the load began") << "flip flip+ =DRsHE load load:DRSHE =DRSHE";
    // The edit covers only the load that was open when it was made. The second load begins after
    // the answer and so knows better: its "DRSHE" is shown as it came.
    QTest::newRow("edit laid over one load only") << "load flip flip+ load:DRSHE =DRsHE load load:DRSHE =DRSHE";
}

// A load of the account that was read before an edit and answered after it
// leaves the edit shown (the profile's switch does not spring back).
void tst_StoreEdits::editsOutliveAnEarlierLoad()
{
    QFETCH(QString, steps);
    Bench b;
    Me held = me();
    held.user.prefs = Prefs{0, 9, QStringLiteral("gentle"), channelsFrom(QStringLiteral("DRSHE"))};
    b.seedMe(held);
    User service = held.user;
    const MePatch streakOff = flip(u's');
    std::shared_ptr<Run<bool>> load;
    std::shared_ptr<Run<User>> edit;
    for (const QString &step : steps.split(u' ')) {
        // An exact match, so "load:DRSHE" does not start a load but falls through to the prefix
        // test further down; whatever is left over must be an "=" check.
        if (step == u"load") {
            load = start(b.store.loadMe(true));
        } else if (step == u"flip") {
            edit = start(b.store.patchMe(streakOff));
        } else if (step == u"flip+") {
            service = LocalEdits::applying(service, streakOff);
            b.api->next(QStringLiteral("patchMe"))->answer(service);
            QVERIFY(edit->done);
        } else if (step == u"flip-") {
            b.api->next(QStringLiteral("patchMe"))->fail(refused);
            QVERIFY(edit->done);
        } else if (step.startsWith(u"load:")) {
            // Built from the account as first seeded, with only the channels replaced, so the
            // answer knows nothing of the edit unless the step's letters say so.
            Me read = held;
            read.user.prefs->notify = channelsFrom(step.mid(5));
            b.api->next(QStringLiteral("me"))->answer(read);
            QVERIFY(load->done);
        } else {
            QCOMPARE(channelsShown(b.store.me()->user), step.mid(1));
        }
    }
}

void tst_StoreEdits::answersAfterResetTouchNothing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("accepted");
    // Six kinds of edit, each answered and refused, make twelve rows.
    for (const char *edit : {"patchSave", "deleteSave", "outcome", "createProject", "patchProject", "patchMe"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 answered").arg(QLatin1StringView(edit))))
            << QString::fromLatin1(edit) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 refused").arg(QLatin1StringView(edit))))
            << QString::fromLatin1(edit) << false;
    }
}

void tst_StoreEdits::answersAfterResetTouchNothing()
{
    QFETCH(QString, edit);
    QFETCH(bool, accepted);
    Bench b;
    const Save s = save(QStringLiteral("s1"), QStringLiteral("p1"));
    seedEverywhere(b, s);
    b.seedMe(me());
    b.seedProjects({project(QStringLiteral("p1"))});

    // One Run for all rows: only whether the edit ended, and how, matters here, not the type of
    // its result.
    std::shared_ptr<Run<bool>> done = std::make_shared<Run<bool>>();
    // The edits return tasks of different types, hence the generic parameter. The captured pointer
    // lives in the lambda object and not in the coroutine frame, so track must be a named local
    // that outlives the answer; calling a temporary lambda instead would leave the coroutine
    // reading a destroyed capture.
    auto track = [done](auto task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
            done->value = true;
        } catch (const APIError &e) {
            done->error = e;
        }
        done->done = true;
    };
    // Holds whichever type the request expects. It stays empty for a delete, which is how the end
    // of the test knows to answer without a value.
    std::any answer;
    if (edit == QStringLiteral("patchSave")) {
        track(b.store.patchSave(QStringLiteral("s1"), SavePatch{}));
        answer = s;
    } else if (edit == QStringLiteral("deleteSave")) {
        track(b.store.deleteSave(QStringLiteral("s1")));
    } else if (edit == QStringLiteral("outcome")) {
        track(b.store.setOutcome(QStringLiteral("s1"), QStringLiteral("yes")));
        answer = OutcomeResult{s, {3, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, std::nullopt};
    } else if (edit == QStringLiteral("createProject")) {
        track(
            b.store.createProject(NewProject{QStringLiteral("N"), QStringLiteral("sage"), std::nullopt, std::nullopt}));
        answer = project(QStringLiteral("p2"));
    } else if (edit == QStringLiteral("patchProject")) {
        track(b.store.patchProject(QStringLiteral("p1"),
                                   ProjectPatch{QStringLiteral("N"), std::nullopt, std::nullopt, std::nullopt},
                                   std::nullopt));
        answer = project(QStringLiteral("p1"));
    } else {
        track(b.store.patchMe(MePatch{QStringLiteral("N"), std::nullopt, std::nullopt, std::nullopt}));
        answer = me().user;
    }
    const QString op = edit;
    // Comes after the optimistic change and before the answer, so the edit resumes in a store that
    // has since been emptied and filled for somebody else.
    b.store.reset();
    // The next account's data arrives before the old answer.
    seedEverywhere(b, save(QStringLiteral("s1"), QStringLiteral("p1")));
    // The new data reuses the ids s1 and p1 on purpose: a late answer or rollback that looks
    // things up by id would find a match and change it.
    b.seedProjects({project(QStringLiteral("p1"))});
    b.seedMe(me(QStringLiteral("u2")));
    const auto listsBefore = b.store.list(SaveFilters::library()).items;
    const auto projectsBefore = *b.store.projects();
    const auto meBefore = *b.store.me();
    // Taken after the new data is in place, so the final comparison catches each request the old
    // edit would still send.
    const int callsBefore = int(b.api->calls().size());

    auto call = b.api->next(op == QStringLiteral("outcome") ? QStringLiteral("outcome") : op);
    if (!accepted)
        call->fail(refused);
    else if (answer.has_value())
        call->answer(answer);
    else
        call->answerEmpty();

    // The reset does not cut the caller off: the edit still ends and, when refused, still reports
    // its error, though the store stays as it is.
    QVERIFY(done->done);
    QCOMPARE(done->error.has_value(), !accepted);
    QCOMPARE(b.store.list(SaveFilters::library()).items, listsBefore);
    QCOMPARE(*b.store.projects(), projectsBefore);
    QCOMPARE(*b.store.me(), meBefore);
    // Matters most for the delete: a late success that marked s1 as deleted would hide the save of
    // the same id from the new account.
    QVERIFY(b.store.deleted().isEmpty());
    QCOMPARE(int(b.api->calls().size()), callsBefore); // no reloads for the old account
}

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_StoreEdits)
#include "tst_store_edits.moc"
