// The stage drawn frame after frame into its kept image, as the view draws
// it: every frame the same as one drawn afresh, and nothing changed outside
// the part the painter says it wrote; and the tiles that show the frames,
// which take only the tiles whose pixels changed and put the frame together
// again exactly.
#include "app/reel/FrameTiles.h"
#include "app/reel/ReelPainter.h"
#include "app/reel/ReelTime.h"
#include "app/reel/qml/ReelStage.h"
#include "design/LurraFonts.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

QImage frame(QSize size, QRgb fill = 0)
{
    QImage image(size, ReelStage::frameFormat);
    image.fill(fill);
    return image;
}

// The tiles' pixels laid side by side: the frame they show.
QImage shown(const FrameTiles &tiles)
{
    QImage out = frame(tiles.frameSize());
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const FrameTiles::Tile &tile : tiles.tiles()) {
        if (!tile.pixels.isNull())
            p.drawImage(tile.rect.topLeft(), tile.pixels);
    }
    return out;
}

// The pixels of `a` and `b` that differ, as the smallest rectangle holding them.
QRect differing(const QImage &a, const QImage &b)
{
    QRect r;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const quint32 *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const quint32 *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] != lb[x])
                r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

} // namespace

class TestReelTiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LurraFonts::registerFonts(); }

    void takesOnlyWhatChanged_data()
    {
        QTest::addColumn<QRect>("paint");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QList<int>>("taken");
        QTest::addColumn<int>("cover");
        // A 100 × 70 frame in tiles of 32: four columns, three rows (the last ones cut).
        QTest::newRow("one pixel") << QRect(40, 5, 1, 1) << qRgba(0, 0, 0, 255) << QList<int>{1}
                                   << int(FrameTiles::Cover::partial);
        QTest::newRow("across four tiles")
            << QRect(30, 30, 4, 4) << qRgba(9, 9, 9, 255) << QList<int>{0, 1, 4, 5} << int(FrameTiles::Cover::partial);
        QTest::newRow("a whole tile, opaque")
            << QRect(32, 32, 32, 32) << qRgba(200, 10, 10, 255) << QList<int>{5} << int(FrameTiles::Cover::opaque);
        QTest::newRow("a cut tile at the edge, opaque")
            << QRect(96, 64, 4, 6) << qRgba(1, 2, 3, 255) << QList<int>{11} << int(FrameTiles::Cover::opaque);
        QTest::newRow("see-through") << QRect(0, 0, 32, 32) << qPremultiply(qRgba(200, 100, 0, 128)) << QList<int>{0}
                                     << int(FrameTiles::Cover::partial);
        QTest::newRow("clear again") << QRect() << QRgb(0) << QList<int>{} << int(FrameTiles::Cover::clear);
    }
    void takesOnlyWhatChanged()
    {
        QFETCH(QRect, paint);
        QFETCH(QRgb, colour);
        QFETCH(QList<int>, taken);
        QFETCH(int, cover);
        FrameTiles tiles(32);
        QImage f = frame(QSize(100, 70));
        QVERIFY(tiles.take(f).empty()); // a clear frame: nothing to show
        QCOMPARE(tiles.tiles().size(), size_t(12));
        if (!paint.isNull())
            QPainter(&f).fillRect(paint, QColor::fromRgba(qUnpremultiply(colour)));
        const std::vector<int> got = tiles.take(f);
        QCOMPARE(QList<int>(got.begin(), got.end()), taken);
        for (int i : got)
            QCOMPARE(int(tiles.tiles()[size_t(i)].cover), cover);
        QCOMPARE(shown(tiles), f);
        // The same frame again changes nothing.
        QVERIFY(tiles.take(f).empty());
        // Back to clear: the tiles that showed something are taken again, and hold nothing.
        const std::vector<int> cleared = tiles.take(frame(f.size()));
        QCOMPARE(QList<int>(cleared.begin(), cleared.end()), taken);
        for (int i : cleared)
            QVERIFY(tiles.tiles()[size_t(i)].pixels.isNull());
    }

    void looksOnlyWhereToldAndStartsAnewWithANewSize()
    {
        FrameTiles tiles(32);
        QImage f = frame(QSize(100, 70));
        tiles.take(f);
        QPainter(&f).fillRect(QRect(0, 0, 100, 70), Qt::black);
        // Told that only the top-left tile changed, it takes that one alone.
        const std::vector<int> one = tiles.take(f, QRect(0, 0, 10, 10));
        QCOMPARE(QList<int>(one.begin(), one.end()), QList<int>{0});
        QCOMPARE(tiles.take(f).size(), size_t(11));
        // A frame of another size: every tile that holds something, whatever it was told.
        const std::vector<int> all = tiles.take(frame(QSize(64, 64), 0xff000000u), QRect(0, 0, 1, 1));
        QCOMPARE(all.size(), size_t(4));
        QCOMPARE(tiles.frameSize(), QSize(64, 64));
    }

    // Frames drawn one over the other into the kept image, as the stage
    // draws them through the loop, are those drawn afresh; what one frame
    // changed lies within what the painter said it wrote; and the tiles
    // taken show the frame.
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
        ReelPainter kept;
        ReelPainter fresh;
        QImage keptFrame = frame(size);
        // Two images in turn, each cleared: to the painter, each frame is a
        // new image it knows nothing of.
        QImage freshFrames[2] = {frame(size), frame(size)};
        QImage before;
        FrameTiles tiles;
        // Every fifth frame of the loop at 60 a second, and the wrap.
        for (int i = 0; i <= 905; i += 5) {
            const double t = Reel::reelTime(i / 60.0);
            const QRect touched = kept.paintStageInto(keptFrame, scale, t, dark);
            QImage &freshFrame = freshFrames[(i / 5) % 2];
            freshFrame.fill(0);
            fresh.paintStageInto(freshFrame, scale, t, dark);
            QVERIFY2(keptFrame == freshFrame, qPrintable(QStringLiteral("t = %1").arg(t)));
            if (!before.isNull()) {
                const QRect changed = differing(before, keptFrame);
                QVERIFY2(touched.contains(changed) || changed.isNull(),
                         qPrintable(QStringLiteral("t = %1: changed beyond what was written").arg(t)));
            }
            tiles.take(keptFrame, touched);
            QVERIFY2(shown(tiles) == keptFrame, qPrintable(QStringLiteral("t = %1: tiles").arg(t)));
            before = keptFrame.copy();
        }
    }
};

QTEST_MAIN(TestReelTiles)
#include "tst_app_reel_tiles.moc"
