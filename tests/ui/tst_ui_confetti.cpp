// The confetti burst: each particle worked out from (seed, index, time, power),
// and the picture it paints.
#include "ui/Confetti.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Checks the confetti burst at two levels: the numbers worked out for one particle, and the pixels
// of whole frames. Because a particle depends only on seed, index, time and power, the checks can
// ask for any moment directly, without playing the burst up to it. Frames are painted into
// transparent images through a sprite cache and compared with a reference that fills each piece as
// a shape, or with the bounds and counts the burst promises. Several checks first make sure that
// something was painted, since two empty pictures would agree about everything.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Paints one frame with a sprite cache of its own, so no picture kept from an earlier frame can
// affect the result.
QImage frame(double seed, int count, double power, double elapsed, QPointF origin = {200, 200}, double dpr = 1)
{
    // The size is 400 by 400 in logical units, so a ratio of 1.5 gives 600 by 600 pixels. With the
    // ratio set on the image, the painter keeps working in logical units and the origin means the
    // same place at each ratio.
    QImage img(QSize(400, 400) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    // A new QImage holds undefined pixels; without this fill the alpha counts would be
    // meaningless.
    img.fill(Qt::transparent);
    QPainter p(&img);
    Confetti::Sprites sprites;
    Confetti::paint(p, sprites, origin, count, power, seed, elapsed);
    return img;
}

// The same burst with every piece filled as a shape of its own, antialiased:
// what the pictures must look like.
QImage pathFrame(double seed, int count, double power, double elapsed, QPointF origin = {200, 200}, double dpr = 1)
{
    QImage img(QSize(400, 400) * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // An empty result means the particle is not in flight at this moment, so it adds nothing
        // to the reference.
        const auto q = Confetti::particle(seed, i, elapsed, power);
        if (!q)
            continue;
        // Saved and restored round each piece, so one piece's shift, turn and opacity do not carry
        // over to the next.
        p.save();
        p.setOpacity(q->opacity);
        p.setBrush(Confetti::palette()[size_t(q->colour)]);
        // The shift comes before the turn, so a piece spins about its own centre; the other order
        // would swing its offset round the origin.
        p.translate(origin + q->offset);
        if (!q->dot)
            p.rotate(q->spin);
        Confetti::drawPiece(p, *q);
        p.restore();
    }
    return img;
}

// Counts pixels with any alpha at all, however faint. Reading the lines as QRgb relies on a 32-bit
// format, which both frame helpers use.
int painted(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(line[x]) != 0;
    }
    return n;
}

// The delay of a particle, as the burst computes it.
double delayOf(double seed, int i)
{
    // The hash lies in [0, 1), so the delay stays below maxDelay. The key must be the one the
    // burst uses for delays, or the fade check would look at the wrong moments.
    return Confetti::maxDelay * Confetti::hash(seed, i, 1398);
}

} // namespace

// Qt Test matches each data slot to its test by name; slots without one run once with values of
// their own.
class TestConfetti : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hashStaysInRange_data();
    void hashStaysInRange();
    void particleValues_data();
    void particleValues();
    void notDrawn_data();
    void notDrawn();
    void fadesOutOverTheLastQuarter();
    void equalSeedsEqualFrames();
    void framesDrawNothing_data();
    void framesDrawNothing();
    void boundsHoldEveryPaintedPixel();
    void picturesCoverWhatShapesCover_data();
    void picturesCoverWhatShapesCover();
    void thinStripsKeepTheirPaint_data();
    void thinStripsKeepTheirPaint();
    void picturesAreKeptPerPiece();
    void paletteIsTheSameSixColours();
    void pathsAreNeverClamped();
    void newSeedsStayInRange();
};

void TestConfetti::hashStaysInRange_data()
{
    // Seeds 1 and 1000 are the limits that newSeed() is held to, and 95 is the last index of a
    // 96-piece burst.
    QTest::addColumn<double>("seed");
    QTest::addColumn<int>("index");
    QTest::addRow("smallest seed") << 1.0 << 0;
    QTest::addRow("largest seed") << 1000.0 << 95;
    QTest::addRow("fractional seed") << 517.25 << 47;
    QTest::addRow("far index") << 3.5 << 100000;
}

