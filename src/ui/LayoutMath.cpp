/*
 * Measures and places child items for two layouts, and positions a popover with its arrow. Each
 * layout is a pair of functions, one giving the size to ask for and one the rectangles inside the
 * bounds finally given; the pair share no state, so a rule changed in one must be changed in the
 * other. Coordinates grow rightwards and downwards.
 */
#include "ui/LayoutMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LayoutMath {

QSizeF flowSize(const QList<QSizeF> &children, double spacing, std::optional<double> width)
{
    // No offer becomes infinity, which the wrap test below can never exceed, so everything stays
    // on one row.
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, rowHeight = 0;
    for (const QSizeF &child : children) {
        // With widths 40, 40, 40, spacing 8 and 100 offered, the third child would end at 96 + 40
        // = 136 and wraps. The x > 0 part keeps a too wide first child from leaving an empty row
        // above it.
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
        // The same wrap test as in flowSize, shifted by the bounds' left edge; if the two differ,
        // the reported height no longer matches the rows placed.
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
    // An infinite offer counts as none, since a cell cannot fill it.
    if (fill && width && std::isfinite(*width))
        w = *width;
    return {w, tallest};
}

QList<QRectF> equalCellsPlace(const QList<QSizeF> &children, const QRectF &bounds)
{
    QList<QRectF> out;
    // Returns before the division by the number of children.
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

Popover popover(const QRectF &anchor, const QSizeF &size, const QRectF &bounds, double arrow, double radius)
{
    const double w = size.width(), h = size.height();
    // Along an edge: centred on the anchor's middle, kept inside the bounds
    // (its start first when it is larger than they are).
    auto along = [](double middle, double length, double from, double to) {
        // The outer max wins when the length exceeds the space, where std::clamp would be given a
        // low limit above its high one. A length of 100 around 20 in 0 to 300 starts at 0, not at
        // -30.
        return std::max(from, std::min(middle - length / 2, to - length));
    };
    // The arrow stays clear of the body's rounded corners.
    auto arrowAt = [&](double middle, double start, double length) {
        const double margin = radius + arrow;
        // Too short for both margins: the arrow goes to the middle, and the clamp below keeps its
        // limits in order.
        if (length <= 2 * margin)
            return length / 2;
        return std::clamp(middle - start, margin, length - margin);
    };
    Popover out;
    const double x = along(anchor.center().x(), w, bounds.left(), bounds.right());
    const double y = along(anchor.center().y(), h, bounds.top(), bounds.bottom());
    // Each side is tested only for room in its own direction; the other coordinate was already
    // shifted into the bounds.
    if (anchor.top() - arrow - h >= bounds.top()) {
        out.body = QRectF(x, anchor.top() - arrow - h, w, h);
        out.edge = Popover::Edge::bottom;
    } else if (anchor.bottom() + arrow + h <= bounds.bottom()) {
        out.body = QRectF(x, anchor.bottom() + arrow, w, h);
        out.edge = Popover::Edge::top;
    } else if (anchor.right() + arrow + w <= bounds.right()) {
        out.body = QRectF(anchor.right() + arrow, y, w, h);
        out.edge = Popover::Edge::left;
    } else if (anchor.left() - arrow - w >= bounds.left()) {
        out.body = QRectF(anchor.left() - arrow - w, y, w, h);
        out.edge = Popover::Edge::right;
    } else {
        // Passing the middle of the spot above the anchor makes along start from that spot and
        // move it only as far as the bounds require. Edge stays none.
        out.body = QRectF(x, along(anchor.top() - arrow - h / 2, h, bounds.top(), bounds.bottom()), w, h);
        return out;
    }
    if (out.edge == Popover::Edge::bottom || out.edge == Popover::Edge::top)
        out.arrowAt = arrowAt(anchor.center().x(), out.body.left(), w);
    else
        out.arrowAt = arrowAt(anchor.center().y(), out.body.top(), h);
    return out;
}

} // namespace LayoutMath
