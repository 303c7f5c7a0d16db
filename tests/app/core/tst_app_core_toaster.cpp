/*
 * Tests the short-lived feedback of the app: toasts that disappear, bursts that expire, and the
 * announcements that go with them. Toaster and Party both take a clock and an announcer by
 * reference, so the tests declare those first and move time by hand. Advancing the clock wakes due
 * sleeps before it returns, which lets the tests check the moment just before and at a deadline.
 * One test uses the system clock instead and needs the event loop. The last one checks the line
 * chosen for a streak of a given number of weeks.
 */
#include "ManualClock.h"
#include "app/core/Announcer.h"
#include "app/core/Party.h"
#include "app/core/Toaster.h"

#include <QSignalSpy>
#include <QTest>

class TestToaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toastShowsForThreeSecondsAndIsAnnounced();
    void newerToastReplacesAndRestarts();
    void sameTextRestartsWithoutTextChange();
    void toasterGoneBeforeHide();
    void systemClockWakesOnTheEventLoop();

    void burstsLeaveAfterTheirOwnLifetime();
    void milestoneCelebration();
    void milestoneAnnouncedWhenPartyIsGone();
    void burstValuesForTheOverlay();
    void milestoneText_data();
    void milestoneText();
};

void TestToaster::toastShowsForThreeSecondsAndIsAnnounced()
{
    ManualClock clock;
    Announcer announcer;
    Toaster toaster(clock, announcer);
    QSignalSpy messages(&toaster, &Toaster::messageChanged);
    QSignalSpy announced(&announcer, &Announcer::announced);

    toaster.show("Deleted");
    QCOMPARE(toaster.message(), QStringLiteral("Deleted"));
    QCOMPARE(toaster.serial(), 1);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("Deleted"));
    QCOMPARE(announcer.text(), QStringLiteral("Deleted"));

    // Time is given in seconds. At 2.999 the toast still stands, and the last thousandth brings it
    // to exactly 3, when it must be gone.
    clock.advance(2.999);
    QCOMPARE(toaster.message(), QStringLiteral("Deleted"));
    clock.advance(0.001);
    QVERIFY(toaster.message().isEmpty());
    // The message signal has fired twice, for showing and for clearing. The serial and the
    // announcement belong to showing alone, so hiding leaves both at 1.
    QCOMPARE(messages.count(), 2);
    QCOMPARE(toaster.serial(), 1);
    QCOMPARE(announced.count(), 1);
}

void TestToaster::newerToastReplacesAndRestarts()
{
    ManualClock clock;
    Announcer announcer;
    Toaster toaster(clock, announcer);

    toaster.show("Deleted");
    clock.advance(1);
    toaster.show("Link copied");
    QCOMPARE(toaster.message(), QStringLiteral("Link copied"));
    QCOMPARE(toaster.serial(), 2);
    QCOMPARE(announcer.text(), QStringLiteral("Link copied"));

    // The first toast's three seconds end here; the newer toast stays.
    clock.advance(2);
    QCOMPARE(toaster.message(), QStringLiteral("Link copied"));
    clock.advance(0.999);
    QCOMPARE(toaster.message(), QStringLiteral("Link copied"));
    clock.advance(0.001);
    QVERIFY(toaster.message().isEmpty());
    // The second toast was shown at 1 second and lasted its full 3. The steps 1 + 2 + 0.999 +
    // 0.001 make 4 seconds, which now() reports as 4000 milliseconds.
    QCOMPARE(clock.now(), 4000);
}

void TestToaster::sameTextRestartsWithoutTextChange()
{
    ManualClock clock;
    Announcer announcer;
    Toaster toaster(clock, announcer);
    QSignalSpy messages(&toaster, &Toaster::messageChanged);
    QSignalSpy serials(&toaster, &Toaster::serialChanged);
    QSignalSpy texts(&announcer, &Announcer::textChanged);
    QSignalSpy announcements(&announcer, &Announcer::serialChanged);

    toaster.show("Saved");
    clock.advance(2);
    toaster.show("Saved");
    // The text is unchanged, so its signal stays at one. The serial still moves, and that is how a
    // listener learns that the same toast was shown again.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(serials.count(), 2);
    // Said again although the words are the same.
    QCOMPARE(texts.count(), 1);
    QCOMPARE(announcements.count(), 2);

    // Shown again at 2 seconds, the toast now ends at 5. At 4.5 it still stands, well past the
    // first deadline of 3.
    clock.advance(2.5);
    QCOMPARE(toaster.message(), QStringLiteral("Saved"));
    clock.advance(0.5);
    QVERIFY(toaster.message().isEmpty());
    QCOMPARE(messages.count(), 2);
}

