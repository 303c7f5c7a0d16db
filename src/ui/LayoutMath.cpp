#include "ui/LayoutMath.h"

#include <cmath>
#include <limits>

namespace LayoutMath {

QSizeF flowSize(const QList<QSizeF> &children, double spacing, std::optional<double> width)
{
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, rowHeight = 0;
    for (const QSizeF &child : children) {
        if (x > 0 && x + child.width() > available) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        x += child.width() + spacing;
        rowHeight = std::max(rowHeight, child.height());
    }
    return {std::isfinite(available) ? available : x, y + rowHeight};
}

QList<QRectF> flowPlace(const QList<QSizeF> &children, double spacing, const QRectF &bounds)
{
    QList<QRectF> out;
    out.reserve(children.size());
    double x = bounds.left(), y = bounds.top(), rowHeight = 0;
    for (const QSizeF &child : children) {
        if (x > bounds.left() && x + child.width() > bounds.right()) {
            x = bounds.left();
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        out.append(QRectF(QPointF(x, y), child));
        x += child.width() + spacing;
        rowHeight = std::max(rowHeight, child.height());
    }
    return out;
}

QSizeF equalCellsSize(const QList<QSizeF> &children, bool fill, double spare, std::optional<double> width)
{
    double widest = 0, tallest = 0;
    for (const QSizeF &child : children) {
        widest = std::max(widest, child.width());
        tallest = std::max(tallest, child.height());
    }
    double w = double(children.size()) * (widest + spare);
    if (fill && width && std::isfinite(*width))
        w = *width;
    return {w, tallest};
}

QList<QRectF> equalCellsPlace(const QList<QSizeF> &children, const QRectF &bounds)
{
    QList<QRectF> out;
    if (children.isEmpty())
        return out;
    const double cell = bounds.width() / double(children.size());
    for (qsizetype i = 0; i < children.size(); ++i) {
        const double h = children[i].height();
        out.append(QRectF(bounds.left() + double(i) * cell, bounds.center().y() - h / 2, cell, h));
    }
    return out;
}

QSizeF wholePoints(std::optional<QSizeF> child)
{
    if (!child)
        return {0, 0};
    return {std::ceil(child->width()), std::ceil(child->height())};
}

} // namespace LayoutMath
