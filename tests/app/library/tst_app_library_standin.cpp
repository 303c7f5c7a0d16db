// The library screen's model against lurra-standin: 250 saves paged in as
// the end comes into view, in the service's order; a page that fails while
// the service is away shows the retry row, and retrying goes on from there;
// the first-run face of a new account and the box of an empty filter.
#include "RunTask.h"
#include "StandIn.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Announcer.h"
#include "app/core/ContinuousClock.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/library/qml/LibraryModel.h"
#include "store/LibraryStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture
{
    Fixture()
        : standIn({u"--db"_s, dbDir.filePath(u"standin.db"_s)})
    {
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
        const Config config = Config::fromInfo(QJsonObject{{u"LurraAPIOrigin"_s, standIn.origin().toString()}});
        services = std::make_unique<LurraServices>(config);
        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        toaster = std::make_unique<Toaster>(ContinuousClock::system(), announcer);
        party = std::make_unique<Party>(ContinuousClock::system(), announcer);
        actions = std::make_unique<AppActions>(*model, router, *toaster, *party);
    }
    ~Fixture() { library.reset(); }

    AuthResponse signIn(const QString &email)
    {
        const AuthResponse response = standIn.signIn(email, services->deviceId);
        run(services->session->signedIn(response));
        run(model->start());
        (void)QTest::qWaitFor([this] { return model->store().me().has_value(); }, 30000);
        return response;
    }
    void open()
    {
        library = std::make_unique<LibraryModel>(
            LibraryModel::Parts{*model, router, *actions, [this](const QUrl &u) { captured.append(u); }});
    }
    // Every save of the account in the service's order, page by page.
    QStringList serviceOrder()
    {
        QStringList ids;
        std::optional<QString> cursor;
        do {
            const Page<Save> page = run(services->api.saves(SaveFilters::library(), 100, cursor));
            for (const Save &s : page.items)
                ids.append(s.id);
            cursor = page.nextCursor;
        } while (cursor);
        return ids;
    }

    QTemporaryDir home;
    QTemporaryDir dbDir;
    standin::Process standIn;
    std::unique_ptr<LurraServices> services;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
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
        const AuthResponse account = f.standIn.signIn(u"pages@example.org"_s, f.services->deviceId);
        standin::Http http(f.standIn.origin());
        for (int i = 0; i < 250; ++i)
            standin::captureLink(http, account, u"https://shop.example/item/%1"_s.arg(i));
        f.signIn(u"pages@example.org"_s);
        QVERIFY(f.model->store().me());
        QCOMPARE(f.model->store().me()->stats.saves, 250);
        const QStringList expected = f.serviceOrder();
        QCOMPARE(expected.size(), 250);

        f.open();
        QVERIFY(!f.library->firstRun());
        QTRY_VERIFY_WITH_TIMEOUT(f.library->grid()->count() >= 40, 30000);
        f.library->retry(); // the first page again, now that every save is there
        QTRY_COMPARE_WITH_TIMEOUT(f.model->store().list(SaveFilters::library()).phase.kind(), LoadPhase::Loaded, 30000);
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
        QVERIFY(!f.model->store().list(SaveFilters::library()).hasMore());
    }

    void newAccountAndEmptyFilter()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        const AuthResponse account = f.signIn(u"new@example.org"_s);
        QVERIFY(f.model->store().me());
        f.open();
        QVERIFY(f.library->firstRun());
        QCOMPARE(f.library->subtitle(), u"0 saves"_s);
        QCOMPARE(f.library->headline(), u"Zib is waiting for your first save"_s);
        QCOMPARE(f.library->countdown(), u"3 more until your first digest"_s);
        QVERIFY(f.library->sampleShown());
        f.library->trySample();
        QCOMPARE(f.captured.size(), 1);

        // Past the first run, an empty project shows its own box.
        standin::Http http(f.standIn.origin());
        for (int i = 0; i < 3; ++i)
            standin::captureLink(http, account, u"https://example.org/%1"_s.arg(i));
        const QString projectId
            = http.post(u"v1/projects"_s, QJsonObject{{u"name"_s, u"Kitchen"_s}, {u"tone"_s, u"sage"_s}},
                        account.accessToken)
                  .value(u"id"_s)
                  .toString();
        QVERIFY(!projectId.isEmpty());
        run(f.model->store().refreshAll());
        QTRY_VERIFY(!f.library->firstRun());
        f.library->selectProject(projectId);
        QTRY_COMPARE_WITH_TIMEOUT(f.library->results(), u"empty"_s, 30000);
        QCOMPARE(f.library->emptyTitle(), u"Kitchen is empty"_s);
        QCOMPARE(f.library->emptyAction(), u"Add saves"_s);
    }
};

QTEST_GUILESS_MAIN(TestLibraryStandIn)
#include "tst_app_library_standin.moc"
