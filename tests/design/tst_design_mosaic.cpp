// The project mosaic: which tone fills which tile for one to four tones, the
// tiles' geometry at any size, unknown names, and the drawing itself.
#include "design/Lu.h"
#include "design/Mosaic.h"
#include "ImageChecks.h"

#include <QtTest>

using Lu::Tone;

// Each tone list goes through Mosaic::tiles, which must always return the same three tiles: a tall
// one on the left and two squares stacked on the right. The _data methods fill tables whose rows
// Qt Test feeds one by one to the slot of the same name, and vectors of tones can be columns only
// because of this metatype declaration. tones checks the colouring, geometry the rectangles and
// names the lookup. drawing then paints a mosaic into an image and counts the pixels that came out
// in the expected colours.
Q_DECLARE_METATYPE(std::vector<Lu::Tone>)

class TestMosaic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tones_data()
    {
        QTest::addColumn<std::vector<Tone>>("tones");
        QTest::addColumn<std::vector<Tone>>("tiles");
        QTest::newRow("one fills all") << std::vector{Tone::clay} << std::vector{Tone::clay, Tone::clay, Tone::clay};
        QTest::newRow("two: third takes the first")
            << std::vector{Tone::clay, Tone::sand} << std::vector{Tone::clay, Tone::sand, Tone::clay};
        QTest::newRow("three") << std::vector{Tone::clay, Tone::sand, Tone::slate}
                               << std::vector{Tone::clay, Tone::sand, Tone::slate};
        QTest::newRow("fourth unused") << std::vector{Tone::clay, Tone::sand, Tone::slate, Tone::olive}
                                       << std::vector{Tone::clay, Tone::sand, Tone::slate};
        QTest::newRow("none: sage") << std::vector<Tone>{} << std::vector{Tone::sage, Tone::sage, Tone::sage};
    }
    void tones()
    {
        QFETCH(std::vector<Tone>, tones);
        QFETCH(std::vector<Tone>, tiles);
        const auto result = Mosaic::tiles(tones, 58);
        // Only the tones are compared here, so the size of 58 has no bearing on the result.
        for (size_t i = 0; i < 3; ++i)
            QCOMPARE(result[i].tone, tiles[i]);
    }

    void geometry_data()
    {
        QTest::addColumn<double>("size");
        QTest::newRow("reel") << 58.0;
        QTest::newRow("list") << 84.0;
        QTest::newRow("detail") << 124.0;
    }
    void geometry()
    {
        QFETCH(double, size);
        // The gap is 3 wide. At size 58 a half is 27.5, so the right column starts at 30.5 and
        // ends at exactly 58.
        const double half = (size - 3) / 2;
        const auto t = Mosaic::tiles({Tone::sage}, size);
        QCOMPARE(t[0].rect, QRectF(0, 0, half, size));
        QCOMPARE(t[1].rect, QRectF(half + 3, 0, half, half));
        QCOMPARE(t[2].rect, QRectF(half + 3, half + 3, half, half));
        QCOMPARE(t[2].rect.bottomRight(), QPointF(size, size));
    }

    void names()
    {
        // Lookup is case-sensitive: "Clay" counts as unknown. Unknown names turn into sage rather
        // than being dropped, so the result keeps the length of the input.
        const auto tones = Mosaic::tonesFromNames({QStringLiteral("clay"), QStringLiteral("Clay"), QStringLiteral("")});
        QCOMPARE(tones, (std::vector{Tone::clay, Tone::sage, Tone::sage}));
    }

    // Each tile in its tone's colours, the gap and the rounded corners left clear.
    void drawing()
    {
        for (bool dark : {false, true}) {
            // Twice the mosaic's 58 points, to match the scale of 2 below; the pixel rectangles
            // further down are therefore double the tile coordinates.
            QImage image(116, 116, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // The block ends the painter before any pixel is read.
                QPainter p(&image);
                p.scale(2, 2);
                Mosaic::draw(p, {Tone::clay, Tone::sand, Tone::slate}, 58, false, dark);
            }
            // A tile is striped in two colours, so both are counted. A 30 × 30 region has 900
            // pixels; asking for more than 800 leaves some for blended stripe edges.
            const auto tone = [&](Tone t, const QRect &r) {
                const ToneColors c = Lu::colors(t);
                return ImageChecks::count(image, r, c.a.color(dark).rgb())
                    + ImageChecks::count(image, r, c.b.color(dark).rgb());
            };
            QVERIFY(tone(Tone::clay, QRect(10, 40, 30, 30)) > 800);
            QVERIFY(tone(Tone::sand, QRect(70, 10, 30, 30)) > 800);
            QVERIFY(tone(Tone::slate, QRect(70, 70, 30, 30)) > 800);
            // In pixels the gap runs from 55 to 61, since 27.5 and 30.5 are doubled.
            QCOMPARE(qAlpha(image.pixel(56, 58)), 0); // the gap
            QCOMPARE(qAlpha(image.pixel(1, 1)), 0); // a rounded corner
            QImage ghost(116, 116, QImage::Format_ARGB32_Premultiplied);
            ghost.fill(Qt::white);
            {
                QPainter p(&ghost);
                p.scale(2, 2);
                Mosaic::draw(p, {Tone::clay}, 58, true, dark);
            }
            // With the flag set, the tile must not show the tone's plain first colour at all,
            // though the region is the one that was full of stripes above.
            QCOMPARE(ImageChecks::count(ghost, QRect(10, 40, 30, 30), Lu::colors(Tone::clay).a.color(dark).rgb()), 0);
        }
    }
};

QTEST_MAIN(TestMosaic)
#include "tst_design_mosaic.moc"
