#include "ui/Glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Glyphs {

namespace {

// A polyline stroked with round caps and joins, as an area.
QPainterPath stroked(const QList<QPointF> &points, double width)
{
    QPainterPath line(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points[i]);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

// How much thicker than regular a weight draws a stroke.
double weightFactor(int weight)
{
    return 1.0 + std::clamp(weight - 400, 0, 500) / 500.0 * 0.8;
}

} // namespace

QPainterPath spark(const QRectF &rect)
{
    const double u = rect.width() / 12;
    auto p = [&](double a, double b) { return QPointF(rect.x() + a * u, rect.y() + b * u); };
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
    turn.translate(8, 8);
    turn.rotate(45);
    turn.translate(-8, -8);
    return turn.map(square);
}

QPainterPath symbol(const QString &name, double size, int weight)
{
    const double k = weightFactor(weight);
    // Points in a unit box, centred in size × size.
    auto at = [size](double x, double y) { return QPointF(x * size, y * size); };
    if (name == u"checkmark"_s)
        return stroked({at(0.12, 0.54), at(0.38, 0.8), at(0.88, 0.2)}, 0.11 * size * k);
    if (name == u"chevron.left"_s)
        return stroked({at(0.64, 0.1), at(0.3, 0.5), at(0.64, 0.9)}, 0.11 * size * k);
    if (name == u"chevron.right"_s)
        return stroked({at(0.36, 0.1), at(0.7, 0.5), at(0.36, 0.9)}, 0.11 * size * k);
    if (name == u"snowflake"_s) {
        // Three crossing bars with a small V near each end.
        QPainterPath flake;
        const double w = 0.09 * size * k;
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
    if (name == u"clock"_s) {
        // A ring with two hands from the centre, up and towards four.
        const double w = 0.09 * size * k;
        QPainterPath face;
        face.addEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)));
        QPainterPath inside;
        inside.addEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)).adjusted(w, w, -w, -w));
        return face.subtracted(inside).united(stroked({at(0.5, 0.24), at(0.5, 0.5), at(0.7, 0.62)}, w)).simplified();
    }
    if (name == u"iphone"_s) {
        // A phone upright: a rounded outline with a short bar at the foot.
        const double w = 0.08 * size * k;
        QPainterPath body;
        body.addRoundedRect(QRectF(at(0.24, 0.04), at(0.76, 0.96)), 0.12 * size, 0.12 * size);
        QPainterPath inside;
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
        round.setWidth(0.08 * size);
        round.setJoinStyle(Qt::RoundJoin);
        return triangle.united(round.createStroke(triangle)).simplified();
    }
    return {};
}

QStringList symbolNames()
{
    return {u"checkmark"_s, u"chevron.left"_s, u"chevron.right"_s, u"clock"_s,
            u"iphone"_s,    u"play.fill"_s,    u"snowflake"_s};
}

QPainterPath byName(const QString &name, double size, int weight)
{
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