void TestConfetti::hashStaysInRange()
{
    QFETCH(double, seed);
    QFETCH(int, index);
    // Tries ten keys, 233, 466 and so on up to 2330, which include the delay's key 1398. A NaN
    // would fail too, since it is never >= 0.
    for (int key = 233; key <= 2330; key += 233) {
        const double r = Confetti::hash(seed, index, key);
        QVERIFY2(r >= 0 && r < 1, qPrintable(QString::number(r)));
    }
}

// Particles of fixed seeds at fixed moments, their numbers worked out once
// from the rules (the hash, the 0.12 s delay, the 1.5 s flight eased out,
// the launch within 0.575 π of straight up, gravity 270, the last quarter's
// fade, the strips' flutter) and kept here as numbers.
void TestConfetti::particleValues_data()
{
    QTest::addColumn<double>("seed");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("power");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("spin");
    QTest::addColumn<bool>("dot");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("flutter");
    // Strip 0 appears here and again at 1.45 s: its size 6.2078 and length 9.7485 stay the same,
    // while offset, opacity, spin and flutter change with time.
    QTest::addRow("strip 0 mid-flight") << 7.0 << 0 << 0.5 << 1.05 << QPointF(210.5208, 190.1779) << 1.0 << 6.2078
                                        << -84.4694 << false << 9.7485 << 0.955823;
    QTest::addRow("strip 1 mid-flight") << 7.0 << 1 << 0.5 << 1.05 << QPointF(130.3560, -32.7494) << 1.0 << 8.2139
                                        << 26.8727 << false << 15.3464 << 0.980950;
    QTest::addRow("milestone power, fading") << 300.5 << 5 << 0.9 << 1.3 << QPointF(-295.1949, 98.9815) << 0.878140
                                             << 6.6037 << -310.4652 << false << 12.7432 << 0.809591;
    QTest::addRow("strip 0 nearly gone") << 7.0 << 0 << 1.45 << 1.05 << QPointF(383.7355, 621.6234) << 0.006451
                                         << 6.2078 << -154.3408 << false << 9.7485 << 0.060162;
    // For a dot the length equals the size and the flutter is 1. Negative y is upwards: this dot
    // is at -55 while rising and at 215 by 1.3 s.
    QTest::addRow("dot 3 rising") << 7.0 << 3 << 0.3 << 1.05 << QPointF(28.6667, -55.3939) << 1.0 << 9.5415 << 49.0345
                                  << true << 9.5415 << 1.0;
    QTest::addRow("dot 3 fading") << 7.0 << 3 << 1.3 << 1.05 << QPointF(93.9796, 215.3083) << 0.121230 << 9.5415
                                  << 162.2108 << true << 9.5415 << 1.0;
}

void TestConfetti::particleValues()
{
    QFETCH(double, seed);
    QFETCH(int, index);
    QFETCH(double, elapsed);
    QFETCH(double, power);
    QFETCH(QPointF, offset);
    QFETCH(double, opacity);
    QFETCH(double, size);
    QFETCH(double, spin);
    QFETCH(double, length);
    QFETCH(double, flutter);
    const auto q = Confetti::particle(seed, index, elapsed, power);
    // Must come before the comparisons, which dereference the optional.
    QVERIFY(q);
    // The table holds rounded numbers, so exact comparison would fail. The tolerance follows the
    // digits kept: 1e-3 for values with four decimals, 1e-5 for those with six.
    const auto near = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; };
    QVERIFY2(near(q->offset.x(), offset.x(), 1e-3) && near(q->offset.y(), offset.y(), 1e-3),
             qPrintable(QStringLiteral("(%1, %2)").arg(q->offset.x(), 0, 'f', 4).arg(q->offset.y(), 0, 'f', 4)));
    QVERIFY2(near(q->opacity, opacity, 1e-5), qPrintable(QString::number(q->opacity, 'f', 6)));
    QVERIFY2(near(q->size, size, 1e-3), qPrintable(QString::number(q->size, 'f', 4)));
    QVERIFY2(near(q->spin, spin, 1e-3), qPrintable(QString::number(q->spin, 'f', 4)));
    // QTEST fetches the expected value from the named column itself, so dot needs no QFETCH above.
    QTEST(q->dot, "dot");
    QVERIFY2(near(q->length, length, 1e-3), qPrintable(QString::number(q->length, 'f', 4)));
    QVERIFY2(near(q->flutter, flutter, 1e-5), qPrintable(QString::number(q->flutter, 'f', 6)));
    // Colours are dealt out in turn by index, so piece 6 would start again at colour 0.
    QCOMPARE(q->colour, index % 6);
}

