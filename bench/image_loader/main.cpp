// 200 pictures of 2048 pixels turned into 300-pixel thumbnails through the
// picture loader (download from a loopback server, scaled decoding, cache),
// against bare scaled decoding of the same bytes with QImageReader on the same
// thread pool. Prints the ratio of the medians and the peak memory.
#include "LoopbackServer.h"
#include "ui/ImageLoader.h"

#include <QBuffer>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int pictures = 200;
// The 200 requests cycle through these by i % distinct, so each picture's bytes are decoded ten
// times per round on either side.
constexpr int distinct = 20;
constexpr int side = 2048;
constexpr int thumb = 300;
constexpr int rounds = 5;

// A photograph-like picture: soft gradients, shapes and grain, so that the
// JPEG is about as large and as slow to decode as a real one.
QByteArray picture(int seed)
{
    // A fixed seed per picture gives the same gradients, shapes and grain in every run.
    QRandomGenerator random(quint32(seed) * 7919u + 1);
    QImage image(side, side * 3 / 4, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 90, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 140, 120));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(255), random.bounded(255), 140));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(random.bounded(side), random.bounded(side)), random.bounded(40, 400),
                      random.bounded(40, 300));
    }
    // The painter has to let go of the image before its rows are written directly.
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One offset from -12 to 11 for all three channels, so the grain changes brightness
            // more than hue. The clamp matters because qRgb keeps only the low eight bits: 250 +
            // 11 would wrap round to 5.
            const int n = int(random.bounded(24)) - 12;
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                          std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    writer.write(image);
    return bytes;
}

QImage bareDecode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The longer side becomes thumb: 2048 x 1536 gives f of about 0.146 and a size of 300 x 225.
    // Setting the size before read() lets the JPEG decoder scale while it decodes.
    const double f = double(thumb) / std::max(size.width(), size.height());
    reader.setScaledSize(QSize(qRound(size.width() * f), qRound(size.height() * f)));
    return reader.read();
}

// Sorts its own copy, so the caller's list keeps its order. Needs at least one value; of five it
// takes index 2, of an even number the upper middle one.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The kernel's high-water mark of resident memory, in kB, or -1 where it can't be read.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());

    std::fprintf(stderr, "making %d pictures…\n", distinct);
    QList<QByteArray> bytes;
    qint64 total = 0;
    for (int i = 0; i < distinct; ++i) {
        bytes << picture(i);
        total += bytes.last().size();
    }

    // The server answers on its own thread.
    QThread serverThread;
    LoopbackServer server;
    server.moveToThread(&serverThread);
    serverThread.start();
    bool listening = false;
    // Sockets belong to the thread that creates them, so listen() runs on the server's thread. The
    // blocking call returns only once listening has been set.
    QMetaObject::invokeMethod(
        &server, [&] { listening = server.listen(); }, Qt::BlockingQueuedConnection);
    if (!listening)
        return 1;

    QList<double> bareMs, loaderMs;
    int round = 0;
    for (; round < rounds; ++round) {
        // Bare: every picture's scaled decode queued on the pool at once.
        QElapsedTimer timer;
        timer.start();
        QList<QFuture<QImage>> futures;
        for (int i = 0; i < pictures; ++i)
            futures << QtConcurrent::run(&pool, &bareDecode, bytes[i % distinct]);
        for (auto &f : futures)
            f.waitForFinished();
        bareMs << timer.nsecsElapsed() / 1e6;
        // The pictures are wider than high, so a right decode is exactly thumb wide. The check
        // comes after the time is taken.
        if (futures.first().result().width() != thumb)
            return 1;

        // Through a fresh loader (empty cache): 200 requests at once.
        QList<QUrl> urls;
        for (int i = 0; i < pictures; ++i) {
            // Round and index make every address different, so pictures with equal bytes still
            // count as separate requests.
            const QString path = QStringLiteral("/r%1/p%2.jpg").arg(round).arg(i);
            server.route(path, LoopbackServer::Reply{200, "image/jpeg", bytes[i % distinct]});
            urls << server.url(path);
        }
        ImageLoader loader(&pool);
        int done = 0, ok = 0;
        QEventLoop loop;
        // Restarted here so that adding the routes and building the loader are not counted.
        timer.restart();
        // The coroutines reach the captured variables through this lambda object, so it must
        // outlive them; url is taken by value and lives in each coroutine's own frame.
        auto ask = [&](QUrl url) -> QCoro::Task<> {
            const auto image = co_await loader.image(url, thumb, false);
            ok += image && image->width() == thumb ? 1 : 0;
            // Failed pictures count as done too, otherwise one failure would keep the loop running
            // for good.
            if (++done == pictures)
                loop.quit();
        };
        std::vector<QCoro::Task<>> tasks;
        for (const QUrl &url : urls)
            tasks.push_back(ask(url));
        // If every task finished while being started, quit() has already been called without
        // effect and exec() would never return.
        if (done < pictures)
            loop.exec();
        loaderMs << timer.nsecsElapsed() / 1e6;
        // A failed load may end early and flatter the loader's time, so a round counts only when
        // every picture arrived.
        if (ok != pictures) {
            std::fprintf(stderr, "only %d of %d pictures loaded\n", ok, pictures);
            return 1;
        }
    }

    const double ratio = median(loaderMs) / median(bareMs);
    std::printf("ratio image loader vs bare scaled decoding: %.2f (target <= 1.2)\n", ratio);
    std::printf("pictures: %d of %dx%d (%.0f KB each on average) to %d px, %d threads, median of %d rounds\n", pictures,
                side, side * 3 / 4, total / 1024.0 / distinct, thumb, pool.maxThreadCount(), rounds);
    std::printf("loader: %.1f ms   bare: %.1f ms\n", median(loaderMs), median(bareMs));
    // Covers the whole process: the source pictures, the server and the bare decodes as well as
    // the loader.
    std::printf("peak memory: %.1f MB\n", peakKb() / 1024.0);

    // A QThread must have finished before it is destroyed.
    serverThread.quit();
    serverThread.wait();
    return 0;
}
