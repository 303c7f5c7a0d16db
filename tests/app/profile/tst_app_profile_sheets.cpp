// The settings sheets over the app core's scripted rig: the notification
// switches from the preferences, the digest slot's labels and when it is
// sent, and the reminder's opening, its written moment (on a clock and in a
// zone of the test's own) and its clearing.
#include "AppRig.h"
#include "RunTask.h"

#include "app/profile/SettingsRules.h"
#include "app/profile/qml/SettingsModels.h"
#include "ui/When.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Leaving out notify gives a record in which the switches have to be worked out from nudges;
// passing it makes the stored switches count instead.
Prefs prefs(qint64 weekday, qint64 hour, const QString &nudges = u"gentle"_s,
            std::optional<NotifyPrefs> notify = std::nullopt)
{
    Prefs p;
    p.digestWeekday = weekday;
    p.digestHour = hour;
    p.nudges = nudges;
    p.notify = notify;
    return p;
}

// Passing std::nullopt gives a loaded record without preferences, which is a different case from
// having no record at all.
Me meWith(std::optional<Prefs> p)
{
    Me me = fixtures::me();
    me.user.prefs = std::move(p);
    return me;
}

// digest, email, reminders, streak, shared: the order of the rows.
QList<bool> shown(const QVariantList &rows)
{
    // Reads the switches in display order. A row without an "on" key would read as false, since an
    // empty QVariant converts to false.
    QList<bool> on;
    for (const QVariant &row : rows)
        on.append(row.toMap().value(u"on"_s).toBool());
    return on;
}

// The server's refusal of an edit, used to check that an optimistic change is taken back.
APIError refused()
{
    return APIError(400, u"validation"_s, u"no"_s);
}

// A named zone rather than a fixed offset, because the tests need both +02:00 in July and +01:00
// in December.
const QTimeZone berlin("Europe/Berlin");

QDateTime inBerlin(QDate day, QTime time)
{
    return QDateTime(day, time, berlin);
}

// The reminder sheet on the test's clock, in Berlin.
struct ReminderRig
{
    // Signs in with a library of one save, or none, and opens the reminder route for "s1" in both
    // cases. With withSave false the sheet refers to a save that isn't in the library. The model
    // is not built yet; that is left to open().
    explicit ReminderRig(QDateTime start, std::optional<QString> when = std::nullopt, bool withSave = true)
        : clock(std::move(start))
    {
        QList<Save> library;
        if (withSave) {
            Save save = fixtures::save(u"s1"_s);
            save.when = when;
            library.append(save);
        }
        app.startSignedIn(fixtures::me(), {}, library);
        app.router.setSheet(RouterSheet::reminder(u"s1"_s));
        // The answer is the same plain fixture whatever was sent, so tests of a write read the
        // request's body, not the store.
        Save answer = fixtures::save(u"s1"_s);
        app.api->always(u"patchSave"_s, answer);
    }

    // Must be called before chipIndex() and selectedChip(), which read the model. The clock
    // function captures this rig and reads its clock field on each call, so a test moves time by
    // assigning to the field; the rig must stay where it was built.
    ReminderModel &open()
    {
        model = std::make_unique<ReminderModel>(
            ReminderModel::Parts{*app.model, app.router, *app.actions}, u"s1"_s,
            ReminderModel::Environment{[this] { return clock; }, [] { return Calendar(berlin); },
                                       MonthGrid(berlin, QLocale(QLocale::English, QLocale::UnitedStates))});
        return *model;
    }

    // Finds a quick pick by label, so tests don't depend on the order of the chips. An unknown
    // label gives -1.
    int chipIndex(const QString &label) const
    {
        const QVariantList chips = model->chips();
        for (int i = 0; i < chips.size(); ++i) {
            if (chips.at(i).toMap().value(u"label"_s) == label)
                return i;
        }
        return -1;
    }
    // An empty result means that no quick pick is active, as after a change of day or time.
    QString selectedChip() const
    {
        for (const QVariant &chip : model->chips()) {
            if (chip.toMap().value(u"selected"_s).toBool())
                return chip.toMap().value(u"label"_s).toString();
        }
        return {};
    }
    // True for any open sheet, not just the reminder's.
    bool open_() const { return app.router.sheet().has_value(); }

