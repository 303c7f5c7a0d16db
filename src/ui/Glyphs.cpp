/*
 * Builds interface symbols as filled vector areas. byName() picks a fixed-size glyph or the spark
 * and hands every other name to symbol(), which tries one branch after another. Its branches lay
 * out points as fractions of the size and mostly send them through stroked(), which turns centre
 * lines into an area whose width follows the font weight. faintPart() supplies the track under the
 * spinner and has to agree with that branch. Nothing is stored between calls, so equal arguments
 * give equal paths.
 */
#include "ui/Glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Glyphs {

namespace {

// Lines stroked with round caps and joins, as an area.
QPainterPath stroked(const QPainterPath &lines, double width)
{
    // createStroke() returns the outline of the pen's track, which can overlap itself where lines
    // cross. simplified() merges the overlaps, so the middle of a plus stays solid under the
    // default odd-even fill.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(lines).simplified();
}

// A polyline stroked with round caps and joins, as an area.
QPainterPath stroked(const QList<QPointF> &points, double width)
{
    QPainterPath line(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);
    return stroked(line, width);
}

// How much thicker (or, below regular, thinner) than regular a weight draws a stroke.
double weightFactor(int weight)
{
    // Clamping keeps the factor positive: 400 gives 1.0, 100 gives 1 - 300 / 500 * 0.8 = 0.52, and
    // 900 gives 1.8. The symbols below have to hold up over that range.
    return 1.0 + (std::clamp(weight, 100, 900) - 400) / 500.0 * 0.8;
}

} // namespace

QPainterPath spark(const QRectF &rect)
{
    const double u = rect.width() / 12;
    auto p = [&](double a, double b) { return QPointF(rect.x() + a * u, rect.y() + b * u); };
    // The tips lie above, right, below and left of (6, 6), and the control points are pulled in
    // towards that centre, which bends the sides inward. With a width of 24, u is 2 and the spark
    // covers 2.2 to 21.8 across and 1 to 23 down.
    QPainterPath path(p(6, 0.5));
    path.cubicTo(p(6.35, 3.1), p(7.4, 4.4), p(10.9, 6));
    path.cubicTo(p(7.4, 7.6), p(6.35, 8.9), p(6, 11.5));
    path.cubicTo(p(5.65, 8.9), p(4.6, 7.6), p(1.1, 6));
    path.cubicTo(p(4.6, 4.4), p(5.65, 3.1), p(6, 0.5));
    path.closeSubpath();
    return path;
}

QPainterPath grid()
{
    QPainterPath path;
    // The step of 9 is a side of 7 plus the gap of 2, so the second square ends at 9 + 7 = 16.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col)
            path.addRoundedRect(QRectF(col * 9, row * 9, 7, 7), 2, 2);
    }
    return path;
}

QPainterPath ring()
{
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, 16, 16));
    QPainterPath inner;
    inner.addEllipse(QRectF(2, 2, 12, 12));
    return path.subtracted(inner);
}

QPainterPath diamond()
{
    QPainterPath square;
    square.addRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    QTransform turn;
    // QTransform applies the last call first: the centre moves to the origin, the square turns,
    // and it moves back. Rounded corners bring the diagonal to 2 * (3 * 1.414 + 3), about 14.5,
    // which fits the box of 16; sharp corners would need about 17.
    turn.translate(8, 8);
    turn.rotate(45);
    turn.translate(-8, -8);
    return turn.map(square);
}

