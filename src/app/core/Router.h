#pragma once

#include "api/Project.h"
#include "app/core/DeepLink.h"
#include "app/core/RouterTab.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <optional>

// A sheet that the main window presents over its content (Router::Sheet).
// `id` is how the sheet host tells sheets apart; two sheets with one id can
// still differ in their payload (welcome with and without the guide).
class RouterSheet
{
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    // The case name: "newProject", "addSaves", "share", "reminder",
    // "projectDate", "nameProject", "invite", "welcome", "notifications", "digestSlot".
    Q_PROPERTY(QString kind READ kindName CONSTANT)
    // newProject: the suggested name (empty when none) and the saves to put in it.
    Q_PROPERTY(QString name READ nameText CONSTANT)
    Q_PROPERTY(QStringList saveIds READ saveIds CONSTANT)
    // addSaves, share, projectDate.
    Q_PROPERTY(QString projectId READ projectId CONSTANT)
    // reminder, nameProject.
    Q_PROPERTY(QString saveId READ saveId CONSTANT)
    // invite.
    Q_PROPERTY(QString token READ token CONSTANT)
    // welcome.
    Q_PROPERTY(bool guide READ guide CONSTANT)

public:
    enum class Kind {
        newProject,
        addSaves,
        share,
        reminder,
        projectDate,
        nameProject,
        invite,
        welcome,
        notifications,
        digestSlot,
    };

    static RouterSheet newProject(const std::optional<QString> &name, const QStringList &saveIds);
    static RouterSheet addSaves(const QString &projectId);
    static RouterSheet share(const QString &projectId);
    static RouterSheet reminder(const QString &saveId);
    static RouterSheet projectDate(const QString &projectId);
    static RouterSheet nameProject(const QString &saveId);
    static RouterSheet invite(const QString &token);
    static RouterSheet welcome(bool guide);
    static RouterSheet notifications();
    static RouterSheet digestSlot();

    RouterSheet() = default;

    Kind kind() const { return m_kind; }
    QString kindName() const;
    QString id() const;

    std::optional<QString> name() const { return m_name; }
    QString nameText() const { return m_name.value_or(QString()); }
    QStringList saveIds() const { return m_saveIds; }
    QString projectId() const;
    QString saveId() const;
    QString token() const;
    bool guide() const { return m_guide; }

    friend bool operator==(const RouterSheet &, const RouterSheet &) = default;

private:
    RouterSheet(Kind kind, const QString &target);

    Kind m_kind = Kind::notifications;
    QString m_target; // the payload's one identifier or token
    std::optional<QString> m_name;
    QStringList m_saveIds;
    bool m_guide = false;
};

// A confirmation the main window asks before a destructive step
// (Router::Confirm), with the alert's texts.
class RouterConfirm
{
    Q_GADGET
    Q_PROPERTY(QString id READ id CONSTANT)
    // The case name: "deleteSave", "deleteProject", "leaveProject",
    // "removeMember", "turnOffLink", "signOut", "deleteAccount".
    Q_PROPERTY(QString kind READ kindName CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString button READ button CONSTANT)

public:
    enum class Kind { deleteSave, deleteProject, leaveProject, removeMember, turnOffLink, signOut, deleteAccount };

    static RouterConfirm deleteSave(const QString &saveId);
    static RouterConfirm deleteProject(const QString &projectId, const QString &name, bool shared);
    static RouterConfirm leaveProject(const QString &projectId, const QString &name);
    static RouterConfirm removeMember(const QString &projectId, const ProjectMember &member,
                                      const QString &projectName);
    static RouterConfirm turnOffLink(const QString &projectId);
    // `waiting`: how many captures of the account wait in the outbox for its
    // next sign-in; the message says so when there are any.
    static RouterConfirm signOut(int waiting = 0);
    static RouterConfirm deleteAccount();

    RouterConfirm() = default;

    Kind kind() const { return m_kind; }
    QString kindName() const;
    QString id() const;
    QString title() const;
    QString message() const;
    QString button() const;

    // deleteSave.
    QString saveId() const { return m_kind == Kind::deleteSave ? m_target : QString(); }
    // deleteProject, leaveProject, removeMember, turnOffLink.
    QString projectId() const { return m_kind == Kind::deleteSave ? QString() : m_target; }
    // deleteProject, leaveProject: the project's name; removeMember: the
    // name of the project the member leaves.
    QString name() const { return m_name; }
    QString projectName() const { return m_name; }
    // deleteProject.
    bool shared() const { return m_shared; }
    // removeMember.
    const ProjectMember &member() const { return m_member; }
    // signOut.
    int waiting() const { return m_waiting; }

    friend bool operator==(const RouterConfirm &, const RouterConfirm &) = default;

private:
    RouterConfirm(Kind kind, const QString &target);

    Kind m_kind = Kind::signOut;
    QString m_target; // the save or project identifier
    QString m_name;
    bool m_shared = false;
    ProjectMember m_member;
    int m_waiting = 0;
};

