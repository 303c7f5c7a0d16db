// Loading, freshness and paging: how the store fills its caches from the service.

#include "store/LibraryStore.h"

#include "store/LocalEdits.h"
#include "store/StoreErrors.h"
#include "store/StoreTasks.h"

#include <QPointer>

#include <algorithm>

namespace {

// The service's error code for a project it does not have; loadProject's failure handler compares
// against it to decide whether to forget the project.
const QString notFound = QStringLiteral("NOT_FOUND");

} // namespace

// Callers build the task in a statement of its own and then co_await it: GCC 12
// may destroy the temporaries of a co_await expression (here the lambdas turned
// into std::function) twice.
template<class T>
QCoro::Task<> LibraryStore::runLoad(QString key, std::function<void()> begin, std::function<QCoro::Task<T>()> call,
                                    std::function<void(T)> apply, std::function<void(APIError)> fail)
{
    // A second call for a key in flight returns at once, without waiting for the first one's
    // answer. Nothing suspends between this test and the insert below, so two loads of one key
    // cannot both get through.
    if (m_closing || m_inFlight.contains(key))
        co_return;
    m_inFlight.insert(key);
    // Both are taken before the first suspension: while the request is out, the store may be
    // destroyed or its generation may move on, and `this` alone would show neither.
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // Runs before the request is made and before anything suspends, so what a caller checked just
    // before starting the load still holds inside begin.
    begin();

    // The outcome is carried out of the try block so that apply and fail run outside it; an
    // exception thrown by apply is then not taken for a failed request.
    std::optional<T> answer;
    std::optional<APIError> error;
    try {
        auto pending = guarded(call());
        answer.emplace(co_await std::move(pending));
    } catch (const APIError &e) {
        error = e;
    } catch (...) {
        // A session failure (keychain, lock): no answer came.
        error = unknownLoadError();
    }
    // self is tested first because current() needs a living store. The key is left alone on this
    // path: after a reset it may already belong to a newer load.
    if (!self || !current(g))
        co_return; // a reset emptied the in-flight set; this answer is for nobody
    // The key goes before the handlers run, so code reacting to their changes can start the same
    // load again.
    m_inFlight.remove(key);
    if (answer)
        apply(std::move(*answer));
    else
        fail(std::move(*error));
}

// Lays local changes over what the service sent, keeping its order: a deleted save is dropped, and
// a pending one takes the place of the service's copy. With a, b, c where b is deleted and c is
// pending, the result is a and the local c.
QList<Save> LibraryStore::withLocalEdits(const QList<Save> &saves) const
{
    if (m_deleted.isEmpty() && m_pending.isEmpty())
        return saves;
    QList<Save> out;
    out.reserve(saves.size());
    for (const Save &s : saves) {
        if (m_deleted.contains(s.id))
            continue;
        auto it = m_pending.constFind(s.id);
        out.append(it != m_pending.constEnd() ? *it : s);
    }
    return out;
}

// Joins a further page to the saves held. A save already held keeps its place and its held
// version, so a, b followed by a page of b, c gives a, b, c.
QList<Save> LibraryStore::appendingNew(QList<Save> items, const QList<Save> &page) const
{
    QSet<QString> held;
    held.reserve(items.size() + page.size());
    for (const Save &s : items)
        held.insert(s.id);
    items.reserve(items.size() + page.size());
    for (const Save &s : withLocalEdits(page)) {
        if (!held.contains(s.id)) {
            // Recording the id here also keeps out a save that the page itself lists twice.
            held.insert(s.id);
            items.append(s);
        }
    }
    return items;
}

