/*
 * Declares the adapter through which LibraryStore reaches an APIClient by way of the StoreAPI
 * interface. Each operation returns a QCoro task that ends with the client's answer or with its
 * exception, and all of them share the one client held here.
 */
#pragma once

#include "api/APIClient.h"
#include "store/StoreAPI.h"

// The store's operations on the service's client.
class ClientStoreAPI : public StoreAPI
{
public:
    explicit ClientStoreAPI(APIClient client);

    QCoro::Task<Me> me() override;
    QCoro::Task<QList<Project>> projects() override;
    QCoro::Task<DigestCurrent> digestCurrent() override;
    QCoro::Task<QList<Suggestion>> suggestions() override;
    // Arguments come by value because a coroutine frame stores a reference parameter only as a
    // reference, which could dangle once the caller's temporaries are gone.
    QCoro::Task<Page<Save>> saves(SaveFilters filters, qint64 limit, std::optional<QString> cursor) override;
    QCoro::Task<ProjectDetail> project(QString id, qint64 limit, std::optional<QString> cursor) override;
    QCoro::Task<Save> save(QString id) override;
    QCoro::Task<Save> patchSave(QString id, SavePatch patch) override;
    QCoro::Task<> deleteSave(QString id) override;
    QCoro::Task<OutcomeResult> outcome(QString id, std::optional<QString> outcome) override;
    QCoro::Task<MoveResult> moveSaves(QStringList ids, std::optional<QString> to) override;
    QCoro::Task<CaptureResult> refreshSave(QString id) override;
    QCoro::Task<CaptureStatus> captureStatus(QString jobId) override;
    QCoro::Task<SearchResult> search(QString q, std::optional<Intent> intent, std::optional<QString> projectId,
                                     qint64 limit) override;
    QCoro::Task<std::optional<QDateTime>> digestOpened() override;
    QCoro::Task<Project> createProject(NewProject project) override;
    QCoro::Task<QStringList> prepick(QString name) override;
    QCoro::Task<Project> patchProject(QString id, ProjectPatch patch) override;
    QCoro::Task<> deleteProject(QString id) override;
    QCoro::Task<> removeMember(QString projectId, QString userId) override;
    QCoro::Task<InvitePreview> invitePreview(QString token) override;
    QCoro::Task<InviteAccepted> acceptInvite(QString token) override;
    QCoro::Task<User> patchMe(MePatch patch) override;

private:
    // Owned by value and moved in by the constructor; several waiting tasks may have calls on it
    // at once.
    APIClient m_client;
};
