#include "app/library/Masonry.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>

namespace Masonry {

double whole(double v)
{
    return std::round(v); // std::round rounds halves away from zero
}

Metrics metrics(double width)
{
    if (!std::isfinite(width) || width < 0)
        width = std::isinf(width) && width > 0 ? 1e9 : 0;
    const double q = std::trunc((width + gap) / 226.0);
    const int count = int(std::clamp(q, double(minColumns), double(maxColumns)));
    const double column = std::floor((width - gap * (count - 1)) / count);
    return {std::max(0.0, column), count};
}

double mediaHeight(const Save &save, double width)
{
    if (!std::isfinite(width) || width <= 0)
        return 0;
    const double scale = width / referenceColumn;
    double m = 0;
    if (save.image && save.image->width && save.image->height && *save.image->width > 0 && *save.image->height > 0) {
        m = width * double(*save.image->height) / double(*save.image->width);
        m = std::max(m, 140 * scale);
        m = std::min(m, 260 * scale);
    } else {
        double h = save.h.value_or(fallbackHeight);
        if (!std::isfinite(h))
            h = fallbackHeight;
        m = std::max(0.0, h) * scale;
    }
    return whole(m);
}

QList<int> placeColumns(const QList<double> &mediaHeights, int columnCount)
{
    columnCount = std::clamp(columnCount, 1, maxColumns);
    std::array<double, maxColumns> running{};
    QList<int> out;
    out.reserve(mediaHeights.size());
    for (const double h : mediaHeights) {
        int best = 0;
        for (int c = 1; c < columnCount; ++c) {
            if (running[c] < running[best])
                best = c;
        }
        running[best] += h + textEstimate;
        out.append(best);
    }
    return out;
}

QList<QList<int>> columns(const QList<Save> &saves, double width)
{
    const Metrics m = metrics(width);
    QList<double> heights;
    heights.reserve(saves.size());
    for (const Save &s : saves)
        heights.append(mediaHeight(s, m.columnWidth));
    QList<QList<int>> out(m.columnCount);
    const QList<int> placed = placeColumns(heights, m.columnCount);
    for (int i = 0; i < placed.size(); ++i)
        out[placed[i]].append(i);
    return out;
}

double tileHeight(double media)
{
    return media + tileText;
}

Layout layout(const QList<double> &mediaHeights, const Metrics &metrics)
{
    Layout out;
    out.metrics = metrics;
    const qsizetype n = mediaHeights.size();
    const int columnCount = std::clamp(metrics.columnCount, 1, maxColumns);
    // One pass: the column as placeColumns() chooses it (the shortest by the
    // estimate), then the tile's place in it.
    out.column.resize(n);
    out.row.resize(n);
    out.rects.resize(n);
    std::array<double, maxColumns> running{};
    std::array<double, maxColumns> bottom{};
    std::array<int, maxColumns> rows{};
    const double step = metrics.columnWidth + gap;
    int *column = out.column.data();
    int *row = out.row.data();
    QRectF *rect = out.rects.data();
    for (qsizetype i = 0; i < n; ++i) {
        const double media = mediaHeights[i];
        int c = 0;
        for (int k = 1; k < columnCount; ++k) {
            if (running[k] < running[c])
                c = k;
        }
        running[c] += media + textEstimate;
        const double y = rows[c] == 0 ? 0 : bottom[c] + gap;
        const double h = tileHeight(media);
        column[i] = c;
        rect[i] = QRectF(c * step, y, metrics.columnWidth, h);
        row[i] = rows[c]++;
        bottom[c] = y + h;
    }
    for (int c = 0; c < columnCount; ++c)
        out.height = std::max(out.height, bottom[c]);
    return out;
}

Layout layout(const QList<Save> &saves, double width)
{
    const Metrics m = metrics(width);
    QList<double> heights;
    heights.reserve(saves.size());
    for (const Save &s : saves)
        heights.append(mediaHeight(s, m.columnWidth));
    return layout(heights, m);
}

double riseDelay(int column, int row)
{
    return std::min(0.03 * column + 0.06 * row, 0.36);
}

std::optional<Person> addedBy(const Save &save, const QHash<QString, Person> &people,
                              const std::optional<QString> &meId)
{
    if (!save.userId || (meId && *meId == *save.userId) || people.isEmpty())
        return std::nullopt;
    const auto it = people.constFind(*save.userId);
    if (it == people.cend())
        return std::nullopt;
    return *it;
}

namespace {
struct PlanTile
{
    double height;
    const char *tone;
    int lines;
};
constexpr PlanTile plan[6][3] = {
    {{190, "sand", 2}, {210, "clay", 1}, {180, "blush", 1}}, {{150, "sage", 1}, {160, "slate", 2}, {140, "olive", 1}},
    {{200, "clay", 1}, {150, "sage", 1}, {170, "sand", 2}},  {{160, "blush", 2}, {190, "olive", 1}, {150, "slate", 2}},
    {{180, "slate", 1}, {140, "sand", 2}, {200, "clay", 1}}, {{150, "olive", 2}, {200, "blush", 1}, {160, "sage", 1}},
};
} // namespace

QList<QList<SkeletonTile>> skeleton(double width)
{
    const Metrics m = metrics(width);
    QList<QList<SkeletonTile>> out;
    for (int c = 0; c < m.columnCount; ++c) {
        QList<SkeletonTile> column;
        for (const PlanTile &t : plan[c % 6])
            column.append({whole(t.height * m.columnWidth / referenceColumn), QString::fromLatin1(t.tone), t.lines});
        out.append(column);
    }
    return out;
}

SkeletonBars skeletonBars(double width, int lines)
{
    lines = std::max(1, lines);
    return {lines, whole(0.82 * width), whole((lines >= 2 ? 0.5 : 0.7) * width), whole(0.45 * width)};
}

} // namespace Masonry
