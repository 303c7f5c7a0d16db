// One frame of the demo reel at the sign-in screen's size: computing and
// drawing the stage (the mock window at one reel time) as the view's stage
// item does, into its kept frame of the texture's byte order over the frame
// before, against drawing the reel's static background (the dotted paper of
// the whole reel area) into a picture of the same area. Frames step through
// the whole 15-second loop at 60 a second, so every chapter, cross-fade and
// burst is in the mix. Median of 7 interleaved rounds.
#include "app/reel/ReelPainter.h"
#include "app/reel/ReelTime.h"
#include "app/reel/qml/ReelStage.h"
#include "design/LurraFonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int framesPerLoop = 900; // 15 s at 60 a second
constexpr int rounds = 7;
// The reel's share of the sign-in screen at its first size (1240 × 800, the card 420 wide).
constexpr double reelWidth = 820, reelHeight = 800;

// The time this thread has run, in ms: unlike the clock on the wall, it leaves
// out the time other work on a busy machine takes the processor away.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    LurraFonts::registerFonts();

    const double scale = Reel::stageScale(reelWidth, reelHeight);
    const double m = ReelPainter::margin;
    // The item's own size in pixels, at one pixel to the point of the screen.
    QImage stage(QSize(int(std::ceil((Reel::windowWidth + 2 * m) * scale)),
                       int(std::ceil((Reel::windowHeight + 2 * m) * scale))),
                 ReelStage::frameFormat);
    QImage backdrop(QSize(int(reelWidth), int(reelHeight)), QImage::Format_ARGB32_Premultiplied);
    ReelPainter painter;

    auto drawFrame = [&](double t) { painter.paintStageInto(stage, scale, t, false); };
    auto drawBackdrop = [&] {
        QPainter p(&backdrop);
        ReelPainter::paintBackdrop(p, reelWidth, reelHeight, false);
    };

    // One loop first, so the caches hold what every later frame reuses.
    for (int i = 0; i < framesPerLoop; ++i)
        drawFrame(i / 60.0);

    std::vector<double> frameMs, frameCpuMs, backdropMs, ratios;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadMs();
        for (int i = 0; i < framesPerLoop; ++i)
            drawFrame(i / 60.0);
        const double frame = double(timer.nsecsElapsed()) / 1e6 / framesPerLoop;
        frameCpuMs.push_back((threadMs() - cpu) / framesPerLoop);
        timer.restart();
        for (int i = 0; i < framesPerLoop; ++i)
            drawBackdrop();
        const double still = double(timer.nsecsElapsed()) / 1e6 / framesPerLoop;
        frameMs.push_back(frame);
        backdropMs.push_back(still);
        ratios.push_back(frame / still);
    }

    // The slowest frames: the worst second of the loop.
    std::vector<double> each;
    for (int i = 0; i < framesPerLoop; ++i) {
        QElapsedTimer timer;
        timer.start();
        drawFrame(i / 60.0);
        each.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(each.begin(), each.end());

    std::printf("ratio reel frame: %.2f (target <= 4)\n", median(ratios));
    std::printf("frame: %.3f ms median per frame (target < 4 ms), 95th percentile %.3f ms, slowest %.3f ms\n",
                median(frameMs), each[each.size() * 95 / 100], each.back());
    std::printf("frame: %.3f ms median of this thread's own time per frame\n", median(frameCpuMs));
    std::printf("static background: %.3f ms per frame (%.0f x %.0f pt); stage %d x %d px at scale %.3f\n",
                median(backdropMs), reelWidth, reelHeight, stage.width(), stage.height(), scale);
    return 0;
}
