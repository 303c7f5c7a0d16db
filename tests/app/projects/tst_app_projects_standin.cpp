// The projects screen's models against lurra-standin: a new account's empty
// state makes a template project and takes it back; a suggestion opens the
// new-project sheet with its saves, and the project made from them shows in
// the grid; a first load that fails shows the error, and its retry the grid.
#include "RunTask.h"
#include "StandInApp.h"

#include "app/projects/ProjectsRules.h"
#include "app/projects/qml/ProjectsModel.h"
#include "services/Defaults.h"
#include "store/LibraryStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The screen is a member of the derived struct, so it is destroyed before the app in the base,
// whose parts it uses.
struct Fixture : standin::AppFixture
{
    Fixture()
        : AppFixture(standin::Database::onDisk)
    { }

    // The screen, made anew (as when the tab is shown again).
    void open()
    {
        // Drops the old screen before the new one is built. Assigning alone would construct the
        // new one while the old was still attached to the same app.
        screen.reset();
        screen = std::make_unique<ProjectsModel>(ProjectsModel::Parts{*app.model, app.router, *app.actions, {}});
        screen->shown();
    }
    // The account's projects as the service lists them.
    QJsonArray serviceProjects()
    {
        // Asks the service directly with the account's token, so the tests compare the app's view
        // with what was really stored.
        return http.get(u"v1/projects"_s, app.account.accessToken).value(u"items"_s).toArray();
    }
    // Keeps the order of the rows, so comparisons check the sorting as well as the ids.
    QStringList cardIds() const
    {
        QStringList ids;
        for (const auto &r : screen->cards()->rows())
            ids.append(r.project.id);
        return ids;
    }

    std::unique_ptr<ProjectsModel> screen;
};

} // namespace

class TestProjectsStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templateMadeAndTakenBack()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.app.signIn(u"templates@example.org"_s);
        f.open();
        QTRY_COMPARE_WITH_TIMEOUT(f.screen->state(), u"empty"_s, 30000);

        f.screen->empty()->press(u"Trip"_s);
        // The press starts a request, so the service is asked only once the template is no longer
        // busy.
        QTRY_VERIFY_WITH_TIMEOUT(!f.screen->empty()->isBusy(u"Trip"_s), 30000);
        const QJsonArray made = f.serviceProjects();
        QCOMPARE(made.size(), 1);
        const QJsonObject trip = made.first().toObject();
        QCOMPARE(trip.value(u"name"_s).toString(), u"Trip"_s);
        QCOMPARE(trip.value(u"tone"_s).toString(), u"clay"_s);
        QVERIFY(!trip.contains(u"dueAt"_s) || trip.value(u"dueAt"_s).isNull());
        // The remembered id must be the one the service gave. The second press deletes a project
        // only when its id is in this set and it holds no saves.
        QCOMPARE(f.screen->empty()->ghosts(), QSet<QString>{trip.value(u"id"_s).toString()});
        QCOMPARE(f.screen->state(), u"empty"_s); // ghost mode keeps the templates

        f.screen->empty()->press(u"Trip"_s);
        QTRY_COMPARE_WITH_TIMEOUT(f.serviceProjects().size(), 0, 30000);
        QVERIFY(f.screen->empty()->ghosts().isEmpty());
    }

    void suggestionThenGrid()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        // Signs in apart from the app first, so the saves and the project already exist when the
        // app loads them.
        const AuthResponse account = f.standIn.signIn(u"suggest@example.org"_s, f.app.services->deviceId);
        for (int i = 0; i < 3; ++i)
            standin::captureLink(f.http, account, u"https://shop.example/lamp/%1"_s.arg(i),
                                 QJsonObject{{u"intent"_s, u"Buy"_s}});
        // One existing project is enough to keep the screen out of ghost mode, so the suggestion
        // appears with the grid and not with the templates.
        const QString other = f.http.createProject(account, u"Kitchen"_s);
        f.app.signIn(u"suggest@example.org"_s);
        f.open();
        QTRY_VERIFY_WITH_TIMEOUT(f.screen->hasSuggestion(), 30000);
        QCOMPARE(f.screen->state(), u"grid"_s);
        QCOMPARE(f.cardIds(), QStringList{other});
        QCOMPARE(f.screen->suggestionTitle(), u"Zib found 3 saves for a Things to buy project"_s);

        f.screen->createSuggestion();
        // Checked first because the next line dereferences the optional sheet.
        QVERIFY(f.app.router.sheet());
        const RouterSheet sheet = *f.app.router.sheet();
        QCOMPARE(sheet.kind(), RouterSheet::Kind::newProject);
        QCOMPARE(sheet.nameText(), u"Things to buy"_s);
        QCOMPARE(sheet.saveIds().size(), 3);

        // The sheet makes the project from the suggestion's name and saves.
        const auto made = run(f.app.actions->createProject(
            NewProject{sheet.nameText(), u"sand"_s, std::nullopt, QList<QString>(sheet.saveIds())}));
        QVERIFY(made);
        QCOMPARE(made->saves, 3);
        f.open();
        // The new project comes before the older one. The subtitle then adds its 3 saves to
        // Kitchen's 0.
        QTRY_COMPARE_WITH_TIMEOUT(f.cardIds(), (QStringList{made->id, other}), 30000);
        QCOMPARE(f.screen->state(), u"grid"_s);
        QCOMPARE(f.screen->subtitle(), u"2 projects · 3 saves · 0 done"_s);
    }

    void firstLoadFailsThenRetry()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        // The project is made while the service still runs. It is stopped before start(), so the
        // first load is the one that fails.
        const AuthResponse &account = f.app.keepSession(u"away@example.org"_s);
        const QString id = f.http.createProject(account, u"Move"_s, u"slate"_s);
        f.standIn.stop();
        run(f.app.model->start());
        f.open();
        QTRY_COMPARE_WITH_TIMEOUT(f.screen->state(), u"error"_s, 30000);
        QVERIFY(f.screen->hasError());
        // Status 0 means no HTTP answer came at all, unlike an error the service itself returns.
        QCOMPARE(f.screen->errorStatus(), 0);

        f.standIn.restart();
        f.screen->retry();
        // Checked without waiting: retry() must leave the error state at once, before an answer
        // can arrive.
        QCOMPARE(f.screen->state(), u"skeleton"_s);
        QTRY_COMPARE_WITH_TIMEOUT(f.screen->state(), u"grid"_s, 30000);
        QCOMPARE(f.cardIds(), QStringList{id});
    }
};

// Only the models are driven here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestProjectsStandIn)
#include "tst_app_projects_standin.moc"
