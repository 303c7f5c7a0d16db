#pragma once

// What the library screen and its first-run face show, decided from what the
// store holds: which face, the title block, the filter bar, the results area,
// the empty-filter box, the streak pill and the first-run card's words.

#include "api/OpenEnum.h"
#include "api/Project.h"
#include "api/User.h"
#include "store/LoadPhase.h"
#include "store/SaveList.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class Defaults;

namespace LibraryRules {

inline constexpr qint64 pageLimit = 40;
inline constexpr double wideFilterWidth = 720;
inline constexpr int firstRunSaves = 3;

// The first-run face shows while the account is known to hold 2 saves or fewer.
bool showsFirstRun(const std::optional<Me> &me);

struct Title
{
    QString subtitle;
    bool loading = false;
    friend bool operator==(const Title &, const Title &) = default;
};
Title title(bool filtered, const SaveList &list, const std::optional<Me> &me, const LoadPhase &mePhase);

// The projects a filter chip is offered for: confirmed ones, in the store's order.
QList<Project> offeredProjects(const std::optional<QList<Project>> &projects);
bool projectsLoading(const std::optional<QList<Project>> &projects, const LoadPhase &phase);
// The project chips show while loading or when a project is offered.
bool projectRowShown(const std::optional<QList<Project>> &projects, const LoadPhase &phase);
// The placeholder chips' widths while the projects load.
QList<double> placeholderChipWidths();
// The two chip groups side by side (else stacked, the intent chips filling).
bool filtersSideBySide(double width);

enum class Results { skeleton, error, grid, empty };
Results results(const SaveList &list);
// A page after the first failed while saves are held.
bool pageFailed(const SaveList &list);

struct EmptyFilter
{
    enum class Action { none, showAll, addSaves };
    QString illustration;
    QString title;
    QString message;
    Action action = Action::none;
    QString actionText;
    bool outline = true;
    friend bool operator==(const EmptyFilter &, const EmptyFilter &) = default;
};
EmptyFilter emptyFilter(const std::optional<Project> &project, const std::optional<Intent> &intent);

// The streak pill: shown with the week count, or not.
std::optional<qint64> streakWeeks(const std::optional<Me> &me);
QString streakText(qint64 weeks);
QString streakName(qint64 weeks);

// ---- First run ----
QString headline(qint64 count, bool awake);
// `shortcut` is the quick-capture key as the person reads it.
QString firstRunMessage(qint64 count, const QString &shortcut);
QString dotsLabel(qint64 count);
QString countdown(qint64 count);
QString zibName(bool awake);
// The sample links offered one after another, in order; those that do not
// parse are left out.
const QList<QUrl> &samples();
// The sample to offer at `index`; none outside the list.
std::optional<QUrl> sampleAt(qint64 index);

// The first-run faces of the library and the digest share two user defaults:
// whether the mascot was woken, and how many samples were used.
inline constexpr const char *awakeKey = "zibAwake";
inline constexpr const char *sampleKey = "sampleIndex";
bool awake(const Defaults &defaults);
void wake(Defaults &defaults);
// Whether a sample is left to offer.
bool sampleLeft(const Defaults &defaults);
// The next sample, counted as used; none when all are used (or the stored
// count is unreadable).
std::optional<QUrl> takeSample(Defaults &defaults);

} // namespace LibraryRules
