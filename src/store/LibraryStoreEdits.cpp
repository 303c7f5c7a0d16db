// The user's edits: projects and members, saves, and the account. Each changes
// the cached copies at once, calls the service, then takes the answer or puts
// back what it changed. An edit remembers the generation at its start: once a
// reset (sign-out, another account) has come in between, its answer or rollback
// touches nothing here, while the caller still gets the answer or the error.

#include "store/LibraryStore.h"

#include "store/LocalEdits.h"
#include "store/StoreTasks.h"

#include <QPointer>
#include <QUuid>

namespace {

// Runs `call`, catching any failure for a rollback before it is passed on.
template<class T> struct Outcome
{
    // After attempt() exactly one of the two is set: the value on success, the exception
    // otherwise.
    std::optional<T> value;
    std::exception_ptr failure;
};

// Turning the exception into a value lets each edit work out once whether the store is still live,
// roll back in plain code, and then rethrow the very same exception to its caller.
template<class T> QCoro::Task<Outcome<T>> attempt(QCoro::Task<T> call)
{
    Outcome<T> out;
    try {
        out.value.emplace(co_await std::move(call));
    } catch (...) {
        out.failure = std::current_exception();
    }
    co_return out;
}

// The counterpart for calls without a result. It converts to true when the call failed, not when
// it went through.
struct Failure
{
    std::exception_ptr error;
    explicit operator bool() const { return bool(error); }
};

QCoro::Task<Failure> attempt(QCoro::Task<> call)
{
    Failure failure;
    try {
        co_await std::move(call);
    } catch (...) {
        failure.error = std::current_exception();
    }
    co_return failure;
}

// Treats a project list that has not been loaded as empty, so a new project can be shown before
// the first load.
QList<Project> orEmpty(const std::optional<QList<Project>> &projects)
{
    return projects.value_or(QList<Project>());
}

} // namespace

// ---- Projects and members ----

QCoro::Task<QStringList> LibraryStore::prepick(QString name)
{
    // This call does not go through guarded(), so destroying the store does not end its wait. The
    // local pointer keeps the API object alive until the answer comes, and no member of the store
    // is used after it.
    const std::shared_ptr<StoreAPI> api = m_api;
    co_return co_await api->prepick(std::move(name));
}

