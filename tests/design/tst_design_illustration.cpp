// The illustration model's geometry and scenes, and the QPainter drawing of
// shapes, stripes and shadows, checked on images without a screen.
#include "design/Illustration.h"
#include "design/LuPainter.h"
#include "ImageChecks.h"

#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
using I = Illustration;

QImage canvas(int w, int h, QColor background = Qt::white)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    return img;
}

using ImageChecks::count;
using ImageChecks::near;

I::Shape shape(I::Geometry g)
{
    return I::Shape{std::move(g), std::nullopt, std::nullopt, std::nullopt, 1, {}, 1};
}

// A still of a scene on white.
QImage drawScene(const Illustration &ill, int width = 160, bool dark = false)
{
    QImage img = canvas(width, int(width * ill.height / ill.width));
    QPainter p(&img);
    LuPainter::drawIllustration(p, ill, width, dark, 0, true);
    return img;
}

// The shadow alone of a rectangle, on white.
QImage shadowOf(QSize size, const QRectF &rect, const std::vector<ShadowLayer> &layers)
{
    QImage img = canvas(size.width(), size.height());
    QPainterPath path;
    path.addRect(rect);
    QPainter p(&img);
    LuPainter::drawShadow(p, path, layers);
    return img;
}
} // namespace

class TestIllustration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gears_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<int>("teeth");
        QTest::addColumn<double>("ri");
        QTest::addColumn<double>("ro");
        QTest::addColumn<QList<QPointF>>("start");
        QTest::newRow("large") << QPointF(60, 56) << 10 << 24.0 << 31.0
                               << QList<QPointF>{{55.5, 32.43}, {56.7, 25.18}, {63.3, 25.18}, {64.5, 32.43}};
        QTest::newRow("small") << QPointF(96, 34) << 6 << 11.0 << 15.5 << QList<QPointF>{{92.6, 23.54}};
    }
    void gears()
    {
        QFETCH(QPointF, centre);
        QFETCH(int, teeth);
        QFETCH(double, ri);
        QFETCH(double, ro);
        QFETCH(QList<QPointF>, start);
        const I::Path ops = I::gear(centre.x(), centre.y(), teeth, ri, ro);
        QCOMPARE(ops.size(), std::size_t(4 * teeth + 1));
        QCOMPARE(ops.front().kind, I::PathOp::Kind::move);
        QCOMPARE(ops.back().kind, I::PathOp::Kind::close);
        for (int i = 0; i < start.size(); ++i) {
            QCOMPARE(ops[i].v[0], start[i].x());
            QCOMPARE(ops[i].v[1], start[i].y());
        }
    }

    void star()
    {
        const I::Path ops = I::star(112, 24, 3.6);
        QCOMPARE(ops.size(), std::size_t(6));
        QCOMPARE(ops[0], I::PathOp::move(112, 20.4));
        QCOMPARE(ops[1], I::PathOp::quad(112.79, 23.21, 115.6, 24));
        QCOMPARE(ops[4], I::PathOp::quad(111.21, 23.21, 112, 20.4));
    }

    void quadControlComesFirst()
    {
        const QPainterPath p = I::path(I::Path{I::PathOp::move(34, 11), I::PathOp::quad(35.1, 14.9, 39, 16)});
        QCOMPARE(p.currentPosition(), QPointF(39, 16));
        // The curve bends towards the control point, below the chord.
        const QPointF mid = p.pointAtPercent(0.5);
        QVERIFY(mid.x() < (34 + 39) / 2.0 + 0.5 && mid.y() > (11 + 16) / 2.0);
    }

    void sceneList()
    {
        const auto &all = I::all();
        QStringList names;
        for (const auto &entry : all) {
            names << entry.name;
            QCOMPARE(entry.illustration->width, 160.0);
            QCOMPARE(entry.illustration->height, 120.0);
        }
        QCOMPARE(names,
                 QStringList({"noMatch", "noResults", "offline", "trouble", "allSorted", "emptyProject", "share"}));
        QCOMPARE(I::byName(QStringLiteral("share")), &I::share());
        QVERIFY(!I::byName(QStringLiteral("Share")));
    }

    void mascotSpots()
    {
        for (const auto &entry : I::all()) {
            int spots = 0;
            for (const auto &layer : entry.illustration->layers) {
                const auto *spot = std::get_if<I::ZibSpot>(&layer);
                if (!spot)
                    continue;
                ++spots;
                QCOMPARE(spot->sparks, entry.name == u"allSorted");
                QCOMPARE(spot->x < 80, entry.name == u"offline");
            }
            QCOMPARE(spots, 1);
        }
    }

    void troubleGearsTurnOppositeWays()
    {
        std::vector<I::Motion> spins;
        for (const auto &layer : I::trouble().layers) {
            const auto *shapes = std::get_if<I::Shapes>(&layer);
            if (shapes && shapes->motion && shapes->motion->kind == I::Motion::Kind::spin)
                spins.push_back(*shapes->motion);
        }
        QCOMPARE(spins.size(), std::size_t(2));
        QCOMPARE(spins[0].by, 1.0);
        QCOMPARE(spins[0].period, 14.0);
        QCOMPARE(spins[1].by, -1.0);
        QCOMPARE(spins[1].period, 8.4);
    }

    void emptySceneKeepsItsSize()
    {
        const Illustration empty{160, 120, {}};
        const QImage img = drawScene(empty, 320);
        QCOMPARE(img.size(), QSize(320, 240));
        QVERIFY(img.allGray() && near(img.pixel(160, 120), qRgb(255, 255, 255), 2));
    }

    void stripesReplaceTheFill()
    {
        I::Shape s = shape(I::Rect{{0, 0, 80, 80}, 0});
        s.fill = I::Paint{Lu::Colors::ember};
        s.stripes = Lu::Tone::sage;
        const QImage img = drawScene({160, 120, {I::Shapes{{s}, 0, {}, std::nullopt}}});
        const ToneColors sage = Lu::colors(Lu::Tone::sage);
        int a = 0, b = 0;
        for (int y = 2; y < 78; ++y) {
            for (int x = 2; x < 78; ++x) {
                const QRgb c = img.pixel(x, y);
                QVERIFY(!near(c, Lu::Colors::ember.color(false).rgb(), 20));
                a += near(c, sage.a.color(false).rgb(), 2);
                b += near(c, sage.b.color(false).rgb(), 2);
            }
        }
        // Bands 4 wide every 8 across: about half of each.
        QVERIFY2(a > 2000 && b > 2000, qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
    }

    void shapeWithoutPaintDrawsNothing()
    {
        I::Shape s = shape(I::Rect{{10, 10, 100, 80}, 8});
        s.width = 12;
        s.dash = {3, 3};
        s.opacity = 0.5;
        const QImage img = drawScene({160, 120, {I::Shapes{{s}, 0, {}, std::nullopt}}});
        QCOMPARE(img, drawScene({160, 120, {}}));
    }

    void opacityAppliesToFillAndStrokeApart()
    {
        I::Shape s = shape(I::Rect{{20, 20, 100, 80}, 0});
        s.fill = I::Paint{LuColor{RGBA::hex(0x000000), RGBA::hex(0x000000)}};
        s.stroke = I::Paint{LuColor{RGBA::hex(0x000000), RGBA::hex(0x000000)}};
        s.width = 10;
        s.opacity = 0.6;
        const QImage img = drawScene({160, 120, {I::Shapes{{s}, 0, {}, std::nullopt}}});
        const int inside = qGray(img.pixel(70, 60)); // fill only
        const int overlap = qGray(img.pixel(21, 60)); // stroke over fill
        const int outside = qGray(img.pixel(16, 60)); // stroke only
        QVERIFY(qAbs(inside - 102) <= 2); // 40 % of white
        QVERIFY(overlap < inside - 30); // both show through
        QVERIFY(qAbs(outside - 102) <= 2);
    }

    void dashesAreInSceneUnits()
    {
        I::Shape s = shape(I::Path{I::PathOp::move(10, 60), I::PathOp::line(150, 60)});
        s.stroke = I::Paint{LuColor{RGBA::hex(0x000000), RGBA::hex(0x000000)}};
        s.width = 2;
        s.dash = {20, 20};
        const QImage img = drawScene({160, 120, {I::Shapes{{s}, 0, {}, std::nullopt}}});
        // Round caps add one unit at each end of a dash.
        QVERIFY(qGray(img.pixel(20, 60)) < 60); // first dash 10…30
        QVERIFY(qGray(img.pixel(40, 60)) > 200); // gap 30…50
        QVERIFY(qGray(img.pixel(60, 60)) < 60); // second dash 50…70
    }

    void toneStripeBands()
    {
        QVERIFY(ToneStripes::bands(0, 0).isEmpty());
        const QPainterPath bands = ToneStripes::bands(100, 40);
        const QList<QPolygonF> polys = bands.toSubpathPolygons();
        QVERIFY(!polys.isEmpty());
        // The first band's top edge runs from −31 to −22.
        QCOMPARE(polys.first().at(0), QPointF(-31, 0));
        QCOMPARE(polys.first().at(1), QPointF(-22, 0));
        QCOMPARE(polys.first().at(2), QPointF(-62, 40));
    }

    void ringShadow()
    {
        const QImage img = shadowOf({40, 40}, {10, 10, 20, 20}, {ShadowLayer{0, 0, 0, 1, RGBA::hex(0x000000, 1)}});
        // One point on all four sides, nothing inside or further out.
        for (QPoint pt : {QPoint(9, 20), QPoint(30, 20), QPoint(20, 9), QPoint(20, 30)})
            QVERIFY2(qGray(img.pixel(pt)) < 30, qPrintable(QStringLiteral("%1,%2").arg(pt.x()).arg(pt.y())));
        for (QPoint pt : {QPoint(8, 20), QPoint(31, 20), QPoint(20, 20)})
            QVERIFY(qGray(img.pixel(pt)) > 250);
    }

    void blurredShadow()
    {
        // Offset 8 down, blur 24 (a spread of about 12 points).
        const QImage img = shadowOf({200, 200}, {60, 60, 80, 80}, {ShadowLayer{0, 8, 24, 0, RGBA::hex(0x000000, 1)}});
        auto dark = [&](int x, int y) { return 255 - qGray(img.pixel(x, y)); };
        QVERIFY(dark(100, 148) > dark(100, 52)); // cast downwards
        QVERIFY(dark(100, 148) > 90); // the edge, half covered
        QVERIFY(dark(100, 150 + 36) < 10); // fades within three radii
        QVERIFY(dark(100, 120) > 240); // solid under the shape
        QCOMPARE(LuPainter::shadowReach(Lu::Shadow::card.light), 44.0);
        // Nothing at all for an empty list.
        QCOMPARE(shadowOf({50, 50}, {10, 10, 20, 20}, Lu::Shadow::none.dark), canvas(50, 50));
    }

    void darkAppearanceRedraws()
    {
        // The same scene picks every token's dark value.
        const QImage light = drawScene(I::noMatch()), dark = drawScene(I::noMatch(), 160, true);
        const QRgb sageDark = Lu::colors(Lu::Tone::sage).a.color(true).rgb();
        QVERIFY(count(dark, QRect(0, 0, 80, 120), sageDark, 2) > 50);
        QVERIFY(light != dark);
    }

    // Frames put together from pictures of the parts look as the scene drawn
    // whole: at rest the same picture, and while it moves within a shade of
    // it; a mascot that only bobs is not drawn again from frame to frame.
    void framesFromParts_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("dark");
        for (const auto &named : Illustration::all()) {
            QTest::newRow(qPrintable(named.name + u" light"_s)) << named.name << false;
            QTest::newRow(qPrintable(named.name + u" dark"_s)) << named.name << true;
        }
    }
    void framesFromParts()
    {
        QFETCH(QString, scene);
        QFETCH(bool, dark);
        const Illustration &ill = *Illustration::byName(scene);
        const int width = 220;
        const int height = int(width * ill.height / ill.width);
        auto whole = [&](double t, bool still) {
            QImage img = canvas(width, height);
            QPainter p(&img);
            LuPainter::drawIllustration(p, ill, width, dark, t, still);
            return img;
        };
        LuPainter::IllustrationFrames frames;
        auto framed = [&](double t, bool still) {
            QImage img = canvas(width, height);
            QPainter p(&img);
            frames.draw(p, ill, width, dark, t, still);
            return img;
        };
        // How far two pictures differ: the largest difference of a channel,
        // and how many pixels differ by more than a fifth of the range.
        auto differ = [](const QImage &a, const QImage &b) {
            int worst = 0, many = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    const int d
                        = std::max({qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
                    worst = std::max(worst, d);
                    many += d > 51;
                }
            }
            return std::pair{worst, many};
        };
        const auto [restWorst, restMany] = differ(framed(0, true), whole(0, true));
        QVERIFY2(restWorst <= 2, qPrintable(QString::number(restWorst)));
        QCOMPARE(restMany, 0);
        // Moving: pictures resampled where they stand between pixels, which
        // softens their edges a little.
        for (const double t : {0.7, 1.9, 3.4}) {
            const auto [worst, many] = differ(framed(t, false), whole(t, false));
            QVERIFY2(many <= width * height / 100, qPrintable(u"%1 s: %2 pixels"_s.arg(t).arg(many)));
            Q_UNUSED(worst);
        }
        // Between blinks a bobbing mascot's picture is not drawn again.
        const int drawn = frames.picturesDrawn();
        for (int i = 0; i < 30; ++i)
            framed(0.5 + i / 60.0, false);
        QCOMPARE(frames.picturesDrawn(), drawn);
    }
};

QTEST_MAIN(TestIllustration)
#include "tst_design_illustration.moc"
