// Springs and curves, the looping motions of illustrations and the mascot's
// timing, all as functions of time.
#include "design/Illustration.h"
#include "design/Spring.h"
#include "design/Zib.h"

#include <QtTest>

// Springs, looping motions and the mascot are evaluated at chosen times and compared with known
// values, so no test waits for a real clock. The first tests compare Spring's formula with the
// easing curve made from it, then loopPose is checked at telling moments of each kind of motion.
// The mascot's tests go from its still geometry through flip, landing, bob and blink to
// nextChange, which is checked against the poses that Zib::pose really gives. Times are in
// seconds, except for the spring durations in milliseconds, and upward movement is negative.
Q_DECLARE_METATYPE(SpringSpec)

using Kind = Illustration::Motion::Kind;

class TestMotion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void springCurveFollowsSpring_data()
    {
        QTest::addColumn<SpringSpec>("spec");
        QTest::addColumn<bool>("overshoots");
        QTest::newRow("spring") << Lu::Motion::spring << true;
        QTest::newRow("springSoft") << Lu::Motion::springSoft << false;
        QTest::newRow("springBouncy") << Lu::Motion::springBouncy << true;
    }
    void springCurveFollowsSpring()
    {
        QFETCH(SpringSpec, spec);
        const QEasingCurve curve = Spring::easingCurve(spec);
        // durationMs is in milliseconds while Spring::value takes seconds. Progress 0 to 1 on the
        // curve then covers the spring's whole run.
        const double total = Spring::durationMs(spec) / 1000.0;
        double peak = 0;
        for (int i = 0; i <= 100; ++i) {
            const double p = i / 100.0;
            const double expected = Spring::value(spec, p * total);
            const double actual = curve.valueForProgress(p);
            QVERIFY2(qAbs(actual - expected) < 0.01,
                     qPrintable(QStringLiteral("at %1: %2 vs %3").arg(p).arg(actual).arg(expected)));
            peak = std::max(peak, actual);
        }
        // The ends must be exact although the spring itself is only close to 1 when it settles;
        // otherwise an animation would stop slightly off its target.
        QCOMPARE(curve.valueForProgress(0), 0.0);
        QCOMPARE(curve.valueForProgress(1), 1.0);
        QFETCH(bool, overshoots);
        // The margin of 0.001 keeps rounding and the remainder at settling from counting as an
        // overshoot.
        QCOMPARE(peak > 1.001, overshoots);
    }

    void springSettles()
    {
        // Damping ratio ≈ 0.71 and ω0 ≈ 14.1: within 0.001 after ≈ 0.73 s.
        QVERIFY(qAbs(Spring::settleTime(Lu::Motion::spring) - 0.726) < 0.01);
        // Being near 1 at the settle time is not enough, since a spring could still swing out
        // again, so a moment half as long again is checked too. The bound is a little above 0.001
        // to allow for rounding.
        for (const SpringSpec &s : {Lu::Motion::spring, Lu::Motion::springSoft, Lu::Motion::springBouncy}) {
            const double t = Spring::settleTime(s);
            QVERIFY(qAbs(Spring::value(s, t) - 1) <= 0.0011);
            QVERIFY(qAbs(Spring::value(s, t * 1.5) - 1) <= 0.0011);
        }
        // Over-damped springs settle without overshoot.
        const SpringSpec heavy{1, 100, 40};
        // A settle time must also be found for a spring that creeps towards 1 without crossing it.
        QVERIFY(Spring::settleTime(heavy) > 0);
        for (double t = 0; t < 2; t += 0.05)
            QVERIFY(Spring::value(heavy, t) <= 1.0);
    }

    void easeCurve()
    {
        const QEasingCurve ease = Timing::ease();
        QCOMPARE(ease.valueForProgress(0), 0.0);
        QCOMPARE(ease.valueForProgress(1), 1.0);
        // (0.2, 0.8, 0.2, 1): most of the way there early.
        QVERIFY(ease.valueForProgress(0.25) > 0.75);
    }

    void loopPoses_data()
    {
        // The first five columns go into loopPose, the last five are the pose expected back. The
        // kind travels as an int and is cast back in the test, so the enum needs no metatype of
        // its own.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("by");
        QTest::addColumn<double>("period");
        QTest::addColumn<double>("delay");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        // float rises `by` and sinks back.
        QTest::newRow("float start") << int(Kind::float_) << 2.5 << 3.2 << 0.0 << 0.0 << 1.0 << 1.0 << 0.0 << 0.0
                                     << 0.0;
        // The top comes at half the period, 1.6 of 3.2 s, and dy is negative because y grows
        // downwards.
        QTest::newRow("float top") << int(Kind::float_) << 2.5 << 3.2 << 0.0 << 1.6 << 1.0 << 1.0 << 0.0 << 0.0 << -2.5;
        QTest::newRow("float back") << int(Kind::float_) << 2.5 << 3.2 << 0.0 << 3.2 << 1.0 << 1.0 << 0.0 << 0.0 << 0.0;
        // drift goes between −by and +by.
        QTest::newRow("drift start") << int(Kind::drift) << 4.0 << 4.6 << 0.0 << 0.0 << 1.0 << 1.0 << 0.0 << -4.0
                                     << 0.0;
        // Half of the 4.6 s period takes it from one end to the other, from −4 to +4.
        QTest::newRow("drift far") << int(Kind::drift) << 4.0 << 4.6 << 0.0 << 2.3 << 1.0 << 1.0 << 0.0 << 4.0 << 0.0;
        QTest::newRow("sway start") << int(Kind::sway) << 4.0 << 4.0 << 0.0 << 0.0 << 1.0 << 1.0 << -4.0 << 0.0 << 0.0;
        // A quarter of the 4 s period is halfway between −4 and +4 degrees, hence 0.
        QTest::newRow("sway middle") << int(Kind::sway) << 4.0 << 4.0 << 0.0 << 1.0 << 1.0 << 1.0 << 0.0 << 0.0 << 0.0;
        // twinkle waits small and faint during its delay.
        QTest::newRow("twinkle in delay")
            << int(Kind::twinkle) << 0.55 << 1.8 << 0.7 << 0.5 << 0.55 << 0.4 << 0.0 << 0.0 << 0.0;
        // Full size is reached half a period after the delay: 0.7 + 1.8 / 2 = 1.6 s. For this
        // kind, `by` is the smallest scale, not a distance.
        QTest::newRow("twinkle full") << int(Kind::twinkle) << 0.55 << 1.8 << 0.7 << 1.6 << 1.0 << 1.0 << 0.0 << 0.0
                                      << 0.0;
        // spin turns `by` turns per period, linearly, and starts over.
        QTest::newRow("spin quarter") << int(Kind::spin) << 1.0 << 14.0 << 0.0 << 3.5 << 1.0 << 1.0 << 90.0 << 0.0
                                      << 0.0;
        // 2.1 s is a quarter of 8.4 s; the negative `by` turns the 90 degrees the other way.
        QTest::newRow("spin backwards") << int(Kind::spin) << -1.0 << 8.4 << 0.0 << 2.1 << 1.0 << 1.0 << -90.0 << 0.0
                                        << 0.0;
        // 17.5 s is one period of 14 s plus 3.5 s, so the angle is 90 again and not 450.
        QTest::newRow("spin starts over")
            << int(Kind::spin) << 1.0 << 14.0 << 0.0 << 17.5 << 1.0 << 1.0 << 90.0 << 0.0 << 0.0;
    }
    void loopPoses()
    {
        QFETCH(int, kind);
        QFETCH(double, by);
        QFETCH(double, period);
        QFETCH(double, delay);
        QFETCH(double, t);
        const LoopPose p = loopPose(Illustration::Motion{Kind(kind), by, period, delay}, t, false);
        // The difference is absolute because many expected values are 0, where a relative
        // comparison would reject the tiny remainder a sine can leave.
        auto near = [](double a, double b) { return qAbs(a - b) < 1e-6; };
        QFETCH(double, scale);
        QFETCH(double, opacity);
        QFETCH(double, rotation);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QVERIFY2(near(p.scale, scale) && near(p.opacity, opacity) && near(p.rotation, rotation) && near(p.dx, dx)
                     && near(p.dy, dy),
                 qPrintable(QStringLiteral("s %1 o %2 r %3 d %4,%5")
                                .arg(p.scale)
                                .arg(p.opacity)
                                .arg(p.rotation)
                                .arg(p.dx)
                                .arg(p.dy)));
    }

    void reduceMotionRests()
    {
        const Illustration::Motion twinkle{Kind::twinkle, 0.55, 1.8, 0.7};
        // At 0.3 s this twinkle is still in its delay and would be small and faint, so a resting
        // pose here can only come from reduce motion.
        QCOMPARE(loopPose(twinkle, 0.3, true), LoopPose{});
        // A layer without a motion rests as well, whatever the time.
        QCOMPARE(loopPose(std::nullopt, 5, false), LoopPose{});
    }

    void offlineDotsPulseInTurn()
    {
        // The three dots share a cycle, 0.25 s apart, shrinking to half size.
        std::vector<Illustration::Motion> dots;
        // Layers are variants: get_if gives null for those that aren't shapes, and the motion is
        // optional, so both are tested before the kind is read.
        for (const auto &layer : Illustration::offline().layers) {
            const auto *shapes = std::get_if<Illustration::Shapes>(&layer);
            if (shapes && shapes->motion && shapes->motion->kind == Kind::twinkle)
                dots.push_back(*shapes->motion);
        }
        // Checked before the loop, so that a scene that lost its dots fails here instead of
        // passing with nothing compared.
        QCOMPARE(dots.size(), std::size_t(3));
        for (std::size_t i = 0; i < dots.size(); ++i) {
            QCOMPARE(dots[i].by, 0.5);
            QCOMPARE(dots[i].delay, 0.25 * double(i));
            // Each dot is at full size 0.75 s after its own delay, so the three peak at 0.75, 1.0
            // and 1.25 s.
            QCOMPARE(loopPose(dots[i], 0.25 * double(i) + 0.75, false).scale, 1.0);
        }
    }

    // ---- the mascot --------------------------------------------------------

    void eyes_data()
    {
        QTest::addColumn<int>("mood");
        QTest::addColumn<QPointF>("gaze");
        QTest::addColumn<QRectF>("left");
        QTest::addColumn<QPointF>("smile");
        // The open eye is 13.5 high from 39.5, which puts its centre at 46.25, the line the closed
        // eye below is built around.
        QTest::newRow("awake ahead") << int(Zib::Mood::awake) << QPointF(0, 0) << QRectF(29, 39.5, 10.4, 13.5)
                                     << QPointF(0, 0);
        // Shut, the eye is 2.16 high, so it starts 1.08 above the centre. Width and centre stay
        // the same, which makes it close in place instead of dropping.
        QTest::newRow("asleep shares the centre line")
            << int(Zib::Mood::asleep) << QPointF(0, 0) << QRectF(29, 46.25 - 1.08, 10.4, 2.16) << QPointF(0, 0);
        // A full gaze up and left moves the eye by 6 and 5 units, from (29, 39.5) to (23, 34.5),
        // while the smile follows by only 3.5 and 2.
        QTest::newRow("looking up left") << int(Zib::Mood::awake) << QPointF(-1, -1) << QRectF(23, 34.5, 10.4, 13.5)
                                         << QPointF(-3.5, -2);
    }
    void eyes()
    {
        QFETCH(int, mood);
        QFETCH(QPointF, gaze);
        QFETCH(QRectF, left);
        // A 100-point mascot: design units are points.
        const auto eyes = Zib::eyes(100, Zib::Mood(mood), gaze);
        auto near = [](const QRectF &a, const QRectF &b) {
            return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9 && qAbs(a.width() - b.width()) < 1e-9
                && qAbs(a.height() - b.height()) < 1e-9;
        };
        QVERIFY2(near(eyes[0], left),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(eyes[0].x())
                                .arg(eyes[0].y())
                                .arg(eyes[0].width())
                                .arg(eyes[0].height())));
        // Both eyes move together, so their distance holds for every mood and gaze in the table.
        QCOMPARE(eyes[1].x() - eyes[0].x(), 31.6);
        QTEST(Zib::smileOffset(100, gaze), "smile");
    }

    void smileWidth()
    {
        // The width doesn't simply follow the size: 3.1 at 100 points would make 0.62 at 20, yet
        // 2.0 is expected, which keeps the line visible on a small mascot.
        QCOMPARE(Zib::smileWidth(20), 2.0);
        QCOMPARE(Zib::smileWidth(100), 3.1);
    }

    void blobOutline()
    {
        const QPainterPath blob = Zib::blob(QRectF(0, 0, 100, 100));
        // The outline must touch all four sides of the rectangle it was given. boundingRect
        // measures the curve itself, while controlPointRect could reach beyond it.
        const QRectF box = blob.boundingRect();
        QVERIFY(qAbs(box.left()) < 1e-6 && qAbs(box.top()) < 1e-6);
        QVERIFY(qAbs(box.right() - 100) < 1e-6 && qAbs(box.bottom() - 100) < 1e-6);
        QVERIFY(blob.contains(QPointF(50, 99.5))); // the flat base
        QVERIFY(!blob.contains(QPointF(20, 99.5))); // rounded away at the sides
        QVERIFY(blob.contains(QPointF(1, 55))); // widest at 55
    }

    void flipJumpAndTurn()
    {
        const double size = 40;
        // Peak 0.75 · size up, 0.37 s after the change.
        QVERIFY(qAbs(Zib::flip(size, 0.37, false).y - (-30)) < 1e-9);
        // The samples cover the whole jump, to show that the height at 0.37 s is its highest point
        // and not just a point on the way. The 1e-9 allows for rounding.
        for (double t = 0; t < 0.63; t += 0.01)
            QVERIFY(Zib::flip(size, t, false).y >= -30 - 1e-9);
        // Crouches first, one anticlockwise turn over 0.61 s.
        QVERIFY(qAbs(Zib::flip(size, 0.11, false).squash - 0.8) < 1e-9);
        // The turn hasn't begun during the crouch. At 0.61 s the angle is again exactly 0, not
        // −360, so nothing has to unwind afterwards.
        QCOMPARE(Zib::flip(size, 0.14, false).rotation, 0.0);
        QVERIFY(Zib::flip(size, 0.4, false).rotation < -100);
        QCOMPARE(Zib::flip(size, 0.61, false).rotation, 0.0);
        // Settles back at rest.
        QVERIFY(qAbs(Zib::flipDuration() - 1.2) < 1e-9);
        // Both after the 1.2 s are over and before the flip has begun, the pose equals a default
        // Flip, so a caller can pass a time outside the flip without checking it first.
        QCOMPARE(Zib::flip(size, 1.25, false), Zib::Flip{});
        QCOMPARE(Zib::flip(size, -1, false), Zib::Flip{});
    }

    void flipWithReduceMotionOnlyStretches()
    {
        double peak = 0;
        // The step has to be this fine for a sample to fall on the peak within 1e-6; the loop also
        // runs past the 1.2 s of the flip, to cover the return to rest.
        for (double t = 0; t <= 1.3; t += 0.005) {
            const Zib::Flip f = Zib::flip(40, t, true);
            QCOMPARE(f.y, 0.0);
            QCOMPARE(f.rotation, 0.0);
            peak = std::max(peak, f.squash);
        }
        QVERIFY(qAbs(peak - 1.06) < 1e-6);
    }

    void landing()
    {
        Zib::Settings s;
        s.land = true;
        // The arguments are the settings, the mood at first showing, the time since then, the time
        // since a flip was asked for (nullopt for none) and reduce motion.
        const Zib::Pose start = Zib::pose(s, Zib::Mood::awake, 0, std::nullopt, false);
        // The mascot starts small, 40 points above its place and fully transparent.
        QCOMPARE(start.landScale, 0.7);
        QCOMPARE(start.landY, -40.0);
        QCOMPARE(start.landOpacity, 0.0);
        const Zib::Pose later = Zib::pose(s, Zib::Mood::awake, 3, std::nullopt, false);
        // The landing is compared loosely, as three seconds in it may still be a trace away from
        // its final place.
        QVERIFY(qAbs(later.landY) < 0.05 && qAbs(later.landScale - 1) < 0.01);
        // With reduce motion it is in place at once.
        const Zib::Pose reduced = Zib::pose(s, Zib::Mood::awake, 0, std::nullopt, true);
        QCOMPARE(reduced.landY, 0.0);
        QCOMPARE(reduced.landOpacity, 1.0);
    }

    void bobbing()
    {
        Zib::Settings s;
        s.bob = true;
        QCOMPARE(Zib::pose(s, Zib::Mood::awake, 0, std::nullopt, false).bobY, 0.0);
        // One bob lasts 2.6 s, so the highest point, 4 points up, is at 1.3 s.
        QVERIFY(qAbs(Zib::pose(s, Zib::Mood::awake, 1.3, std::nullopt, false).bobY + 4) < 1e-9);
        QVERIFY(qAbs(Zib::pose(s, Zib::Mood::awake, 2.6, std::nullopt, false).bobY) < 1e-9);
        QCOMPARE(Zib::pose(s, Zib::Mood::awake, 1.3, std::nullopt, true).bobY, 0.0);
    }

    void blinking_data()
    {
        // In both mood columns 0 is awake and 1 asleep. The mood at the start is separate because
        // it decides whether blinks happen at all, even after waking.
        QTest::addColumn<int>("moodAtStart");
        QTest::addColumn<int>("mood");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("expected");
        QTest::newRow("open while waiting") << 0 << 0 << 2.0 << 1.0;
        // A blink ends its closing at 4.32 s and opens right after, so the sample is taken a hair
        // earlier. 0.1 is the eye's height when shut, as a share of the open one.
        QTest::newRow("shut at the end of the close") << 0 << 0 << 4.32 - 1e-9 << 0.1;
        QTest::newRow("open again") << 0 << 0 << 4.32 + 0.25 << 1.0;
        QTest::newRow("second blink") << 0 << 0 << 2 * 4.32 - 1e-9 << 0.1;
        QTest::newRow("shown asleep never blinks") << 1 << 0 << 4.32 - 1e-9 << 1.0;
        QTest::newRow("asleep now: no visible blink") << 0 << 1 << 4.32 - 1e-9 << 1.0;
    }
    void blinking()
    {
        QFETCH(int, moodAtStart);
        QFETCH(int, mood);
        QFETCH(double, t);
        Zib::Settings s;
        s.mood = Zib::Mood(mood);
        const double blink = Zib::pose(s, Zib::Mood(moodAtStart), t, std::nullopt, false).blink;
        QFETCH(double, expected);
        // The samples lie just before the turning point, not on it, hence the tolerance.
        QVERIFY2(qAbs(blink - expected) < 1e-4, qPrintable(QString::number(blink)));
    }

    // When the mascot's clock must wake next: on every frame while something
    // moves, at the next blink while only blinks are to come, never otherwise.
    void nextChange_data()
    {
        QTest::addColumn<QString>("what"); // bob, sparks, land, asleep, shownAsleep or nothing
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("flipT"); // NaN: no flip asked for
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<double>("expected"); // NaN: t itself (every frame)
        // Three sentinels share the double columns. `now` and `none` are both NaN, in different
        // columns, and must be tested with qIsNaN, since NaN equals nothing, not even itself.
        const double now = qQNaN(), never = qInf(), none = qQNaN();
        const double cycle = Zib::blinkWait + Zib::blinkClose;
        QTest::newRow("awake, before the first blink") << "" << 1.0 << none << false << Zib::blinkWait;
        // 4.25 s lies between the start of the closing and its end at 4.32 s, so each frame
        // counts.
        QTest::newRow("awake, closing") << "" << 4.25 << none << false << now;
        QTest::newRow("awake, opening") << "" << cycle + 0.1 << none << false << now;
        // By 0.3 s after the cycle's end the eye is open again, and the next change is the start
        // of the second closing, one wait later.
        QTest::newRow("awake, after the blink") << "" << cycle + 0.3 << none << false << cycle + Zib::blinkWait;
        QTest::newRow("awake, reduce motion") << "" << 1.0 << none << true << never;
        QTest::newRow("asleep now") << "asleep" << 1.0 << none << false << never;
        QTest::newRow("shown asleep") << "shownAsleep" << 1.0 << none << false << never;
        QTest::newRow("bobbing") << "bob" << 10.0 << none << false << now;
        QTest::newRow("bobbing, reduce motion") << "bob" << 10.0 << none << true << never;
        QTest::newRow("sparks") << "sparks" << 10.0 << none << false << now;
        QTest::newRow("landing") << "land" << 1.0 << none << false << now;
        QTest::newRow("landed") << "land" << 3.5 << none << false << Zib::blinkWait;
        // The flip rows mostly use a sleeping mascot: without blinks to come, the flip alone
        // decides the answer.
        QTest::newRow("flip playing") << "asleep" << 5.0 << 0.5 << false << now;
        QTest::newRow("flip playing, reduce motion") << "asleep" << 5.0 << 0.1 << true << now;
        QTest::newRow("flip over, reduce motion") << "" << 5.0 << 1.5 << true << never;
        // A negative flip time means the flip is still to come: −0.5 at t = 5 starts it at 5.5,
        // which is when the clock must wake.
        QTest::newRow("flip ahead") << "asleep" << 5.0 << -0.5 << false << 5.5;
    }
    void nextChange()
    {
        QFETCH(QString, what);
        QFETCH(double, t);
        QFETCH(double, flipT);
        QFETCH(bool, reduce);
        QFETCH(double, expected);
        Zib::Settings s;
        s.bob = what == u"bob";
        s.sparks = what == u"sparks";
        s.land = what == u"land";
        s.mood = what == u"asleep" ? Zib::Mood::asleep : Zib::Mood::awake;
        const Zib::Mood atStart = what == u"shownAsleep" ? Zib::Mood::asleep : Zib::Mood::awake;
        // A table column can't hold an optional, so NaN is turned into one here.
        const std::optional<double> flip = qIsNaN(flipT) ? std::nullopt : std::optional(flipT);
        const double next = Zib::nextChange(s, atStart, t, flip, reduce);
        // In the last branch the plain == is needed for "never": infinity minus infinity is NaN,
        // so qFuzzyCompare alone would reject two equal infinities.
        if (qIsNaN(expected))
            QCOMPARE(next, t);
        else
            QVERIFY2(next == expected || qFuzzyCompare(next, expected), qPrintable(QString::number(next)));

        // Nothing it draws changes before then, and something does right after.
        const auto poseAt = [&](double at) {
            // The flip's time must move along with the clock: with t = 5 and a flip time of −0.5,
            // the pose at 5.2 is asked for with −0.3.
            return Zib::pose(s, atStart, at, flip ? std::optional(*flip + at - t) : std::nullopt, reduce);
        };
        // If nothing is ever to change, 30 s stand in for "never". If every frame counts, `until`
        // equals t and the loop has nothing to check.
        const double until = std::isfinite(next) ? next : t + 30;
        for (double at = t; at < until; at += 0.005)
            QVERIFY2(poseAt(at) == poseAt(t), qPrintable(QString::number(at)));
        // The pose is compared a little after `next`, as a movement starting there hasn't got
        // anywhere yet at that very moment.
        if (std::isfinite(next) && !s.sparks) // sparks are drawn from the time itself
            QVERIFY(!(poseAt(next + 0.02) == poseAt(t)));
    }

    void sparks()
    {
        const double size = 96; // b = 1
        auto first = [&](double t) { return Zib::sparks(size, t)[0]; };
        // The first spark's cycle begins at 0.5 s, and it must begin invisible so that the loop
        // shows no jump.
        QCOMPARE(first(0.5).scale, 0.0);
        QCOMPARE(first(0.5).opacity, 0.0);
        QCOMPARE(first(0).rect, QRectF(-10, 10, 9, 9));
        // Full size when e = 0.3: p ≈ 0.163, about 0.29 s into the cycle.
        const double pFull = 1 - std::sqrt(0.7);
        const Zib::Spark full = first(0.5 + pFull * 1.8);
        QVERIFY(qAbs(full.scale - 1) < 1e-9 && qAbs(full.opacity - 1) < 1e-9);
        // Drifts up, shrinks and fades out by the end of the cycle.
        const Zib::Spark late = first(0.5 + 1.8 - 1e-6);
        QVERIFY(late.opacity < 1e-3 && qAbs(late.scale - 0.2) < 1e-3 && qAbs(late.rise + 18) < 1e-2);
        QCOMPARE(Zib::sparks(size, 0)[1].rect, QRectF(99, 2, 7, 7));
        QCOMPARE(Zib::sparks(size, 0)[3].rect, QRectF(12, -12, 6, 6));
    }

    void sparksOnlyWithoutReduceMotion()
    {
        Zib::Settings s;
        s.sparks = true;
        QVERIFY(Zib::pose(s, Zib::Mood::awake, 1, std::nullopt, false).sparks);
        QVERIFY(!Zib::pose(s, Zib::Mood::awake, 1, std::nullopt, true).sparks);
    }
};

QTEST_MAIN(TestMotion)
#include "tst_design_motion.moc"