DigestCurrent LibraryStore::adjustedDigest(DigestCurrent current) const
{
    // Null when there is no ready digest to adjust; the answer then passes through unchanged.
    // Otherwise the picks are replaced through this pointer before `current` is returned.
    Digest *d = ready(current);
    if (!d || (m_deleted.isEmpty() && m_pending.isEmpty()))
        return current;
    QList<Save> picks;
    picks.reserve(d->picks.size());
    for (const Save &pick : d->picks) {
        if (!m_deleted.contains(pick.id))
            picks.append(overlayPending(pick));
    }
    d->picks = std::move(picks);
    return current;
}

QCoro::Task<> LibraryStore::loadMe(bool force)
{
    // Data in hand is not enough to skip the load: after a failed refresh m_me may still be set,
    // but the phase is no longer Loaded, so an unforced call tries again.
    if (!force && m_me && m_mePhase.kind() == LoadPhase::Loaded)
        co_return;
    // Edits answered before a load begins are in what it reads; the others
    // are laid over its answer, which may have been read before them.
    const auto dropAnswered = [this] { m_meEdits.removeIf([](const MeEdit &e) { return e.answered; }); };
    auto load = runLoad<Me>(
        QStringLiteral("me"),
        [this, dropAnswered] {
            dropAnswered();
            setMePhase(m_me ? LoadPhase::Refreshing : LoadPhase::Loading);
        },
        [this] { return m_api->me(); },
        [this, dropAnswered](Me me) {
            // Answered and unanswered edits alike are applied, in the order they are held. Only
            // then are the answered ones dropped; the unanswered ones stay for the next load's
            // answer.
            for (const MeEdit &e : std::as_const(m_meEdits))
                me.user = LocalEdits::applying(me.user, e.patch);
            dropAnswered();
            // The data goes in before the phase, so the phase does not say Loaded while the old
            // value is still in place.
            setMe(std::move(me));
            setMePhase(LoadPhase::Loaded);
        },
        [this, dropAnswered](APIError e) {
            dropAnswered();
            setMePhase(LoadPhase::failed(std::move(e)));
        });
    co_await std::move(load);
}

QCoro::Task<> LibraryStore::loadProjects(bool force)
{
    if (!force && m_projects && m_projectsPhase.kind() == LoadPhase::Loaded)
        co_return;
    auto load = runLoad<QList<Project>>(
        QStringLiteral("projects"),
        [this] { setProjectsPhase(m_projects ? LoadPhase::Refreshing : LoadPhase::Loading); },
        [this] { return m_api->projects(); },
        [this](QList<Project> answer) {
            // Projects created here and not yet confirmed stay until the service
            // lists one of the same name.
            if (m_projects) {
                // Only the answer's names are collected. If it lists "Work" while temporary "Work"
                // and "Trip" are held, just "Trip" is carried over. Held projects without a
                // temporary id are not carried over, so those the service no longer lists
                // disappear.
                QSet<QString> names;
                for (const Project &p : answer)
                    names.insert(p.name);
                for (const Project &p : *m_projects) {
                    if (p.id.startsWith(storetasks::tmpPrefix) && !names.contains(p.name))
                        answer.append(p);
                }
            }
            setProjects(std::move(answer));
            setProjectsPhase(LoadPhase::Loaded);
        },
        [this](APIError e) { setProjectsPhase(LoadPhase::failed(std::move(e))); });
    co_await std::move(load);
}

