#pragma once

// The application's one in-memory cache of what the service holds for the
// signed-in user: the account, the projects, the cached lists of saves (one per
// SaveFilters), the cached project pages, this week's digest, the project
// suggestions, saves read one by one, and the local state of edits under way.
//
// Everything here belongs to the main thread. Loads never fail towards their
// callers: each outcome ends in the store's fields (a phase per cached thing).
// Identical loads never overlap (a set of in-flight keys), and a generation
// counter raised at every reset keeps answers that arrive after a sign-out out of
// the store. Edits change every cached copy at once (an edited save's copy lives
// in `pending`, a deleted save's identifier in `deleted`), call the service, and
// then take its answer or restore what they changed; their errors go to the
// caller unchanged. Destroying the store ends every operation of it that is
// still waiting (see StoreTasks.h).

#include "store/LoadPhase.h"
#include "store/OrderedMap.h"
#include "store/SaveList.h"
#include "store/StoreAPI.h"

class APIClient;

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class LibraryStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(std::optional<Me> me READ me NOTIFY meChanged)
    Q_PROPERTY(LoadPhase mePhase READ mePhase NOTIFY mePhaseChanged)
    Q_PROPERTY(std::optional<QList<Project>> projects READ projects NOTIFY projectsChanged)
    Q_PROPERTY(LoadPhase projectsPhase READ projectsPhase NOTIFY projectsPhaseChanged)
    Q_PROPERTY(QList<Suggestion> suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(std::optional<DigestCurrent> digest READ digest NOTIFY digestChanged)
    Q_PROPERTY(LoadPhase digestPhase READ digestPhase NOTIFY digestPhaseChanged)
    Q_PROPERTY(QStringList reading READ readingList NOTIFY readingChanged)
    Q_PROPERTY(double staleAfter READ staleAfter WRITE setStaleAfter NOTIFY staleAfterChanged)
    Q_PROPERTY(QString userId READ userIdText NOTIFY userIdChanged)
    Q_PROPERTY(bool remindersOn READ remindersOn NOTIFY remindersOnChanged)
    Q_PROPERTY(qint64 openPickCount READ openPickCount NOTIFY openPickCountChanged)

public:
    // The store's clock: the current date and time, a new value on every call.
    using Clock = std::function<QDateTime()>;
    // Waits for a while without blocking the main thread (the capture watch's
    // pause between status polls). Tests pass one that they advance by hand.
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    // Page sizes and bounds the screens and reloads use.
    static constexpr qint64 pageSize = 40;
    static constexpr qint64 bulkPageSize = 100;
    static constexpr qint64 searchLimit = 30;
    static constexpr qsizetype moveSliceSize = 200;
    static constexpr int watchPolls = 20;
    static constexpr int watchPollsForPicture = 60;

    LibraryStore(std::shared_ptr<StoreAPI> api, Clock now, Sleeper sleep = {}, QObject *parent = nullptr);
    // The application's store over its authenticated client.
    LibraryStore(APIClient client, Clock now, QObject *parent = nullptr);
    ~LibraryStore() override;

    // ---- State (tracked fields notify on change) ----
    const std::optional<Me> &me() const { return m_me; }
    const LoadPhase &mePhase() const { return m_mePhase; }
    const std::optional<QList<Project>> &projects() const { return m_projects; }
    const LoadPhase &projectsPhase() const { return m_projectsPhase; }
    const QList<Suggestion> &suggestions() const { return m_suggestions; }
    const OrderedMap<SaveFilters, SaveList> &lists() const { return m_lists; }
    const OrderedMap<QString, ProjectPage> &projectPages() const { return m_projectPages; }
    const std::optional<DigestCurrent> &digest() const { return m_digest; }
    const LoadPhase &digestPhase() const { return m_digestPhase; }
    const QHash<QString, Save> &saveCache() const { return m_saveCache; }
    const QSet<QString> &reading() const { return m_reading; }
    QStringList readingList() const;
    double staleAfter() const { return m_staleAfter; }
    void setStaleAfter(double seconds);

    // Untracked bookkeeping, readable for tests and diagnostics.
    const QSet<QString> &inFlight() const { return m_inFlight; }
    const QSet<QString> &deleted() const { return m_deleted; }
    const QHash<QString, Save> &pending() const { return m_pending; }
    qint64 generation() const { return m_generation; }
    QDateTime now() const { return m_now(); }

    // ---- Lookups ----
    // The signed-in user's identifier; absent while `me` is absent.
    std::optional<QString> userId() const;
    QString userIdText() const { return userId().value_or(QString()); }
    // Whether the user gets reminders, for the reminder captions.
    bool remindersOn() const;
    // The cached list for the filters, or a fresh empty idle one (not stored).
    SaveList list(const SaveFilters &filters) const;
    // A project from `projects`, else from its cached page.
    std::optional<Project> project(const QString &id) const;
    // The first copy of a save: pending edit, save cache, lists, pages, picks.
    std::optional<Save> save(const QString &id) const;
    // The digest inside a ready answer, else null.
    static const Digest *ready(const std::optional<DigestCurrent> &d)
    {
        return d ? std::get_if<Digest>(&d->value) : nullptr;
    }
    static Digest *ready(DigestCurrent &d) { return std::get_if<Digest>(&d.value); }
    // Ready digest: picks without an outcome; otherwise 0.
    qint64 openPickCount() const;
    // Whether a load time is younger than `staleAfter`.
    bool isFresh(const std::optional<QDateTime> &loadedAt) const;
    // The key text of a list's filters in the in-flight set.
    static QString filtersKey(const SaveFilters &filters);

    // Replaces the first project with the same identifier; adds nothing.
    void replaceProject(const Project &project);
    // Empties every cache (sign-out, account deletion, another account).
    void reset();

    // ---- Loads (never fail) ----
    QCoro::Task<> refreshAll();
    QCoro::Task<> loadMe(bool force);
    QCoro::Task<> loadProjects(bool force);
    QCoro::Task<> loadDigest(bool force);
    QCoro::Task<> loadSuggestions();
    QCoro::Task<> loadList(SaveFilters filters, bool force, qint64 limit = pageSize);
    // What a first-page reload does with the further pages a list or project
    // page holds: the regular refresh keeps them (and so the place the person
    // scrolled to), laying the fresh first page over their start.
    enum class Pages { replace, keep };
    QCoro::Task<> loadList(SaveFilters filters, bool force, qint64 limit, Pages pages);
    // `afterFailure`: also when the list's last page failed (a retry of that page).
    QCoro::Task<> loadMore(SaveFilters filters, qint64 limit = pageSize, bool afterFailure = false);
    QCoro::Task<> loadAll(SaveFilters filters, qint64 upTo);
    QCoro::Task<> loadProject(QString id, bool force, Pages pages = Pages::replace);
    QCoro::Task<> loadMoreProject(QString id);
    // Unconfirmed edits and deletions laid over a list of saves from the service.
    QList<Save> withLocalEdits(const QList<Save> &saves) const;
    // A fresh first page laid over the saves of the pages held: the page, then
    // what was held after the last save of the page that it still holds
    // (saves already on the page left out). Absent when the held saves are no
    // more than one page, or when none of the page's saves is among them (too
    // much changed to join the two).
    static std::optional<QList<Save>> overFirstPage(const QList<Save> &held, const QList<Save> &first);
    // Drops a project from every cache.
    void forgetProject(const QString &id);

    // ---- Save cache primitives and background reloads ----
    QCoro::Task<std::optional<Save>> loadSave(QString id);
    // What loadSave() gives, and the service's error when the fetch failed
    // (NOT_FOUND: the save is gone and has left every cache); no error for a
    // "tmp-" identifier or a reset meanwhile.
    struct SaveLoad
    {
        std::optional<Save> save;
        std::optional<APIError> error;
    };
    QCoro::Task<SaveLoad> fetchSave(QString id);
    void upsert(const Save &save);
    void removeSave(const QString &id);
    void insertCaptured(const Save &save);
    Save overlayPending(const Save &pick) const;
    void invalidateLists(QList<std::optional<QString>> reloading);
    QCoro::Task<> reloadAfterEdit(std::optional<QString> projectId);

    // ---- Re-reading, search, digest opened ----
    QCoro::Task<> refreshSave(QString id);
    void watchCapture(QString jobId, QString saveId, bool isImage);
    QCoro::Task<SearchResult> search(QString q, std::optional<Intent> intent, std::optional<QString> projectId);
    QCoro::Task<> digestOpened();

    // ---- Project and member edits ----
    QCoro::Task<Project> createProject(NewProject request);
    // The saves the service suggests for a project of this name; throws as the service does.
    QCoro::Task<QStringList> prepick(QString name);
    QCoro::Task<Project> patchProject(QString id, ProjectPatch patch, std::optional<QDateTime> dueAt);
    QCoro::Task<> deleteProject(QString id);
    QCoro::Task<> removeMember(QString projectId, QString userId);
    QCoro::Task<InvitePreview> invitePreview(QString token);
    QCoro::Task<InviteAccepted> acceptInvite(QString token);

    // ---- Save edits ----
    QCoro::Task<OutcomeResult> setOutcome(QString id, std::optional<QString> outcome);
    QCoro::Task<Save> patchSave(QString id, SavePatch patch);
    QCoro::Task<> deleteSave(QString id);
    QCoro::Task<qint64> moveSaves(QStringList ids, std::optional<QString> to);

    // ---- Account edit ----
    QCoro::Task<User> patchMe(MePatch patch);

Q_SIGNALS:
    void meChanged();
    void mePhaseChanged();
    void projectsChanged();
    void projectsPhaseChanged();
    void suggestionsChanged();
    // A list was stored (created, changed or stored back unchanged).
    void listChanged(const SaveFilters &filters);
    // Entries of `lists` were added, removed or replaced together.
    void listsChanged();
    void projectPageChanged(const QString &id);
    void projectPagesChanged();
    void digestChanged();
    void digestPhaseChanged();
    void saveCacheChanged();
    void readingChanged();
    void staleAfterChanged();
    void userIdChanged();
    void remindersOnChanged();
    void openPickCountChanged();

public:
    // One wait of an operation for the service or a pause (StoreTasks.h).
    struct Suspension;

private:
    // Awaits `task` so that the store's destruction can end the wait: the
    // operation then receives StoreClosed and ends without touching the store.
    template<class T> QCoro::Task<T> guarded(QCoro::Task<T> task);
    // Tells every listener of the lists and pages that were stored, after the
    // changes are all made (a listener may load, and so change the maps).
    void notifyStored(const QList<SaveFilters> &lists, const QStringList &pages);

    // Setters of tracked fields: those with equality notify only on change.
    void setMe(std::optional<Me> me);
    void setMePhase(LoadPhase phase);
    void setProjects(std::optional<QList<Project>> projects);
    void setProjectsPhase(LoadPhase phase);
    void setSuggestions(QList<Suggestion> suggestions);
    void setDigest(std::optional<DigestCurrent> digest);
    void setDigestPhase(LoadPhase phase);
    void setSaveCache(QHash<QString, Save> cache);
    void putCached(const Save &save);
    // Change a field without telling anyone yet; true when it changed. The
    // caller tells once every copy is in place.
    bool cacheQuietly(const Save &save);
    bool digestQuietly(std::optional<DigestCurrent> digest);
    void tellDigest();
    void setReading(QSet<QString> reading);
    // Stores a list or page back: always notifies.
    void storeList(const SaveFilters &filters, SaveList list);
    void storePage(const QString &id, ProjectPage page);
    void setLists(OrderedMap<SaveFilters, SaveList> lists);
    void setProjectPages(OrderedMap<QString, ProjectPage> pages);
    void emitDerived();

    // One keyed load: the in-flight gate, the generation check and the mapping
    // of failures; `begin` sets the phase, `apply` stores an answer, `fail`
    // records an error.
    template<class T>
    QCoro::Task<> runLoad(QString key, std::function<void()> begin, std::function<QCoro::Task<T>()> call,
                          std::function<void(T)> apply, std::function<void(APIError)> fail);
    // Appends the next page of saves to `items`, leaving out ones already held.
    QList<Save> appendingNew(QList<Save> items, const QList<Save> &page) const;
    // The digest with deleted picks dropped and pending edits laid over.
    DigestCurrent adjustedDigest(DigestCurrent digest) const;
    // Whether an operation that began at generation g may still touch the store.
    bool current(qint64 g) const { return g == m_generation && !m_closing; }
    // Resumes the callers that wait for the digest's load to run again.
    void wakeDigestWaiters();
    QCoro::Task<> invalidateTask(QList<std::optional<QString>> reloading, qint64 g);
    QCoro::Task<> watchTask(QString jobId, QString saveId, bool isImage, qint64 g);
    void startReloadAfterEdit(std::optional<QString> projectId);
    // After a failed delete's snapshot is back: what other deletions and
    // edits under way still say.
    void reapplyLocalEdits();
    void markListsStale(const std::function<bool(const SaveFilters &)> &which);

    std::shared_ptr<StoreAPI> m_api;
    std::optional<Me> m_me;
    LoadPhase m_mePhase;
    std::optional<QList<Project>> m_projects;
    LoadPhase m_projectsPhase;
    QList<Suggestion> m_suggestions;
    OrderedMap<SaveFilters, SaveList> m_lists;
    OrderedMap<QString, ProjectPage> m_projectPages;
    std::optional<DigestCurrent> m_digest;
    LoadPhase m_digestPhase;
    QHash<QString, Save> m_saveCache;
    QSet<QString> m_reading;
    double m_staleAfter = 60;
    QSet<QString> m_inFlight;
    QSet<QString> m_deleted;
    QHash<QString, Save> m_pending;
    // Account edits that a load of the account may not have seen: those
    // under way, and those answered while a load was under way (it may have
    // been read before them). A loaded account gets them laid over it.
    struct MeEdit
    {
        quint64 id = 0;
        MePatch patch;
        bool answered = false;
    };
    QList<MeEdit> m_meEdits;
    quint64 m_lastMeEdit = 0;
    qint64 m_generation = 0;
    Clock m_now;
    Sleeper m_sleep;
    // Set once the store is being destroyed: nothing new starts.
    bool m_closing = false;
    QSet<Suspension *> m_suspended;
    // A forced digest load was asked while one was under way; its callers.
    bool m_digestAgain = false;
    QList<Suspension *> m_digestWaiters;

    // Last values of the derived properties, to notify only on change.
    std::optional<QString> m_lastUserId;
    bool m_lastRemindersOn = true;
    qint64 m_lastOpenPickCount = 0;
};
