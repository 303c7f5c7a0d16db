// The add-saves sheet: its rules by table (filters and candidates, the move
// note, the labels, the empty states), then its model over a scripted
// service on a manual clock: the pause in typing, Return and Clear, the
// switch to All and the generations of loads, the move and its toast, the
// project that goes away.
#include "AppRig.h"
#include "Await.h"

#include "app/sheets/AddSavesRules.h"
#include "app/sheets/qml/AddSavesModel.h"
#include "store/LibraryStore.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace R = AddSavesRules;

namespace {

// A save with this id; nullopt as the project makes it an unsorted one.
Save inProject(const QString &id, const std::optional<QString> &project)
{
    return fixtures::save(id, project);
}

// "q=…" of a saves call, "-" without a query.
QString queryOf(const FakeStoreAPI::CallPtr &call)
{
    // The call's first argument is a JSON array with the query at index 3. Anything but a string
    // there, such as null, reads as "-", so an empty query that was sent would still differ from
    // none.
    const QJsonArray parts = QJsonDocument::fromJson(call->args.at(0).toUtf8()).array();
    return parts.at(3).isString() ? parts.at(3).toString() : u"-"_s;
}

// Whether a saves call asked for unsorted saves only: index 2 of the same JSON array, where
// anything but a boolean reads as false.
bool unsortedOf(const FakeStoreAPI::CallPtr &call)
{
    return QJsonDocument::fromJson(call->args.at(0).toUtf8()).array().at(2).toBool();
}

} // namespace

