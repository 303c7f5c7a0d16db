// The capture flow over a scripted host and service, on a manual clock: what
// each outcome makes of the phase, the follow of the service's read, the
// edits and the patches they send (in order), undo and settling.
#include "FlowRig.h"

#include "app/capture/CaptureFlow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using Phase = CaptureFlow::Phase;

// These three types fill columns of the data tables, which keep their values in QVariant. The
// macro has to stand at global scope, before the unnamed namespace opens.
Q_DECLARE_METATYPE(CaptureOutcome)
Q_DECLARE_METATYPE(CaptureFlow::Phase)
using FlowEdit = std::function<void(CaptureFlow &)>;
Q_DECLARE_METATYPE(FlowEdit)

namespace {

// A route is the method, a space and the path without a leading slash. The j1 and s1 in them are
// the job and the save that the tests put in their outcomes, so a different id there would miss
// these routes.
const QString statusRoute = u"GET v1/capture/j1"_s;
const QString patchRoute = u"PATCH v1/saves/s1"_s;
const QString deleteRoute = u"DELETE v1/saves/s1"_s;

// Without a save the key is left out, not set to null: statusJson("done") gives {"status":"done"}.
// The save is parsed back into an object so that it nests as JSON and not as a string.
QByteArray statusJson(const QString &status, std::optional<Save> save = std::nullopt)
{
    QJsonObject o{{u"status"_s, status}};
    if (save)
        o.insert(u"save"_s, QJsonDocument::fromJson(rig::saveJson(*save)).object());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Bodies are compared as parsed objects, so the order of keys and the spacing do not matter. Bytes
// that are not a JSON object give an empty one.
QJsonObject body(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Lets the event loop run the steps that follow an answer.
void settleEvents()
{
    // One round is not enough where a step posts the next one to the event loop. The count is
    // fixed, so a test that expects nothing to happen also ends.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// What each test starts from: a host to script, a clock that moves only when told and a flow over
// both. The order of the members matters: host and clock are built before the flow that is created
// from them, and are destroyed after it.
struct Fixture
{
    rig::Host host;
    ManualClock clock;
    std::shared_ptr<CaptureFlow> flow = CaptureFlow::create(host, clock);

    // Moves the clock one poll interval at a time.
    void advance(double seconds)
    {
        // Steps of half a second with the events run after each, so that a wait which ends can
        // start the next before the clock moves on. One large jump would not give a chain of polls
        // its turns: advance(1) makes two steps, advance(30) makes sixty.
        for (double t = 0; t < seconds; t += 0.5) {
            clock.advance(0.5);
            settleEvents();
        }
    }
    // A saved capture of s1 (the service read it already).
    void saved(Save save = fixtures::save(u"s1"_s))
    {
        // The outcome must be in the host's list before the submit that uses it up. The save is
        // one whose read is done, so no status polls mix with the requests a test counts.
        host.outcomes.append(CaptureOutcome::saved(CaptureResult{u"j1"_s, save}));
        flow->setLinkText(u"https://example.com/s1"_s);
        run(flow->submitLink());
        QCOMPARE(flow->phase(), Phase::saved(false));
    }
};

} // namespace

// Each test builds its own Fixture, scripts the host's outcomes and the service's answers, drives
// the flow, and runs the events before it checks. Slots named with _data fill the rows of the test
// of the same name, which then runs once for each row.
class TestCaptureFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outcomes_data();
    void outcomes();
    void linkSubmit();
    void noLink();
    void picture();
    void follow_data();
    void follow();
    void followOutlivesItsFlow();
    void readKeepsEdits();
    void serverValues_data();
    void serverValues();
    void edits_data();
    void edits();
    void editsBeforeTheSave();
    void patchAnswerUpdatesSave();
    void patchFailure();
    void patchesGoInOrder();
    void aNoteOnItsWayGoesOnce();
    void undo_data();
    void undo();
    void settle();
};

void TestCaptureFlow::outcomes_data()
{
    QTest::addColumn<CaptureOutcome>("outcome");
    QTest::addColumn<Phase>("phase");
    // The number of status requests after the whole wait; 0 means that the flow does not follow a
    // read at all.
    QTest::addColumn<int>("polls");

    // The service answers "processing" throughout, so only the cap on polls ends this follow.
    QTest::newRow("read going on") << CaptureOutcome::saved(rig::reading()) << Phase::saved(false)
                                   << CaptureFlow::maxPolls;
    // An outcome without a job id stands for a save that was there before: the phase says so with
    // true, and there is no job to ask about.
    QTest::newRow("already saved") << CaptureOutcome::saved(CaptureResult{std::nullopt, fixtures::save(u"s1"_s)})
                                   << Phase::saved(true) << 0;
    // A job id alone does not start a follow; the save also has to be still in processing, and
    // this one is ready.
    QTest::newRow("read already done") << CaptureOutcome::saved(CaptureResult{u"j1"_s, fixtures::save(u"s1"_s)})
                                       << Phase::saved(false) << 0;
    // Only the 401 gives queued(true); a failed connection and a 503 give queued(false), so the
    // phase can tell a missing sign-in from trouble that may pass.
    QTest::newRow("signed out") << CaptureOutcome::queued(APIError(401, u"UNAUTHENTICATED"_s, u"no"_s))
                                << Phase::queued(true) << 0;
    QTest::newRow("unreachable") << CaptureOutcome::queued(APIError::networkFailure()) << Phase::queued(false) << 0;
    QTest::newRow("service down") << CaptureOutcome::queued(APIError(503, u"UNAVAILABLE"_s, u"down"_s))
                                  << Phase::queued(false) << 0;
    QTest::newRow("given up") << CaptureOutcome::failed(u"That link can’t be saved"_s)
                              << Phase::failed(u"That link can’t be saved"_s) << 0;
}

void TestCaptureFlow::outcomes()
{
    QFETCH(CaptureOutcome, outcome);
    QFETCH(Phase, phase);
    QFETCH(int, polls);

    Fixture f;
    // Scripted for every row, so that a row with 0 polls shows that the flow did not ask, not that
    // there was no answer.
    f.host.service->on(statusRoute, rig::Answer::json(statusJson(u"processing"_s)));
    f.host.outcomes.append(outcome);
    f.flow->setLinkText(u"https://example.com/a"_s);
    // The spy is set up after the text and before the submit, so it counts just the changes the
    // submit makes.
    QSignalSpy phases(f.flow.get(), &CaptureFlow::phaseChanged);
    run(f.flow->submitLink());
    QCOMPARE(phases.count(), 2); // saving, then the outcome
    QCOMPARE(f.flow->phase(), phase);
    QCOMPARE(f.flow->reading(), polls > 0);
    QCOMPARE(f.flow->save().has_value(), phase.kind == Phase::Kind::Saved);

    f.advance(30);
    QCOMPARE(f.host.service->count(statusRoute), polls);
    // After 30 seconds the flow has given up: it no longer reads, although the last answer still
    // said "processing".
    QVERIFY(!f.flow->reading());
}

void TestCaptureFlow::linkSubmit()
{
    Fixture f;
    // Spaces and line breaks around the address are dropped, while its query has to stay.
    f.flow->setLinkText(u" \n  https://example.com/a?b=1 \n"_s);
    run(f.flow->submitLink(u"A title"_s));
    QCOMPARE(f.host.links.size(), 1);
    const LinkCapture sent = f.host.links.first();
    QCOMPARE(sent.url, u"https://example.com/a?b=1"_s);
    QCOMPARE(sent.title, std::optional<QString>(u"A title"_s));
    // A link submitted without any choices leaves these fields empty instead of sending made-up
    // defaults.
    QVERIFY(!sent.intent && !sent.why && !sent.when && !sent.projectId && !sent.hints);
    // The whole identifier must be a lower-case UUID without braces; the braces of QUuid's default
    // text form would fail here.
    QVERIFY(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"_s)
                .match(sent.clientId)
                .hasMatch());

    // Every submit is a new capture with a new identifier.
    run(f.flow->submitLink());
    QCOMPARE(f.host.links.size(), 2);
    QVERIFY(f.host.links[1].clientId != sent.clientId);
    // The title belonged to the first call alone; the flow does not keep it for the next submit.
    QVERIFY(!f.host.links[1].title);
}

void TestCaptureFlow::noLink()
{
    Fixture f;
    f.flow->setLinkText(u"just some words"_s);
    run(f.flow->submitLink());
    QCOMPARE(f.flow->error(), std::optional<QString>(CaptureFlow::noLinkText()));
    // A text without a link does not reach the host: the flow stays in its input phase and shows
    // the error, so the person can go on typing.
    QCOMPARE(f.flow->phase(), Phase::input());
    QVERIFY(f.host.links.isEmpty());

    // Editing the text leaves the error; only a submit clears it.
    f.flow->setLinkText(u"still nothing"_s);
    QVERIFY(f.flow->error());
    // Other schemes do not count as links, even with two of them in the text; the error therefore
    // stays after this submit.
    f.flow->setLinkText(u"mail me: mailto:ada@example.org or ftp://example.org/x"_s);
    run(f.flow->submitLink());
    QVERIFY(f.flow->error());
    // The link is picked out of the words around it. Of the three submits in this test, only this
    // one reaches the host.
    f.flow->setLinkText(u"look at https://example.org/x"_s);
    run(f.flow->submitLink());
    QVERIFY(!f.flow->error());
    QCOMPARE(f.host.links.size(), 1);
    QCOMPARE(f.host.links.first().url, u"https://example.org/x"_s);
}

void TestCaptureFlow::picture()
{
    Fixture f;
    // Words that would be refused as a link. submitImage must not look at them, which the check
    // for no error below confirms.
    f.flow->setLinkText(u"not read for a picture"_s);
    ImageCapture capture;
    capture.clientId = u"c1"_s;
    f.host.outcomes.append(CaptureOutcome::saved(rig::reading()));
    f.host.service->on(statusRoute, rig::Answer::json(statusJson(u"processing"_s)));
    run(f.flow->submitImage(capture));
    QCOMPARE(f.host.images.size(), 1);
    QCOMPARE(f.host.images.first().clientId, u"c1"_s);
    QVERIFY(!f.flow->error());
    QCOMPARE(f.flow->phase(), Phase::saved(false));
    // Pictures are followed as links are: 20 polls at most.
    f.advance(40);
    // Forty seconds at one poll a second would be more than the cap, so the count shows the cap
    // and not the length of the wait.
    QCOMPARE(f.host.service->count(statusRoute), CaptureFlow::maxPolls);
}

void TestCaptureFlow::follow_data()
{
    // The answers are given one after the other and the last one repeats. The title at the end
    // tells whose save the flow holds: "Read title" from the read, "Save s1" from the start.
    QTest::addColumn<QList<rig::Answer>>("answers");
    QTest::addColumn<int>("polls");
    QTest::addColumn<QString>("title");

    Save read = fixtures::save(u"s1"_s);
    read.title = u"Read title"_s;
    const rig::Answer processing = rig::Answer::json(statusJson(u"processing"_s));
    QTest::newRow("processing, then ready")
        << QList<rig::Answer>{processing, processing, rig::Answer::json(statusJson(u"done"_s, read))} << 3
        << u"Read title"_s;
    // A failed read ends the follow just as a finished one does, and the save that comes with it
    // is still taken in.
    QTest::newRow("read failed") << QList<rig::Answer>{processing, rig::Answer::json(statusJson(u"failed"_s, read))}
                                 << 2 << u"Read title"_s;
    // "done" ends the follow even without a save; the flow keeps the one it has.
    QTest::newRow("finished without a save")
        << QList<rig::Answer>{rig::Answer::json(statusJson(u"done"_s))} << 1 << u"Save s1"_s;
    // "Done" is not "done", so it counts as still going on: the flow polls up to the cap and its
    // save is not taken.
    QTest::newRow("status is case-sensitive")
        << QList<rig::Answer>{rig::Answer::json(statusJson(u"Done"_s, read))} << CaptureFlow::maxPolls << u"Save s1"_s;
    // An error answer uses up a poll but does not end the follow. The next row shows the same for
    // no answer at all.
    QTest::newRow("polls fail") << QList<rig::Answer>{rig::Answer::json(rig::errorJson(u"BOOM"_s, u"no"_s), 500)}
                                << CaptureFlow::maxPolls << u"Save s1"_s;
    QTest::newRow("unreachable") << QList<rig::Answer>{rig::Answer::none()} << CaptureFlow::maxPolls << u"Save s1"_s;
}

void TestCaptureFlow::follow()
{
    QFETCH(QList<rig::Answer>, answers);
    QFETCH(int, polls);
    QFETCH(QString, title);

    Fixture f;
    // Shared, because the route's function outlives this statement and takes answers off the list
    // at each call. Capturing the pointer lets it change the list without being a mutable lambda.
    auto script = std::make_shared<QList<rig::Answer>>(answers);
    // The last answer is never removed, so polls beyond the script still get one: of three
    // answers, two are taken off and the third is given from then on.
    f.host.service->routes[statusRoute]
        = [script](const HTTPRequest &) { return script->size() > 1 ? script->takeFirst() : script->first(); };
    Save start = fixtures::save(u"s1"_s);
    // The processing status is what makes the flow follow the job; a ready save would give 0
    // polls.
    start.status = SaveStatus::Processing;
    start.title = u"Save s1"_s;
    f.host.outcomes.append(CaptureOutcome::saved(CaptureResult{u"j1"_s, start}));
    f.flow->setLinkText(u"https://example.com/s1"_s);
    run(f.flow->submitLink());
    QVERIFY(f.flow->reading());

    // The first poll comes a second after the answer, then one a second.
    f.clock.advance(0.9);
    // The clock was moved directly because f.advance goes in steps of half a second and would pass
    // the first poll's time. Just short of a second nothing may have been asked.
    settleEvents();
    QCOMPARE(f.host.service->count(statusRoute), 0);
    // Far longer than maxPolls seconds, so a follow that did not stop at its count would show up
    // as extra requests.
    f.advance(60);
    QCOMPARE(f.host.service->count(statusRoute), polls);
    QVERIFY(!f.flow->reading());
    QCOMPARE(f.flow->save()->title, title);
    // Where the read brought a new title, the host must have been told of the changed save as
    // well.
    if (title != start.title)
        QCOMPARE(f.host.changed.last().title, title);
}

void TestCaptureFlow::followOutlivesItsFlow()
{
    Fixture f;
    f.host.service->on(statusRoute, rig::Answer::json(statusJson(u"processing"_s)));
    f.host.outcomes.append(CaptureOutcome::saved(rig::reading()));
    f.flow->setLinkText(u"https://example.com/s1"_s);
    run(f.flow->submitLink());
    f.advance(3);
    // Taken while the follow is going on; the check for at least two polls makes sure there is
    // something to stop.
    const int polls = f.host.service->count(statusRoute);
    QVERIFY(polls >= 2);
    // Drops the fixture's reference to the flow. The clock and the events go on without it, and a
    // wait that ends later must neither poll again nor touch the flow that is gone.
    f.flow.reset();
    f.advance(10);
    QCOMPARE(f.host.service->count(statusRoute), polls);
}

void TestCaptureFlow::readKeepsEdits()
{
    Fixture f;
    // Held before the submit, so that the first status request stays open and the edit below falls
    // in the middle of a read.
    f.host.service->held.insert(statusRoute);
    f.host.outcomes.append(CaptureOutcome::saved(rig::reading()));
    f.flow->setLinkText(u"https://example.com/s1"_s);
    run(f.flow->submitLink());
    f.advance(1);
    // The follow waits for its answer before it asks again: one request is open.
    QCOMPARE(f.host.service->waiting().size(), 1);

    // A moment chosen while the service reads: patched and answered.
    Save patched = rig::reading().save;
    patched.when = u"this weekend"_s;
    f.host.service->on(patchRoute, rig::Answer::json(rig::saveJson(patched)));
    f.flow->setWhen(u"this weekend"_s);
    settleEvents();
    QCOMPARE(f.flow->save()->when, std::optional<QString>(u"this weekend"_s));

    // The read ends: its title, picture and status come in, the moment stays.
    Save read = fixtures::save(u"s1"_s);
    read.title = u"Read title"_s;
    read.imageUrl = u"https://cdn.example.com/p.jpg"_s;
    read.tags = {u"chairs"_s};
    // The read's answer differs from the flow's save in both personal fields. An empty moment must
    // not wipe the chosen one, and the note must not come in from here.
    read.when = std::nullopt;
    read.why = u"the service’s guess"_s;
    f.host.service->release(f.host.service->waiting().first(), rig::Answer::json(statusJson(u"done"_s, read)));
    settleEvents();
    QVERIFY(!f.flow->reading());
    // After the merge the title, picture, tags and status are the read's, while the moment and the
    // note are those the flow's save had before.
    const Save &now = *f.flow->save();
    QCOMPARE(now.title, u"Read title"_s);
    QCOMPARE(now.imageUrl, read.imageUrl);
    QCOMPARE(now.tags, read.tags);
    QCOMPARE(now.status, SaveStatus(SaveStatus::Ready));
    QCOMPARE(now.when, std::optional<QString>(u"this weekend"_s));
    QVERIFY(!now.why);
    QCOMPARE(f.flow->when(), std::optional<QString>(u"this weekend"_s));
}

void TestCaptureFlow::serverValues_data()
{
    QTest::addColumn<bool>("setByUser");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("intent");
    QTest::addColumn<QString>("note");

    // The save says Visit, but not as the person's choice, so the flow shows no intent. An empty
    // typed note gives way to the service's "because".
    QTest::newRow("guessed intent, empty note") << false << QString() << QVariant() << u"because"_s;
    QTest::newRow("chosen intent") << true << QString() << QVariant(u"Visit"_s) << u"because"_s;
    // Here both sides have a note, and the one typed before the save came back wins.
    QTest::newRow("note typed while saving") << false << u"my own"_s << QVariant() << u"my own"_s;
}

void TestCaptureFlow::serverValues()
{
    QFETCH(bool, setByUser);
    QFETCH(QString, typed);
    QFETCH(QVariant, intent);
    QFETCH(QString, note);

    Fixture f;
    Save save = fixtures::save(u"s1"_s, u"p1"_s, Intent::Visit);
    save.intentSetByUser = setByUser;
    save.why = u"because"_s;
    save.when = u"tomorrow"_s;
    f.flow->setNote(typed);
    // The save carries Visit, so a Buy that survived would show up in the comparison of the intent
    // below.
    f.flow->setIntent(Intent(Intent::Buy)); // chosen while saving: dropped
    f.host.outcomes.append(CaptureOutcome::saved(CaptureResult{std::nullopt, save}));
    f.flow->setLinkText(u"https://example.com/s1"_s);
    run(f.flow->submitLink());
    settleEvents();

    // An intent that is not set becomes an empty QVariant, so one comparison covers both "none"
    // and a text.
    QCOMPARE(f.flow->intent() ? QVariant(f.flow->intent()->rawValue()) : QVariant(), intent);
    QCOMPARE(f.flow->note(), note);
    QCOMPARE(f.flow->when(), std::optional<QString>(u"tomorrow"_s));
    QCOMPARE(f.flow->projectId(), std::optional<QString>(u"p1"_s));
    // Taking the service's values in sends nothing.
    QCOMPARE(f.host.service->count(patchRoute), 0);
    // One report to the host for the save itself; filling in the intent, note, moment and project
    // must not cause more.
    QCOMPARE(f.host.changed.size(), 1);
}

// What one edit after the save sends: the JSON body, or nothing.
void TestCaptureFlow::edits_data()
{
    QTest::addColumn<FlowEdit>("edit");
    // Empty bytes stand for no request at all, which is not the same as a request with an empty
    // body.
    QTest::addColumn<QByteArray>("sent");

    using Edit = FlowEdit;
    QTest::newRow("intent chosen") << Edit([](CaptureFlow &f) { f.setIntent(Intent(Intent::Try)); })
                                   << QByteArray(R"({"intent":"Try"})");
    // Clearing the intent sends nothing, unlike clearing the moment or the project, which send an
    // explicit null.
    QTest::newRow("intent cleared") << Edit([](CaptureFlow &f) { f.setIntent(std::nullopt); }) << QByteArray();
    // Intents are equal by their text: unknown("Buy") matches the save's Buy, so there is no
    // change to send.
    QTest::newRow("same intent by its text")
        << Edit([](CaptureFlow &f) { f.setIntent(Intent::unknown(u"Buy"_s)); }) << QByteArray();
    QTest::newRow("moment set") << Edit([](CaptureFlow &f) { f.setWhen(u"next week"_s); })
                                << QByteArray(R"({"when":"next week"})");
    // Null tells the service to empty the field; leaving the key out would say nothing about it.
    QTest::newRow("moment cleared") << Edit([](CaptureFlow &f) { f.setWhen(std::nullopt); })
                                    << QByteArray(R"({"when":null})");
    QTest::newRow("same moment") << Edit([](CaptureFlow &f) { f.setWhen(u"tomorrow"_s); }) << QByteArray();
    QTest::newRow("project set") << Edit([](CaptureFlow &f) { f.setProjectId(u"p2"_s); })
                                 << QByteArray(R"({"projectId":"p2"})");
    QTest::newRow("project cleared") << Edit([](CaptureFlow &f) { f.setProjectId(std::nullopt); })
                                     << QByteArray(R"({"projectId":null})");
    QTest::newRow("note typed: nothing until committed")
        << Edit([](CaptureFlow &f) { f.setNote(u"a gift"_s); }) << QByteArray();
    // setNote keeps the text as typed and commitNote trims it: "  a gift \n" is sent as "a gift".
    QTest::newRow("note committed, trimmed") << Edit([](CaptureFlow &f) {
        f.setNote(u"  a gift \n"_s);
        f.commitNote();
    }) << QByteArray(R"({"why":"a gift"})");
    // Only spaces and a line break are left, which trim to nothing, so the old note is cleared
    // with null.
    QTest::newRow("note emptied") << Edit([](CaptureFlow &f) {
        f.setNote(u"  \n "_s);
        f.commitNote();
    }) << QByteArray(R"({"why":null})");
    // The comparison with the save comes after trimming: " because " equals the saved "because",
    // so nothing is sent.
    QTest::newRow("note as the save has it") << Edit([](CaptureFlow &f) {
        f.setNote(u" because "_s);
        f.commitNote();
    }) << QByteArray();
}

void TestCaptureFlow::edits()
{
    QFETCH(FlowEdit, edit);
    QFETCH(QByteArray, sent);

    Fixture f;
    Save save = fixtures::save(u"s1"_s, u"p1"_s, Intent::Buy);
    // Marks Buy as the person's own choice. Otherwise the flow would start without an intent, and
    // the row that sets the same one again would test something else.
    save.intentSetByUser = true;
    save.why = u"because"_s;
    save.when = u"tomorrow"_s;
    f.saved(save);
    const QList<QByteArray> before = f.host.service->bodies(patchRoute);
    // Taking the save in must not have sent a patch, or the count after the edit would include it.
    QVERIFY(before.isEmpty());

    edit(*f.flow);
    settleEvents();
    const QList<QByteArray> bodies = f.host.service->bodies(patchRoute);
    if (sent.isEmpty()) {
        QCOMPARE(bodies.size(), 0);
    } else {
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(body(bodies.first()), body(sent));
    }
}

void TestCaptureFlow::editsBeforeTheSave()
{
    Fixture f;
    f.flow->setIntent(Intent(Intent::Buy));
    f.flow->setWhen(u"soon"_s);
    f.flow->setProjectId(u"p1"_s);
    f.flow->setNote(u"why not"_s);
    f.flow->commitNote();
    settleEvents();
    // No request of any kind, as there is no save id to patch yet. The edits stay in the flow, and
    // commitNote has nothing to send to.
    QVERIFY(f.host.service->calls.isEmpty());

    // A capture kept for later has no save either.
    f.host.outcomes.append(CaptureOutcome::queued(APIError::networkFailure()));
    f.flow->setLinkText(u"https://example.com/a"_s);
    run(f.flow->submitLink());
    // The submit ended as queued, so there is still no save and the edit must stay local as
    // before.
    f.flow->setWhen(u"later"_s);
    settleEvents();
    QVERIFY(f.host.service->calls.isEmpty());
}

void TestCaptureFlow::patchAnswerUpdatesSave()
{
    Fixture f;
    f.saved();
    Save answer = fixtures::save(u"s1"_s);
    answer.why = u"for the kitchen"_s;
    // The edit was a note, yet the intent in the answer is taken in as well. The fields a person
    // can edit come from a patch's answer; the title, which differs here too, does not.
    answer.intent = Intent::Inspire;
    answer.intentSetByUser = true;
    answer.title = u"title from the patch answer"_s;
    f.host.service->on(patchRoute, rig::Answer::json(rig::saveJson(answer)));
    f.flow->setNote(u"for the kitchen"_s);
    f.flow->commitNote();
    settleEvents();
    const Save &now = *f.flow->save();
    QCOMPARE(now.why, answer.why);
    QCOMPARE(now.intent, answer.intent);
    QVERIFY(now.intentSetByUser);
    QCOMPARE(now.title, u"Save s1"_s); // only the edited fields come from a patch
    QCOMPARE(f.host.changed.last().why, answer.why);
}

void TestCaptureFlow::patchFailure()
{
    Fixture f;
    f.saved();
    f.host.service->on(patchRoute, rig::Answer::json(rig::errorJson(u"BOOM"_s, u"no"_s), 500));
    f.flow->setWhen(u"next week"_s);
    settleEvents();
    // For a 500 the flow shows its own general text and not the service's "no"; for the 422 below
    // it shows the service's words, "Too long".
    QCOMPARE(f.flow->error(), std::optional<QString>(u"Something went wrong on our side"_s));
    QCOMPARE(f.flow->when(), std::optional<QString>(u"next week"_s)); // the person's value stays
    // The flow's value and its save part here: the save changes only on an answer that went
    // through, so it still has no moment.
    QVERIFY(!f.flow->save()->when);

    f.host.service->on(patchRoute, rig::Answer::json(rig::errorJson(u"VALIDATION_FAILED"_s, u"Too long"_s), 422));
    f.flow->setWhen(u"next month"_s);
    settleEvents();
    QCOMPARE(f.flow->error(), std::optional<QString>(u"Too long"_s));

    // A later patch that goes through leaves the error shown.
    f.host.service->on(patchRoute, rig::Answer::json(rig::saveJson(fixtures::save(u"s1"_s))));
    f.flow->setWhen(u"someday"_s);
    settleEvents();
    QCOMPARE(f.flow->error(), std::optional<QString>(u"Too long"_s));
}

void TestCaptureFlow::patchesGoInOrder()
{
    Fixture f;
    f.saved();
    f.host.service->held.insert(patchRoute);
    // Three edits of the same field make three patches. They are not merged into the last value,
    // and each has to be sent in its turn.
    f.flow->setWhen(u"first"_s);
    f.flow->setWhen(u"second"_s);
    f.flow->setWhen(u"third"_s);
    settleEvents();
    // Only the first is on its way; the others wait for it.
    QCOMPARE(f.host.service->count(patchRoute), 1);
    // The count includes the patch on its way: one sent and two waiting make 3.
    QCOMPARE(f.flow->pendingPatches(), 3);

    // Builds the service's answer to one patch, a save that carries that patch's moment.
    const auto answered = [&](const QString &when) {
        Save s = fixtures::save(u"s1"_s);
        s.when = when;
        return rig::Answer::json(rig::saveJson(s));
    };
    // Each answer frees the next patch, so the count of requests goes from 1 to 2 and then to 3,
    // with no more than one open at a time.
    f.host.service->release(f.host.service->waiting().first(), answered(u"first"_s));
    settleEvents();
    QCOMPARE(f.host.service->count(patchRoute), 2);
    f.host.service->release(f.host.service->waiting().first(), answered(u"second"_s));
    settleEvents();
    f.host.service->release(f.host.service->waiting().first(), answered(u"third"_s));
    settleEvents();

    QCOMPARE(f.host.service->count(patchRoute), 3);
    const QList<QByteArray> bodies = f.host.service->bodies(patchRoute);
    QCOMPARE(body(bodies[0]).value(u"when"_s).toString(), u"first"_s);
    QCOMPARE(body(bodies[1]).value(u"when"_s).toString(), u"second"_s);
    QCOMPARE(body(bodies[2]).value(u"when"_s).toString(), u"third"_s);
    // Sending in order is what makes this hold: the last answer belongs to the last edit, so the
    // save ends with "third".
    QCOMPARE(f.flow->save()->when, std::optional<QString>(u"third"_s));
    QCOMPARE(f.flow->pendingPatches(), 0);
}

// The same note committed again while it is on its way (Done, then the
// panel closing) is not sent twice; once refused, it is sent again; a save
// that was undone takes no note.
void TestCaptureFlow::aNoteOnItsWayGoesOnce()
{
    Fixture f;
    f.saved();
    f.host.service->held.insert(patchRoute);
    f.flow->setNote(u"for the hall"_s);
    f.flow->commitNote();
    // The save does not have this note yet, so a comparison with the save alone would send it
    // twice; the flow also has to know what is on its way.
    f.flow->commitNote();
    settleEvents();
    QCOMPARE(f.host.service->waiting().size(), 1);
    f.host.service->release(f.host.service->waiting().first(),
                            rig::Answer::json(rig::errorJson(u"UNAVAILABLE"_s, u"down"_s), 503));
    settleEvents();
    // The refusal is not followed by a new try of the flow's own; it waits for the next commit.
    QCOMPARE(f.host.service->count(patchRoute), 1);
    QVERIFY(f.flow->error());

    // From here the route's scripted answer is given at once instead of waiting to be released.
    f.host.service->held.clear();
    Save answer = fixtures::save(u"s1"_s);
    answer.why = u"for the hall"_s;
    f.host.service->on(patchRoute, rig::Answer::json(rig::saveJson(answer)));
    // The same text goes out again, because the refused patch no longer counts as being on its
    // way.
    f.flow->commitNote();
    settleEvents();
    QCOMPARE(f.host.service->count(patchRoute), 2);
    QCOMPARE(f.flow->save()->why, answer.why);
    f.flow->commitNote(); // the save has it now
    settleEvents();
    QCOMPARE(f.host.service->count(patchRoute), 2);

    f.host.service->on(deleteRoute, rig::Answer::json({}, 204));
    // The flow still holds its save after an undo, so having a save is not enough to let a later
    // note be sent.
    QVERIFY(run(f.flow->undo()));
    f.flow->setNote(u"too late"_s);
    f.flow->commitNote();
    settleEvents();
    QCOMPARE(f.host.service->count(patchRoute), 2);
}

void TestCaptureFlow::undo_data()
{
    QTest::addColumn<rig::Answer>("answer");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<QString>("error");

    QTest::newRow("deleted") << rig::Answer::json({}, 204) << true << QString();
    // A 404 counts as success: the save is not there any more, which is what undo is for, so no
    // error is shown.
    QTest::newRow("already gone") << rig::Answer::json(rig::errorJson(u"NOT_FOUND"_s, u"gone"_s), 404) << true
                                  << QString();
    QTest::newRow("server error") << rig::Answer::json(rig::errorJson(u"BOOM"_s, u"no"_s), 500) << false
                                  << u"Something went wrong on our side"_s;
    QTest::newRow("refused") << rig::Answer::json(rig::errorJson(u"FORBIDDEN"_s, u"Not yours"_s), 403) << false
                             << u"Not yours"_s;
    QTest::newRow("unreachable") << rig::Answer::none() << false << u"Can’t reach Lurra right now"_s;
}

void TestCaptureFlow::undo()
{
    QFETCH(rig::Answer, answer);
    QFETCH(bool, gone);
    QFETCH(QString, error);

    Fixture f;
    // Without a save there is nothing to undo.
    QVERIFY(!run(f.flow->undo()));
    // Undo without a save answers false and does not ask the service.
    QVERIFY(f.host.service->calls.isEmpty());

    f.saved();
    f.host.service->on(deleteRoute, answer);
    QCOMPARE(run(f.flow->undo()), gone);
    QCOMPARE(f.host.service->count(deleteRoute), 1);
    // The host hears of the removal only once the service has confirmed it or has said that the
    // save is gone.
    QCOMPARE(f.host.removed, gone ? QStringList{u"s1"_s} : QStringList{});
    QCOMPARE(f.flow->error().value_or(QString()), error);
    // Undo leaves the save and the phase as they were, after a success too; its result and the
    // host's removal tell the outcome.
    QVERIFY(f.flow->save());
    QCOMPARE(f.flow->phase(), Phase::saved(false));
}

void TestCaptureFlow::settle()
{
    Fixture f;
    // Nothing to wait for.
    bool ended = false;
    // The flow and the flag are passed as parameters and not captured, since a coroutine lambda's
    // captures live in the lambda object and not in the coroutine's frame. Both outlive the
    // coroutine here.
    auto waiter = [](CaptureFlow &flow, bool &ended) -> QCoro::Task<> {
        co_await flow.settle();
        ended = true;
    };
    waiter(*f.flow, ended);
    // A QCoro task runs at once up to its first real wait. With no patch pending there is none, so
    // the flag is set before any event is run.
    QVERIFY(ended);

    f.saved();
    f.host.service->held.insert(patchRoute);
    // Three edits of different fields, sent one at a time as three patches.
    f.flow->setWhen(u"a"_s);
    f.flow->setProjectId(u"p2"_s);
    f.flow->setIntent(Intent(Intent::Visit));
    ended = false;
    waiter(*f.flow, ended);
    // In each round one patch is open and settle() must still wait, even after earlier ones were
    // answered. Only the third answer lets it return.
    for (int i = 0; i < 3; ++i) {
        settleEvents();
        QVERIFY(!ended);
        QCOMPARE(f.host.service->waiting().size(), 1);
        f.host.service->release(f.host.service->waiting().first());
    }
    settleEvents();
    QVERIFY(ended);
    QCOMPARE(f.host.service->count(patchRoute), 3);
    QCOMPARE(f.flow->pendingPatches(), 0);
}

// No part of this test needs a window, so a QCoreApplication is enough; it supplies the event loop
// that settleEvents runs.
QTEST_GUILESS_MAIN(TestCaptureFlow)
#include "tst_app_capture_flow.moc"
