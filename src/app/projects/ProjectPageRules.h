#pragma once

// What a project's page shows, decided from what the store holds: which body
// it is in, its header's buttons and the more menu by role, the title block's
// counts line, progress lines and hint, the up-next heading and rows, the
// first-steps card, the people maps, when the page closes itself and what a
// rename sends. Plain functions of their inputs (the clock and the calendar
// come in as arguments).

#include "api/Project.h"
#include "api/Save.h"
#include "store/SaveList.h"
#include "ui/Calendar.h"
#include "ui/Dates.h"
#include "ui/Person.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ProjectPageRules {

inline constexpr double maxWidth = 1180;
inline constexpr double upNextMaxWidth = 640;
inline constexpr double progressMaxWidth = 560;
inline constexpr qsizetype nameLength = 60;

// ---- The page ----

// The project shown: the page's own, else the one of the projects list.
std::optional<Project> project(const std::optional<ProjectPage> &page, const std::optional<Project> &listed);

// Whether the page has enough to show its content: loaded once, a project
// without saves, or a page already holding saves.
bool ready(const std::optional<Project> &project, const std::optional<ProjectPage> &page);

enum class Body { error, empty, main };
QString bodyName(Body body);
Body body(bool ready, const std::optional<Project> &project, const std::optional<ProjectPage> &page);

// Whether a change of the projects list (`inList`: none while no list is
// held) closes the page: the project left the list while its page is gone or
// its load failed with "NOT_FOUND"; or its load was refused ("FORBIDDEN":
// the person is no longer in it), whatever the list holds.
bool closes(std::optional<bool> inList, const std::optional<ProjectPage> &page);
// Whether the end of a load of the page closes it: the page is gone or
// failed with "NOT_FOUND" and the list does not hold the project, or the load
// was refused.
bool closesAfterLoad(std::optional<bool> inList, const std::optional<ProjectPage> &page);
// The page's last load was refused with "FORBIDDEN".
bool refused(const std::optional<ProjectPage> &page);

// Who added a save, by member id; the grid's map is empty unless the project
// is shared.
QHash<QString, Person> people(const std::optional<Project> &project);
QHash<QString, Person> gridPeople(const std::optional<Project> &project);

// ---- Header and menu ----

// The share button of the header: the owner of a project not yet shared
// (also while there is no project).
bool shareButtonShown(const std::optional<Project> &project);

struct MenuItem
{
    QString action; // "date", "rename", "share", "search", "delete", "leave"; empty for a divider
    QString text;
    QString symbol;
    bool destructive = false;
    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};
QList<MenuItem> menu(bool isOwner, bool isShared);

// ---- Title block ----

QString phrase(const Project &project, const QDateTime &now, const Calendar &calendar);
// The due day as a short day, when set and not overdue.
std::optional<QString> shortDate(const Project &project, const QDateTime &now, const Calendar &calendar);

struct CountsLine
{
    QString lead; // "3 saves · " (the whole line when there is no emphasis)
    QString emphasis; // "2 days ago · change date", in ember; empty when none
    QString accessibleLabel; // "3 saves, tomorrow"
    friend bool operator==(const CountsLine &, const CountsLine &) = default;
};
CountsLine countsLine(const std::optional<Dates::Due> &due, bool isOwner, qint64 saves, const QString &phrase);

// "Bought 2 · Done 3 · 4 due before Mar 3".
QString hint(const Project &project, const QList<Save> &items, const QList<Save> &upNext,
             const std::optional<QString> &shortDate);
QString progressTitle(qint64 saves, qint64 acted);
QString progressLine(qint64 saves, const QString &hint, qint64 left);

// The members other than the signed-in person, in order.
QList<ProjectMember> others(const QList<ProjectMember> &members, const std::optional<QString> &meId);
QString membersText(const QList<ProjectMember> &others);
QString membersAccessibleLabel(const QList<ProjectMember> &others);

// ---- Renaming ----

// The draft cut to the name's length in characters as a person sees them.
QString clampDraft(const QString &draft);

// ---- Up next ----

QString upNextTitle(const std::optional<QString> &before);
// Who to name beside a save of the up-next list.
std::optional<Person> by(const Save &save, const Project &project, const QHash<QString, Person> &people,
                         const std::optional<QString> &meId);
QString upNextAccessibleLabel(const Save &save, const std::optional<QString> &when, const std::optional<Person> &by);

// ---- First steps ----

QString stepText(int tip, const QString &projectName);
QString stepAccessibleLabel(int tip, const QString &projectName);

} // namespace ProjectPageRules