void TestToaster::toasterGoneBeforeHide()
{
    ManualClock clock;
    Announcer announcer;
    auto *toaster = new Toaster(clock, announcer);
    toaster->show("Deleted");
    // The toaster goes while its hide is still pending. Advancing beyond 3 seconds must not touch
    // the deleted object, and no sleep may be left on the clock.
    delete toaster;
    clock.advance(5);
    QCOMPARE(clock.pending(), 0);
}

void TestToaster::systemClockWakesOnTheEventLoop()
{
    QStringList woken;
    ContinuousClock &clock = ContinuousClock::system();
    clock.sleep(0, [&woken] { woken.append("first"); });
    // sleep() returns a handle, and cancelling it before the event loop runs keeps the callback
    // from being called.
    clock.sleep(0, [&woken] { woken.append("cancelled"); })->cancel();
    // A negative duration is accepted and treated as already due. It wakes after the zero sleep
    // that was requested earlier.
    clock.sleep(-1, [&woken] { woken.append("negative"); });
    // Never synchronously: the caller finishes first.
    QVERIFY(woken.isEmpty());
    QTRY_COMPARE(woken, QStringList({"first", "negative"}));
}

void TestToaster::burstsLeaveAfterTheirOwnLifetime()
{
    ManualClock clock;
    Announcer announcer;
    Party party(clock, announcer);
    QSignalSpy changes(&party, &Party::burstsChanged);

    const Party::Burst save = Party::Burst::make(QPointF(120, 80));
    const Party::Burst later = Party::Burst::make(std::nullopt, 4);
    // Two bursts need different ids, since the overlay reads the id of each one through the
    // gadget.
    QVERIFY(save.id() != later.id());
    party.fire(save, Party::saveBurstLifetime);
    party.fire(later, Party::milestoneLifetime);
    QCOMPARE(party.bursts(), QList<Party::Burst>({save, later}));
    QCOMPARE(changes.count(), 2);

    clock.advance(1.999);
    QCOMPARE(party.bursts().size(), 2);
    clock.advance(0.001);
    QCOMPARE(party.bursts(), QList<Party::Burst>({later}));
    // The clock is now at 3.199 seconds. The milestone burst lives for 3.2, counted from its own
    // firing and not from the removal of the other.
    clock.advance(1.199);
    QCOMPARE(party.bursts(), QList<Party::Burst>({later}));
    clock.advance(0.001);
    QVERIFY(party.bursts().isEmpty());
    // Two bursts added and two removed make four changes. Firing a burst directly announces
    // nothing, so the announcer's serial is still 0.
    QCOMPARE(changes.count(), 4);
    QCOMPARE(announcer.serial(), 0);
}

void TestToaster::milestoneCelebration()
{
    ManualClock clock;
    Announcer announcer;
    Party party(clock, announcer);
    QSignalSpy announced(&announcer, &Announcer::announced);

    party.celebrate(4, Party::milestoneDelay);
    // The delay is 1.3 seconds. Until then there is neither a burst nor an announcement, and at
    // 1.3 both arrive together.
    clock.advance(1.299);
    QVERIFY(party.bursts().isEmpty());
    QCOMPARE(announced.count(), 0);

    clock.advance(0.001);
    QCOMPARE(party.bursts().size(), 1);
    const Party::Burst burst = party.bursts().first();
    QCOMPARE(burst.milestone(), std::optional<int>(4));
    QVERIFY(!burst.point());
    QVERIFY(!burst.id().isNull());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toString(), QStringLiteral("4-week streak! A month of saves put to use."));

    // The lifetime starts when the burst appears and not at the call, so it leaves at 1.3 + 3.2 =
    // 4.5 seconds.
    clock.advance(3.199);
    QCOMPARE(party.bursts().size(), 1);
    clock.advance(0.001);
    QVERIFY(party.bursts().isEmpty());
}

