/*
 * Turns one set of filters into query items for the service and into a local test of a single
 * save. Both ask trimmedQuery, so a query of blanks counts as no query in either place.
 */
#include "api/SaveFilters.h"

namespace {

// Blanks of a line: space separators and the tab; line breaks are not blanks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

const SaveFilters &SaveFilters::library()
{
    static const SaveFilters filters;
    return filters;
}

std::optional<QString> SaveFilters::trimmedQuery() const
{
    if (!q)
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = q->size();
    while (begin < end && isBlank(q->at(begin)))
        ++begin;
    while (end > begin && isBlank(q->at(end - 1)))
        --end;
    if (begin == end)
        return std::nullopt;
    // For a space, "tea", a space and a tab, begin is 1 and end is 4, which leaves "tea".
    return q->mid(begin, end - begin);
}

QList<QPair<QString, QString>> SaveFilters::queryItems() const
{
    QList<QPair<QString, QString>> items;
    if (projectId)
        items.append({QStringLiteral("projectId"), *projectId});
    if (intent)
        items.append({QStringLiteral("intent"), intent->rawValue()});
    if (unsorted)
        items.append({QStringLiteral("unsorted"), QStringLiteral("true")});
    if (const auto query = trimmedQuery())
        items.append({QStringLiteral("q"), *query});
    if (excludeProjectId)
        items.append({QStringLiteral("excludeProjectId"), *excludeProjectId});
    return items;
}

bool SaveFilters::admits(const Save &save) const
{
    if (save.archivedAt)
        return false;
    // Compares two optionals: a save in no project differs from a set projectId and is turned
    // away.
    if (projectId && save.projectId != projectId)
        return false;
    if (intent && save.intent != *intent)
        return false;
    if (unsorted && save.projectId)
        return false;
    // A save in no project passes this test.
    if (excludeProjectId && save.projectId && *save.projectId == *excludeProjectId)
        return false;
    if (trimmedQuery())
        return false;
    return true;
}
