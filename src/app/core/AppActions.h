#pragma once

#include "api/Digest.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "app/core/DeepLink.h"
#include "app/core/Router.h"
#include "ui/Calendar.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class HTTPTransport;
class LinkOpener;
class Party;
class Toaster;

// The one place where a view's intent becomes effects, always in this order:
// navigation at once; a celebration burst at once, before the service is
// asked; the store's optimistic edit and the request; then, only after a
// successful answer, the toast and any milestone celebration. Every failure
// ends as one toast through presentError().
//
// "Fire-and-forget" actions return at once and go on in a task of their own;
// the asynchronous ones are awaited by their callers, who wrap them in run().
class AppActions : public QObject
{
    Q_OBJECT
    // Raised each time an invite link is turned off.
    Q_PROPERTY(int inviteRevoked READ inviteRevoked NOTIFY inviteRevokedChanged)

public:
    // What the actions use besides the four objects; parts left empty are
    // those of the application.
    struct Environment
    {
        LinkOpener *opener = nullptr; // else the desktop
        QString pictureFolder; // else pictureFolder()
        std::shared_ptr<HTTPTransport> pictures; // the picture fetches; else the network
        std::function<QDateTime()> now; // the date toasts; else the current time
        std::function<Calendar()> calendar; // else Dates::calendar()
    };

    static constexpr int projectNameLength = 60;

    AppActions(AppModel &model, Router &router, Toaster &toaster, Party &party, QObject *parent = nullptr);
    AppActions(AppModel &model, Router &router, Toaster &toaster, Party &party, Environment environment,
               QObject *parent = nullptr);

    AppModel &model() const { return m_model; }
    Router &router() const { return m_router; }
    Toaster &toaster() const { return m_toaster; }
    Party &party() const { return m_party; }

    int inviteRevoked() const { return m_inviteRevoked; }

    // Awaits the work; a failure becomes its toast and goes no further.
    QCoro::Task<> run(std::function<QCoro::Task<>()> work);

    // ---- Saves ----
    // A link into the window (e-mail sign-in links are not opened here).
    void open(const DeepLink &link);
    // The picture in the window's preview; else the save's link; else a toast.
    void openPicture(const Save &save);
    // Done or undone; a burst at `at` when it becomes done.
    void toggleDone(const Save &save, std::optional<QPointF> at = std::nullopt);
    // A digest answer ("yes" or "no"); a burst at `at` for "yes".
    void answer(const Save &save, std::optional<QString> outcome, std::optional<QPointF> at = std::nullopt);
    QCoro::Task<> recordOutcome(Save save, std::optional<QString> outcome);
    QCoro::Task<> patch(Save save, SavePatch patch);
    // Into a project, or out of its project with none.
    void move(const Save &save, std::optional<QString> projectId);
    QCoro::Task<> performMove(Save save, std::optional<QString> projectId);
    void deleteSave(const QString &saveId);
    QCoro::Task<> reread(Save save);

    // ---- Projects ----
    // The service's project, or nothing after a failure (shown as a toast).
    QCoro::Task<std::optional<Project>> createProject(NewProject project);
    void rename(const Project &project, const QString &name);
    // The same, awaited: a refusal is thrown to the caller (no toast); the
    // store has put the old name back by then.
    QCoro::Task<> renameProject(Project project, QString name);
    // `day` is "yyyy-MM-dd"; nothing removes the date.
    void setDate(const Project &project, std::optional<QString> day);
    void deleteProject(const QString &projectId);
    void leave(const Project &project);
    void remove(const ProjectMember &member, const Project &project);
    QCoro::Task<> turnOffLink(QString projectId);

    // ---- Profile and account ----
    // "system", "light" or "dark".
    void setAppearance(const QString &appearance);
    QCoro::Task<> setNotify(MePatch::PrefsPatch::NotifyPatch notify);
    QCoro::Task<> setDigestSlot(int weekday, int hour);
    QCoro::Task<> signOut();
    // Never fails: a failure shows its own toast.
    QCoro::Task<> deleteAccount();

    // What the window does when the person confirms a confirmation.
    void confirmed(const RouterConfirm &confirm);

Q_SIGNALS:
    void inviteRevokedChanged();

private:
    void start(std::function<QCoro::Task<>()> work);
    void burst(std::optional<QPointF> at);
    void celebrateMilestone(const OutcomeResult &result);
    QCoro::Task<> answerLink(QString saveId, QString outcome);
    QString projectName(const std::optional<QString> &projectId) const;
    QDateTime now() const;
    Calendar calendar() const;

    AppModel &m_model;
    Router &m_router;
    Toaster &m_toaster;
    Party &m_party;
    Environment m_env;
    int m_inviteRevoked = 0;
};
