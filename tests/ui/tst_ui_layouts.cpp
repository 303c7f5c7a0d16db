// The arithmetic of the wrapping rows, the equal cells, the whole-point
// layout and the popover's place, as tables of children, offers and expected
// frames.
#include "ui/LayoutMath.h"

#include <QtTest>

#include <limits>

using Sizes = QList<QSizeF>;
using Rects = QList<QRectF>;
using OptWidth = std::optional<double>;
// Registers the optional width as a meta-type so that addColumn, the rows and QFETCH can carry it;
// an empty one is an unbounded offer.
Q_DECLARE_METATYPE(OptWidth)
Q_DECLARE_METATYPE(std::optional<QSizeF>)

class LayoutsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs flowSize() once for each row of this table. A row's values must match the
    // columns in order and in exact type, hence 8.0 and not 8 for the spacing.
    void flowSize_data()
    {
        QTest::addColumn<Sizes>("children");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<OptWidth>("width");
        QTest::addColumn<QSizeF>("expected");

        QTest::newRow("empty, bounded") << Sizes{} << 8.0 << OptWidth(300) << QSizeF(300, 0);
        QTest::newRow("empty, unbounded") << Sizes{} << 8.0 << OptWidth() << QSizeF(0, 0);
        // Unbounded: one row, and the spacing after the last child counts.
        QTest::newRow("unbounded, trailing spacing")
            << Sizes{{40, 32}, {40, 32}, {40, 32}} << 8.0 << OptWidth() << QSizeF(144, 32);
        // Three children and the two gaps between them take 3 × 40 + 2 × 8 = 136. In a bounded row
        // the spacing after the last child doesn't count, unlike in the 144 above.
        QTest::newRow("fits exactly on one row")
            << Sizes{{40, 32}, {40, 32}, {40, 32}} << 8.0 << OptWidth(136) << QSizeF(136, 32);
        QTest::newRow("one point short wraps the last")
            << Sizes{{40, 32}, {40, 32}, {40, 32}} << 8.0 << OptWidth(135) << QSizeF(135, 72);
        QTest::newRow("rows of 32 and 20") << Sizes{{60, 32}, {60, 20}} << 8.0 << OptWidth(100) << QSizeF(100, 60);
        // A child wider than the offer stays on the first row instead of leaving an empty one
        // above it: 30 + 8 + 30 = 68. The reported width is still the offered 100, not 500.
        QTest::newRow("wide first child, no empty row")
            << Sizes{{500, 30}, {20, 30}} << 8.0 << OptWidth(100) << QSizeF(100, 68);
        QTest::newRow("zero spacing") << Sizes{{50, 10}, {50, 10}, {50, 10}} << 0.0 << OptWidth(100) << QSizeF(100, 20);
    }
    void flowSize()
    {
        QFETCH(Sizes, children);
        QFETCH(double, spacing);
        QFETCH(OptWidth, width);
        QFETCH(QSizeF, expected);
        QCOMPARE(LayoutMath::flowSize(children, spacing, width), expected);
    }

    void flowPlace_data()
    {
        QTest::addColumn<Sizes>("children");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<Rects>("expected");

        QTest::newRow("empty") << Sizes{} << QRectF(0, 0, 100, 100) << Rects{};
        QTest::newRow("edge falls exactly on the right")
            << Sizes{{46, 32}, {46, 32}} << QRectF(0, 0, 100, 40) << Rects{{0, 0, 46, 32}, {54, 0, 46, 32}};
        // The second child ends at 98 and the third would pass 100, so it wraps. Its y is the
        // tallest height in the row above plus the spacing, 32 + 8 = 40, not measured from the
        // 20-point child just before it.
        QTest::newRow("wraps, shorter child at the row's top")
            << Sizes{{60, 32}, {30, 20}, {50, 20}} << QRectF(0, 0, 100, 80)
            << Rects{{0, 0, 60, 32}, {68, 0, 30, 20}, {0, 40, 50, 20}};
        QTest::newRow("overflowing child stays on its own row")
            << Sizes{{20, 10}, {500, 10}, {20, 10}} << QRectF(0, 0, 100, 80)
            << Rects{{0, 0, 20, 10}, {0, 18, 500, 10}, {0, 36, 20, 10}};
        // The limit is the right edge, 10 + 90 = 100, not the width of 90: the second child ends
        // at 98 and stays. A new row starts at the bounds' x of 10.
        QTest::newRow("bounds not at the origin") << Sizes{{40, 10}, {40, 10}, {40, 10}} << QRectF(10, 20, 90, 80)
                                                  << Rects{{10, 20, 40, 10}, {58, 20, 40, 10}, {10, 38, 40, 10}};
    }
    void flowPlace()
    {
        QFETCH(Sizes, children);
        QFETCH(QRectF, bounds);
        QFETCH(Rects, expected);
        QCOMPARE(LayoutMath::flowPlace(children, 8, bounds), expected);
    }

    // Measuring with a width and then placing in that width agree on the rows.
    void flowMeasureMatchesPlacement()
    {
        const Sizes children{{70, 32}, {33, 32}, {90, 32}, {12, 32}, {64, 32}, {41, 32}};
        for (double width : {60.0, 100.0, 128.0, 200.0, 400.0}) {
            const QSizeF size = LayoutMath::flowSize(children, 8, width);
            const Rects placed = LayoutMath::flowPlace(children, 8, QRectF(0, 0, width, size.height()));
            double bottom = 0;
            for (const QRectF &r : placed)
                bottom = std::max(bottom, r.bottom());
            // The children are all 32 tall, so n rows end at 40n − 8. At 128 both calls make three
            // rows, 112 points; one row more or less on either side would move the bottom by 40.
            QCOMPARE(bottom, size.height());
        }
    }

    void equalCellsSize_data()
    {
        QTest::addColumn<Sizes>("children");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<OptWidth>("width");
        QTest::addColumn<QSizeF>("expected");
        const Sizes three{{60, 36}, {90, 36}, {72, 36}};

        QTest::newRow("no cells") << Sizes{} << false << OptWidth(300) << QSizeF(0, 0);
        QTest::newRow("no cells, fill, unbounded") << Sizes{} << true << OptWidth() << QSizeF(0, 0);
        QTest::newRow("no cells, fill, bounded") << Sizes{} << true << OptWidth(300) << QSizeF(300, 0);
        // A cell is as wide as the widest child plus the 12 passed in equalCellsSize(); without
        // fill the offer of 500 plays no part.
        QTest::newRow("widest plus spare") << three << false << OptWidth(500) << QSizeF(3 * (90 + 12), 36);
        QTest::newRow("fill takes the offer") << three << true << OptWidth(500) << QSizeF(500, 36);
        // Infinity is a width with a value, so an empty optional isn't the one unbounded case.
        // Filling it would give an infinite size; the result is the 306 of the unfilled row.
        QTest::newRow("fill, unbounded offer falls back")
            << three << true << OptWidth(std::numeric_limits<double>::infinity()) << QSizeF(306, 36);
        QTest::newRow("tallest child") << Sizes{{10, 20}, {10, 32}} << false << OptWidth() << QSizeF(44, 32);
    }
    void equalCellsSize()
    {
        QFETCH(Sizes, children);
        QFETCH(bool, fill);
        QFETCH(OptWidth, width);
        QFETCH(QSizeF, expected);
        QCOMPARE(LayoutMath::equalCellsSize(children, fill, 12, width), expected);
    }

    void equalCellsPlace()
    {
        QCOMPARE(LayoutMath::equalCellsPlace({}, QRectF(0, 0, 100, 40)), Rects{});
        // The children's own widths are ignored, 300 / 3 = 100 for each cell, but their heights
        // are kept: y is 8 + (36 − 32) / 2 = 10 and 8 + (36 − 20) / 2 = 16.
        const Rects placed = LayoutMath::equalCellsPlace({{60, 32}, {90, 32}, {30, 20}}, QRectF(8, 8, 300, 36));
        // The bounds' width shared equally, touching, centred vertically.
        QCOMPARE(placed, (Rects{{8, 10, 100, 32}, {108, 10, 100, 32}, {208, 16, 100, 20}}));
    }

    void wholePoints_data()
    {
        QTest::addColumn<std::optional<QSizeF>>("child");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("no child") << std::optional<QSizeF>() << QSizeF(0, 0);
        QTest::newRow("fractions round up") << std::optional<QSizeF>(QSizeF(120.2, 44.5)) << QSizeF(121, 45);
        // Rounds up, not to the nearest point, which would give 99 and be narrower than the child.
        QTest::newRow("a hundredth") << std::optional<QSizeF>(QSizeF(99.01, 30)) << QSizeF(100, 30);
        QTest::newRow("whole stays") << std::optional<QSizeF>(QSizeF(440, 300)) << QSizeF(440, 300);
    }
    void wholePoints()
    {
        QFETCH(std::optional<QSizeF>, child);
        QFETCH(QSizeF, expected);
        QCOMPARE(LayoutMath::wholePoints(child), expected);
    }

    void popover_data()
    {
        using Edge = LayoutMath::Popover::Edge;
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QRectF>("body");
        QTest::addColumn<int>("edge");
        // Measured along the arrow's edge from the body's left or top to the anchor's centre, as
        // far as the corners allow: in the first row 550 − 350 = 200.
        QTest::addColumn<double>("arrowAt");

        // A 400 × 300 popover with an 8-point arrow in a 1200 × 800 window.
        QTest::newRow("room above: arrow on the bottom edge")
            << QRectF(500, 500, 100, 30) << QRectF(350, 192, 400, 300) << int(Edge::bottom) << 200.0;
        QTest::newRow("no room above: below, arrow on top")
            << QRectF(500, 100, 100, 30) << QRectF(350, 138, 400, 300) << int(Edge::top) << 200.0;
        // Kept inside at the left edge; the arrow still points at the anchor.
        QTest::newRow("near the left edge")
            << QRectF(20, 500, 60, 30) << QRectF(0, 192, 400, 300) << int(Edge::bottom) << 50.0;
        // Near the right edge the arrow stops short of the rounded corner.
        QTest::newRow("near the right edge")
            << QRectF(1180, 500, 20, 30) << QRectF(800, 192, 400, 300) << int(Edge::bottom) << 372.0;
        // Above and below both lack the 308 points needed, so the body goes beside the anchor: x
        // is 400 + 8, and y centres it on the anchor, 400 − 150 = 250.
        QTest::newRow("tall anchor, room to the right")
            << QRectF(300, 100, 100, 600) << QRectF(408, 250, 400, 300) << int(Edge::left) << 150.0;
        QTest::newRow("room only to the left")
            << QRectF(900, 100, 100, 600) << QRectF(492, 250, 400, 300) << int(Edge::right) << 150.0;
        // Nowhere beside it: over the anchor, as high as it can, no arrow.
        QTest::newRow("no room anywhere")
            << QRectF(100, 50, 1000, 700) << QRectF(400, 0, 400, 300) << int(Edge::none) << 0.0;
    }
    void popover()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QRectF, body);
        QFETCH(int, edge);
        QFETCH(double, arrowAt);
        const QRectF bounds(0, 0, 1200, 800);
        // The expected frames depend on these numbers: 8 separates the body from the anchor, and
        // the arrow near the right edge stops at 400 − 20 − 8 = 372.
        const auto place = LayoutMath::popover(anchor, QSizeF(400, 300), bounds, 8, 20);
        QCOMPARE(place.body, body);
        QCOMPARE(int(place.edge), edge);
        QCOMPARE(place.arrowAt, arrowAt);
        // Shared edges count as inside, so a body at x = 0 or one ending at 1200 passes.
        QVERIFY(bounds.contains(place.body));
    }
};

// No application object is created, as the tests just compare computed values. The moc output is
// included after the class because a Q_OBJECT class defined in a .cpp needs it there.
QTEST_APPLESS_MAIN(LayoutsTest)
#include "tst_ui_layouts.moc"
