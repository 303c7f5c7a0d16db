/*
 * Backs a project's share sheet by deriving its texts, flags and lists from the store and from the
 * one invite held in m_invite. Nothing derived is cached: store signals and load() emit changed(),
 * and the getters compute their values again. open(), retry() and revoked() all go through load(),
 * which fetches the invite for an owner. The getters build on each other, with project() and
 * shownMembers() at the bottom and shareUrl() and isFull() deciding whether a link can be handed
 * on. The destructive actions just set a confirmation on the router.
 */
#include "app/sheets/qml/ShareProjectModel.h"

#include "api/APIClient.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "services/LurraServices.h"
#include "ui/Phrases.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString owner = u"owner"_s;
constexpr int avatarCount = 5;
// Stands in for the member limit until an invite brings the real one.
constexpr qint64 defaultLimit = 5;

// A project without a role counts as the person's own.
bool ownerRole(const std::optional<QString> &role)
{
    return role.value_or(owner) == owner;
}

// A name on one line: every line break and other control character becomes a
// space, so that it cannot start a new header or line of its own.
QString oneLine(const QString &text)
{
    // A run of such characters becomes one space, and simplified() then trims the ends and joins
    // repeated spaces: "Trip\r\nBcc" turns into "Trip Bcc".
    static const QRegularExpression controls(u"[\\x{0}-\\x{1f}\\x{7f}-\\x{9f}\\x{2028}\\x{2029}]+"_s);
    return QString(text).replace(controls, u" "_s).simplified();
}

QString encoded(const QString &text)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(text));
}

} // namespace

