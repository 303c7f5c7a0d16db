#pragma once
// The arithmetic of the shared layouts, as pure functions of the children's
// ideal sizes and the space offered, so that the layout items and the tests
// share one definition.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace LayoutMath {

// Wrapping rows, left-aligned, `spacing` between items and between rows.
// `width` is the width offered; none is an unbounded offer, in which case the
// reported width is the end of the single row, the spacing after the last
// child included.
QSizeF flowSize(const QList<QSizeF> &children, double spacing, std::optional<double> width);
// Where each child goes in `bounds`: at its ideal size, on the row that it
// starts when it would pass bounds.right() (a child at the start of a row
// stays there, however wide), each child at the top of its row.
QList<QRectF> flowPlace(const QList<QSizeF> &children, double spacing, const QRectF &bounds);

// Cells of equal width, each as wide as the widest child plus `spare`; with
// `fill` and a bounded offer, exactly the offered width. The height is the
// tallest child's.
QSizeF equalCellsSize(const QList<QSizeF> &children, bool fill, double spare, std::optional<double> width);
// The cells in `bounds`: the bounds' width shared equally, each child centred
// vertically in the bounds at its own height.
QList<QRectF> equalCellsPlace(const QList<QSizeF> &children, const QRectF &bounds);

// A size rounded up to whole points in both dimensions; nothing is zero.
QSizeF wholePoints(std::optional<QSizeF> child);

// Where a popover goes: its body (`size`) beside `anchor`, inside `bounds`,
// its arrow (`arrow` long, 2 × `arrow` wide at its base) on the edge that
// faces the anchor and pointing at the anchor's middle. Above the anchor when
// it fits there, else below, else to the right, else to the left; otherwise
// over the anchor as near above it as the bounds allow, without an arrow.
struct Popover
{
    enum class Edge { none, bottom, top, left, right };
    QRectF body;
    // The body's edge the arrow stands on, and the arrow's middle along that
    // edge from the body's left (top and bottom) or top (left and right).
    Edge edge = Edge::none;
    double arrowAt = 0;
};
Popover popover(const QRectF &anchor, const QSizeF &size, const QRectF &bounds, double arrow, double radius);

} // namespace LayoutMath