QCoro::Task<> LibraryStore::loadDigest(bool force)
{
    if (!force && m_digest && m_digestPhase.kind() == LoadPhase::Loaded)
        co_return;
    const QString key = QStringLiteral("digest");
    if (m_inFlight.contains(key)) {
        // The answer under way may predate what the caller changed (the digest
        // slot, say): a forced load runs once more after it, and the caller
        // waits for that run.
        if (!force || m_closing)
            co_return;
        // One flag serves however many forced calls arrive during a run: they share the next run
        // instead of queuing one each.
        m_digestAgain = true;
        // Lives in this coroutine's frame, and both containers hold its address. wakeDigestWaiters
        // must therefore take it out of them before resuming, since the frame may end at once.
        Suspension waiting;
        m_suspended.insert(&waiting);
        m_digestWaiters.append(&waiting);
        co_await Suspension::Wait{&waiting};
        // Nothing of the store is touched after waking, as it may be gone by then.
        co_return;
    }
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    do {
        // Cleared before each run, so a forced call arriving during the run can ask for another.
        // Those waiting since an earlier run are woken only when the loop ends: a call during run
        // 1 leads to run 2, and one during run 2 holds both callers until run 3 is over.
        m_digestAgain = false;
        auto load = runLoad<DigestCurrent>(
            key, [this] { setDigestPhase(m_digest ? LoadPhase::Refreshing : LoadPhase::Loading); },
            [this] { return m_api->digestCurrent(); },
            [this](DigestCurrent answer) {
                setDigest(adjustedDigest(std::move(answer)));
                setDigestPhase(LoadPhase::Loaded);
            },
            [this](APIError e) { setDigestPhase(LoadPhase::failed(std::move(e))); });
        co_await std::move(load);
    } while (self && current(g) && m_digestAgain && !m_inFlight.contains(key));
    // If the key is in flight again here, a handler's change led to a new loadDigest call. That
    // call has its own loop and wakes the waiters when it finishes, so this one leaves them to it.
    if (self && current(g) && !m_inFlight.contains(key))
        wakeDigestWaiters();
}

void LibraryStore::wakeDigestWaiters()
{
    QPointer<LibraryStore> self(this);
    // The list is emptied before anyone is resumed: a resumed caller may call loadDigest again and
    // append a new waiter, which belongs to a later run and must not disturb this loop.
    const QList<Suspension *> waiters = std::exchange(m_digestWaiters, {});
    for (Suspension *waiting : waiters) {
        // A resumed caller may destroy the store, so this is checked before each use of a member.
        if (!self)
            return;
        m_suspended.remove(waiting);
        waiting->done = true;
        // The handle is moved out first, because resuming may end the frame that holds `waiting`;
        // the pointer must not be used afterwards.
        if (auto h = std::exchange(waiting->waiter, {}))
            h.resume();
    }
}

// Does its own bookkeeping instead of using runLoad, since it has no phase to show and a failure
// is not reported. The key and generation follow the same rules as there.
QCoro::Task<> LibraryStore::loadSuggestions()
{
    const QString key = QStringLiteral("suggestions");
    if (m_closing || m_inFlight.contains(key))
        co_return;
    m_inFlight.insert(key);
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    std::optional<QList<Suggestion>> answer;
    try {
        auto call = guarded(m_api->suggestions());
        answer = co_await std::move(call);
    } catch (...) {
        // The suggestions stay as they were.
    }
    if (!self || !current(g))
        co_return;
    m_inFlight.remove(key);
    if (answer)
        setSuggestions(std::move(*answer));
}

// Puts a fresh first page in front of the further saves already held. With a, b, c, d, e held and
// a page of x, a, c, the join is at c (index 2), and the result is x, a, c, d, e; b is dropped.
// Returns nullopt when there is nothing to keep or no place to join, and the caller then uses the
// page alone.
std::optional<QList<Save>> LibraryStore::overFirstPage(const QList<Save> &held, const QList<Save> &first)
{
    if (held.size() <= first.size())
        return std::nullopt;
    // The join: where the page's last save that is still held sits. Saves held
    // before it that the page no longer lists are gone (deleted, or no longer
    // matching the filters).
    qsizetype seam = -1;
    // Searches the page from its end, so that if its last save is new to the held list, the one
    // before it is tried.
    for (auto it = first.crbegin(); it != first.crend() && seam < 0; ++it) {
        const auto at = std::find_if(held.cbegin(), held.cend(), [&](const Save &s) { return s.id == it->id; });
        if (at != held.cend())
            seam = at - held.cbegin();
    }
    if (seam < 0)
        return std::nullopt;
    QSet<QString> onPage;
    onPage.reserve(first.size());
    for (const Save &s : first)
        onPage.insert(s.id);
    QList<Save> out;
    out.reserve(first.size() + held.size() - seam - 1);
    out.append(first);
    for (qsizetype i = seam + 1; i < held.size(); ++i) {
        // A save held after the join may have moved up onto the page. With a, b, c, d held and a
        // page of d, a, b, the tail is c, d, and d must not be added twice.
        if (!onPage.contains(held[i].id))
            out.append(held[i]);
    }
    return out;
}

