// The store against lurra-standin over real HTTP: a signed-in session, a full
// refresh, paging through 250 saves, and an edit, a move and a delete after
// which the store and the service agree.

#include "StandIn.h"

#include "api/APIClient.h"
#include "api/AuthResponse.h"
#include "api/CaptureResult.h"
#include "api/LinkCapture.h"
#include "api/NetworkTransport.h"
#include "auth/FileLock.h"
#include "auth/InMemoryTokenStore.h"
#include "auth/SessionCoordinator.h"
#include "store/LibraryStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include "RunTask.h"
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Lets the reloads that edits start in the background finish.
bool settle(const LibraryStore &store)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (store.inFlight().isEmpty()) {
            QCoreApplication::processEvents();
            if (store.inFlight().isEmpty())
                return true;
        }
    }
    return false;
}

QStringList ids(const QList<Save> &saves)
{
    QStringList out;
    for (const Save &s : saves)
        out.append(s.id);
    return out;
}

// Every save of the library as the service lists it.
QStringList serviceLibrary(const APIClient &api)
{
    QStringList out;
    std::optional<QString> cursor;
    do {
        const Page<Save> page = run(api.saves(SaveFilters::library(), 100, cursor));
        out += ids(page.items);
        cursor = page.nextCursor;
    } while (cursor);
    return out;
}

} // namespace

class tst_StoreStandin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithService()
    {
        try {
            walk();
        } catch (const APIError &e) {
            QFAIL(qPrintable(e.code() + u' ' + e.message()));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    void walk()
    {
        standin::Process standin;
        QVERIFY2(standin.started(), qPrintable(standin.error()));
        const QUrl origin = standin.origin();
        auto transport = std::make_shared<NetworkTransport>();
        const APIClient open(origin, QStringLiteral("mac/0.1.0"), nullptr, transport);

        // Sign in by e-mail code into a session of our own.
        const QString email = QStringLiteral("ada@example.com");
        const AuthResponse made = standin.signIn(email);
        QTemporaryDir dir;
        auto session = std::make_shared<SessionCoordinator>(
            std::make_shared<InMemoryTokenStore>(),
            FileLock(dir.filePath(QStringLiteral("session.lock")), std::chrono::seconds(20)),
            QStringLiteral("device-1"), 60,
            [open](QString refreshToken, QString deviceId) { return open.refresh(refreshToken, deviceId); });
        run(session->signedIn(made));
        const APIClient api(origin, QStringLiteral("mac/0.1.0"), session, transport);

        // 250 saves and a project on the service.
        for (int i = 0; i < 250; ++i) {
            LinkCapture link;
            link.url = QStringLiteral("https://example.com/item-%1").arg(i);
            link.title = QStringLiteral("Item %1").arg(i);
            link.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            run(api.capture(link));
        }
        const Project trip
            = run(api.createProject(NewProject{.name = QStringLiteral("Trip"), .tone = QStringLiteral("clay")}));

        LibraryStore store(api, &QDateTime::currentDateTimeUtc);
        store.reset();
        const SaveFilters library = SaveFilters::library();

        // A full refresh: the account, the projects, the digest and the first page.
        run(store.refreshAll());
        QCOMPARE(store.userIdText(), made.user.id);
        QCOMPARE(store.mePhase().kind(), LoadPhase::Loaded);
        QCOMPARE(store.projectsPhase().kind(), LoadPhase::Loaded);
        QCOMPARE(store.projects()->size(), 1);
        QCOMPARE(store.projects()->first().id, trip.id);
        QCOMPARE(store.digestPhase().kind(), LoadPhase::Loaded);
        QVERIFY(store.digest().has_value());
        QCOMPARE(store.list(library).items.size(), 40);
        QVERIFY(store.list(library).hasMore());

        // Paging through all 250, in the service's order, each once.
        int pages = 1;
        while (store.list(library).hasMore()) {
            run(store.loadMore(library));
            QCOMPARE(store.list(library).phase.kind(), LoadPhase::Loaded);
            QVERIFY(++pages <= 7);
        }
        const QStringList listed = ids(store.list(library).items);
        QCOMPARE(listed.size(), 250);
        QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), 250);
        QCOMPARE(listed, serviceLibrary(api));

        // An edit: the store's copies and the service's agree.
        const QString edited = listed[0];
        SavePatch patch;
        patch.title = QStringLiteral("Renamed");
        patch.why = Patch<QString>::set(QStringLiteral("for the desk"));
        const Save answer = run(store.patchSave(edited, patch));
        QCOMPARE(answer.title, QStringLiteral("Renamed"));
        const Save onService = run(api.save(edited));
        QCOMPARE(onService.why, QStringLiteral("for the desk"));
        QCOMPARE(*store.save(edited), onService);
        QCOMPARE(store.list(library).items[0], onService);
        QVERIFY(store.pending().isEmpty());

        // A move into the project: the saves carry it here and there, and the
        // project's cached page lists them after its reload.
        run(store.loadProject(trip.id, true));
        const QStringList moving = listed.mid(1, 3);
        QCOMPARE(run(store.moveSaves(moving, trip.id)), 3);
        QVERIFY(settle(store));
        for (const QString &id : moving) {
            QCOMPARE(store.save(id)->projectId, trip.id);
            QCOMPARE(run(api.save(id)).projectId, trip.id);
        }
        const ProjectPage *page = store.projectPages().find(trip.id);
        QVERIFY(page);
        const QStringList onPage = ids(page->items);
        QCOMPARE(QSet<QString>(onPage.begin(), onPage.end()), QSet<QString>(moving.begin(), moving.end()));
        QCOMPARE(onPage, ids(run(api.project(trip.id, 40)).page.items));
        QCOMPARE(store.project(trip.id)->saves, 3);

        // A delete: gone from the service and from every copy here, also after
        // the list loads again.
        const QString gone = listed[10];
        run(store.deleteSave(gone));
        QVERIFY(settle(store));
        bool notFound = false;
        try {
            run(api.save(gone));
        } catch (const APIError &e) {
            notFound = e.code() == QStringLiteral("NOT_FOUND");
        }
        QVERIFY(notFound);
        QVERIFY(!store.save(gone));
        run(store.loadAll(library, 1000));
        const QStringList after = ids(store.list(library).items);
        QCOMPARE(after.size(), 249);
        QVERIFY(!after.contains(gone));
        QCOMPARE(after, serviceLibrary(api));
        QCOMPARE(store.me()->stats.saves, 249);
    }
};

QTEST_GUILESS_MAIN(tst_StoreStandin)
#include "tst_store_standin.moc"