    // The model's idea of now. Changing it alone notifies nobody; the model sees the new time when
    // it next asks, for example in tick() or remind().
    QDateTime clock;
    AppRig app;
    // Declared after app so that it is destroyed first: the model is built on parts of app.
    std::unique_ptr<ReminderModel> model;
};

} // namespace

// The sheet models run against a real store and router with a scripted server. Calling on() with
// an empty list leaves requests waiting, so a test can look at the optimistic state first, then
// answer or fail the request through next() and check what remains. Sheets themselves are never
// drawn; a closed sheet shows as an empty router.
class TestProfileSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void notificationSwitches_data();
    void notificationSwitches();
    void notificationsFollowTheRecord();
    void notificationEditsOneChannel_data();
    void notificationEditsOneChannel();
    void refusedNotificationRollsBack();

    void slotTexts_data();
    void slotTexts();
    void slotConfirm_data();
    void slotConfirm();
    void slotSentThenDigestReloaded();

    void reminderOpening_data();
    void reminderOpening();
    void remindWritesTheMinuteWithItsOffset_data();
    void remindWritesTheMinuteWithItsOffset();
    void relativePickCountsFromThePress();
    void justPassedIsNeverWritten();
    void clockTickMakesItPast();
    void calendarAndTimeDropThePick();
    void timeFieldKeepsTheTwelveHourClock_data();
    void timeFieldKeepsTheTwelveHourClock();
    void secondButton_data();
    void secondButton();
};

// ---- Notifications ----

void TestProfileSheets::notificationSwitches_data()
{
    QTest::addColumn<std::optional<User>>("user");
    QTest::addColumn<QList<bool>>("on");

    // Field order differs from row order: the fields are digest, reminders, streak, shared, email,
    // while the rows show email second.
    const NotifyPrefs stored{false, true, false, true, false};
    // Wraps the user in std::optional so that the cell's type matches the column exactly.
    auto user = [](std::optional<Prefs> p) { return std::optional<User>(meWith(std::move(p)).user); };
    QTest::newRow("no user") << std::optional<User>() << QList<bool>{true, true, true, true, true};
    QTest::newRow("no prefs") << user(std::nullopt) << QList<bool>{true, true, true, true, true};
    QTest::newRow("nudges off, no notify")
        << user(prefs(0, 9, u"off"_s)) << QList<bool>{false, true, false, false, false};
    // Only the exact spelling "off" turns switches off, and even then the digest email stays on,
    // as the row before this one expects.
    QTest::newRow("nudges Off is not off") << user(prefs(0, 9, u"Off"_s)) << QList<bool>{true, true, true, true, true};
    QTest::newRow("nudges gentle") << user(prefs(0, 9)) << QList<bool>{true, true, true, true, true};
    // digest false, reminders true, streak false, shared true, email false.
    QTest::newRow("notify as stored, nudges ignored")
        << user(prefs(0, 9, u"off"_s, stored)) << QList<bool>{false, false, true, false, true};
}

void TestProfileSheets::notificationSwitches()
{
    QFETCH(std::optional<User>, user);
    QFETCH(QList<bool>, on);
    // Stored switches win over nudges; nudges are consulted when notify is missing, and a missing
    // user or missing preferences turn all five on.
    const NotifyPrefs s = settings::switches(user);
    QList<bool> rows;
    // A channel carries a pointer to its field in NotifyPrefs, so walking the channels reads the
    // switches in display order without naming them.
    for (const settings::Channel &channel : settings::channels())
        rows.append(s.*channel.key);
    QCOMPARE(rows, on);
}

