/*
 * Turns the store's copy of one project into the values QML binds to. Nearly every getter reads
 * the store afresh, so the state held here is small: the project's id, whether the list has it,
 * the built menu, the rename in progress, the tip and the load counter. Router and store signals
 * enter through followRouter, projectsMoved and storeMoved, which refresh the grid and menu before
 * they emit changed, or clear the router's project to close the page. Edits leave through the
 * router's sheets and confirmations or through AppActions, and what a coroutine does after its
 * wait is guarded against the model being gone.
 */
#include "app/projects/qml/ProjectPageModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/ErrorPresentation.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Router.h"
#include "app/library/qml/MasonryModel.h"
#include "store/LibraryStore.h"
#include "ui/Dates.h"
#include "ui/SavePicture.h"

#include <QPointer>
#include <QQmlEngine>

using namespace Qt::StringLiterals;
namespace R = ProjectPageRules;

ProjectPageModel::ProjectPageModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    LibraryStore &store = m_parts.model.store();
    // The id comes first: the grid is built for it, and inList() and updateGrid() below look it
    // up.
    m_projectId = m_parts.router.projectId();
    m_grid = new MasonryModel(MasonryModel::Parts{store, m_parts.router, m_parts.actions, m_parts.opener}, true,
                              m_projectId, this);
    // Grid is handed to QML through a property; explicit C++ ownership keeps the engine's garbage
    // collector from deleting an object this model still uses.
    QQmlEngine::setObjectOwnership(m_grid, QQmlEngine::CppOwnership);
    // The starting point for projectsMoved(), which considers closing the page only when this
    // value changes.
    m_inList = inList();
    connect(&m_parts.router, &Router::projectIdChanged, this, &ProjectPageModel::followRouter);
    for (auto signal : {&Router::sheetChanged, &Router::confirmChanged, &Router::lookingAtChanged})
        connect(&m_parts.router, signal, this, &ProjectPageModel::coveredChanged);
    connect(&store, &LibraryStore::projectsChanged, this, &ProjectPageModel::projectsMoved);
    connect(&store, &LibraryStore::projectPagesChanged, this, &ProjectPageModel::storeMoved);
    connect(&store, &LibraryStore::projectPageChanged, this, [this](const QString &id) {
        if (id == m_projectId)
            storeMoved();
    });
    connect(&store, &LibraryStore::userIdChanged, this, &ProjectPageModel::storeMoved);
    updateGrid();
    m_day.setSingleShot(true);
    connect(&m_day, &QTimer::timeout, this, &ProjectPageModel::newDay);
    // The wait is worked out anew for each day, since a day with a clock change is not 24 hours
    // long. Even 25 hours is 90,000,000 ms, well inside an int.
    m_day.start(int(msUntilNextDay()));
}

ProjectPageModel::~ProjectPageModel() = default;

Calendar ProjectPageModel::calendar() const
{
    return m_parts.calendar ? m_parts.calendar() : Dates::calendar();
}

qint64 ProjectPageModel::msUntilNextDay() const
{
    return Dates::msUntilNextDay(m_parts.model.store().now(), calendar());
}

// Run by the single-shot timer, so it must start the timer again. No stored data has moved, only
// what the dates read as, so changed is enough and the grid is left alone.
void ProjectPageModel::newDay()
{
    Q_EMIT changed();
    m_day.start(int(msUntilNextDay()));
}

// An empty id means the page is closing: the model then keeps its last project rather than going
// blank. The same id again is no change either; loading is then left to shown() and retry().
void ProjectPageModel::followRouter()
{
    const QString id = m_parts.router.projectId();
    if (id.isEmpty() || id == m_projectId)
        return;
    // A rename belongs to the project it was started on: the draft goes.
    m_renamingId.clear();
    setRenaming(false);
    setRenameError(QString());
    m_projectId = id;
    // The grid's tiles belong to one project: a fresh grid model would be
    // another object for the view, so the same one takes the new project
    // and its saves.
    m_grid->setProjectId(id);
    // Taken again for the new id. Otherwise the next projectsMoved() would compare the new
    // project's presence with the old one's and see a move that never happened.
    m_inList = inList();
    updateGrid();
    Q_EMIT changed();
    load(id);
}