void TestConfetti::notDrawn_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addRow("at the start") << 0.0;
    QTest::addRow("before the start") << -0.5;
    // The latest piece starts before 0.12 s and flies for 1.5 s, so by 1.62 s all have landed and
    // 1.8 s is past the end for each.
    QTest::addRow("after the flight") << 1.8;
    // NaN answers false to every ordering test, so a guard that only rejects too early or too late
    // would let it through.
    QTest::addRow("not a number") << notANumber;
    QTest::addRow("infinity") << inf;
    QTest::addRow("minus infinity") << -inf;
    QTest::addRow("huge") << 1e300;
    QTest::addRow("largest double") << std::numeric_limits<double>::max();
}

void TestConfetti::notDrawn()
{
    QFETCH(double, elapsed);
    for (int i = 0; i < 96; ++i)
        QVERIFY2(!Confetti::particle(42.5, i, elapsed, 1.3), qPrintable(QString::number(i)));
}

void TestConfetti::fadesOutOverTheLastQuarter()
{
    const double seed = 123.0;
    for (int i = 0; i < 12; ++i) {
        // Adding each particle's own delay puts all twelve at the same point of their flights,
        // whatever start the seed gave them.
        const double delay = delayOf(seed, i);
        // e = 0.75 at p = 0.5: still fully there; just after, fading.
        const auto full = Confetti::particle(seed, i, delay + 0.75 - 1e-9, 1.05);
        // The moment is a billionth of a second before the fade begins, so rounding cannot push it
        // over the edge.
        QVERIFY(full);
        QCOMPARE(full->opacity, 1.0);
        // 0.8 s into a 1.5 s flight is p = 0.533, just past the half where fading starts.
        const auto fading = Confetti::particle(seed, i, delay + 0.8, 1.05);
        QVERIFY(fading);
        QVERIFY(fading->opacity < 1 && fading->opacity > 0);
        // p = 1: gone for good.
        QVERIFY(!Confetti::particle(seed, i, delay + 1.5, 1.05));
        QVERIFY(!Confetti::particle(seed, i, delay + 3, 1.05));
    }
}

void TestConfetti::equalSeedsEqualFrames()
{
    for (double t : {0.1, 0.4, 0.9, 1.3}) {
        const QImage a = frame(88.8, 48, 1.05, t);
        // Without this, two blank frames would pass as equal.
        QVERIFY(painted(a) > 0);
        QCOMPARE(frame(88.8, 48, 1.05, t), a);
        // A step of 0.1 in the seed must already change the picture, so the fraction of a seed
        // counts.
        QVERIFY(frame(88.9, 48, 1.05, t) != a);
    }
}

void TestConfetti::framesDrawNothing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("elapsed");
    QTest::addRow("no particles") << 0 << 0.5;
    QTest::addRow("a negative count") << -3 << 0.5;
    QTest::addRow("at the start") << 96 << 0.0;
    // At the moment Confetti::spent the whole burst is already over, so this limit belongs to the
    // empty side.
    QTest::addRow("spent") << 96 << Confetti::spent;
    QTest::addRow("not a number") << 96 << notANumber;
    QTest::addRow("infinity") << 96 << inf;
    QTest::addRow("huge") << 96 << 1e300;
}

