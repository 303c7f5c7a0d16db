// The day picker and the project date sheet on an injected clock and zone:
// where the picker opens, what its pill, note, chips and buttons say, what
// it answers; the date sheet's answers reaching the actions (and the dueAt
// sent, in several zones), and the sheet closing.
#include "AppRig.h"

#include "app/core/Toaster.h"
#include "app/sheets/qml/DayPickerModel.h"
#include "app/sheets/qml/NameProjectModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "app/sheets/qml/ProjectDateModel.h"
#include "ui/Dates.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the sheet models in-process against an AppRig, with a scripted API in place of the service.
// The picker tests drive a DayPickerModel by itself; the sheet tests follow an answer from the
// model through AppActions to the recorded request body and the router's open sheet. Time comes
// from a clock variable that each test holds and the environment reads through a pointer, so days
// and offsets are fixed. Requests finish through the event loop, which is why their results are
// awaited with QTRY macros while picker state is compared directly.
const char *const york = "America/New_York";

// The offset in the text fixes the instant, so the machine's own time zone has no influence:
// 10:00:00-05:00 is 15:00 UTC everywhere. Text that does not parse gives an invalid QDateTime
// rather than an error.
QDateTime at(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

// Builds what a picker or sheet reads instead of the system clock and zone. The zone is copied
// into the environment, but the clock is only pointed to: the QDateTime must outlive every model
// built from it, so tests declare it before the model.
DayPickerModel::Environment environment(const QByteArray &zone, const QDateTime *now)
{
    DayPickerModel::Environment env;
    // The clock is read anew at each call, so a change to the caller's variable would be seen by
    // the model.
    env.now = [now] { return *now; };
    env.calendar = [zone] { return Calendar(QTimeZone(zone)); };
    // The grid takes the same zone as the calendar, or the two could disagree on which day is
    // today. The US English locale starts weeks on Sunday, which the cell indexes in choosing()
    // depend on.
    env.grid = MonthGrid(QTimeZone(zone), QLocale(QLocale::English, QLocale::UnitedStates));
    return env;
}

// The answers: a day string, "" or "null".
QStringList answers(const QSignalSpy &spy)
{
    QStringList out;
    // QSignalSpy stores a QVariant argument as it was emitted. An invalid variant therefore stays
    // invalid and becomes "null", while a cleared date is a valid variant holding an empty string.
    // The two must stay apart, because cancelling keeps a date and clearing removes it.
    for (const auto &args : spy) {
        const QVariant v = args.at(0);
        out.append(v.isValid() ? v.toString() : u"null"_s);
    }
    return out;
}

} // namespace

