// The digest screen's model against lurra-standin: each arrival asks for the
// current digest and marks a fresh one opened exactly once; an answer goes to
// the service and the card shows the result with Undo; an answer the service
// refuses puts the card back and shows a toast.
#include "RunTask.h"
#include "StandInApp.h"

#include "app/digest/qml/DigestModel.h"
#include "store/LibraryStore.h"

#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : standin::AppFixture
{
    // An account with three saves to buy the stand-in has finished reading,
    // signed in and loaded.
    void signInWithThreeSaves()
    {
        const AuthResponse &account = app.keepSession(u"digest@example.org"_s);
        for (const QString &path : {u"lamp"_s, u"market"_s, u"steak"_s})
            standin::captureLink(http, account, u"https://shop.example/"_s + path, {{u"intent"_s, u"Buy"_s}});
        http.advanceClock(120);
        run(app.model->start());
        (void)QTest::qWaitFor([this] { return app.model->store().digest().has_value(); }, 30000);
    }
    void open()
    {
        digest = std::make_unique<DigestModel>(DigestModel::Parts{*app.model, app.router, *app.actions, {}});
    }
    int count(const QString &route) { return standIn.requestCount(route); }

    std::unique_ptr<DigestModel> digest;
};

const QString current = u"GET /v1/digest/current"_s;
const QString opened = u"POST /v1/digest/current/opened"_s;

} // namespace

class TestDigestStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void arrivalsAndAnswers()
    {
        Fixture f;
        QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
        f.signInWithThreeSaves();
        QVERIFY(f.app.model->store().digest() && f.app.model->store().digest()->isReady());
        const int loadsBefore = f.count(current);
        QCOMPARE(f.count(opened), 0);

        // Arrival: a GET, then exactly one opened mark.
        f.open();
        run(f.digest->arrive());
        QCOMPARE(f.count(current), loadsBefore + 1);
        QCOMPARE(f.count(opened), 1);
        QCOMPARE(f.digest->state(), u"ready"_s);
        QCOMPARE(f.digest->cardModels().size(), 3);
        QVERIFY(f.app.model->store().digest()->digest()->openedAt);

        // Again: a GET and no second mark.
        f.digest->disappeared();
        run(f.digest->arrive());
        QCOMPARE(f.count(current), loadsBefore + 2);
        QCOMPARE(f.count(opened), 1);

        // An answer: sent, the card shows the result and Undo at once.
        DigestCardModel *card = f.digest->cardModels()[0];
        const QString id = card->saveId();
        const QString outcome = u"POST /v1/saves/"_s + id + u"/outcome"_s;
        card->answerYes(0, 0, 300, 400);
        QCOMPARE(card->answer(), u"yes"_s);
        // The service's word for a save bought, not the fallback.
        QCOMPARE(card->answeredText(), u"Bought"_s);
        QCOMPARE(f.app.party->bursts().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.count(outcome), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(f.app.model->store().save(id)->outcome.value_or(QString()), u"yes"_s, 30000);
        QCOMPARE(f.digest->streakStatus(), u"1 of 3 done"_s);

        // The service refuses the next answer: the card comes back, with a toast.
        DigestCardModel *second = f.digest->cardModels()[1];
        QVERIFY(f.http.failNext(u"POST v1/saves/:id/outcome"_s, 500));
        const int toasts = f.app.toaster->serial();
        second->notInterested();
        QCOMPARE(second->answer(), u"other"_s);
        QTRY_COMPARE_WITH_TIMEOUT(second->answer(), u"open"_s, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(f.app.toaster->serial(), toasts + 1, 30000);
        QVERIFY(!f.app.toaster->message().isEmpty());

        // Undo of the first answer goes through.
        card->undo();
        QCOMPARE(card->answer(), u"open"_s);
        QTRY_COMPARE_WITH_TIMEOUT(f.count(outcome), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.app.model->store().save(id)->outcome, 30000);
    }
};

QTEST_GUILESS_MAIN(TestDigestStandIn)
#include "tst_app_digest_standin.moc"
