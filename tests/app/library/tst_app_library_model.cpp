// The library screen's model and its tiles' models over the app core's
// scripted rig: filters and their lists, paging with a failed page and its
// retry row, the empty boxes' buttons, the first-run face's settings, and
// what a tile does (and refuses to do).
#include "AppRig.h"
#include "RunTask.h"

#include "app/preferences/Shortcut.h"
#include "platform/ShortcutKeys.h"
#include "app/library/LibraryRules.h"
#include "app/library/qml/LibraryModel.h"
#include "app/library/qml/SaveTileModel.h"
#include "store/LibraryStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;
using Call = FakeStoreAPI::Call;

namespace {

Me meWith(qint64 saves)
{
    Me me = fixtures::me();
    me.stats.saves = saves;
    return me;
}

// Pages of `total` saves, 40 at a time, with cursors "c40", "c80", …; the
// cursors in `failing` fail with a network error.
FakeStoreAPI::Handler pages(int total, QSet<QString> *failing = nullptr)
{
    return [total, failing](const Call &c) -> std::any {
        const QString cursor = c.args.value(2);
        if (failing && failing->contains(cursor))
            throw fixtures::error(0, u"NETWORK"_s);
        const int from = cursor == u"-"_s ? 0 : cursor.mid(1).toInt();
        const int to = std::min(total, from + 40);
        std::optional<QString> next;
        if (to < total)
            next = u"c"_s + QString::number(to);
        return fixtures::page(fixtures::saves(u"s"_s, from + 1, to), next);
    };
}

struct Screen
{
    AppRig rig;
    QList<QUrl> captured;
    std::unique_ptr<LibraryModel> model;

    explicit Screen(const Me &me, int saves = 0, const QList<Project> &projects = {})
    {
        rig.startSignedIn(me, projects);
        rig.api->on(u"saves"_s, pages(saves));
        // The start's refresh loaded the library list; the screen reuses it when fresh.
        make();
    }
    void make()
    {
        model = std::make_unique<LibraryModel>(LibraryModel::Parts{
            *rig.model, rig.router, *rig.actions, [this](const QUrl &u) { captured.append(u); }, &rig.opener});
    }
    LibraryStore &store() { return rig.model->store(); }
    SaveTileModel *tileFor(const Save &save)
    {
        SaveTileModel *tile = model->grid()->makeTile(model.get());
        tile->show(save, std::nullopt, 0, 0, 238, true);
        return tile;
    }
};

} // namespace

class TestLibraryModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesInOrderAndRetriesAFailedPage()
    {
        Screen s(meWith(130));
        s.rig.api->on(u"saves"_s, pages(130));
        s.model->retry(); // the start loaded an empty list; load the paged one
        QTRY_COMPARE(s.model->grid()->count(), 40);
        QCOMPARE(s.model->results(), u"grid"_s);

        QSet<QString> failing{u"c80"_s};
        s.rig.api->on(u"saves"_s, pages(130, &failing));
        s.model->reachedEnd();
        QTRY_COMPARE(s.model->grid()->count(), 80);
        s.model->reachedEnd();
        QTRY_VERIFY(s.model->pageFailed());
        // The failed page leaves the grid as it was, and the end asks for nothing more.
        QCOMPARE(s.model->grid()->count(), 80);
        QCOMPARE(s.model->results(), u"grid"_s);
        const int asked = s.rig.api->count(u"saves"_s);
        s.model->reachedEnd();
        QCOMPARE(s.rig.api->count(u"saves"_s), asked);

        // "Try again" under the grid asks for that page, and paging goes on.
        failing.clear();
        s.model->retryPage();
        QTRY_COMPARE(s.model->grid()->count(), 120);
        QVERIFY(!s.model->pageFailed());
        s.model->reachedEnd();
        QTRY_COMPARE(s.model->grid()->count(), 130);
        const QList<Save> &saves = s.model->grid()->saves();
        for (int i = 0; i < saves.size(); ++i)
            QCOMPARE(saves[i].id, u"s"_s + QString::number(i + 1));
        // No next cursor: the end sends nothing.
        const int last = s.rig.api->count(u"saves"_s);
        s.model->reachedEnd();
        QCOMPARE(s.rig.api->count(u"saves"_s), last);
    }

    // A refresh that fails while saves are held is no failed page: no row
    // under the grid, and its retry is the refresh again, not the next page.
    void aFailedRefreshIsRetriedAsARefresh()
    {
        Screen s(meWith(130));
        QSet<QString> failing;
        s.rig.api->on(u"saves"_s, pages(130, &failing));
        s.model->retry();
        QTRY_COMPARE(s.model->grid()->count(), 40);

        failing = {u"-"_s};
        s.model->retry();
        QTRY_VERIFY(s.store().list(s.model->filters()).phase.isFailed());
        QCOMPARE(s.model->results(), u"grid"_s);
        QVERIFY(!s.model->pageFailed());

        failing.clear();
        const qsizetype asked = s.rig.api->calls().size();
        s.model->retryPage();
        QTRY_VERIFY(s.store().list(s.model->filters()).phase.kind() == LoadPhase::Loaded);
        QCOMPARE(s.rig.api->calls().size(), asked + 1);
        QCOMPARE(s.rig.api->calls().last()->args.value(2), u"-"_s);
        QCOMPARE(s.model->grid()->count(), 40);
    }

    void failedFirstLoadAndRetry()
    {
        Screen s(meWith(10));
        s.rig.api->alwaysFail(u"saves"_s, fixtures::error(503, u"UNAVAILABLE"_s));
        s.model->retry();
        QTRY_COMPARE(s.model->results(), u"error"_s);
        QCOMPARE(s.model->errorCode(), u"UNAVAILABLE"_s);
        QCOMPARE(s.model->errorStatus(), 503);
        s.rig.api->on(u"saves"_s, {}); // the next call waits
        s.model->retry();
        QCOMPARE(s.model->results(), u"skeleton"_s);
        s.rig.api->next(u"saves"_s)->answer(fixtures::page(fixtures::saves(u"s"_s, 1, 3)));
        QCOMPARE(s.model->results(), u"grid"_s);
    }

    void filters()
    {
        Project trip = fixtures::project(u"p1"_s, u"Trip"_s);
        trip.saves = 5;
        Screen s(meWith(12), 0, {trip, fixtures::project(u"tmp-x"_s, u"Pending"_s)});
        QCOMPARE(s.model->projectChips().size(), 1);
        QVERIFY(s.model->projectRowShown());

        // A new intent springs the results area over; a project does not.
        QSignalSpy sprung(s.model.get(), &LibraryModel::resultsSprung);
        const QString before = s.model->results();
        s.model->selectIntent(u"Buy"_s);
        QCOMPARE(sprung.count(), 1);
        QCOMPARE(sprung.at(0).at(0).toString(), before);
        QTRY_COMPARE(s.model->results(), u"empty"_s);
        QVERIFY(s.rig.api->log().contains(u"saves(%1 40 -)"_s.arg(LibraryStore::filtersKey(s.model->filters()))));
        QCOMPARE(s.model->emptyTitle(), u"Nothing to buy yet"_s);
        QCOMPARE(s.model->subtitle(), u"0 saves"_s);
        s.model->selectProject(u"p1"_s);
        QTRY_COMPARE(s.model->emptyTitle(), u"Nothing to buy in Trip"_s);
        QCOMPARE(s.model->emptyAction(), u"Show all of Trip"_s);
        QCOMPARE(sprung.count(), 1);
        s.model->emptyActionTriggered();
        QCOMPARE(s.model->intentFilter(), QString());
        // "Show all" springs away the box it was on.
        QCOMPARE(sprung.count(), 2);
        QCOMPARE(sprung.at(1).at(0).toString(), u"empty"_s);
        const QVariantMap leaving = sprung.at(1).at(1).toMap();
        QCOMPARE(leaving.value(u"title"_s).toString(), u"Nothing to buy in Trip"_s);
        QCOMPARE(leaving.value(u"action"_s).toString(), u"Show all of Trip"_s);
        QTRY_COMPARE(s.model->emptyTitle(), u"Trip is empty"_s);
        s.model->emptyActionTriggered();
        QCOMPARE(sprung.count(), 2); // "Add saves" only opens the sheet
        QVERIFY(s.rig.router.sheet());
        QCOMPARE(s.rig.router.sheet()->kind(), RouterSheet::Kind::addSaves);
        QCOMPARE(s.rig.router.sheet()->projectId(), u"p1"_s);

        // Back to a list loaded less than a minute ago: no new request.
        const int asked = s.rig.api->count(u"saves"_s);
        s.model->selectProject({});
        s.model->selectProject(u"p1"_s);
        QCOMPARE(s.rig.api->count(u"saves"_s), asked);
    }

    void firstRun()
    {
        {
            // The count alone, with nothing done beside it.
            Me two = meWith(2);
            two.stats.actedOn = 1;
            Screen started(two);
            QVERIFY(started.model->firstRun());
            QCOMPARE(started.model->firstRunSubtitle(), u"2 saves"_s);
        }

        Screen s(meWith(0));
        Defaults &defaults = s.rig.services->defaults();
        QVERIFY(s.model->firstRun());
        QCOMPARE(s.model->firstRunSubtitle(), u"0 saves"_s);
        QCOMPARE(s.model->headline(), u"Zib is waiting for your first save"_s);
        QCOMPARE(s.model->zibName(), u"Wake Zib"_s);
        QVERIFY(!s.model->sparks());
        QCOMPARE(
            s.model->message(),
            u"Save a link with the browser extension, or press Ctrl+Alt+K. Zib pulls out the price, place or recipe."_s);
        // A recorded key shows as recorded; an unreadable one as the default.
        defaults.setValue(
            QLatin1String(Shortcut::defaultsKey),
            QJsonDocument(QJsonObject{{u"keyCode"_s, 49},
                                      {u"modifiers"_s, qint64(shortcutkeys::controlBit | shortcutkeys::shiftBit)},
                                      {u"key"_s, u"Space"_s}})
                .toJson());
        QVERIFY(s.model->message().contains(u"press Super+Shift+Space."_s));
        defaults.setValue(QLatin1String(Shortcut::defaultsKey), QByteArray("not json"));
        QVERIFY(s.model->message().contains(u"press Ctrl+Alt+K."_s));

        s.model->wakeZib();
        QVERIFY(s.model->awake());
        QVERIFY(s.model->sparks());
        QCOMPARE(s.model->headline(), u"Zib is ready when you are"_s);
        s.make(); // the next visit
        QCOMPARE(s.model->zibName(), u"Zib is awake"_s);

        for (int i = 0; i < 6; ++i) {
            QVERIFY(s.model->sampleShown());
            s.model->trySample();
        }
        QVERIFY(!s.model->sampleShown());
        QCOMPARE(s.captured, LibraryRules::samples());
        s.model->trySample();
        QCOMPARE(s.captured.size(), 6);
        defaults.setValue(QLatin1String(LibraryModel::sampleKey), -3);
        QVERIFY(!s.model->sampleShown());
    }

    void tileActions()
    {
        Screen s(meWith(5));
        Save web = fixtures::save(u"w1"_s);
        web.origin = u"link"_s;
        web.url = u"https://shop.example/sofa"_s;
        web.status = SaveStatus::Ready;
        web.userId = u"u1"_s;
        SaveTileModel *tile = s.tileFor(web);
        tile->showDetails();
        QCOMPARE(s.rig.router.inspected(), u"w1"_s);
        QVERIFY(tile->inspected());
        tile->open();
        QCOMPARE(s.rig.opener.opened, QList<QUrl>{QUrl(u"https://shop.example/sofa"_s)});
        tile->askDelete();
        QVERIFY(s.rig.router.confirm());
        QCOMPARE(s.rig.router.confirm()->saveId(), u"w1"_s);
        s.rig.router.setConfirm(std::nullopt);

        // A link of another kind is never handed to the desktop.
        Save hostile = web;
        hostile.id = u"w2"_s;
        hostile.url = u"javascript:alert(1)"_s;
        s.tileFor(hostile)->open();
        Save file = web;
        file.url = u"file:///etc/passwd"_s;
        s.tileFor(file)->trigger(u"open"_s);
        QCOMPARE(s.rig.opener.opened.size(), 1);

        // Someone else's save cannot be deleted from here; one being read cannot be toggled.
        Save theirs = web;
        theirs.userId = u"u2"_s;
        s.tileFor(theirs)->trigger(u"delete"_s);
        QVERIFY(!s.rig.router.confirm());
        Save reading = web;
        reading.status = SaveStatus::Processing;
        SaveTileModel *busy = s.tileFor(reading);
        QCOMPARE(busy->metaLine(), u"Reading the post…"_s);
        busy->toggleDone();
        QCOMPARE(s.rig.api->count(u"outcome"_s), 0);
    }
};

QTEST_MAIN(TestLibraryModel)
#include "tst_app_library_model.moc"
