/*
 * Turns projects held by the store into the texts, sizes and choices of the projects screen, in
 * plain functions that keep no state between calls. decideGhostMode() comes first: its answer is
 * held by the caller and handed to state(), which picks what the screen shows. For the grid,
 * card() gathers what dueLabel(), sharedText() and fraction() work out into one value. For the
 * empty state, match() finds the project behind a template row, and press() weighs that match
 * against the ids that readGhosts() and writeGhosts() carry to and from the settings.
 */
#include "app/projects/ProjectsRules.h"

#include "design/Lu.h"
#include "ui/Dates.h"
#include "ui/Phrases.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ProjectsRules {

namespace {

const QString dot = u" · "_s;

} // namespace

QString stateName(State state)
{
    // No default case, so a compiler can warn when a new State has no name here; grid leaves the
    // switch for the final return, which also gives every path a value.
    switch (state) {
    case State::skeleton: return u"skeleton"_s;
    case State::error: return u"error"_s;
    case State::empty: return u"empty"_s;
    case State::grid: break;
    }
    return u"grid"_s;
}

State state(const std::optional<QList<Project>> &projects, const LoadPhase &phase, std::optional<bool> ghostMode)
{
    // The phase counts only while no list is held: a reload that fails later leaves the held
    // projects on screen.
    if (!projects)
        return phase.isFailed() ? State::error : State::skeleton;
    // An undecided ghost mode counts as off.
    if (projects->isEmpty() || ghostMode.value_or(false))
        return State::empty;
    return State::grid;
}

std::optional<bool> decideGhostMode(std::optional<bool> ghostMode, const std::optional<QList<Project>> &projects)
{
    // Once set, the answer no longer follows the list. Starting from an empty list it is true;
    // after the person creates "Trip" the list holds one project, yet state() still returns the
    // empty state, so the template rows stay in view.
    if (ghostMode || !projects)
        return ghostMode;
    return projects->isEmpty();
}

QString subtitle(const QList<Project> &projects)
{
    qint64 saves = 0;
    qint64 done = 0;
    for (const Project &p : projects) {
        saves += p.saves;
        done += p.acted;
    }
    return Phrases::plural(projects.size(), u"project"_s) + dot + Phrases::plural(saves, u"save"_s) + dot
        + QString::number(done) + u" done"_s;
}

int columns(double width)
{
    return width >= twoColumnWidth ? 2 : 1;
}

// The mosaic sets the least height: 2 * 14 + 84 = 112, more only when the text column is taller
// than 84. The sums must follow the card's real layout, as gridHeight() multiplies the result by
// the rows.
double cardHeight()
{
    // Title, 2, the sharing line, 12, the bar (6), 6, the count row.
    const double column = Lu::Text::title.linePitch() + 2 + Lu::Text::caption.linePitch() + 12 + 6 + 6
        + Lu::Text::captionStrong.linePitch();
    return 2 * cardPadding + std::max(mosaicSize, column);
}

double gridHeight(qsizetype count, int columns)
{
    // Without this, no columns would divide by zero, and no cards would give one negative gap.
    if (count <= 0 || columns <= 0)
        return 0;
    // Rounds up, so a last row that is only partly filled counts: 5 cards in 2 columns are (5 + 1)
    // / 2 = 3 rows, with 2 gaps of 12 between them.
    const qsizetype rows = (count + columns - 1) / columns;
    return double(rows) * cardHeight() + double(rows - 1) * cardSpacing;
}

bool isOptimistic(const QString &projectId)
{
    return projectId.startsWith(u"tmp-"_s);
}

std::optional<ProjectMember> owner(const Project &project)
{
    if (!project.members)
        return std::nullopt;
    for (const ProjectMember &m : *project.members) {
        if (m.role == u"owner"_s)
            return m;
    }
    return std::nullopt;
}

std::optional<QString> sharedText(const Project &project)
{
    if (!project.isShared())
        return std::nullopt;
    // Only someone whose role is "member" is told who shares the project. Without a role, a member
    // list or an owner in it, the text falls back to plain "Shared".
    if (project.role && *project.role == u"member"_s) {
        if (const auto o = owner(project))
            return u"Shared by "_s + Phrases::firstName(o->name);
    }
    return u"Shared"_s;
}

QString noDateText()
{
    return u"No date"_s;
}

DueLabel dueLabel(const Project &project, const QDateTime &now, const Calendar &calendar)
{
    DueLabel result;
    // A date that Dates can put into words wins over the ready-made text in `due`; "No date" is
    // the last resort and leaves hasDate false.
    const auto due = Dates::dueText(project.dueAt, now, calendar);
    if (due) {
        result.label = due->label;
        result.hasDate = true;
    } else if (project.due) {
        result.label = *project.due;
        result.hasDate = true;
    } else {
        result.label = noDateText();
    }
    // Either source is enough: the computed date or the project's own flags. A project flagged
    // urgent is therefore hot even when its label is "No date".
    result.hot
        = (due && (due->overdue || due->soon)) || project.urgent.value_or(false) || project.overdue.value_or(false);
    return result;
}

// A given pct wins over the counts: 40 gives 0.4, 150 is cut to 1, and without it 3 acted of 4
// saves give 0.75. The lower check is written as !(f > 0) because a NaN fails every comparison; f
// <= 0 would let it through.
double fraction(const Project &project)
{
    double f = 0;
    if (project.pct)
        f = *project.pct / 100;
    else if (project.saves > 0)
        f = double(project.acted) / double(project.saves);
    // The service's figures are not trusted to agree: a bar never runs
    // backwards or past its end (a NaN counts as nothing done).
    if (!(f > 0))
        return 0;
    return std::min(f, 1.0);
}