void TestProfileSheets::notificationsFollowTheRecord()
{
    AppRig app;
    // In field order these are digest on, reminders off, streak on, shared off, email on. In row
    // order that reads on, on, off, on, off, which the check below expects; a mix-up of the two
    // orders would show.
    app.startSignedIn(meWith(prefs(2, 18, u"gentle"_s, NotifyPrefs{true, false, true, false, true})));
    NotificationsModel m({*app.model, app.router, *app.actions});
    const QVariantList rows = m.rows();
    QCOMPARE(rows.size(), 5);
    QStringList labels;
    for (const QVariant &row : rows)
        labels.append(row.toMap().value(u"label"_s).toString());
    QCOMPARE(labels,
             (QStringList{u"Weekly digest"_s, u"Digest email"_s, u"Reminders you set"_s, u"Streak nudge"_s,
                          u"Shared projects"_s}));
    QCOMPARE(rows.at(0).toMap().value(u"sub"_s).toString(), u"Your three picks, Tuesdays at 6 PM"_s);
    QCOMPARE(rows.at(1).toMap().value(u"sub"_s).toString(), u"The same picks in your inbox"_s);
    QCOMPARE(shown(rows), (QList<bool>{true, true, false, true, false}));

    // Done closes this sheet only.
    app.router.setSheet(RouterSheet::notifications());
    m.done();
    QVERIFY(!app.router.sheet());
    app.router.setSheet(RouterSheet::digestSlot());
    m.done();
    // A late "Done" must not close a sheet that has since taken this one's place.
    QCOMPARE(app.router.sheet(), RouterSheet::digestSlot());
}

// Row numbers follow the display order: 1 is the digest email, 3 the streak, 4 shared projects.
// The body names just the switch that was moved, so the others are not overwritten by a stale
// copy.
void TestProfileSheets::notificationEditsOneChannel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("digest email off") << 1 << false << QByteArray(R"({"prefs":{"notify":{"email":false}}})");
    QTest::newRow("shared projects on") << 4 << true << QByteArray(R"({"prefs":{"notify":{"shared":true}}})");
    QTest::newRow("streak off") << 3 << false << QByteArray(R"({"prefs":{"notify":{"streak":false}}})");
}

void TestProfileSheets::notificationEditsOneChannel()
{
    QFETCH(int, row);
    QFETCH(bool, on);
    QFETCH(QByteArray, body);
    AppRig app;
    // Chosen so that all the rows make a real change: email and streak start on and go off, shared
    // starts off and goes on.
    app.startSignedIn(meWith(prefs(0, 9, u"gentle"_s, NotifyPrefs{true, true, true, false, true})));
    app.api->on(u"patchMe"_s, {}); // held: the optimistic edit shows
    NotificationsModel m({*app.model, app.router, *app.actions});
    m.setChannel(row, on);
    QCOMPARE(app.api->lastBody(u"patchMe"_s), body);
    QCOMPARE(shown(m.rows()).at(row), on);
    // A notification edit never reloads the digest.
    const int digests = app.api->count(u"digest"_s);
    // The server's answer repeats the starting switches with the one edit applied, as an accepted
    // patch would.
    Me answered = meWith(prefs(0, 9, u"gentle"_s, NotifyPrefs{true, true, true, false, true}));
    (*answered.user.prefs->notify).*settings::channels().at(row).key = on;
    app.api->next(u"patchMe"_s)->answer(answered.user);
    QCOMPARE(shown(m.rows()).at(row), on);
    // The count is taken before the answer and compared after it, because a reload would be
    // triggered by the accepted edit.
    QCOMPARE(app.api->count(u"digest"_s), digests);
}

void TestProfileSheets::refusedNotificationRollsBack()
{
    AppRig app;
    app.startSignedIn(meWith(prefs(0, 9)));
    app.api->on(u"patchMe"_s, {});
    NotificationsModel m({*app.model, app.router, *app.actions});
    QSignalSpy changed(&m, &NotificationsModel::changed);
    m.setChannel(0, false);
    // With no stored switches all five start on, so turning off the first row changes exactly one
    // value, before the server has said anything.
    QCOMPARE(shown(m.rows()), (QList<bool>{false, true, true, true, true}));
    app.api->next(u"patchMe"_s)->fail(refused());
    QCOMPARE(shown(m.rows()), (QList<bool>{true, true, true, true, true}));
    // One signal belongs to the optimistic change and one to taking it back; without the second
    // the sheet would keep showing the refused state.
    QVERIFY(changed.count() >= 2);
    QVERIFY(!app.toaster->message().isEmpty());
}