void TestConfetti::framesDrawNothing()
{
    QFETCH(int, count);
    QFETCH(double, elapsed);
    QCOMPARE(painted(frame(5.0, count, 1.3, elapsed)), 0);
}

void TestConfetti::boundsHoldEveryPaintedPixel()
{
    // What a frame repaints must hold every piece, or pieces leave trails.
    for (double t : {0.05, 0.3, 0.8, 1.2, 1.55}) {
        const QImage img = frame(61.0, 96, 1.3, t);
        // Rounding outwards to whole pixels keeps partly covered edge pixels inside. The ratio is
        // 1 here, so logical units and pixels are the same.
        const QRect area = Confetti::bounds({200, 200}, 96, 1.3, 61.0, t).toAlignedRect();
        QVERIFY2(painted(img) > 0, qPrintable(QString::number(t)));
        int outside = 0;
        for (int y = 0; y < img.height(); ++y) {
            // Only paint inside the 400 by 400 image can be checked; pieces that have flown beyond
            // it leave no pixels to count.
            for (int x = 0; x < img.width(); ++x)
                outside += qAlpha(img.pixel(x, y)) != 0 && !area.contains(x, y);
        }
        QCOMPARE(outside, 0);
    }
    // Before the start and once spent there is nothing to repaint, so the area must be empty and
    // not a leftover rectangle.
    QVERIFY(Confetti::bounds({200, 200}, 96, 1.3, 61.0, 0).isEmpty());
    QVERIFY(Confetti::bounds({200, 200}, 96, 1.3, 61.0, Confetti::spent).isEmpty());
}

void TestConfetti::picturesCoverWhatShapesCover_data()
{
    QTest::addColumn<double>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("dpr");
    QTest::addRow("save, just thrown") << 7.0 << 48 << 1.05 << 0.06 << 1.0;
    QTest::addRow("save, high in the air") << 88.8 << 48 << 1.05 << 0.4 << 1.0;
    QTest::addRow("milestone, falling") << 61.0 << 96 << 1.3 << 0.8 << 1.0;
    QTest::addRow("milestone, fading") << 417.3 << 96 << 1.3 << 1.3 << 1.0;
    // At ratio 2 both images are 800 by 800 pixels, at 1.5 they are 600 by 600, so pictures must
    // be sharp enough for denser screens.
    QTest::addRow("welcome, twice the pixels") << 999.5 << 56 << 1.05 << 0.6 << 2.0;
    QTest::addRow("milestone, one and a half") << 3.25 << 96 << 1.3 << 1.0 << 1.5;
}

