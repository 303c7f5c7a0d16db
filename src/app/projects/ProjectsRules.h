#pragma once

// What the projects screen, its cards and its empty state show, decided from
// what the store holds: which state the screen is in, the title block's
// counts, the grid's columns, every text a card derives from its project, the
// suggestion row's words, and the empty state's templates, bubble and the
// rule of what a press on a template row does.

#include "api/Project.h"
#include "store/LoadPhase.h"
#include "ui/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace ProjectsRules {

// ---- The screen ----

// The width from which the grid has two columns.
inline constexpr double twoColumnWidth = 820;
inline constexpr double gridMaxWidth = 1180;
inline constexpr double emptyMaxWidth = 640;
inline constexpr double cardSpacing = 12;
// Each card enters this much later than the one before.
inline constexpr double riseStep = 0.06;
inline constexpr double cardPadding = 14;
inline constexpr double mosaicSize = 84;
// A card's height: its padding around the mosaic or its text column,
// whichever is taller (every card is one line of each text).
double cardHeight();
// The grid's height for `count` cards in `columns` columns.
double gridHeight(qsizetype count, int columns);

enum class State { skeleton, error, empty, grid };
QString stateName(State state);

// The state shown: the error while nothing is held and the first load
// failed, the skeleton while nothing is held otherwise, the empty state for
// an empty list or in ghost mode, else the grid.
State state(const std::optional<QList<Project>> &projects, const LoadPhase &phase, std::optional<bool> ghostMode);

// Ghost mode is decided once, from the first list held: true when it is empty.
std::optional<bool> decideGhostMode(std::optional<bool> ghostMode, const std::optional<QList<Project>> &projects);

// "3 projects · 12 saves · 4 done".
QString subtitle(const QList<Project> &projects);

// 2 from twoColumnWidth up, else 1.
int columns(double width);

// The id of an optimistic project the service has not confirmed yet.
bool isOptimistic(const QString &projectId);

// ---- A card ----

struct Card
{
    QStringList tones; // the mosaic's three tones
    bool shared = false;
    std::optional<QString> sharedText;
    QString dueLabel;
    bool hasDate = false; // dueLabel is not the "No date" fallback
    bool hot = false;
    std::optional<QString> hint;
    double fraction = 0; // 0 to 1
    QString sharedLine; // sharedText + " · ", or empty
    QString countLine; // "4 saves", then " · " + the hint when there is one and no sharedText
    QString doneText; // "3 done"
    QString leftText; // "1 to go"
    QString accessibleLabel;
    bool enabled = true; // not an optimistic project
    friend bool operator==(const Card &, const Card &) = default;
};

// The first member whose role is "owner".
std::optional<ProjectMember> owner(const Project &project);
std::optional<QString> sharedText(const Project &project);
QString noDateText();
// The due label, its "hot" flag and whether it is a real date.
struct DueLabel
{
    QString label;
    bool hot = false;
    bool hasDate = false;
    friend bool operator==(const DueLabel &, const DueLabel &) = default;
};
DueLabel dueLabel(const Project &project, const QDateTime &now, const Calendar &calendar);
// pct / 100 when given, else acted / saves (0 without saves), clamped to 0…1.
double fraction(const Project &project);
// The tones of the mosaic: the project's three tones, else its tone three times.
QStringList mosaicTones(const Project &project);
Card card(const Project &project, const QDateTime &now, const Calendar &calendar);

// ---- The suggestion row ----

// "an" before a name that starts with a vowel ("an Ideas project"), else "a".
QString article(const QString &name);
// "Zib found 3 saves for an Ideas project".
QString suggestionTitle(const Suggestion &suggestion);
QString suggestionCreateLabel(const Suggestion &suggestion);

// ---- The empty state ----

// The setting that lists the projects made from the template rows.
inline constexpr const char *createdGhostsKey = "createdGhosts";

// "Apartment", "Trip", "Wardrobe".
QStringList templates();
// "sage" for Apartment, "clay" for Trip, "sand" for anything else.
QString templateTone(const QString &name);
// The first project whose name equals the template's exactly.
std::optional<Project> match(const QString &name, const QList<Project> &projects);
// The row's caption: the match's save count, or "Click to create".
QString templateCaption(const std::optional<Project> &match);
// "Trip project, created" / "Trip project, click to create".
QString templateAccessibleLabel(const QString &name, bool created);
// The mascot's words for how many projects there are.
QString bubbleText(qsizetype count);

// The setting's ids: from a string joined by "," or a list of strings (as
// QSettings may hand a stored comma list back); empty pieces dropped.
QSet<QString> readGhosts(const QVariant &value);
// Joined by "," in a stable order.
QString writeGhosts(const QSet<QString> &ids);

// What a press on a template row does: create the template when nothing
// matches; delete the match only when this row made it (its id is in
// `ghosts`), it is empty and confirmed; else nothing.
enum class Press { create, remove, nothing };
Press press(const std::optional<Project> &match, const QSet<QString> &ghosts);

} // namespace ProjectsRules