// Three answers: nullopt while the store holds no list, otherwise whether the list has this
// project. Not knowing must stay distinct from false, which can close the page.
std::optional<bool> ProjectPageModel::inList() const
{
    const auto &projects = m_parts.model.store().projects();
    if (!projects)
        return std::nullopt;
    for (const Project &p : *projects) {
        if (p.id == m_projectId)
            return true;
    }
    return false;
}

// Closing is considered only when the project's presence changes, say from true to false. A
// project that was absent and still is goes on to storeMoved() as an ordinary update, so a page
// held without a list entry is not closed by every list change.
void ProjectPageModel::projectsMoved()
{
    const std::optional<bool> now = inList();
    const bool moved = now != m_inList;
    m_inList = now;
    if (moved && R::closes(now, page())) {
        m_parts.router.setProjectId(QString());
        return;
    }
    storeMoved();
}

void ProjectPageModel::storeMoved()
{
    // A load refused: the person is no longer in the project.
    if (R::refused(page())) {
        m_parts.router.setProjectId(QString());
        return;
    }
    updateGrid();
    Q_EMIT changed();
}

// Its callers emit changed after it, so whatever reacts to that signal finds the grid already up
// to date. The menu is kept and compared, so menuChanged is sent only when an item really differs.
void ProjectPageModel::updateGrid()
{
    if (QVariantList items = menuItems(); items != m_menu) {
        m_menu = std::move(items);
        Q_EMIT menuChanged();
    }
    const auto p = page();
    m_grid->setSaves(p ? p->items : QList<Save>());
    m_grid->setPeople(R::gridPeople(project()));
}

// Returns a copy, so callers do not hold a pointer into the store while it changes.
std::optional<ProjectPage> ProjectPageModel::page() const
{
    if (const ProjectPage *p = m_parts.model.store().projectPages().find(m_projectId))
        return *p;
    return std::nullopt;
}

std::optional<Project> ProjectPageModel::project() const
{
    return R::project(page(), m_parts.model.store().project(m_projectId));
}

bool ProjectPageModel::ready() const
{
    return R::ready(project(), page());
}

QString ProjectPageModel::body() const
{
    return R::bodyName(R::body(ready(), project(), page()));
}

QString ProjectPageModel::name() const
{
    const auto p = project();
    return p ? p->name : QString();
}

// A project not yet known counts as owned, and menuItems() takes the same default. startRename()
// and the delete and leave actions instead need a project in hand.
bool ProjectPageModel::isOwner() const
{
    const auto p = project();
    return !p || p->isOwner();
}

bool ProjectPageModel::shareButtonShown() const
{
    return R::shareButtonShown(project());
}

QVariantList ProjectPageModel::menuItems() const
{
    const auto p = project();
    QVariantList items;
    for (const R::MenuItem &item : R::menu(!p || p->isOwner(), p && p->isShared())) {
        items << QVariantMap{{u"action"_s, item.action},
                             {u"text"_s, item.text},
                             {u"symbol"_s, item.symbol},
                             {u"destructive"_s, item.destructive}};
    }
    return items;
}

// Computed anew for each of the three counts properties, so they follow the store's clock without
// anything cached to go stale.
R::CountsLine ProjectPageModel::counts() const
{
    const auto p = project();
    if (!p)
        return {};
    const LibraryStore &store = m_parts.model.store();
    const Calendar cal = calendar();
    return R::countsLine(Dates::dueText(p->dueAt, store.now(), cal), p->isOwner(), p->saves,
                         R::phrase(*p, store.now(), cal));
}

// A missing list or a single member hides the row; two are enough to show it. members() is not cut
// by this and still gives a list of one.
bool ProjectPageModel::membersShown() const
{
    const auto p = project();
    return p && p->members && p->members->size() >= 2;
}