// ---- Digest slot ----

void TestProfileSheets::slotTexts_data()
{
    QTest::addColumn<std::optional<Prefs>>("stored");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("wednesday evening") << std::optional<Prefs>(prefs(3, 18)) << 3 << 18
                                       << u"Zib brings your three picks on Wednesdays at 6 PM"_s
                                       << u"Set Wednesdays, 6:00 PM"_s;
    QTest::newRow("no prefs") << std::optional<Prefs>() << 0 << 9 << u"Zib brings your three picks on Sundays at 9 AM"_s
                              << u"Set Sundays, 9:00 AM"_s;
    // Hour 23 has no chip, as the grid ends at 22. The stored hour is still kept and worded
    // instead of being moved to the nearest chip.
    QTest::newRow("hour off the grid") << std::optional<Prefs>(prefs(1, 23)) << 1 << 23
                                       << u"Zib brings your three picks on Mondays at 11 PM"_s
                                       << u"Set Mondays, 11:00 PM"_s;
    QTest::newRow("weekday out of range")
        << std::optional<Prefs>(prefs(9, 7)) << 9 << 7 << u"Zib brings your three picks on Sundays at 7 AM"_s
        << u"Set Sundays, 7:00 AM"_s;
}

void TestProfileSheets::slotTexts()
{
    QFETCH(std::optional<Prefs>, stored);
    QFETCH(int, weekday);
    QFETCH(int, hour);
    QFETCH(QString, summary);
    QFETCH(QString, confirm);
    AppRig app;
    app.startSignedIn(meWith(stored));
    DigestSlotModel m({*app.model, app.router, *app.actions});
    // The model hands back the stored number unchanged, even the weekday 9 that fits no day; the
    // texts alone fall back to Sunday for it.
    QCOMPARE(m.weekday(), weekday);
    QCOMPARE(m.hour(), hour);
    QCOMPARE(m.summary(), summary);
    QCOMPARE(m.confirmLabel(), confirm);

    // The chips: Sun … Sat with their full names, and 6 AM … 10 PM in rows of 6, 6, 5.
    QCOMPARE(m.weekdays().first().toMap().value(u"label"_s).toString(), u"Sun"_s);
    QCOMPARE(m.weekdays().last().toMap().value(u"name"_s).toString(), u"Saturday"_s);
    // From 6 to 22 there are 17 hours, which split into 6, 6 and 5. The second row therefore
    // starts at 12 PM.
    const QVariantList rows = m.hourRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(2).toList().size(), 5);
    QCOMPARE(rows.at(0).toList().first().toMap().value(u"label"_s).toString(), u"6 AM"_s);
    QCOMPARE(rows.at(1).toList().first().toMap().value(u"label"_s).toString(), u"12 PM"_s);
    QCOMPARE(rows.at(2).toList().last().toMap().value(u"label"_s).toString(), u"10 PM"_s);
}

void TestProfileSheets::slotConfirm_data()
{
    // Steps: "d<n>" picks a weekday, "h<n>" an hour; the last step is
    // "confirm" or "cancel".
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("body"); // empty: nothing sent
    QTest::newRow("nothing changed") << true << QStringList{u"confirm"_s} << QByteArray();
    // What counts is the slot at the moment of confirming, not whether a chip was touched: day 3
    // and then back to day 0 sends nothing.
    QTest::newRow("changed back") << true << QStringList{u"d3"_s, u"d0"_s, u"confirm"_s} << QByteArray();
    QTest::newRow("escape") << true << QStringList{u"d5"_s, u"h20"_s, u"cancel"_s} << QByteArray();
    QTest::newRow("friday 8 pm") << true << QStringList{u"d5"_s, u"h20"_s, u"confirm"_s}
                                 << QByteArray(R"({"prefs":{"digestWeekday":5,"digestHour":20}})");
    // Weekday and hour travel together even when one of them changed, so the body carries the old
    // hour 9 as well.
    QTest::newRow("weekday alone keeps the hour")
        << true << QStringList{u"d2"_s, u"confirm"_s} << QByteArray(R"({"prefs":{"digestWeekday":2,"digestHour":9}})");
    // While no record has loaded the stored slot is unknown: always sent.
    QTest::newRow("record not loaded") << false << QStringList{u"confirm"_s}
                                       << QByteArray(R"({"prefs":{"digestWeekday":0,"digestHour":9}})");
}

