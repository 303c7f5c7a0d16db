#pragma once

// The share sheet of one project and its people list. The owner gets a fresh
// invite link each time the sheet opens (never stored, never logged; it
// reaches the clipboard or an e-mail only on the person's click), its expiry
// with a way to turn it off, and the people with a way to remove a member.
// A member sees who shares the project and can leave it. Turning the link
// off, removing and leaving only ask for the main window's confirmation.
//
// Several link requests may overlap (a retry, a turned-off link): only the
// newest one writes its answer.

#include "api/Invite.h"
#include "api/Project.h"
#include "ui/Dates.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class AppActions;
class AppModel;
class LinkOpener;
class Router;

class ShareProjectModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sheet host makes the share sheet.")
    Q_PROPERTY(bool projectShown READ projectShown NOTIFY changed)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY changed)
    Q_PROPERTY(bool isFull READ isFull NOTIFY changed)
    Q_PROPERTY(QString projectName READ projectName NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    Q_PROPERTY(QString memberText READ memberText NOTIFY changed)
    Q_PROPERTY(QString leaveLabel READ leaveLabel NOTIFY changed)
    // "full", "share" (the link can be handed on) or "waiting" (disabled).
    Q_PROPERTY(QString shareState READ shareState NOTIFY changed)
    Q_PROPERTY(bool loadingLink READ loadingLink NOTIFY changed)
    Q_PROPERTY(bool linkLineShown READ linkLineShown NOTIFY changed)
    Q_PROPERTY(QString linkLineText READ linkLineText NOTIFY changed)
    Q_PROPERTY(bool failureShown READ failureShown NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool seatShown READ seatShown NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    // The first five people: {id, name, me}.
    Q_PROPERTY(QVariantList avatars READ avatars NOTIFY changed)
    // Every person: {id, name, me, nameLine, secondLine, removable, removeLabel, divider}.
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)

public:
    using InviteFetch = std::function<QCoro::Task<Invite>(QString projectId)>;

    struct Parts
    {
        AppModel &model;
        Router &router;
        AppActions &actions;
        InviteFetch fetchInvite = {}; // else the service's client
        LinkOpener *opener = nullptr; // else the desktop
        std::function<QDateTime()> now = {}; // else the store's clock
        std::function<Calendar()> calendar = {}; // else Dates::calendar()
    };

    ShareProjectModel(Parts parts, QString projectId, QObject *parent = nullptr);

    QString projectId() const { return m_projectId; }
    std::optional<Project> project() const;
    QList<ProjectMember> shownMembers() const;
    std::optional<QString> userId() const;
    const std::optional<Invite> &invite() const { return m_invite; }
    bool linkFailed() const { return m_linkFailed; }

    bool projectShown() const { return project().has_value(); }
    bool isOwner() const;
    qint64 memberLimit() const;
    bool isFull() const;
    QString projectName() const;
    QString heading() const;
    QString memberText() const;
    QString leaveLabel() const;
    QString shareState() const;
    bool loadingLink() const { return m_loadingLink; }
    bool linkLineShown() const;
    QString linkLineText() const;
    bool failureShown() const;
    QString countText() const;
    bool seatShown() const { return isOwner() && !isFull(); }
    int memberCount() const { return int(shownMembers().size()); }
    QVariantList avatars() const;
    QVariantList people() const;

    // The e-mail that hands `url` on for the project `name`.
    static QUrl mailLink(const QString &name, const QUrl &url);

    // The sheet came up: the first link request (once).
    Q_INVOKABLE void open();
    // The failure line: a new request, whatever is under way.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void close();
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void remove(const QString &memberId);
    // The link on the clipboard, then a toast; false when there is none.
    Q_INVOKABLE bool copyLink();
    // A new e-mail with the link, through the desktop.
    Q_INVOKABLE void emailLink();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load();
    void revoked();
    std::optional<QUrl> shareUrl() const;
    QDateTime now() const;
    Calendar calendar() const;

    Parts m_parts;
    QString m_projectId;
    std::optional<Invite> m_invite;
    bool m_linkFailed = false;
    bool m_loadingLink = false;
    bool m_opened = false;
    int m_request = 0; // the newest link request
};
