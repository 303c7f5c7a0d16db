// The digest screen's model and its cards over the app core's scripted rig:
// the arrival (a forced load, then one opened mark), the faces, the cards
// kept by pick, answers and Undo through the actions (burst, rollback and
// toast), opening a pick, its details, and the first-run face's defaults
// shared with the library.
#include "AppRig.h"
#include "RunTask.h"

#include "app/digest/qml/DigestModel.h"
#include "app/library/LibraryRules.h"
#include "app/library/qml/LibraryModel.h"
#include "services/Defaults.h"
#include "services/LurraServices.h"
#include "store/LibraryStore.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

Save pick(const QString &id, Intent intent = Intent::Visit)
{
    Save s = save(id);
    s.intent = intent;
    s.origin = u"link"_s;
    s.url = u"https://example.org/"_s + id;
    return s;
}

// Builds the service's reply to an answer: the same save, now carrying the outcome. The save is
// taken by value, so the caller's pick stays unanswered.
OutcomeResult result(Save saved, const QString &outcome)
{
    saved.outcome = outcome;
    OutcomeResult r;
    r.save = saved;
    r.streak.weeks = 3;
    return r;
}

// A digest model wired to the rig, with the links it hands over for capture recorded in a list.
// The model's callback holds this object's address, so a Screen has to stay where it was built. It
// also uses the rig's parts, so it must be declared after the rig and go before it.
struct Screen
{
    explicit Screen(AppRig &rig)
        : model(DigestModel::Parts{*rig.model, rig.router, *rig.actions,
                                   [this](const QUrl &url) { captured.append(url); }, &rig.opener})
    { }
    // Declared before the model, so it is built first and destroyed last: the callback has a list
    // to write to for as long as the model lives.
    QList<QUrl> captured;
    DigestModel model;

    // Gives null for an index past the end, so check the number of cards first where it is in
    // doubt.
    DigestCardModel *card(int i) const { return model.cardModels().value(i); }
};

} // namespace

