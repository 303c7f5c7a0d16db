// A milestone's confetti (96 pieces, power 1.3) painted into a 1240 × 800
// frame as the painted item does (clear what the pieces covered in the frame
// before and cover now, then place, turn and fade every piece's picture), at
// 60 frames a second through the whole burst, against filling the same frame
// with one colour. Median of 9 interleaved rounds, after a first pass that
// draws the pictures as the pieces first need them (timed apart). Then the burst on screen:
// an item in a shown window, counting the frames it draws while pieces fly
// and its wake-ups once the burst is over.
#include "ui/Confetti.h"
#include "ui/qml/ConfettiItem.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int width = 1240, height = 800;
constexpr int framesPerBurst = int(Confetti::spent * 60) + 1;
constexpr int rounds = 9;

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

    QImage frame(width, height, QImage::Format_ARGB32_Premultiplied);
    const QPointF origin(width * 0.5, height * 0.28 + 48);
    const double seed = 417.3;
    const int count = Confetti::milestoneBurst.count;
    const double power = Confetti::milestoneBurst.power;
    // As the item's painter node does: the area the pieces covered in the
    // frame before and cover now is cleared, then painted.
    QRectF before;
    Confetti::Sprites sprites;
    auto drawBurst = [&](double t) {
        const QRectF now = Confetti::bounds(origin, count, power, seed, t);
        const QRect dirty = (now | before).toAlignedRect() & frame.rect();
        before = now;
        if (dirty.isEmpty())
            return;
        QPainter p(&frame);
        p.setClipRect(dirty);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(dirty, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Confetti::paint(p, sprites, origin, count, power, seed, t);
    };
    auto fill = [&] {
        QPainter p(&frame);
        p.fillRect(frame.rect(), QColor(0xF0, 0x55, 0x2B));
    };

    // The first pass draws each piece's pictures as the pieces first need
    // them, as a new burst on screen does; the timed rounds reuse them.
    frame.fill(Qt::transparent);
    QElapsedTimer first;
    first.start();
    for (int i = 0; i < framesPerBurst; ++i)
        drawBurst(i / 60.0);
    const double firstMs = double(first.nsecsElapsed()) / 1e6 / framesPerBurst;

    std::vector<double> burstMs, fillMs, ratios, each;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < framesPerBurst; ++i) {
            QElapsedTimer one;
            one.start();
            drawBurst(i / 60.0);
            each.push_back(double(one.nsecsElapsed()) / 1e6);
        }
        const double burst = double(timer.nsecsElapsed()) / 1e6 / framesPerBurst;
        timer.restart();
        for (int i = 0; i < framesPerBurst; ++i)
            fill();
        const double plain = double(timer.nsecsElapsed()) / 1e6 / framesPerBurst;
        burstMs.push_back(burst);
        fillMs.push_back(plain);
        ratios.push_back(burst / plain);
    }
    std::sort(each.begin(), each.end());

    // Where a frame's time goes: the clearing (the bounds of the pieces
    // worked out and that area emptied) and the pieces themselves (each
    // placed, turned, faded and drawn from its picture).
    std::vector<double> clearMs, piecesMs;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < framesPerBurst; ++i) {
            const QRectF now = Confetti::bounds(origin, count, power, seed, i / 60.0);
            const QRect dirty = now.toAlignedRect() & frame.rect();
            if (dirty.isEmpty())
                continue;
            QPainter p(&frame);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(dirty, Qt::transparent);
        }
        clearMs.push_back(double(timer.nsecsElapsed()) / 1e6 / framesPerBurst);
        timer.restart();
        for (int i = 0; i < framesPerBurst; ++i) {
            QPainter p(&frame);
            Confetti::paint(p, sprites, origin, count, power, seed, i / 60.0);
        }
        piecesMs.push_back(double(timer.nsecsElapsed()) / 1e6 / framesPerBurst);
    }

    std::printf("ratio confetti frame: %.2f (target <= 3)\n", median(ratios));
    std::printf("frame: %.3f ms median per frame (target < 4 ms), 95th percentile %.3f ms, slowest %.3f ms\n",
                median(burstMs), each[each.size() * 95 / 100], each.back());
    std::printf("fill: %.3f ms per %d x %d frame; %d frames a burst\n", median(fillMs), width, height, framesPerBurst);
    std::printf("first pass, drawing the %lld pieces' pictures on the way: %.3f ms per frame\n",
                static_cast<long long>(sprites.size()), firstMs);
    std::printf("of a frame: clearing %.3f ms, the %d pieces %.3f ms (%.2f us a piece)\n", median(clearMs), count,
                median(piecesMs), median(piecesMs) * 1000 / count);

    // On screen: frames while the pieces fly, wake-ups once they are gone.
    QQuickWindow window;
    window.resize(width, height);
    auto *item = new ConfettiItem(window.contentItem());
    item->setSize(QSizeF(width, height));
    item->setOrigin(origin);
    item->setCount(Confetti::milestoneBurst.count);
    item->setPower(Confetti::milestoneBurst.power);
    int flying = 0, idle = 0;
    QObject::connect(item, &ConfettiItem::timeChanged, item, [&] {
        if (item->time() < Confetti::spent)
            ++flying;
        else
            ++idle;
    });
    window.show();
    QElapsedTimer shown;
    shown.start();
    QEventLoop loop;
    QTimer::singleShot(4000, &loop, &QEventLoop::quit);
    loop.exec();
    // The one frame that finds the burst over is the last: it draws nothing.
    std::printf("idle wake-ups after the burst: %d in %.1f s (target 0; the first empty frame counted apart)\n",
                std::max(0, idle - 1), double(shown.elapsed()) / 1000 - Confetti::spent);
    std::printf("frames drawn while pieces fly: %d in %.2f s; clock still waking: %s\n", flying, Confetti::spent,
                item->ticking() ? "yes" : "no");
    return 0;
}
