// Work kept for after the first frame: at once when nothing holds it, in
// order at the release, never for an object already gone.
#include "platform/AfterFirstFrame.h"

#include <QStringList>
#include <QTest>

#include <memory>

class TestAfterFirstFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { afterFirstFrame::release(); }

    void runsAtOnceWhenNotHeld()
    {
        QObject context;
        int runs = 0;
        afterFirstFrame::run(&context, [&runs] { ++runs; });
        QCOMPARE(runs, 1);
    }

    void keepsWorkUntilReleasedInOrder()
    {
        QObject context;
        QStringList done;
        afterFirstFrame::hold();
        afterFirstFrame::run(&context, [&done] { done << "first"; });
        afterFirstFrame::run(&context, [&done] {
            done << "second";
            // Work added at the release runs at once.
            afterFirstFrame::run(nullptr, [&done] { done << "added"; });
        });
        QVERIFY(done.isEmpty());
        QVERIFY(afterFirstFrame::isHeld());
        afterFirstFrame::release();
        QCOMPARE(done, QStringList({"first", "second", "added"}));
        QVERIFY(!afterFirstFrame::isHeld());
        // A second release has nothing left to run.
        afterFirstFrame::release();
        QCOMPARE(done.size(), 3);
    }

    void skipsWorkOfObjectsGone()
    {
        int runs = 0;
        auto context = std::make_unique<QObject>();
        afterFirstFrame::hold();
        afterFirstFrame::run(context.get(), [&runs] { ++runs; });
        context.reset();
        afterFirstFrame::release();
        QCOMPARE(runs, 0);
    }
};

QTEST_GUILESS_MAIN(TestAfterFirstFrame)
#include "tst_platform_afterfirstframe.moc"