QCoro::Task<> LibraryStore::loadList(SaveFilters filters, bool force, qint64 limit)
{
    auto load = loadList(std::move(filters), force, limit, Pages::replace);
    co_await std::move(load);
}

QCoro::Task<> LibraryStore::loadList(SaveFilters filters, bool force, qint64 limit, Pages pages)
{
    // Unless forced, the age of the last successful answer decides; the phase is not looked at.
    if (!force && isFresh(list(filters).loadedAt))
        co_return;
    auto load = runLoad<Page<Save>>(
        QStringLiteral("list:") + filtersKey(filters),
        [this, filters] {
            // Stores an entry even for filters not held before, so the loading phase can be seen
            // and the failure handler has something to mark.
            SaveList l = list(filters);
            l.phase = l.items.isEmpty() ? LoadPhase::Loading : LoadPhase::Refreshing;
            storeList(filters, std::move(l));
        },
        [this, filters, limit] { return m_api->saves(filters, limit, std::nullopt); },
        [this, filters, pages](Page<Save> page) {
            // Local edits go on before the join, so a save deleted here is not brought back by the
            // page.
            QList<Save> items = withLocalEdits(page.items);
            std::optional<QString> cursor = std::move(page.nextCursor);
            // A first page that is the whole list replaces what was held.
            const SaveList *held = m_lists.find(filters);
            if (pages == Pages::keep && cursor && held) {
                if (auto kept = overFirstPage(held->items, items)) {
                    items = std::move(*kept);
                    // The held cursor goes with the end of the held list. The page's own cursor
                    // would ask again for saves that are already in the tail.
                    cursor = held->nextCursor;
                }
            }
            storeList(filters, SaveList{std::move(items), std::move(cursor), LoadPhase::Loaded, m_now()});
        },
        [this, filters](APIError e) {
            // Looked up afresh, because forgetProject may have removed the list while the request
            // was out. The items and loadedAt stay as they were.
            if (SaveList *l = m_lists.find(filters)) {
                l->phase = LoadPhase::failed(std::move(e));
                // Marks this as a first-page failure, which loadMore will not retry from the held
                // cursor.
                l->pageFailed = false;
                Q_EMIT listChanged(filters);
            }
        });
    co_await std::move(load);
}

QCoro::Task<> LibraryStore::loadMore(SaveFilters filters, qint64 limit, bool afterFailure)
{
    const SaveList *cached = m_lists.find(filters);
    // After a failure, paging resumes only if the caller asks for it and it was a further page
    // that failed. The items and cursor held then still fit together, and the same cursor can be
    // asked again.
    const bool retrying
        = afterFailure && cached && cached->phase.isFailed() && cached->pageFailed && !cached->items.isEmpty();
    if (!cached || !cached->nextCursor || (cached->phase.kind() != LoadPhase::Loaded && !retrying))
        co_return;
    // A copy, because the entry may be replaced or removed while the request is out.
    const QString cursor = *cached->nextCursor;
    auto load = runLoad<Page<Save>>(
        QStringLiteral("more:") + filtersKey(filters),
        [this, filters] {
            // The entry is sure to exist: it was found above, and runLoad calls this before
            // anything suspends.
            m_lists.find(filters)->phase = LoadPhase::LoadingMore;
            Q_EMIT listChanged(filters);
        },
        [this, filters, limit, cursor] { return m_api->saves(filters, limit, cursor); },
        [this, filters](Page<Save> page) {
            SaveList *l = m_lists.find(filters);
            if (!l)
                return; // the list went away meanwhile
            // loadedAt is left alone, so reading further does not make the older pages count as
            // fresh.
            l->items = appendingNew(std::move(l->items), page.items);
            l->nextCursor = std::move(page.nextCursor);
            l->phase = LoadPhase::Loaded;
            Q_EMIT listChanged(filters);
        },
        [this, filters](APIError e) {
            if (SaveList *l = m_lists.find(filters)) {
                l->phase = LoadPhase::failed(std::move(e));
                l->pageFailed = true;
                Q_EMIT listChanged(filters);
            }
        });
    co_await std::move(load);
}