QPainterPath symbol(const QString &name, double size, int weight)
{
    const double k = weightFactor(weight);
    // At size 16 a regular stroke is 1.76 wide and a bold one (700, factor 1.48) about 2.6. Points
    // below are centre lines, so half the width falls on either side of them.
    const double w = 0.11 * size * k;
    // Points in a unit box, centred in size × size.
    auto at = [size](double x, double y) { return QPointF(x * size, y * size); };
    auto box = [&](double x, double y, double bw, double bh) { return QRectF(at(x, y), at(x + bw, y + bh)); };
    // Several polylines stroked as one.
    auto lines = [&](std::initializer_list<std::initializer_list<QPointF>> runs, double width) {
        // A run must not be empty, as its first point is read unchecked. Each run starts with
        // moveTo, so runs are not joined, yet stroking them together merges their crossings.
        QPainterPath path;
        for (const auto &run : runs) {
            auto it = run.begin();
            path.moveTo(*it);
            for (++it; it != run.end(); ++it)
                path.lineTo(*it);
        }
        return stroked(path, width);
    };
    if (name == u"checkmark"_s)
        return stroked({at(0.12, 0.54), at(0.38, 0.8), at(0.88, 0.2)}, w);
    if (name == u"chevron.left"_s)
        return stroked({at(0.64, 0.1), at(0.3, 0.5), at(0.64, 0.9)}, w);
    if (name == u"chevron.right"_s)
        return stroked({at(0.36, 0.1), at(0.7, 0.5), at(0.36, 0.9)}, w);
    if (name == u"snowflake"_s) {
        // Three crossing bars with a small V near each end.
        QPainterPath flake;
        const double w = 0.09 * size * k;
        // Six half bars from the centre, 60° apart, so arms 0 and 3 make one full bar. The Vs open
        // outward.
        for (int arm = 0; arm < 6; ++arm) {
            QTransform turn;
            turn.translate(0.5 * size, 0.5 * size);
            turn.rotate(60.0 * arm);
            turn.translate(-0.5 * size, -0.5 * size);
            flake = flake.united(turn.map(stroked({at(0.5, 0.5), at(0.5, 0.06)}, w)));
            flake = flake.united(turn.map(stroked({at(0.36, 0.1), at(0.5, 0.24), at(0.64, 0.1)}, w)));
        }
        return flake.simplified();
    }
    if (name == u"iphone"_s) {
        // A phone upright: a rounded outline with a short bar at the foot.
        const double w = 0.08 * size * k;
        QPainterPath body;
        body.addRoundedRect(QRectF(at(0.24, 0.04), at(0.76, 0.96)), 0.12 * size, 0.12 * size);
        QPainterPath inside;
        // Insetting by w keeps the border inside the outline, so heavier weights grow inward only.
        // At 900, w is 0.144 * size and 0.52 - 0.288 = 0.232 of the width stays open.
        inside.addRoundedRect(QRectF(at(0.24, 0.04), at(0.76, 0.96)).adjusted(w, w, -w, -w), 0.07 * size, 0.07 * size);
        return body.subtracted(inside).united(stroked({at(0.42, 0.84), at(0.58, 0.84)}, w)).simplified();
    }
    if (name == u"play.fill"_s) {
        // A triangle pointing right with softly rounded corners, its area centred.
        QPainterPath triangle(at(0.2, 0.08));
        triangle.lineTo(at(0.9, 0.5));
        triangle.lineTo(at(0.2, 0.92));
        triangle.closeSubpath();
        QPainterPathStroker round;
        // Half of this stroke lies outside the triangle, so the shape grows by 0.04 * size all
        // round, with corners of that radius. The weight plays no part here.
        round.setWidth(0.08 * size);
        round.setJoinStyle(Qt::RoundJoin);
        return triangle.united(round.createStroke(triangle)).simplified();
    }
    if (name == u"xmark"_s)
        return lines({{at(0.2, 0.2), at(0.8, 0.8)}, {at(0.8, 0.2), at(0.2, 0.8)}}, w);
    if (name == u"plus"_s)
        return lines({{at(0.5, 0.15), at(0.5, 0.85)}, {at(0.15, 0.5), at(0.85, 0.5)}}, w);
    if (name == u"arrow.up.right"_s)
        return lines({{at(0.22, 0.78), at(0.78, 0.22)}, {at(0.34, 0.22), at(0.78, 0.22), at(0.78, 0.66)}}, w);
    if (name == u"link"_s) {
        // Two rounded links, turned 45°.
        QPainterPath links;
        links.addRoundedRect(box(0.06, 0.36, 0.5, 0.28), size * 0.14, size * 0.14);
        links.addRoundedRect(box(0.44, 0.36, 0.5, 0.28), size * 0.14, size * 0.14);
        QTransform turn;
        turn.translate(size / 2, size / 2);
        // A negative angle turns counter-clockwise on a y-down canvas, so the right-hand link
        // rises.
        turn.rotate(-45);
        turn.translate(-size / 2, -size / 2);
        return stroked(turn.map(links), w);
    }
    if (name == u"square.and.arrow.up"_s)
        return lines({{at(0.34, 0.4), at(0.2, 0.4), at(0.2, 0.9), at(0.8, 0.9), at(0.8, 0.4), at(0.66, 0.4)},
                      {at(0.5, 0.08), at(0.5, 0.6)},
                      {at(0.32, 0.26), at(0.5, 0.08), at(0.68, 0.26)}},
                     w);
    if (name == u"folder.badge.minus"_s)
        return lines({{at(0.56, 0.82), at(0.08, 0.82), at(0.08, 0.18), at(0.36, 0.18), at(0.44, 0.3), at(0.84, 0.3),
                       at(0.84, 0.5)},
                      {at(0.64, 0.78), at(0.92, 0.78)}},
                     w);
    if (name == u"trash"_s)
        return lines({{at(0.12, 0.24), at(0.88, 0.24)},
                      {at(0.38, 0.24), at(0.38, 0.1), at(0.62, 0.1), at(0.62, 0.24)},
                      {at(0.2, 0.24), at(0.26, 0.9), at(0.74, 0.9), at(0.8, 0.24)},
                      {at(0.42, 0.4), at(0.42, 0.74)},
                      {at(0.58, 0.4), at(0.58, 0.74)}},
                     w);
    if (name == u"bell"_s) {
        QPainterPath bell;
        // arcMoveTo() sets the pen at the right end of the dome; without it arcTo() would first
        // draw a line from the origin. Angles run counter-clockwise, so 180 sweeps over the top to
        // (0.24, 0.35), where the side begins.
        bell.arcMoveTo(box(0.24, 0.1, 0.52, 0.5), 0);
        bell.arcTo(box(0.24, 0.1, 0.52, 0.5), 0, 180);
        bell.moveTo(at(0.24, 0.35));
        for (const QPointF &p : {at(0.24, 0.6), at(0.12, 0.74), at(0.88, 0.74), at(0.76, 0.6), at(0.76, 0.35)})
            bell.lineTo(p);
        bell.moveTo(at(0.42, 0.88));
        bell.lineTo(at(0.58, 0.88));
        return stroked(bell, w);
    }
    if (name == u"magnifyingglass"_s) {
        QPainterPath lens;
        lens.addEllipse(box(0.08, 0.08, 0.6, 0.6));
        lens.moveTo(at(0.6, 0.6));
        lens.lineTo(at(0.92, 0.92));
        return stroked(lens, w);
    }
    if (name == u"sidebar.left"_s) {
        // A panel with its leading column marked.
        const QRectF frame = box(0.05, 0.15, 0.9, 0.7);
        QPainterPath panel;
        panel.addRoundedRect(frame, size * 0.14, size * 0.14);
        panel.moveTo(at(0.38, 0.15));
        panel.lineTo(at(0.38, 0.85));
        return stroked(panel, w * 0.9)
            .united(lines({{at(0.16, 0.34), at(0.26, 0.34)}, {at(0.16, 0.48), at(0.26, 0.48)}}, w * 0.72));
    }
    if (name == u"clock"_s) {
        QPainterPath clock;
        clock.addEllipse(box(0.06, 0.06, 0.88, 0.88));
        clock.moveTo(at(0.5, 0.24));
        clock.lineTo(at(0.5, 0.5));
        clock.lineTo(at(0.68, 0.62));
        return stroked(clock, w);
    }
    if (name == u"person.2"_s) {
        // Two people, the one behind a little smaller; filled.
        QPainterPath people;
        people.addEllipse(box(0.56, 0.14, 0.28, 0.28));
        people.moveTo(at(0.5, 0.86));
        people.cubicTo(at(0.5, 0.58), at(0.58, 0.48), at(0.7, 0.48));
        people.cubicTo(at(0.86, 0.48), at(0.98, 0.6), at(0.98, 0.86));
        people.closeSubpath();
        people.addEllipse(box(0.12, 0.08, 0.36, 0.36));
        people.moveTo(at(0, 0.94));
        people.cubicTo(at(0, 0.62), at(0.12, 0.5), at(0.3, 0.5));
        people.cubicTo(at(0.48, 0.5), at(0.6, 0.62), at(0.6, 0.94));
        people.closeSubpath();
        // The two bodies overlap between 0.5 and 0.6 across. Under the default odd-even rule that
        // overlap would become a hole, and simplified() works by the rule in force, so it has to
        // be set first.
        people.setFillRule(Qt::WindingFill);
        return people.simplified();
    }
    if (name == u"spinner"_s) {
        // Three quarters of a ring from twelve o'clock, clockwise (turned by the view).
        QPainterPath arc;
        // Angle 90 is the top and a negative sweep is clockwise, so the arc ends at nine o'clock.
        // faintPart() repeats this box and the 0.14 width; change them together or the arc leaves
        // its track.
        arc.arcMoveTo(box(0.1, 0.1, 0.8, 0.8), 90);
        arc.arcTo(box(0.1, 0.1, 0.8, 0.8), 90, -270);
        return stroked(arc, 0.14 * size * k);
    }
    if (name == u"calendar"_s) {
        // A leaf with its header line and two rings at the top.
        QPainterPath leaf;
        leaf.addRoundedRect(box(0.1, 0.16, 0.8, 0.74), 0.14 * size, 0.14 * size);
        leaf.moveTo(at(0.1, 0.4));
        leaf.lineTo(at(0.9, 0.4));
        leaf.moveTo(at(0.32, 0.06));
        leaf.lineTo(at(0.32, 0.24));
        leaf.moveTo(at(0.68, 0.06));
        leaf.lineTo(at(0.68, 0.24));
        return stroked(leaf, w * 0.9);
    }
    if (name == u"person.badge.plus"_s) {
        // A person, head and shoulders, with a plus at the shoulder; filled.
        QPainterPath person;
        person.addEllipse(box(0.06, 0.06, 0.375, 0.375));
        person.addRoundedRect(box(0, 0.53, 0.5625, 0.375), 0.1875 * size, 0.1875 * size);
        person.setFillRule(Qt::WindingFill);
        // Only the plus follows the weight. At 900 its stroke is 0.153 * size, so its left end
        // reaches 0.565 - 0.0765 = 0.4885, still clear of the head's edge at 0.435.
        return person.simplified().united(
            lines({{at(0.75, 0.19), at(0.75, 0.56)}, {at(0.565, 0.375), at(0.935, 0.375)}}, 0.085 * size * k));
    }
    if (name == u"pencil"_s) {
        // A pencil lying from the lower left to the upper right: its body,
        // the line of its ferrule and its point.
        QPainterPath pencil(at(0.06, 0.5));
        for (const QPointF &p : {at(0.22, 0.4), at(0.9, 0.4), at(0.9, 0.6), at(0.22, 0.6)})
            pencil.lineTo(p);
        pencil.closeSubpath();
        pencil.moveTo(at(0.74, 0.4));
        pencil.lineTo(at(0.74, 0.6));
        QTransform turn;
        // Read from the last call up: centre to origin, shrink, turn, move back. The stroke is
        // applied afterwards, so the 0.96 scale does not thin the lines.
        turn.translate(size / 2, size / 2);
        turn.rotate(-45);
        turn.scale(0.96, 0.96);
        turn.translate(-size / 2, -size / 2);
        return stroked(turn.map(pencil), w * 0.85);
    }
    if (name == u"rectangle.portrait.and.arrow.right"_s) {
        // A door standing open on its right side, an arrow leaving through it.
        return lines({{at(0.58, 0.32), at(0.58, 0.1), at(0.12, 0.1), at(0.12, 0.9), at(0.58, 0.9), at(0.58, 0.68)},
                      {at(0.36, 0.5), at(0.92, 0.5)},
                      {at(0.76, 0.34), at(0.92, 0.5), at(0.76, 0.66)}},
                     w);
    }
    if (name == u"ellipsis"_s) {
        // Three dots in a row.
        QPainterPath dots;
        // The cap keeps the dots apart. Their centres are 0.34 apart, so a radius of 0.13 leaves a
        // gap of 0.08, while the factor 1.8 of weight 900 would give dots 0.36 wide that run
        // together.
        const double r = 0.1 * size * std::min(k, 1.3);
        for (const double x : {0.16, 0.5, 0.84})
            dots.addEllipse(at(x, 0.5), r, r);
        return dots;
    }
    if (name == u"xmark.circle.fill"_s) {
        // A disc with an xmark cut out of it.
        QPainterPath disc;
        disc.addEllipse(box(0.04, 0.04, 0.92, 0.92));
        // The cross is a hole, so whatever lies behind the glyph shows through it, and a heavier
        // weight widens the cut, not the disc.
        return disc
            .subtracted(lines({{at(0.34, 0.34), at(0.66, 0.66)}, {at(0.66, 0.34), at(0.34, 0.66)}}, 0.1 * size * k))
            .simplified();
    }
    // The ways to save, drawn on a 24 grid in strokes 2 wide; the tray and the
    // window share the window's outline.
    const double g = size / 24;
    auto on24 = [g](double x, double y) { return QPointF(x * g, y * g); };
    auto rounded = [](const QRectF &rect, double radius) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    };
    const double w24 = 2 * g * k;
    auto window = [&] { return stroked(rounded(QRectF(on24(3, 4), on24(21, 20)), 3 * g), w24); };
    if (name == u"menubar.arrow.up.rectangle"_s) {
        // A screen with its panel along the top and an arrow rising into it.
        return window()
            .united(rounded(QRectF(on24(3, 4), on24(21, 9)), 2 * g))
            .united(lines({{on24(12, 17), on24(12, 12)}, {on24(9.5, 14.5), on24(12, 12), on24(14.5, 14.5)}}, w24))
            .simplified();
    }
    if (name == u"macwindow"_s) {
        // A window: the line under its title bar and two buttons in it.
        QPainterPath buttons;
        buttons.addEllipse(on24(6.5, 6.6), g, g);
        buttons.addEllipse(on24(9.5, 6.6), g, g);
        return window().united(lines({{on24(3, 9), on24(21, 9)}}, w24)).united(buttons).simplified();
    }
    if (name == u"contextualmenu.and.cursorarrow"_s) {
        // A menu of two lines with the pointer over its corner.
        QPainterPath pointer(on24(13, 12));
        for (const QPointF &q :
             {on24(13, 22.5), on24(15.6, 20), on24(17.6, 23.4), on24(19.3, 22.5), on24(17.3, 19.2), on24(20.8, 18.9)})
            pointer.lineTo(q);
        pointer.closeSubpath();
        // The pointer is joined with its own outline of one grid unit, which widens it by half a
        // unit and rounds its corners whatever the weight.
        return stroked(rounded(QRectF(on24(3, 3), on24(16, 15)), 2.5 * g), w24)
            .united(lines({{on24(6.5, 7), on24(12.5, 7)}, {on24(6.5, 10.5), on24(10.5, 10.5)}}, w24))
            .united(pointer)
            .united(stroked(pointer, g))
            .simplified();
    }
    if (name == u"doc.on.clipboard"_s) {
        // A board outlined and the clip on its top edge, filled.
        const double w = 0.08 * size * k;
        const QRectF board = box(0.15, 0.12, 0.7, 0.84);
        // The inner radius is the outer one less w, which keeps the border even round the corners.
        // Above a weight of about 712, w exceeds 0.12 * size (0.144 at 900), and max() stops the
        // radius going negative.
        return rounded(board, 0.12 * size)
            .subtracted(rounded(board.adjusted(w, w, -w, -w), std::max(0.0, 0.12 * size - w)))
            .united(rounded(box(0.32, 0, 0.36, 0.24), 0.06 * size))
            .simplified();
    }
    return {};
}