void TestConfetti::picturesCoverWhatShapesCover()
{
    QFETCH(double, seed);
    QFETCH(int, count);
    QFETCH(double, power);
    QFETCH(double, elapsed);
    QFETCH(double, dpr);
    // Far enough from the edges that the milestone's pieces stay in the frame.
    const QPointF origin(200, 120);
    const QImage drawn = frame(seed, count, power, elapsed, origin, dpr);
    const QImage shapes = pathFrame(seed, count, power, elapsed, origin, dpr);
    // The loops below take their limits from one image and read both, so the sizes must agree
    // first.
    QCOMPARE(drawn.size(), shapes.size());

    // Summed over the frame, the pictures cover what the shapes cover, and
    // each colour channel carries the same amount of paint; pixel by pixel
    // they differ at most at the smoothed edges of the pieces, never where a
    // shape covers a pixel well and the picture leaves it bare or the reverse.
    std::array<double, 4> sumDrawn{}, sumShapes{};
    int shapePixels = 0, edgeDiffering = 0, lost = 0, stray = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(shapes.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            // The stored values are premultiplied, so a faint pixel adds little to each channel
            // and the sums measure paint, not just touched pixels.
            const int channelsA[4] = {qRed(a[x]), qGreen(a[x]), qBlue(a[x]), qAlpha(a[x])};
            const int channelsB[4] = {qRed(b[x]), qGreen(b[x]), qBlue(b[x]), qAlpha(b[x])};
            for (int c = 0; c < 4; ++c) {
                sumDrawn[size_t(c)] += channelsA[c];
                sumShapes[size_t(c)] += channelsB[c];
            }
            const int alphaA = qAlpha(a[x]), alphaB = qAlpha(b[x]);
            shapePixels += alphaB != 0;
            // Alpha runs to 255: a gap over 64 is about a quarter of full cover, and 192 in the
            // next two lines is about three quarters.
            edgeDiffering += std::abs(alphaA - alphaB) > 64;
            lost += alphaB >= 192 && alphaA == 0;
            stray += alphaA >= 192 && alphaB == 0;
        }
    }
    // Enough covered pixels are needed for the relative limits below to mean something.
    QVERIFY(shapePixels > 500);
    for (size_t c = 0; c < 4; ++c) {
        // Allows 4 percent either way: a channel sum of 10000 in the shapes accepts 9600 to 10400
        // in the pictures.
        if (sumShapes[c] > 0)
            QVERIFY2(std::abs(sumDrawn[c] - sumShapes[c]) <= 0.04 * sumShapes[c],
                     qPrintable(QStringLiteral("channel %1: %2 against %3").arg(c).arg(sumDrawn[c]).arg(sumShapes[c])));
    }
    // One pixel in twenty may differ strongly, so 2000 covered pixels allow 100.
    QVERIFY2(edgeDiffering <= shapePixels / 20,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(edgeDiffering).arg(shapePixels)));
    QCOMPARE(lost, 0);
    QCOMPARE(stray, 0);
}

void TestConfetti::thinStripsKeepTheirPaint_data()
{
    QTest::addColumn<double>("seed");
    QTest::addColumn<double>("dpr");
    QTest::addRow("milestone") << 61.0 << 1.0;
    QTest::addRow("another milestone") << 417.3 << 1.0;
    QTest::addRow("twice the pixels") << 5.5 << 2.0;
}

void TestConfetti::thinStripsKeepTheirPaint()
{
    // A strip turned edge-on is a fraction of a pixel thick: its picture must
    // leave about as much paint round it as the shape does, neither vanishing
    // between pixel rows nor smearing into a thick line.
    QFETCH(double, seed);
    QFETCH(double, dpr);
    const QPointF origin(200, 120);
    int checked = 0;
    // Steps from 0.1 s to 1.0 s in thirtieths of a second, to catch strips at the moments when
    // they are edge-on.
    for (int f = 6; f <= 60; f += 2) {
        const double t = f / 60.0;
        QImage drawn, shapes;
        for (int i = 0; i < 96; ++i) {
            const auto q = Confetti::particle(seed, i, t, 1.3);
            // Keeps only strips at most 15 percent of their full thickness and still fully opaque,
            // so fading does not blur the comparison.
            if (!q || q->dot || q->flutter > 0.15 || q->opacity < 1)
                continue;
            // Only a strip alone: another piece in its square would count too.
            const double alone = std::hypot(q->size, q->length * q->flutter) / 2 + 2;
            bool crowded = false;
            for (int j = 0; j < 96 && !crowded; ++j) {
                const auto other = Confetti::particle(seed, j, t, 1.3);
                // The measured square reaches 1.42 times alone at its corners, so 1.5 covers it.
                // The other piece counts at its full, unflattened diagonal.
                crowded = j != i && other
                    && QLineF(q->offset, other->offset).length()
                        < 1.5 * alone + std::hypot(other->size, other->length) / 2 + 2;
            }
            if (crowded)
                continue;
            // Both frames are drawn once per moment, and only when a strip qualifies, since most
            // of the work lies in painting.
            if (drawn.isNull()) {
                drawn = frame(seed, 96, 1.3, t, origin, dpr);
                shapes = pathFrame(seed, 96, 1.3, t, origin, dpr);
            }
            // pixel() takes device pixels, so the logical centre and reach are both scaled by the
            // ratio.
            const QPointF centre = (origin + q->offset) * dpr;
            const double reach = alone * dpr;
            const QRect box = QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
            // A box cut off by the image edge would lose paint and lead to pixel() calls outside
            // the image.
            if (!drawn.rect().contains(box))
                continue;
            double a = 0, b = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    a += qAlpha(drawn.pixel(x, y));
                    b += qAlpha(shapes.pixel(x, y));
                }
            }
            // The total alpha may differ by 15 percent: 1000 in the shape allows 850 to 1150 in
            // the picture.
            QVERIFY2(a >= 0.85 * b && a <= 1.15 * b,
                     qPrintable(QStringLiteral("piece %1 at %2 s, flutter %3: %4 against %5")
                                    .arg(i)
                                    .arg(t)
                                    .arg(q->flutter)
                                    .arg(a)
                                    .arg(b)));
            ++checked;
        }
    }
    // The filters could reject everything and leave the test with no comparisons, so each row must
    // yield at least three.
    QVERIFY(checked >= 3);
}