void TestProfileSheets::slotConfirm()
{
    QFETCH(bool, loaded);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, body);
    AppRig app;
    if (loaded) {
        app.startSignedIn(meWith(prefs(0, 9)));
    } else {
        // Keeps the record from arriving while the app starts with a stored session; the check
        // below confirms that the store holds no person.
        app.holdRefresh();
        app.tokens->session = AppRig::session();
        run(app.model->start());
        QVERIFY(!app.model->store().me());
    }
    app.api->on(u"patchMe"_s, {});
    app.router.setSheet(RouterSheet::digestSlot());
    DigestSlotModel m({*app.model, app.router, *app.actions});
    // The first letter decides the step. "confirm" and "cancel" begin with c, so they can't be
    // mistaken for a day or an hour.
    for (const QString &step : steps) {
        if (step.startsWith(u'd'))
            m.pickWeekday(step.mid(1).toInt());
        else if (step.startsWith(u'h'))
            m.pickHour(step.mid(1).toInt());
        else if (step == u"confirm"_s)
            m.confirm();
        else
            m.cancel();
    }
    QCOMPARE(app.api->lastBody(u"patchMe"_s), body);
    // Checked apart from the body, because the last body alone would not reveal that the same
    // request went out twice.
    QCOMPARE(app.api->count(u"patchMe"_s), body.isEmpty() ? 0 : 1);
    // Closed at once, before any answer.
    QVERIFY(!app.router.sheet());
}

void TestProfileSheets::slotSentThenDigestReloaded()
{
    AppRig app;
    app.startSignedIn(meWith(prefs(0, 9)));
    app.api->on(u"patchMe"_s, {});
    app.api->on(u"digest"_s, {});
    // Signing in may already have fetched a digest, so the test counts from here instead of from
    // zero.
    const int digests = app.api->count(u"digest"_s);
    DigestSlotModel m({*app.model, app.router, *app.actions});
    m.pickWeekday(5);
    m.pickHour(20);
    m.confirm();
    // The store's record moves at once.
    QCOMPARE(app.model->store().me()->user.prefs->digestWeekday, 5);
    // The digest depends on the slot the server holds, so the reload is expected once the patch
    // has been accepted.
    app.api->next(u"patchMe"_s)->answer(meWith(prefs(5, 20)).user);
    QCOMPARE(app.api->count(u"digest"_s), digests + 1);

    // Refused: the old slot comes back and a toast says so.
    DigestSlotModel again({*app.model, app.router, *app.actions});
    again.pickHour(7);
    again.confirm();
    QCOMPARE(app.model->store().me()->user.prefs->digestHour, 7);
    app.api->next(u"patchMe"_s)->fail(refused());
    // The undo returns to 20, the last accepted hour, and not to the 9 the test began with.
    QCOMPARE(app.model->store().me()->user.prefs->digestHour, 20);
    QVERIFY(!app.toaster->message().isEmpty());
}

// ---- Reminder ----

