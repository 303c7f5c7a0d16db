#pragma once

// Which saves a list holds: the key of a cached list, the query of the save-list call,
// and the local test of whether a save belongs in a list.

#include "api/OpenEnum.h"
#include "api/Save.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct SaveFilters
{
    std::optional<QString> projectId = {}; // only saves in this project
    std::optional<Intent> intent = {}; // only saves with this intent
    bool unsorted = false; // only saves in no project
    std::optional<QString> q = {}; // a text query the service filters by
    std::optional<QString> excludeProjectId = {}; // only saves not in this project

    // The plain library list: every field unset.
    static const SaveFilters &library();

    // The query items of the save-list call, in order: "projectId", "intent", "unsorted"
    // ("true"), "q" (trimmed of blanks and tabs, not of line breaks; left out when that
    // leaves nothing), "excludeProjectId"; each only when set.
    QList<QPair<QString, QString>> queryItems() const;

    // Whether `save` belongs in this list, decided locally: never an archived save, and
    // never when a text query counts (the service alone filters by text).
    bool admits(const Save &save) const;

    // The query as sent: trimmed of blanks and tabs; absent when unset or blank.
    std::optional<QString> trimmedQuery() const;

    bool operator==(const SaveFilters &) const = default;
    friend size_t qHash(const SaveFilters &f, size_t seed = 0)
    {
        return hashFields(seed, f.projectId, f.intent, f.unsorted, f.q, f.excludeProjectId);
    }
};
