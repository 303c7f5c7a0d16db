/*
 * Works out what the project sheets show and send: column sizes, tile contents, names, days,
 * messages and the body of a create request. The functions keep no state between calls, and the
 * current time and calendar come in as arguments. The name rules build on one another: trimName()
 * strips the ends, cleanName() adds the fallback for an empty name, and newProjectBody() cuts the
 * result to the cap. Days travel as strings and go through Dates for checks and arithmetic. Name
 * lengths are counted by Graphemes, not in QString's UTF-16 units.
 */
#include "app/sheets/SheetRules.h"

#include "design/Lu.h"
#include "ui/Dates.h"
#include "ui/Graphemes.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace SheetRules {

// n columns need n * 150 + (n - 1) * 12, so n is the whole part of (w + 12) / 162. At 500 that is
// 512 / 162 = 3.16, so 3 columns of (500 - 24) / 3 = 158.67. At 100 the division gives 0, which is
// raised to 1 column of 100. A negative width counts as 0 and gives one column of width 0.
PickColumns pickColumns(double width)
{
    const double w = std::max(0.0, width);
    const int count = std::max(1, int(std::floor((w + pickSpacing) / (pickMinWidth + pickSpacing))));
    return {count, std::max(0.0, (w - pickSpacing * (count - 1)) / count)};
}

QVariantMap pickTileFace(const Save &save, const std::optional<Project> &otherProject)
{
    // Every key is set here, missing values as an empty string or URL, so a tile finds the same
    // keys for each save. The block below overwrites the badge keys and the accessible name.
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
        // Cells 0, 3 and 6 get a two-line title with a shorter last line; the other five get one
        // line.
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

// Text that is no day can still sort after today, since letters come after digits, so the value
// must also give a date. A past or invalid value falls through to the first quick day, which is
// checked in the same way.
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

namespace {

// QChar::isSpace() also accepts line breaks, so those are ruled out one by one. Other Unicode
// spaces, such as the no-break space, count as blank along with the space and the tab.
bool blank(QChar c)
{
    return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028) && c != QChar(0x2029) && c != u'\v'
        && c != u'\f' && c != QChar(0x85);
}

} // namespace

QString trimName(const QString &name)
{
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && blank(name.at(from)))
        ++from;
    // Stops at `from`, so a name of blanks only gives an empty string and the length below is
    // never negative.
    while (to > from && blank(name.at(to - 1)))
        --to;
    return name.mid(from, to - from);
}

// A character made of several code units, such as an emoji, counts once and is not cut in half.
// Nothing is trimmed here, so a space just typed at the end stays in the field.
QString capName(const QString &name)
{
    return Graphemes::count(name) > nameCap ? Graphemes::left(name, nameCap) : name;
}

QString cleanName(const QString &name)
{
    const QString trimmed = trimName(name);
    return trimmed.isEmpty() ? u"Garden"_s : trimmed;
}

QStringList presetChips()
{
    return {u"No date"_s, u"In 2 weeks"_s, u"In a month"_s};
}

// Chips are matched by their exact text, so a label changed in presetChips() must change here too;
// any other text sets no day. "In a month" is always 30 days: from 31 January in a common year it
// gives 2 March.
std::optional<QString> presetDay(const QString &chip, const QDateTime &now, const Calendar &calendar)
{
    const QString today = Dates::ymd(now, calendar);
    if (chip == u"In 2 weeks"_s)
        return Dates::addDays(today, 14, calendar);
    if (chip == u"In a month"_s)
        return Dates::addDays(today, 30, calendar);
    return std::nullopt;
}

QString dateHint(const std::optional<QString> &dueDay, bool remindersOn, const QDateTime &now, const Calendar &calendar)
{
    if (!dueDay)
        return u"Add a date and Zib reminds you before it."_s;
    return Dates::projectRemindHint(*dueDay, remindersOn, now, calendar) + u'.';
}

