/*
 * Joins the add-saves sheet to the store, which holds the lists, while the model holds the scope,
 * the search and the picks. Scope and search together form the filters, and these name the list
 * that is shown. A change to either starts a load; store signals then lead to refresh(), which
 * rebuilds the tile faces and tells QML to read the getters again. Once a load has ended and its
 * list has settled, decide() may move the sheet to All. Loads and moves are coroutines that can
 * outlast the model, so they hold it through a QPointer.
 */
#include "app/sheets/qml/AddSavesModel.h"

#include "app/core/AppModel.h"
#include "app/core/ErrorPresentation.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/sheets/AddSavesRules.h"
#include "app/sheets/SheetRules.h"
#include "store/LibraryStore.h"

using namespace Qt::StringLiterals;
namespace R = AddSavesRules;

AddSavesModel::AddSavesModel(Parts parts, QString projectId, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_projectId(std::move(projectId))
{
    LibraryStore &s = store();
    connect(&s, &LibraryStore::listChanged, this, [this](const SaveFilters &f) {
        // The signal comes for any list of the store, so only the one that the current filters
        // name is followed. The faces are rebuilt before decide(), which may change the scope.
        if (LibraryStore::filtersKey(f) == LibraryStore::filtersKey(filters())) {
            refresh();
            decide();
        }
    });
    // The getters also read the account and the projects, for instance the save count behind the
    // empty state, so these changes refresh the view too.
    for (auto signal : {&LibraryStore::listsChanged, &LibraryStore::meChanged, &LibraryStore::projectPagesChanged,
                        &LibraryStore::saveCacheChanged})
        connect(&s, signal, this, &AddSavesModel::refresh);
    connect(&s, &LibraryStore::projectPageChanged, this, &AddSavesModel::refresh);
    connect(&s, &LibraryStore::projectsChanged, this, &AddSavesModel::projectsMoved);
    // Made while the router shows it: once the router shows anything else,
    // this sheet has been closed, even if the same sheet is opened again.
    connect(&m_parts.router, &Router::sheetChanged, this, [this] {
        if (m_parts.router.sheet() != RouterSheet::addSaves(m_projectId))
            m_dismissed = true;
    });
    // What the sheet starts with is never acted on.
    m_projectKnown = projectKnown();
    // Shows what the store already holds before the load is started. Both come after the
    // connections, so an answer that arrives at once is not missed.
    refresh();
    load();
}

AddSavesModel::~AddSavesModel()
{
    // The pending callback captures this model and must not run after it is gone.
    if (m_pause)
        m_pause->cancel();
}

LibraryStore &AddSavesModel::store() const
{
    return m_parts.model.store();
}

SaveFilters AddSavesModel::filters() const
{
    return R::filters(m_scope, m_query, m_projectId);
}

SaveList AddSavesModel::list() const
{
    return store().list(filters());
}

QList<Save> AddSavesModel::candidateSaves() const
{
    return R::candidates(list().items, m_projectId);
}

std::optional<QString> AddSavesModel::projectName() const
{
    const std::optional<Project> project = store().project(m_projectId);
    return project ? std::optional<QString>(project->name) : std::nullopt;
}

// Has three results: none while the projects are not loaded, else whether the project is among
// them. This keeps "not loaded yet" apart from "gone".
std::optional<bool> AddSavesModel::projectKnown() const
{
    const auto &projects = store().projects();
    if (!projects)
        return std::nullopt;
    return std::any_of(projects->begin(), projects->end(), [this](const Project &p) { return p.id == m_projectId; });
}

// ---- What the sheet shows ----

QString AddSavesModel::title() const
{
    return R::title(projectName());
}

QVariantMap AddSavesModel::picks() const
{
    QVariantMap out;
    for (const QString &id : m_selected)
        out.insert(id, true);
    return out;
}

QString AddSavesModel::moveNote() const
{
    const LibraryStore &s = store();
    return R::moveNote(candidateSaves(), m_selected,
                       [&s](const QString &id) -> std::optional<QString> {
                           const std::optional<Project> p = s.project(id);
                           return p ? std::optional<QString>(p->name) : std::nullopt;
                       })
        .value_or(QString());
}

// Counts every pick, including those the current scope or search hides, because add() moves them
// all. The number can therefore be higher than the one in moveNote().
QString AddSavesModel::addLabel() const
{
    return R::addLabel(m_selected.size());
}

// An initial phase counts as running too, since such a list has not answered either. As soon as
// there are faces to show, this is false and area() goes by the phase again.
bool AddSavesModel::retrying() const
{
    return m_retried && m_retriedKey == LibraryStore::filtersKey(filters()) && m_faces.isEmpty()
        && (list().phase.isBusy() || list().phase.isInitial());
}

QString AddSavesModel::area() const
{
    if (retrying())
        return u"error"_s;
    switch (R::area(list().phase, !m_faces.isEmpty())) {
    case R::Area::skeleton: return u"skeleton"_s;
    case R::Area::error: return u"error"_s;
    case R::Area::grid: return u"grid"_s;
    case R::Area::empty: break;
    }
    return u"empty"_s;
}

bool AddSavesModel::busy() const
{
    const LoadPhase::Kind kind = list().phase.kind();
    return kind == LoadPhase::Loading || kind == LoadPhase::Refreshing;
}

bool AddSavesModel::dimmed() const
{
    return list().phase.kind() == LoadPhase::Refreshing;
}

// The list's failure, or while a retry runs the one it answers.
static std::optional<APIError> failureOf(const LoadPhase &phase, bool retrying, const std::optional<APIError> &retried)
{
    return retrying ? retried : phase.error();
}

bool AddSavesModel::hasError() const
{
    return failureOf(list().phase, retrying(), m_retried).has_value();
}

QString AddSavesModel::errorCode() const
{
    const auto e = failureOf(list().phase, retrying(), m_retried);
    return e ? e->code() : QString();
}

int AddSavesModel::errorStatus() const
{
    const auto e = failureOf(list().phase, retrying(), m_retried);
    return e ? int(e->status()) : 0;
}

// An account that is not loaded counts as one without saves. The four getters below build the same
// state and each take one field, so they agree with one another.
static R::Empty emptyOf(const LibraryStore &s, const QString &query, int scope, const std::optional<QString> &name)
{
    const bool hasSaves = s.me() && s.me()->stats.saves > 0;
    return R::empty(query, scope, hasSaves, name);
}

QString AddSavesModel::emptyIllustration() const
{
    return emptyOf(store(), m_query, m_scope, projectName()).illustration;
}

QString AddSavesModel::emptyTitle() const
{
    return emptyOf(store(), m_query, m_scope, projectName()).title;
}

QString AddSavesModel::emptyMessage() const
{
    return emptyOf(store(), m_query, m_scope, projectName()).message;
}

QString AddSavesModel::emptyAction() const
{
    return emptyOf(store(), m_query, m_scope, projectName()).action;
}

void AddSavesModel::refresh()
{
    // A retry ends with its list's answer, or with another list.
    const LoadPhase phase = list().phase;
    // This comes before the signals below, because retrying(), area() and the error getters read
    // m_retried when QML asks again.
    if (m_retried && (m_retriedKey != LibraryStore::filtersKey(filters()) || !(phase.isBusy() || phase.isInitial())))
        m_retried.reset();
    QVariantList faces;
    const QList<Save> saves = candidateSaves();
    faces.reserve(saves.size());
    for (const Save &save : saves) {
        // A save whose project the store does not know gets a face without a badge.
        QVariantMap face = SheetRules::pickTileFace(
            save, save.projectId ? store().project(*save.projectId) : std::optional<Project>());
        face.insert(u"id"_s, save.id);
        faces.append(face);
    }
    // Store signals often leave the offered saves as they were, so the tiles are announced only
    // when a face differs. viewChanged() is sent regardless, because the title, the note or the
    // phase may have changed.
    if (faces != m_faces) {
        m_faces = std::move(faces);
        Q_EMIT candidatesChanged();
    }
    Q_EMIT viewChanged();
}

void AddSavesModel::projectsMoved()
{
    refresh();
    const std::optional<bool> known = projectKnown();
    // Only a change in what is known counts, so a project that was missing from the start does not
    // close the sheet.
    if (known == m_projectKnown)
        return;
    m_projectKnown = known;
    // An empty optional does not equal false, so projects that are merely not loaded close
    // nothing.
    if (known == false) {
        m_parts.toaster.show(R::goneToast.toString());
        close();
    }
}

// ---- What the person does ----

void AddSavesModel::setScope(int scope)
{
    // Any number other than All becomes Unsorted: 7 gives 0.
    scope = scope == R::all ? R::all : R::unsorted;
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
    // A QCoro task runs at once up to its first suspension, so loadAll() has been called by the
    // time refresh() reads the new list.
    load();
    refresh();
}

void AddSavesModel::choose(int scope)
{
    // Chosen first: a load that answers at once must not switch it back.
    m_chosen = true;
    // Choosing the scope already shown counts as well: setScope() returns early, but m_chosen
    // stays set and decide() no longer switches.
    setScope(scope);
}

void AddSavesModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
    // Every keystroke starts the pause again.
    if (m_pause)
        m_pause->cancel();
    // With "a" typed and "ab" 0.1 seconds later, only "ab" is searched, 0.25 seconds after the
    // second keystroke. The callback reads the text when it fires, not when the pause began.
    m_pause = m_parts.clock.sleep(R::typingPause, [this] {
        m_pause.reset();
        setQuery(R::trimmed(m_text));
    });
}

