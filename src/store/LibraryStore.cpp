/*
 * Holds the store's state handling: construction and shutdown, the setters that change a field and
 * signal it, the lookups that read across the caches, and the reset. A setter that compares first
 * stays silent when nothing changed, and changes to the account or the digest also pass through
 * emitDerived(), which signals values computed from them. Lookups hand out copies and never load
 * anything. Both reset() and the destructor raise the generation, so an operation that started
 * earlier fails its current(g) check and leaves the fields alone.
 */
#include "store/LibraryStore.h"

#include "store/StoreTasks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <algorithm>

namespace {

// A pause on a precise timer, so a once-a-second poll keeps its rhythm.
QCoro::Task<> preciseSleep(std::chrono::milliseconds duration)
{
    // The timer lives in the coroutine frame, so it survives the suspension and is destroyed with
    // the frame if the wait is dropped.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await qCoro(timer).waitForTimeout();
}

} // namespace

// An empty sleep falls back to preciseSleep(), so m_sleep can be called without a test. The clock
// has no such fallback and must be callable, since now() and isFresh() call it directly.
LibraryStore::LibraryStore(std::shared_ptr<StoreAPI> api, Clock now, Sleeper sleep, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_now(std::move(now))
    , m_sleep(sleep ? std::move(sleep) : Sleeper(preciseSleep))
{ }

LibraryStore::~LibraryStore()
{
    // Every operation still waiting resumes with StoreClosed and ends here,
    // without touching the store (no generation is current any more, and no
    // new wait or load starts); none is left suspended for ever.
    m_closing = true;
    ++m_generation;
    // Starts from the first entry each time, because resuming runs the operation's code and no
    // iterator into the set may be held across that. The entry leaves the set and its handle is
    // cleared before the resume, so no wait is resumed twice.
    while (!m_suspended.isEmpty()) {
        Suspension *waiting = *m_suspended.begin();
        m_suspended.erase(m_suspended.begin());
        waiting->stopped = true;
        if (auto h = std::exchange(waiting->waiter, {}))
            h.resume();
    }
}

// ---- Setters ----

void LibraryStore::setMe(std::optional<Me> me)
{
    if (m_me == me)
        return;
    m_me = std::move(me);
    Q_EMIT meChanged();
    // The user's identifier and the reminder setting are computed from m_me, so their signals
    // follow here, after meChanged.
    emitDerived();
}

void LibraryStore::setMePhase(LoadPhase phase)
{
    if (m_mePhase == phase)
        return;
    m_mePhase = std::move(phase);
    Q_EMIT mePhaseChanged();
}

void LibraryStore::setProjects(std::optional<QList<Project>> projects)
{
    if (m_projects == projects)
        return;
    m_projects = std::move(projects);
    Q_EMIT projectsChanged();
}

void LibraryStore::setProjectsPhase(LoadPhase phase)
{
    if (m_projectsPhase == phase)
        return;
    m_projectsPhase = std::move(phase);
    Q_EMIT projectsPhaseChanged();
}

void LibraryStore::setSuggestions(QList<Suggestion> suggestions)
{
    if (m_suggestions == suggestions)
        return;
    m_suggestions = std::move(suggestions);
    Q_EMIT suggestionsChanged();
}

void LibraryStore::setDigest(std::optional<DigestCurrent> digest)
{
    if (digestQuietly(std::move(digest)))
        tellDigest();
}

bool LibraryStore::digestQuietly(std::optional<DigestCurrent> digest)
{
    if (m_digest == digest)
        return false;
    m_digest = std::move(digest);
    return true;
}

void LibraryStore::tellDigest()
{
    Q_EMIT digestChanged();
    emitDerived();
}

void LibraryStore::setDigestPhase(LoadPhase phase)
{
    if (m_digestPhase == phase)
        return;
    m_digestPhase = std::move(phase);
    Q_EMIT digestPhaseChanged();
}

void LibraryStore::setSaveCache(QHash<QString, Save> cache)
{
    if (m_saveCache == cache)
        return;
    m_saveCache = std::move(cache);
    Q_EMIT saveCacheChanged();
}

void LibraryStore::putCached(const Save &save)
{
    if (cacheQuietly(save))
        Q_EMIT saveCacheChanged();
}

bool LibraryStore::cacheQuietly(const Save &save)
{
    // A save deleted here never comes back into the cache.
    if (m_deleted.contains(save.id))
        return false;
    // An equal copy counts as no change, so reading the same save again does not wake the
    // listeners.
    auto it = m_saveCache.find(save.id);
    if (it != m_saveCache.end() && *it == save)
        return false;
    m_saveCache.insert(save.id, save);
    return true;
}

void LibraryStore::setReading(QSet<QString> reading)
{
    if (m_reading == reading)
        return;
    m_reading = std::move(reading);
    Q_EMIT readingChanged();
}

void LibraryStore::setStaleAfter(double seconds)
{
    if (m_staleAfter == seconds)
        return;
    m_staleAfter = seconds;
    Q_EMIT staleAfterChanged();
}

void LibraryStore::storeList(const SaveFilters &filters, SaveList list)
{
    m_lists.insert(filters, std::move(list));
    Q_EMIT listChanged(filters);
}

void LibraryStore::storePage(const QString &id, ProjectPage page)
{
    m_projectPages.insert(id, std::move(page));
    Q_EMIT projectPageChanged(id);
}

void LibraryStore::setLists(OrderedMap<SaveFilters, SaveList> lists)
{
    m_lists = std::move(lists);
    Q_EMIT listsChanged();
}

void LibraryStore::notifyStored(const QList<SaveFilters> &lists, const QStringList &pages)
{
    for (const SaveFilters &filters : lists)
        Q_EMIT listChanged(filters);
    for (const QString &id : pages)
        Q_EMIT projectPageChanged(id);
}

void LibraryStore::setProjectPages(OrderedMap<QString, ProjectPage> pages)
{
    m_projectPages = std::move(pages);
    Q_EMIT projectPagesChanged();
}

void LibraryStore::emitDerived()
{
    const auto id = userId();
    // The new value is remembered before its signal goes out, so a listener that changes the store
    // and comes back in here does not cause the same signal twice.
    if (id != m_lastUserId) {
        m_lastUserId = id;
        Q_EMIT userIdChanged();
    }
    const bool reminders = remindersOn();
    if (reminders != m_lastRemindersOn) {
        m_lastRemindersOn = reminders;
        Q_EMIT remindersOnChanged();
    }
    const qint64 open = openPickCount();
    if (open != m_lastOpenPickCount) {
        m_lastOpenPickCount = open;
        Q_EMIT openPickCountChanged();
    }
}

QStringList LibraryStore::readingList() const
{
    // A QSet has no stable order; sorting gives equal sets equal lists.
    QStringList ids(m_reading.begin(), m_reading.end());
    ids.sort();
    return ids;
}

// ---- Lookups ----

std::optional<QString> LibraryStore::userId() const
{
    if (!m_me)
        return std::nullopt;
    return m_me->user.id;
}

bool LibraryStore::remindersOn() const
{
    // Without an account or preferences the answer is true, which matches the starting value of
    // m_lastRemindersOn.
    if (!m_me || !m_me->user.prefs)
        return true;
    const Prefs &prefs = *m_me->user.prefs;
    // The notify settings win over nudges when both exist: with notify->reminders false the result
    // is false whatever nudges says. Only without notify does the text "off" turn reminders off.
    if (prefs.notify)
        return prefs.notify->reminders;
    return prefs.nudges != QLatin1StringView("off");
}

SaveList LibraryStore::list(const SaveFilters &filters) const
{
    if (const SaveList *cached = m_lists.find(filters))
        return *cached;
    return SaveList{};
}

std::optional<Project> LibraryStore::project(const QString &id) const
{
    if (m_projects) {
        for (const Project &p : *m_projects) {
            if (p.id == id)
                return p;
        }
    }
    if (const ProjectPage *page = m_projectPages.find(id))
        return page->project;
    return std::nullopt;
}

namespace {

// The pointer leads into the list passed in, so it holds only as long as that list is unchanged;
// null when no save matches.
const Save *findIn(const QList<Save> &saves, const QString &id)
{
    for (const Save &s : saves) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

} // namespace

std::optional<Save> LibraryStore::save(const QString &id) const
{
    // The pending edit comes first, so a screen sees the user's unconfirmed change even while
    // other copies are older.
    if (auto it = m_pending.constFind(id); it != m_pending.constEnd())
        return *it;
    if (auto it = m_saveCache.constFind(id); it != m_saveCache.constEnd())
        return *it;
    for (const auto &[filters, list] : m_lists) {
        if (const Save *s = findIn(list.items, id))
            return *s;
    }
    for (const auto &[key, page] : m_projectPages) {
        if (const Save *s = findIn(page.items, id))
            return *s;
        if (const Save *s = findIn(page.upNext, id))
            return *s;
    }
    if (m_digest) {
        if (const Digest *d = ready(m_digest)) {
            if (const Save *s = findIn(d->picks, id))
                return *s;
        }
    }
    return std::nullopt;
}

qint64 LibraryStore::openPickCount() const
{
    if (!m_digest)
        return 0;
    const Digest *d = ready(m_digest);
    if (!d)
        return 0;
    // Five picks of which two have an outcome give 3.
    return std::count_if(d->picks.begin(), d->picks.end(), [](const Save &s) { return !s.outcome; });
}

bool LibraryStore::isFresh(const std::optional<QDateTime> &loadedAt) const
{
    if (!loadedAt)
        return false;
    const double age = loadedAt->msecsTo(m_now()) / 1000.0;
    // The bound is exclusive: with the default of 60, a load 59.9 seconds old is fresh and one of
    // exactly 60 seconds is not.
    return age < m_staleAfter;
}

QString LibraryStore::filtersKey(const SaveFilters &f)
{
    auto text = [](const std::optional<QString> &s) { return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null); };
    // A JSON array keeps the five parts apart by position and quoting, so text holding commas or
    // quotes cannot run into its neighbour, and an absent value (null) differs from empty text
    // (""). Filters with only unsorted set give [null,null,true,null,null].
    const QJsonArray parts{
        text(f.projectId),
        f.intent ? QJsonValue(f.intent->rawValue()) : QJsonValue(QJsonValue::Null),
        f.unsorted,
        text(f.q),
        text(f.excludeProjectId),
    };
    return QString::fromUtf8(QJsonDocument(parts).toJson(QJsonDocument::Compact));
}

void LibraryStore::replaceProject(const Project &project)
{
    if (!m_projects)
        return;
    // Works on a copy so that setProjects() can compare old with new and stay silent when they are
    // equal. The loop must end after the move, as the copy is then used up.
    auto projects = *m_projects;
    for (Project &p : projects) {
        if (p.id == project.id) {
            p = project;
            setProjects(std::move(projects));
            return;
        }
    }
}

void LibraryStore::reset()
{
    // Every field first, then the notifications: a screen that reads the store
    // from one of them never sees it half reset.
    ++m_generation;
    // What was set has to be noted before the clearing below, because the signals further down
    // depend on it.
    const bool me = m_me.has_value(), mePhase = !(m_mePhase == LoadPhase());
    const bool projects = m_projects.has_value(), projectsPhase = !(m_projectsPhase == LoadPhase());
    const bool suggestions = !m_suggestions.isEmpty();
    const bool digest = m_digest.has_value(), digestPhase = !(m_digestPhase == LoadPhase());
    const bool cache = !m_saveCache.isEmpty(), reading = !m_reading.isEmpty();
    m_me.reset();
    m_mePhase = LoadPhase();
    m_projects.reset();
    m_projectsPhase = LoadPhase();
    m_suggestions.clear();
    m_lists.clear();
    m_projectPages.clear();
    m_digest.reset();
    m_digestPhase = LoadPhase();
    m_saveCache.clear();
    m_reading.clear();
    // The keys of loads still running go too; otherwise they would block the same loads for the
    // next account.
    m_inFlight.clear();
    m_deleted.clear();
    m_pending.clear();
    m_meEdits.clear();

    if (me)
        Q_EMIT meChanged();
    if (mePhase)
        Q_EMIT mePhaseChanged();
    if (projects)
        Q_EMIT projectsChanged();
    if (projectsPhase)
        Q_EMIT projectsPhaseChanged();
    if (suggestions)
        Q_EMIT suggestionsChanged();
    // Sent even if there were no lists or pages, unlike the signals around it.
    Q_EMIT listsChanged();
    Q_EMIT projectPagesChanged();
    if (digest)
        Q_EMIT digestChanged();
    if (digestPhase)
        Q_EMIT digestPhaseChanged();
    if (cache)
        Q_EMIT saveCacheChanged();
    if (reading)
        Q_EMIT readingChanged();
    emitDerived();
    // A digest load asked again for the account that left runs no more.
    m_digestAgain = false;
    // Woken last, so these callers resume into a store that is already empty and has told its
    // listeners.
    wakeDigestWaiters();
}

#include "moc_LibraryStore.cpp"
