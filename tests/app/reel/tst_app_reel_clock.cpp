// The reel's clock as numbers: reel time from the clock, chapters, captions,
// stepped frames, stage scale, the mock window's envelopes, clocks and
// sidebar; and the clock object's modes on a manual time source.
#include "app/reel/MiniWindowSchedule.h"
#include "app/reel/ReelTime.h"
#include "app/reel/qml/ReelClock.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Reel;

namespace {
// Pins the arithmetic that turns a clock reading into what the reel shows: a loop of 15 seconds
// with three chapters of 5 seconds. The table-driven slots feed plain functions with times, among
// them times outside the loop and ones that are not finite, and compare worked values. The last
// slot drives a ReelClock from a variable it advances by hand, calling refresh() after each step
// because nothing ticks without a window. It is one sequence in which each mode change builds on
// the time already passed, so its steps cannot be reordered.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A NaN makes the comparison false, so such a result fails the test. The tolerance is absolute,
// which also works around zero, where QCOMPARE's relative comparison leaves no room.
bool close(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}
} // namespace

class TestReelClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reelTimeFolds_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("expected");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("inside") << 7.25 << 7.25;
        QTest::newRow("second loop") << 16.0 << 1.0;
        QTest::newRow("whole loops") << 30.0 << 0.0;
        // Times before the origin fold upwards into the loop: -1 + 15 = 14, and -15.5 + 30 = 14.5.
        QTest::newRow("clock set back") << -1.0 << 14.0;
        QTest::newRow("far back") << -15.5 << 14.5;
        // In doubles -1e-17 + 15 rounds to exactly 15, which is outside the loop, so the result
        // has to be 0.
        QTest::newRow("tiny negative stays below 15") << -1e-17 << 0.0;
        QTest::newRow("not a number") << notANumber << 0.0;
        QTest::newRow("infinite") << inf << 0.0;
    }
    void reelTimeFolds()
    {
        QFETCH(double, elapsed);
        QFETCH(double, expected);
        const double t = reelTime(elapsed);
        QVERIFY2(close(t, expected, 1e-9), qPrintable(QString::number(t)));
        // The tolerance above would let a value just below 0 pass; this holds the half-open range
        // exactly.
        QVERIFY(t >= 0 && t < 15);
    }

    void chaptersAndStillTimes_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<double>("still");
        QTest::newRow("0") << 0.0 << 0 << 0.0;
        QTest::newRow("4.999") << 4.999 << 0 << 4.999;
        QTest::newRow("5") << 5.0 << 1 << 5.0;
        QTest::newRow("14.9") << 14.9 << 2 << 14.9;
        // Neither function folds: times past the end stay in the last chapter, negative ones in
        // the first, and the still time comes back as given.
        QTest::newRow("beyond the loop") << 40.0 << 2 << 40.0;
        QTest::newRow("negative") << -3.0 << 0 << -3.0;
        QTest::newRow("not a number") << notANumber << 0 << 0.0;
        QTest::newRow("infinite") << inf << 0 << 0.0;
        // Finite, so the chapter is still the last one, but as a still time it is too large and
        // becomes 0.
        QTest::newRow("astronomical") << 1e300 << 2 << 0.0;
    }
    void chaptersAndStillTimes()
    {
        QFETCH(double, t);
        QFETCH(int, chapter);
        QFETCH(double, still);
        QCOMPARE(chapterAt(t), chapter);
        QCOMPARE(stillTime(t), still);
    }

    void chapterTexts()
    {
        QCOMPARE(chapters()[0].title, QStringLiteral("Save from any app"));
        QCOMPARE(chapters()[0].line, QStringLiteral("Press Ctrl+Alt+K anywhere, paste a link, and Zib keeps it."));
        QCOMPARE(chapters()[1].title, QStringLiteral("Zib brings it back"));
        QCOMPARE(chapters()[2].line, QStringLiteral("Sort saves into projects and share them with friends."));
    }

    // Visibility in sixtieths, progress in sixty-eighths.
    void caption_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("fill");
        QTest::newRow("loop start") << 0.0 << QList{59, 0, 0} << QList{0, 0, 0};
        // Progress is rounded to whole steps: 4.45 / 5 × 68 = 60.52 gives 61. The tolerance of
        // 1e-12 would refuse the unrounded 0.89, as 61 / 68 is about 0.897.
        QTest::newRow("still frame of chapter 0") << 4.45 << QList{60, 0, 0} << QList{61, 0, 0};
        QTest::newRow("text gone") << 4.76 << QList{0, 0, 0} << QList{65, 0, 0};
        QTest::newRow("chapter 1 starts") << 5.0 << QList{0, 59, 0} << QList{68, 0, 0};
        QTest::newRow("middle of chapter 1") << 7.5 << QList{0, 60, 0} << QList{68, 34, 0};
        QTest::newRow("chapter 2 starts") << 10.0 << QList{0, 0, 59} << QList{68, 68, 0};
        // The first caption fades in ahead of the wrap, which is why it already stands at 59 when
        // the loop starts.
        QTest::newRow("before the wrap") << 14.9 << QList{47, 0, 0} << QList{68, 68, 67};
        // Visibility folds, progress does not: 22.5 shows the text of 7.5 but has every bar full.
        // Likewise -0.1 shows the text of 14.9 with every bar empty.
        QTest::newRow("still time past the loop") << 22.5 << QList{0, 60, 0} << QList{68, 68, 68};
        QTest::newRow("negative still time") << -0.1 << QList{47, 0, 0} << QList{0, 0, 0};
        QTest::newRow("not a number") << notANumber << QList{0, 0, 0} << QList{0, 0, 0};
    }
    void caption()
    {
        QFETCH(double, t);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, fill);
        const Caption c = captionAt(t);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(close(c.shown[size_t(i)], shown[i] / 60.0, 1e-12),
                     qPrintable(QStringLiteral("shown %1: %2").arg(i).arg(c.shown[size_t(i)] * 60)));
            QVERIFY2(close(c.fill[size_t(i)], fill[i] / 68.0, 1e-12),
                     qPrintable(QStringLiteral("fill %1: %2").arg(i).arg(c.fill[size_t(i)] * 68)));
        }
    }

    // Most frames of a second leave the caption as it was, so it is not redrawn.
    void captionChangesRarely()
    {
        int changes = 0;
        Caption last = captionAt(1.0);
        for (int frame = 1; frame <= 60; ++frame) {
            const Caption c = captionAt(1.0 + frame / 60.0);
            changes += c == last ? 0 : 1;
            last = c;
        }
        // A bar gains 68 steps in 5 seconds, or 13.6 a second. From t = 1 to t = 2 it goes from
        // step 14 to step 27, 13 changes, so the limit leaves room for one more.
        QVERIFY2(changes <= 14, qPrintable(QString::number(changes)));
    }

    void stageScale_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("scale");
        QTest::newRow("1000 × 800: upper bound") << 1000.0 << 800.0 << 1.3;
        // This row and the next two fit (h - 170) / 460: 530 / 460 = 1.152, 470 / 460 = 1.022 and
        // 330 / 460 = 0.717. The rows around them show the limits 1.3 and 0.4.
        QTest::newRow("900 × 700") << 900.0 << 700.0 << 1.152;
        QTest::newRow("760 × 640") << 760.0 << 640.0 << 1.022;
        QTest::newRow("600 × 500") << 600.0 << 500.0 << 0.717;
        QTest::newRow("400 × 300: lower bound") << 400.0 << 300.0 << 0.4;
        QTest::newRow("nothing offered") << 0.0 << 0.0 << 0.4;
    }
    void stageScale()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, scale);
        // The namespace has to be named, because this slot hides the function of the same name.
        QVERIFY2(close(Reel::stageScale(w, h), scale, 0.0006), qPrintable(QString::number(Reel::stageScale(w, h))));
    }

    void stepped_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("next");
        QTest::newRow("first") << 0.0 << 0 << 4.45 << 5.0;
        QTest::newRow("just before the second") << 4.99 << 0 << 4.45 << 5.0;
        QTest::newRow("second") << 5.1 << 1 << 9.45 << 10.0;
        QTest::newRow("third") << 12.0 << 2 << 14.45 << 15.0;
        // The time is folded and lies 4.45 seconds into the chapter; next is not folded but counts
        // as elapsed does. So 15.2 gives the still of chapter 0 and a change due at 20.
        QTest::newRow("round again") << 15.2 << 0 << 4.45 << 20.0;
        // -2 folds to 13, in the third chapter, which ends when elapsed reaches 0.
        QTest::newRow("clock set back") << -2.0 << 2 << 14.45 << 0.0;
    }
    void stepped()
    {
        QFETCH(double, elapsed);
        QFETCH(int, chapter);
        QFETCH(double, time);
        QFETCH(double, next);
        const Step s = steppedAt(elapsed);
        QCOMPARE(s.chapter, chapter);
        QVERIFY(close(s.time, time, 1e-12));
        QVERIFY(close(s.next, next, 1e-12));
    }

    void crossFade()
    {
        QCOMPARE(crossFadeAt(-1), 0.0);
        QCOMPARE(crossFadeAt(0), 0.0);
        // The fade takes 0.6 seconds and is half done in the middle; a negative age counts as not
        // begun.
        QVERIFY(close(crossFadeAt(0.3), 0.5, 1e-12));
        QCOMPARE(crossFadeAt(0.6), 1.0);
    }

    void envelopes_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("library");
        QTest::addColumn<double>("digest");
        QTest::addColumn<double>("projects");
        QTest::newRow("0") << 0.0 << 1.0 << 0.0 << 0.0;
        // The leaving part fits a straight fall over 0.28 seconds: 1 - 0.2 / 0.28 = 0.2857. The
        // entering part follows another curve, and the same pair of values returns at 10.2 for the
        // next change.
        QTest::newRow("5.2 cross-fade") << 5.2 << 0.2857 << 0.5409 << 0.0;
        QTest::newRow("5.28 library gone") << 5.28 << 0.0 << 0.8400 << 0.0;
        QTest::newRow("7.5") << 7.5 << 0.0 << 1.0 << 0.0;
        QTest::newRow("10.2") << 10.2 << 0.0 << 0.2857 << 0.5409;
        // This change starts before the wrap: 0.2857 fits a fade begun at 14.5, and library is
        // back at 1 before the loop restarts.
        QTest::newRow("14.7 wrap cross-fade") << 14.7 << 0.6356 << 0.0 << 0.2857;
        QTest::newRow("14.95") << 14.95 << 1.0 << 0.0 << 0.0;
    }
    void envelopes()
    {
        QFETCH(double, t);
        QFETCH(double, library);
        QFETCH(double, digest);
        QFETCH(double, projects);
        const Envelopes e = envelopesAt(t);
        QVERIFY2(close(e.library, library, 5e-4), qPrintable(QString::number(e.library)));
        QVERIFY2(close(e.digest, digest, 5e-4), qPrintable(QString::number(e.digest)));
        QVERIFY2(close(e.projects, projects, 5e-4), qPrintable(QString::number(e.projects)));
        // The sink goes from 8 when hidden to 0 when fully shown. The factor also scales the
        // error: 5e-4 × 8 = 4e-3, hence the wider tolerance.
        QVERIFY(close(sinkOf(e.library), (1 - library) * 8, 5e-3));
    }

    void chapterClocks()
    {
        const ChapterClocks start = clocksAt(0);
        QCOMPARE(start.libraryScene, 3.3);
        QCOMPARE(start.captureLayer, 0.25);
        // Fading back in before the wrap, the library chapter shows its opening state.
        const ChapterClocks wrap = clocksAt(14.7);
        QCOMPARE(wrap.libraryScene, 3.3);
        QCOMPARE(wrap.captureLayer, 0.25);
        // The chapter began 4.7 seconds earlier, yet its scene stands at 4 and its layer at 4.3.
        QCOMPARE(wrap.projectsScene, 4.0);
        QVERIFY(close(wrap.projectsLayer, 4.3, 1e-12));
        // Both clocks count from the chapter's start, 7 - 5 = 2, but within limits: at 5.0 the
        // layer already stands at 0.85, and at 9.9 the scene stands at 3.05 with 4.9 seconds gone.
        const ChapterClocks digest = clocksAt(7.0);
        QCOMPARE(digest.digestScene, 2.0);
        QCOMPARE(digest.digestLayer, 2.0);
        QCOMPARE(clocksAt(5.0).digestLayer, 0.85);
        QCOMPARE(clocksAt(9.9).digestScene, 3.05);
        QCOMPARE(clocksAt(notANumber).captureLayer, 0.25);
    }

    void puck_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("puck");
        // The resting places are 30 apart: 66 for Library, 96 for Projects, 126 for Digest. The
        // chapters visit Digest before Projects, so the first move passes over the middle row.
        QTest::newRow("library") << 2.0 << 66.0;
        QTest::newRow("5.2") << 5.2 << 120.8;
        QTest::newRow("5.28 overshoot") << 5.28 << 126.7;
        QTest::newRow("5.3") << 5.3 << 127.3;
        QTest::newRow("5.5 on Digest") << 5.5 << 126.0;
        QTest::newRow("12 on Projects") << 12.0 << 96.0;
        QTest::newRow("14.7") << 14.7 << 67.4;
        QTest::newRow("14.8 undershoot") << 14.8 << 65.1;
    }
    void puck()
    {
        QFETCH(double, t);
        QFETCH(double, puck);
        QVERIFY2(close(sidebarAt(t).puck, puck, 0.06), qPrintable(QString::number(sidebarAt(t).puck)));
    }

    void sidebarValues()
    {
        // The glow is a short pulse: none at 0.5, full at 0.85, gone by 1.1.
        QVERIFY(close(sidebarAt(0.85).saveGlow, 1, 1e-9));
        QVERIFY(close(sidebarAt(1.1).saveGlow, 0, 1e-9));
        QCOMPARE(sidebarAt(0.5).saveGlow, 0.0);
        QVERIFY(!sidebarAt(7.54).bought);
        QVERIFY(sidebarAt(7.55).bought);
        // The puck on "Library": that row fully under it, "Projects" out of reach.
        QCOMPARE(closeness(66, 0), 1.0);
        QCOMPARE(closeness(66, 1), 0.0);
        // The digest badge shows again once the puck is 26 pt away (about 10.2 s).
        QVERIFY(closeness(sidebarAt(10.1).puck, 2) > 0);
        // Row 2 is Digest at 126, so its closeness ends once the puck is down to 126 - 26 = 100 on
        // its way to 96.
        QCOMPARE(closeness(sidebarAt(10.25).puck, 2), 0.0);
    }

    // The clock object on a manual source: modes, jumps, and no ticking without a window.
    void clockModes()
    {
        // The source reads this variable by reference, so adding to it moves time for the clock.
        // It is declared first and thus outlives the clock. 1000 becomes the origin, so the reel
        // time starts at 0.
        double now = 1000;
        ReelClock clock;
        clock.setSource([&now] { return now; });
        QCOMPARE(clock.mode(), QStringLiteral("running"));
        QCOMPARE(clock.time(), 0.0);
        QVERIFY(!clock.ticking()); // no window: nothing ticks

        now += 16.5;
        clock.refresh();
        QVERIFY(close(clock.time(), 1.5, 1e-9));

        // A jump to the third chapter makes the reel time 10 at once.
        QSignalSpy captions(&clock, &ReelClock::captionChanged);
        // The jump shifts the origin, not the source: with now at 1016.5, a reel time of 10 puts
        // it at 1006.5, and later elapsed times count from there.
        clock.jump(2);
        QVERIFY(close(clock.time(), 10, 1e-9));
        QCOMPARE(clock.fill(), (QList<qreal>{1, 1, 0}));
        QCOMPARE(clock.shown()[2], 59 / 60.0);
        QCOMPARE(clock.captionText(), chapters()[2].title + QStringLiteral(". ") + chapters()[2].line);
        // Bars, visibility and text all change, yet one signal covers them.
        QCOMPARE(captions.count(), 1);
        clock.jump(7); // no such chapter
        QVERIFY(close(clock.time(), 10, 1e-9));

        // Reduce motion: the still frame of the running chapter, then a cross-fade.
        clock.setReduceMotion(true);
        QCOMPARE(clock.mode(), QStringLiteral("stepped"));
        QVERIFY(close(clock.time(), 14.45, 1e-9));
        // Entering this mode shows the still frame at once, without a cross-fade.
        QCOMPARE(clock.fade(), 1.0);
        // Elapsed goes from 10 to 15, into the first chapter again. The old still becomes the
        // previous time and the fade starts from 0.
        now += 5;
        clock.refresh();
        QVERIFY(close(clock.time(), 4.45, 1e-9));
        QVERIFY(close(clock.previousTime(), 14.45, 1e-9));
        QCOMPARE(clock.fade(), 0.0);
        now += 0.3;
        clock.refresh();
        QVERIFY(close(clock.fade(), 0.5, 1e-9));
        now += 0.3;
        clock.refresh();
        QCOMPARE(clock.fade(), 1.0);

        // A still time wins over both and stays put.
        clock.setFixedTime(7.5);
        QCOMPARE(clock.mode(), QStringLiteral("still"));
        QCOMPARE(clock.time(), 7.5);
        QCOMPARE(clock.fill(), (QList<qreal>{1, 0.5, 0}));
        now += 3;
        clock.refresh();
        QCOMPARE(clock.time(), 7.5);
        // An infinite still time is not ignored: the mode stays and the time becomes 0.
        clock.setFixedTime(QVariant::fromValue(inf));
        QCOMPARE(clock.time(), 0.0);

        // Back to running: the origin kept, the wall-clock time shown.
        clock.setFixedTime(QVariant());
        clock.setReduceMotion(false);
        QCOMPARE(clock.mode(), QStringLiteral("running"));
        // 18.6 seconds since the moved origin, so 3.6 into the loop: time went on while the still
        // frame was shown.
        QVERIFY(close(clock.time(), reelTime(10 + 5 + 0.6 + 3), 1e-9));
    }
};

QTEST_MAIN(TestReelClock)
#include "tst_app_reel_clock.moc"