QPainterPath faintPart(const QString &name, double size, int weight)
{
    if (name != u"spinner"_s)
        return {};
    // The whole ring the spinner's arc runs on.
    QPainterPath ring;
    ring.addEllipse(QRectF(0.1 * size, 0.1 * size, 0.8 * size, 0.8 * size));
    return stroked(ring, 0.14 * size * weightFactor(weight));
}

QStringList symbolNames()
{
    // Kept by hand beside the branches of symbol(): a branch added there needs its name here too.
    // The names byName() handles itself are not listed.
    return {u"checkmark"_s,
            u"chevron.left"_s,
            u"chevron.right"_s,
            u"play.fill"_s,
            u"xmark"_s,
            u"plus"_s,
            u"arrow.up.right"_s,
            u"link"_s,
            u"square.and.arrow.up"_s,
            u"folder.badge.minus"_s,
            u"trash"_s,
            u"bell"_s,
            u"magnifyingglass"_s,
            u"sidebar.left"_s,
            u"clock"_s,
            u"person.2"_s,
            u"spinner"_s,
            u"snowflake"_s,
            u"iphone"_s,
            u"menubar.arrow.up.rectangle"_s,
            u"macwindow"_s,
            u"contextualmenu.and.cursorarrow"_s,
            u"doc.on.clipboard"_s,
            u"calendar"_s,
            u"person.badge.plus"_s,
            u"pencil"_s,
            u"rectangle.portrait.and.arrow.right"_s,
            u"ellipsis"_s,
            u"xmark.circle.fill"_s};
}

QPainterPath byName(const QString &name, double size, int weight)
{
    // The fixed glyphs ignore size and weight and come in 16 × 16 coordinates, so a caller wanting
    // another size must scale the path. The spark follows the size but not the weight.
    if (name == u"grid"_s)
        return grid();
    if (name == u"ring"_s)
        return ring();
    if (name == u"diamond"_s)
        return diamond();
    if (name == u"spark"_s)
        return spark(QRectF(0, 0, size, size));
    return symbol(name, size, weight);
}

} // namespace Glyphs