QVariantList ProjectPageModel::members() const
{
    const auto p = project();
    QVariantList list;
    if (p && p->members) {
        for (const ProjectMember &m : *p->members)
            list << QVariantMap{{u"id"_s, m.id}, {u"name"_s, m.name}};
    }
    return list;
}

QString ProjectPageModel::membersText() const
{
    const auto p = project();
    return p && p->members ? R::membersText(R::others(*p->members, m_parts.model.store().userId())) : QString();
}

QString ProjectPageModel::membersName() const
{
    const auto p = project();
    return p && p->members ? R::membersAccessibleLabel(R::others(*p->members, m_parts.model.store().userId()))
                           : QString();
}

QString ProjectPageModel::meId() const
{
    return m_parts.model.store().userIdText();
}

int ProjectPageModel::acted() const
{
    const auto p = project();
    return p ? int(p->acted) : 0;
}

int ProjectPageModel::saves() const
{
    const auto p = project();
    return p ? int(p->saves) : 0;
}

QString ProjectPageModel::progressTitle() const
{
    const auto p = project();
    return p ? R::progressTitle(p->saves, p->acted) : QString();
}

QString ProjectPageModel::progressLine() const
{
    const auto p = project();
    if (!p)
        return {};
    // The page may not be held yet; the hint is then worked out from the project and two empty
    // lists.
    const auto pg = page();
    const LibraryStore &store = m_parts.model.store();
    const QString hint = R::hint(*p, pg ? pg->items : QList<Save>(), pg ? pg->upNext : QList<Save>(),
                                 R::shortDate(*p, store.now(), calendar()));
    return R::progressLine(p->saves, hint, p->left);
}

bool ProjectPageModel::upNextShown() const
{
    const auto pg = page();
    return ready() && pg && !pg->upNext.isEmpty();
}

QString ProjectPageModel::upNextTitle() const
{
    const auto p = project();
    return p ? R::upNextTitle(R::shortDate(*p, m_parts.model.store().now(), calendar())) : QString();
}

QString ProjectPageModel::upNextDue() const
{
    const auto p = project();
    if (!p)
        return {};
    const auto due = Dates::dueText(p->dueAt, m_parts.model.store().now(), calendar());
    return due ? due->label : QString();
}

// Rows need both the project, for its people, and the page, for its saves; with either missing the
// list is empty. The clock is read through the store, so the times agree with the counts line.
QVariantList ProjectPageModel::upNext() const
{
    const auto p = project();
    const auto pg = page();
    QVariantList rows;
    if (!p || !pg)
        return rows;
    const LibraryStore &store = m_parts.model.store();
    const Calendar cal = calendar();
    const QHash<QString, Person> people = R::people(p);
    for (const Save &save : pg->upNext) {
        const auto by = R::by(save, *p, people, store.userId());
        const auto when = Dates::whenText(save.when, store.now(), cal);
        const auto picture = pictureURL(save);
        rows << QVariantMap{
            {u"id"_s, save.id},
            {u"title"_s, save.title},
            {u"meta"_s, save.meta},
            {u"tone"_s, save.tone},
            {u"picture"_s, picture ? QVariant(*picture) : QVariant(QUrl())},
            {u"top"_s, save.origin == "image"_L1},
            {u"when"_s, when.value_or(QString())},
            {u"by"_s, by ? QVariant(QVariantMap{{u"id"_s, by->id}, {u"name"_s, by->name}}) : QVariant()},
            {u"name"_s, R::upNextAccessibleLabel(save, when, by)},
        };
    }
    return rows;
}

bool ProjectPageModel::loadingMore() const
{
    const auto pg = page();
    return pg && pg->phase.kind() == LoadPhase::LoadingMore;
}

bool ProjectPageModel::hasError() const
{
    const auto pg = page();
    return pg && pg->phase.error().has_value();
}

QString ProjectPageModel::errorCode() const
{
    const auto pg = page();
    return pg && pg->phase.error() ? pg->phase.error()->code() : QString();
}

