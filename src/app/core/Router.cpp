#include "app/core/Router.h"

#include "ui/Phrases.h"

#include <QThread>

#include <algorithm>

// ---- Router::Sheet -------------------------------------------------------

RouterSheet::RouterSheet(Kind kind, const QString &target)
    : m_kind(kind)
    , m_target(target)
{ }

RouterSheet RouterSheet::newProject(const std::optional<QString> &name, const QStringList &saveIds)
{
    RouterSheet sheet(Kind::newProject, QString());
    sheet.m_name = name;
    sheet.m_saveIds = saveIds;
    return sheet;
}

RouterSheet RouterSheet::addSaves(const QString &projectId)
{
    return {Kind::addSaves, projectId};
}
RouterSheet RouterSheet::share(const QString &projectId)
{
    return {Kind::share, projectId};
}
RouterSheet RouterSheet::reminder(const QString &saveId)
{
    return {Kind::reminder, saveId};
}
RouterSheet RouterSheet::projectDate(const QString &projectId)
{
    return {Kind::projectDate, projectId};
}
RouterSheet RouterSheet::nameProject(const QString &saveId)
{
    return {Kind::nameProject, saveId};
}
RouterSheet RouterSheet::invite(const QString &token)
{
    return {Kind::invite, token};
}
RouterSheet RouterSheet::notifications()
{
    return {Kind::notifications, QString()};
}
RouterSheet RouterSheet::digestSlot()
{
    return {Kind::digestSlot, QString()};
}

RouterSheet RouterSheet::welcome(bool guide)
{
    RouterSheet sheet(Kind::welcome, QString());
    sheet.m_guide = guide;
    return sheet;
}

QString RouterSheet::kindName() const
{
    switch (m_kind) {
    case Kind::newProject: return QStringLiteral("newProject");
    case Kind::addSaves: return QStringLiteral("addSaves");
    case Kind::share: return QStringLiteral("share");
    case Kind::reminder: return QStringLiteral("reminder");
    case Kind::projectDate: return QStringLiteral("projectDate");
    case Kind::nameProject: return QStringLiteral("nameProject");
    case Kind::invite: return QStringLiteral("invite");
    case Kind::welcome: return QStringLiteral("welcome");
    case Kind::notifications: return QStringLiteral("notifications");
    case Kind::digestSlot: return QStringLiteral("digestSlot");
    }
    return {};
}

QString RouterSheet::id() const
{
    switch (m_kind) {
    case Kind::newProject: return QStringLiteral("new-project");
    case Kind::addSaves: return QStringLiteral("add-saves-") + m_target;
    case Kind::share: return QStringLiteral("share-") + m_target;
    case Kind::reminder: return QStringLiteral("reminder-") + m_target;
    case Kind::projectDate: return QStringLiteral("project-date-") + m_target;
    case Kind::nameProject: return QStringLiteral("name-project-") + m_target;
    case Kind::invite: return QStringLiteral("invite-") + m_target;
    case Kind::welcome: return QStringLiteral("welcome");
    case Kind::notifications: return QStringLiteral("notifications");
    case Kind::digestSlot: return QStringLiteral("digest-slot");
    }
    return {};
}

QString RouterSheet::projectId() const
{
    const bool hasProject = m_kind == Kind::addSaves || m_kind == Kind::share || m_kind == Kind::projectDate;
    return hasProject ? m_target : QString();
}

QString RouterSheet::saveId() const
{
    return m_kind == Kind::reminder || m_kind == Kind::nameProject ? m_target : QString();
}

QString RouterSheet::token() const
{
    return m_kind == Kind::invite ? m_target : QString();
}

// ---- Router::Confirm -----------------------------------------------------

RouterConfirm::RouterConfirm(Kind kind, const QString &target)
    : m_kind(kind)
    , m_target(target)
{ }

