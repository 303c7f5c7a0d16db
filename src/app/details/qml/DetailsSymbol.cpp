#include "app/details/qml/DetailsSymbol.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

using namespace Qt::StringLiterals;

DetailsSymbol::DetailsSymbol(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void DetailsSymbol::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT changed();
    update();
}

void DetailsSymbol::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void DetailsSymbol::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    Q_EMIT changed();
    update();
}

void DetailsSymbol::setWeight(int weight)
{
    if (weight == m_weight)
        return;
    m_weight = weight;
    Q_EMIT changed();
    update();
}

QPainterPath DetailsSymbol::path(const QString &name, double size, int weight)
{
    // Lines in a unit box, stroked at a width that grows with the weight.
    const double width = size * (0.085 + std::clamp(weight - 400, 0, 300) / 300.0 * 0.045);
    auto at = [size](double x, double y) { return QPointF(x * size, y * size); };
    QPainterPath lines;
    auto line = [&](std::initializer_list<QPointF> points) {
        auto it = points.begin();
        lines.moveTo(*it);
        for (++it; it != points.end(); ++it)
            lines.lineTo(*it);
    };
    auto arc = [&](double x, double y, double w, double h, double start, double sweep) {
        QPainterPath piece;
        piece.arcMoveTo(QRectF(at(x, y), at(x + w, y + h)), start);
        piece.arcTo(QRectF(at(x, y), at(x + w, y + h)), start, sweep);
        lines.addPath(piece);
    };
    if (name == u"xmark"_s) {
        line({at(0.2, 0.2), at(0.8, 0.8)});
        line({at(0.8, 0.2), at(0.2, 0.8)});
    } else if (name == u"checkmark"_s) {
        line({at(0.14, 0.54), at(0.4, 0.78), at(0.86, 0.22)});
    } else if (name == u"plus"_s) {
        line({at(0.5, 0.15), at(0.5, 0.85)});
        line({at(0.15, 0.5), at(0.85, 0.5)});
    } else if (name == u"arrow.up.right"_s) {
        line({at(0.22, 0.78), at(0.78, 0.22)});
        line({at(0.34, 0.22), at(0.78, 0.22), at(0.78, 0.66)});
    } else if (name == u"link"_s) {
        // Two rounded links, turned 45°.
        QPainterPath links;
        links.addRoundedRect(QRectF(at(0.06, 0.36), at(0.56, 0.64)), size * 0.14, size * 0.14);
        links.addRoundedRect(QRectF(at(0.44, 0.36), at(0.94, 0.64)), size * 0.14, size * 0.14);
        QTransform turn;
        turn.translate(size / 2, size / 2);
        turn.rotate(-45);
        turn.translate(-size / 2, -size / 2);
        lines.addPath(turn.map(links));
    } else if (name == u"square.and.arrow.up"_s) {
        line({at(0.34, 0.4), at(0.2, 0.4), at(0.2, 0.9), at(0.8, 0.9), at(0.8, 0.4), at(0.66, 0.4)});
        line({at(0.5, 0.08), at(0.5, 0.6)});
        line({at(0.32, 0.26), at(0.5, 0.08), at(0.68, 0.26)});
    } else if (name == u"folder.badge.minus"_s) {
        line({at(0.56, 0.82), at(0.08, 0.82), at(0.08, 0.18), at(0.36, 0.18), at(0.44, 0.3), at(0.84, 0.3),
              at(0.84, 0.5)});
        line({at(0.66, 0.78), at(0.96, 0.78)});
    } else if (name == u"trash"_s) {
        line({at(0.12, 0.24), at(0.88, 0.24)});
        line({at(0.38, 0.24), at(0.38, 0.1), at(0.62, 0.1), at(0.62, 0.24)});
        line({at(0.2, 0.24), at(0.26, 0.9), at(0.74, 0.9), at(0.8, 0.24)});
        line({at(0.42, 0.4), at(0.42, 0.74)});
        line({at(0.58, 0.4), at(0.58, 0.74)});
    } else if (name == u"bell"_s) {
        arc(0.24, 0.1, 0.52, 0.5, 0, 180);
        line({at(0.24, 0.35), at(0.24, 0.6), at(0.12, 0.74), at(0.88, 0.74), at(0.76, 0.6), at(0.76, 0.35)});
        line({at(0.42, 0.88), at(0.58, 0.88)});
    } else {
        return {};
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(lines).simplified();
}

void DetailsSymbol::paint(QPainter *painter)
{
    const QPainterPath shape = path(m_name, m_size, m_weight);
    if (shape.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate((width() - m_size) / 2, (height() - m_size) / 2);
    painter->fillPath(shape, m_color);
}