void AddSavesModel::setQuery(const QString &query)
{
    // Text that differs only in blanks at its ends gives the same query, so typing a space after
    // "trip" starts no new load.
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    load();
    refresh();
}

void AddSavesModel::submit()
{
    if (m_pause)
        m_pause->cancel();
    m_pause.reset();
    setQuery(R::trimmed(m_text));
}

void AddSavesModel::clear()
{
    if (m_pause)
        m_pause->cancel();
    m_pause.reset();
    if (!m_text.isEmpty()) {
        m_text.clear();
        Q_EMIT textChanged();
    }
    // The field can be empty while the last query still stands, when the text was deleted less
    // than 0.25 seconds ago, so the query is cleared either way.
    setQuery(QString());
}

void AddSavesModel::toggle(const QString &id)
{
    // remove() tells whether the pick was there, so one call both tests and unpicks.
    if (!m_selected.remove(id))
        m_selected.insert(id);
    Q_EMIT picksChanged();
    // moveNote() depends on the picks but is announced through viewChanged().
    Q_EMIT viewChanged();
    if (!m_selected.isEmpty())
        Q_EMIT popped();
}

void AddSavesModel::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    Q_EMIT movingChanged();
}

void AddSavesModel::close()
{
    // Closes this sheet, never one that has replaced it meanwhile.
    if (!m_dismissed && m_parts.router.sheet() == RouterSheet::addSaves(m_projectId))
        m_parts.router.setSheet(std::nullopt);
}

