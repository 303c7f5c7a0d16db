// The save and milestone celebrations: their timed steps on a manual clock,
// with and without reduce motion, a sequence cut short, the layout and the
// milestone texts.
#include "ManualClock.h"

#include "app/core/Party.h"
#include "app/window/Celebrations.h"
#include "app/window/qml/Celebration.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Celebrations;
using namespace Qt::StringLiterals;

// Replays the celebrations' step lists on a clock moved by hand and compares the state reached
// with tables of expected values. A Run takes a clock, a step list and a callback; after start()
// each advance of the clock hands the due steps to the callback, which here applies them to a
// State or notes the time. The functions for places, scales and curves take a State and are
// checked directly, then partly again through Celebration, the object the view reads. The
// declaration here lets State be a column of test data.
Q_DECLARE_METATYPE(Celebrations::State)

namespace {

// Keeps the rows below short. The arguments stand in the order of State's members, which
// designated initializers must follow too.
State state(bool entered, bool card, bool leaving, int flip, int squares)
{
    return {.entered = entered, .card = card, .leaving = leaving, .flip = flip, .squares = squares};
}

// A clock whose every wake-up comes 40 ms late, as on a busy machine.
class LateClock final : public ContinuousClock
{
public:
    // Time itself is not shifted, so a Run woken late can see how late it is.
    qint64 now() const override { return inner.now(); }
    ManualClock inner;

protected:
    // The inner clock sleeps in seconds, so the milliseconds are converted after the delay is
    // added: a wake-up asked for in 220 ms comes after 0.26 s.
    void schedule(qint64 milliseconds, std::function<void()> fire) override
    {
        inner.sleep(double(milliseconds + 40) / 1000, std::move(fire));
    }
};

} // namespace

class TestCelebrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void sequences_data();
    void sequences();
    void stepsKeepTheirOffsetsWhenWokenLate();
    void cutShortAppliesTheRestAtOnce();
    void curvesOfEachChange();
    void saveMascotPlace_data();
    void saveMascotPlace();
    void saveMascotMotion();
    void milestoneLayout();
    void litSquares_data();
    void litSquares();
    void milestoneTexts_data();
    void milestoneTexts();
};

// The state a celebration has reached at a time after its start.
void TestCelebrations::sequences_data()
{
    QTest::addColumn<bool>("milestone");
    QTest::addColumn<bool>("reduceMotion");
    QTest::addColumn<double>("at");
    QTest::addColumn<State>("expected");

    // Rows stand on both sides of a step to pin its offset: no flip at 0.16 s, flipped at 0.17 s.
    // The row at 0.0 needs the first step to be applied without any time passing.
    QTest::addRow("save, at once") << false << false << 0.0 << state(true, false, false, 0, 0);
    QTest::addRow("save, before the flip") << false << false << 0.16 << state(true, false, false, 0, 0);
    QTest::addRow("save, flipped") << false << false << 0.17 << state(true, false, false, 1, 0);
    QTest::addRow("save, before bowing out") << false << false << 1.17 << state(true, false, false, 1, 0);
    QTest::addRow("save, bowing out") << false << false << 1.18 << state(true, false, true, 1, 0);
    // Reduce motion keeps the flip by 0.17 s but leaves sooner, by 0.9 s instead of 1.18 s.
    QTest::addRow("save, reduced, flipped") << false << true << 0.17 << state(true, false, false, 1, 0);
    QTest::addRow("save, reduced, before leaving") << false << true << 0.89 << state(true, false, false, 1, 0);
    QTest::addRow("save, reduced, leaving") << false << true << 0.9 << state(true, false, true, 1, 0);

    QTest::addRow("milestone, at once") << true << false << 0.0 << state(true, false, false, 0, 0);
    QTest::addRow("milestone, first flip") << true << false << 0.22 << state(true, false, false, 1, 0);
    QTest::addRow("milestone, card") << true << false << 0.38 << state(true, true, false, 1, 0);
    // The squares light up between the card and the second flip: one by 0.52 s, three by 0.67 s,
    // six by 0.87 s.
    QTest::addRow("milestone, first square") << true << false << 0.52 << state(true, true, false, 1, 1);
    QTest::addRow("milestone, three squares") << true << false << 0.67 << state(true, true, false, 1, 3);
    QTest::addRow("milestone, six squares") << true << false << 0.87 << state(true, true, false, 1, 6);
    QTest::addRow("milestone, second flip") << true << false << 1.02 << state(true, true, false, 2, 6);
    QTest::addRow("milestone, before leaving") << true << false << 2.69 << state(true, true, false, 2, 6);
    QTest::addRow("milestone, leaving") << true << false << 2.7 << state(true, true, true, 2, 6);
    // The same states at the same times as the rows with motion.
    QTest::addRow("milestone, reduced, card") << true << true << 0.38 << state(true, true, false, 1, 0);
    QTest::addRow("milestone, reduced, leaving") << true << true << 2.7 << state(true, true, true, 2, 6);
}

