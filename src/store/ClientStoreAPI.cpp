/*
 * Carries the store's operations over to the service's client, one coroutine per operation, and
 * builds the LibraryStore that runs on it. Each coroutine moves its own arguments into a single
 * client call, awaits it and hands back the answer. An exception from the client passes straight
 * through to the awaiting store, where an edit does its rollback. Nothing is cached or retried
 * here. The frames hold only a bare this pointer, so the object has to outlive its calls.
 */
#include "store/ClientStoreAPI.h"

#include "store/LibraryStore.h"

// Each operation is a coroutine of its own so that its arguments live in its
// frame for as long as the client's call runs.

LibraryStore::LibraryStore(APIClient client, Clock now, QObject *parent)
    : LibraryStore(std::make_shared<ClientStoreAPI>(std::move(client)), std::move(now), {}, parent)
{ }

ClientStoreAPI::ClientStoreAPI(APIClient client)
    : m_client(std::move(client))
{ }

QCoro::Task<Me> ClientStoreAPI::me()
{
    co_return co_await m_client.me();
}

QCoro::Task<QList<Project>> ClientStoreAPI::projects()
{
    co_return co_await m_client.projects();
}

QCoro::Task<DigestCurrent> ClientStoreAPI::digestCurrent()
{
    co_return co_await m_client.digestCurrent();
}

QCoro::Task<QList<Suggestion>> ClientStoreAPI::suggestions()
{
    co_return co_await m_client.suggestions();
}

QCoro::Task<Page<Save>> ClientStoreAPI::saves(SaveFilters filters, qint64 limit, std::optional<QString> cursor)
{
    co_return co_await m_client.saves(std::move(filters), limit, std::move(cursor));
}

QCoro::Task<ProjectDetail> ClientStoreAPI::project(QString id, qint64 limit, std::optional<QString> cursor)
{
    co_return co_await m_client.project(std::move(id), limit, std::move(cursor));
}

QCoro::Task<Save> ClientStoreAPI::save(QString id)
{
    co_return co_await m_client.save(std::move(id));
}

QCoro::Task<Save> ClientStoreAPI::patchSave(QString id, SavePatch patch)
{
    co_return co_await m_client.patchSave(std::move(id), std::move(patch));
}

QCoro::Task<> ClientStoreAPI::deleteSave(QString id)
{
    // Awaited although there is no value: without the wait this task would finish before the
    // service answered, and a refusal would never reach LibraryStore::deleteSave, which puts its
    // snapshots back on it.
    co_await m_client.deleteSave(std::move(id));
}

QCoro::Task<OutcomeResult> ClientStoreAPI::outcome(QString id, std::optional<QString> outcome)
{
    // An absent outcome travels on as absent; LibraryStore::setOutcome uses that to clear a save's
    // outcome.
    co_return co_await m_client.outcome(std::move(id), std::move(outcome));
}

QCoro::Task<MoveResult> ClientStoreAPI::moveSaves(QStringList ids, std::optional<QString> to)
{
    // The whole list goes out in one call; LibraryStore::moveSaves cuts it into slices of at most
    // 200 first. An absent target stands for no project.
    co_return co_await m_client.moveSaves(std::move(ids), std::move(to));
}

QCoro::Task<CaptureResult> ClientStoreAPI::refreshSave(QString id)
{
    co_return co_await m_client.refreshSave(std::move(id));
}

QCoro::Task<CaptureStatus> ClientStoreAPI::captureStatus(QString jobId)
{
    // Asks once; repeating the question is up to the caller.
    co_return co_await m_client.captureStatus(std::move(jobId));
}

QCoro::Task<SearchResult> ClientStoreAPI::search(QString q, std::optional<Intent> intent,
                                                 std::optional<QString> projectId, qint64 limit)
{
    co_return co_await m_client.search(std::move(q), std::move(intent), std::move(projectId), limit);
}

QCoro::Task<std::optional<QDateTime>> ClientStoreAPI::digestOpened()
{
    co_return co_await m_client.digestOpened();
}

QCoro::Task<Project> ClientStoreAPI::createProject(NewProject project)
{
    co_return co_await m_client.createProject(std::move(project));
}

QCoro::Task<QStringList> ClientStoreAPI::prepick(QString name)
{
    co_return co_await m_client.prepick(std::move(name));
}

QCoro::Task<Project> ClientStoreAPI::patchProject(QString id, ProjectPatch patch)
{
    co_return co_await m_client.patchProject(std::move(id), std::move(patch));
}

QCoro::Task<> ClientStoreAPI::deleteProject(QString id)
{
    co_await m_client.deleteProject(std::move(id));
}

QCoro::Task<> ClientStoreAPI::removeMember(QString projectId, QString userId)
{
    // Both arguments are strings, so swapping them would still compile: project first, then user.
    co_await m_client.removeMember(std::move(projectId), std::move(userId));
}

QCoro::Task<InvitePreview> ClientStoreAPI::invitePreview(QString token)
{
    co_return co_await m_client.invitePreview(std::move(token));
}

QCoro::Task<InviteAccepted> ClientStoreAPI::acceptInvite(QString token)
{
    co_return co_await m_client.acceptInvite(std::move(token));
}

QCoro::Task<User> ClientStoreAPI::patchMe(MePatch patch)
{
    co_return co_await m_client.patchMe(std::move(patch));
}
