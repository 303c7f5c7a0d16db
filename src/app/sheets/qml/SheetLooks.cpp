/*
 * Exposes SheetRules to QML as properties and invokable methods. It holds no state: each call
 * forwards to the rules, converting where QML needs it, such as skeleton cells into variant maps
 * and a style name into a font.
 */
#include "app/sheets/qml/SheetLooks.h"

#include "app/sheets/SheetRules.h"
#include "design/Lu.h"
#include "design/LurraFonts.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

SheetLooks::SheetLooks(QObject *parent)
    : QObject(parent)
{ }

QStringList SheetLooks::swatches() const
{
    return SheetRules::swatches();
}

QVariantList SheetLooks::skeleton() const
{
    QVariantList out;
    for (const SheetRules::SkeletonCell &cell : SheetRules::pickSkeleton())
        out.append(QVariantMap{
            {u"tone"_s, cell.tone}, {u"titleLines"_s, cell.titleLines}, {u"titleLastWidth"_s, cell.titleLastWidth}});
    return out;
}

double SheetLooks::pickSpacing() const
{
    return SheetRules::pickSpacing;
}

double SheetLooks::pickPictureHeight() const
{
    return SheetRules::pickPictureHeight;
}

QString SheetLooks::swatchName(const QString &tone) const
{
    return SheetRules::swatchName(tone);
}

int SheetLooks::pickColumns(double width) const
{
    // The count and pickCellWidth() come from the same SheetRules::pickColumns() result, so
    // callers must pass both the same width for the columns to fit together.
    return SheetRules::pickColumns(width).count;
}

double SheetLooks::pickCellWidth(double width) const
{
    return SheetRules::pickColumns(width).cellWidth;
}

QString SheetLooks::fitHeading(const QString &name, const QString &after, const QString &style, double width,
                               int lines) const
{
    // Body is the fallback: a style name that matches no entry keeps it, so a misspelt name gives
    // a heading measured in the wrong font, not an error.
    TypeStyle type = Lu::Text::body;
    for (const auto &entry : Lu::Text::all()) {
        if (style == QLatin1String(entry.name))
            type = entry.style;
    }
    return SheetRules::fitHeading(name, after, LurraFonts::font(type), width, lines);
}

#include "moc_SheetLooks.cpp"