void TestCelebrations::sequences()
{
    QFETCH(bool, milestone);
    QFETCH(bool, reduceMotion);
    QFETCH(double, at);
    QFETCH(State, expected);

    ManualClock clock;
    State reached;
    // Declared after the clock and the state it refers to, so it is destroyed before them.
    Run run(clock, milestone ? milestoneSteps(reduceMotion) : saveSteps(reduceMotion),
            [&](const Step &s) { apply(reached, s.change); });
    clock.advance(5); // the start is whenever the view comes on screen
    run.start();
    // Offsets count from start(), not from the clock's zero: for a row at 0.17 the clock has moved
    // 5.17 s in all.
    clock.advance(at);
    QCOMPARE(reached, expected);
    // Everything is over inside the burst's lifetime.
    clock.advance((milestone ? Party::milestoneLifetime : Party::saveBurstLifetime) - at - 0.2);
    // Both advances after start() add up to the lifetime less 0.2 s whatever the row's time, so
    // the last step has to come at least that long before the burst ends.
    QVERIFY(run.finished());
    // No wake-up may be left that would call into a finished run.
    QCOMPARE(clock.pending(), 0);
}

void TestCelebrations::stepsKeepTheirOffsetsWhenWokenLate()
{
    // Each late wake-up applies what is due by then; the delays do not add
    // up, so the sequence still ends 40 ms after its last step's offset.
    LateClock clock;
    QList<qint64> times;
    // Notes when each step is applied, not what it changes.
    Run run(clock, milestoneSteps(false), [&](const Step &) { times.append(clock.now()); });
    run.start();
    clock.inner.advance(3);
    const QList<Step> steps = milestoneSteps(false);
    // Checked before the loop, which reads both lists by the same index.
    QCOMPARE(times.size(), steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Offsets are seconds in floating point; rounding gives whole milliseconds to compare with
        // the clock.
        const qint64 due = qRound64(steps.at(i).at * 1000);
        // Never early, and at most one delay late. A step may be less than 40 ms late when the
        // wake-up for an earlier one already covers it.
        QVERIFY2(times.at(i) >= due && times.at(i) <= due + 40, qPrintable(QString::number(i)));
    }
    // 2700 ms for the last step plus a single delay of 40.
    QCOMPARE(times.last(), 2740);
}

void TestCelebrations::cutShortAppliesTheRestAtOnce()
{
    ManualClock clock;
    State reached;
    Run run(clock, milestoneSteps(false), [&](const Step &s) { apply(reached, s.change); });
    run.start();
    // By now the first flip is applied; the squares, the second flip and the leaving are still to
    // come.
    clock.advance(0.3);
    run.cutShort();
    QCOMPARE(reached, state(true, true, true, 2, 6));
    QVERIFY(run.finished());
    // Goes well past the last offset: a leftover wake-up applying a step again could move the flip
    // or the squares on.
    clock.advance(5);
    QCOMPARE(reached, state(true, true, true, 2, 6));

    // Cut short before it started: the whole sequence, once.
    State other;
    Run early(clock, saveSteps(true), [&](const Step &s) { apply(other, s.change); });
    early.cutShort();
    // Starting after the cut must not replay the steps; the flip stays at 1.
    early.start();
    clock.advance(3);
    QCOMPARE(other, state(true, false, true, 1, 0));
}