QCoro::Task<Project> LibraryStore::createProject(NewProject request)
{
    // Taken before the first change and the first wait; compared by current(g) once the service
    // has answered.
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // Names the placeholder until the service gives the real identifier; both the rollback and the
    // replacement find it by this value.
    const QString tmpId = QStringLiteral("tmp-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QList<Project> projects = orEmpty(m_projects);
    projects.prepend(LocalEdits::optimisticProject(request, tmpId, m_now()));
    setProjects(std::move(projects));

    // The request is passed as a copy, not moved, because its saveIds are read again after the
    // answer.
    auto out = co_await attempt(guarded(m_api->createProject(request)));
    // While the destructor resumes this coroutine, self is not yet null, since QObject clears it
    // later; m_closing makes current(g) false then. After destruction self is null, and testing it
    // first keeps current(g) from reading a store that is gone.
    const bool live = self && current(g);
    if (out.failure) {
        if (live && m_projects) {
            // Only the placeholder is taken out of the list as it is now, so projects loaded
            // during the call stay.
            auto kept = *m_projects;
            kept.removeIf([&](const Project &p) { return p.id == tmpId; });
            setProjects(std::move(kept));
        }
        std::rethrow_exception(out.failure);
    }
    const Project created = std::move(*out.value);
    if (live) {
        // This local list hides the member function current() for the rest of the block, so no
        // generation check can be written below it. The placeholder is swapped in place and keeps
        // its position; if a load has replaced the list meanwhile, nothing matches and the list
        // stays as loaded.
        QList<Project> current = orEmpty(m_projects);
        for (Project &p : current) {
            if (p.id == tmpId)
                p = created;
        }
        setProjects(std::move(current));
        // The new project was created with saves in it, so the cached lists no longer show where
        // those belong.
        if (request.saveIds && !request.saveIds->isEmpty())
            invalidateLists({});
        // Not awaited: a QCoro task starts at once and runs on after its handle is dropped. The
        // account load below is awaited, so the caller gets the project only after it ends.
        loadSuggestions();
        co_await loadMe(true);
    }
    co_return created;
}

QCoro::Task<Project> LibraryStore::patchProject(QString id, ProjectPatch patch, std::optional<QDateTime> dueAt)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // What this edit changed in each copy, so that a refusal puts back only
    // that, and only where nothing has changed the same field since: a
    // refresh, another edit or a page loaded meanwhile stays.
    std::optional<std::pair<Project, Project>> listed; // before, applied
    std::optional<std::pair<Project, Project>> paged;

    if (m_projects) {
        auto projects = *m_projects;
        for (Project &p : projects) {
            if (p.id == id) {
                Project applied = LocalEdits::applying(p, patch, dueAt);
                // Both versions have to be recorded before the next line, which overwrites p and
                // empties applied.
                listed.emplace(p, applied);
                p = std::move(applied);
            }
        }
        setProjects(std::move(projects));
    }
    // The pointer is used only up to the wait below. The page is looked up again after it, because
    // a load or a reset may have changed the map by then.
    if (ProjectPage *page = m_projectPages.find(id); page && page->project) {
        Project applied = LocalEdits::applying(*page->project, patch, dueAt);
        paged.emplace(*page->project, applied);
        page->project = std::move(applied);
        Q_EMIT projectPageChanged(id);
    }

    auto out = co_await attempt(guarded(m_api->patchProject(id, patch)));
    const bool live = self && current(g);
    if (out.failure) {
        if (live) {
            if (listed && m_projects) {
                auto projects = *m_projects;
                for (Project &p : projects) {
                    // For example, a field this edit took from 1 to 2 returns to 1 if it still
                    // holds 2, and stays 3 if a refresh has set it to 3 since.
                    if (p.id == id)
                        p = LocalEdits::reverting(p, listed->first, listed->second);
                }
                setProjects(std::move(projects));
            }
            // Needs both a recorded change and a page that still holds a project; a page first
            // loaded during the call was never edited and is left alone.
            if (ProjectPage *page = m_projectPages.find(id); paged && page && page->project) {
                const Project reverted = LocalEdits::reverting(*page->project, paged->first, paged->second);
                if (reverted != *page->project) {
                    page->project = reverted;
                    Q_EMIT projectPageChanged(id);
                }
            }
        }
        std::rethrow_exception(out.failure);
    }
    const Project answer = std::move(*out.value);
    if (live) {
        replaceProject(answer);
        if (ProjectPage *page = m_projectPages.find(id); page && page->project) {
            Project shown = answer;
            shown.saves = page->project->saves; // a page keeps its own save count
            page->project = std::move(shown);
            Q_EMIT projectPageChanged(id);
        }
        // Started without waiting, so the caller gets its answer before the digest is back.
        loadDigest(true);
    }
    co_return answer;
}

QCoro::Task<> LibraryStore::deleteProject(QString id)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // Kept whole, so a refusal brings the project back at its old place in the list. The cached
    // page is not touched until the service agrees and so needs no copy.
    const auto projectsBefore = m_projects;
    if (m_projects) {
        auto projects = *m_projects;
        projects.removeIf([&](const Project &p) { return p.id == id; });
        setProjects(std::move(projects));
    }

    const Failure failure = co_await attempt(guarded(m_api->deleteProject(id)));
    const bool live = self && current(g);
    if (failure) {
        if (live)
            setProjects(projectsBefore);
        std::rethrow_exception(failure.error);
    }
    if (live) {
        // The signal goes out only if a page was held.
        if (m_projectPages.remove(id))
            Q_EMIT projectPagesChanged();
        // The empty list names no project to reload.
        invalidateLists({});
        co_await loadMe(true);
    }
}

