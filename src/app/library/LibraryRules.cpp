/*
 * Decides what the library screen shows from the model values passed in, mostly as pure functions.
 * An unset optional means the value has not arrived, and the load phase then separates waiting
 * from failure. The only lasting state is two entries in Defaults: whether Zib is awake, and the
 * index of the next sample link. sampleLeft() peeks at that index and takeSample() advances it.
 */
#include "app/library/LibraryRules.h"

#include "services/Defaults.h"
#include "ui/Phrases.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace LibraryRules {

// False until the profile is there, so first-run content does not appear on a guess.
bool showsFirstRun(const std::optional<Me> &me)
{
    return me && me->stats.saves <= 2;
}

Title title(bool filtered, const SaveList &list, const std::optional<Me> &me, const LoadPhase &mePhase)
{
    // A filtered title counts only the items loaded so far, and the plus sign tells that more
    // pages exist. The unfiltered one uses the profile's total instead.
    if (filtered) {
        QString text = Phrases::plural(list.items.size(), u"save"_s);
        if (list.hasMore())
            text += u"+"_s;
        return {text, list.phase.isInitial() && list.items.isEmpty()};
    }
    if (me) {
        QString text = Phrases::plural(me->stats.saves, u"save"_s);
        if (me->stats.actedOn >= 1)
            text += u" · "_s + QString::number(me->stats.actedOn) + u" done"_s;
        return {text, false};
    }
    return {u" "_s, !mePhase.isFailed()};
}

// An unset list and an empty one both give an empty result; projectsLoading() tells them apart.
QList<Project> offeredProjects(const std::optional<QList<Project>> &projects)
{
    QList<Project> out;
    if (!projects)
        return out;
    for (const Project &p : *projects) {
        if (!p.id.startsWith(u"tmp-"_s))
            out.append(p);
    }
    return out;
}

bool projectsLoading(const std::optional<QList<Project>> &projects, const LoadPhase &phase)
{
    return !projects && !phase.isFailed();
}

// Hidden after a failed first load, and also when every loaded project has a "tmp-" id.
bool projectRowShown(const std::optional<QList<Project>> &projects, const LoadPhase &phase)
{
    return projectsLoading(projects, phase) || !offeredProjects(projects).isEmpty();
}

QList<double> placeholderChipWidths()
{
    return {96, 124, 84};
}

bool filtersSideBySide(double width)
{
    return width >= wideFilterWidth;
}

Results results(const SaveList &list)
{
    // Items win over the phase, so a reload or a failure keeps the grid on screen; the full-size
    // error needs an empty list.
    if (!list.items.isEmpty())
        return Results::grid;
    if (list.phase.isInitial())
        return Results::skeleton;
    if (list.phase.isFailed())
        return Results::error;
    return Results::empty;
}

// Requires items, so it never coincides with Results::error.
bool pageFailed(const SaveList &list)
{
    return list.phase.isFailed() && list.pageFailed && !list.items.isEmpty() && list.hasMore();
}

// The order of the checks matters: each branch dereferences only what the earlier returns have
// proved to be set.
EmptyFilter emptyFilter(const std::optional<Project> &project, const std::optional<Intent> &intent)
{
    using A = EmptyFilter::Action;
    if (!project && !intent)
        return {u"noMatch"_s, u"Nothing here yet"_s, u"Try another filter."_s, A::none, {}, true};
    if (!project) {
        return {u"noMatch"_s,
                Phrases::nothingFor(*intent) + u" yet"_s,
                u"Zib marks a save "_s + intent->rawValue() + u" when it’s "_s + Phrases::intentMeaning(*intent)
                    + u"."_s,
                A::showAll,
                u"Show all"_s,
                true};
    }
    if (!intent) {
        return {u"emptyProject"_s,
                project->name + u" is empty"_s,
                u"Add saves from your Library, or share a post straight into it."_s,
                A::addSaves,
                u"Add saves"_s,
                false};
    }
    return {u"noMatch"_s,
            Phrases::nothingFor(*intent) + u" in "_s + project->name,
            project->name + u" has "_s + Phrases::plural(project->saves, u"save"_s) + u", none marked "_s
                + intent->rawValue() + u"."_s,
            A::showAll,
            u"Show all of "_s + project->name,
            true};
}