void TestCelebrations::curvesOfEachChange()
{
    const QList<Step> save = saveSteps(false);
    QCOMPARE(save.first().motion, (Motion{Curve::springBouncy}));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(save.last().motion, (Motion{Curve::easeIn, 0.22}));
    QCOMPARE(saveSteps(true).first().motion, (Motion{Curve::easeOut, 0.18}));

    // The card step is neither first nor last, so it is found by its change. The result is
    // dereferenced unchecked: both milestone lists must contain one.
    auto cardStep = [](const QList<Step> &steps) {
        return *std::find_if(steps.begin(), steps.end(), [](const Step &s) { return s.change == Change::card; });
    };
    QCOMPARE(cardStep(milestoneSteps(false)).motion, (Motion{Curve::spring}));
    QCOMPARE(cardStep(milestoneSteps(true)).motion, (Motion{Curve::easeOut, 0.24}));
    // The large mascot pops in with the bouncy spring, reduce motion or not.
    QCOMPARE(milestoneSteps(true).first().motion, (Motion{Curve::springBouncy}));
    QCOMPARE(milestoneSteps(true).last().motion, (Motion{Curve::easeIn, 0.3}));

    // The view sees the curve before the change it animates.
    ManualClock clock;
    Celebration c(clock, std::nullopt);
    QVariantMap curveAtChange;
    // Reads the curve during the signal itself; read after start() returned, it would not show
    // which of the two was set first.
    connect(&c, &Celebration::stateChanged, &c, [&] { curveAtChange = c.mascotMotion(); });
    c.start(true);
    QCOMPARE(curveAtChange.value(u"duration"_s).toInt(), 180);
    // Passes the leaving step at 0.9 s, so the curve read last is the one for leaving: 0.22 s, or
    // 220 ms.
    clock.advance(1);
    QCOMPARE(curveAtChange.value(u"duration"_s).toInt(), 220);
    QCOMPARE(curveAtChange.value(u"curve"_s).toList().at(0).toDouble(), 0.42);
}

void TestCelebrations::saveMascotPlace_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("centre");
    // The centre lies 60 above the point, 400 - 60 = 340, and is then kept at least 44 from the
    // edges.
    QTest::addRow("in the middle") << QPointF(300, 400) << QPointF(300, 340);
    // x is cut from 790 to 756; y would be 30 - 60 = -30 and is raised to 44.
    QTest::addRow("near the top right") << QPointF(790, 30) << QPointF(800 - 44, 44);
    QTest::addRow("at the left edge") << QPointF(3, 104) << QPointF(44, 44);
    QTest::addRow("past the right edge") << QPointF(1200, 500) << QPointF(756, 440);
}

void TestCelebrations::saveMascotPlace()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, centre);
    QCOMPARE(saveMascotCentre(point, QSizeF(800, 600)), centre);
}

void TestCelebrations::saveMascotMotion()
{
    // Leaving does not clear entered, so the functions must let leaving win over it.
    const State before, in = state(true, false, false, 0, 0), out = state(true, false, true, 1, 0);
    QCOMPARE(saveMascotScale(before, false), 0.4);
    QCOMPARE(saveMascotScale(in, false), 1.0);
    QCOMPARE(saveMascotScale(out, false), 0.7);
    QCOMPARE(saveMascotOffset(before, false), 36.0);
    QCOMPARE(saveMascotOffset(in, false), 0.0);
    QCOMPARE(saveMascotOffset(out, false), 18.0);
    // Reduce motion: it only fades.
    for (const State &s : {before, in, out}) {
        QCOMPARE(saveMascotScale(s, true), 1.0);
        QCOMPARE(saveMascotOffset(s, true), 0.0);
    }
    QCOMPARE(shownOpacity(false, false), 0.0);
    QCOMPARE(shownOpacity(true, false), 1.0);
    QCOMPARE(shownOpacity(true, true), 0.0);
}