void TestConfetti::picturesAreKeptPerPiece()
{
    // Each piece is drawn into its picture once, the first time it shows: a
    // pass over the whole burst draws one picture for each of its pieces, and
    // a second pass draws none.
    const double seed = 61.0;
    // One cache lives through both passes; a new one per frame would hide whether pictures are
    // reused.
    Confetti::Sprites sprites;
    QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
    auto burst = [&] {
        // Runs from 0 to 100/60, about 1.67 s, past the latest landing at 1.62 s, so each piece
        // shows at some frame.
        for (int f = 0; f <= 100; ++f) {
            img.fill(Qt::transparent);
            QPainter p(&img);
            Confetti::paint(p, sprites, {200, 200}, 96, 1.3, seed, f / 60.0);
        }
    };
    burst();
    const qsizetype kept = sprites.size();
    QCOMPARE(kept, 96);
    burst();
    // An unchanged count means the second pass added no picture to the cache.
    QCOMPARE(sprites.size(), kept);
    sprites.clear();
    QCOMPARE(sprites.size(), 0);
}

void TestConfetti::paletteIsTheSameSixColours()
{
    // Order matters as well as content, because a particle stores its colour as an index into this
    // palette.
    const QList<QColor> expected{QColor(u"#F0552B"), QColor(u"#FF8A63"), QColor(u"#C8431C"),
                                 QColor(u"#1B1917"), QColor(u"#383C42"), QColor(u"#3A423A")};
    const auto &palette = Confetti::palette();
    for (size_t i = 0; i < palette.size(); ++i) {
        QCOMPARE(palette[i], expected.at(int(i)));
        // The colours themselves are opaque; fading comes from the particle's opacity alone.
        QCOMPARE(palette[i].alphaF(), 1.0f);
    }
}

void TestConfetti::pathsAreNeverClamped()
{
    // Pieces fly past any view they are drawn in: a milestone throws some
    // well beyond 200 points from the origin, to either side and below.
    bool left = false, right = false, below = false;
    for (int i = 0; i < 96; ++i) {
        for (double t : {0.3, 0.6, 1.0, 1.4}) {
            // Particles that have not started or have already landed at this moment are passed
            // over.
            if (const auto q = Confetti::particle(9.0, i, t, 1.3)) {
                left = left || q->offset.x() < -200;
                right = right || q->offset.x() > 200;
                // y grows downwards, so a large positive offset is below the origin.
                below = below || q->offset.y() > 200;
            }
        }
    }
    QVERIFY(left && right && below);
}

void TestConfetti::newSeedsStayInRange()
{
    // Seeds differ from call to call, so a thousand draws sample the range; both limits, 1 and
    // 1000, are allowed.
    for (int i = 0; i < 1000; ++i) {
        const double s = Confetti::newSeed();
        QVERIFY(s >= 1 && s <= 1000);
    }
}

// Painting into a QImage needs no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestConfetti)
#include "tst_ui_confetti.moc"