// Loads the first page anew, then page after page until the list ends, a load fails or at least
// upTo saves are held. The limit is tested between pages, so the list may end up longer: with
// pages of 100 and upTo at 250, it stops at 300.
QCoro::Task<> LibraryStore::loadAll(SaveFilters filters, qint64 upTo)
{
    QPointer<LibraryStore> self(this);
    co_await loadList(filters, true, bulkPageSize);
    QSet<QString> cursorsAsked;
    while (self) {
        // Looked up again on each turn; a pointer from before a co_await may no longer be valid.
        const SaveList *l = m_lists.find(filters);
        if (!l || !l->nextCursor || l->items.size() >= upTo || l->phase.kind() != LoadPhase::Loaded)
            break;
        // A service that hands back a cursor it gave before, or a page that adds
        // nothing, would keep this loop asking for ever.
        if (cursorsAsked.contains(*l->nextCursor))
            break;
        cursorsAsked.insert(*l->nextCursor);
        // Compared after the load. No growth means that the page failed, was refused or brought
        // nothing new, and the loop ends.
        const qsizetype before = l->items.size();
        co_await loadMore(filters, bulkPageSize);
        if (!self)
            break;
        const SaveList *after = m_lists.find(filters);
        if (!after || after->items.size() <= before)
            break;
    }
}

QCoro::Task<> LibraryStore::loadProject(QString id, bool force, Pages pages)
{
    // A temporary id was made here and means nothing to the service, so there is nothing to ask
    // for.
    if (id.startsWith(storetasks::tmpPrefix))
        co_return;
    // Gives the held page or, before the first load, an empty one with the project taken from the
    // project list, so that its details can be shown while the request is out.
    auto pageInHand = [this, id] {
        if (const ProjectPage *page = m_projectPages.find(id))
            return *page;
        ProjectPage placeholder;
        if (m_projects) {
            for (const Project &p : *m_projects) {
                if (p.id == id) {
                    placeholder.project = p;
                    break;
                }
            }
        }
        return placeholder;
    };
    if (!force && isFresh(pageInHand().loadedAt))
        co_return;
    auto load = runLoad<ProjectDetail>(
        QStringLiteral("project:") + id,
        [this, id, pageInHand] {
            ProjectPage page = pageInHand();
            // A project that was loaded and found empty has a loadedAt, so it counts as
            // Refreshing, not as a first Loading.
            page.phase = page.items.isEmpty() && !page.loadedAt ? LoadPhase::Loading : LoadPhase::Refreshing;
            storePage(id, std::move(page));
        },
        [this, id] { return m_api->project(id, pageSize, std::nullopt); },
        [this, id, pages](ProjectDetail detail) {
            QList<Save> items = withLocalEdits(detail.page.items);
            std::optional<QString> cursor = std::move(detail.page.nextCursor);
            const ProjectPage *held = m_projectPages.find(id);
            if (pages == Pages::keep && cursor && held) {
                if (auto kept = overFirstPage(held->items, items)) {
                    items = std::move(*kept);
                    cursor = held->nextCursor;
                }
            }
            storePage(id,
                      ProjectPage{detail.project, withLocalEdits(detail.upNext), std::move(items), std::move(cursor),
                                  LoadPhase::Loaded, m_now()});
            // The detail also carries the project itself, so the answer is passed on beyond the
            // page.
            replaceProject(detail.project);
        },
        [this, id](APIError e) {
            // Read before the error is moved into the phase below.
            const bool gone = e.code() == notFound;
            if (ProjectPage *page = m_projectPages.find(id)) {
                page->phase = LoadPhase::failed(std::move(e));
                Q_EMIT projectPageChanged(id);
            }
            // Comes after the last use of `page`, since forgetting the project removes that entry.
            if (gone)
                forgetProject(id);
        });
    co_await std::move(load);
}