int ProjectPageModel::errorStatus() const
{
    const auto pg = page();
    return pg && pg->phase.error() ? int(pg->phase.error()->status()) : 0;
}

void ProjectPageModel::setNameDraft(const QString &draft)
{
    const QString cut = R::clampDraft(draft);
    // A cut draft is told even when it equals the old one, so the field
    // shows the cut text rather than what was typed.
    const bool wasCut = cut != draft;
    // Only a draft that is both unchanged and uncut stops here, which also ends the round trip
    // when the field writes back the text it was just given.
    if (cut == m_nameDraft && !wasCut)
        return;
    m_nameDraft = cut;
    Q_EMIT nameDraftChanged();
}

QString ProjectPageModel::stepText() const
{
    return R::stepText(m_tip, name());
}

QString ProjectPageModel::stepName() const
{
    return R::stepAccessibleLabel(m_tip, name());
}

void ProjectPageModel::shown()
{
    load(m_projectId);
}

// The id is taken by value because the coroutine outlives the caller's string. Callers drop the
// returned task; the load runs on without it.
QCoro::Task<> ProjectPageModel::load(QString id)
{
    const quint64 run = ++m_loadRun;
    QPointer<ProjectPageModel> self(this);
    LibraryStore &store = m_parts.model.store();
    co_await store.loadProject(id, true);
    // The pointer is tested first, as the other two tests read members. If project A starts run 1
    // and B starts run 2, A's end sees 1 against 2 and stops, so it cannot close B's page. A retry
    // of the same project is told apart by the run alone.
    if (!self || run != m_loadRun || id != m_projectId)
        co_return;
    // The page's own load found the project gone or refused: close, as when
    // the list loses it, whether or not the list is held.
    if (R::closesAfterLoad(inList(), page()))
        m_parts.router.setProjectId(QString());
}

bool ProjectPageModel::covered() const
{
    return !m_parts.router.uncovered();
}

void ProjectPageModel::back()
{
    m_parts.router.setProjectId(QString());
}

void ProjectPageModel::share()
{
    m_parts.router.setSheet(RouterSheet::share(m_projectId));
}

void ProjectPageModel::addSaves()
{
    m_parts.router.setSheet(RouterSheet::addSaves(m_projectId));
}

void ProjectPageModel::changeDate()
{
    if (isOwner())
        m_parts.router.setSheet(RouterSheet::projectDate(m_projectId));
}

// Takes the action strings menuItems() gives out; any other string does nothing. Delete and leave
// check the role again against the project held now, since it may have changed while the menu was
// open, and they only ask for confirmation.
void ProjectPageModel::menuAction(const QString &action)
{
    const auto p = project();
    if (action == "date"_L1)
        changeDate();
    else if (action == "rename"_L1)
        startRename();
    else if (action == "share"_L1)
        share();
    else if (action == "search"_L1)
        searchInProject();
    else if (action == "delete"_L1 && p && p->isOwner())
        m_parts.router.setConfirm(RouterConfirm::deleteProject(p->id, p->name, p->isShared()));
    else if (action == "leave"_L1 && p && !p->isOwner())
        m_parts.router.setConfirm(RouterConfirm::leaveProject(p->id, p->name));
}

void ProjectPageModel::searchInProject()
{
    // Set before the tab changes, so search already has its project when it comes up.
    m_parts.router.setSearchProjectId(m_projectId);
    m_parts.router.go(RouterTab::search);
}

void ProjectPageModel::retry()
{
    load(m_projectId);
}

void ProjectPageModel::reachedEnd()
{
    if (!ready())
        return;
    m_parts.model.store().loadMoreProject(m_projectId);
}

void ProjectPageModel::advanceStep()
{
    // Goes round the three steps: 0, 1, 2, then 0 again.
    m_tip = (m_tip + 1) % 3;
    Q_EMIT tipChanged();
}

void ProjectPageModel::setRenaming(bool renaming)
{
    if (renaming == m_renaming)
        return;
    m_renaming = renaming;
    Q_EMIT renamingChanged();
}

