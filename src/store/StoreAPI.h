#pragma once

// The service operations the library store calls. The application hands the
// store its authenticated APIClient through ClientStoreAPI; tests hand it a
// scripted double. Every argument is taken by value: a call may outlive the
// caller's temporaries while it waits for the service.

#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/Invite.h"
#include "api/MoveResult.h"
#include "api/Page.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "api/SaveFilters.h"
#include "api/SearchResult.h"
#include "api/User.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class StoreAPI
{
public:
    virtual ~StoreAPI();

    virtual QCoro::Task<Me> me() = 0;
    virtual QCoro::Task<QList<Project>> projects() = 0;
    virtual QCoro::Task<DigestCurrent> digestCurrent() = 0;
    virtual QCoro::Task<QList<Suggestion>> suggestions() = 0;
    virtual QCoro::Task<Page<Save>> saves(SaveFilters filters, qint64 limit, std::optional<QString> cursor) = 0;
    virtual QCoro::Task<ProjectDetail> project(QString id, qint64 limit, std::optional<QString> cursor) = 0;

    virtual QCoro::Task<Save> save(QString id) = 0;
    virtual QCoro::Task<Save> patchSave(QString id, SavePatch patch) = 0;
    virtual QCoro::Task<> deleteSave(QString id) = 0;
    virtual QCoro::Task<OutcomeResult> outcome(QString id, std::optional<QString> outcome) = 0;
    virtual QCoro::Task<MoveResult> moveSaves(QStringList ids, std::optional<QString> to) = 0;
    virtual QCoro::Task<CaptureResult> refreshSave(QString id) = 0;
    virtual QCoro::Task<CaptureStatus> captureStatus(QString jobId) = 0;
    virtual QCoro::Task<SearchResult> search(QString q, std::optional<Intent> intent, std::optional<QString> projectId,
                                             qint64 limit)
        = 0;
    virtual QCoro::Task<std::optional<QDateTime>> digestOpened() = 0;

    virtual QCoro::Task<Project> createProject(NewProject project) = 0;
    // The saves the service would put into a project of this name.
    virtual QCoro::Task<QStringList> prepick(QString name) = 0;
    virtual QCoro::Task<Project> patchProject(QString id, ProjectPatch patch) = 0;
    virtual QCoro::Task<> deleteProject(QString id) = 0;
    virtual QCoro::Task<> removeMember(QString projectId, QString userId) = 0;
    virtual QCoro::Task<InvitePreview> invitePreview(QString token) = 0;
    virtual QCoro::Task<InviteAccepted> acceptInvite(QString token) = 0;
    virtual QCoro::Task<User> patchMe(MePatch patch) = 0;
};