// The rule tests call plain functions. Each model test builds its own rig and sheet, the rig first
// so that it outlives the sheet, and no state passes from one test to the next. Where saves are
// scripted with an empty page list, the calls wait until the test answers or fails them itself.
class TestAddSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        // Scope 0 is Unsorted and 1 is All. Only All excludes the project: an unsorted save has no
        // project, so none of them can be in this one. Without a search q must be nullopt, not an
        // empty string.
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("unsorted");
        QTest::addColumn<std::optional<QString>>("q");
        QTest::addColumn<std::optional<QString>>("exclude");
        // A typed empty value: the table checks that each cell has exactly its column's type,
        // which a bare std::nullopt would not have.
        const std::optional<QString> none;
        QTest::newRow("unsorted") << 0 << QString() << true << none << none;
        QTest::newRow("unsorted, searched") << 0 << u"lamp"_s << true << std::optional(u"lamp"_s) << none;
        QTest::newRow("all") << 1 << QString() << false << none << std::optional(u"p1"_s);
        QTest::newRow("all, searched") << 1 << u"lamp"_s << false << std::optional(u"lamp"_s) << std::optional(u"p1"_s);
    }
    void filters()
    {
        QFETCH(int, scope);
        QFETCH(QString, query);
        const SaveFilters f = R::filters(scope, query, u"p1"_s);
        QTEST(f.unsorted, "unsorted");
        QTEST(f.q, "q");
        QTEST(f.excludeProjectId, "exclude");
        // Holds for each row: neither scope narrows by project or by intent.
        QVERIFY(!f.projectId && !f.intent);
    }

    void candidatesLeaveOutTheProjectsOwn()
    {
        // One save of each kind: a has no project, b is in p1 itself, c is in another project.
        // Only b drops out, and the rest keep their order.
        const QList<Save> items{inProject(u"a"_s, std::nullopt), inProject(u"b"_s, u"p1"_s),
                                inProject(u"c"_s, u"p2"_s)};
        QStringList ids;
        for (const Save &s : R::candidates(items, u"p1"_s))
            ids.append(s.id);
        QCOMPARE(ids, (QStringList{u"a"_s, u"c"_s}));
    }

    void trimmed_data()
    {
        // Only spaces and tabs at the ends are cut. Line breaks count as text, so a general
        // whitespace trim would fail the second row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("spaces and tabs") << u" \tlamp \t"_s << u"lamp"_s;
        QTest::newRow("line breaks stay") << u"\nlamp\n"_s << u"\nlamp\n"_s;
        QTest::newRow("blank") << u"  "_s << QString();
    }
    void trimmed()
    {
        QFETCH(QString, text);
        QTEST(R::trimmed(text), "trimmed");
    }

    void moveNote_data()
    {
        // The note counts picks that are candidates and already have a project. In {a, t1} the
        // unsorted a moves from nowhere, so the count is 1, not 2.
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QString>("note");
        QTest::newRow("none: unsorted picks") << QStringList{u"a"_s} << QString();
        QTest::newRow("one known") << QStringList{u"a"_s, u"t1"_s} << u"1 save will move from Trip"_s;
        QTest::newRow("three from one") << QStringList{u"t1"_s, u"t2"_s, u"t3"_s} << u"3 saves will move from Trip"_s;
        // x1 is in project "lost", which the name lookup below does not know, so the note has a
        // count but no name.
        QTest::newRow("one unknown") << QStringList{u"x1"_s} << u"1 save will move from another project"_s;
        // t1 and t2 come from trip and h1 from home: three saves but two projects, so no single
        // name fits, although both names are known.
        QTest::newRow("two projects") << QStringList{u"t1"_s, u"h1"_s, u"t2"_s}
                                      << u"3 saves will move from other projects"_s;
        // "gone" is not among the candidates, as when a search hides an earlier pick. It adds
        // nothing to the count.
        QTest::newRow("invisible picks do not count")
            << QStringList{u"gone"_s, u"t1"_s} << u"1 save will move from Trip"_s;
        QTest::newRow("only invisible picks") << QStringList{u"gone"_s} << QString();
    }
    void moveNote()
    {
        QFETCH(QStringList, picked);
        const QList<Save> candidates{inProject(u"a"_s, std::nullopt), inProject(u"t1"_s, u"trip"_s),
                                     inProject(u"t2"_s, u"trip"_s),   inProject(u"t3"_s, u"trip"_s),
                                     inProject(u"h1"_s, u"home"_s),   inProject(u"x1"_s, u"lost"_s)};
        // Knows trip and home only; nullopt for any other id stands for a project whose name
        // cannot be found.
        const R::ProjectName name = [](const QString &id) -> std::optional<QString> {
            if (id == u"trip"_s)
                return u"Trip"_s;
            if (id == u"home"_s)
                return u"Home"_s;
            return std::nullopt;
        };
        const QSet<QString> selected(picked.begin(), picked.end());
        // No note comes back as nullopt, which is folded into the empty string of the table's
        // rows.
        QTEST(R::moveNote(candidates, selected, name).value_or(QString()), "note");
    }

    void labels_data()
    {
        // Zero has a text of its own, one is singular, and larger counts are written out in full,
        // as 250 shows.
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << u"Pick some saves"_s;
        QTest::newRow("one") << 1 << u"Add 1 save"_s;
        QTest::newRow("many") << 250 << u"Add 250 saves"_s;
    }
    void labels()
    {
        QFETCH(int, picked);
        QTEST(R::addLabel(picked), "label");
    }

    void toasts()
    {
        // The toast always has to say where the saves went, so an unknown name becomes "the
        // project". The title has no such fallback and stays empty.
        QCOMPARE(R::addedToast(3, u"Trip"_s), u"Added 3 to Trip"_s);
        QCOMPARE(R::addedToast(2, std::nullopt), u"Added 2 to the project"_s);
        QCOMPARE(R::title(u"Trip"_s), u"Add to Trip"_s);
        QCOMPARE(R::title(std::nullopt), QString());
    }

    void area_data()
    {
        // Candidates already at hand win over a failed or refreshing load, so a reload never takes
        // the grid away. Without them Idle counts as loading: the empty state must not show before
        // the first answer is in.
        QTest::addColumn<LoadPhase>("phase");
        QTest::addColumn<bool>("hasCandidates");
        QTest::addColumn<int>("area");
        const LoadPhase failed = LoadPhase::failed(APIError(500, u"SERVER"_s, u"x"_s));
        QTest::newRow("idle") << LoadPhase(LoadPhase::Idle) << false << int(R::Area::skeleton);
        QTest::newRow("loading") << LoadPhase(LoadPhase::Loading) << false << int(R::Area::skeleton);
        QTest::newRow("failed") << failed << false << int(R::Area::error);
        QTest::newRow("failed, earlier saves kept") << failed << true << int(R::Area::grid);
        QTest::newRow("refreshing") << LoadPhase(LoadPhase::Refreshing) << true << int(R::Area::grid);
        QTest::newRow("loaded, nothing") << LoadPhase(LoadPhase::Loaded) << false << int(R::Area::empty);
    }
    void area()
    {
        QFETCH(LoadPhase, phase);
        QFETCH(bool, hasCandidates);
        QTEST(int(R::area(phase, hasCandidates)), "area");
    }

    void empty_data()
    {
        // A search decides first, then the scope, then whether there are any saves at all. Only
        // the Unsorted rows offer an action, since All is already the widest scope and leaves
        // nothing to switch to.
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("hasSaves");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QStringList>("box"); // illustration, title, message, action
        const std::optional<QString> trip(u"Trip"_s);
        QTest::newRow("search, unsorted") << u"lamp"_s << 0 << true << trip
                                          << QStringList{u"noResults"_s, u"No saves match"_s,
                                                         u"Nothing unsorted matches that."_s, u"Search all saves"_s};
        QTest::newRow("search, all") << u"lamp"_s << 1 << true << trip
                                     << QStringList{u"noResults"_s, u"No saves match"_s, u"Try another word."_s,
                                                    QString()};
        QTest::newRow("unsorted") << QString() << 0 << true << trip
                                  << QStringList{u"allSorted"_s, u"Nothing to add yet"_s,
                                                 u"Every save already has a project."_s, u"Show all saves"_s};
        // hasSaves false means there is nothing to add from anywhere, so the text explains how to
        // save a post instead of saying that all of them are sorted.
        QTest::newRow("all, no saves at all")
            << QString() << 1 << false << trip
            << QStringList{u"share"_s, u"Nothing to add yet"_s,
                           u"Save a post with the hot key or the browser extension, then add it here."_s, QString()};
        QTest::newRow("all, everything here")
            << QString() << 1 << true << trip
            << QStringList{u"allSorted"_s, u"Nothing to add yet"_s, u"Everything you’ve saved is already in Trip."_s,
                           QString()};
        // With no name to show, the sentence ends in "it" in place of the project's name.
        QTest::newRow("all, unknown project") << QString() << 1 << true << std::optional<QString>()
                                              << QStringList{u"allSorted"_s, u"Nothing to add yet"_s,
                                                             u"Everything you’ve saved is already in it."_s, QString()};
    }
    void empty()
    {
        QFETCH(QString, query);
        QFETCH(int, scope);
        QFETCH(bool, hasSaves);
        QFETCH(std::optional<QString>, name);
        const R::Empty e = R::empty(query, scope, hasSaves, name);
        QTEST((QStringList{e.illustration, e.title, e.message, e.action}), "box");
    }

    // ---- The model ----

    // "lamp" typed a key at a time: one search, 0.25 s after the last key.
    void typingPauses_data()
    {
        // "between" is the time in seconds after each key. Both values are below the 0.25 s pause,
        // so every key arrives while the pause of the one before is still running and has to start
        // it again.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("between");
        QTest::newRow("lamp, key by key") << QStringList{u"l"_s, u"la"_s, u"lam"_s, u"lamp"_s} << 0.05;
        QTest::newRow("la, then mp 0.1 s on") << QStringList{u"la"_s, u"lamp"_s} << 0.1;
    }
    void typingPauses()
    {
        QFETCH(QStringList, keys);
        QFETCH(double, between);
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->on(u"saves"_s, {});
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        // Counts only calls with a query: the sheet's own first load has none and would otherwise
        // be taken for a search.
        const auto searches = [&] {
            int n = 0;
            for (const auto &call : rig.api->calls(u"saves"_s))
                n += queryOf(call) != u"-"_s;
            return n;
        };
        // The clock also moves after the last key, so on leaving the loop it stands "between"
        // seconds into the final pause.
        for (const QString &key : keys) {
            sheet.setText(key);
            rig.clock.advance(between);
        }
        QCOMPARE(searches(), 0);
        // Stops 0.001 s short of the pause. With 0.05 between keys this adds 0.199, which makes
        // 0.249 since the last key; the next step of 0.001 reaches 0.25 and sets off the one
        // search.
        rig.clock.advance(0.25 - between - 0.001);
        QCOMPARE(searches(), 0);
        rig.clock.advance(0.001);
        QCOMPARE(searches(), 1);
        QCOMPARE(queryOf(rig.api->calls(u"saves"_s).last()), u"lamp"_s);
        // A long wait afterwards shows that the pause runs out once and does not repeat.
        rig.clock.advance(1);
        QCOMPARE(searches(), 1);
    }

    void returnAndClearAtOnce()
    {
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->on(u"saves"_s, {});
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        // Typed with blanks around it: submit() has to trim the text before it becomes the query,
        // and to search without any move of the clock.
        sheet.setText(u" lamp\t"_s);
        sheet.submit();
        QCOMPARE(sheet.query(), u"lamp"_s);
        QCOMPARE(queryOf(rig.api->calls(u"saves"_s).last()), u"lamp"_s);
        sheet.clear();
        QCOMPARE(sheet.text(), QString());
        QCOMPARE(sheet.query(), QString());
        // Far past the 0.25 s pause, so a timer left over from setText() would have run out by
        // now.
        rig.clock.advance(1);
        // The pause that Return cut short searches nothing more.
        int lamps = 0;
        for (const auto &call : rig.api->calls(u"saves"_s))
            lamps += queryOf(call) == u"lamp"_s;
        QCOMPARE(lamps, 1);
    }

    // Nothing unsorted and the scope untouched: All by itself. Unsorted
    // clicked before the answer (the scope control writes the property)
    // stays. An answer for filters no longer in force decides nothing.
    void switchesToAll_data()
    {
        QTest::addColumn<bool>("unsortedClicked");
        QTest::addColumn<int>("scope");
        QTest::newRow("untouched") << false << 1;
        QTest::newRow("Unsorted clicked") << true << 0;
    }
    void switchesToAll()
    {
        QFETCH(bool, unsortedClicked);
        QFETCH(int, scope);
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->on(u"saves"_s, {});
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        QCOMPARE(sheet.area(), u"skeleton"_s);
        // Written by name through the property system, as the scope control does; it returns false
        // if the property could not be set. The value is 0 already, so this also shows that
        // writing the same scope again counts as a choice.
        if (unsortedClicked)
            QVERIFY(sheet.setProperty("scope", 0));
        QCOMPARE(sheet.chosen(), unsortedClicked);
        // The first load finds nothing. An untouched sheet then moves to scope 1 and loads again;
        // a sheet with a chosen scope stays at 0 and shows its empty state.
        rig.api->next(u"saves"_s)->answer(fixtures::page({}));
        rig.clock.advance(1);
        QCoreApplication::processEvents();
        QCOMPARE(sheet.scope(), scope);
        // Ties the scope to what was really asked: the last call has the unsorted flag set just
        // when the sheet still stands at Unsorted.
        QCOMPARE(unsortedOf(rig.api->calls(u"saves"_s).last()), scope == 0);
        // Staying at Unsorted with an empty list leaves the switch to the user, so the empty state
        // has to offer it.
        if (unsortedClicked)
            QCOMPARE(sheet.emptyAction(), u"Show all saves"_s);
    }

    // A search's answer that arrives after the search was cleared must not
    // decide on the unsorted list that is still loading.
    void olderAnswersDecideNothing()
    {
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->on(u"saves"_s, {});
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        sheet.setText(u"lamp"_s);
        // Return sends the lamp search at once and clear() puts the empty query back, so the lamp
        // call is still waiting when its filters are no longer in force.
        sheet.submit();
        sheet.clear();
        // Picks the lamp call out of those still waiting; the unsorted loads without a query stay
        // open.
        FakeStoreAPI::CallPtr lamp;
        for (const auto &call : rig.api->waiting(u"saves"_s))
            lamp = queryOf(call) == u"lamp"_s ? call : lamp;
        QVERIFY(lamp);
        lamp->answer(fixtures::page({}));
        QCoreApplication::processEvents();
        // Had the empty lamp answer been taken for the current list, the sheet would have gone to
        // scope 1 or shown an empty state. The skeleton shows that it still waits for its own
        // load.
        QCOMPARE(sheet.scope(), 0);
        QCOMPARE(sheet.area(), u"skeleton"_s);
        // Now the loads without a query get one save, so the list is not empty and there is no
        // reason to leave Unsorted.
        for (const auto &call : rig.api->waiting(u"saves"_s))
            call->answer(fixtures::page({inProject(u"a"_s, std::nullopt)}));
        QTRY_COMPARE(sheet.candidates().size(), 1);
        QCOMPARE(sheet.scope(), 0);
    }

    // A failed first load shows the boxed error; its retry keeps the box, in
    // its "Trying…" state, until the list answers: saves, or the error again.
    void retryKeepsTheBoxWhileItRuns()
    {
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->on(u"saves"_s, {});
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        sheet.choose(0);
        for (const auto &call : rig.api->waiting(u"saves"_s))
            call->fail(APIError(0, u"offline"_s, u"no connection"_s));
        QTRY_COMPARE(sheet.area(), u"error"_s);
        QVERIFY(!sheet.retrying());
        // Later checks count from here, so they do not depend on how many calls the first load
        // took.
        const int asked = rig.api->count(u"saves"_s);

        sheet.retry();
        QCOMPARE(rig.api->count(u"saves"_s), asked + 1);
        // Area, flag and code are checked together: a plain reload would fall back to the
        // skeleton, but a retry keeps the error box with its code and only marks it as running.
        QCOMPARE(sheet.area(), u"error"_s);
        QVERIFY(sheet.retrying());
        QCOMPARE(sheet.errorCode(), u"offline"_s);
        sheet.retry(); // the button is disabled meanwhile: nothing more is asked
        QCOMPARE(rig.api->count(u"saves"_s), asked + 1);

        // A second failure has to clear the retrying flag, or the next retry() would be ignored
        // like the one above.
        rig.api->next(u"saves"_s)->fail(APIError(0, u"offline"_s, u"no connection"_s));
        QTRY_VERIFY(!sheet.retrying());
        QCOMPARE(sheet.area(), u"error"_s);

        sheet.retry();
        QVERIFY(sheet.retrying());
        // A successful answer is the one way out of the box: the grid replaces it and the flag
        // falls in the same step.
        rig.api->next(u"saves"_s)->answer(fixtures::page({inProject(u"a"_s, std::nullopt)}));
        QTRY_COMPARE(sheet.area(), u"grid"_s);
        QVERIFY(!sheet.retrying());
    }

    void picksAndMove()
    {
        AppRig rig;
        const QList<Project> projects{fixtures::project(u"p1"_s, u"Trip"_s), fixtures::project(u"p2"_s, u"Home"_s)};
        rig.startSignedIn(fixtures::me(), projects);
        const QList<Save> saves{inProject(u"a"_s, std::nullopt), inProject(u"b"_s, u"p2"_s),
                                inProject(u"own"_s, u"p1"_s)};
        // Every load gets the same page of three. "own" is already in p1, so only a and b become
        // candidates.
        rig.api->always(u"saves"_s, fixtures::page(saves));
        // The router must show this sheet before the model is made, since the end of the test
        // checks that a finished move closes it.
        rig.router.setSheet(RouterSheet::addSaves(u"p1"_s));
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        QTRY_COMPARE(sheet.candidates().size(), 2);
        QCOMPARE(sheet.title(), u"Add to Trip"_s);
        QSignalSpy pops(&sheet, &AddSavesModel::popped);
        sheet.toggle(u"a"_s);
        sheet.toggle(u"b"_s);
        // Two are picked, but a is unsorted, so the note speaks of b alone while the button counts
        // both.
        QCOMPARE(sheet.moveNote(), u"1 save will move from Home"_s);
        QCOMPARE(sheet.addLabel(), u"Add 2 saves"_s);
        sheet.toggle(u"a"_s);
        sheet.toggle(u"b"_s);
        QCOMPARE(sheet.addLabel(), u"Pick some saves"_s);
        QCOMPARE(pops.size(), 3); // 1, 2, 1; not 0
        // Both are picked again, because the move below needs a selection and the toggles before
        // have emptied it.
        sheet.toggle(u"a"_s);
        sheet.toggle(u"b"_s);

        // A failure keeps the sheet and its picks.
        rig.api->alwaysFail(u"moveSaves"_s, APIError(500, u"SERVER"_s, u"x"_s));
        // After the failure the user can try again at once: the sheet is still up, both picks
        // remain and the toaster says something.
        sheet.add();
        QTRY_VERIFY(!sheet.moving());
        QVERIFY(rig.router.sheet());
        QCOMPARE(sheet.selected().size(), 2);
        QVERIFY(!rig.toaster->message().isEmpty());

        MoveResult result;
        result.moved = 1; // what the service says, not what was picked
        // Replaces the standing failure with a move that waits, so the state in the middle of a
        // move can be looked at.
        rig.api->on(u"moveSaves"_s, {});
        sheet.add();
        QVERIFY(sheet.moving());
        sheet.add(); // no second move while one runs
        QCOMPARE(rig.api->waiting(u"moveSaves"_s).size(), 1);
        rig.api->next(u"moveSaves"_s)->answer(result);
        QTRY_VERIFY(!sheet.moving());
        // The toast takes its number from the result: two were picked, the service moved one, and
        // the text says 1.
        QCOMPARE(rig.toaster->message(), u"Added 1 to Trip"_s);
        QVERIFY(!rig.router.sheet());
    }

    // A move that ends after its sheet was closed and the same sheet opened
    // again closes nothing: the new sheet is not its own. It still toasts.
    void aMoveClosesOnlyItsOwnSheet()
    {
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->always(u"saves"_s, fixtures::page({inProject(u"a"_s, std::nullopt)}));
        rig.router.setSheet(RouterSheet::addSaves(u"p1"_s));
        // Stays alive past the closing of its sheet, as it must for its move to finish and be
        // checked.
        AddSavesModel first({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        QTRY_COMPARE(first.candidates().size(), 1);
        first.toggle(u"a"_s);
        first.add();
        QVERIFY(first.moving());
        rig.router.setSheet(std::nullopt); // Escape
        // Equal in value to the sheet that was just closed, so comparing the router's sheet with
        // its own would not tell the first model that it has been replaced.
        rig.router.setSheet(RouterSheet::addSaves(u"p1"_s));
        AddSavesModel second({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        MoveResult result;
        result.moved = 1;
        // Only the first model has asked for a move so far, so this answer can only be its own.
        rig.api->next(u"moveSaves"_s)->answer(result);
        QTRY_VERIFY(!first.moving());
        QCOMPARE(rig.toaster->message(), u"Added 1 to Trip"_s);
        // The reopened sheet is still there although the move succeeded and its toast was shown.
        QCOMPARE(rig.router.sheet(), std::optional(RouterSheet::addSaves(u"p1"_s)));
        // The new sheet's own move closes it.
        second.toggle(u"a"_s);
        second.add();
        rig.api->next(u"moveSaves"_s)->answer(result);
        QTRY_VERIFY(!rig.router.sheet());
    }

    // The project goes while the sheet is up: a toast, and the sheet
    // closes. A project absent from the start closes nothing.
    void projectGoneCloses_data()
    {
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("closed");
        // p1 is in the signed-in projects when the sheet is made, so the reload below takes away
        // something the sheet has seen. "zz" was never there, and its absence is no change.
        QTest::newRow("gone") << u"p1"_s << u"That project is gone"_s << true;
        QTest::newRow("absent from the start") << u"zz"_s << QString() << false;
    }
    void projectGoneCloses()
    {
        QFETCH(QString, projectId);
        QFETCH(bool, closed);
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.router.setSheet(RouterSheet::addSaves(projectId));
        AddSavesModel sheet({*rig.model, rig.router, *rig.toaster, rig.clock}, projectId);
        // From here the service reports no projects at all. Both rows run the same reload and
        // differ only in whether the sheet's project was known before.
        rig.api->always(u"projects"_s, QList<Project>{});
        run(rig.model->store().loadProjects(true));
        QTEST(rig.toaster->message(), "toast");
        QCOMPARE(!rig.router.sheet(), closed);
    }
};

QTEST_MAIN(TestAddSaves)
#include "tst_app_sheets_addsaves.moc"