QCoro::Task<> LibraryStore::removeMember(QString projectId, QString userId)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // Removing oneself means leaving: the whole project goes from the list, while removing someone
    // else only shortens its members. Without a loaded account it counts as removing someone else.
    const bool leaving = m_me && m_me->user.id == userId;
    const auto projectsBefore = m_projects;
    const std::optional<ProjectPage> pageBefore = m_projectPages.contains(projectId)
        ? std::optional<ProjectPage>(*m_projectPages.find(projectId))
        : std::nullopt;

    if (m_projects) {
        auto projects = *m_projects;
        if (leaving) {
            projects.removeIf([&](const Project &p) { return p.id == projectId; });
        } else {
            for (Project &p : projects) {
                if (p.id == projectId)
                    p = LocalEdits::removingMember(p, userId);
            }
        }
        setProjects(std::move(projects));
    }
    // When the user is leaving, the page stays as it is until the service agrees; only then is it
    // dropped.
    if (!leaving) {
        if (ProjectPage *page = m_projectPages.find(projectId); page && page->project) {
            page->project = LocalEdits::removingMember(*page->project, userId);
            Q_EMIT projectPageChanged(projectId);
        }
    }

    const Failure failure = co_await attempt(guarded(m_api->removeMember(projectId, userId)));
    const bool live = self && current(g);
    if (failure) {
        if (live) {
            setProjects(projectsBefore);
            // Puts the cache back as it was at the start: the old page if there was one, otherwise
            // none, even if one was loaded during the call.
            if (pageBefore)
                storePage(projectId, *pageBefore);
            else if (m_projectPages.remove(projectId))
                Q_EMIT projectPagesChanged();
        }
        std::rethrow_exception(failure.error);
    }
    if (live) {
        if (leaving) {
            if (m_projectPages.remove(projectId))
                Q_EMIT projectPagesChanged();
            invalidateLists({});
        } else {
            // Here the project remains visible to the user, so it is named for reloading.
            invalidateLists({projectId});
        }
    }
}

QCoro::Task<InvitePreview> LibraryStore::invitePreview(QString token)
{
    // Nothing in the store changes for a preview, so there is no rollback and an error passes
    // straight to the caller.
    auto call = guarded(m_api->invitePreview(std::move(token)));
    co_return co_await std::move(call);
}

QCoro::Task<InviteAccepted> LibraryStore::acceptInvite(QString token)
{
    // No optimistic change is made here, because the project is known only from the answer; a
    // failure therefore leaves the cache as it was.
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    auto call = guarded(m_api->acceptInvite(std::move(token)));
    InviteAccepted accepted = co_await std::move(call);
    if (self && current(g)) {
        const Project &project = accepted.project;
        // Accepting an invitation to a project already in the list must replace that entry, as
        // prepending would show it twice.
        const bool known = m_projects && std::any_of(m_projects->begin(), m_projects->end(), [&](const Project &p) {
                               return p.id == project.id;
                           });
        if (known) {
            replaceProject(project);
        } else {
            QList<Project> projects = orEmpty(m_projects);
            projects.prepend(project);
            setProjects(std::move(projects));
        }
        invalidateLists({});
        // Runs on its own after this returns; the entry placed above covers the time until the
        // full list arrives.
        loadProjects(true);
    }
    co_return accepted;
}

// ---- Saves ----

QCoro::Task<OutcomeResult> LibraryStore::setOutcome(QString id, std::optional<QString> outcome)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // Looked up before the edit is recorded, because save() prefers the pending copy and would
    // otherwise return the edited one. If no copy is held, nothing is shown early and only the
    // answer is stored.
    const std::optional<Save> before = save(id);
    if (before) {
        Save edited = *before;
        edited.outcome = outcome;
        // Only "yes" takes a label from the save's digest entry; other outcomes keep the label the
        // save had.
        if (outcome == QStringLiteral("yes") && edited.digest)
            edited.outcomeLabel = edited.digest->yesLabel;
        // Recorded before upsert(), so a listener it wakes already gets the edited copy from
        // save().
        m_pending.insert(id, edited);
        upsert(edited);
    }

    auto out = co_await attempt(guarded(m_api->outcome(id, outcome)));
    const bool live = self && current(g);
    if (out.failure) {
        if (live) {
            // Has to go before the old copy is put back, or save() would keep returning the
            // refused edit.
            m_pending.remove(id);
            if (before)
                upsert(*before);
        }
        std::rethrow_exception(out.failure);
    }
    OutcomeResult result = std::move(*out.value);
    if (live) {
        m_pending.remove(id);
        upsert(result.save);
        if (m_me) {
            Me me = *m_me;
            // The number of weeks is held twice, here and in the optional streak, so both take the
            // answer's value: an answer of 4 sets both to 4.
            me.stats.streakWeeks = result.streak.weeks;
            if (me.stats.streak) {
                me.stats.streak->weeks = result.streak.weeks;
                if (result.streak.doneThisWeek)
                    me.stats.streak->doneThisWeek = result.streak.doneThisWeek;
                if (result.streak.atRisk)
                    me.stats.streak->atRisk = result.streak.atRisk;
            }
            setMe(std::move(me));
        }
        // Uses the project in the answer, which is known even when no copy of the save was held
        // before.
        startReloadAfterEdit(result.save.projectId);
    }
    co_return result;
}