NewProject newProjectBody(const QString &name, const QString &tone, const std::optional<QString> &dueDay,
                          const QSet<QString> &selected, const Calendar &calendar)
{
    // Trimming comes before the cut, so leading blanks do not use up any of the 60 characters.
    NewProject body{Graphemes::left(cleanName(name), nameCap), tone};
    if (dueDay)
        body.dueAt = Dates::dueAt(*dueDay, calendar);
    if (!selected.isEmpty()) {
        QStringList ids(selected.begin(), selected.end());
        ids.sort(); // a stable order for the request; the service ignores it
        body.saveIds = ids;
    }
    return body;
}

// The order of the tests decides the message. With 6 picked and 8 suggested, the "good start" line
// wins over the count of further suggestions, and with 0 picked the invitation to start wins as
// well.
QString pickMessage(const PickState &state)
{
    const QString looking = u"Let me look through your saves…"_s;
    if (!state.prepickDone)
        return looking;
    // An empty list means two things: before the first load it is still being looked for, and only
    // after that is there really nothing unsorted.
    if (state.items == 0)
        return state.initial ? looking : u"Nothing unsorted yet. Start it empty and I’ll suggest saves for it."_s;
    if (state.picked >= 5)
        return u"That’s a good start."_s;
    if (state.picked == 0)
        return u"Start with a few. You can add more later."_s;
    if (state.prepicked > state.picked)
        return QString::number(state.picked) + u" picked. I found "_s + QString::number(state.prepicked - state.picked)
            + u" more that fit."_s;
    return QString::number(state.picked) + u" picked."_s;
}

QString pickCreateLabel(qsizetype picked)
{
    return picked == 0 ? u"Create empty project"_s : u"Create with "_s + Phrases::plural(picked, u"save"_s);
}

QString summaryExplanation(qint64 saves, const DigestSlot &slot)
{
    const QString count = saves == 0 ? u"Empty for now."_s
        : saves == 1                 ? u"1 save moved in."_s
                                     : QString::number(saves) + u" saves moved in."_s;
    return count + u" Zib picks from here for your "_s + slot.day() + u" digest."_s;
}

QString nameCreateLabel(const QString &name)
{
    const QString trimmed = trimName(name);
    if (trimmed.isEmpty())
        return u"Create project"_s;
    // A name of exactly 22 characters stays whole; one of 23 shows its first 22 and the "…", which
    // comes on top of the limit.
    const QString shown = Graphemes::count(trimmed) > 22 ? Graphemes::left(trimmed, 22) + u'…' : trimmed;
    return u"Create “"_s + shown + u"”"_s;
}

QStringList nameSuggestions()
{
    return {u"Apartment"_s, u"Trip"_s, u"Birthday gifts"_s, u"Recipes to try"_s};
}

namespace {

// How many lines a text takes wrapped as a Text item wraps it (at word
// boundaries, or anywhere in a word longer than the line).
int lineCount(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    // Each line needs its width before the next is created, because the width decides where the
    // next one starts. An invalid line means the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

QString fitHeading(const QString &name, const QString &after, const QFont &font, double width, int lines)
{
    // Without a usable width or line count there is nothing to fit into, so the heading comes back
    // whole.
    if (width <= 0 || lines < 1 || lineCount(name + after, font, width) <= lines)
        return name + after;
    // The longest start of the name that fits with "…" and what follows,
    // found by halving (fewer characters never take more lines).
    qsizetype low = 0, high = Graphemes::count(name);
    // Each round keeps the answer between low and high. The middle is rounded up so that the range
    // always shrinks: with low 3 and high 4, rounding down would test 3 again and never end.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (lineCount(Graphemes::left(name, mid).trimmed() + u'…' + after, font, width) <= lines)
            low = mid;
        else
            high = mid - 1;
    }
    // If no start of the name fits, low is still 0 and the heading is just "…" and what follows,
    // even when that takes more lines than asked for.
    return Graphemes::left(name, low).trimmed() + u'…' + after;
}

} // namespace SheetRules
