// The list models over the store: each change of a cached list becomes the
// smallest model change that tells it, and the models stay consistent.

#include "StoreFixtures.h"

#include "store/StoreModels.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace fixtures;

// Runs the models against a store whose service gives scripted answers, and checks the rows
// together with the model signals that announced them. Each test builds its model while the store
// is still empty, then seeds or changes the store, so whatever the model shows came to it through
// the store's notifications. Answers set beforehand let an operation finish inside the call that
// starts it, so the checks follow directly without an event loop.
class tst_StoreModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveListFollowsItsList();
    void listenerChangesTheStoreMeanwhile();
    void pagesAndPicks();
    void projects();
};

void tst_StoreModels::saveListFollowsItsList()
{
    // Declared first and so destroyed last: the model, tester and spies below go before the store
    // they point to.
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    SaveListModel model(&b.store, lib);
    // Rechecks the model's structure at each of its change signals, so a wrong row range or a
    // missing begin/end pair fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.phase().kind(), LoadPhase::Idle);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // The third argument is what leaves the list with more to load; the next page comes without
    // one, and hasMore() turns false.
    b.seedList(lib, saves(QStringLiteral("s"), 1, 3), QStringLiteral("c1"));
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.hasMore());
    QCOMPARE(model.phase().kind(), LoadPhase::Loaded);
    QCOMPARE(model.data(model.index(0), SaveListModel::IdRole).toString(), QStringLiteral("s1"));

    // A next page: rows appended.
    inserted.clear();
    b.api->always(QStringLiteral("saves"), page(saves(QStringLiteral("s"), 4, 5)));
    b.store.loadMore(lib);
    QCOMPARE(inserted.size(), 1);
    // The signal's arguments are parent, first and last: s4 and s5 follow three held rows, so one
    // insertion spans rows 3 to 4.
    QCOMPARE(inserted[0][1].toInt(), 3);
    QCOMPARE(inserted[0][2].toInt(), 4);
    QVERIFY(!model.hasMore());

    // A capture in front: one row at 0.
    inserted.clear();
    // Each older row moves down by one, which the row numbers below count on: s1 is now at 1, s2
    // at 2 and s3 at 3.
    b.store.insertCaptured(save(QStringLiteral("new")));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(model.data(model.index(0), SaveListModel::IdRole).toString(), QStringLiteral("new"));

    // A changed save: that row only.
    changed.clear();
    Save renamed = save(QStringLiteral("s2"));
    renamed.title = QStringLiteral("Renamed");
    b.store.upsert(renamed);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].value<QModelIndex>().row(), 2);
    QCOMPARE(model.data(model.index(2), SaveListModel::TitleRole).toString(), QStringLiteral("Renamed"));

    // A removal: that row.
    b.store.removeSave(QStringLiteral("s3"));
    // This spy is never cleared, so a count of one also shows that no earlier step removed rows.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed[0][1].toInt(), 3);
    QCOMPARE(model.rowCount(), 5);

    // Being read shows on the row.
    b.store.watchCapture(QStringLiteral("job"), QStringLiteral("s1"), false);
    QVERIFY(model.data(model.index(1), SaveListModel::ReadingRole).toBool());

    // A reload in another order: a reset. A reset of the store empties it.
    reset.clear();
    // The rows held are new, s1, s2, s4, s5. The two that remain swap their order, so taking rows
    // out cannot describe the change.
    b.seedList(lib, {save(QStringLiteral("s5")), save(QStringLiteral("s1"))});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 2);
    b.store.reset();
    QCOMPARE(model.rowCount(), 0);
}

// A view told that a row changed may change the store at once (here it removes
// a save); the model tells the rest of its rows from what it then holds.
void tst_StoreModels::listenerChangesTheStoreMeanwhile()
{
    Bench b;
    const SaveFilters lib = SaveFilters::library();
    SaveListModel model(&b.store, lib);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    b.seedList(lib, saves(QStringLiteral("s"), 1, 3));
    bool removing = true;
    connect(&model, &QAbstractItemModel::dataChanged, &model, [&] {
        // The flag is cleared before the removal runs, so a dataChanged sent during the removal
        // cannot start a second one.
        if (std::exchange(removing, false))
            b.store.removeSave(QStringLiteral("s3"));
    });

    QList<Save> changed = saves(QStringLiteral("s"), 1, 3);
    changed[0].title = QStringLiteral("first changed");
    // The first and last saves differ while s2 stays the same, so two separate rows need telling.
    // Told from the top, row 0 triggers the removal of s3 while the change of row 2 is still due,
    // and that row no longer exists.
    changed[2].title = QStringLiteral("last changed");
    b.seedList(lib, changed);
    QVERIFY(!removing);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(b.store.list(lib).items.size(), 2);
    QCOMPARE(model.data(model.index(0), SaveListModel::TitleRole).toString(), QStringLiteral("first changed"));
    QCOMPARE(model.data(model.index(1), SaveListModel::IdRole).toString(), QStringLiteral("s2"));
}

void tst_StoreModels::pagesAndPicks()
{
    Bench b;
    SaveListModel items(&b.store, SaveListModel::Source::ProjectItems, QStringLiteral("p1"));
    SaveListModel upNext(&b.store, SaveListModel::Source::ProjectUpNext, QStringLiteral("p1"));
    SaveListModel picks(&b.store, SaveListModel::Source::DigestPicks);
    QAbstractItemModelTester t1(&items, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&picks, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // One seeding fills both project models: two saves as the page's items, one as its up next.
    b.seedPage(project(QStringLiteral("p1")), saves(QStringLiteral("i"), 1, 2, QStringLiteral("p1")),
               {save(QStringLiteral("n1"), QStringLiteral("p1"))});
    QCOMPARE(items.rowCount(), 2);
    QCOMPARE(upNext.rowCount(), 1);
    b.seedDigest(readyDigest({save(QStringLiteral("d1")), save(QStringLiteral("d2"))}));
    QCOMPARE(picks.rowCount(), 2);
    b.store.removeSave(QStringLiteral("d1"));
    QCOMPARE(picks.rowCount(), 1);
    b.seedDigest(emptyDigest());
    QCOMPARE(picks.rowCount(), 0);
}

void tst_StoreModels::projects()
{
    Bench b;
    ProjectListModel model(&b.store);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    b.seedProjects({project(QStringLiteral("p1")), project(QStringLiteral("p2"))});
    QCOMPARE(model.rowCount(), 2);
    // Holds the service's answer back, so the new project stays unconfirmed to the end of the
    // test.
    b.api->on(QStringLiteral("createProject"), {});
    auto creating
        = b.store.createProject(NewProject{QStringLiteral("Trip"), QStringLiteral("clay"), std::nullopt, std::nullopt});
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.data(model.index(0), ProjectListModel::IsPlaceholderRole).toBool());
    // Only "clay" was given; the placeholder fills up to three tones, with the chosen one first.
    QCOMPARE(model.data(model.index(0), ProjectListModel::TonesRole).toStringList(),
             (QStringList{QStringLiteral("clay"), QStringLiteral("blush"), QStringLiteral("olive")}));
    // The service's list lacks the new project, so three rows means two seeded and one kept. p1
    // moves from row 1 to row 0.
    b.seedProjects({project(QStringLiteral("p1"), QStringLiteral("Renamed")), project(QStringLiteral("p2"))});
    // The unconfirmed project stays at the end; the order changed, so a reset.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.data(model.index(0), ProjectListModel::NameRole).toString(), QStringLiteral("Renamed"));
}

// Needs no display, as item models run under a core application. The moc include is required
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_StoreModels)
#include "tst_store_models.moc"
