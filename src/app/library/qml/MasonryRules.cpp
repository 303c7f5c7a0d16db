#include "app/library/qml/MasonryRules.h"

#include "app/library/Masonry.h"

using namespace Qt::StringLiterals;

double MasonryRules::gap() const
{
    return Masonry::gap;
}

QVariantMap MasonryRules::metrics(double width) const
{
    const auto m = Masonry::metrics(width);
    return {{u"columnWidth"_s, m.columnWidth}, {u"columnCount"_s, m.columnCount}};
}

QVariantList MasonryRules::skeleton(double width) const
{
    QVariantList columns;
    for (const auto &column : Masonry::skeleton(width)) {
        QVariantList tiles;
        for (const auto &t : column)
            tiles.append(QVariantMap{{u"height"_s, t.height}, {u"tone"_s, t.tone}, {u"lines"_s, t.lines}});
        columns.append(QVariant(tiles));
    }
    return columns;
}

QVariantMap MasonryRules::skeletonBars(double width, int lines) const
{
    const auto b = Masonry::skeletonBars(width, lines);
    return {{u"lines"_s, b.lines},
            {u"titleWidth"_s, b.titleWidth},
            {u"lastWidth"_s, b.lastWidth},
            {u"metaWidth"_s, b.metaWidth}};
}

double MasonryRules::columnWidth(double width) const
{
    return Masonry::metrics(width).columnWidth;
}

#include "moc_MasonryRules.cpp"