void TestToaster::milestoneAnnouncedWhenPartyIsGone()
{
    ManualClock clock;
    Announcer announcer;
    auto *party = new Party(clock, announcer);
    party->fire(Party::Burst::make(QPointF(1, 2)), Party::saveBurstLifetime);
    party->celebrate(104, Party::milestoneDelay);
    // Two waits are pending here, the removal of the save burst and the delayed celebration. The
    // announcement must still be made without the party, so the announcer has to outlive the
    // delay.
    delete party;

    clock.advance(10);
    QCOMPARE(announcer.serial(), 1);
    QCOMPARE(announcer.text(), QStringLiteral("104-week streak! 2 years running. Zib can’t stop flipping."));
    // No burst was fired, so nothing is left to remove.
    QCOMPARE(clock.pending(), 0);
}

void TestToaster::burstValuesForTheOverlay()
{
    ManualClock clock;
    Announcer announcer;
    Party party(clock, announcer);
    party.fire(Party::Burst::make(QPointF(10, 20)), Party::saveBurstLifetime);
    party.fire(Party::Burst::make(std::nullopt, 12), Party::milestoneLifetime);

    const QVariantList values = party.burstValues();
    QCOMPARE(values.size(), 2);
    // Reads a field by name through the gadget's meta-object, the way QML sees it.
    auto read = [](const QVariant &value, const char *name) {
        const QMetaObject &meta = PartyBurst::staticMetaObject;
        return meta.property(meta.indexOfProperty(name)).readOnGadget(value.constData());
    };
    // The optional point and milestone are exposed with flags of their own, because a plain value
    // alone could not tell an absent point from one at the origin.
    QCOMPARE(read(values[0], "hasPoint").toBool(), true);
    QCOMPARE(read(values[0], "point").toPointF(), QPointF(10, 20));
    QCOMPARE(read(values[0], "isMilestone").toBool(), false);
    QCOMPARE(read(values[1], "hasPoint").toBool(), false);
    QCOMPARE(read(values[1], "milestone").toInt(), 12);
    QCOMPARE(read(values[1], "id").toUuid(), party.bursts()[1].id());
}

void TestToaster::milestoneText_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QString>("line");

    // The fallback for a number of weeks that has no line of its own.
    const QString other = QStringLiteral("Week after week. Keep it going.");
    QTest::newRow("4") << 4 << "A month of saves put to use.";
    QTest::newRow("12") << 12 << "Three months running. Zib is impressed.";
    QTest::newRow("26") << 26 << "Half a year of doing, not just saving.";
    QTest::newRow("52") << 52 << "A whole year of saves put to use.";
    // From the second year on, the line counts whole years: 104 / 52 = 2 and 520 / 52 = 10. One
    // year has its own wording above.
    QTest::newRow("104") << 104 << "2 years running. Zib can’t stop flipping.";
    QTest::newRow("520") << 520 << "10 years running. Zib can’t stop flipping.";
    // 78 weeks is a year and a half and 53 is a week over one, so neither divides evenly by 52 and
    // both get the fallback.
    QTest::newRow("78") << 78 << other;
    QTest::newRow("53") << 53 << other;
    QTest::newRow("1") << 1 << other;
    QTest::newRow("0") << 0 << other;
    // Negative multiples of 52 divide evenly too, as does 0, so divisibility alone is not enough
    // to choose the yearly line.
    QTest::newRow("-52") << -52 << other;
    QTest::newRow("-104") << -104 << other;
}

void TestToaster::milestoneText()
{
    QFETCH(int, weeks);
    QFETCH(QString, line);
    // The leading colons are needed: inside this class the plain name finds the test slot and
    // hides the free function.
    QCOMPARE(::milestoneText(weeks), line);
}

QTEST_GUILESS_MAIN(TestToaster)
#include "tst_app_core_toaster.moc"