// QtTest calls the private slots in order of declaration, and a slot with a matching _data slot
// once per row. Each test builds its own rig or picker, so no state passes from one to the next.
class TestSheetModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Wednesday 2026-01-21 in New York, by the value given and the hour.
    void opens_data()
    {
        // An optional, so that "no value" differs from a value that cannot be used as a day: both
        // open on the weekend, but only the first gives the second button the label Cancel.
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("selectedChip"); // -1: none
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("setLabel");
        QTest::addColumn<QString>("second");

        // The two times lie on either side of the 9:00 reminder. At 8:00 a reminder due today is
        // still to come; at exactly 9:00 it already counts as missed.
        const QString morning = u"2026-01-21T08:00:00-05:00"_s;
        const QString nine = u"2026-01-21T09:00:00-05:00"_s;
        const auto day = [](const QString &d) { return std::optional<QString>(d); };
        QTest::newRow("no value: the weekend")
            << std::optional<QString>() << nine << true << u"2026-01-24"_s << 0 << u"in 3 days"_s
            << u"Zib reminds you that morning"_s << u"Set Sat, Jan 24"_s << u"Cancel"_s;
        QTest::newRow("today before 9") << day(u"2026-01-21"_s) << morning << true << u"2026-01-21"_s << -1
                                        << u"today"_s << u"Zib reminds you that morning"_s << u"Set Wed, Jan 21"_s
                                        << u"Clear date"_s;
        QTest::newRow("today from 9") << day(u"2026-01-21"_s) << nine << true << u"2026-01-21"_s << -1 << u"today"_s
                                      << u"That’s today, so no reminder"_s << u"Set Wed, Jan 21"_s << u"Clear date"_s;
        // A past day is not offered again: the picker opens on Saturday the 24th as if no value
        // were given. The value still exists, though, so the second button clears it instead of
        // cancelling.
        QTest::newRow("yesterday") << day(u"2026-01-20"_s) << nine << true << u"2026-01-24"_s << 0 << u"in 3 days"_s
                                   << u"Zib reminds you that morning"_s << u"Set Sat, Jan 24"_s << u"Clear date"_s;
        QTest::newRow("five days ahead") << day(u"2026-01-26"_s) << nine << true << u"2026-01-26"_s << 1
                                         << u"in 5 days"_s << u"Zib reminds you 3 days before and on the day"_s
                                         << u"Set Mon, Jan 26"_s << u"Clear date"_s;
        // Three days before January 24 is today, January 21. At 8:00 that early reminder can still
        // go out, so the note promises both; in the next row, at 9:00, only the one on the day
        // itself is left.
        QTest::newRow("three days ahead, before 9")
            << day(u"2026-01-24"_s) << morning << true << u"2026-01-24"_s << 0 << u"in 3 days"_s
            << u"Zib reminds you 3 days before and on the day"_s << u"Set Sat, Jan 24"_s << u"Clear date"_s;
        QTest::newRow("three days ahead, from 9")
            << day(u"2026-01-24"_s) << nine << true << u"2026-01-24"_s << 0 << u"in 3 days"_s
            << u"Zib reminds you that morning"_s << u"Set Sat, Jan 24"_s << u"Clear date"_s;
        // The same day as "five days ahead", so only the note may change when reminders are off.
        QTest::newRow("reminders off") << day(u"2026-01-26"_s) << nine << false << u"2026-01-26"_s << 1
                                       << u"in 5 days"_s << u"Reminders are off, so Zib won’t remind you"_s
                                       << u"Set Mon, Jan 26"_s << u"Clear date"_s;
        // Text that is no day is treated like a past day: the weekend is chosen, and the button
        // still offers to clear the old value.
        QTest::newRow("free text") << day(u"payday"_s) << nine << true << u"2026-01-24"_s << 0 << u"in 3 days"_s
                                   << u"Zib reminds you that morning"_s << u"Set Sat, Jan 24"_s << u"Clear date"_s;
        // Outside the current year the pill shows the date instead of a distance, and both the
        // pill and the button add the year.
        QTest::newRow("next year") << day(u"2027-03-02"_s) << nine << true << u"2027-03-02"_s << -1 << u"Mar 2, 2027"_s
                                   << u"Zib reminds you 3 days before and on the day"_s << u"Set Tue, Mar 2, 2027"_s
                                   << u"Clear date"_s;
    }
    void opens()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, now);
        QFETCH(bool, remindersOn);
        QFETCH(int, selectedChip);
        const QDateTime clock = at(now);
        DayPickerModel picker(environment(york, &clock));
        // The value and the reminder setting are given before appear(), and the picker is read
        // only after it; keep this order when adding cases.
        picker.setValue(value);
        picker.setRemindersOn(remindersOn);
        picker.appear();
        QTEST(picker.chosenDay(), "chosen");
        QTEST(picker.distance(), "pill");
        QTEST(picker.hint(), "hint");
        QTEST(picker.setLabel(), "setLabel");
        QTEST(picker.secondLabel(), "second");
        // With selectedChip at -1 no index matches, so the loop then requires all four chips to be
        // unselected.
        const QVariantList chips = picker.chips();
        QCOMPARE(chips.size(), 4);
        for (int i = 0; i < chips.size(); ++i)
            QCOMPARE(chips[i].toMap().value(u"selected"_s).toBool(), i == selectedChip);
        // The month calendar shows the chosen day, in the same zone.
        QCOMPARE(picker.calendar()->day(), picker.date());
    }

    void answers_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        // The text is used as a method name by invokeMethod(), so it must match a method of the
        // picker exactly.
        QTest::addColumn<QString>("press"); // "set", "second" or "cancel"
        QTest::addColumn<QString>("answer");
        const auto day = [](const QString &d) { return std::optional<QString>(d); };
        QTest::newRow("set, no value") << std::optional<QString>() << u"set"_s << u"2026-01-24"_s;
        // Setting the day that was already there is still answered with that day, not treated as a
        // cancel.
        QTest::newRow("set the same day again") << day(u"2026-02-03"_s) << u"set"_s << u"2026-02-03"_s;
        QTest::newRow("cancel") << std::optional<QString>() << u"second"_s << u"null"_s;
        // The second button follows the value: here one exists, even though it is past, so the
        // answer is the empty string. In the row above there is none, and the same press answers
        // "null".
        QTest::newRow("clear date") << day(u"2026-01-20"_s) << u"second"_s << QString();
        QTest::newRow("escape while cancelling") << std::optional<QString>() << u"cancel"_s << u"null"_s;
    }
    void answers()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, press);
        const QDateTime clock = at(u"2026-01-21T10:00:00-05:00"_s);
        DayPickerModel picker(environment(york, &clock));
        picker.setValue(value);
        picker.appear();
        QFETCH(QString, answer);
        // The spy starts after appear(), so it records only what the press causes.
        QSignalSpy spy(&picker, &DayPickerModel::answered);
        // A press name that matches no method would only make this call return false, but the
        // comparison below would then fail on an empty list.
        QMetaObject::invokeMethod(&picker, press.toLatin1().constData());
        // The leading :: reaches the helper at file level, which this slot's own name hides.
        // Comparing with a list of one also checks that the press answers exactly once.
        QCOMPARE(::answers(spy), QStringList{answer});
    }

    // Chips and the calendar move the chosen day; the chips follow it.
    void choosing()
    {
        const QDateTime clock = at(u"2026-01-21T10:00:00-05:00"_s);
        DayPickerModel picker(environment(york, &clock));
        picker.appear();
        QSignalSpy changed(&picker, &DayPickerModel::dateChanged);

        // A day clicked in the calendar (Jan 29; January starts on a
        // Thursday, after four blanks): no chip is that day.
        picker.calendar()->select(32);
        QCOMPARE(picker.chosenDay(), u"2026-01-29"_s);
        for (const QVariant &chip : picker.chips())
            QVERIFY(!chip.toMap().value(u"selected"_s).toBool());
        QCOMPARE(picker.setLabel(), u"Set Thu, Jan 29"_s);
        // January 29 is 8 days after the 21st; at that distance the pill no longer counts days as
        // it does for 5.
        QCOMPARE(picker.distance(), u"next week"_s);
        // Before today the calendar writes nothing.
        picker.calendar()->select(20);
        QCOMPARE(picker.chosenDay(), u"2026-01-29"_s);

        picker.pickChip(2); // "In 2 weeks"
        // 14 days after January 21 is February 4.
        QCOMPARE(picker.chosenDay(), u"2026-02-04"_s);
        QCOMPARE(picker.chips()[2].toMap().value(u"selected"_s).toBool(), true);
        QCOMPARE(picker.chips()[0].toMap().value(u"selected"_s).toBool(), false);
        // One change from the calendar click and one from the chip. The refused click on January
        // 17 must not signal, or this would be 3.
        QCOMPARE(changed.size(), 2);
        // The calendar follows to February.
        QCOMPARE(picker.calendar()->title(), u"February 2026"_s);
        // An index outside the four chips is ignored and leaves the day as it was.
        picker.pickChip(7); // no such chip
        QCOMPARE(picker.chosenDay(), u"2026-02-04"_s);
    }

    // The date sheet: the project's day from its due moment, the answers
    // through the actions, the moment sent in the zone of the day.
    void dateSheetSends_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("body");
        // Midnight is sent with the offset that holds on the chosen day: -05:00 in January here,
        // -04:00 in July in the next row. The old "due" field goes along as null in every row.
        QTest::newRow("New York") << QByteArray(york) << u"2026-01-21T10:00:00-05:00"_s << u"2026-01-24"_s
                                  << uR"({"due":null,"dueAt":"2026-01-24T00:00:00-05:00"})"_s;
        QTest::newRow("New York, summer time") << QByteArray(york) << u"2026-07-01T10:00:00-04:00"_s << u"2026-07-04"_s
                                               << uR"({"due":null,"dueAt":"2026-07-04T00:00:00-04:00"})"_s;
        QTest::newRow("UTC") << QByteArray("UTC") << u"2026-01-21T10:00:00Z"_s << u"2026-01-24"_s
                             << uR"({"due":null,"dueAt":"2026-01-24T00:00:00+00:00"})"_s;
        // Havana skips from 00:00 to 01:00 on 2026-03-08: the day starts at 01:00.
        QTest::newRow("midnight skipped")
            << QByteArray("America/Havana") << u"2026-03-04T10:00:00-05:00"_s << u"2026-03-08"_s
            << uR"({"due":null,"dueAt":"2026-03-08T01:00:00-04:00"})"_s;
        // An empty day makes the test press the second button, which clears the date: dueAt is
        // then sent as an explicit null instead of being left out.
        QTest::newRow("clear") << QByteArray(york) << u"2026-01-21T10:00:00-05:00"_s << QString()
                               << uR"({"due":null,"dueAt":null})"_s;
    }
    void dateSheetSends()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, day);
        AppRig rig;
        Project trip = fixtures::project(u"p1"_s, u"Trip"_s);
        trip.dueAt = at(u"2026-01-10T05:00:00Z"_s); // a day in the past
        rig.startSignedIn(fixtures::me(), {trip});
        // The scripted reply lets the patch succeed; the test looks at the body sent, not at the
        // project returned.
        rig.api->always(u"patchProject"_s, trip);
        const QDateTime clock = at(now);
        rig.now = clock;
        // The actions get the same clock and zone as the sheet below. The day is picked in one and
        // its moment sent by the other, so different zones could shift the dueAt sent.
        AppActions::Environment env;
        env.now = [&clock] { return clock; };
        env.calendar = [zone] { return Calendar(QTimeZone(zone)); };
        AppActions actions(*rig.model, rig.router, *rig.toaster, *rig.party, env);
        rig.router.setSheet(RouterSheet::projectDate(u"p1"_s));

        ProjectDateModel sheet({*rig.model, rig.router, actions, environment(zone, &clock)}, u"p1"_s);
        DayPickerModel *picker = sheet.picker();
        QCOMPARE(picker->title(), u"When is it for?"_s);
        // The project has a due moment, so the second button clears, although that moment is past.
        QVERIFY(picker->clears());
        picker->appear();
        if (day.isEmpty()) {
            picker->second();
        } else {
            // The day is parsed with a calendar of the row's zone, so that the picker reads back
            // the same day. The result is dereferenced unchecked: a row's day must be a valid date
            // or empty.
            picker->setDate(*Dates::date(day, Calendar(QTimeZone(zone))));
            picker->set();
        }
        QTRY_COMPARE(rig.api->count(u"patchProject"_s), 1);
        QTEST(QString::fromUtf8(rig.api->lastBody(u"patchProject"_s)), "body");
        QVERIFY(!rig.router.sheet());
    }

    void dateSheetCloses_data()
    {
        QTest::addColumn<bool>("known"); // the store holds the project
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("patches");
        QTest::newRow("cancel") << true << u"cancel"_s << 0;
        // With an id the store does not hold, any answer still closes the sheet, but no request
        // goes out.
        QTest::newRow("unknown project, set") << false << u"set"_s << 0;
        QTest::newRow("unknown project, second") << false << u"second"_s << 0;
        QTest::newRow("set") << true << u"set"_s << 1;
    }
    void dateSheetCloses()
    {
        QFETCH(bool, known);
        QFETCH(QString, press);
        AppRig rig;
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)});
        rig.api->always(u"patchProject"_s, fixtures::project(u"p1"_s, u"Trip"_s));
        const QString id = known ? u"p1"_s : u"gone"_s;
        rig.router.setSheet(RouterSheet::projectDate(id));
        const QDateTime clock = at(u"2026-01-21T10:00:00-05:00"_s);
        ProjectDateModel sheet({*rig.model, rig.router, *rig.actions, environment(york, &clock)}, id);
        // No date: the picker offers Cancel.
        QVERIFY(!sheet.currentDay());
        QCOMPARE(sheet.picker()->secondLabel(), u"Cancel"_s);
        sheet.picker()->appear();
        // The picker answers at once, so the sheet must already be closed on the next line,
        // without waiting for the service.
        QMetaObject::invokeMethod(sheet.picker(), press.toLatin1().constData());
        QVERIFY(!rig.router.sheet());
        // Runs the event loop once so that a started request reaches the API before the count. A
        // retrying compare would not help with an expected 0, which holds from the start.
        QTest::qWait(0);
        QTEST(int(rig.api->count(u"patchProject"_s)), "patches");
    }

    // The project's day is its due moment's day where the person is now; an
    // answer closes only the sheet it came from.
    void dateSheetDay()
    {
        AppRig rig;
        Project trip = fixtures::project(u"p1"_s, u"Trip"_s);
        // 03:00 UTC on February 3 is 22:00 on February 2 in New York (-5 hours) and 04:00 on
        // February 3 in Paris (+1 hour), so one moment gives two days.
        trip.dueAt = at(u"2026-02-03T03:00:00Z"_s);
        rig.startSignedIn(fixtures::me(), {trip});
        const QDateTime clock = at(u"2026-01-21T10:00:00Z"_s);
        // This local hides the file's york constant, which is why the zones are written out here.
        ProjectDateModel york({*rig.model, rig.router, *rig.actions, environment("America/New_York", &clock)}, u"p1"_s);
        ProjectDateModel paris({*rig.model, rig.router, *rig.actions, environment("Europe/Paris", &clock)}, u"p1"_s);
        QCOMPARE(york.currentDay(), std::optional<QString>(u"2026-02-02"_s));
        QCOMPARE(paris.currentDay(), std::optional<QString>(u"2026-02-03"_s));
        york.picker()->appear();
        QCOMPARE(york.picker()->chosenDay(), u"2026-02-02"_s);

        // Another sheet is now open, so cancelling the date picker must leave the router alone.
        rig.router.setSheet(RouterSheet::share(u"p1"_s));
        york.picker()->cancel();
        QVERIFY(rig.router.sheet());
    }

    // Step 1 on 2026-01-20 in New York: the preview, the chips, the day
    // picker's answers, and the name cut to 60.
    void newProjectStepOne()
    {
        AppRig rig;
        rig.startSignedIn();
        const QDateTime clock = at(u"2026-01-20T10:00:00-05:00"_s);
        NewProjectModel sheet({*rig.model, rig.router, *rig.actions, environment(york, &clock)}, u"Tokyo"_s, {u"s9"_s});
        sheet.appear();
        QCOMPARE(sheet.name(), u"Tokyo"_s);
        QCOMPARE(sheet.selected(), QSet<QString>{u"s9"_s});
        QCOMPARE(sheet.previewLine(), u"0 saves · no date"_s);

        sheet.choose(u"In 2 weeks"_s);
        // 14 days after January 20 is February 3.
        QCOMPARE(sheet.dueDay(), std::optional<QString>(u"2026-02-03"_s));
        QCOMPARE(sheet.previewLine(), u"0 saves · Feb 3"_s);
        // The signal is emitted directly to play the picker's answer, without opening the picker.
        Q_EMIT sheet.picker()->answered(u"2026-02-10"_s);
        // dueChip() keeps the chip's fixed name, while the label shown on that chip becomes the
        // chosen day.
        QCOMPARE(sheet.dueChip(), u"Pick a date"_s);
        const QVariantMap pick = sheet.chips().last().toMap();
        QCOMPARE(pick.value(u"label"_s).toString(), u"Tue, Feb 10"_s);
        QCOMPARE(pick.value(u"accessibleName"_s).toString(), u"Tue, Feb 10, change"_s);
        QVERIFY(pick.value(u"selected"_s).toBool());
        // Only the day picker's chip shows a symbol: the calendar.
        const QVariantList chips = sheet.chips();
        for (qsizetype i = 0; i < chips.size(); ++i)
            QCOMPARE(chips[i].toMap().value(u"glyph"_s).toString(), i == chips.size() - 1 ? u"calendar"_s : QString());
        Q_EMIT sheet.picker()->answered(QVariant()); // cancelled: kept
        QCOMPARE(sheet.dueDay(), std::optional<QString>(u"2026-02-10"_s));
        // An empty string removes the day and moves the selection back to "No date"; the invalid
        // variant just before left February 10 in place.
        Q_EMIT sheet.picker()->answered(QString()); // cleared
        QCOMPARE(sheet.dueChip(), u"No date"_s);
        QVERIFY(!sheet.dueDay());
        QCOMPARE(sheet.chips().last().toMap().value(u"label"_s).toString(), u"Pick a date"_s);

        sheet.setName(u"   "_s);
        // A name of spaces alone counts as none, so the default name is used.
        QCOMPARE(sheet.cleanName(), u"Garden"_s);
        // One flag is two code points and four UTF-16 units. The limit counts visible characters:
        // 60 whole flags remain, 240 units, and none is cut in half.
        sheet.setName(u"🇯🇵"_s.repeated(61));
        QCOMPARE(sheet.name(), u"🇯🇵"_s.repeated(60));
    }

    // Picking: a double Return loads once; the suggestions join the picks;
    // create sends them, the summary shows, and "Plan it with someone" opens
    // the share sheet after this one has closed.
    void newProjectPicksAndCreates()
    {
        AppRig rig;
        rig.startSignedIn();
        const QList<Save> unsorted = fixtures::saves(u"u"_s, 1, 3);
        rig.api->always(u"saves"_s, fixtures::page(unsorted));
        rig.api->always(u"prepick"_s, QStringList{u"u1"_s, u"u2"_s});
        Project made = fixtures::project(u"p9"_s, u"Trip"_s);
        made.saves = 3;
        made.tone = u"teal"_s; // none of the design's six
        rig.api->always(u"createProject"_s, made);
        rig.router.setSheet(RouterSheet::newProject(u"Trip"_s, {}));
        const QDateTime clock = at(u"2026-01-20T10:00:00-05:00"_s);
        NewProjectModel sheet({*rig.model, rig.router, *rig.actions, environment(york, &clock)}, u"Trip"_s, {});
        sheet.appear();
        // Signing in or showing the sheet may already have listed saves, so the load is measured
        // as a difference from here.
        const int listed = rig.api->count(u"saves"_s);

        sheet.startPicking();
        // The second call must neither load again nor move on from step 2.
        sheet.startPicking();
        QCOMPARE(sheet.step(), 2);
        // The suggestions arrive after the step changes; the rows and picks can be checked only
        // once this is true.
        QTRY_VERIFY(sheet.prepickDone());
        QCOMPARE(rig.api->count(u"saves"_s), listed + 1);
        QCOMPARE(rig.api->count(u"prepick"_s), 1);
        // The grid's rows: the suggestions show picked.
        PickList &tiles = *sheet.tiles();
        QCOMPARE(tiles.rowCount(), 3);
        const auto picked = [&](int row) { return tiles.data(tiles.index(row), PickList::PickedRole).toBool(); };
        QCOMPARE(tiles.data(tiles.index(2), PickList::SaveIdRole).toString(), u"u3"_s);
        QVERIFY(picked(0) && picked(1) && !picked(2));
        QCOMPARE(sheet.pickMessage(), u"2 picked."_s);
        // A pick redraws its own tile and no other.
        QSignalSpy rowsChanged(&tiles, &QAbstractItemModel::dataChanged);
        sheet.toggle(u"u3"_s);
        QCOMPARE(rowsChanged.size(), 1);
        // The signal carries the first and last changed index; both being row 2 means that a
        // single tile is redrawn.
        QCOMPARE(rowsChanged[0][0].toModelIndex().row(), 2);
        QCOMPARE(rowsChanged[0][1].toModelIndex().row(), 2);
        QVERIFY(picked(2));
        QCOMPARE(sheet.createLabel(), u"Create with 3 saves"_s);

        sheet.create();
        // Ignored while the first creation is running, so one project is made.
        sheet.create();
        QTRY_COMPARE(sheet.step(), 3);
        QCOMPARE(rig.api->count(u"createProject"_s), 1);
        // Picks are held in a QSet, which has no fixed order, yet the ids are expected in the
        // order of the grid's rows. With no date chosen, the body has no due field at all.
        QCOMPARE(QString::fromUtf8(rig.api->lastBody(u"createProject"_s)),
                 uR"({"name":"Trip","tone":"sage","saveIds":["u1","u2","u3"]})"_s);
        QCOMPARE(sheet.explanation(), u"3 saves moved in. Zib picks from here for your Sunday digest."_s);
        QCOMPARE(sheet.cardLine(), u"3 saves · no date"_s);
        // The reply's tone "teal" is unknown to the design, so the card falls back to "sage".
        QCOMPARE(sheet.shownTone(), u"sage"_s);
        QCOMPARE(sheet.nextDigest(), u"Next digest: Sunday 9:00 AM · "_s);

        sheet.openProject(true);
        // The sheet closes and the project opens at once; the share sheet comes only in a later
        // turn of the event loop, hence the retrying compare at the end.
        QVERIFY(!rig.router.sheet());
        QCOMPARE(rig.router.projectId(), u"p9"_s);
        QCOMPARE(rig.router.tab(), Router::Tab::projects);
        QTRY_COMPARE(rig.router.sheet(), std::optional<RouterSheet>(RouterSheet::share(u"p9"_s)));
    }

    // An empty list and a failing suggestion: nothing picked, the body has no
    // saveIds; a failed create stays on step 2 with the label back.
    void newProjectEmptyAndFailing()
    {
        AppRig rig;
        rig.startSignedIn();
        rig.api->always(u"saves"_s, fixtures::page({}));
        rig.api->alwaysFail(u"prepick"_s, fixtures::error(500, u"boom"_s));
        rig.api->alwaysFail(u"createProject"_s, fixtures::error(500, u"boom"_s));
        // No environment is passed here, so the sheet runs on its defaults; nothing below depends
        // on the date.
        NewProjectModel sheet({*rig.model, rig.router, *rig.actions}, std::nullopt, {});
        sheet.appear();
        sheet.startPicking();
        // A failed suggestion request also counts as done; otherwise step 2 would wait for ever.
        QTRY_VERIFY(sheet.prepickDone());
        QCOMPARE(sheet.pickMessage(), u"Nothing unsorted yet. Start it empty and I’ll suggest saves for it."_s);
        QCOMPARE(sheet.countLine(), u"From 0 unsorted saves"_s);
        QCOMPARE(sheet.createLabel(), u"Create empty project"_s);
        sheet.create();
        // creating() turning false marks the end of the request, here by failure; only then are
        // the step and the message settled.
        QTRY_VERIFY(!sheet.creating());
        QCOMPARE(sheet.step(), 2);
        QVERIFY(!rig.toaster->message().isEmpty());
        QCOMPARE(QString::fromUtf8(rig.api->lastBody(u"createProject"_s)), uR"({"name":"Garden","tone":"sage"})"_s);
    }

    // Two quick presses make one project and one move; the sheet closes.
    void nameProjectOnce_data()
    {
        QTest::addColumn<bool>("saveThere");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("toast");
        QTest::newRow("save there") << true << 1 << u"Moved to Trip"_s;
        // The project is made even when the store does not hold the save; only the move is
        // skipped, and the toast says so.
        QTest::newRow("save gone") << false << 0 << NameProjectModel::saveGoneText();
    }
    void nameProjectOnce()
    {
        QFETCH(bool, saveThere);
        AppRig rig;
        const QList<Save> library{fixtures::save(u"s1"_s)};
        rig.startSignedIn(fixtures::me(), {}, saveThere ? library : QList<Save>());
        rig.api->always(u"createProject"_s, fixtures::project(u"p7"_s, u"Trip"_s));
        // Made, the project is the service's, and the move is answered.
        rig.api->always(u"projects"_s, QList<Project>{fixtures::project(u"p7"_s, u"Trip"_s)});
        rig.api->always(u"patchSave"_s, fixtures::save(u"s1"_s, u"p7"_s));
        rig.router.setSheet(RouterSheet::nameProject(u"s1"_s));
        NameProjectModel sheet({*rig.model, rig.router, *rig.actions}, u"s1"_s);
        QVERIFY(!sheet.canCreate());
        QCOMPARE(sheet.createLabel(), u"Create project"_s);
        // The spaces around the name are dropped both in the label and in the body sent.
        sheet.setName(u"  Trip "_s);
        QCOMPARE(sheet.createLabel(), u"Create “Trip”"_s);
        QVERIFY(!sheet.suggestions().at(1).toMap().value(u"selected"_s).toBool());
        sheet.create();
        sheet.create();
        QTRY_VERIFY(!rig.router.sheet());
        // A press after the sheet has closed must not make a second project either, which the
        // count below confirms for all three calls.
        sheet.create();
        QCOMPARE(rig.api->count(u"createProject"_s), 1);
        QCOMPARE(QString::fromUtf8(rig.api->lastBody(u"createProject"_s)), uR"({"name":"Trip","tone":"sage"})"_s);
        QFETCH(int, moves);
        QTRY_COMPARE(rig.api->count(u"patchSave"_s), moves);
        // Without a move there is no request body to compare.
        if (moves)
            QCOMPARE(QString::fromUtf8(rig.api->lastBody(u"patchSave"_s)), uR"({"projectId":"p7"})"_s);
        QFETCH(QString, toast);
        QTRY_COMPARE(rig.toaster->message(), toast);
    }

    // A refused creation keeps the sheet open, ready to try again.
    void nameProjectRefused()
    {
        AppRig rig;
        rig.startSignedIn();
        rig.api->alwaysFail(u"createProject"_s, fixtures::error(500, u"boom"_s));
        rig.router.setSheet(RouterSheet::nameProject(u"s1"_s));
        NameProjectModel sheet({*rig.model, rig.router, *rig.actions}, u"s1"_s);
        sheet.setName(u"Trip"_s);
        sheet.create();
        QTRY_VERIFY(!sheet.creating());
        QVERIFY(rig.router.sheet());
        QVERIFY(sheet.canCreate());
        // The move needs the id of the new project, so a failed creation must not send one.
        QCOMPARE(rig.api->count(u"patchSave"_s), 0);
    }
};

// The test class is declared in this source file, so the moc output has to be included after it,
// or its signal and slot tables would be undefined at link time.
QTEST_MAIN(TestSheetModels)
#include "tst_app_sheets_models.moc"
