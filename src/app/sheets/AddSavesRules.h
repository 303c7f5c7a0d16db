#pragma once

// The rules of the add-saves sheet, as pure functions: the filters of a scope
// and search, the saves it offers, the note about saves that leave other
// projects, the main button's label, which of its states the saves area
// shows, its empty states and its toasts.

#include "api/Project.h"
#include "api/Save.h"
#include "api/SaveFilters.h"
#include "store/LoadPhase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace AddSavesRules {

// The scopes, in the order the scope control shows them.
enum Scope { unsorted = 0, all = 1 };

// How long typing must pause before the search follows it, in seconds.
inline constexpr double typingPause = 0.25;
// How many saves a load fetches; after a retry, more.
inline constexpr qint64 loadLimit = 500;
inline constexpr qint64 retryLimit = 1000;

// The text trimmed of spaces and tabs at both ends (line breaks stay).
QString trimmed(const QString &text);

// Unsorted: saves in no project. All: every save outside `projectId`. The
// query, when not empty, goes to the service.
SaveFilters filters(int scope, const QString &query, const QString &projectId);

// The list's saves in their order, without those already in `projectId`.
QList<Save> candidates(const QList<Save> &items, const QString &projectId);

// A project's name by its identifier; none when the store does not know it.
using ProjectName = std::function<std::optional<QString>(const QString &id)>;

// "1 save will move from Trip", "3 saves will move from other projects";
// none when no visible pick belongs to another project. Only the picks among
// `candidates` count.
std::optional<QString> moveNote(const QList<Save> &candidates, const QSet<QString> &selected,
                                const ProjectName &projectName);

// "Add 3 saves", or "Pick some saves" with nothing picked.
QString addLabel(qsizetype picked);

// What the saves area shows, tested in this order.
enum class Area { skeleton, error, grid, empty };
Area area(const LoadPhase &phase, bool hasCandidates);

// After the first load: with the scope untouched, no search and nothing
// unsorted, the sheet moves to All by itself.
bool switchesToAll(bool chosen, const QString &query, int scope, bool listEmpty);

struct Empty
{
    QString illustration;
    QString title;
    QString message;
    QString action; // the button's text; empty for none (the button shows All)
    bool operator==(const Empty &) const = default;
};
// The empty state. `hasSaves`: the person has saves at all (a known account
// with a save count above 0).
Empty empty(const QString &query, int scope, bool hasSaves, const std::optional<QString> &projectName);

// "Add to Trip"; empty when the project is not known.
QString title(const std::optional<QString> &projectName);
// "Added 3 to Trip", "Added 3 to the project".
QString addedToast(qint64 moved, const std::optional<QString> &projectName);
inline constexpr QStringView goneToast = u"That project is gone";

} // namespace AddSavesRules