QCoro::Task<Save> LibraryStore::patchSave(QString id, SavePatch patch)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    const std::optional<Save> before = save(id);
    if (before) {
        const Save edited = LocalEdits::applying(*before, patch, m_now(), QTimeZone::systemTimeZone());
        m_pending.insert(id, edited);
        upsert(edited);
    }

    auto out = co_await attempt(guarded(m_api->patchSave(id, patch)));
    const bool live = self && current(g);
    if (out.failure) {
        if (live) {
            m_pending.remove(id);
            if (before)
                upsert(*before);
        }
        std::rethrow_exception(out.failure);
    }
    Save answer = std::move(*out.value);
    if (live) {
        m_pending.remove(id);
        // The service's version replaces the locally edited one in full, including fields the
        // patch did not name.
        upsert(answer);
        const std::optional<QString> oldProject = before ? before->projectId : std::nullopt;
        // A patch from project A to B names both for reloading. If the patch names the project the
        // save was already in, this is false and a change of intent is still handled below.
        if (patch.projectId && oldProject != answer.projectId) {
            invalidateLists({oldProject, answer.projectId});
        } else if (patch.intent) {
            // Lists filtered by an intent reload when a screen next asks.
            markListsStale([](const SaveFilters &f) { return f.intent.has_value(); });
        }
    }
    co_return answer;
}

QCoro::Task<> LibraryStore::deleteSave(QString id)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // Snapshots of the places removeSave() may take the save from. They must be taken before it
    // runs, as must the lookup of the project, which could no longer be found afterwards.
    const auto listsBefore = m_lists;
    const auto pagesBefore = m_projectPages;
    const auto digestBefore = m_digest;
    const auto cacheBefore = m_saveCache;
    const std::optional<Save> held = save(id);
    const std::optional<QString> projectId = held ? held->projectId : std::nullopt;
    // Marked first, so that from here on cacheQuietly() refuses the save. The mark stays after a
    // success, which keeps a late answer from bringing the save back into the cache.
    m_deleted.insert(id);
    removeSave(id);

    const Failure failure = co_await attempt(guarded(m_api->deleteSave(id)));
    const bool live = self && current(g);
    if (failure) {
        if (live) {
            // Unmarked before the snapshots return; otherwise reapplyLocalEdits() would take the
            // save out again.
            m_deleted.remove(id);
            setLists(listsBefore);
            setProjectPages(pagesBefore);
            setDigest(digestBefore);
            setSaveCache(cacheBefore);
            // Other deletions that went through meanwhile stay out, and edits
            // under way stay shown.
            reapplyLocalEdits();
        }
        std::rethrow_exception(failure.error);
    }
    if (live)
        startReloadAfterEdit(projectId);
}

void LibraryStore::reapplyLocalEdits()
{
    const QSet<QString> deleted = m_deleted; // a listener told of a removal may delete too
    for (const QString &gone : deleted)
        removeSave(gone);
    // Changed lists and pages are gathered here and signalled after the loops, since a listener
    // could alter the maps while they are being walked.
    QList<SaveFilters> storedLists;
    QStringList storedPages;
    QList<Save> cached;
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it) {
        const Save &edited = it.value();
        // Only a save the cache already holds is refreshed; this does not add entries to it.
        if (m_saveCache.contains(edited.id))
            cached.append(edited);
        for (auto &[filters, list] : m_lists) {
            bool changed = false;
            for (Save &s : list.items) {
                if (s.id == edited.id) {
                    s = edited;
                    changed = true;
                }
            }
            // A list holding two edited saves is noted once and so signalled once.
            if (changed && !storedLists.contains(filters))
                storedLists.append(filters);
        }
        for (auto &[key, page] : m_projectPages) {
            bool changed = false;
            for (QList<Save> *saves : {&page.items, &page.upNext}) {
                for (Save &s : *saves) {
                    if (s.id == edited.id) {
                        s = edited;
                        changed = true;
                    }
                }
            }
            if (changed && !storedPages.contains(key))
                storedPages.append(key);
        }
    }
    for (const Save &edited : std::as_const(cached))
        putCached(edited);
    notifyStored(storedLists, storedPages);
    // The digest is compared as a whole in setDigest(), so picks that the edits do not alter cause
    // no signal.
    if (ready(m_digest) && !m_pending.isEmpty())
        setDigest(adjustedDigest(*m_digest));
}