// The navigation state of the main window: the selected tab, the open
// project page, the save in the details inspector and where it was opened
// from, the sheet or confirmation that is up, the search scope, a link that
// waits to be opened and the local file being previewed.
//
// Every field is assignable; assigning the current value notifies nobody.
// Identifiers are never empty, so an empty identifier means none. The view
// animates tab and project changes with luSpring and the inspector with
// luSpringSoft.
class Router : public QObject
{
    Q_OBJECT
    // The selected tab by its raw value ("library", "projects", …).
    Q_PROPERTY(QString tab READ tabName WRITE setTabName NOTIFY tabChanged)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY projectIdChanged)
    Q_PROPERTY(QString inspected READ inspected WRITE setInspected NOTIFY inspectedChanged)
    Q_PROPERTY(QString inspectedFrom READ inspectedFrom WRITE setInspectedFrom NOTIFY inspectedFromChanged)
    // A RouterSheet, or null when no sheet is up.
    Q_PROPERTY(QVariant sheet READ sheetValue WRITE setSheetValue NOTIFY sheetChanged)
    // A RouterConfirm, or null when no confirmation is up.
    Q_PROPERTY(QVariant confirm READ confirmValue WRITE setConfirmValue NOTIFY confirmChanged)
    Q_PROPERTY(QString searchProjectId READ searchProjectId WRITE setSearchProjectId NOTIFY searchProjectIdChanged)
    // Every increment asks the search screen to focus its search field.
    Q_PROPERTY(int searchFocus READ searchFocus WRITE setSearchFocus NOTIFY searchFocusChanged)
    Q_PROPERTY(bool hasPendingLink READ hasPendingLink NOTIFY pendingLinkChanged)
    // The local file shown by the window's preview; empty closes it.
    Q_PROPERTY(QUrl lookingAt READ lookingAt WRITE setLookingAt NOTIFY lookingAtChanged)

public:
    using Tab = RouterTab;
    using Sheet = RouterSheet;
    using Confirm = RouterConfirm;

    explicit Router(QObject *parent = nullptr);

    Tab tab() const { return m_tab; }
    void setTab(Tab tab);
    QString tabName() const;
    // Ignores anything but the five raw values.
    void setTabName(const QString &raw);

    QString projectId() const { return m_projectId; }
    void setProjectId(const QString &id);
    QString inspected() const { return m_inspected; }
    void setInspected(const QString &id);
    QString inspectedFrom() const { return m_inspectedFrom; }
    void setInspectedFrom(const QString &id);

    const std::optional<Sheet> &sheet() const { return m_sheet; }
    void setSheet(const std::optional<Sheet> &sheet);
    QVariant sheetValue() const;
    void setSheetValue(const QVariant &value);

    const std::optional<Confirm> &confirm() const { return m_confirm; }
    void setConfirm(const std::optional<Confirm> &confirm);
    QVariant confirmValue() const;
    void setConfirmValue(const QVariant &value);

    QString searchProjectId() const { return m_searchProjectId; }
    void setSearchProjectId(const QString &id);
    int searchFocus() const { return m_searchFocus; }
    void setSearchFocus(int focus);

    const std::optional<DeepLink> &pendingLink() const { return m_pendingLink; }
    bool hasPendingLink() const { return m_pendingLink.has_value(); }
    void setPendingLink(const std::optional<DeepLink> &link);
    // The waiting link, which stops waiting; nothing when none waits.
    std::optional<DeepLink> takePendingLink();

    QUrl lookingAt() const { return m_lookingAt; }
    void setLookingAt(const QUrl &url);

    // Selects a tab; selecting search also asks it to focus its field, even
    // when it is already selected.
    void go(Tab tab);
    Q_INVOKABLE void go(const QString &tab);
    // Dismisses any sheet and opens the project's page in the projects tab.
    Q_INVOKABLE void showProject(const QString &projectId);
    // Opens the save in the details inspector; `fromProjectId` names the
    // project page it was opened from (empty: anywhere else).
    Q_INVOKABLE void inspect(const QString &saveId, const QString &fromProjectId = QString());
    Q_INVOKABLE void closeInspector();

Q_SIGNALS:
    void tabChanged();
    void projectIdChanged();
    void inspectedChanged();
    void inspectedFromChanged();
    void sheetChanged();
    void confirmChanged();
    void searchProjectIdChanged();
    void searchFocusChanged();
    void pendingLinkChanged();
    void lookingAtChanged();

private:
    template<typename T> void assign(T &field, const T &value, void (Router::*changed)());

    Tab m_tab = Tab::library;
    QString m_projectId;
    QString m_inspected;
    QString m_inspectedFrom;
    std::optional<Sheet> m_sheet;
    std::optional<Confirm> m_confirm;
    QString m_searchProjectId;
    int m_searchFocus = 0;
    std::optional<DeepLink> m_pendingLink;
    QUrl m_lookingAt;
};