void TestCelebrations::milestoneLayout()
{
    const QSizeF size(1000, 700);
    // 196, the height from which the mascot and the card are measured.
    const double h = 0.28 * 700;
    QCOMPARE(milestoneOrigin(size), QPointF(500, h + 48));
    const State before, in = state(true, true, false, 1, 6), out = state(true, true, true, 2, 6);
    QCOMPARE(milestoneMascotOffset(before, size), h + 40);
    QCOMPARE(milestoneMascotOffset(in, size), h);
    QCOMPARE(milestoneMascotOffset(out, size), h + 24);
    QCOMPARE(milestoneMascotScale(before), 0.4);
    QCOMPARE(milestoneMascotScale(out), 0.7);
    // The card 28 below the large mascot, or 24 below H without one.
    QCOMPARE(milestoneCardOffset(in, size, false), h + milestoneMascotSize + 28);
    QCOMPARE(milestoneCardOffset(in, size, true), h + 24);
    QCOMPARE(milestoneCardOffset(before, size, false), h + 124 + 18);
    QCOMPARE(milestoneCardOffset(out, size, true), h + 24 + 12);
    QCOMPARE(milestoneCardScale(before), 0.92);
    QCOMPARE(milestoneCardScale(in), 1.0);
    // Squares pop one by one; at full size from the start with reduce motion.
    const State three = state(true, true, false, 1, 3);
    // Squares are numbered from 0: with three lit, number 2 is at full size and number 3 still
    // waits at 0.2.
    QCOMPARE(squareScale(2, three, false), 1.0);
    QCOMPARE(squareScale(3, three, false), 0.2);
    QCOMPARE(squareScale(5, before, true), 1.0);

    // The view's split: a resting place and an animated offset from it.
    ManualClock clock;
    Celebration c(clock, 12);
    c.setSize(size);
    // Made after setSize(), so it counts just the changes that the running sequence brings.
    QSignalSpy layout(&c, &Celebration::layoutChanged);
    // Only the sum is pinned, 196 + 40 + 48 = 284; how it is split between the two parts is left
    // open.
    QCOMPARE(c.mascotCentre().y() + c.mascotOffset(), h + 40 + 48);
    QCOMPARE(c.cardTop() + c.cardOffset(), h + 124 + 18);
    c.start(false);
    clock.advance(1);
    QVERIFY(layout.count() > 0);
    QCOMPARE(c.mascotCentre().y() + c.mascotOffset(), h + 48);
    QCOMPARE(c.cardTop() + c.cardOffset(), h + 124);
    QCOMPARE(c.squareScales(), QVariantList(6, 1.0));
    QCOMPARE(c.confettiCount(), 96);
    QCOMPARE(c.confettiPower(), 1.3);
    QCOMPARE(Celebration(clock, std::nullopt).confettiCount(), 48);
}

void TestCelebrations::litSquares_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("lit");
    QTest::addRow("none") << 0 << 0;
    QTest::addRow("four") << 4 << 4;
    QTest::addRow("six") << 6 << 6;
    // The row has six squares, so longer streaks light all of them and a negative number lights
    // none.
    QTest::addRow("26") << 26 << 6;
    QTest::addRow("52") << 52 << 6;
    QTest::addRow("negative") << -2 << 0;
}

void TestCelebrations::litSquares()
{
    QFETCH(int, weeks);
    QFETCH(int, lit);
    // Qualified, because inside this class the bare name means the test slot.
    QCOMPARE(Celebrations::litSquares(weeks), lit);
}

void TestCelebrations::milestoneTexts_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("line");
    QTest::addRow("1") << 1 << u"1-week streak!"_s << u"Week after week. Keep it going."_s;
    QTest::addRow("4") << 4 << u"4-week streak!"_s << u"A month of saves put to use."_s;
    QTest::addRow("12") << 12 << u"12-week streak!"_s << u"Three months running. Zib is impressed."_s;
    QTest::addRow("26") << 26 << u"26-week streak!"_s << u"Half a year of doing, not just saving."_s;
    QTest::addRow("52") << 52 << u"52-week streak!"_s << u"A whole year of saves put to use."_s;
    // Whole years beyond the first are counted, 104 / 52 = 2; 105 is no multiple of 52 and gets
    // the general line.
    QTest::addRow("104") << 104 << u"104-week streak!"_s << u"2 years running. Zib can’t stop flipping."_s;
    QTest::addRow("105") << 105 << u"105-week streak!"_s << u"Week after week. Keep it going."_s;
}

void TestCelebrations::milestoneTexts()
{
    QFETCH(int, weeks);
    QFETCH(QString, title);
    QFETCH(QString, line);
    ManualClock clock;
    const Celebration c(clock, weeks);
    QCOMPARE(c.title(), title);
    QCOMPARE(c.line(), line);
}

// Needs no display: a core application is enough for these tests.
QTEST_GUILESS_MAIN(TestCelebrations)
#include "tst_app_window_celebrations.moc"
