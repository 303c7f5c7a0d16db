// The stage drawn frame after frame into its kept image, as the view draws
// it (only what changes is written, nothing is cleared whole): every frame
// of the loop the same as one drawn into an image the painter knows nothing
// of, so no frame keeps a pixel of the one before.
#include "app/reel/ReelPainter.h"
#include "app/reel/ReelTime.h"
#include "app/reel/qml/ReelStage.h"
#include "design/LurraFonts.h"

#include <QtTest>

#include <cmath>

class TestReelFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LurraFonts::registerFonts(); }

    void keptFramesMatchFreshOnes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("dark");
        QTest::newRow("sign-in size") << Reel::stageScale(820, 800) << false;
        QTest::newRow("twice, dark") << 2.0 << true;
    }
    void keptFramesMatchFreshOnes()
    {
        QFETCH(double, scale);
        QFETCH(bool, dark);
        const double m = ReelPainter::margin;
        const QSize size(int(std::ceil((Reel::windowWidth + 2 * m) * scale)),
                         int(std::ceil((Reel::windowHeight + 2 * m) * scale)));
        auto frame = [&size] {
            QImage image(size, ReelStage::frameFormat);
            image.fill(0);
            return image;
        };
        ReelPainter kept;
        ReelPainter fresh;
        QImage keptFrame = frame();
        // Two images in turn, each cleared: to the painter, each frame is
        // drawn into an image it knows nothing of.
        QImage freshFrames[2] = {frame(), frame()};
        // Every fifth frame of the loop at 60 a second, and the wrap.
        for (int i = 0; i <= 905; i += 5) {
            const double t = Reel::reelTime(i / 60.0);
            kept.paintStageInto(keptFrame, scale, t, dark);
            QImage &freshFrame = freshFrames[(i / 5) % 2];
            freshFrame.fill(0);
            fresh.paintStageInto(freshFrame, scale, t, dark);
            QVERIFY2(keptFrame == freshFrame, qPrintable(QStringLiteral("t = %1").arg(t)));
        }
    }
};

QTEST_MAIN(TestReelFrames)
#include "tst_app_reel_frames.moc"
