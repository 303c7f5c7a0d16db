// Every action a screen can take, over a scripted service: the request sent,
// what changes before the answer (navigation, the optimistic edit, bursts),
// the toast after a success and after a failure, and milestone celebrations.
#include "ImageBytes.h"
#include "AppRig.h"

#include "RunTask.h"

#include <QImage>
#include <QtTest>

#include <any>

namespace {

// Where the pointer is said to have been pressed. Rows that pass it on expect their burst to start
// at exactly this point.
const QPointF pressed(10, 20);

Save save(const QString &id, std::optional<QString> projectId = std::nullopt, Intent intent = Intent::Buy)
{
    return fixtures::save(id, std::move(projectId), intent);
}

// A save with an answer already on it: "yes" stands for done and "no" for archived, going by how
// the rows below use it.
Save answered(const QString &id, const QString &outcome)
{
    Save s = save(id);
    s.outcome = outcome;
    return s;
}

// What the service returns for an answer. A milestone also becomes the streak's week count, so 12
// gives weeks 12 and milestone 12; without one the streak stands at 3 weeks and there is nothing
// to celebrate.
OutcomeResult outcomeResult(const Save &saved, std::optional<qint64> milestone = std::nullopt,
                            std::optional<OutcomeResult::ProjectProgress> progress = std::nullopt)
{
    OutcomeResult r;
    r.save = saved;
    r.streak.weeks = milestone.value_or(3);
    r.streak.milestone = milestone;
    r.project = std::move(progress);
    return r;
}

// Turns a recorded call into the short form the rows are written in: the operation with its
// arguments parted by spaces, as in "outcome(s3 yes)", or the bare name, as in "patchMe", when
// there are none.
QString logOf(const FakeStoreAPI::Call &c)
{
    return c.args.isEmpty() ? c.op : c.op + u'(' + c.args.join(u' ') + u')';
}

ProjectMember member(const QString &id, const QString &name)
{
    ProjectMember m;
    m.id = id;
    m.name = name;
    m.role = QStringLiteral("member");
    return m;
}

// One service call an action makes: how it shows in the scripted service's
// log, and what a success answers.
struct Call
{
    QString log;
    std::function<void(FakeStoreAPI::Call &)> answer;
};

// The lambda keeps its own copy of the value. The table is built once and shared, so the same
// entry may be asked to answer more than once.
template<class T> Call call(const QString &log, T value)
{
    return {log, [value](FakeStoreAPI::Call &c) { c.answer(value); }};
}

// For calls whose success carries no value, such as a deletion.
Call empty(const QString &log)
{
    return {log, [](FakeStoreAPI::Call &c) { c.answerEmpty(); }};
}

// One row of the table that everyAction() plays: prepare, act, before, then the calls one by one.
// Rows are written with designated initialisers, so they have to name the fields in the order
// declared here. A field left out keeps its default, which for most means that nothing of the kind
// is expected.
struct ActionCase
{
    std::function<void(AppRig &)> prepare = [](AppRig &) {};
    // Has no working default: calling an empty std::function throws, so a row has to set it.
    std::function<void(AppRig &)> act = {};
    // The calls in the order made; the last is the one that fails in the failure run.
    QList<Call> calls = {};
    QByteArray body = {}; // the JSON of the last call's request, when it carries an edit
    // Right after the action, before any answer: navigation and optimistic edits.
    std::function<void(AppRig &)> before = [](AppRig &) {};
    // Bursts on screen before the last answer, and where the last one started.
    int bursts = 0;
    // Empty when the burst has no place to start from, as when the answer came through a link
    // rather than a press.
    std::optional<QPointF> burstAt = {};
    QString toast = {};
    std::optional<int> milestone = {};
    // After a failure (when it differs from the usual funnel's).
    QString failureToast = QStringLiteral("That’s gone");
    std::function<void(AppRig &)> afterFailure = [](AppRig &) {};
    // Set to false where the action makes no call that could be refused, or where the row is about
    // a single good answer. everyAction_data() then leaves out the second run.
    bool fails = true; // whether a failure run makes sense
};

// The library of every row: s1 in "Trip", s2 done, s3 to do; projects Trip and Move.
void seed(AppRig &rig)
{
    // The saves and projects have to be in the store before an action runs, since names in toasts
    // and optimistic edits are read from there.
    Save s1 = save(QStringLiteral("s1"), QStringLiteral("p1"));
    rig.startSignedIn(fixtures::me(),
                      {fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")),
                       fixtures::project(QStringLiteral("p2"), QStringLiteral("Move"))},
                      {s1, answered(QStringLiteral("s2"), QStringLiteral("yes")), save(QStringLiteral("s3"))});
    // Waits until the manual clock holds exactly two timers, so that what signing in started has
    // settled before a test moves the clock or counts calls.
    QTRY_COMPARE(rig.clock.pending(), 2);
}

const QMap<QString, ActionCase> &cases()
{
    // Built at the first call and then kept, so references to its rows stay valid for the whole
    // run. The map sorts the rows by name, which is the order they are played in.
    static const QMap<QString, ActionCase> all = [] {
        QMap<QString, ActionCase> c;

        // ---- Links into the window ----
        c[QStringLiteral("open save link, yes")] = {
            .act = [](AppRig &r) { r.actions->open(DeepLink::save(QStringLiteral("s3"), QStringLiteral("yes"))); },
            .calls = {call(QStringLiteral("save(s3)"), save(QStringLiteral("s3"))),
                      call(QStringLiteral("outcome(s3 yes)"),
                           [] {
                               // The answer brings its own words in the digest hint, and "You
                               // went!" then takes the place of the usual "Nice one". The save is
                               // fetched first, and the outcome is sent once that has been
                               // answered.
                               Save s = answered(QStringLiteral("s3"), QStringLiteral("yes"));
                               s.digest = DigestHint{QStringLiteral("picked"), QStringLiteral("Went"),
                                                     QStringLiteral("You went!")};
                               return outcomeResult(s, 4);
                           }())},
            .before = [](AppRig &r) { QCOMPARE(r.router.inspected(), QStringLiteral("s3")); },
            .bursts = 1,
            .toast = QStringLiteral("You went!"),
            .milestone = 4,
        };
        // The same link without a digest hint or a milestone in the answer: the toast falls back
        // to its fixed words, and the burst still appears.
        c[QStringLiteral("open save link, yes, no digest")] = {
            .act = [](AppRig &r) { r.actions->open(DeepLink::save(QStringLiteral("s3"), QStringLiteral("yes"))); },
            .calls = {call(QStringLiteral("save(s3)"), save(QStringLiteral("s3"))),
                      call(QStringLiteral("outcome(s3 yes)"),
                           outcomeResult(answered(QStringLiteral("s3"), QStringLiteral("yes"))))},
            .bursts = 1,
            .toast = QStringLiteral("Nice one"),
        };
        // The answer reports milestone 4 on purpose, while the row expects none: archiving
        // something is not celebrated, and there is no burst either.
        c[QStringLiteral("open save link, no")] = {
            .act = [](AppRig &r) { r.actions->open(DeepLink::save(QStringLiteral("s3"), QStringLiteral("no"))); },
            .calls = {call(QStringLiteral("save(s3)"), save(QStringLiteral("s3"))),
                      call(QStringLiteral("outcome(s3 no)"),
                           outcomeResult(answered(QStringLiteral("s3"), QStringLiteral("no")), 4))},
            .toast = QStringLiteral("Archived"),
        };
        // The fetched save already carries the link's answer, so opening the link a second time
        // sends no outcome and shows no toast.
        c[QStringLiteral("open save link, answered already")] = {
            .act = [](AppRig &r) { r.actions->open(DeepLink::save(QStringLiteral("s3"), QStringLiteral("no"))); },
            .calls = {call(QStringLiteral("save(s3)"), answered(QStringLiteral("s3"), QStringLiteral("no")))},
            .fails = false,
        };
        // Without an answer in the link, the save is inspected and nothing is asked of the
        // service.
        c[QStringLiteral("open save link, no answer")] = {
            .act = [](AppRig &r) { r.actions->open(DeepLink::save(QStringLiteral("s3"))); },
            .before = [](AppRig &r) { QCOMPARE(r.router.inspected(), QStringLiteral("s3")); },
            .fails = false,
        };

        // ---- Saves ----
        c[QStringLiteral("toggleDone, to do")] = {
            .act = [](AppRig &r) { r.actions->toggleDone(save(QStringLiteral("s3")), pressed); },
            .calls = {call(QStringLiteral("outcome(s3 yes)"),
                           outcomeResult(answered(QStringLiteral("s3"), QStringLiteral("yes")), 12,
                                         OutcomeResult::ProjectProgress{QStringLiteral("p1"), 2, 5}))},
            .bursts = 1,
            .burstAt = pressed,
            .toast = QStringLiteral("Bought · 2 of 5 in Trip"),
            .milestone = 12,
        };
        // The row above takes "Bought" from the intent and "2 of 5 in Trip" from the progress and
        // the stored project. Here the intent has no word of its own and p9 is not in the store,
        // so the toast shrinks to "Done" and the progress is dropped.
        c[QStringLiteral("toggleDone, unknown intent and project")] = {
            .act =
                [](AppRig &r) {
                    r.actions->toggleDone(save(QStringLiteral("s3"), {}, Intent::unknown(QStringLiteral("Gift"))));
                },
            .calls = {call(QStringLiteral("outcome(s3 yes)"),
                           outcomeResult(answered(QStringLiteral("s3"), QStringLiteral("yes")), std::nullopt,
                                         OutcomeResult::ProjectProgress{QStringLiteral("p9"), 1, 2}))},
            .bursts = 1,
            .toast = QStringLiteral("Done"),
        };
        c[QStringLiteral("toggleDone, done")] = {
            .act
            = [](AppRig &r) { r.actions->toggleDone(answered(QStringLiteral("s2"), QStringLiteral("yes")), pressed); },
            .calls = {call(QStringLiteral("outcome(s2 <none>)"), outcomeResult(save(QStringLiteral("s2")), 4))},
            .toast = QStringLiteral("Undone"),
        };
        // Unlike toggleDone(), answer() shows no toast on success; the burst and the later
        // milestone are the whole response.
        c[QStringLiteral("answer yes")] = {
            .act = [](AppRig &r) { r.actions->answer(save(QStringLiteral("s3")), QStringLiteral("yes"), pressed); },
            .calls = {call(QStringLiteral("outcome(s3 yes)"),
                           outcomeResult(answered(QStringLiteral("s3"), QStringLiteral("yes")), 26))},
            .bursts = 1,
            .burstAt = pressed,
            .milestone = 26,
        };
        // A "no" is sent without any visible effect, even though the answer carries milestone 26.
        c[QStringLiteral("answer no")] = {
            .act = [](AppRig &r) { r.actions->answer(save(QStringLiteral("s3")), QStringLiteral("no"), pressed); },
            .calls = {call(QStringLiteral("outcome(s3 no)"),
                           outcomeResult(answered(QStringLiteral("s3"), QStringLiteral("no")), 26))},
        };
        c[QStringLiteral("patch")] = {
            .act =
                [](AppRig &r) {
                    SavePatch p;
                    // Sets one field, so the body must hold that key alone. A patch that also sent
                    // untouched fields would overwrite them on the service.
                    p.why = Patch<QString>::set(QStringLiteral("for the trip"));
                    // patch() hands back a task and does not report its own failure. run() starts
                    // it and turns a refusal into the toast expected in the failure run.
                    r.actions->run([&r, p] { return r.actions->patch(save(QStringLiteral("s3")), p); });
                },
            .calls = {call(QStringLiteral("patchSave(s3)"), save(QStringLiteral("s3")))},
            .body = R"({"why":"for the trip"})",
            .before =
                [](AppRig &r) {
                    // Read before the answer arrives, so this sees the optimistic edit in the
                    // store.
                    QCOMPARE(r.model->store().save(QStringLiteral("s3"))->why,
                             std::optional<QString>(QStringLiteral("for the trip")));
                },
        };
        // The toast names the project moved to, looked up in the store by p2.
        c[QStringLiteral("move into a project")] = {
            .act =
                [](AppRig &r) {
                    r.actions->move(save(QStringLiteral("s1"), QStringLiteral("p1")), QStringLiteral("p2"));
                },
            .calls = {call(QStringLiteral("patchSave(s1)"), save(QStringLiteral("s1"), QStringLiteral("p2")))},
            .body = R"({"projectId":"p2"})",
            .toast = QStringLiteral("Moved to Move"),
        };
        // The project has to be written as an explicit null. Leaving the key out would mean "no
        // change", and the save would stay where it is. The toast names the project that was left.
        c[QStringLiteral("move out of a project")] = {
            .act = [](AppRig &r) { r.actions->move(save(QStringLiteral("s1"), QStringLiteral("p1")), std::nullopt); },
            .calls = {call(QStringLiteral("patchSave(s1)"), save(QStringLiteral("s1")))},
            .body = R"({"projectId":null})",
            .toast = QStringLiteral("Removed from Trip"),
        };
        // The project left is no longer in the store, so there is no name to show and the toast
        // uses general words. The request is still made.
        c[QStringLiteral("move out of a project gone")] = {
            .act = [](AppRig &r) { r.actions->move(save(QStringLiteral("s3"), QStringLiteral("p9")), std::nullopt); },
            .calls = {call(QStringLiteral("patchSave(s3)"), save(QStringLiteral("s3")))},
            .body = R"({"projectId":null})",
            .toast = QStringLiteral("Removed from the project"),
        };
        // The target equals the project the save is in, so neither a request nor a toast follows.
        c[QStringLiteral("move where it is")] = {
            .act =
                [](AppRig &r) {
                    r.actions->move(save(QStringLiteral("s1"), QStringLiteral("p1")), QStringLiteral("p1"));
                },
            .fails = false,
        };
        // The inspector closes and the save leaves the list before the service answers. A refusal
        // brings the save back, which makes three again; the inspector is not part of that check.
        c[QStringLiteral("delete the inspected save")] = {
            .prepare = [](AppRig &r) { r.router.inspect(QStringLiteral("s1")); },
            .act = [](AppRig &r) { r.actions->deleteSave(QStringLiteral("s1")); },
            .calls = {empty(QStringLiteral("deleteSave(s1)"))},
            .before =
                [](AppRig &r) {
                    QCOMPARE(r.router.inspected(), QString());
                    QCOMPARE(fixtures::ids(r.model->recentSaves()),
                             (QStringList{QStringLiteral("s2"), QStringLiteral("s3")}));
                },
            .toast = QStringLiteral("Deleted"),
            .afterFailure = [](AppRig &r) { QCOMPARE(r.model->recentSaves().size(), 3); },
        };
        // Deleting s1 while s2 is inspected must leave the inspector open, so the action has to
        // compare ids before it closes anything.
        c[QStringLiteral("delete another save")] = {
            .prepare = [](AppRig &r) { r.router.inspect(QStringLiteral("s2")); },
            .act = [](AppRig &r) { r.actions->deleteSave(QStringLiteral("s1")); },
            .calls = {empty(QStringLiteral("deleteSave(s1)"))},
            .before = [](AppRig &r) { QCOMPARE(r.router.inspected(), QStringLiteral("s2")); },
            .toast = QStringLiteral("Deleted"),
        };
        // Nothing changes on screen at first; the toast after the answer is the only sign that the
        // reading has started.
        c[QStringLiteral("read again")] = {
            .act = [](AppRig &r) { r.actions->run([&r] { return r.actions->reread(save(QStringLiteral("s1"))); }); },
            .calls = {call(QStringLiteral("refreshSave(s1)"), CaptureResult{std::nullopt, save(QStringLiteral("s1"))})},
            .toast = QStringLiteral("Zib is reading it again"),
        };
        // With neither a picture nor a link there is nothing to fetch or open, so the toast comes
        // without any call. The loop in everyAction() then has no turns, and the toast is checked
        // after it.
        c[QStringLiteral("picture, none and no link")] = {
            .act =
                [](AppRig &r) {
                    Save s = save(QStringLiteral("s3"));
                    s.url.reset();
                    r.actions->openPicture(s);
                },
            .toast = QStringLiteral("There’s no picture to show"),
            .fails = false,
        };
        // The save has a link but no picture, so the link is opened outside the app instead. The
        // address is the one the fixture gives to s3.
        c[QStringLiteral("picture, a link instead")] = {
            .act = [](AppRig &r) { r.actions->openPicture(save(QStringLiteral("s3"))); },
            .before
            = [](AppRig &r) { QCOMPARE(r.opener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/s3"))}); },
            .fails = false,
        };
        // The fallback to the link holds for web addresses. A file address is not passed to the
        // opener, and the person gets the same words as for a save without a link.
        c[QStringLiteral("picture, a link that is no web link")] = {
            .act =
                [](AppRig &r) {
                    Save s = save(QStringLiteral("s3"));
                    s.url = QStringLiteral("file:///etc/passwd");
                    r.actions->openPicture(s);
                },
            .before = [](AppRig &r) { QVERIFY(r.opener.opened.isEmpty()); },
            .toast = QStringLiteral("There’s no picture to show"),
            .fails = false,
        };

        // ---- Projects ----
        c[QStringLiteral("create a project")] = {
            .act =
                [](AppRig &r) {
                    // A stand-by project with a "tmp-" id goes to the head of the list until the
                    // service answers with the real one. After a refusal it is taken out again,
                    // leaving the two seeded projects.
                    r.actions->createProject(NewProject{QStringLiteral("Garden"), QStringLiteral("olive")});
                },
            .calls = {call(QStringLiteral("createProject(Garden)"),
                           fixtures::project(QStringLiteral("p3"), QStringLiteral("Garden")))},
            .body = R"({"name":"Garden","tone":"olive"})",
            .before
            = [](AppRig &r) { QVERIFY(r.model->store().projects()->first().id.startsWith(QStringLiteral("tmp-"))); },
            .afterFailure = [](AppRig &r) { QCOMPARE(r.model->store().projects()->size(), 2); },
        };
        c[QStringLiteral("rename")] = {
            .act =
                [](AppRig &r) {
                    // Blanks and the line break around the name are trimmed before it is stored or
                    // sent. A refusal puts the old name back.
                    r.actions->rename(fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")),
                                      QStringLiteral("  Road trip\n"));
                },
            .calls = {call(QStringLiteral("patchProject(p1)"),
                           fixtures::project(QStringLiteral("p1"), QStringLiteral("Road trip")))},
            .body = R"({"name":"Road trip"})",
            .before =
                [](AppRig &r) {
                    QCOMPARE(r.model->store().project(QStringLiteral("p1"))->name, QStringLiteral("Road trip"));
                },
            .afterFailure
            = [](AppRig &r) { QCOMPARE(r.model->store().project(QStringLiteral("p1"))->name, QStringLiteral("Trip")); },
        };
        // Names are cut to 60 characters, so 70 go in and 60 are sent, without a message to the
        // person.
        c[QStringLiteral("rename, 70 characters")] = {
            .act =
                [](AppRig &r) {
                    r.actions->rename(fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")),
                                      QString(70, u'x'));
                },
            .calls
            = {call(QStringLiteral("patchProject(p1)"), fixtures::project(QStringLiteral("p1"), QString(60, u'x')))},
            .body = "{\"name\":\"" + QByteArray(60, 'x') + "\"}",
        };
        // The comparison is made after trimming: "  Trip " becomes "Trip", which is the present
        // name, so nothing is sent.
        c[QStringLiteral("rename to the same name")] = {
            .act =
                [](AppRig &r) {
                    r.actions->rename(fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")),
                                      QStringLiteral("  Trip "));
                },
            .fails = false,
        };
        // Trimming leaves an empty name, which is dropped without a request instead of renaming
        // the project to nothing.
        c[QStringLiteral("rename to blanks")] = {
            .act =
                [](AppRig &r) {
                    r.actions->rename(fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")),
                                      QStringLiteral(" \n "));
                },
            .fails = false,
        };
        // The day becomes midnight in the rig's Berlin calendar, one hour ahead of UTC in March,
        // which is 23:00 UTC on the 13th in the store. `due` is sent as null along with it, and
        // the toast leaves out the year.
        c[QStringLiteral("set a date")] = {
            .act =
                [](AppRig &r) {
                    r.actions->setDate(fixtures::project(QStringLiteral("p1")), QStringLiteral("2026-03-14"));
                },
            .calls = {call(QStringLiteral("patchProject(p1)"),
                           fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")))},
            .body = R"({"due":null,"dueAt":"2026-03-14T00:00:00+01:00"})",
            .before =
                [](AppRig &r) {
                    QCOMPARE(r.model->store().project(QStringLiteral("p1"))->dueAt,
                             std::optional<QDateTime>(QDateTime(QDate(2026, 3, 13), QTime(23, 0), QTimeZone::utc())));
                },
            .toast = QStringLiteral("Date set to Mar 14"),
        };
        // June falls in summer time, so the offset is +02:00: it has to be worked out for the
        // chosen day, not for today. The toast names the year here.
        c[QStringLiteral("set a date in another year")] = {
            .act =
                [](AppRig &r) {
                    r.actions->setDate(fixtures::project(QStringLiteral("p1")), QStringLiteral("2027-06-01"));
                },
            .calls = {call(QStringLiteral("patchProject(p1)"),
                           fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")))},
            .body = R"({"due":null,"dueAt":"2027-06-01T00:00:00+02:00"})",
            .toast = QStringLiteral("Date set to Jun 1, 2027"),
        };
        // Text that is not a day is passed on unchanged, both to the service and into the toast,
        // and is not dropped.
        c[QStringLiteral("set a date that is no day")] = {
            .act
            = [](AppRig &r) { r.actions->setDate(fixtures::project(QStringLiteral("p1")), QStringLiteral("soon")); },
            .calls = {call(QStringLiteral("patchProject(p1)"),
                           fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")))},
            .body = R"({"due":null,"dueAt":"soon"})",
            .toast = QStringLiteral("Date set to soon"),
        };
        // Both keys are written as null, since a key left out would keep its old value on the
        // service.
        c[QStringLiteral("clear the date")] = {
            .act = [](AppRig &r) { r.actions->setDate(fixtures::project(QStringLiteral("p1")), std::nullopt); },
            .calls = {call(QStringLiteral("patchProject(p1)"),
                           fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")))},
            .body = R"({"due":null,"dueAt":null})",
            .toast = QStringLiteral("Date cleared"),
        };
        // The view of the project closes and the project leaves the store before the answer. A
        // refusal restores the project.
        c[QStringLiteral("delete the open project")] = {
            .prepare = [](AppRig &r) { r.router.showProject(QStringLiteral("p1")); },
            .act = [](AppRig &r) { r.actions->deleteProject(QStringLiteral("p1")); },
            .calls = {empty(QStringLiteral("deleteProject(p1)"))},
            .before =
                [](AppRig &r) {
                    QCOMPARE(r.router.projectId(), QString());
                    QVERIFY(!r.model->store().project(QStringLiteral("p1")));
                },
            .afterFailure = [](AppRig &r) { QVERIFY(r.model->store().project(QStringLiteral("p1"))); },
        };
        // Another project is on screen, so it has to stay there while p1 is deleted.
        c[QStringLiteral("delete another project")] = {
            .prepare = [](AppRig &r) { r.router.showProject(QStringLiteral("p2")); },
            .act = [](AppRig &r) { r.actions->deleteProject(QStringLiteral("p1")); },
            .calls = {empty(QStringLiteral("deleteProject(p1)"))},
            .before = [](AppRig &r) { QCOMPARE(r.router.projectId(), QStringLiteral("p2")); },
        };
        // Leaving is the removal of oneself as a member: the request carries the signed-in user's
        // id, u1, which comes from the store's account.
        c[QStringLiteral("leave")] = {
            .prepare = [](AppRig &r) { r.router.showProject(QStringLiteral("p1")); },
            .act = [](AppRig &r) { r.actions->leave(fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip"))); },
            .calls = {empty(QStringLiteral("removeMember(p1 u1)"))},
            .before = [](AppRig &r) { QCOMPARE(r.router.projectId(), QString()); },
            .toast = QStringLiteral("You left Trip"),
        };
        // Resetting the store forgets the account, and without its id the request cannot be built.
        // The action then does nothing at all, and the project stays open.
        c[QStringLiteral("leave before the account is known")] = {
            .prepare =
                [](AppRig &r) {
                    r.model->store().reset();
                    r.router.showProject(QStringLiteral("p1"));
                },
            .act = [](AppRig &r) { r.actions->leave(fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip"))); },
            .before = [](AppRig &r) { QCOMPARE(r.router.projectId(), QStringLiteral("p1")); },
            .fails = false,
        };
        // The toast uses the first word of the trimmed name, so "  Grace Hopper " becomes "Grace".
        c[QStringLiteral("remove a member")] = {
            .act =
                [](AppRig &r) {
                    r.actions->remove(member(QStringLiteral("m2"), QStringLiteral("  Grace Hopper ")),
                                      fixtures::project(QStringLiteral("p1"), QStringLiteral("Trip")));
                },
            .calls = {empty(QStringLiteral("removeMember(p1 m2)"))},
            .toast = QStringLiteral("Grace is out of Trip"),
        };

        // ---- Profile ----
        c[QStringLiteral("appearance")] = {
            .act = [](AppRig &r) { r.actions->setAppearance(QStringLiteral("dark")); },
            .calls = {call(QStringLiteral("patchMe"), fixtures::me().user)},
            .body = R"({"appearance":"dark"})",
            .before =
                [](AppRig &r) {
                    // The choice is kept by the model and applied to the running appearance before
                    // the service has answered, so both places are checked.
                    QCOMPARE(r.model->storedAppearance(), QStringLiteral("dark"));
                    QVERIFY(r.appearance->isDark());
                },
            // The local choice stays until the next refresh.
            .afterFailure = [](AppRig &r) { QVERIFY(r.appearance->isDark()); },
        };
        c[QStringLiteral("notifications")] = {
            .act =
                [](AppRig &r) {
                    // Two of the notification settings are set, and just those two may appear in
                    // the body. A false counts as set and has to be sent.
                    MePatch::PrefsPatch::NotifyPatch n;
                    n.digest = true;
                    n.email = false;
                    r.actions->run([&r, n] { return r.actions->setNotify(n); });
                },
            .calls = {call(QStringLiteral("patchMe"), fixtures::me().user)},
            .body = R"({"prefs":{"notify":{"digest":true,"email":false}}})",
        };
        // The first number is the weekday and the second the hour, as the body shows. Swapping
        // them would still compile, so this row guards the order.
        c[QStringLiteral("digest slot")] = {
            .act = [](AppRig &r) { r.actions->run([&r] { return r.actions->setDigestSlot(2, 9); }); },
            .calls = {call(QStringLiteral("patchMe"), fixtures::me().user)},
            .body = R"({"prefs":{"digestWeekday":2,"digestHour":9}})",
        };
        return c;
    }();
    return all;
}

} // namespace

class TestAppActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyAction_data();
    void everyAction();
    void linksNavigate_data();
    void linksNavigate();
    void serviceActions_data();
    void serviceActions();
    void confirmations_data();
    void confirmations();
    void pictures_data();
    void pictures();
};

void TestAppActions::everyAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("fails");
    for (auto it = cases().cbegin(); it != cases().cend(); ++it) {
        QTest::addRow("%s", qPrintable(it.key())) << it.key() << false;
        // A second run of the same row, told apart by its name, in which the last call is refused.
        if (it->fails)
            QTest::addRow("%s, refused", qPrintable(it.key())) << it.key() << true;
    }
}

// Plays one row of the table. The service holds its answers back, so the test can look at the
// screen's state between an action and its answer, and then decides whether the last call succeeds
// or fails.
void TestAppActions::everyAction()
{
    QFETCH(QString, action);
    QFETCH(bool, fails);
    const ActionCase &c = cases()[action];
    AppRig rig;
    seed(rig);
    // Signing in made calls of its own; they are forgotten here so that the rest of the test sees
    // the action's calls alone.
    rig.api->clear();
    rig.api->bodies.clear();
    c.prepare(rig);

    c.act(rig);
    c.before(rig);
    for (qsizetype i = 0; i < c.calls.size(); ++i) {
        const auto waiting = rig.api->waiting();
        // One call at a time: the next one may not start before the earlier one is answered. A row
        // that lists too many calls, or an action that makes too few, stops here.
        QCOMPARE(waiting.size(), 1);
        const FakeStoreAPI::CallPtr pending = waiting.first();
        QCOMPARE(logOf(*pending), c.calls[i].log);
        QVERIFY2(rig.toaster->message().isEmpty(), qPrintable(rig.toaster->message()));
        // Calls before the last are answered with success in both runs. The next turn looks for
        // the following call straight away, without waiting on the event loop.
        if (i + 1 < c.calls.size()) {
            c.calls[i].answer(*pending);
            continue;
        }
        // The last call: bursts came first; the toast waits for the answer.
        QCOMPARE(rig.party->bursts().size(), c.bursts);
        if (c.bursts)
            QCOMPARE(rig.party->bursts().last().point(), c.burstAt);
        // A row without a body is not compared, so an action that starts sending an edit needs its
        // body added to the row.
        if (!c.body.isEmpty())
            QCOMPARE(rig.api->lastBody(pending->op), c.body);
        // The 404 gives the "That’s gone" toast that is the default failure text of a row.
        if (fails)
            pending->fail(fixtures::error(404, QStringLiteral("NOT_FOUND")));
        else
            c.calls[i].answer(*pending);
    }
    // Catches a call that the row does not list, such as a reload started by the last answer.
    QVERIFY(rig.api->waiting().isEmpty());
    QCOMPARE(rig.toaster->message(), fails ? c.failureToast : c.toast);
    if (fails)
        c.afterFailure(rig);

    // A milestone follows a successful answer, 1.3 s later.
    const int bursts = int(rig.party->bursts().size());
    // Stops just short of the delay to show that nothing comes early; the further 0.1 s completes
    // the 1.3 s. Rows without a milestone, and refused ones, must still have the same number of
    // bursts after both steps.
    rig.clock.advance(1.2);
    QCOMPARE(rig.party->bursts().size(), bursts);
    rig.clock.advance(0.1);
    if (c.milestone && !fails) {
        QCOMPARE(rig.party->bursts().size(), bursts + 1);
        QCOMPARE(rig.party->bursts().last().milestone(), std::optional<int>(*c.milestone));
        // A celebration belongs to the whole window, so it has no starting point, unlike the burst
        // of a press.
        QCOMPARE(rig.party->bursts().last().point(), std::nullopt);
    } else {
        QCOMPARE(rig.party->bursts().size(), bursts);
    }
}

// Each row names the tab, project and sheet expected after the link. "digestSlot" in the last
// column means that the sheet already showing was left alone.
void TestAppActions::linksNavigate_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("projectId");
    QTest::addColumn<QString>("sheet"); // empty: none
    // A sheet is up before each link.
    QTest::newRow("e-mail sign-in") << "lurra://auth/email?token=t"
                                    << "library"
                                    << ""
                                    << "digestSlot";
    // Going to a project closes the sheet that was up, whereas going to a tab, as in the digest
    // row, keeps it.
    QTest::newRow("project") << "lurra://project/p2"
                             << "projects"
                             << "p2"
                             << "";
    // An invite replaces the open sheet with its own and leaves the tab unchanged; the
    // notifications link does the same.
    QTest::newRow("invite") << "lurra://invite/abcdefgh"
                            << "library"
                            << ""
                            << "invite";
    QTest::newRow("tab") << "lurra://digest"
                         << "digest"
                         << ""
                         << "digestSlot";
    QTest::newRow("notifications") << "lurra://notifications"
                                   << "library"
                                   << ""
                                   << "notifications";
}

void TestAppActions::linksNavigate()
{
    QFETCH(QString, url);
    QFETCH(QString, tab);
    QFETCH(QString, projectId);
    QFETCH(QString, sheet);
    AppRig rig;
    seed(rig);
    rig.api->clear();
    // Puts a sheet up first, so that a link which should close or replace it can be told from one
    // that should not touch it.
    rig.router.setSheet(RouterSheet::digestSlot());

    const std::optional<DeepLink> link = DeepLink::fromUrl(QUrl(url), QStringLiteral("lurra.app"));
    QVERIFY(link);
    rig.actions->open(*link);
    QCOMPARE(rig.router.tabName(), tab);
    QCOMPARE(rig.router.projectId(), projectId);
    QCOMPARE(rig.router.sheet() ? rig.router.sheet()->kindName() : QString(), sheet);
    // Opening these links is navigation alone: neither the store's service nor the HTTP transport
    // may be used.
    QVERIFY(rig.api->calls().isEmpty());
    QVERIFY(rig.transport->sent.isEmpty());
}

void TestAppActions::serviceActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("revoked");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("turn off a link") << "turnOffLink" << 204 << "DELETE v1/projects/p1/invite"
                                     << "Link turned off" << 1 << true;
    // A refused request shows the usual failure words and must not raise the count of revoked
    // links.
    QTest::newRow("turn off a link, refused") << "turnOffLink" << 404 << "DELETE v1/projects/p1/invite"
                                              << "That’s gone" << 0 << true;
    QTest::newRow("sign out") << "signOut" << 204 << "POST v1/auth/signout"
                              << "" << 0 << false;
    // Signing out ends the session here even when the service answers with an error, and without a
    // toast, so nobody is kept signed in by a failing server.
    QTest::newRow("sign out, refused") << "signOut" << 500 << "POST v1/auth/signout"
                                       << "" << 0 << false;
    QTest::newRow("delete the account") << "deleteAccount" << 204 << "DELETE v1/me"
                                        << "" << 0 << false;
    // Here a refusal matters: the account still exists, so the session is kept and the toast says
    // that the deletion did not happen.
    QTest::newRow("delete the account, refused") << "deleteAccount" << 500 << "DELETE v1/me"
                                                 << "Couldn’t delete the account just now. Try again." << 0 << true;
}

void TestAppActions::serviceActions()
{
    QFETCH(QString, action);
    QFETCH(int, status);
    QFETCH(QString, route);
    QFETCH(QString, toast);
    QFETCH(int, revoked);
    QFETCH(bool, signedIn);
    AppRig rig;
    seed(rig);
    const QByteArray refusal = status == 404 ? R"({"error":{"code":"NOT_FOUND","message":"gone"}})"
                                             : R"({"error":{"code":"INTERNAL","message":"down"}})";
    // Success carries an empty body, a refusal the error that belongs to its status. The route is
    // scripted after the seeding and before the action runs.
    rig.transport->on(route, {status, status < 300 ? QByteArray() : refusal});

    // Picks the task for the row and returns it without awaiting it, so run() below drives the
    // action itself to its end.
    auto work = [&]() -> QCoro::Task<> {
        if (action == QLatin1String("turnOffLink"))
            return rig.actions->run([&] { return rig.actions->turnOffLink(QStringLiteral("p1")); });
        if (action == QLatin1String("signOut"))
            return rig.actions->signOut();
        return rig.actions->deleteAccount();
    };
    run(work());
    QCOMPARE(rig.transport->count(route), 1);
    QCOMPARE(rig.toaster->message(), toast);
    QCOMPARE(rig.actions->inviteRevoked(), revoked);
    QCOMPARE(rig.model->isSignedIn(), signedIn);
    if (action == QLatin1String("turnOffLink") && revoked) {
        // Each success counts.
        run(rig.actions->run([&] { return rig.actions->turnOffLink(QStringLiteral("p1")); }));
        // The count has to grow with every success, since a flag that stayed at one would not tell
        // a second revocation from the first.
        QCOMPARE(rig.actions->inviteRevoked(), 2);
    }
}

void TestAppActions::confirmations_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("project"); // the project the confirmation names
    QTest::addColumn<QString>("request"); // the call or route it makes; empty: none
    const QString held = QStringLiteral("p1");
    // Not among the seeded projects. A confirmation can still name it when the project disappears
    // while the question is on screen.
    const QString gone = QStringLiteral("p9");
    QTest::newRow("delete a save") << "deleteSave" << held << "deleteSave(s1)";
    QTest::newRow("delete a project") << "deleteProject" << held << "deleteProject(p1)";
    QTest::newRow("leave a project") << "leaveProject" << held << "removeMember(p1 u1)";
    // Leaving and removing a member need the project from the store, so with p9 nothing is sent.
    QTest::newRow("leave a project no longer held") << "leaveProject" << gone << "";
    QTest::newRow("remove a member") << "removeMember" << held << "removeMember(p1 m2)";
    QTest::newRow("remove a member of a project no longer held") << "removeMember" << gone << "";
    // This one and the two below go through the container's HTTP, so they are named by route, not
    // by an operation of the store's service.
    QTest::newRow("turn off a link") << "turnOffLink" << held << "DELETE v1/projects/p1/invite";
    QTest::newRow("sign out") << "signOut" << held << "POST v1/auth/signout";
    QTest::newRow("delete the account") << "deleteAccount" << held << "DELETE v1/me";
}

void TestAppActions::confirmations()
{
    QFETCH(QString, kind);
    QFETCH(QString, project);
    QFETCH(QString, request);
    AppRig rig;
    seed(rig);
    rig.api->clear();
    rig.transport->sent.clear();
    // These three are answered at once with an empty value, so the confirmed action can finish
    // without the test answering it by hand.
    for (const char *op : {"deleteSave", "deleteProject", "removeMember"})
        rig.api->on(QString::fromLatin1(op), [](const FakeStoreAPI::Call &) { return std::any(); });

    // Optional just so that it can be declared before the branches; every branch sets it, with the
    // account's deletion as the last case.
    std::optional<RouterConfirm> confirm;
    if (kind == QLatin1String("deleteSave"))
        confirm = RouterConfirm::deleteSave(QStringLiteral("s1"));
    else if (kind == QLatin1String("deleteProject"))
        confirm = RouterConfirm::deleteProject(project, QStringLiteral("Trip"), false);
    else if (kind == QLatin1String("leaveProject"))
        confirm = RouterConfirm::leaveProject(project, QStringLiteral("Trip"));
    else if (kind == QLatin1String("removeMember"))
        confirm = RouterConfirm::removeMember(project, member(QStringLiteral("m2"), QStringLiteral("Grace")),
                                              QStringLiteral("Trip"));
    else if (kind == QLatin1String("turnOffLink"))
        confirm = RouterConfirm::turnOffLink(project);
    else if (kind == QLatin1String("signOut"))
        confirm = RouterConfirm::signOut();
    else
        confirm = RouterConfirm::deleteAccount();

    rig.actions->confirmed(*confirm);
    // confirmed() gives the test no task to wait for, so one pass of the event loop lets the work
    // it started reach the service or the transport.
    QCoreApplication::processEvents();
    QStringList made = rig.api->log();
    // Joins both kinds of request in one list. Uploads of captures are left out because the
    // confirmed action did not ask for them.
    for (const QString &route : rig.transport->sent) {
        if (!route.startsWith(QLatin1String("POST v1/capture")))
            made.append(route);
    }
    // Drops the calls that make up a refresh, which may be mixed in with the action's own request.
    made.removeIf([](const QString &c) {
        return c == QLatin1String("me") || c == QLatin1String("projects") || c == QLatin1String("digest")
            || c.startsWith(QLatin1String("saves"));
    });
    // Compares the whole list, so a second request fails the test just as a missing one does.
    QCOMPARE(made, request.isEmpty() ? QStringList() : QStringList{request});
}

void TestAppActions::pictures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("fetched") << 200 << "";
    QTest::newRow("not found") << 404 << "Something went wrong";
}

void TestAppActions::pictures()
{
    QFETCH(int, status);
    QFETCH(QString, toast);
    AppRig rig;
    seed(rig);
    const QByteArray png = imagebytes::png(QSize(4, 3), Qt::red);
    // Pictures have a transport of their own, apart from the one for the API, and the route is
    // written without the host.
    rig.pictures->on(QStringLiteral("GET media/p.jpg"),
                     {status, status == 200 ? png : QByteArray("nope"), "image/png"});
    // Something is already being looked at, so the failing row can show that a fetch gone wrong
    // does not replace it.
    rig.router.setLookingAt(QUrl(QStringLiteral("file:///before.png")));

    Save s = save(QStringLiteral("s3"));
    s.title = QStringLiteral("Chair");
    s.imageUrl = QStringLiteral("https://cdn.lurra.test/media/p.jpg");
    rig.actions->openPicture(s);
    // The file takes its name from the save's title and ends in .png like the picture served,
    // although the address ends in .jpg.
    const QString file = rig.home.filePath(QStringLiteral("pictures/Chair.png"));
    if (status == 200) {
        // The picture is fetched and written before the router is told, so the check is retried.
        // Success itself shows no toast.
        QTRY_COMPARE(rig.router.lookingAt(), QUrl::fromLocalFile(file));
        QCOMPARE(rig.toaster->message(), QString());
    } else {
        QTRY_COMPARE(rig.toaster->message(), toast);
        QCOMPARE(rig.router.lookingAt(), QUrl(QStringLiteral("file:///before.png")));
        // The reply's text must not be left behind as a picture file after a refusal.
        QVERIFY(!QFile::exists(file));
    }
}

QTEST_MAIN(TestAppActions)
#include "tst_app_core_actions.moc"