ShareProjectModel::ShareProjectModel(Parts parts, QString projectId, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_projectId(std::move(projectId))
{
    LibraryStore &store = m_parts.model.store();
    for (auto signal : {&LibraryStore::projectsChanged, &LibraryStore::projectPagesChanged, &LibraryStore::meChanged,
                        &LibraryStore::userIdChanged})
        connect(&store, signal, this, &ShareProjectModel::changed);
    connect(&store, &LibraryStore::projectPageChanged, this, &ShareProjectModel::changed);
    connect(&m_parts.actions, &AppActions::inviteRevokedChanged, this, &ShareProjectModel::revoked);
}

// The project on a loaded page comes before the store's own lookup, which is the fallback when
// there is no page or the page has no project yet.
std::optional<Project> ShareProjectModel::project() const
{
    const LibraryStore &store = m_parts.model.store();
    if (const ProjectPage *page = store.projectPages().find(m_projectId); page && page->project)
        return page->project;
    return store.project(m_projectId);
}

std::optional<QString> ShareProjectModel::userId() const
{
    return m_parts.model.store().userId();
}

// Without a member list the person stands alone as the owner, so the result has at least one entry
// unless the project itself carries an empty list. The id "me" is used when the store has no user
// id.
QList<ProjectMember> ShareProjectModel::shownMembers() const
{
    const std::optional<Project> p = project();
    if (p && p->members)
        return *p->members;
    const std::optional<Me> &me = m_parts.model.store().me();
    ProjectMember self;
    self.id = userId().value_or(u"me"_s);
    self.name = me && !me->user.name.isEmpty() ? me->user.name : u"You"_s;
    self.role = owner;
    return {self};
}

// True also without a project, so callers that act on the project check for it separately.
bool ShareProjectModel::isOwner() const
{
    const std::optional<Project> p = project();
    return !p || ownerRole(p->role);
}

qint64 ShareProjectModel::memberLimit() const
{
    return m_invite ? m_invite->memberLimit : defaultLimit;
}

// Owners take no seat. With the default limit of 5, an owner and four members leave room, while an
// owner and five members are full.
bool ShareProjectModel::isFull() const
{
    const QList<ProjectMember> members = shownMembers();
    const auto others
        = std::count_if(members.begin(), members.end(), [](const ProjectMember &m) { return m.role != owner; });
    return others >= memberLimit();
}

QString ShareProjectModel::projectName() const
{
    const std::optional<Project> p = project();
    return p ? p->name : QString();
}

QString ShareProjectModel::heading() const
{
    return projectShown() ? u"Plan "_s + projectName() + u" together"_s : QString();
}

// Names the first owner in the list, or "the owner" when the list has none.
QString ShareProjectModel::memberText() const
{
    QString name = u"the owner"_s;
    for (const ProjectMember &m : shownMembers()) {
        if (m.role == owner) {
            name = Phrases::firstName(m.name);
            break;
        }
    }
    return u"Shared by "_s + name + u". Everyone here sees what’s saved to it, adds their own and checks things off."_s;
}

QString ShareProjectModel::leaveLabel() const
{
    return u"Leave "_s + projectName();
}

// The link counts only when the project is known and the invite's address parses strictly and
// passes isWebLink(). Copying and e-mailing both start here, so neither can hand on an address
// that fails these checks.
std::optional<QUrl> ShareProjectModel::shareUrl() const
{
    if (!m_invite || !projectShown())
        return std::nullopt;
    const QUrl url(m_invite->url, QUrl::StrictMode);
    if (!url.isValid() || !isWebLink(url))
        return std::nullopt;
    return url;
}

// Full comes first, so a link that is already held is not offered once the seats are taken.
// "waiting" covers a link that failed or is unusable as well as one still loading.
QString ShareProjectModel::shareState() const
{
    if (isFull())
        return u"full"_s;
    return shareUrl() ? u"share"_s : u"waiting"_s;
}

bool ShareProjectModel::linkLineShown() const
{
    return m_invite && projectShown() && !isFull();
}

QString ShareProjectModel::linkLineText() const
{
    QString day = u"soon"_s;
    if (m_invite && m_invite->expiresAt) {
        const Calendar cal = calendar();
        day = Dates::shortDay(Dates::ymd(*m_invite->expiresAt, cal), now(), cal);
    }
    return u"Link works until "_s + day + u" · "_s;
}

// While the link line stands, a failed later request stays unmentioned, because load() keeps the
// earlier invite.
bool ShareProjectModel::failureShown() const
{
    return !linkLineShown() && m_linkFailed;
}

// The limit leaves out the owner, hence the added one: an owner and two members under a limit of 5
// read "3 of 6".
QString ShareProjectModel::countText() const
{
    return QString::number(shownMembers().size()) + u" of "_s + QString::number(memberLimit() + 1);
}

QVariantList ShareProjectModel::avatars() const
{
    const std::optional<QString> me = userId();
    QVariantList out;
    const QList<ProjectMember> members = shownMembers();
    for (qsizetype i = 0; i < members.size() && i < avatarCount; ++i) {
        const ProjectMember &m = members.at(i);
        out.append(QVariantMap{{u"id"_s, m.id}, {u"name"_s, m.name}, {u"me"_s, me && *me == m.id}});
    }
    return out;
}

QVariantList ShareProjectModel::people() const
{
    const std::optional<QString> me = userId();
    const std::optional<Project> p = project();
    // isOwner() is true without a project, so the project is tested too; otherwise rows could be
    // marked removable with nothing to remove from.
    const bool manage = p && isOwner();
    const Calendar cal = calendar();
    // Read once, so that all rows measure their joining day against the same moment.
    const QDateTime at = now();
    const QList<ProjectMember> members = shownMembers();
    QVariantList out;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const ProjectMember &m = members.at(i);
        const bool self = me && *me == m.id;
        const QString name = self ? (m.name.isEmpty() ? u"You"_s : m.name) + u" (you)"_s : m.name;
        QString second = u"Owner"_s;
        if (m.role != owner)
            second = u"Joined "_s + (m.joinedAt ? Dates::shortDay(Dates::ymd(*m.joinedAt, cal), at, cal) : QString());
        out.append(QVariantMap{{u"id"_s, m.id},
                               {u"name"_s, m.name},
                               {u"me"_s, self},
                               {u"nameLine"_s, name},
                               {u"secondLine"_s, second},
                               {u"removable"_s, manage && m.role != owner},
                               {u"removeLabel"_s, u"Remove "_s + m.name},
                               {u"divider"_s, i + 1 < members.size()}});
    }
    return out;
}

// Both fields are percent-encoded before they enter the query, so that a character such as & in
// the project name cannot split it: "Tea & Cake" becomes "Tea%20%26%20Cake". The name goes through
// oneLine() first, which leaves the \r\n pairs written here as the body's only line breaks.
QUrl ShareProjectModel::mailLink(const QString &name, const QUrl &url)
{
    const QString shown = oneLine(name);
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, encoded(u"Join "_s + shown + u" on Lurra"_s));
    query.addQueryItem(
        u"body"_s, encoded(u"Plan “"_s + shown + u"” with me on Lurra\r\n\r\n"_s + url.toString(QUrl::FullyEncoded)));
    QUrl mail(u"mailto:"_s);
    mail.setQuery(query);
    return mail;
}