QCoro::Task<> LibraryStore::loadMoreProject(QString id)
{
    const ProjectPage *cached = m_projectPages.find(id);
    // There is no retry path as in loadMore: after a failed further page, loadProject has to
    // succeed before paging goes on.
    if (!cached || !cached->nextCursor || cached->phase.kind() != LoadPhase::Loaded)
        co_return;
    const QString cursor = *cached->nextCursor;
    auto load = runLoad<ProjectDetail>(
        QStringLiteral("project-more:") + id,
        [this, id] {
            m_projectPages.find(id)->phase = LoadPhase::LoadingMore;
            Q_EMIT projectPageChanged(id);
        },
        [this, id, cursor] { return m_api->project(id, pageSize, cursor); },
        [this, id](ProjectDetail detail) {
            ProjectPage *page = m_projectPages.find(id);
            if (!page)
                return;
            // Only the items and the cursor are taken from a further page; the project, its upNext
            // saves and loadedAt stay as the first page left them.
            page->items = appendingNew(std::move(page->items), detail.page.items);
            page->nextCursor = std::move(detail.page.nextCursor);
            page->phase = LoadPhase::Loaded;
            Q_EMIT projectPageChanged(id);
        },
        [this, id](APIError e) {
            if (ProjectPage *page = m_projectPages.find(id)) {
                page->phase = LoadPhase::failed(std::move(e));
                Q_EMIT projectPageChanged(id);
            }
        });
    co_await std::move(load);
}

// Removes a project from the project list, its page, and the lists whose filters name it, whether
// to show its saves or to exclude them. Signals for pages and lists go out only if something was
// removed.
void LibraryStore::forgetProject(const QString &id)
{
    if (m_projects) {
        auto projects = *m_projects;
        projects.removeIf([&](const Project &p) { return p.id == id; });
        setProjects(std::move(projects));
    }
    if (m_projectPages.remove(id))
        Q_EMIT projectPagesChanged();
    const auto removed = m_lists.removeIf(
        [&](const SaveFilters &f, const SaveList &) { return f.projectId == id || f.excludeProjectId == id; });
    if (removed)
        Q_EMIT listsChanged();
}

QCoro::Task<> LibraryStore::refreshAll()
{
    QPointer<LibraryStore> self(this);
    const SaveFilters library = SaveFilters::library();
    // The four first loads run together; the rest one after another.
    auto me = loadMe(true);
    auto projects = loadProjects(true);
    auto digest = loadDigest(true);
    // Lists and pages keep the further pages they hold: a person scrolled
    // down a long library stays where they are.
    auto libraryList = loadList(library, true, pageSize, Pages::keep);
    co_await me;
    co_await projects;
    co_await digest;
    co_await libraryList;
    if (!self || m_closing)
        co_return;
    // The keys are taken once, before the first of these loads, so lists added while they run are
    // not visited.
    for (const SaveFilters &filters : m_lists.keys()) {
        if (filters == library)
            continue;
        co_await loadList(filters, true, pageSize, Pages::keep);
        if (!self)
            co_return;
    }
    for (const QString &id : m_projectPages.keys()) {
        co_await loadProject(id, true, Pages::keep);
        if (!self)
            co_return;
    }
}
