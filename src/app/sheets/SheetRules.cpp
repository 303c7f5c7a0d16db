#include "app/sheets/SheetRules.h"

#include "design/Lu.h"
#include "ui/Dates.h"
#include "ui/SavePicture.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace SheetRules {

PickColumns pickColumns(double width)
{
    const double w = std::max(0.0, width);
    const int count = std::max(1, int(std::floor((w + pickSpacing) / (pickMinWidth + pickSpacing))));
    return {count, std::max(0.0, (w - pickSpacing * (count - 1)) / count)};
}

QVariantMap pickTileFace(const Save &save, const std::optional<Project> &otherProject)
{
    QVariantMap face{
        {u"title"_s, save.title},
        {u"meta"_s, save.meta},
        {u"tone"_s, save.tone},
        {u"label"_s, save.label.value_or(QString())},
        {u"picture"_s, pictureURL(save).value_or(QUrl())},
        {u"topAligned"_s, save.origin == u"image"_s},
        {u"badge"_s, QString()},
        {u"badgeTone"_s, QString()},
        {u"accessibleName"_s, save.title},
    };
    if (otherProject) {
        face.insert(u"badge"_s, u"in "_s + otherProject->name);
        face.insert(u"badgeTone"_s,
                    Lu::toneFromName(otherProject->tone) ? otherProject->tone : Lu::toneName(Lu::Tone::sage));
        face.insert(u"accessibleName"_s, save.title + u", in "_s + otherProject->name);
    }
    return face;
}

QList<SkeletonCell> pickSkeleton()
{
    const QStringList tones{u"sand"_s, u"sage"_s, u"clay"_s, u"slate"_s, u"blush"_s, u"olive"_s, u"clay"_s, u"sand"_s};
    QList<SkeletonCell> cells;
    for (int i = 0; i < tones.size(); ++i) {
        if (i % 3 == 0)
            cells.append({tones[i], 2, 76});
        else
            cells.append({tones[i], 1, 104});
    }
    return cells;
}

QStringList swatches()
{
    QStringList names;
    for (Lu::Tone tone : Lu::allTones)
        names.append(Lu::toneName(tone));
    return names;
}

QString swatchName(const QString &tone)
{
    return tone.left(1).toUpper() + tone.mid(1);
}

std::optional<QString> startingDay(const std::optional<QString> &value, const QDateTime &now, const Calendar &calendar)
{
    const QString today = Dates::ymd(now, calendar);
    // Plain string order is calendar order for day strings.
    if (value && *value >= today && Dates::date(*value, calendar))
        return Dates::addDays(*value, 0, calendar);
    const QList<Dates::QuickDay> quick = Dates::quickDays(now, calendar);
    if (!quick.isEmpty() && Dates::date(quick.first().ymd, calendar))
        return quick.first().ymd;
    return std::nullopt;
}

} // namespace SheetRules