void ProjectPageModel::setRenameError(const QString &error)
{
    if (error == m_renameError)
        return;
    m_renameError = error;
    Q_EMIT renameErrorChanged();
}

void ProjectPageModel::startRename()
{
    const auto p = project();
    if (!p || !p->isOwner())
        return;
    // The draft, its project and the cleared error are in place before renaming turns on, so the
    // field appears with the right text. focusName comes last because the field must exist to take
    // the focus.
    m_nameDraft = p->name;
    Q_EMIT nameDraftChanged();
    m_renamingId = p->id;
    setRenameError(QString());
    setRenaming(true);
    Q_EMIT focusName();
}

void ProjectPageModel::submitRename()
{
    sendRename(true);
}

void ProjectPageModel::commitRename()
{
    sendRename(false);
}

void ProjectPageModel::sendRename(bool submitted)
{
    if (!m_renaming)
        return;
    // Renaming ends before anything is sent. If closing the field makes it lose focus and
    // commitRename() runs, the guard above stops a second send. It also lets renamed() read a true
    // m_renaming as a newer rename.
    setRenaming(false);
    setRenameError(QString());
    const auto p = project();
    // The draft is sent only to the project it was started on; if that one is gone or replaced, it
    // is dropped.
    if (!p || p->id != m_renamingId)
        return;
    renamed(this, m_parts.actions, *p, m_nameDraft, submitted);
}

// Static, with the project and the typed name held by value, so the rename finishes and a refusal
// is still told when the model has been destroyed meanwhile.
QCoro::Task<> ProjectPageModel::renamed(QPointer<ProjectPageModel> self, AppActions &actions, Project project,
                                        QString typed, bool submitted)
{
    std::exception_ptr failure;
    try {
        co_await actions.renameProject(project, typed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    const std::optional<QString> reason = errorToast(failure);
    // The page has moved on (another project, or another rename under way):
    // the refusal is told as any other.
    if (!self || self->m_projectId != project.id || self->m_renaming || !reason) {
        presentError(failure, actions.toaster());
        co_return;
    }
    // The store has put the old name back; the field holds what was typed,
    // with the reason, and Return or leaving it sends it again.
    self->m_nameDraft = typed;
    Q_EMIT self->nameDraftChanged();
    // Set again because following the router to another project and back clears it, and
    // sendRename() would then drop the corrected name.
    self->m_renamingId = project.id;
    self->setRenameError(*reason);
    self->setRenaming(true);
    // After Return the person is still at the field. After a focus loss the keyboard is in use
    // elsewhere and is not pulled back.
    if (submitted)
        Q_EMIT self->focusName();
}

void ProjectPageModel::cancelRename()
{
    // Turned off first, so a commit caused by the field losing focus finds no rename to send. The
    // draft may stay: startRename() overwrites it.
    setRenaming(false);
    setRenameError(QString());
}

// Looks in the page as it is now, so a click on a row that has since left up next finds nothing,
// and inspect() and open() then do nothing.
std::optional<Save> ProjectPageModel::upNextSave(const QString &saveId) const
{
    const auto pg = page();
    if (!pg)
        return std::nullopt;
    for (const Save &s : pg->upNext) {
        if (s.id == saveId)
            return s;
    }
    return std::nullopt;
}

void ProjectPageModel::inspect(const QString &saveId)
{
    if (!upNextSave(saveId))
        return;
    // The origin is set before the save, so whoever reacts to the inspected save can already read
    // which project it came from.
    m_parts.router.setInspectedFrom(m_projectId);
    m_parts.router.setInspected(saveId);
}

void ProjectPageModel::open(const QString &saveId)
{
    const auto save = upNextSave(saveId);
    if (!save)
        return;
    // A screenshot is opened as a picture by the actions; any other save opens as a link, through
    // the given opener or else the desktop.
    if (save->isScreenshot())
        m_parts.actions.openPicture(*save);
    else
        openLink(*save, m_parts.opener ? *m_parts.opener : LinkOpener::desktop());
}

#include "moc_ProjectPageModel.cpp"
