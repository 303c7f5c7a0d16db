#pragma once

// The arithmetic of the masonry grid of saves: how many columns fit a width,
// how tall a save's picture area is in a column, which column each save goes
// to, where each tile sits, and the loading placeholder's plan. Pure
// functions, shared by the grid item, its tiles, the tests and the benchmark.

#include "api/Save.h"
#include "ui/Person.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace Masonry {

inline constexpr double gap = 16; // between columns and between tiles
inline constexpr double referenceColumn = 170; // `h` and the plan's heights are at this width
inline constexpr double textEstimate = 62; // what placement counts for a tile's text part
inline constexpr double fallbackHeight = 180;
inline constexpr int minColumns = 2;
inline constexpr int maxColumns = 6;

struct Metrics
{
    double columnWidth = 0;
    int columnCount = minColumns;
    friend bool operator==(const Metrics &, const Metrics &) = default;
};

// Rounds to the nearest whole point, halves away from zero.
double whole(double v);

// The most columns of at least 210 points with 16-point gaps (2 to 6), and
// their whole-point width. A width that is negative or not a number counts as
// 0; the column width is never negative.
Metrics metrics(double width);

// The height of the save's picture area in a column `width` wide: a picture
// with a known size at the column's width, kept between 140 and 260 points
// per 170 of width; otherwise `h` (or 180) per 170 of width, unclamped. Never
// negative: a negative or non-finite `h` counts as absent.
double mediaHeight(const Save &save, double width);

// The column of each save, in order: the column whose running estimate is
// lowest (the leftmost among equals), each save adding its media height plus
// 62. `heights` are the media heights at the column width.
QList<int> placeColumns(const QList<double> &mediaHeights, int columnCount);

// The saves' indices by column, in the saves' order.
QList<QList<int>> columns(const QList<Save> &saves, double width);

// A whole grid laid out: each save's column, its row in that column and its
// tile's rectangle (x from the column, y below the tiles above it with a
// 16-point gap, height from `tileHeight`).
struct Layout
{
    Metrics metrics;
    QList<int> column;
    QList<int> row;
    QList<QRectF> rects;
    double height = 0;
};
// The tile height of a save at a column width: the media height plus the
// tile's text part.
double tileHeight(double mediaHeight);
inline constexpr double tileText = 60; // 8 + two title lines of 17 + 1 + a meta line of 17
Layout layout(const QList<double> &mediaHeights, const Metrics &metrics);
Layout layout(const QList<Save> &saves, double width);

// When a tile enters: 0.03 s per column and 0.06 s per row, at most 0.36 s.
double riseDelay(int column, int row);

// Who added a save, for its avatar: nobody for a save without a user, for
// one of `meId`'s own, or when no people are given; else that person when known.
std::optional<Person> addedBy(const Save &save, const QHash<QString, Person> &people,
                              const std::optional<QString> &meId);

// One placeholder tile of the loading grid.
struct SkeletonTile
{
    double height = 0;
    QString tone;
    int lines = 1;
    friend bool operator==(const SkeletonTile &, const SkeletonTile &) = default;
};
// The placeholder columns for a width: three tiles each, from the fixed plan.
QList<QList<SkeletonTile>> skeleton(double width);

// The text placeholder's bar widths of a placeholder tile: the title's lines
// (all but the last, and the last) and the meta line.
struct SkeletonBars
{
    int lines = 1;
    double titleWidth = 0;
    double lastWidth = 0;
    double metaWidth = 0;
    friend bool operator==(const SkeletonBars &, const SkeletonBars &) = default;
};
SkeletonBars skeletonBars(double width, int lines);

} // namespace Masonry