QStringList mosaicTones(const Project &project)
{
    return project.mosaicTones();
}

Card card(const Project &project, const QDateTime &now, const Calendar &calendar)
{
    Card c;
    c.tones = mosaicTones(project);
    c.shared = project.isShared();
    c.sharedText = sharedText(project);
    const DueLabel due = dueLabel(project, now, calendar);
    c.dueLabel = due.label;
    c.hasDate = due.hasDate;
    c.hot = due.hot;
    // The hint "new" is dropped here, so neither the count line nor a reader of c.hint sees it.
    if (project.hint && *project.hint != u"new"_s)
        c.hint = project.hint;
    c.fraction = fraction(project);
    const QString saves = Phrases::plural(project.saves, u"save"_s);
    if (c.sharedText)
        c.sharedLine = *c.sharedText + dot;
    c.countLine = saves;
    // A shared card has the sharing text before its count, so the hint stays out of the line
    // there, though c.hint keeps it.
    if (c.hint && !c.sharedText)
        c.countLine += dot + *c.hint;
    c.doneText = QString::number(project.acted) + u" done"_s;
    c.leftText = QString::number(project.left) + u" to go"_s;

    // Reads for example "Trip, shared, 4 saves, 3 done, Mar 3"; a missing date is left out rather
    // than read as "No date".
    QString label = project.name;
    if (c.sharedText)
        label += u", "_s + c.sharedText->toLower();
    label += u", "_s + saves + u", "_s + c.doneText;
    if (c.hasDate)
        label += u", "_s + c.dueLabel;
    c.accessibleLabel = label;
    c.enabled = !isOptimistic(project.id);
    return c;
}

QString article(const QString &name)
{
    // The first letter or digit decides; a leading quote or space does not,
    // and an accented vowel counts as its vowel.
    for (const QChar c : name) {
        if (!c.isLetterOrNumber())
            continue;
        // Decomposing splits an accented letter into its base and a mark, so "É" yields "E" and
        // "Élan" gets "an". A name without letters or digits ends at the "a" below.
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        const QChar letter = (base.isEmpty() ? c : base.at(0)).toLower();
        return QStringView(u"aeiou").contains(letter) ? u"an"_s : u"a"_s;
    }
    return u"a"_s;
}

QString suggestionTitle(const Suggestion &suggestion)
{
    return u"Zib found "_s + QString::number(suggestion.count) + u" saves for "_s + article(suggestion.name) + u' '
        + suggestion.name + u" project"_s;
}

QString suggestionCreateLabel(const Suggestion &suggestion)
{
    return u"Create "_s + suggestion.name + u" project"_s;
}

QStringList templates()
{
    return {u"Apartment"_s, u"Trip"_s, u"Wardrobe"_s};
}

QString templateTone(const QString &name)
{
    if (name == u"Apartment"_s)
        return u"sage"_s;
    if (name == u"Trip"_s)
        return u"clay"_s;
    return u"sand"_s;
}

std::optional<Project> match(const QString &name, const QList<Project> &projects)
{
    for (const Project &p : projects) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

QString templateCaption(const std::optional<Project> &match)
{
    return match ? Phrases::plural(match->saves, u"save"_s) : u"Click to create"_s;
}

QString templateAccessibleLabel(const QString &name, bool created)
{
    return name + u" project, "_s + (created ? u"created"_s : u"click to create"_s);
}

QString bubbleText(qsizetype count)
{
    switch (count) {
    case 0: return u"Pick one to start. I’ll suggest it when a save fits."_s;
    case 1: return u"One is plenty for now. I’ll suggest more as you save."_s;
    case 2: return u"Anything that fits neither stays in your Library."_s;
    default: return u"All three. Every save has a home now."_s;
    }
}

QSet<QString> readGhosts(const QVariant &value)
{
    QStringList pieces;
    // Each element is split again, so one that still holds a comma gives separate ids. An unset
    // value matches neither branch and yields an empty set, as does an empty string, whose single
    // empty piece is dropped below.
    if (value.metaType().id() == QMetaType::QStringList || value.metaType().id() == QMetaType::QVariantList) {
        // QSettings reads a stored "a,b" back as a list of its pieces.
        for (const QVariant &v : value.toList())
            pieces += v.toString().split(u',');
    } else if (value.canConvert<QString>()) {
        pieces = value.toString().split(u',');
    }
    QSet<QString> ids;
    for (const QString &piece : pieces) {
        if (!piece.isEmpty())
            ids.insert(piece);
    }
    return ids;
}

QString writeGhosts(const QSet<QString> &ids)
{
    QStringList list(ids.begin(), ids.end());
    // A set has no fixed order; sorting makes equal sets give the same text.
    list.sort();
    return list.join(u',');
}

Press press(const std::optional<Project> &match, const QSet<QString> &ghosts)
{
    if (!match)
        return Press::create;
    // A match still waiting for its confirmation falls through to nothing, so a quick second press
    // neither creates the template twice nor deletes by a temporary id.
    if (ghosts.contains(match->id) && match->saves == 0 && !isOptimistic(match->id))
        return Press::remove;
    return Press::nothing;
}

} // namespace ProjectsRules