RouterConfirm RouterConfirm::deleteSave(const QString &saveId)
{
    return {Kind::deleteSave, saveId};
}
RouterConfirm RouterConfirm::turnOffLink(const QString &projectId)
{
    return {Kind::turnOffLink, projectId};
}
RouterConfirm RouterConfirm::signOut(int waiting)
{
    RouterConfirm confirm(Kind::signOut, QString());
    confirm.m_waiting = std::max(waiting, 0);
    return confirm;
}
RouterConfirm RouterConfirm::deleteAccount()
{
    return {Kind::deleteAccount, QString()};
}

RouterConfirm RouterConfirm::deleteProject(const QString &projectId, const QString &name, bool shared)
{
    RouterConfirm confirm(Kind::deleteProject, projectId);
    confirm.m_name = name;
    confirm.m_shared = shared;
    return confirm;
}

RouterConfirm RouterConfirm::leaveProject(const QString &projectId, const QString &name)
{
    RouterConfirm confirm(Kind::leaveProject, projectId);
    confirm.m_name = name;
    return confirm;
}

RouterConfirm RouterConfirm::removeMember(const QString &projectId, const ProjectMember &member,
                                          const QString &projectName)
{
    RouterConfirm confirm(Kind::removeMember, projectId);
    confirm.m_member = member;
    confirm.m_name = projectName;
    return confirm;
}

QString RouterConfirm::kindName() const
{
    switch (m_kind) {
    case Kind::deleteSave: return QStringLiteral("deleteSave");
    case Kind::deleteProject: return QStringLiteral("deleteProject");
    case Kind::leaveProject: return QStringLiteral("leaveProject");
    case Kind::removeMember: return QStringLiteral("removeMember");
    case Kind::turnOffLink: return QStringLiteral("turnOffLink");
    case Kind::signOut: return QStringLiteral("signOut");
    case Kind::deleteAccount: return QStringLiteral("deleteAccount");
    }
    return {};
}

QString RouterConfirm::id() const
{
    switch (m_kind) {
    case Kind::deleteSave: return QStringLiteral("delete-save-") + m_target;
    case Kind::deleteProject: return QStringLiteral("delete-project-") + m_target;
    case Kind::leaveProject: return QStringLiteral("leave-") + m_target;
    case Kind::removeMember: return QStringLiteral("remove-") + m_target + u'-' + m_member.id;
    case Kind::turnOffLink: return QStringLiteral("link-") + m_target;
    case Kind::signOut: return QStringLiteral("sign-out");
    case Kind::deleteAccount: return QStringLiteral("delete-account");
    }
    return {};
}

QString RouterConfirm::title() const
{
    switch (m_kind) {
    case Kind::deleteSave: return QStringLiteral("Delete this save?");
    case Kind::deleteProject: return QStringLiteral("Delete ") + m_name + u'?';
    case Kind::leaveProject: return QStringLiteral("Leave ") + m_name + u'?';
    case Kind::removeMember: return QStringLiteral("Remove ") + Phrases::firstName(m_member.name) + u'?';
    case Kind::turnOffLink: return QStringLiteral("Turn off this link?");
    case Kind::signOut: return QStringLiteral("Sign out of Lurra?");
    case Kind::deleteAccount: return QStringLiteral("Delete account?");
    }
    return {};
}

QString RouterConfirm::message() const
{
    switch (m_kind) {
    case Kind::deleteSave: return QStringLiteral("This can’t be undone.");
    case Kind::deleteProject:
        return m_shared ? QStringLiteral("Everyone’s saves go back to their own Library.")
                        : QStringLiteral("Its saves stay in your Library.");
    case Kind::leaveProject: return QStringLiteral("Your saves in it go back to your Library.");
    case Kind::removeMember: return QStringLiteral("Their saves leave ") + m_name + QStringLiteral(" with them.");
    case Kind::turnOffLink: return QStringLiteral("People who joined stay. You can share a new link anytime.");
    case Kind::signOut:
        if (m_waiting == 1)
            return QStringLiteral("1 capture is still waiting to go up. It goes up when you sign in again.");
        if (m_waiting > 1)
            return QString::number(m_waiting)
                + QStringLiteral(" captures are still waiting to go up. They go up when you sign in again.");
        return QStringLiteral("Your saves stay safe. Sign in again any time to pick up where you left off.");
    case Kind::deleteAccount:
        return QStringLiteral(
            "We’ll delete your saves and projects after 30 days. Sign in again before then to keep them.");
    }
    return {};
}

