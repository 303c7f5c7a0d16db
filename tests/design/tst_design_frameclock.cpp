// Animated items wake only when their picture changes: every frame while
// something moves, once for the mascot's next blink, never while off screen
// or under reduce motion.
#include "design/Appearance.h"
#include "design/qml/FrameClock.h"
#include "design/qml/IllustrationView.h"
#include "design/qml/MovingNode.h"
#include "design/qml/ZibItem.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>
#include <limits>

class TestFrameClock : public QObject
{
    Q_OBJECT

    double m_now = 1000; // the test's own clock, in seconds

    FrameClock::Source source()
    {
        return [this] { return m_now; };
    }

    static std::optional<int> wakeOf(QQuickItem *item) { return item->findChild<FrameClock *>()->wakeIn(); }

private Q_SLOTS:
    void init() { Appearance::instance()->setReduceMotionOverride(false); }
    void cleanup() { Appearance::instance()->setReduceMotionOverride(std::nullopt); }

    void wakesWhenThePictureChanges_data()
    {
        QTest::addColumn<double>("in"); // seconds until the next change; NaN: moving now
        QTest::addColumn<int>("wake"); // ms; -1: sleeps
        QTest::newRow("moving") << qQNaN() << FrameClock::frameInterval;
        QTest::newRow("still for good") << qInf() << -1;
        QTest::newRow("next blink in 4.2 s") << 4.2 << 4200;
        QTest::newRow("within a frame") << 0.0004 << 1;
        QTest::newRow("in a year") << 365 * 86400.0 << std::numeric_limits<int>::max();
    }
    void wakesWhenThePictureChanges()
    {
        QFETCH(double, in);
        QFETCH(int, wake);
        QQuickWindow window;
        QQuickItem item(window.contentItem());
        FrameClock clock(
            &item, [in](double now) { return std::isnan(in) ? now : now + in; }, source());
        window.show();
        clock.poke();
        QCOMPARE(clock.wakeIn().value_or(-1), wake);
    }

    void sleepsOffScreen()
    {
        QQuickWindow window;
        QQuickItem item(window.contentItem());
        FrameClock clock(
            &item, [](double now) { return now; }, source());
        QCOMPARE(clock.wakeIn(), std::nullopt); // the window is not shown yet
        window.show();
        QCOMPARE(clock.wakeIn(), FrameClock::frameInterval);
        item.setVisible(false);
        QCOMPARE(clock.wakeIn(), std::nullopt);
        item.setVisible(true);
        QCOMPARE(clock.wakeIn(), FrameClock::frameInterval);
        window.contentItem()->setVisible(false); // hidden with its parent
        QCOMPARE(clock.wakeIn(), std::nullopt);
        window.contentItem()->setVisible(true);
        window.hide();
        QCOMPARE(clock.wakeIn(), std::nullopt);
        window.show();
        QCOMPARE(clock.wakeIn(), FrameClock::frameInterval);
        clock.setRunning(false);
        QCOMPARE(clock.wakeIn(), std::nullopt);
        clock.setRunning(true);
        item.setParentItem(nullptr);
        QCOMPARE(clock.wakeIn(), std::nullopt);
    }

    void timeIsNowAfterSleeping()
    {
        QQuickWindow window;
        QQuickItem item(window.contentItem());
        FrameClock clock(
            &item, [](double) { return qInf(); }, source());
        window.show();
        clock.restart();
        QCOMPARE(clock.time(), 0.0);
        m_now += 2.5;
        clock.poke(); // something about the item changed while the clock slept
        QCOMPARE(clock.time(), 2.5);
    }

    void mascotWakesForItsBlinksOnly()
    {
        QQuickWindow window;
        ZibItem zib(window.contentItem());
        window.show();
        // Awake and still: the next wake is the next blink, not a frame.
        const auto wake = wakeOf(&zib);
        QVERIFY(wake);
        QVERIFY2(*wake > 1000 && *wake <= 4200, qPrintable(QString::number(*wake)));

        Appearance::instance()->setReduceMotionOverride(true);
        QCOMPARE(wakeOf(&zib), std::nullopt);
        Appearance::instance()->setReduceMotionOverride(false);
        QVERIFY(wakeOf(&zib) > FrameClock::frameInterval);

        zib.setVisible(false);
        QCOMPARE(wakeOf(&zib), std::nullopt);
        zib.setVisible(true);

        zib.setBob(true);
        QCOMPARE(wakeOf(&zib), FrameClock::frameInterval);
        zib.setBob(false);
        zib.setMood(ZibItem::Asleep);
        QCOMPARE(wakeOf(&zib), std::nullopt);
        zib.setFlip(1); // the flip plays, then it sleeps again
        QCOMPARE(wakeOf(&zib), FrameClock::frameInterval);
    }

    // A node that moves itself is brought to each frame's moment, counted
    // from the first frame it moves in; stopped, it stays where it is.
    void movingNodeFollowsItsFrames()
    {
        struct Recording : MovingNode
        {
            explicit Recording(Clock clock)
                : MovingNode(std::move(clock))
            { }
            QList<double> moments;
            void moveTo(double t) override { moments.append(t); }
        };
        Recording node(source());
        node.preprocess();
        QVERIFY(node.moments.isEmpty()); // not moving yet
        node.setMoving(true);
        m_now += 3;
        node.preprocess();
        m_now += 0.016;
        node.preprocess();
        QCOMPARE(node.moments.size(), 2);
        QCOMPARE(node.moments[0], 0.0);
        QVERIFY(qAbs(node.moments[1] - 0.016) < 1e-9);
        node.setMoving(false);
        m_now += 1;
        node.preprocess();
        QCOMPARE(node.moments.size(), 2);
        // Moving again starts over from its next frame.
        node.setMoving(true);
        m_now += 5;
        node.preprocess();
        QCOMPARE(node.moments.last(), 0.0);
    }

    void sceneMovesOnlyOnScreenWithoutReduceMotion()
    {
        QQuickWindow window;
        IllustrationView view(window.contentItem());
        view.setScene(QStringLiteral("offline"));
        window.show();
        QCOMPARE(wakeOf(&view), FrameClock::frameInterval);
        view.setVisible(false);
        QCOMPARE(wakeOf(&view), std::nullopt);
        view.setVisible(true);
        Appearance::instance()->setReduceMotionOverride(true);
        QCOMPARE(wakeOf(&view), std::nullopt);
    }
};

QTEST_MAIN(TestFrameClock)
#include "tst_design_frameclock.moc"
