/*
 * Turns requests from the views into store calls, navigation, toasts and celebrations. Void
 * actions such as move() hand a lambda to start(), which lets run() await it and show a thrown
 * error as a toast; methods such as performMove() throw to their caller instead. The lambdas hold
 * their arguments by value, since they go on after the action has returned. Success toasts stand
 * after the awaited call, so a thrown failure skips them. The model, router, toaster and party are
 * held by reference and belong to someone else.
 */
#include "app/core/AppActions.h"

#include "ui/Graphemes.h"

#include "app/core/AppModel.h"
#include "app/core/ErrorPresentation.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Party.h"
#include "app/core/Toaster.h"
#include "ui/Dates.h"
#include "ui/Phrases.h"
#include "ui/SavePicture.h"

#include <QPointer>

#include <limits>

namespace {

const QString yes = QStringLiteral("yes");

} // namespace

AppActions::AppActions(AppModel &model, Router &router, Toaster &toaster, Party &party, QObject *parent)
    : AppActions(model, router, toaster, party, Environment{}, parent)
{ }

AppActions::AppActions(AppModel &model, Router &router, Toaster &toaster, Party &party, Environment environment,
                       QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_router(router)
    , m_toaster(toaster)
    , m_party(party)
    , m_env(std::move(environment))
{ }

QDateTime AppActions::now() const
{
    return m_env.now ? m_env.now() : QDateTime::currentDateTime();
}

Calendar AppActions::calendar() const
{
    return m_env.calendar ? m_env.calendar() : Dates::calendar();
}

// ---- The error funnel ----

QCoro::Task<> AppActions::run(std::function<QCoro::Task<>()> work)
{
    // The toaster may be gone by the time the work ends, so it is held through a guarded pointer
    // and a late failure is then dropped.
    QPointer<Toaster> toaster(&m_toaster);
    std::exception_ptr failure;
    try {
        co_await work();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && toaster)
        presentError(failure, *toaster);
}

// QCoro tasks begin at once, so the work runs up to its first real wait before this returns. run()
// takes the function by value and keeps it in its coroutine frame, which keeps the lambda's
// captures alive until the work has ended.
void AppActions::start(std::function<QCoro::Task<>()> work)
{
    // Runs on by itself; nothing waits for it or cancels it.
    run(std::move(work));
}

void AppActions::burst(std::optional<QPointF> at)
{
    m_party.fire(PartyBurst::make(at), Party::saveBurstLifetime);
}

void AppActions::celebrateMilestone(const OutcomeResult &result)
{
    if (!result.streak.milestone)
        return;
    // The party takes an int, so a larger number is held at the limit instead of wrapping: 12
    // stays 12, 3000000000 becomes 2147483647.
    const qint64 weeks = std::clamp<qint64>(*result.streak.milestone, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max());
    m_party.celebrate(int(weeks), Party::milestoneDelay);
}

// A project the store does not hold becomes "the project", so a toast still reads as a sentence:
// "Moved to the project".
QString AppActions::projectName(const std::optional<QString> &projectId) const
{
    const std::optional<Project> project = m_model.store().project(projectId.value_or(QString()));
    return project ? project->name : QStringLiteral("the project");
}

// ---- Saves ----

void AppActions::open(const DeepLink &link)
{
    switch (link.kind()) {
    case DeepLink::Kind::emailSignIn: return;
    case DeepLink::Kind::save:
        m_router.inspect(link.id());
        if (const std::optional<QString> outcome = link.outcome()) {
            const QString id = link.id();
            const QString answer = *outcome;
            start([this, id, answer]() { return answerLink(id, answer); });
        }
        return;
    case DeepLink::Kind::project: m_router.showProject(link.id()); return;
    case DeepLink::Kind::invite: m_router.setSheet(RouterSheet::invite(link.token())); return;
    case DeepLink::Kind::tab: m_router.go(link.tabValue()); return;
    case DeepLink::Kind::notifications: m_router.setSheet(RouterSheet::notifications()); return;
    }
}

QCoro::Task<> AppActions::answerLink(QString saveId, QString outcome)
{
    LibraryStore &store = m_model.store();
    // A save returned by the fetch is preferred; if it returns nothing, the one already in the
    // store will do, and with neither the answer is dropped without a toast.
    std::optional<Save> save = co_await store.loadSave(saveId);
    if (!save)
        save = store.save(saveId);
    if (!save)
        co_return;
    // Opening one link twice records it once.
    if (save->outcome == outcome)
        co_return;
    if (outcome == yes)
        burst(std::nullopt);
    const OutcomeResult result = co_await store.setOutcome(save->id, outcome);
    if (outcome == yes) {
        m_toaster.show(result.save.digest ? result.save.digest->yesResult : QStringLiteral("Nice one"));
        celebrateMilestone(result);
    } else {
        m_toaster.show(QStringLiteral("Archived"));
    }
}

void AppActions::openPicture(const Save &save)
{
    if (const std::optional<QUrl> picture = pictureURL(save)) {
        start([this, save, url = *picture]() -> QCoro::Task<> {
            // The download can outlast the router, so the router is checked again before the file
            // is shown.
            QPointer<Router> router(&m_router);
            const QUrl file = co_await downloadPicture(save, url, m_env.pictureFolder, m_env.pictures);
            if (router)
                router->setLookingAt(file);
        });
        // With a picture address the save's link is not tried, even if the download fails; that
        // failure becomes a toast through run().
        return;
    }
    if (openLink(save, m_env.opener ? *m_env.opener : LinkOpener::desktop()))
        return;
    m_toaster.show(QStringLiteral("There’s no picture to show"));
}

void AppActions::toggleDone(const Save &save, std::optional<QPointF> at)
{
    // Read before the store is touched, since the action asks for the opposite of this state: a
    // done save is sent with no outcome, any other with "yes".
    const bool wasDone = save.isDone();
    if (!wasDone)
        burst(at);
    start([this, save, wasDone]() -> QCoro::Task<> {
        LibraryStore &store = m_model.store();
        const OutcomeResult result
            = co_await store.setOutcome(save.id, wasDone ? std::nullopt : std::optional<QString>(yes));
        if (wasDone) {
            m_toaster.show(QStringLiteral("Undone"));
            co_return;
        }
        QString text = Phrases::doneLabel(save.intent);
        // The count is added only when the result names a project the store also holds, because
        // the name comes from the store: " · 3 of 8 in Kitchen".
        if (result.project) {
            if (const std::optional<Project> project = store.project(result.project->id)) {
                text += QStringLiteral(" · ") + QString::number(result.project->acted) + QStringLiteral(" of ")
                    + QString::number(result.project->total) + QStringLiteral(" in ") + project->name;
            }
        }
        m_toaster.show(text);
        celebrateMilestone(result);
    });
}

void AppActions::answer(const Save &save, std::optional<QString> outcome, std::optional<QPointF> at)
{
    if (outcome == yes)
        burst(at);
    start([this, save, outcome]() { return recordOutcome(save, outcome); });
}

QCoro::Task<> AppActions::recordOutcome(Save save, std::optional<QString> outcome)
{
    const OutcomeResult result = co_await m_model.store().setOutcome(save.id, outcome);
    if (outcome == yes)
        celebrateMilestone(result);
}

QCoro::Task<> AppActions::patch(Save save, SavePatch patch)
{
    co_await m_model.store().patchSave(save.id, std::move(patch));
}

void AppActions::move(const Save &save, std::optional<QString> projectId)
{
    // Equal ids, or none on both sides, leave nothing to move, so neither a request nor a toast
    // follows.
    if (save.projectId == projectId)
        return;
    start([this, save, projectId]() { return performMove(save, projectId); });
}

QCoro::Task<> AppActions::performMove(Save save, std::optional<QString> projectId)
{
    SavePatch patch;
    patch.projectId = projectId ? Patch<QString>::set(*projectId) : Patch<QString>::clear();
    co_await m_model.store().patchSave(save.id, patch);
    // The save is a copy from before the move, so its projectId still names the project it left.
    if (projectId)
        m_toaster.show(QStringLiteral("Moved to ") + projectName(projectId));
    else
        m_toaster.show(QStringLiteral("Removed from ") + projectName(save.projectId));
}

void AppActions::deleteSave(const QString &saveId)
{
    // The details close before the save disappears under them.
    if (m_router.inspected() == saveId)
        m_router.closeInspector();
    start([this, saveId]() -> QCoro::Task<> {
        co_await m_model.store().deleteSave(saveId);
        m_toaster.show(QStringLiteral("Deleted"));
    });
}

QCoro::Task<> AppActions::reread(Save save)
{
    co_await m_model.store().refreshSave(save.id);
    m_toaster.show(QStringLiteral("Zib is reading it again"));
}

// ---- Projects ----

QCoro::Task<std::optional<Project>> AppActions::createProject(NewProject project)
{
    // A task with a result cannot go through run(), which takes work without one, so the failure
    // is caught and shown here and the caller gets nothing.
    std::optional<Project> created;
    std::exception_ptr failure;
    try {
        created = co_await m_model.store().createProject(std::move(project));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        presentError(failure, m_toaster);
    co_return created;
}

void AppActions::rename(const Project &project, const QString &name)
{
    start([this, project, name]() { return renameProject(project, name); });
}

QCoro::Task<> AppActions::renameProject(Project project, QString name)
{
    const QString trimmed = name.trimmed();
    // Outer blanks do not count: " Trip " for a project named "Trip" ends here without a request,
    // as does a name of blanks alone.
    if (trimmed.isEmpty() || trimmed == project.name)
        co_return;
    ProjectPatch patch;
    patch.name = Graphemes::left(trimmed, projectNameLength);
    co_await m_model.store().patchProject(project.id, patch, std::nullopt);
}

void AppActions::setDate(const Project &project, std::optional<QString> day)
{
    // One calendar serves the moment sent, the date shown meanwhile and the toast, so the three
    // agree even if the calendar setting changes during the request.
    const Calendar cal = calendar();
    const std::optional<QString> moment = day ? std::optional<QString>(Dates::dueAt(*day, cal)) : std::nullopt;
    start([this, id = project.id, day, moment, cal]() -> QCoro::Task<> {
        ProjectPatch patch;
        // The due field is cleared in both cases, so the patch carries a date in dueAt alone.
        patch.due = Patch<QString>::clear();
        patch.dueAt = moment ? Patch<QString>::set(*moment) : Patch<QString>::clear();
        const std::optional<QDateTime> optimistic = day ? Dates::date(*day, cal) : std::nullopt;
        co_await m_model.store().patchProject(id, patch, optimistic);
        if (day)
            m_toaster.show(QStringLiteral("Date set to ") + Dates::shortDay(*day, now(), cal));
        else
            m_toaster.show(QStringLiteral("Date cleared"));
    });
}

void AppActions::deleteProject(const QString &projectId)
{
    if (m_router.projectId() == projectId)
        m_router.setProjectId(QString());
    start([this, projectId]() -> QCoro::Task<> { co_await m_model.store().deleteProject(projectId); });
}

void AppActions::leave(const Project &project)
{
    // Leaving means removing oneself as a member, which needs the signed-in user's id; with none
    // known nothing happens, not even the navigation.
    const std::optional<QString> userId = m_model.store().userId();
    if (!userId)
        return;
    if (m_router.projectId() == project.id)
        m_router.setProjectId(QString());
    start([this, project, userId = *userId]() -> QCoro::Task<> {
        co_await m_model.store().removeMember(project.id, userId);
        m_toaster.show(QStringLiteral("You left ") + project.name);
    });
}

void AppActions::remove(const ProjectMember &member, const Project &project)
{
    start([this, member, project]() -> QCoro::Task<> {
        co_await m_model.store().removeMember(project.id, member.id);
        m_toaster.show(Phrases::firstName(member.name) + QStringLiteral(" is out of ") + project.name);
    });
}

QCoro::Task<> AppActions::turnOffLink(QString projectId)
{
    const APIClient api = m_model.services().api;
    co_await api.revokeInvite(std::move(projectId));
    // Raised only once the service has answered without an error; a number rather than a flag, so
    // that a second link turned off is noticed too.
    ++m_inviteRevoked;
    Q_EMIT inviteRevokedChanged();
    m_toaster.show(QStringLiteral("Link turned off"));
}

// ---- Profile and account ----

void AppActions::setAppearance(const QString &appearance)
{
    // The look changes on this computer before the service is asked, so the person sees it without
    // waiting. AppModel::refresh() later applies the look the service reports.
    m_model.setLocalAppearance(appearance);
    MePatch patch;
    patch.appearance = appearance;
    start([this, patch]() -> QCoro::Task<> { co_await m_model.store().patchMe(patch); });
}

QCoro::Task<> AppActions::setNotify(MePatch::PrefsPatch::NotifyPatch notify)
{
    MePatch patch;
    patch.prefs = MePatch::PrefsPatch{};
    patch.prefs->notify = notify;
    co_await m_model.store().patchMe(patch);
}

QCoro::Task<> AppActions::setDigestSlot(int weekday, int hour)
{
    MePatch patch;
    patch.prefs = MePatch::PrefsPatch{};
    patch.prefs->digestWeekday = weekday;
    patch.prefs->digestHour = hour;
    co_await m_model.store().patchMe(patch);
}

QCoro::Task<> AppActions::signOut()
{
    co_await m_model.signOut();
}

QCoro::Task<> AppActions::deleteAccount()
{
    bool failed = false;
    // Catches everything and shows its own words instead of going through presentError(), so
    // confirmed() can let it run without start().
    try {
        co_await m_model.deleteAccount(std::nullopt);
    } catch (...) {
        failed = true;
    }
    if (failed)
        m_toaster.show(QStringLiteral("Couldn’t delete the account just now. Try again."));
}

void AppActions::confirmed(const RouterConfirm &confirm)
{
    switch (confirm.kind()) {
    case RouterConfirm::Kind::deleteSave: deleteSave(confirm.saveId()); return;
    case RouterConfirm::Kind::deleteProject: deleteProject(confirm.projectId()); return;
    case RouterConfirm::Kind::leaveProject:
        // leave() needs the whole project while the confirmation is asked for its id; if the store
        // has dropped the project meanwhile, nothing happens.
        if (const std::optional<Project> project = m_model.store().project(confirm.projectId()))
            leave(*project);
        return;
    case RouterConfirm::Kind::removeMember:
        if (const std::optional<Project> project = m_model.store().project(confirm.projectId()))
            remove(confirm.member(), *project);
        return;
    case RouterConfirm::Kind::turnOffLink:
        start([this, id = confirm.projectId()]() { return turnOffLink(id); });
        return;
    // Not passed to start(): the model's signOut() goes on past std::exception failures by itself.
    case RouterConfirm::Kind::signOut: signOut(); return;
    case RouterConfirm::Kind::deleteAccount: deleteAccount(); return;
    }
}

#include "moc_AppActions.cpp"
