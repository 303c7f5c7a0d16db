// Single saves in every cache: reading one, the three cache primitives, the
// background reloads after edits, re-reading with the capture watch, search and
// the digest's opening.

#include "store/LibraryStore.h"

#include "store/StoreTasks.h"

#include <QPointer>

namespace {

// A linear scan by id. It gives -1 when the id is absent, so test the sign before using the result
// as an index.
qsizetype indexOf(const QList<Save> &saves, const QString &id)
{
    for (qsizetype i = 0; i < saves.size(); ++i) {
        if (saves[i].id == id)
            return i;
    }
    return -1;
}

bool isPicture(const Save &save)
{
    return save.origin == QLatin1StringView("image");
}

// Whether a changed copy stays in a list with these filters: the filters admit
// it, or the list is one the service filters (a query, an excluded project).
bool keepsChanged(const SaveFilters &filters, const Save &save)
{
    return filters.admits(save) || filters.q.has_value() || filters.excludeProjectId.has_value();
}

} // namespace

// Drops the error that fetchSave() reports, so an empty result can mean not found, a reset during
// the wait, or a failure with no held copy.
QCoro::Task<std::optional<Save>> LibraryStore::loadSave(QString id)
{
    SaveLoad load = co_await fetchSave(std::move(id));
    co_return std::move(load.save);
}

QCoro::Task<LibraryStore::SaveLoad> LibraryStore::fetchSave(QString id)
{
    // An id with the temporary prefix is answered from what the store already holds, and no
    // request goes out.
    if (id.startsWith(storetasks::tmpPrefix))
        co_return SaveLoad{save(id), std::nullopt};
    // Taken before the request: a reset during the wait makes current(g) false, and the late
    // answer is dropped instead of entering the new state.
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    std::optional<Save> answer;
    std::optional<APIError> error;
    try {
        auto call = guarded(m_api->save(id));
        answer = co_await std::move(call);
    } catch (const APIError &e) {
        error = e;
    } catch (const StoreClosed &) {
        co_return SaveLoad{};
    } catch (...) {
        error = APIError(0, QStringLiteral("UNKNOWN"), QStringLiteral("Something went wrong"));
    }
    // The store may be gone after the wait, so self is tested before any member is read.
    if (!self || m_closing)
        co_return SaveLoad{};
    if (answer) {
        if (!current(g))
            co_return SaveLoad{};
        upsert(*answer);
        co_return SaveLoad{answer, std::nullopt};
    }
    // The service has no such save, so the held copies go too, unless a reset came in between. The
    // error returns with no save beside it.
    if (error && error->code() == QLatin1StringView("NOT_FOUND")) {
        if (current(g))
            removeSave(id);
        co_return SaveLoad{std::nullopt, error};
    }
    // Any other failure returns the held copy, if there is one, beside the error.
    co_return SaveLoad{save(id), error};
}