// Repeated calls do nothing; later requests come through retry() or revoked().
void ShareProjectModel::open()
{
    if (m_opened)
        return;
    m_opened = true;
    load();
}

void ShareProjectModel::retry()
{
    load();
}

// The old invite is dropped and announced before the new request starts, so the sheet stops
// offering a link that was turned off while load() waits.
void ShareProjectModel::revoked()
{
    m_invite.reset();
    Q_EMIT changed();
    load();
}

QCoro::Task<> ShareProjectModel::load()
{
    // The model may be destroyed while the coroutine is suspended, so self is tested after the
    // waits before any member is touched.
    QPointer<ShareProjectModel> self(this);
    LibraryStore &store = m_parts.model.store();
    try {
        co_await store.loadMe(false);
        co_await store.loadProject(m_projectId, false);
    } catch (const std::exception &) {
        // The store shows its own failures; the project may still be held.
    }
    if (!self)
        co_return;
    // Only an owner asks for a link. The role is read after loading, and a return here leaves the
    // link state as it was.
    const std::optional<Project> p = store.project(m_projectId);
    if (!p || !ownerRole(p->role))
        co_return;

    // The number is taken just before the fetch, not when load() is called, so overlapping calls
    // rank by when they get this far.
    const int request = ++m_request;
    m_loadingLink = true;
    Q_EMIT changed();
    std::optional<Invite> answer;
    try {
        if (m_parts.fetchInvite)
            answer = co_await m_parts.fetchInvite(m_projectId);
        else
            answer = co_await m_parts.model.services().api.invite(m_projectId);
    } catch (const std::exception &) {
        // Shown as the failure line; the error may name the link, so it goes no further.
    }
    // A superseded request leaves the flags alone too, since m_loadingLink now belongs to the
    // newer one.
    if (!self || request != m_request)
        co_return;
    // On failure the invite already held is kept.
    if (answer)
        m_invite = std::move(answer);
    // Still correct after the move: a moved-from std::optional keeps its engaged state, so answer
    // is empty only when the fetch threw.
    m_linkFailed = !answer;
    m_loadingLink = false;
    Q_EMIT changed();
}

void ShareProjectModel::close()
{
    // Closes this sheet, never one that has replaced it meanwhile.
    if (m_parts.router.sheet() == RouterSheet::share(m_projectId))
        m_parts.router.setSheet(std::nullopt);
}

void ShareProjectModel::turnOff()
{
    if (const std::optional<Project> p = project(); p && linkLineShown())
        m_parts.router.setConfirm(RouterConfirm::turnOffLink(p->id));
}

// An owner cannot leave. The confirmation is set first and the sheet closed after it; both use
// this model's own project.
void ShareProjectModel::leave()
{
    const std::optional<Project> p = project();
    if (!p || isOwner())
        return;
    m_parts.router.setConfirm(RouterConfirm::leaveProject(p->id, p->name));
    close();
}

// The id is looked up among the members shown, so an unknown id or an owner's id asks for nothing.
void ShareProjectModel::remove(const QString &memberId)
{
    const std::optional<Project> p = project();
    if (!p || !isOwner())
        return;
    for (const ProjectMember &m : shownMembers()) {
        if (m.id == memberId && m.role != owner) {
            m_parts.router.setConfirm(RouterConfirm::removeMember(p->id, m, p->name));
            return;
        }
    }
}

// A full project gives out no link even when one is held, the same rule shareState() shows.
bool ShareProjectModel::copyLink()
{
    const std::optional<QUrl> url = shareUrl();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!url || isFull() || !clipboard)
        return false;
    clipboard->setText(url->toString(QUrl::FullyEncoded));
    m_parts.actions.toaster().show(u"Link copied"_s);
    return true;
}

void ShareProjectModel::emailLink()
{
    const std::optional<QUrl> url = shareUrl();
    if (!url || isFull())
        return;
    // An opener given in the parts takes the place of the desktop's.
    LinkOpener &opener = m_parts.opener ? *m_parts.opener : LinkOpener::desktop();
    opener.open(mailLink(projectName(), *url));
}

QDateTime ShareProjectModel::now() const
{
    return m_parts.now ? m_parts.now() : m_parts.model.store().now();
}

Calendar ShareProjectModel::calendar() const
{
    return m_parts.calendar ? m_parts.calendar() : Dates::calendar();
}

#include "moc_ShareProjectModel.cpp"
