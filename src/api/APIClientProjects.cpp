// Projects, invites, the account, the digest and search. Every call sends the
// session's access token.

#include "api/APIClient.h"

#include "api/Digest.h"
#include "api/Invite.h"
#include "api/Page.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/SearchResult.h"
#include "api/User.h"

namespace {

// The body prepick sends, a JSON object with the single key "name".
struct PrepickBody
{
    QString name;

    static constexpr auto jsonFields() { return std::tuple{json::field("name", &PrepickBody::name)}; }
};

// The answer of prepick: the saves to put into a project of that name.
struct PrepickAnswer
{
    QStringList saveIds;

    static constexpr auto jsonFields() { return std::tuple{json::field("saveIds", &PrepickAnswer::saveIds)}; }
};

// The answer of digestOpened: when the digest was marked opened, if the service says.
struct OpenedAnswer
{
    std::optional<QDateTime> openedAt;

    static constexpr auto jsonFields() { return std::tuple{json::field("openedAt", &OpenedAnswer::openedAt)}; }
};

// Builds the query of a paged request. The limit is written as decimal text without a range check,
// and the cursor is added only when present: a limit of 20 with no cursor gives just limit=20. An
// empty but present cursor is still sent.
QList<QueryItem> pageQuery(qint64 limit, const std::optional<QString> &cursor)
{
    QList<QueryItem> query{{QStringLiteral("limit"), QString::number(limit)}};
    if (cursor)
        query.append({QStringLiteral("cursor"), *cursor});
    return query;
}

} // namespace

// The list arrives wrapped in an object, so then() takes the decoded Items and passes on its list
// alone. The lambda receives the answer by value and can therefore move the list out.
QCoro::Task<QList<Project>> APIClient::projects() const
{
    return then(send<Items<Project>>(HTTPMethod::Get, APIPath("v1/projects"), {}, noBody, true),
                [](Items<Project> answer) { return std::move(answer.items); });
}

// The id is added with operator/, so "a/b" stays one segment and is encoded as a%2Fb. The limit
// and cursor go into the query through pageQuery.
QCoro::Task<ProjectDetail> APIClient::project(QString id, qint64 limit, std::optional<QString> cursor) const
{
    return send<ProjectDetail>(HTTPMethod::Get, APIPath("v1/projects") / id, pageQuery(limit, cursor), noBody, true);
}

// Not a coroutine itself: it hands back the task of send, and its parameters are gone before a
// later answer arrives. The project is moved on and must not be used here afterwards.
QCoro::Task<Project> APIClient::createProject(NewProject project) const
{
    return send<Project>(HTTPMethod::Post, APIPath("v1/projects"), {}, std::move(project), true);
}

QCoro::Task<Project> APIClient::patchProject(QString id, ProjectPatch patch) const
{
    return send<Project>(HTTPMethod::Patch, APIPath("v1/projects") / id, {}, std::move(patch), true);
}

// The caller only learns that the call ended: the answer is read as Empty, and discard turns the
// task into one without a value.
QCoro::Task<> APIClient::deleteProject(QString id) const
{
    return discard(send<Empty>(HTTPMethod::Delete, APIPath("v1/projects") / id, {}, noBody, true));
}

QCoro::Task<QList<Suggestion>> APIClient::suggestions() const
{
    return then(send<Items<Suggestion>>(HTTPMethod::Get, APIPath("v1/projects/suggestions"), {}, noBody, true),
                [](Items<Suggestion> answer) { return std::move(answer.items); });
}

QCoro::Task<QStringList> APIClient::prepick(QString name) const
{
    const PrepickBody body{name};
    return then(send<PrepickAnswer>(HTTPMethod::Post, APIPath("v1/projects/prepick"), {}, body, true),
                [](PrepickAnswer answer) { return std::move(answer.saveIds); });
}

QCoro::Task<Invite> APIClient::invite(QString projectId) const
{
    return send<Invite>(HTTPMethod::Post, APIPath("v1/projects") / projectId / "invite", {}, noBody, true);
}

// Uses the same path as invite(); only the HTTP method tells the two apart.
QCoro::Task<> APIClient::revokeInvite(QString projectId) const
{
    return discard(send<Empty>(HTTPMethod::Delete, APIPath("v1/projects") / projectId / "invite", {}, noBody, true));
}

QCoro::Task<InvitePreview> APIClient::invitePreview(QString token) const
{
    return send<InvitePreview>(HTTPMethod::Get, APIPath("v1/invites") / token, {}, noBody, true);
}

// The token is one whole segment, so a "/" inside it cannot shift the "accept" that follows.
QCoro::Task<InviteAccepted> APIClient::acceptInvite(QString token) const
{
    return send<InviteAccepted>(HTTPMethod::Post, APIPath("v1/invites") / token / "accept", {}, noBody, true);
}

// The project comes first and the user second; both are plain strings, so swapped arguments would
// still compile. An empty userId leaves an empty segment, which APIPath::isSafe rejects.
QCoro::Task<> APIClient::removeMember(QString projectId, QString userId) const
{
    return discard(
        send<Empty>(HTTPMethod::Delete, APIPath("v1/projects") / projectId / "members" / userId, {}, noBody, true));
}

QCoro::Task<Me> APIClient::me() const
{
    return send<Me>(HTTPMethod::Get, APIPath("v1/me"), {}, noBody, true);
}

// The answer is a User, while me() reads the same path as a Me.
QCoro::Task<User> APIClient::patchMe(MePatch patch) const
{
    return send<User>(HTTPMethod::Patch, APIPath("v1/me"), {}, std::move(patch), true);
}

QCoro::Task<Today> APIClient::today(qint64 days) const
{
    return send<Today>(HTTPMethod::Get, APIPath("v1/me/today"), {{QStringLiteral("days"), QString::number(days)}},
                       noBody, true);
}

QCoro::Task<DigestCurrent> APIClient::digestCurrent() const
{
    return send<DigestCurrent>(HTTPMethod::Get, APIPath("v1/digest/current"), {}, noBody, true);
}

// An empty optional means the service answered without a time; it does not signal a failure.
QCoro::Task<std::optional<QDateTime>> APIClient::digestOpened() const
{
    return then(send<OpenedAnswer>(HTTPMethod::Post, APIPath("v1/digest/current/opened"), {}, noBody, true),
                [](OpenedAnswer answer) { return std::move(answer.openedAt); });
}

// The text and limit are always sent, even when the text is empty; the two filters only when
// present. Searching "tea" in project "p1" with limit 10 and no intent gives q=tea, limit=10,
// projectId=p1.
QCoro::Task<SearchResult> APIClient::search(QString q, std::optional<Intent> intent, std::optional<QString> projectId,
                                            qint64 limit) const
{
    QList<QueryItem> query{{QStringLiteral("q"), q}, {QStringLiteral("limit"), QString::number(limit)}};
    if (intent)
        query.append({QStringLiteral("intent"), intent->rawValue()});
    if (projectId)
        query.append({QStringLiteral("projectId"), *projectId});
    return send<SearchResult>(HTTPMethod::Get, APIPath("v1/search"), std::move(query), noBody, true);
}