void TestProfileSheets::reminderOpening_data()
{
    QTest::addColumn<std::optional<QString>>("when");
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("second");

    // Now: Monday 2026-07-06, 10:15:20 in Berlin (summer time, +02:00).
    const QDateTime inAnHour = inBerlin(QDate(2026, 7, 6), QTime(11, 16));
    QTest::newRow("no when") << std::optional<QString>() << inAnHour << u"In 1 hour"_s << u"Remind me in 1 hour"_s
                             << u"Cancel"_s;
    QTest::newRow("free text") << std::optional<QString>(u"Payday"_s) << inAnHour << u"In 1 hour"_s
                               << u"Remind me in 1 hour"_s << u"Cancel"_s;
    // The opening moment and the second button follow different rules. A past moment can't be
    // offered again, so the sheet starts at "In 1 hour"; it is still a stored moment, so the
    // button offers to clear it. Free text such as "Payday" is no moment and gets "Cancel".
    QTest::newRow("past moment") << std::optional<QString>(u"2026-07-05T09:00:00+02:00"_s) << inAnHour << u"In 1 hour"_s
                                 << u"Remind me in 1 hour"_s << u"Clear reminder"_s;
    QTest::newRow("future moment") << std::optional<QString>(u"2026-07-08T18:30:00+02:00"_s)
                                   << inBerlin(QDate(2026, 7, 8), QTime(18, 30)) << QString()
                                   << u"Remind me on Wed, Jul 8 at 6:30 PM"_s << u"Clear reminder"_s;
    // A day without a time stands for 9:00 in the morning of that day.
    QTest::newRow("day ahead") << std::optional<QString>(u"2026-07-09"_s) << inBerlin(QDate(2026, 7, 9), QTime(9, 0))
                               << QString() << u"Remind me on Thu, Jul 9 at 9:00 AM"_s << u"Clear reminder"_s;
    // By the same 9:00 rule today's date already lies behind the clock at 10:15:20, so it opens
    // like a past moment.
    QTest::newRow("today's day has passed 9:00") << std::optional<QString>(u"2026-07-06"_s) << inAnHour
                                                 << u"In 1 hour"_s << u"Remind me in 1 hour"_s << u"Clear reminder"_s;
}

void TestProfileSheets::reminderOpening()
{
    QFETCH(std::optional<QString>, when);
    QFETCH(QDateTime, at);
    QFETCH(QString, chip);
    QFETCH(QString, label);
    QFETCH(QString, second);
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)), when);
    ReminderModel &m = rig.open();
    QCOMPARE(m.at(), at);
    QCOMPARE(rig.selectedChip(), chip);
    QCOMPARE(m.remindLabel(), label);
    QCOMPARE(m.secondLabel(), second);
    QVERIFY(!m.past());
    QVERIFY(!m.distance().isEmpty());
    // The calendar has to open on the same moment as the sheet, or the marked day and the button's
    // label would disagree.
    QCOMPARE(m.calendar()->day(), at);
}

void TestProfileSheets::remindWritesTheMinuteWithItsOffset_data()
{
    QTest::addColumn<QString>("pick"); // a quick pick, or "hh:mm" on the opening day, or "ymd" for a calendar day
    QTest::addColumn<QByteArray>("body");
    // Seconds are always zero in the body, as the chosen moment is a whole minute.
    QTest::newRow("in 1 hour, summer") << u"In 1 hour"_s << QByteArray(R"({"when":"2026-07-06T11:16:00+02:00"})");
    QTest::newRow("tomorrow") << u"Tomorrow"_s << QByteArray(R"({"when":"2026-07-07T09:00:00+02:00"})");
    QTest::newRow("time field") << u"21:45"_s << QByteArray(R"({"when":"2026-07-06T21:45:00+02:00"})");
    // A winter day keeps the time of day and takes the winter offset.
    QTest::newRow("winter day from summer") << u"2026-12-01"_s << QByteArray(R"({"when":"2026-12-01T11:16:00+01:00"})");
}