// Each test builds its own rig and then its screen, so no scripted answer, stored default or toast
// carries over from one test to the next.
class TestDigestModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each arrival loads the digest again (forced, while one is held), then
    // marks a digest nobody opened yet: once.
    void arrivalLoadsThenMarksOpened()
    {
        AppRig rig;
        rig.startSignedIn();
        // An empty script leaves the call waiting until next() answers it, which lets the test
        // look at the moment between the request and its answer.
        rig.api->on(u"digest"_s, {});
        rig.api->on(u"digestOpened"_s, [](const auto &) { return std::any(std::optional<QDateTime>()); });
        // Loads made before the screen exists don't matter here, so the checks compare against
        // this count and not against zero.
        const int loads = rig.api->count(u"digest"_s);

        Screen screen(rig);
        screen.model.appeared();
        QCOMPARE(rig.api->count(u"digest"_s), loads + 1);
        // Still no mark while the load waits: it is the answer that shows whether there is an
        // unopened digest to mark.
        QCOMPARE(rig.api->count(u"digestOpened"_s), 0);
        rig.api->next(u"digest"_s)->answer(readyDigest({pick(u"s1"_s), pick(u"s2"_s), pick(u"s3"_s)}));
        QCOMPARE(rig.api->count(u"digestOpened"_s), 1);
        QCOMPARE(screen.model.state(), u"ready"_s);
        QCOMPARE(screen.model.cardModels().size(), 3);

        // Again: a load, no second mark (the store holds the local mark).
        screen.model.disappeared();
        screen.model.appeared();
        QCOMPARE(rig.api->count(u"digest"_s), loads + 2);
        DigestCurrent seen = readyDigest({pick(u"s1"_s), pick(u"s2"_s), pick(u"s3"_s)});
        // This time the answer itself carries an opened time, as it would from a service that took
        // the first mark, and the count has to stay at 1.
        std::get<Digest>(seen.value).openedAt = rig.now;
        rig.api->next(u"digest"_s)->answer(seen);
        QCOMPARE(rig.api->count(u"digestOpened"_s), 1);
    }

    // The mark needs the screen to be showing when the answer comes, not merely to have asked for
    // it. Otherwise a digest that arrives after the user has left would count as opened without
    // having been seen.
    void leavingBeforeTheAnswerMarksNothing()
    {
        AppRig rig;
        rig.startSignedIn();
        rig.api->on(u"digest"_s, {});
        Screen screen(rig);
        screen.model.appeared();
        screen.model.disappeared();
        rig.api->next(u"digest"_s)->answer(readyDigest({pick(u"s1"_s)}));
        QCOMPARE(rig.api->count(u"digestOpened"_s), 0);
    }

    // Walks one model through loading, failed, loading again and empty. The calls are held back,
    // so each face can be checked before the next answer moves it on.
    void facesAndRetry()
    {
        AppRig rig;
        // Has to come before start(), whose requests for the account and the digest would
        // otherwise not be waiting for the answers given below.
        rig.holdRefresh();
        rig.tokens->session = AppRig::session();
        run(rig.model->start());
        Screen screen(rig);
        QCOMPARE(screen.model.state(), u"loading"_s);
        QVERIFY(!screen.model.streakShown());
        QCOMPARE(screen.model.closingLine(), u"That’s it for this week.\nZib will be back next Sunday."_s);
        QCOMPARE(screen.model.skeletons().size(), 3);

        // The account knows 2 weeks: the loading face shows the strip.
        Me me = fixtures::me();
        me.stats.streakWeeks = 2;
        rig.api->next(u"me"_s)->answer(me);
        QVERIFY(screen.model.streakShown());
        QCOMPARE(screen.model.streakWeeks(), 2);

        // No digest is held yet, so the failure takes over the whole face. With one held, the
        // rules keep showing it.
        rig.api->next(u"digest"_s)->fail(error(500, u"INTERNAL"_s));
        QCOMPARE(screen.model.state(), u"failed"_s);
        QVERIFY(screen.model.hasError());
        QCOMPARE(screen.model.errorStatus(), 500);

        screen.model.retry();
        // The failed face gives way as soon as the retry is made, before any answer, so the user
        // sees that it did something.
        QCOMPARE(screen.model.state(), u"loading"_s);
        rig.api->next(u"digest"_s)->answer(emptyDigest());
        QCOMPARE(screen.model.state(), u"empty"_s);
        // Nothing is marked: the screen never appeared in this test, and the last answer has no
        // picks to open.
        QCOMPARE(rig.api->count(u"digestOpened"_s), 0);
    }

    // Cards follow their pick: a refresh with the same picks keeps them.
    void cardsKeptByPick()
    {
        AppRig rig;
        rig.startSignedIn();
        rig.api->always(u"digest"_s, readyDigest({pick(u"s1"_s), pick(u"s2"_s), pick(u"s3"_s)}));
        Screen screen(rig);
        run(rig.model->store().loadDigest(true));
        // The pointers are kept to compare identity later: s1, s2 and s3 stand at 0, 1 and 2. QML
        // delegates bound to a card would lose their state if a refresh swapped the object under
        // them.
        const QList<DigestCardModel *> before = screen.model.cardModels();
        Save renamed = pick(u"s2"_s);
        renamed.title = u"Renamed"_s;
        // The new order is s3, s2, s4. So old card 2 moves to place 0, card 1 stays with a new
        // title, and place 2 needs a new card.
        rig.api->always(u"digest"_s, readyDigest({pick(u"s3"_s), renamed, pick(u"s4"_s)}));
        QSignalSpy cards(&screen.model, &DigestModel::cardsChanged);
        run(rig.model->store().loadDigest(true));
        // One signal for the whole refresh, although a card moved, one left and one came. The spy
        // was set after the first load, so that one isn't counted.
        QCOMPARE(cards.size(), 1);
        QCOMPARE(screen.card(0), before[2]);
        QCOMPARE(screen.card(1), before[1]);
        QCOMPARE(screen.card(1)->title(), u"Renamed"_s);
        // The pick s1 is gone, and its card must not come back relabelled as s4.
        QVERIFY(screen.card(2) != before[0]);
        QCOMPARE(screen.card(2)->saveId(), u"s4"_s);
    }

    // Yes: a burst from the card, the outcome at once, the result and Undo;
    // a refused answer puts the card back and says so.
    void answersThroughTheActions()
    {
        AppRig rig;
        rig.startSignedIn();
        rig.api->always(u"digest"_s, readyDigest({pick(u"s1"_s), pick(u"s2"_s), pick(u"s3"_s)}));
        Screen screen(rig);
        run(rig.model->store().loadDigest(true));
        rig.api->on(u"digest"_s, {}); // reloads after the answers wait
        DigestCardModel *card = screen.card(0);
        QCOMPARE(card->yesLabel(), u"Visited"_s);
        QCOMPARE(card->answer(), u"open"_s);

        // The arguments are the card's x, y, width and height. The burst goes to the middle
        // across, 100 + 300 / 2 = 250, and at most 60 below the top, 40 + 60 = 100, since half the
        // height would be 200.
        card->answerYes(100, 40, 300, 400);
        QCOMPARE(rig.party->bursts().size(), 1);
        QCOMPARE(rig.party->bursts()[0].point(), QPointF(250, 100));
        QCOMPARE(rig.api->next(u"outcome"_s)->args, (QStringList{u"s1"_s, u"yes"_s}));
        QCOMPARE(card->answer(), u"yes"_s); // at once
        rig.api->next(u"outcome"_s)->answer(result(pick(u"s1"_s), u"yes"_s));
        QCOMPARE(card->answeredText(), u"Nice one"_s);
        // One of the three picks now has a yes, and the strip counts it from the picks held, as
        // the reloaded digest is still waiting.
        QCOMPARE(screen.model.streakStatus(), u"1 of 3 done"_s);

        card->undo();
        QCOMPARE(rig.api->next(u"outcome"_s)->args, (QStringList{u"s1"_s, u"<none>"_s}));
        QCOMPARE(card->answer(), u"open"_s);
        OutcomeResult undone;
        undone.save = pick(u"s1"_s);
        rig.api->next(u"outcome"_s)->answer(undone);
        QCOMPARE(card->answer(), u"open"_s);

        // Not interested: no burst; refused, the card comes back with a toast.
        const int toasts = rig.toaster->serial();
        screen.card(1)->notInterested();
        // Still the one burst from the yes above: turning a pick down is not celebrated.
        QCOMPARE(rig.party->bursts().size(), 1);
        QCOMPARE(screen.card(1)->answer(), u"other"_s);
        QCOMPARE(screen.card(1)->answeredText(), u"Archived"_s);
        // The refusal has to restore what the card showed before the tap. The toast is checked by
        // its serial, which also moves when the same words are shown twice.
        rig.api->next(u"outcome"_s)->fail(error(500, u"INTERNAL"_s));
        QCOMPARE(screen.card(1)->answer(), u"open"_s);
        QCOMPARE(rig.toaster->serial(), toasts + 1);
        QVERIFY(!rig.toaster->message().isEmpty());
    }

    void openingAndDetails()
    {
        AppRig rig;
        rig.startSignedIn();
        Save web = pick(u"s1"_s);
        Save screenshot = pick(u"s2"_s);
        screenshot.origin = u"image"_s;
        // With neither a link nor a picture there is nothing to open, so this pick has to end in a
        // message instead of doing nothing.
        screenshot.url.reset();
        Save script = pick(u"s3"_s);
        script.url = u"javascript:alert(1)"_s;
        rig.api->always(u"digest"_s, readyDigest({web, screenshot, script}));
        Screen screen(rig);
        run(rig.model->store().loadDigest(true));

        screen.card(0)->open();
        QCOMPARE(rig.opener.opened, QList<QUrl>{QUrl(u"https://example.org/s1"_s)});
        QCOMPARE(screen.card(0)->sourceLabel(), u"Open example.org"_s);
        // Only web links leave the application.
        screen.card(2)->open();
        // The size stays at 1, the link from the first card: the script address never reached the
        // opener.
        QCOMPARE(rig.opener.opened.size(), 1);
        // A screenshot without a picture says so.
        QCOMPARE(screen.card(1)->sourceLabel(), u"View screenshot"_s);
        screen.card(1)->open();
        QCOMPARE(rig.toaster->message(), u"There’s no picture to show"_s);
        QCOMPARE(rig.opener.opened.size(), 1);

        // Another save, opened from elsewhere, is inspected first. Showing the pick's details has
        // to replace both values, or s1 would keep the origin that belonged to s9.
        rig.router.inspect(u"s9"_s, u"p1"_s);
        screen.card(0)->showDetails();
        QCOMPARE(rig.router.inspected(), u"s1"_s);
        QCOMPARE(rig.router.inspectedFrom(), QString());
    }

    void firstRunFace_data()
    {
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<QVariant>("sampleIndex");
        QTest::addColumn<bool>("sampleShown");
        QTest::addColumn<QString>("captured");
        // The stored index counts the samples used, so an index equal to the number of samples is
        // one past the last and leaves none to offer.
        const qint64 all = LibraryRules::samples().size();
        const QString first = LibraryRules::samples().value(0).toString();
        QTest::newRow("first sample") << qint64(2) << QVariant() << true << first;
        QTest::newRow("all used") << qint64(2) << QVariant(all) << false << QString();
        // A damaged index hides the sample. It is not read as zero, which would offer the first
        // sample again.
        QTest::newRow("negative") << qint64(2) << QVariant(-4) << false << QString();
        QTest::newRow("not a number") << qint64(2) << QVariant(u"x"_s) << false << QString();
        // From here the index is unset, so it is the count of saves still needed that hides the
        // sample: at zero or below, the digest has enough to pick from.
        QTest::newRow("ready") << qint64(0) << QVariant() << false << QString();
        QTest::newRow("below zero") << qint64(-1) << QVariant() << false << QString();
    }
    void firstRunFace()
    {
        QFETCH(qint64, needed);
        QFETCH(QVariant, sampleIndex);
        QFETCH(bool, sampleShown);
        QFETCH(QString, captured);
        AppRig rig;
        rig.startSignedIn();
        Defaults &defaults = rig.services->defaults();
        // An invalid variant stands for a key that was never written, so nothing is stored for it.
        // The value goes in before the screen is built.
        if (sampleIndex.isValid())
            defaults.setValue(u"sampleIndex"_s, sampleIndex);
        DigestCurrent empty = emptyDigest();
        std::get<DigestCurrent::Empty>(empty.value).needed = needed;
        rig.api->always(u"digest"_s, empty);
        Screen screen(rig);
        run(rig.model->store().loadDigest(true));
        QCOMPARE(screen.model.state(), u"empty"_s);
        QCOMPARE(screen.model.sampleShown(), sampleShown);
        // Called in the rows without a sample too: there it must capture nothing, even though the
        // button isn't shown.
        screen.model.trySample();
        if (captured.isEmpty()) {
            QVERIFY(screen.captured.isEmpty());
        } else {
            QCOMPARE(screen.captured, QList<QUrl>{QUrl(captured)});
            // The index goes from unset to 1, so the next try takes the second sample.
            QCOMPARE(defaults.value(u"sampleIndex"_s).toLongLong(), 1);
        }
    }

    // The mascot woken here is awake in the library's first-run face too.
    void wakingIsShared()
    {
        AppRig rig;
        rig.startSignedIn();
        Screen screen(rig);
        // Built on the same rig as the screen, since the shared state is what is being tested. The
        // capture callback can stay empty because nothing is captured here.
        LibraryModel library(LibraryModel::Parts{*rig.model, rig.router, *rig.actions, {}, &rig.opener});
        QVERIFY(!screen.model.awake());
        QCOMPARE(screen.model.zibName(), u"Wake Zib"_s);
        // Set up just before the waking, so that a signal in it comes from the wake and shows that
        // the library's face is told to redraw.
        QSignalSpy changed(&library, &LibraryModel::changed);
        screen.model.wakeZib();
        QVERIFY(library.awake());
        QVERIFY(!changed.isEmpty());
        QCOMPARE(screen.model.zibName(), u"Zib is awake"_s);
        // Waking twice must leave the mascot awake: it is not a toggle.
        screen.model.wakeZib();
        QVERIFY(screen.model.awake());
    }
};

QTEST_MAIN(TestDigestModel)
#include "tst_app_digest_model.moc"
