/*
 * Decides what a project page shows and when it closes, from the loaded page, the listed project
 * and the signed-in person, without keeping state. A caller first settles the project with
 * project(), feeds it to ready(), and passes that answer on to body() to choose between error,
 * empty and main. The closing rules read the page's failure code together with whether the project
 * is still in the list. The remaining functions build menus, progress texts and accessibility
 * labels from the values passed in.
 */
#include "app/projects/ProjectPageRules.h"

#include "app/library/Masonry.h"
#include "ui/Graphemes.h"
#include "ui/Phrases.h"

using namespace Qt::StringLiterals;

namespace ProjectPageRules {

namespace {
const QString dot = u" · "_s;
}

std::optional<Project> project(const std::optional<ProjectPage> &page, const std::optional<Project> &listed)
{
    // The page's own copy wins over the listed one, which serves until the page brings a project.
    if (page && page->project)
        return page->project;
    return listed;
}

bool ready(const std::optional<Project> &project, const std::optional<ProjectPage> &page)
{
    if (!project)
        return false;
    // The order goes from certain to partial: a finished load is enough, a project with no saves
    // has nothing to wait for, and otherwise items already held can be shown before the load ends.
    if (page && page->loadedAt)
        return true;
    if (project->saves == 0)
        return true;
    return page && !page->items.isEmpty();
}

QString bodyName(Body body)
{
    switch (body) {
    case Body::error: return u"error"_s;
    case Body::empty: return u"empty"_s;
    case Body::main: break;
    }
    return u"main"_s;
}

Body body(bool ready, const std::optional<Project> &project, const std::optional<ProjectPage> &page)
{
    // An error takes over only when there is nothing to show: a failed refresh of a ready page
    // keeps its content. While not ready and without an error the answer is main, so that view
    // also covers loading.
    if (!ready && page && page->phase.isFailed() && page->phase.error())
        return Body::error;
    if (ready && project && project->saves == 0)
        return Body::empty;
    return Body::main;
}

namespace {

bool failedWith(const std::optional<ProjectPage> &page, QLatin1StringView code)
{
    if (!page || !page->phase.isFailed())
        return false;
    // A failed phase may carry no error, and such a failure matches no code.
    const auto &error = page->phase.error();
    return error && error->code() == code;
}

} // namespace

bool refused(const std::optional<ProjectPage> &page)
{
    return failedWith(page, "FORBIDDEN"_L1);
}

bool closes(std::optional<bool> inList, const std::optional<ProjectPage> &page)
{
    if (refused(page))
        return true;
    // An unknown list (no value) is not taken as absence, so the page stays open. Only a known
    // false goes on to the check for a missing page or NOT_FOUND.
    if (!inList || *inList)
        return false;
    return !page || failedWith(page, "NOT_FOUND"_L1);
}

bool closesAfterLoad(std::optional<bool> inList, const std::optional<ProjectPage> &page)
{
    if (refused(page))
        return true;
    // Differs from closes() in the unknown case: an empty optional is not equal to true, so with
    // no page or NOT_FOUND an unknown list closes here, while closes() would wait.
    return (!page || failedWith(page, "NOT_FOUND"_L1)) && inList != true;
}

QHash<QString, Person> people(const std::optional<Project> &project)
{
    QHash<QString, Person> map;
    if (!project || !project->members)
        return map;
    // The service names each member once; a repeated id keeps its first entry.
    for (const ProjectMember &m : *project->members) {
        if (!map.contains(m.id))
            map.insert(m.id, Person{m.id, m.name});
    }
    return map;
}

QHash<QString, Person> gridPeople(const std::optional<Project> &project)
{
    // Authors are offered to the grid only for a shared project; otherwise the empty map leaves
    // nobody to look up.
    return project && project->isShared() ? people(project) : QHash<QString, Person>();
}

bool shareButtonShown(const std::optional<Project> &project)
{
    // An unknown project shows the button too. Once known, it stays only for an owner who has not
    // shared yet.
    return !project || (project->isOwner() && !project->isShared());
}

QList<MenuItem> menu(bool isOwner, bool isShared)
{
    const MenuItem search{u"search"_s, u"Search in project"_s, u"magnifyingglass"_s};
    // Owners can edit and delete, others can only leave. The empty item stands before the last
    // entry in both lists, and that last entry alone carries the true flag.
    if (isOwner) {
        return {
            {u"date"_s, u"Change date"_s, u"calendar"_s},
            {u"rename"_s, u"Rename"_s, u"pencil"_s},
            {u"share"_s, isShared ? u"People"_s : u"Share project"_s, u"person.badge.plus"_s},
            search,
            {},
            {u"delete"_s, u"Delete project"_s, u"trash"_s, true},
        };
    }
    return {
        {u"share"_s, u"People"_s, u"person.2"_s},
        search,
        {},
        {u"leave"_s, u"Leave project"_s, u"rectangle.portrait.and.arrow.right"_s, true},
    };
}

QString phrase(const Project &project, const QDateTime &now, const Calendar &calendar)
{
    // A dated project uses its date's wording, then the free text with a lowered first letter so
    // it fits inside a sentence, then "no date".
    if (const auto due = Dates::dueText(project.dueAt, now, calendar))
        return due->phrase;
    if (project.due)
        return Phrases::lowerFirst(*project.due);
    return u"no date"_s;
}

std::optional<QString> shortDate(const Project &project, const QDateTime &now, const Calendar &calendar)
{
    if (!project.dueAt)
        return std::nullopt;
    const auto due = Dates::dueText(project.dueAt, now, calendar);
    // An overdue date gives nothing, since "before" a day already gone would make no sense; hint()
    // then says "soon" and upNextTitle() says "Up next".
    if (due && due->overdue)
        return std::nullopt;
    return Dates::shortDay(Dates::ymd(*project.dueAt, calendar), now, calendar);
}

CountsLine countsLine(const std::optional<Dates::Due> &due, bool isOwner, qint64 saves, const QString &phrase)
{
    const QString count = Phrases::plural(saves, u"save"_s);
    CountsLine line;
    line.accessibleLabel = count + u", "_s + phrase;
    // Only an owner sees the overdue part split off as emphasis with "change date". For 3 saves
    // the lead is then "3 saves · "; anybody else gets the whole line as lead. The accessible
    // label is the same either way.
    if (due && isOwner && due->overdue) {
        line.lead = count + dot;
        line.emphasis = phrase + u" · change date"_s;
    } else {
        line.lead = count + dot + phrase;
    }
    return line;
}

QString hint(const Project &project, const QList<Save> &items, const QList<Save> &upNext,
             const std::optional<QString> &shortDate)
{
    qint64 bought = 0;
    for (const Save &s : items) {
        if (s.outcomeLabel && *s.outcomeLabel == "Bought"_L1)
            ++bought;
    }
    QStringList parts;
    if (bought > 0)
        parts << u"Bought "_s + QString::number(bought);
    // Bought saves are taken out of the acted total so they are not counted twice: 5 acted with 2
    // bought gives "Bought 2 · Done 3". When the difference is zero or negative the part is left
    // out.
    if (project.acted - bought > 0)
        parts << u"Done "_s + QString::number(project.acted - bought);
    if (!upNext.isEmpty())
        parts << QString::number(upNext.size()) + u" due "_s + (shortDate ? u"before "_s + *shortDate : u"soon"_s);
    return parts.join(dot);
}

QString progressTitle(qint64 saves, qint64 acted)
{
    return saves < 1 ? u"Nothing done yet"_s : QString::number(acted) + u" done"_s;
}

QString progressLine(qint64 saves, const QString &hint, qint64 left)
{
    // No saves comes first, then any hint; the count still to go appears only when the hint is
    // empty.
    if (saves < 1)
        return u"No saves yet"_s;
    if (!hint.isEmpty())
        return hint;
    return QString::number(left) + u" to go"_s;
}

QList<ProjectMember> others(const QList<ProjectMember> &members, const std::optional<QString> &meId)
{
    QList<ProjectMember> list;
    for (const ProjectMember &m : members) {
        // Without a known user id nobody can be left out, so all members are returned.
        if (!meId || m.id != *meId)
            list << m;
    }
    return list;
}

QString membersText(const QList<ProjectMember> &others)
{
    QStringList names;
    for (const ProjectMember &m : others)
        names << Phrases::firstName(m.name);
    return Phrases::namesList(names, 2);
}

QString membersAccessibleLabel(const QList<ProjectMember> &others)
{
    QStringList names;
    for (const ProjectMember &m : others)
        names << m.name;
    return u"Shared with "_s + Phrases::namesList(names, 4);
}

QString clampDraft(const QString &draft)
{
    // Length is counted in graphemes, so an emoji built from several code points counts once and
    // is not cut in half.
    return Graphemes::count(draft) > nameLength ? Graphemes::left(draft, nameLength) : draft;
}

QString upNextTitle(const std::optional<QString> &before)
{
    return before ? u"Before "_s + *before : u"Up next"_s;
}

std::optional<Person> by(const Save &save, const Project &project, const QHash<QString, Person> &people,
                         const std::optional<QString> &meId)
{
    // A project that is not shared names nobody, whatever the save records.
    if (!project.isShared())
        return std::nullopt;
    return Masonry::addedBy(save, people, meId);
}

QString upNextAccessibleLabel(const Save &save, const std::optional<QString> &when, const std::optional<Person> &by)
{
    QString label = save.title + u", "_s + save.meta;
    if (when)
        label += u", "_s + *when;
    if (by)
        label += u", added by "_s + by->name;
    return label;
}

QString stepText(int tip, const QString &projectName)
{
    static const QStringList steps{u"Find a post in any app"_s,
                                   u"Use the hot key or the browser extension, or drop it on Zib"_s,
                                   u"Pick {name} when Zib asks"_s};
    // The double remainder wraps any tip into 0 to 2, negatives included: 4 gives 1, and -1 gives
    // -1 + 3 = 2, the last step. `text` is a copy, so replacing {name} leaves the shared list
    // untouched.
    QString text = steps.at(((tip % 3) + 3) % 3);
    return text.replace(u"{name}"_s, projectName);
}

QString stepAccessibleLabel(int tip, const QString &projectName)
{
    // Wraps the tip the same way as stepText() and adds one, so number and text match: tip 4 reads
    // "Step 2 of 3".
    return u"Step "_s + QString::number(((tip % 3) + 3) % 3 + 1) + u" of 3. "_s + stepText(tip, projectName);
}

} // namespace ProjectPageRules
