#include "app/sheets/AddSavesRules.h"

#include "ui/Phrases.h"

using namespace Qt::StringLiterals;

namespace AddSavesRules {

QString trimmed(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

SaveFilters filters(int scope, const QString &query, const QString &projectId)
{
    SaveFilters f;
    if (!query.isEmpty())
        f.q = query;
    if (scope == all)
        f.excludeProjectId = projectId;
    else
        f.unsorted = true;
    return f;
}

QList<Save> candidates(const QList<Save> &items, const QString &projectId)
{
    QList<Save> out;
    out.reserve(items.size());
    for (const Save &save : items) {
        if (save.projectId != projectId)
            out.append(save);
    }
    return out;
}

std::optional<QString> moveNote(const QList<Save> &candidates, const QSet<QString> &selected,
                                const ProjectName &projectName)
{
    qint64 n = 0;
    QStringList projects;
    for (const Save &save : candidates) {
        if (!save.projectId || !selected.contains(save.id))
            continue;
        ++n;
        if (!projects.contains(*save.projectId))
            projects.append(*save.projectId);
    }
    if (projects.isEmpty())
        return std::nullopt;
    const QString count = Phrases::plural(n, u"save"_s);
    if (projects.size() > 1)
        return count + u" will move from other projects"_s;
    const std::optional<QString> name = projectName ? projectName(projects.first()) : std::nullopt;
    return count + u" will move from "_s + name.value_or(u"another project"_s);
}

QString addLabel(qsizetype picked)
{
    return picked > 0 ? u"Add "_s + Phrases::plural(picked, u"save"_s) : u"Pick some saves"_s;
}

Area area(const LoadPhase &phase, bool hasCandidates)
{
    if (hasCandidates)
        return Area::grid;
    if (phase.isInitial())
        return Area::skeleton;
    if (phase.isFailed())
        return Area::error;
    return Area::empty;
}

bool switchesToAll(bool chosen, const QString &query, int scope, bool listEmpty)
{
    return !chosen && query.isEmpty() && scope == unsorted && listEmpty;
}

Empty empty(const QString &query, int scope, bool hasSaves, const std::optional<QString> &projectName)
{
    if (!query.isEmpty()) {
        if (scope == unsorted)
            return {u"noResults"_s, u"No saves match"_s, u"Nothing unsorted matches that."_s, u"Search all saves"_s};
        return {u"noResults"_s, u"No saves match"_s, u"Try another word."_s, {}};
    }
    if (scope == unsorted)
        return {u"allSorted"_s, u"Nothing to add yet"_s, u"Every save already has a project."_s, u"Show all saves"_s};
    if (!hasSaves)
        return {u"share"_s,
                u"Nothing to add yet"_s,
                u"Save a post with the hot key or the browser extension, then add it here."_s,
                {}};
    return {u"allSorted"_s,
            u"Nothing to add yet"_s,
            u"Everything you’ve saved is already in "_s + projectName.value_or(u"it"_s) + u"."_s,
            {}};
}

QString title(const std::optional<QString> &projectName)
{
    return projectName ? u"Add to "_s + *projectName : QString();
}

QString addedToast(qint64 moved, const std::optional<QString> &projectName)
{
    return u"Added "_s + QString::number(moved) + u" to "_s + projectName.value_or(u"the project"_s);
}

} // namespace AddSavesRules
