// The confetti burst: each particle worked out from (seed, index, time, power),
// and the picture it paints.
#include "ui/Confetti.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

QImage frame(double seed, int count, double power, double elapsed, QPointF origin = {200, 200})
{
    QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    Confetti::paint(p, origin, count, power, seed, elapsed);
    return img;
}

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
    return Confetti::maxDelay * Confetti::hash(seed, i, 1398);
}

} // namespace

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
    void paletteIsTheSameSixColours();
    void pathsAreNeverClamped();
    void newSeedsStayInRange();
};

void TestConfetti::hashStaysInRange_data()
{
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
    for (int key = 233; key <= 2330; key += 233) {
        const double r = Confetti::hash(seed, index, key);
        QVERIFY2(r >= 0 && r < 1, qPrintable(QString::number(r)));
    }
}

// Particles 0 and 1 of a fixed seed, worked out by hand from the rules.
void TestConfetti::particleValues_data()
{
    QTest::addColumn<double>("seed");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("power");
    QTest::addRow("piece 0 at e 0.5") << 7.0 << 0 << -1.0 << 1.05;
    QTest::addRow("piece 1 at e 0.5") << 7.0 << 1 << -1.0 << 1.05;
    QTest::addRow("piece 5, milestone power") << 300.5 << 5 << -1.0 << 1.3;
    QTest::addRow("piece 0 at 1.45 s") << 7.0 << 0 << 1.45 << 1.05;
    QTest::addRow("piece 1 at 1.45 s") << 7.0 << 1 << 1.45 << 1.05;
}

void TestConfetti::particleValues()
{
    QFETCH(double, seed);
    QFETCH(int, index);
    QFETCH(double, elapsed);
    QFETCH(double, power);
    const double pi = M_PI;
    auto r = [&](double k) {
        const double x = std::sin(seed * 9301 + index * 49297 + k) * 10000;
        return x - std::floor(x);
    };
    const double delay = 0.12 * r(1398);
    // e = 0.5 at p = 1 − √0.5.
    if (elapsed < 0)
        elapsed = delay + 1.5 * (1 - std::sqrt(0.5));
    const double p = std::min((elapsed - delay) / 1.5, 1.0);
    const double e = 1 - (1 - p) * (1 - p);
    const double opacity = e < 0.75 ? 1 : 1 - 4 * (e - 0.75);
    const double theta = (r(233) - 0.5) * 1.15 * pi - pi / 2;
    const double v = (r(466) * 320 + 260) * power;
    const double t = 1.5 * e;
    const double w = r(1864) * 6 + 4;
    const double phi = r(2097) * 2 * pi;

    const auto q = Confetti::particle(seed, index, elapsed, power);
    QVERIFY(q);
    QCOMPARE(q->offset.x(), std::cos(theta) * v * t * 0.6 + std::sin(3 * pi * e + phi) * w * e);
    QCOMPARE(q->offset.y(), std::sin(theta) * v * t * 0.6 + 270 * t * t);
    QCOMPARE(q->opacity, opacity);
    QCOMPARE(q->size, r(932) * 6 + 6);
    QCOMPARE(q->spin, (r(699) - 0.5) * 900 * e);
    QCOMPARE(q->dot, r(1631) > 0.7);
    QCOMPARE(q->colour, index % 6);
    if (!q->dot) {
        QCOMPARE(q->length, r(1165) * 8 + 9);
        QCOMPARE(q->flutter, std::max(std::abs(std::cos(pi * e * (r(2330) * 4 + 2))), 0.05));
    }
    // Launched upwards, within 0.575 π either side of straight up.
    QVERIFY(theta >= -pi / 2 - 0.575 * pi && theta <= -pi / 2 + 0.575 * pi);
}

void TestConfetti::notDrawn_data()
{
    QTest::addColumn<double>("elapsed");
    QTest::addRow("at the start") << 0.0;
    QTest::addRow("before the start") << -0.5;
    QTest::addRow("after the flight") << 1.8;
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
        const double delay = delayOf(seed, i);
        // e = 0.75 at p = 0.5: still fully there; just after, fading.
        const auto full = Confetti::particle(seed, i, delay + 0.75 - 1e-9, 1.05);
        QVERIFY(full);
        QCOMPARE(full->opacity, 1.0);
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
        QVERIFY(painted(a) > 0);
        QCOMPARE(frame(88.8, 48, 1.05, t), a);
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
        const QRect area = Confetti::bounds({200, 200}, 96, 1.3, 61.0, t).toAlignedRect();
        QVERIFY(painted(img) > 0);
        int outside = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x)
                outside += qAlpha(img.pixel(x, y)) != 0 && !area.contains(x, y);
        }
        QCOMPARE(outside, 0);
    }
    QVERIFY(Confetti::bounds({200, 200}, 96, 1.3, 61.0, 0).isEmpty());
    QVERIFY(Confetti::bounds({200, 200}, 96, 1.3, 61.0, Confetti::spent).isEmpty());
}

void TestConfetti::paletteIsTheSameSixColours()
{
    const QList<QColor> expected{QColor(u"#F0552B"), QColor(u"#FF8A63"), QColor(u"#C8431C"),
                                 QColor(u"#1B1917"), QColor(u"#383C42"), QColor(u"#3A423A")};
    const auto &palette = Confetti::palette();
    for (size_t i = 0; i < palette.size(); ++i) {
        QCOMPARE(palette[i], expected.at(int(i)));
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
            if (const auto q = Confetti::particle(9.0, i, t, 1.3)) {
                left = left || q->offset.x() < -200;
                right = right || q->offset.x() > 200;
                below = below || q->offset.y() > 200;
            }
        }
    }
    QVERIFY(left && right && below);
}

void TestConfetti::newSeedsStayInRange()
{
    for (int i = 0; i < 1000; ++i) {
        const double s = Confetti::newSeed();
        QVERIFY(s >= 1 && s <= 1000);
    }
}

QTEST_GUILESS_MAIN(TestConfetti)
#include "tst_ui_confetti.moc"