// Writes a newer copy over those already held. In lists, pages and digest picks an existing entry
// is replaced or dropped, but none is added; insertCaptured() does that. The touched keys are
// collected on the way and the signals go out last, so a listener that reads back finds no old
// copy.
void LibraryStore::upsert(const Save &save)
{
    // A save deleted here stays out, whatever copy of it arrives later (an
    // edit's answer or rollback, a re-read, the capture watch).
    if (m_deleted.contains(save.id))
        return;
    const QString &id = save.id;
    QList<SaveFilters> storedLists;
    QStringList storedPages;
    for (auto &[filters, list] : m_lists) {
        const qsizetype k = indexOf(list.items, id);
        if (k < 0)
            continue;
        if (keepsChanged(filters, save))
            list.items[k] = save;
        else
            list.items.removeAt(k);
        // Recorded for a removal as well as a replacement, since both change the list.
        storedLists.append(filters);
    }
    for (auto &[key, page] : m_projectPages) {
        // A save without a project equals no key and so leaves the pages that held it. One moved
        // from project A to B leaves A's page, but B's page shows it only if it already had an
        // entry there.
        const bool belongs = save.projectId == key;
        bool changed = false;
        for (QList<Save> *saves : {&page.items, &page.upNext}) {
            const qsizetype k = indexOf(*saves, id);
            if (k < 0)
                continue;
            if (belongs)
                (*saves)[k] = save;
            else
                saves->removeAt(k);
            changed = true;
        }
        if (changed)
            storedPages.append(key);
    }
    std::optional<DigestCurrent> digest;
    if (ready(m_digest)) {
        const qsizetype k = indexOf(ready(m_digest)->picks, id);
        if (k >= 0) {
            digest = *m_digest;
            Save pick = save;
            // A copy that arrives without its digest part keeps the one the pick had; a plain
            // overwrite would lose it.
            if (!pick.digest)
                pick.digest = ready(*digest)->picks[k].digest;
            ready(*digest)->picks[k] = std::move(pick);
        }
    }
    // Every copy changes before anyone hears of it.
    const bool cached = cacheQuietly(save);
    const bool picked = digest && digestQuietly(std::move(digest));
    if (cached)
        Q_EMIT saveCacheChanged();
    notifyStored(storedLists, storedPages);
    if (picked)
        tellDigest();
}

// Takes a save out of the cache, lists, pages and digest in the same order as upsert(): all
// changes first, then the signals. It does not add the id to m_deleted, so a later upsert() may
// cache the save again.
void LibraryStore::removeSave(const QString &id)
{
    const bool cached = m_saveCache.remove(id);
    auto matches = [&](const Save &s) { return s.id == id; };
    QList<SaveFilters> storedLists;
    QStringList storedPages;
    for (auto &[filters, list] : m_lists) {
        if (list.items.removeIf(matches))
            storedLists.append(filters);
    }
    for (auto &[key, page] : m_projectPages) {
        // The sum runs both removals. With || a hit in items would skip upNext and leave a copy
        // there.
        const auto removed = page.items.removeIf(matches) + page.upNext.removeIf(matches);
        if (removed)
            storedPages.append(key);
    }
    std::optional<DigestCurrent> digest;
    if (ready(m_digest) && indexOf(ready(m_digest)->picks, id) >= 0) {
        digest = *m_digest;
        ready(*digest)->picks.removeIf(matches);
    }
    const bool picked = digest && digestQuietly(std::move(digest));
    if (cached)
        Q_EMIT saveCacheChanged();
    notifyStored(storedLists, storedPages);
    if (picked)
        tellDigest();
}

// Adds a new save at the front of the lists and the project page where it belongs, then caches it.
// Entries already present are left alone, so a repeated call makes no duplicates.
void LibraryStore::insertCaptured(const Save &save)
{
    if (m_deleted.contains(save.id))
        return;
    QList<SaveFilters> storedLists;
    QStringList storedPages;
    for (auto &[filters, list] : m_lists) {
        // Lists without loadedAt, such as those markListsStale() has reset, are passed over. The
        // filters alone decide here, without the allowance that keepsChanged() makes for lists the
        // service filters.
        if (!list.loadedAt || !filters.admits(save) || indexOf(list.items, save.id) >= 0)
            continue;
        list.items.prepend(save);
        storedLists.append(filters);
    }
    if (save.projectId) {
        ProjectPage *page = m_projectPages.find(*save.projectId);
        if (page && page->loadedAt && indexOf(page->items, save.id) < 0) {
            page->items.prepend(save);
            storedPages.append(*save.projectId);
        }
    }
    const bool cached = cacheQuietly(save);
    if (cached)
        Q_EMIT saveCacheChanged();
    notifyStored(storedLists, storedPages);
}

// Puts the pending copy of a save, when there is one, in place of a digest pick. The pick's digest
// part is carried over if the pending copy lacks it.
Save LibraryStore::overlayPending(const Save &pick) const
{
    auto it = m_pending.constFind(pick.id);
    if (it == m_pending.constEnd())
        return pick;
    Save copy = *it;
    if (!copy.digest)
        copy.digest = pick.digest;
    return copy;
}

