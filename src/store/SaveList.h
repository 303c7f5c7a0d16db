#pragma once

// The two cached containers of the library store: one list of saves per
// SaveFilters value, and one project page per project identifier. Plain values
// without equality: storing one back always tells the screens.

#include "api/Project.h"
#include "api/Save.h"
#include "store/LoadPhase.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct SaveList
{
    // The saves of the pages fetched so far, in the service's order.
    QList<Save> items;
    // The cursor of the next page; absent when the service said there is none.
    std::optional<QString> nextCursor;
    LoadPhase phase;
    // When the first page was last stored; absent before the first success and
    // after the list was marked stale.
    std::optional<QDateTime> loadedAt;
    // The failure of a failed phase came from a further page, not from a
    // load of the first page again (a refresh).
    bool pageFailed = false;

    bool hasMore() const { return nextCursor.has_value(); }
};

struct ProjectPage
{
    // The project as the page answer gave it; absent in a placeholder page.
    std::optional<Project> project;
    // The project's next steps as the service picked them.
    QList<Save> upNext;
    // The project's saves of the pages fetched so far.
    QList<Save> items;
    std::optional<QString> nextCursor;
    LoadPhase phase;
    std::optional<QDateTime> loadedAt;

    bool hasMore() const { return nextCursor.has_value(); }
};
