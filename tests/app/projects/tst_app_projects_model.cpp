// The projects screen's models over the app core's scripted rig: the states
// as loads answer and fail, ghost mode, what the buttons and cards ask of the
// router, the cards' identity across an optimistic project's replacement, and
// the empty state's template rows with their setting.
#include "AppRig.h"
#include "RunTask.h"

#include "app/projects/ProjectsRules.h"
#include "app/projects/qml/ProjectsModel.h"
#include "services/Defaults.h"
#include "store/LibraryStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Drives ProjectsModel and the ProjectsEmptyModel it owns directly, with no QML. Each test builds
// a Screen, whose rig is usually signed in with the given projects, scripts the API calls and then
// calls make() to create the model and report it shown. A call scripted with an empty answer list
// stays pending until the test answers it, so the state in between can be checked. The model and
// the rig's actions work on one store, so a project created or deleted through the actions shows
// in the model's cards and state.
Project project(const QString &id, const QString &name, qint64 saves = 0)
{
    Project p = fixtures::project(id, name);
    p.saves = saves;
    return p;
}

// The rig is declared before the model and so outlives it; the model is built from the rig's
// parts.
struct Screen
{
    AppRig rig;
    std::unique_ptr<ProjectsModel> model;

    // Passing false for start leaves the rig signed out and unstarted, so that a test can script
    // the very first load.
    explicit Screen(const QList<Project> &projects = {}, bool start = true)
    {
        if (start)
            rig.startSignedIn(fixtures::me(), projects);
    }
    // Script the API before calling this, since shown() starts the reload. A second call builds a
    // new model over the same rig and store, as when the person comes back from another tab.
    void make()
    {
        model = std::make_unique<ProjectsModel>(
            ProjectsModel::Parts{*rig.model, rig.router, *rig.actions, [] { return Calendar(QTimeZone::utc()); }});
        model->shown();
    }
    LibraryStore &store() { return rig.model->store(); }
    Defaults &defaults() { return rig.services->defaults(); }
    ProjectsEmptyModel *empty() { return model->empty(); }
    // Matches the name exactly. An unknown name gives an empty map, whose values read as false or
    // empty, so a misspelled name would still satisfy a check that a row isn't created.
    QVariantMap row(const QString &name)
    {
        for (const QVariant &v : empty()->templates()) {
            if (v.toMap().value(u"name"_s) == name)
                return v.toMap();
        }
        return {};
    }
    QStringList cardIds() const
    {
        QStringList ids;
        for (const auto &r : model->cards()->rows())
            ids.append(r.project.id);
        return ids;
    }
};

} // namespace

class TestProjectsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridWithCountsAndSuggestion()
    {
        Project a = project(u"p1"_s, u"Kitchen"_s, 5);
        a.acted = 2;
        Screen s({a, project(u"p2"_s, u"Trip"_s, 1)});
        s.rig.api->always(u"suggestions"_s,
                          QList<Suggestion>{Suggestion{u"Garden"_s, {u"s1"_s, u"s2"_s}, u"Seeds and tools"_s, 2},
                                            Suggestion{u"Other"_s, {u"s3"_s}, u"-"_s, 1}});
        s.make();
        QTRY_VERIFY(s.model->hasSuggestion());
        QCOMPARE(s.model->state(), u"grid"_s);
        // The totals run over both projects: 5 + 1 saves, and the 2 done set on Kitchen.
        QCOMPARE(s.model->subtitle(), u"2 projects · 6 saves · 2 done"_s);
        QCOMPARE(s.cardIds(), (QStringList{u"p1"_s, u"p2"_s}));
        // Only the first suggestion is offered; "Create" hands its name and saves on.
        QCOMPARE(s.model->suggestionTitle(), u"Zib found 2 saves for a Garden project"_s);
        QCOMPARE(s.model->suggestionButtonName(), u"Create Garden project"_s);
        s.model->createSuggestion();
        QVERIFY(s.rig.router.sheet());
        QCOMPARE(s.rig.router.sheet()->kind(), RouterSheet::Kind::newProject);
        QCOMPARE(s.rig.router.sheet()->name(), std::optional<QString>(u"Garden"_s));
        QCOMPARE(s.rig.router.sheet()->saveIds(), (QStringList{u"s1"_s, u"s2"_s}));

        // "New project": the sheet with no name and no saves.
        s.rig.router.setSheet(std::nullopt);
        s.model->newProject();
        QCOMPARE(*s.rig.router.sheet(), RouterSheet::newProject(std::nullopt, {}));
    }

    void loadsProjectsThenSuggestionsEachTimeShown()
    {
        Screen s({project(u"p1"_s, u"A"_s)});
        // Signing in may already have made such requests, so the test compares with the counts
        // taken here and not with fixed numbers.
        const int projects = s.rig.api->count(u"projects"_s);
        const int suggestions = s.rig.api->count(u"suggestions"_s);
        s.rig.api->on(u"projects"_s, {}); // the forced reload waits
        s.make();
        QCOMPARE(s.rig.api->count(u"projects"_s), projects + 1);
        QCOMPARE(s.rig.api->count(u"suggestions"_s), suggestions); // only after the projects
        QCOMPARE(s.model->state(), u"grid"_s); // the held list shows meanwhile
        // Answering the projects request is what lets the suggestions request go out.
        s.rig.api->next(u"projects"_s)->answer(QList<Project>{project(u"p1"_s, u"A"_s)});
        QTRY_COMPARE(s.rig.api->count(u"suggestions"_s), suggestions + 1);
    }

    // The cards' date labels are the day's: worked out again at midnight
    // and whenever the screen is shown, not only when the list changes.
    void cardDatesFollowTheDay()
    {
        Project p = project(u"p1"_s, u"Trip"_s, 2);
        p.dueAt = QDateTime(QDate(2026, 1, 6), QTime(0, 0), QTimeZone::utc());
        Screen s({p});
        s.rig.now = QDateTime(QDate(2026, 1, 5), QTime(23, 0), QTimeZone::utc());
        s.make();
        // Reads the label anew at each call. With no cards, value(0) gives a default row instead
        // of reading out of range.
        const auto label = [&] { return s.model->cards()->rows().value(0).card.dueLabel; };
        QCOMPARE(label(), u"Tomorrow"_s);
        // An hour and a second to the new day's labels.
        QCOMPARE(s.model->msUntilNextDay(), qint64(3600 * 1000 + 1000));

        s.rig.now = QDateTime(QDate(2026, 1, 6), QTime(0, 0, 1), QTimeZone::utc());
        // Created after the first labels were set, so it counts just the change made by newDay().
        QSignalSpy rows(s.model->cards(), &QAbstractItemModel::dataChanged);
        s.model->newDay();
        QCOMPARE(label(), u"Today"_s);
        // The card is updated in place with a single signal.
        QCOMPARE(rows.size(), 1);
        // At 00:00:01 a full day less one second remains until midnight; the extra second makes it
        // exactly 86,400,000 ms.
        QCOMPARE(s.model->msUntilNextDay(), qint64(24 * 3600 * 1000 - 1000 + 1000));

        // Shown again a day later, with the same list: the next day's label.
        s.rig.now = QDateTime(QDate(2026, 1, 8), QTime(9, 0), QTimeZone::utc());
        s.model->shown();
        // The same model is shown again and no new day was announced, yet the label counts from
        // the 6th to the 8th.
        QCOMPARE(label(), u"2 days ago"_s);
    }

    void openingACard()
    {
        Screen s({project(u"p1"_s, u"A"_s)});
        s.make();
        // Starting on another tab makes the last check show that opening a card switches to the
        // projects tab.
        s.rig.router.setTab(RouterTab::library);
        // A "tmp-" id belongs to a project the service hasn't confirmed yet, so opening it leaves
        // the router alone.
        s.model->open(u"tmp-9"_s);
        QCOMPARE(s.rig.router.projectId(), QString());
        s.model->open(u"p1"_s);
        QCOMPARE(s.rig.router.projectId(), u"p1"_s);
        QCOMPARE(s.rig.router.tab(), RouterTab::projects);
    }

    void firstLoadFailsThenRetry()
    {
        Screen s({}, false);
        // Sets up by hand what startSignedIn() would do, because the projects request has to be
        // scripted to fail before the model starts.
        s.rig.tokens->session = AppRig::session();
        s.rig.answerRefresh(fixtures::me());
        s.rig.api->alwaysFail(u"projects"_s, fixtures::error(503, u"UNAVAILABLE"_s));
        run(s.rig.model->start());
        s.make();
        QTRY_COMPARE(s.model->state(), u"error"_s);
        QCOMPARE(s.model->errorCode(), u"UNAVAILABLE"_s);
        QCOMPARE(s.model->errorStatus(), 503);
        // The retry shows the skeleton while it runs, then the grid.
        s.rig.api->on(u"projects"_s, {});
        const int suggestions = s.rig.api->count(u"suggestions"_s);
        s.model->retry();
        QCOMPARE(s.model->state(), u"skeleton"_s);
        s.rig.api->next(u"projects"_s)->answer(QList<Project>{project(u"p1"_s, u"A"_s)});
        QCOMPARE(s.model->state(), u"grid"_s);
        QCOMPARE(s.rig.api->count(u"suggestions"_s), suggestions); // the retry asks for none
    }

    void reloadFailingKeepsTheGrid()
    {
        Screen s({project(u"p1"_s, u"A"_s)});
        // Set after the sign-in has loaded the list, so it is the reload from make() that fails
        // and not the first load.
        s.rig.api->alwaysFail(u"projects"_s, fixtures::error(0, u"NETWORK"_s));
        s.make();
        // Waiting for the failure comes first; otherwise the grid check could pass while the
        // reload is still running.
        QTRY_VERIFY(s.store().projectsPhase().isFailed());
        QCOMPARE(s.model->state(), u"grid"_s);
    }

    void ghostModeKeepsTheEmptyStateWhileTheScreenLives()
    {
        Screen s;
        s.make();
        QCOMPARE(s.model->state(), u"empty"_s);
        // Settled by the list being empty when the screen was made. It keeps the empty state on
        // view even after the first card exists, as checked below.
        QCOMPARE(s.model->ghostMode(), std::optional<bool>(true));
        s.rig.api->always(u"createProject"_s, project(u"p1"_s, u"Trip"_s));
        s.empty()->press(u"Trip"_s);
        QTRY_COMPARE(s.cardIds(), QStringList{u"p1"_s});
        QCOMPARE(s.model->state(), u"empty"_s);
        // Built anew (back from another tab), the screen shows the grid.
        s.rig.api->always(u"projects"_s, QList<Project>{project(u"p1"_s, u"Trip"_s)});
        s.make();
        QCOMPARE(s.model->state(), u"grid"_s);
    }

    void gridTurnsEmptyAndBack()
    {
        Screen s({project(u"p1"_s, u"A"_s)});
        s.make();
        // The opposite case: a screen that began with projects follows the list, empty at no
        // projects and grid again at one.
        QCOMPARE(s.model->ghostMode(), std::optional<bool>(false));
        // Both requests in this test stay pending, so the state changes come from the optimistic
        // edits and not from an answer.
        s.rig.api->on(u"deleteProject"_s, {});
        s.rig.actions->deleteProject(u"p1"_s);
        QCOMPARE(s.model->state(), u"empty"_s);
        s.rig.api->on(u"createProject"_s, {});
        auto created = s.rig.actions->createProject(NewProject{u"B"_s, u"sage"_s});
        QCOMPARE(s.model->state(), u"grid"_s);
    }

    void optimisticCardIsReplacedByANewOne()
    {
        Screen s({project(u"p1"_s, u"A"_s)});
        s.make();
        // The spies start after make(), so the cards of the first fill aren't counted.
        QSignalSpy inserted(s.model->cards(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(s.model->cards(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(s.model->cards(), &QAbstractItemModel::modelReset);
        s.rig.api->on(u"createProject"_s, {});
        auto created = s.rig.actions->createProject(NewProject{u"Garden"_s, u"sage"_s});
        QCOMPARE(s.model->cards()->count(), 2);
        // The optimistic project goes to the front, and its replacement p9 takes the same place.
        const QString tmp = s.cardIds().first();
        QVERIFY(tmp.startsWith(u"tmp-"_s));
        QVERIFY(!s.model->cards()->rows().first().card.enabled);
        QCOMPARE(inserted.count(), 1);
        s.rig.api->next(u"createProject"_s)->answer(project(u"p9"_s, u"Garden"_s));
        QCOMPARE(s.cardIds(), (QStringList{u"p9"_s, u"p1"_s}));
        // The old card went, a new one came; the other card was left alone.
        QCOMPARE(removed.count(), 1);
        // One insertion for the temporary card and one for p9. A reset would make a view rebuild
        // all its cards, including the untouched p1.
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(reset.count(), 0);
        QVERIFY(s.model->cards()->rows().first().card.enabled);
    }

    void templateCreatedAndTakenBack()
    {
        Screen s;
        s.make();
        QCOMPARE(s.empty()->subtitle(), u"0 projects"_s);
        QCOMPARE(s.empty()->bubbleText(), u"Pick one to start. I’ll suggest it when a save fits."_s);
        QCOMPARE(s.row(u"Trip"_s).value(u"caption"_s).toString(), u"Click to create"_s);

        s.rig.api->on(u"createProject"_s, {});
        s.empty()->press(u"Trip"_s);
        // The optimistic project shows the row as made (and busy) at once.
        QCOMPARE(s.row(u"Trip"_s).value(u"created"_s).toBool(), true);
        QCOMPARE(s.row(u"Trip"_s).value(u"busy"_s).toBool(), true);
        QCOMPARE(s.row(u"Trip"_s).value(u"caption"_s).toString(), u"0 saves"_s);
        QCOMPARE(s.empty()->bubbleText(), u"One is plenty for now. I’ll suggest more as you save."_s);
        // Pressing it again while it is made does nothing.
        s.empty()->press(u"Trip"_s);
        // The row is still busy with the first request, so the second press sends none.
        QCOMPARE(s.rig.api->count(u"createProject"_s), 1);
        const QJsonObject body = QJsonDocument::fromJson(s.rig.api->lastBody(u"createProject"_s)).object();
        // Compares the whole body: the template's name and tone and nothing else.
        QCOMPARE(body, (QJsonObject{{u"name"_s, u"Trip"_s}, {u"tone"_s, u"clay"_s}}));

        s.rig.api->next(u"createProject"_s)->answer(project(u"p7"_s, u"Trip"_s));
        QTRY_VERIFY(!s.empty()->isBusy(u"Trip"_s));
        // The ids kept here mark projects made from a template row, which is what later allows a
        // press to delete one.
        QCOMPARE(s.empty()->ghosts(), QSet<QString>{u"p7"_s});

        // A second press deletes the empty project it made.
        s.rig.api->on(u"deleteProject"_s, {});
        // Deletes because p7 is both remembered as made here and still without saves. The row and
        // the remembered id are cleared while the request is pending.
        s.empty()->press(u"Trip"_s);
        QCOMPARE(s.rig.api->count(u"deleteProject"_s), 1);
        QCOMPARE(s.rig.api->calls(u"deleteProject"_s).first()->args, QStringList{u"p7"_s});
        QCOMPARE(s.row(u"Trip"_s).value(u"created"_s).toBool(), false);
        QVERIFY(s.empty()->ghosts().isEmpty());
    }

    void templateRowsNeverDeleteOthers()
    {
        // "trip" in lower case is no match; "Apartment" was made elsewhere; "Wardrobe" holds a save.
        Screen s({project(u"p1"_s, u"trip"_s), project(u"p2"_s, u"Apartment"_s), project(u"p3"_s, u"Wardrobe"_s, 1)});
        // Written before make() so that the model finds it. p3 then counts as made from a row, and
        // its one save alone protects it; p2 is empty but isn't remembered, and that alone
        // protects it.
        s.defaults().setValue(QLatin1String(ProjectsRules::createdGhostsKey), u"p3"_s);
        s.make();
        QCOMPARE(s.row(u"Trip"_s).value(u"created"_s).toBool(), false);
        QCOMPARE(s.row(u"Apartment"_s).value(u"accessibleLabel"_s).toString(), u"Apartment project, created"_s);
        QCOMPARE(s.row(u"Wardrobe"_s).value(u"caption"_s).toString(), u"1 save"_s);
        // Two rows match a project, but the store holds three projects, and the bubble speaks of
        // three.
        QCOMPARE(s.empty()->bubbleText(), u"All three. Every save has a home now."_s);
        s.empty()->press(u"Apartment"_s);
        s.empty()->press(u"Wardrobe"_s);
        QCOMPARE(s.rig.api->count(u"deleteProject"_s), 0);
        QCOMPARE(s.store().projects()->size(), 3);
    }

    void twoTemplatesMadeAtOnceAreBothRemembered()
    {
        Screen s;
        s.make();
        s.rig.api->on(u"createProject"_s, {});
        s.empty()->press(u"Trip"_s);
        s.empty()->press(u"Apartment"_s);
        // The requests wait in the order of the presses, so the first is Trip and the second
        // Apartment.
        const auto calls = s.rig.api->waiting(u"createProject"_s);
        QCOMPARE(calls.size(), 2);
        calls[0]->answer(project(u"p1"_s, u"Trip"_s));
        calls[1]->answer(project(u"p2"_s, u"Apartment"_s));
        QTRY_VERIFY(!s.empty()->isBusy(u"Apartment"_s) && !s.empty()->isBusy(u"Trip"_s));
        // Storing the second id must add to the first and not replace it.
        QCOMPARE(s.empty()->ghosts(), (QSet<QString>{u"p1"_s, u"p2"_s}));
    }

    void failedCreationLeavesNoTrace()
    {
        Screen s;
        s.make();
        s.rig.api->alwaysFail(u"createProject"_s, fixtures::error(500, u"INTERNAL"_s));
        s.empty()->press(u"Wardrobe"_s);
        // The optimistic project makes the row look created at first; once the request has failed,
        // the row has to be free to press again.
        QTRY_VERIFY(!s.empty()->isBusy(u"Wardrobe"_s));
        QCOMPARE(s.row(u"Wardrobe"_s).value(u"created"_s).toBool(), false);
        QVERIFY(s.empty()->ghosts().isEmpty());
    }

    void somethingElseOpensTheSheet()
    {
        Screen s;
        s.make();
        s.empty()->somethingElse();
        // The sheet opens with neither a name nor saves, the same as from the "New project"
        // button.
        QCOMPARE(*s.rig.router.sheet(), RouterSheet::newProject(std::nullopt, {}));
    }
};

QTEST_MAIN(TestProjectsModel)
#include "tst_app_projects_model.moc"