void TestProfileSheets::remindWritesTheMinuteWithItsOffset()
{
    QFETCH(QString, pick);
    QFETCH(QByteArray, body);
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)));
    ReminderModel &m = rig.open();
    // The colon is tested first because it marks a time; a date has dashes, and what is left is
    // taken as a chip's label. For "21:45" the first two characters give 21, and skipping three
    // gives 45.
    if (pick.contains(u':')) {
        m.setTime(pick.left(2).toInt(), pick.mid(3).toInt());
    } else if (pick.startsWith(u"2026"_s)) {
        // The day is passed with 11:16, the sheet's opening time, so the expected body changes in
        // date and offset alone.
        rig.model->calendar()->setDay(inBerlin(QDate::fromString(pick, Qt::ISODate), QTime(11, 16)));
        QCOMPARE(rig.selectedChip(), QString());
    } else {
        m.pickChip(rig.chipIndex(pick));
        // Guards against a label that matched no chip, which would otherwise surface only as a
        // puzzling body.
        QCOMPARE(rig.selectedChip(), pick);
    }
    m.remind();
    QCOMPARE(rig.app.api->lastBody(u"patchSave"_s), body);
    QVERIFY(!rig.open_());
}

// A relative pick is worked out again when the button is pressed. Picked at 10:15:20, 30 minutes
// gives 10:45:20, rounded up to 10:46; pressed at 10:17:25 it gives 10:47:25, rounded up to 10:48,
// which is what gets written.
void TestProfileSheets::relativePickCountsFromThePress()
{
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)));
    ReminderModel &m = rig.open();
    m.pickChip(rig.chipIndex(u"In 30 min"_s));
    QCOMPARE(m.at(), inBerlin(QDate(2026, 7, 6), QTime(10, 46)));
    rig.clock = rig.clock.addSecs(125); // 10:17:25
    m.remind();
    QCOMPARE(rig.app.api->lastBody(u"patchSave"_s), QByteArray(R"({"when":"2026-07-06T10:48:00+02:00"})"));
}

void TestProfileSheets::justPassedIsNeverWritten()
{
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)));
    ReminderModel &m = rig.open();
    m.setTime(10, 17);
    QVERIFY(!m.past());
    // The minute starts while the sheet's clock has not ticked yet.
    rig.clock = inBerlin(QDate(2026, 7, 6), QTime(10, 17, 5));
    // remind() asks the clock again instead of relying on the last tick. 10:17 is behind 10:17:05,
    // so nothing is sent, and the sheet stays open in its past state for another choice.
    m.remind();
    QCOMPARE(rig.app.api->count(u"patchSave"_s), 0);
    QVERIFY(rig.open_());
    QVERIFY(m.past());
    QVERIFY(m.distance().isEmpty());
}

void TestProfileSheets::clockTickMakesItPast()
{
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)));
    ReminderModel &m = rig.open();
    m.setTime(10, 16);
    QVERIFY(!m.past());
    QSignalSpy state(&m, &ReminderModel::stateChanged);
    // 45 seconds after 10:15:20 is 10:16:05, just past the chosen 10:16.
    rig.clock = rig.clock.addSecs(45);
    // No input from the user is involved: the tick alone has to notice the change and signal it,
    // so that the button and the pill update.
    m.tick();
    QVERIFY(m.past());
    QVERIFY(state.count() > 0);
    // At or before the clock is past at once.
    m.setTime(11, 0);
    QVERIFY(!m.past());
    // Going back and forth shows that past is judged anew on each change of time and doesn't
    // stick.
    m.setTime(10, 0);
    QVERIFY(m.past());
}

void TestProfileSheets::calendarAndTimeDropThePick()
{
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)));
    ReminderModel &m = rig.open();
    m.pickChip(rig.chipIndex(u"Tomorrow"_s));
    QCOMPARE(m.remindLabel(), u"Remind me tomorrow"_s);
    // "Tomorrow" means 9:00, and the time field follows the pick.
    QCOMPARE(m.hour(), 9);
    rig.model->calendar()->setDay(inBerlin(QDate(2026, 7, 10), QTime(9, 0)));
    QCOMPARE(rig.selectedChip(), QString());
    // The wording follows the pick: once the day is set by hand, the label names the date instead
    // of "tomorrow".
    QCOMPARE(m.remindLabel(), u"Remind me on Fri, Jul 10 at 9:00 AM"_s);
    m.pickChip(rig.chipIndex(u"In 3 hours"_s));
    m.setTime(14, 5);
    QCOMPARE(rig.selectedChip(), QString());
    // The day stays the one from the pick, July 6, and only its time is replaced.
    QCOMPARE(m.at(), inBerlin(QDate(2026, 7, 6), QTime(14, 5)));
}