QString RouterConfirm::button() const
{
    switch (m_kind) {
    case Kind::deleteSave: return QStringLiteral("Delete");
    case Kind::deleteProject: return QStringLiteral("Delete project");
    case Kind::leaveProject: return QStringLiteral("Leave");
    case Kind::removeMember: return QStringLiteral("Remove");
    case Kind::turnOffLink: return QStringLiteral("Turn off");
    case Kind::signOut: return QStringLiteral("Sign out");
    case Kind::deleteAccount: return QStringLiteral("Delete");
    }
    return {};
}

// ---- Router --------------------------------------------------------------

namespace {

template<typename T> std::optional<T> gadgetFrom(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<T>())
        return value.value<T>();
    return std::nullopt;
}

template<typename T> QVariant gadgetValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

Router::Router(QObject *parent)
    : QObject(parent)
{ }

template<typename T> void Router::assign(T &field, const T &value, void (Router::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

void Router::setTab(Tab tab)
{
    assign(m_tab, tab, &Router::tabChanged);
}
QString Router::tabName() const
{
    return RouterTabs::rawValue(m_tab);
}

void Router::setTabName(const QString &raw)
{
    if (const std::optional<Tab> tab = RouterTabs::fromRawValue(raw))
        setTab(*tab);
}

void Router::setProjectId(const QString &id)
{
    assign(m_projectId, id, &Router::projectIdChanged);
}
void Router::setInspected(const QString &id)
{
    assign(m_inspected, id, &Router::inspectedChanged);
}
void Router::setInspectedFrom(const QString &id)
{
    assign(m_inspectedFrom, id, &Router::inspectedFromChanged);
}
void Router::setSheet(const std::optional<Sheet> &sheet)
{
    assign(m_sheet, sheet, &Router::sheetChanged);
}
QVariant Router::sheetValue() const
{
    return gadgetValue(m_sheet);
}
void Router::setSheetValue(const QVariant &value)
{
    setSheet(gadgetFrom<Sheet>(value));
}
void Router::setConfirm(const std::optional<Confirm> &confirm)
{
    assign(m_confirm, confirm, &Router::confirmChanged);
}
QVariant Router::confirmValue() const
{
    return gadgetValue(m_confirm);
}
void Router::setConfirmValue(const QVariant &value)
{
    setConfirm(gadgetFrom<Confirm>(value));
}
void Router::setSearchProjectId(const QString &id)
{
    assign(m_searchProjectId, id, &Router::searchProjectIdChanged);
}
void Router::setSearchFocus(int focus)
{
    assign(m_searchFocus, focus, &Router::searchFocusChanged);
}
void Router::setPendingLink(const std::optional<DeepLink> &link)
{
    assign(m_pendingLink, link, &Router::pendingLinkChanged);
}
void Router::setLookingAt(const QUrl &url)
{
    assign(m_lookingAt, url, &Router::lookingAtChanged);
}

std::optional<DeepLink> Router::takePendingLink()
{
    std::optional<DeepLink> link = m_pendingLink;
    setPendingLink(std::nullopt);
    return link;
}

void Router::go(Tab tab)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (tab == Tab::search)
        setSearchFocus(m_searchFocus + 1);
    setTab(tab);
}

void Router::go(const QString &tab)
{
    if (const std::optional<Tab> value = RouterTabs::fromRawValue(tab))
        go(*value);
}

void Router::showProject(const QString &projectId)
{
    Q_ASSERT(QThread::currentThread() == thread());
    setSheet(std::nullopt);
    setProjectId(projectId);
    setTab(Tab::projects);
}

void Router::inspect(const QString &saveId, const QString &fromProjectId)
{
    Q_ASSERT(QThread::currentThread() == thread());
    setInspectedFrom(fromProjectId);
    setInspected(saveId);
}

void Router::closeInspector()
{
    Q_ASSERT(QThread::currentThread() == thread());
    setInspected(QString());
}

#include "moc_Router.cpp"
