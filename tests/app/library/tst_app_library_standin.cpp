// The library screen's model against lurra-standin: 250 saves paged in as
// the end comes into view, in the service's order; a page that fails while
// the service is away shows the retry row, and retrying goes on from there;
// the first-run face of a new account and the box of an empty filter.
#include "RunTask.h"
#include "StandInApp.h"

#include "app/library/qml/LibraryModel.h"
#include "store/LibraryStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : standin::AppFixture
{
    Fixture()
        : AppFixture(standin::Database::onDisk)
    { }

    void open()
    {
        library = std::make_unique<LibraryModel>(
            LibraryModel::Parts{*app.model, app.router, *app.actions, [this](const QUrl &u) { captured.append(u); }});
    }
    // Every save of the account in the service's order, page by page.
    QStringList serviceOrder()
    {
        QStringList ids;
        std::optional<QString> cursor;
        do {
            const Page<Save> page = run(app.services->api.saves(SaveFilters::library(), 100, cursor));
            for (const Save &s : page.items)
                ids.append(s.id);
            cursor = page.nextCursor;
        } while (cursor);
        return ids;
    }

    std::unique_ptr<LibraryModel> library;
    QList<QUrl> captured;
};

QStringList gridIds(const LibraryModel &library)
{
    QStringList ids;
    for (const Save &s : library.grid()->saves())
        ids.append(s.id);
    return ids;
}

} // namespace

class TestLibraryStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesToTheEndThroughAFailure()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        const AuthResponse account = f.standIn.signIn(u"pages@example.org"_s, f.app.services->deviceId);
        for (int i = 0; i < 250; ++i)
            standin::captureLink(f.http, account, u"https://shop.example/item/%1"_s.arg(i));
        f.app.signIn(u"pages@example.org"_s);
        QVERIFY(f.app.model->store().me());
        QCOMPARE(f.app.model->store().me()->stats.saves, 250);
        const QStringList expected = f.serviceOrder();
        QCOMPARE(expected.size(), 250);

        f.open();
        QVERIFY(!f.library->firstRun());
        QTRY_VERIFY_WITH_TIMEOUT(f.library->grid()->count() >= 40, 30000);
        f.library->retry(); // the first page again, now that every save is there
        QTRY_COMPARE_WITH_TIMEOUT(f.app.model->store().list(SaveFilters::library()).phase.kind(), LoadPhase::Loaded,
                                  30000);
        QCOMPARE(f.library->grid()->count(), 40);
        QCOMPARE(f.library->subtitle(), u"250 saves"_s);

        // Two more pages, then the service goes away: the next page fails.
        for (int want : {80, 120}) {
            f.library->reachedEnd();
            QTRY_COMPARE_WITH_TIMEOUT(f.library->grid()->count(), want, 30000);
        }
        f.standIn.stop();
        f.library->reachedEnd();
        QTRY_VERIFY_WITH_TIMEOUT(f.library->pageFailed(), 30000);
        QCOMPARE(f.library->grid()->count(), 120);
        QCOMPARE(f.library->results(), u"grid"_s);

        // Back again: "Try again" under the grid goes on from the failed page.
        f.standIn.restart();
        f.library->retryPage();
        QTRY_COMPARE_WITH_TIMEOUT(f.library->grid()->count(), 160, 30000);
        QVERIFY(!f.library->pageFailed());
        for (int want : {200, 240, 250}) {
            f.library->reachedEnd();
            QTRY_COMPARE_WITH_TIMEOUT(f.library->grid()->count(), want, 30000);
        }
        QCOMPARE(gridIds(*f.library), expected);
        QVERIFY(!f.app.model->store().list(SaveFilters::library()).hasMore());
    }

    void newAccountAndEmptyFilter()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        const AuthResponse &account = f.app.signIn(u"new@example.org"_s);
        QVERIFY(f.app.model->store().me());
        f.open();
        QVERIFY(f.library->firstRun());
        QCOMPARE(f.library->subtitle(), u"0 saves"_s);
        QCOMPARE(f.library->headline(), u"Zib is waiting for your first save"_s);
        QCOMPARE(f.library->countdown(), u"3 more until your first digest"_s);
        QVERIFY(f.library->sampleShown());
        f.library->trySample();
        QCOMPARE(f.captured.size(), 1);

        // Past the first run, an empty project shows its own box.
        for (int i = 0; i < 3; ++i)
            standin::captureLink(f.http, account, u"https://example.org/%1"_s.arg(i));
        const QString projectId = f.http.createProject(account, u"Kitchen"_s);
        QVERIFY(!projectId.isEmpty());
        run(f.app.model->store().refreshAll());
        QTRY_VERIFY(!f.library->firstRun());
        f.library->selectProject(projectId);
        QTRY_COMPARE_WITH_TIMEOUT(f.library->results(), u"empty"_s, 30000);
        QCOMPARE(f.library->emptyTitle(), u"Kitchen is empty"_s);
        QCOMPARE(f.library->emptyAction(), u"Add saves"_s);
    }
};

QTEST_GUILESS_MAIN(TestLibraryStandIn)
#include "tst_app_library_standin.moc"