// Twelve is the odd hour of this clock: 12 AM is hour 0 and 12 PM is hour 12, while 7 PM is 7 + 12
// = 19. An hour of 13 is held at 12, so with PM it becomes 12:05 and not 1:05.
void TestProfileSheets::timeFieldKeepsTheTwelveHourClock_data()
{
    QTest::addColumn<int>("clockHour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<bool>("pm");
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("evening") << 7 << 0 << true << QTime(19, 0) << u"7:00 PM"_s;
    QTest::newRow("small hours") << 2 << 37 << false << QTime(2, 37) << u"2:37 AM"_s;
    QTest::newRow("midnight") << 12 << 0 << false << QTime(0, 0) << u"12:00 AM"_s;
    QTest::newRow("noon") << 12 << 30 << true << QTime(12, 30) << u"12:30 PM"_s;
    QTest::newRow("hour out of range") << 13 << 5 << true << QTime(12, 5) << u"12:05 PM"_s;
}

void TestProfileSheets::timeFieldKeepsTheTwelveHourClock()
{
    QFETCH(int, clockHour);
    QFETCH(int, minute);
    QFETCH(bool, pm);
    QFETCH(QTime, at);
    QFETCH(QString, text);
    // The clock starts at 1:15:20, so the midnight row lies in the past. The field must still take
    // and show it; being past concerns the button, not the typing.
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(1, 15, 20)));
    ReminderModel &m = rig.open();
    m.setClock(clockHour, minute, pm);
    QCOMPARE(m.at(), inBerlin(QDate(2026, 7, 6), at));
    // What the field shows and what it says are the same clock.
    QCOMPARE(m.clockText(), text);
    // Compares the hour as a number with the part of the text before the colon, so the two can't
    // drift apart at midnight, where hour 0 has to read as 12.
    QCOMPARE(QString::number(m.clockHour()) + u':', text.section(u':', 0, 0) + u':');
    QCOMPARE(m.pm(), pm);
}

// The request is sent only if the save holds a moment or a day. Free text is left alone, since
// clearing a reminder would otherwise delete words the user wrote.
void TestProfileSheets::secondButton_data()
{
    QTest::addColumn<std::optional<QString>>("when");
    QTest::addColumn<bool>("withSave");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("moment: cleared") << std::optional<QString>(u"2026-07-08T18:30:00+02:00"_s) << true
                                     << QByteArray(R"({"when":null})");
    QTest::newRow("day: cleared") << std::optional<QString>(u"2026-07-09"_s) << true << QByteArray(R"({"when":null})");
    QTest::newRow("free text: only closes") << std::optional<QString>(u"Payday"_s) << true << QByteArray();
    QTest::newRow("no moment: only closes") << std::optional<QString>() << true << QByteArray();
    QTest::newRow("no save: only closes") << std::optional<QString>() << false << QByteArray();
}

void TestProfileSheets::secondButton()
{
    QFETCH(std::optional<QString>, when);
    QFETCH(bool, withSave);
    QFETCH(QByteArray, body);
    ReminderRig rig(inBerlin(QDate(2026, 7, 6), QTime(10, 15, 20)), when, withSave);
    ReminderModel &m = rig.open();
    m.second();
    // An empty expected body stands for no request at all.
    QCOMPARE(rig.app.api->lastBody(u"patchSave"_s), body);
    QVERIFY(!rig.open_());
    if (!withSave) {
        // Without the save the main button only closes as well.
        rig.app.router.setSheet(RouterSheet::reminder(u"s1"_s));
        m.remind();
        QCOMPARE(rig.app.api->count(u"patchSave"_s), 0);
        QVERIFY(!rig.open_());
    }
}

QTEST_MAIN(TestProfileSheets)
#include "tst_app_profile_sheets.moc"