QCoro::Task<qint64> LibraryStore::moveSaves(QStringList ids, std::optional<QString> to)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    QList<std::optional<QString>> touched;
    // Source projects are collected before the first call, each once: saves in A, A and B moved to
    // C give A, B, C. A save without a project adds nothing.
    for (const QString &id : ids) {
        const std::optional<Save> s = save(id);
        if (s && s->projectId && !touched.contains(s->projectId))
            touched.append(s->projectId);
    }
    touched.append(to);

    qint64 moved = 0;
    // Slices go out one after another: 450 identifiers make calls of 200, 200 and 50, as mid()
    // stops at the end of the list. An empty list makes no call and gives 0.
    for (qsizetype start = 0; start < ids.size(); start += moveSliceSize) {
        // The loop may use the store again after this wait: destroying the store makes a guarded
        // wait fail with StoreClosed, and a failure leaves the loop.
        auto out = co_await attempt(guarded(m_api->moveSaves(ids.mid(start, moveSliceSize), to)));
        if (out.failure) {
            // Slices sent before this one stay moved on the service: the lists
            // they touched reload before the failure is passed on.
            if (start > 0 && self && current(g))
                invalidateLists(touched);
            std::rethrow_exception(out.failure);
        }
        // Adds up the service's own count, which need not equal the number of identifiers sent.
        moved += out.value->moved;
    }
    if (self && current(g)) {
        // Unlike the other save edits, the cached copies change only once every slice has gone
        // through, so there is nothing to roll back. An absent target clears the project.
        for (const QString &id : ids) {
            if (std::optional<Save> s = save(id)) {
                s->projectId = to;
                upsert(*s);
            }
        }
        invalidateLists(touched);
    }
    co_return moved;
}

// ---- The account ----

QCoro::Task<User> LibraryStore::patchMe(MePatch patch)
{
    const qint64 g = m_generation;
    QPointer<LibraryStore> self(this);
    // What this edit changed, so that a refusal undoes only that, and only
    // where no later edit has changed the same field since.
    std::optional<User> before;
    std::optional<User> applied;
    if (m_me) {
        // Only the user part is remembered, because the rest of the account, such as the streak,
        // may change during the call and is not this edit's to restore.
        before = m_me->user;
        Me me = *m_me;
        me.user = LocalEdits::applying(me.user, patch);
        applied = me.user;
        setMe(std::move(me));
    }
    // The counter is not set back by reset(), so an identifier does not come round again for a
    // later account.
    const quint64 edit = ++m_lastMeEdit;
    // Noted even while no account is loaded, so that a load finishing during the call can have the
    // patch laid over it.
    m_meEdits.append({edit, patch});

    auto out = co_await attempt(guarded(m_api->patchMe(patch)));
    const bool live = self && current(g);
    if (live) {
        // Kept for a load under way, which may have read the account before it.
        const auto it
            = std::find_if(m_meEdits.begin(), m_meEdits.end(), [edit](const MeEdit &e) { return e.id == edit; });
        if (it != m_meEdits.end()) {
            // With no account load running, or after a refusal, the entry has no more use. If one
            // is running, the entry is marked answered and stays for that load to apply.
            if (out.failure || !m_inFlight.contains(QStringLiteral("me")))
                m_meEdits.erase(it);
            else
                it->answered = true;
        }
    }
    if (out.failure) {
        // before and applied are set together, so testing one is enough to read both.
        if (live && before && m_me) {
            Me me = *m_me;
            me.user = LocalEdits::reverting(me.user, *before, *applied);
            setMe(std::move(me));
        }
        std::rethrow_exception(out.failure);
    }
    User user = std::move(*out.value);
    if (live) {
        if (m_me) {
            Me me = *m_me;
            // Takes the service's user whole and leaves the other parts of the account as they are
            // now.
            me.user = user;
            setMe(std::move(me));
        }
        // The digest's day or hour is part of this patch, so the cached digest is loaded again,
        // and the caller waits for that load before it gets the user.
        if (patch.prefs && (patch.prefs->digestWeekday || patch.prefs->digestHour))
            co_await loadDigest(true);
    }
    co_return user;
}