// Under one week counts as no streak, so a caller never gets a zero to print.
std::optional<qint64> streakWeeks(const std::optional<Me> &me)
{
    if (!me || me->stats.weeks() < 1)
        return std::nullopt;
    return me->stats.weeks();
}

QString streakText(qint64 weeks)
{
    return QString::number(weeks) + u" wk streak"_s;
}

QString streakName(qint64 weeks)
{
    return QString::number(weeks) + u" week streak, open profile"_s;
}

QString headline(qint64 count, bool awake)
{
    if (count <= 0)
        return awake ? u"Zib is ready when you are"_s : u"Zib is waiting for your first save"_s;
    return u"Good start"_s;
}

QString firstRunMessage(qint64 count, const QString &shortcut)
{
    // The ways Linux offers: the hot key, the browser extension, the file
    // manager's Open With and the tray.
    if (count <= 0)
        return u"Save a link with the browser extension, or press "_s + shortcut
            + u". Zib pulls out the price, place or recipe."_s;
    return u"To save your own, press "_s + shortcut
        + u", use the browser extension or Open With → Save to Lurra in your file manager, or drop a link on Zib in the tray."_s;
}

// The count is held between 0 and firstRunSaves. The 3 in the text is fixed, so it must change
// together with that constant.
QString dotsLabel(qint64 count)
{
    return QString::number(std::clamp<qint64>(count, 0, firstRunSaves)) + u" of 3 saves"_s;
}

QString countdown(qint64 count)
{
    // Stops at zero once the count passes firstRunSaves.
    return QString::number(std::max<qint64>(0, firstRunSaves - count)) + u" more until your first digest"_s;
}

QString zibName(bool awake)
{
    return awake ? u"Zib is awake"_s : u"Wake Zib"_s;
}

// Built once, on first use. The stored index points into this order, so inserting or reordering
// entries changes which sample comes next for someone part-way through.
const QList<QUrl> &samples()
{
    static const QList<QUrl> list = [] {
        const char *const addresses[] = {
            "https://www.bbcgoodfood.com/recipes/shakshuka",
            "https://en.wikipedia.org/wiki/Borough_Market",
            "https://www.apple.com/airpods-pro/",
            "https://www.bonappetit.com/recipe/pan-seared-steak",
            "https://en.wikipedia.org/wiki/Rijksmuseum",
            "https://www.ikea.com/us/en/p/kivik-sofa-tibbleby-beige-gray-s69440579/",
        };
        QList<QUrl> out;
        for (const char *a : addresses) {
            const QUrl url(QString::fromLatin1(a), QUrl::StrictMode);
            if (url.isValid() && url.scheme() == u"https"_s)
                out.append(url);
        }
        return out;
    }();
    return list;
}

// The index comes from stored settings, so both ends are checked.
std::optional<QUrl> sampleAt(qint64 index)
{
    if (index < 0 || index >= samples().size())
        return std::nullopt;
    return samples().at(index);
}

bool awake(const Defaults &defaults)
{
    return defaults.value(QLatin1String(awakeKey), false).toBool();
}

void wake(Defaults &defaults)
{
    defaults.setValue(QLatin1String(awakeKey), true);
}

namespace {
// A missing entry starts at 0. A value that is not a number gives nullopt, which reads as no
// samples left.
std::optional<qint64> sampleIndex(const Defaults &defaults)
{
    bool ok = false;
    const qint64 index = defaults.value(QLatin1String(sampleKey), 0).toLongLong(&ok);
    return ok ? std::optional(index) : std::nullopt;
}
} // namespace

bool sampleLeft(const Defaults &defaults)
{
    const auto index = sampleIndex(defaults);
    return index && sampleAt(*index).has_value();
}

// The index moves only when a sample is handed out. With six samples, taking index 5 stores 6;
// later calls find nothing there and leave it at 6.
std::optional<QUrl> takeSample(Defaults &defaults)
{
    const auto index = sampleIndex(defaults);
    const auto sample = index ? sampleAt(*index) : std::nullopt;
    if (sample)
        defaults.setValue(QLatin1String(sampleKey), *index + 1);
    return sample;
}

} // namespace LibraryRules