// Only the load time is cleared; the items stay, so screens can go on showing them until a reload.
void LibraryStore::markListsStale(const std::function<bool(const SaveFilters &)> &which)
{
    QList<SaveFilters> stale;
    for (auto &[filters, list] : m_lists) {
        if (!which(filters))
            continue;
        list.loadedAt.reset();
        stale.append(filters);
    }
    notifyStored(stale, {});
}

void LibraryStore::invalidateLists(QList<std::optional<QString>> reloading)
{
    markListsStale([](const SaveFilters &) { return true; });
    // Not awaited: the task runs on by itself, tied to the generation of this moment.
    invalidateTask(std::move(reloading), m_generation);
}

QCoro::Task<> LibraryStore::invalidateTask(QList<std::optional<QString>> reloading, qint64 g)
{
    // The store lives as long as the application; the guard only keeps a task
    // that outlives it (in tests) from touching freed memory. A reset stops the
    // reload: what it would load belonged to the account that signed out.
    QPointer<LibraryStore> self(this);
    co_await loadProjects(true);
    QSet<QString> seen;
    for (const auto &id : reloading) {
        if (!self || !current(g))
            co_return;
        // Skips empty and repeated ids: for A, none, A the page of A is loaded once.
        if (!id || seen.contains(*id))
            continue;
        seen.insert(*id);
        if (m_projectPages.contains(*id))
            co_await loadProject(*id, true);
    }
    if (!self || !current(g))
        co_return;
    // keys() returns a copy, so the loop stays valid when m_lists changes during a wait.
    for (const SaveFilters &filters : m_lists.keys()) {
        co_await loadList(filters, true, pageSize);
        if (!self || !current(g))
            co_return;
    }
}

// Loads one thing after another: account, projects, the project's page, digest. The store is
// checked after each wait, before the next member is used. A page or digest is reloaded only if it
// is already held.
QCoro::Task<> LibraryStore::reloadAfterEdit(std::optional<QString> projectId)
{
    QPointer<LibraryStore> self(this);
    const qint64 g = m_generation;
    co_await loadMe(true);
    if (!self || !current(g))
        co_return;
    co_await loadProjects(true);
    if (!self || !current(g))
        co_return;
    if (projectId && m_projectPages.contains(*projectId)) {
        co_await loadProject(*projectId, true);
        if (!self || !current(g))
            co_return;
    }
    if (m_digest)
        co_await loadDigest(true);
}

void LibraryStore::startReloadAfterEdit(std::optional<QString> projectId)
{
    reloadAfterEdit(std::move(projectId));
}

// ---- Re-reading a save ----

QCoro::Task<> LibraryStore::refreshSave(QString id)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    std::optional<CaptureResult> result;
    // Kept for later because C++ allows no co_await inside a catch handler, and the conflict path
    // below has to wait for loadSave().
    std::exception_ptr failure;
    std::optional<APIError> conflict;
    try {
        auto call = guarded(m_api->refreshSave(id));
        result = co_await std::move(call);
    } catch (const APIError &e) {
        failure = std::current_exception();
        if (e.code() == QLatin1StringView("CONFLICT"))
            conflict = e;
    } catch (...) {
        failure = std::current_exception();
    }
    if (result) {
        if (self && current(g)) {
            upsert(result->save);
            if (result->captureJobId)
                watchCapture(*result->captureJobId, id, isPicture(result->save));
        }
        co_return;
    }
    if (conflict && self && current(g)) {
        // Already being read: refresh the copy and follow the job it names.
        const std::optional<Save> latest = co_await loadSave(id);
        // Checked again, since the store may have gone or been reset while loadSave() waited.
        if (latest && self && current(g) && conflict->details()) {
            const auto job = conflict->details()->value(QStringLiteral("captureJobId"));
            if (const auto jobId = job.string())
                watchCapture(*jobId, id, isPicture(*latest));
        }
    }
    // The caller gets the failure even when a conflict has led to a watch.
    std::rethrow_exception(failure);
}