// ---- Loads ----

void AddSavesModel::load()
{
    // No decision is due until this load has ended. Raising the generation turns any load still
    // under way into an older one.
    m_undecided = false;
    loading(this, ++m_generation, filters());
}

// Static, with its arguments taken by value, because the model may be deleted during the wait.
// `self` is safe to use before the wait, but must be tested after it.
QCoro::Task<> AddSavesModel::loading(QPointer<AddSavesModel> self, qint64 generation, SaveFilters filters)
{
    co_await self->store().loadAll(filters, R::loadLimit);
    // A newer scope or search has taken over: this answer decides nothing.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_undecided = true;
    self->decide();
}

// Called when a load ends and when its list changes; whichever comes last finds both conditions
// met.
void AddSavesModel::decide()
{
    // A load that found the same list already on its way ends before the
    // list has arrived: the decision waits for it.
    const LoadPhase phase = list().phase;
    if (!m_undecided || phase.isInitial() || phase.isBusy())
        return;
    // Cleared before setScope(), which starts a load of its own and can lead back here, so each
    // load is decided at most once.
    m_undecided = false;
    if (R::switchesToAll(m_chosen, m_query, m_scope, list().items.isEmpty()))
        setScope(R::all);
}

void AddSavesModel::retry()
{
    if (retrying())
        return;
    // The error is taken before the reload starts, since the list's phase may no longer carry it
    // afterwards.
    m_retried = list().phase.error();
    m_retriedKey = LibraryStore::filtersKey(filters());
    // More at once, and no switch of scope afterwards.
    store().loadAll(filters(), R::retryLimit);
    Q_EMIT viewChanged();
}

void AddSavesModel::add()
{
    if (m_moving || m_selected.isEmpty())
        return;
    // Set before the coroutine starts: a move that finished at once would otherwise clear the flag
    // first and leave it on for good.
    setMoving(true);
    // The picks and the name are copied now, so later toggles do not change this move, and the
    // toast can name the project even if the store has dropped it.
    moving(this, store(), m_parts.toaster, QStringList(m_selected.begin(), m_selected.end()), m_projectId,
           projectName());
}

// The store and toaster are passed separately from `self`, so a move whose sheet is gone still
// ends with its toast.
QCoro::Task<> AddSavesModel::moving(QPointer<AddSavesModel> self, LibraryStore &store, Toaster &toaster,
                                    QStringList ids, QString projectId, std::optional<QString> name)
{
    std::exception_ptr failure;
    qint64 moved = 0;
    try {
        moved = co_await store.moveSaves(std::move(ids), projectId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // After a failure the sheet stays open with its picks, so the person can press the button
        // again.
        presentError(failure, toaster);
    } else {
        toaster.show(R::addedToast(moved, name));
        // Only its own sheet: one closed meanwhile (gone, or let go by the
        // router) leaves whatever the router shows now.
        if (self)
            self->close();
    }
    // Tested again, because close() may have led to the model being deleted.
    if (self)
        self->setMoving(false);
}

#include "moc_AddSavesModel.cpp"