// Marks the save as being read before the first poll, then starts the watch without waiting for
// it.
void LibraryStore::watchCapture(QString jobId, QString saveId, bool isImage)
{
    QSet<QString> reading = m_reading;
    reading.insert(saveId);
    setReading(std::move(reading));
    watchTask(std::move(jobId), std::move(saveId), isImage, m_generation);
}

QCoro::Task<> LibraryStore::watchTask(QString jobId, QString saveId, bool isImage, qint64 g)
{
    // Holds the store weakly: a watch never keeps it alive, and ends at its next
    // check once the store is gone or reset.
    QPointer<LibraryStore> self(this);
    // Pictures have their own limit of polls. Each round waits a second before it asks.
    const int limit = isImage ? watchPollsForPicture : watchPolls;
    int polls = 0;
    for (;;) {
        try {
            auto pause = guarded(m_sleep(std::chrono::seconds(1)));
            co_await std::move(pause);
        } catch (const StoreClosed &) {
            co_return;
        } catch (...) {
            // an interrupted wait counts as over
        }
        if (!self || !current(g))
            co_return;
        std::optional<CaptureStatus> status;
        try {
            auto call = guarded(m_api->captureStatus(jobId));
            status = co_await std::move(call);
        } catch (...) {
            // A failed poll counts as one that did not end the watch.
        }
        if (!self || !current(g))
            co_return;
        if (status && status->finished()) {
            // A finished job may bring the save along; if not, it is fetched.
            if (status->save)
                upsert(*status->save);
            else
                co_await loadSave(saveId);
            break;
        }
        // Failed polls count too, so a service that keeps failing cannot hold the loop open. With
        // a limit of 3, the third unfinished poll ends it.
        if (++polls >= limit)
            break;
    }
    if (!self || !current(g))
        co_return;
    // Starts from the set as it is now, because other watches may have changed it during the
    // waits.
    QSet<QString> reading = m_reading;
    reading.remove(saveId);
    setReading(std::move(reading));
    // The watch can end at its limit with the held copy still marked as processing; one last read
    // picks up a result that came since.
    const std::optional<Save> held = save(saveId);
    if (held && held->status == SaveStatus::Processing) {
        co_await loadSave(saveId);
        if (!self || !current(g))
            co_return;
    }
    co_await loadMe(true);
}

// ---- Search and the digest's opening ----

QCoro::Task<SearchResult> LibraryStore::search(QString q, std::optional<Intent> intent,
                                               std::optional<QString> projectId)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    auto call = guarded(m_api->search(std::move(q), std::move(intent), std::move(projectId), searchLimit));
    SearchResult result = co_await std::move(call);
    if (self && current(g)) {
        QHash<QString, Save> cache = m_saveCache;
        for (const SearchHit &hit : result.items) {
            // Only unknown saves are added. A held copy may carry a local edit that the hit lacks,
            // and a deleted save must stay out.
            if (!cache.contains(hit.save.id) && !m_deleted.contains(hit.save.id))
                cache.insert(hit.save.id, hit.save);
        }
        setSaveCache(std::move(cache));
    }
    co_return result;
}

QCoro::Task<> LibraryStore::digestOpened()
{
    // With no digest ready, or one already marked as opened, nothing is sent.
    if (!ready(m_digest) || ready(m_digest)->openedAt)
        co_return;
    DigestCurrent digest = *m_digest;
    ready(digest)->openedAt = m_now();
    setDigest(std::move(digest));
    try {
        auto call = guarded(m_api->digestOpened());
        co_await std::move(call);
    } catch (...) {
        // The local mark stays; the service hears of it when the screen opens a
        // digest without one again.
    }
}
