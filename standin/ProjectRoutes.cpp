// Projects, suggestions, invites and membership.
#include "Failure.h"
#include "Reader.h"
#include "Service.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

// Counts the owner too, since createProject gives the owner a members row: four others can join.
constexpr int kMemberLimit = 5;
// Seven days, 604,800,000 ms.
constexpr qint64 kInviteLifetimeMs = 7LL * 24 * 3600 * 1000;
constexpr char kWebOrigin[] = "https://lurra.app";

QString toneOf(const Body &body)
{
    const QString tone = body.string(QStringLiteral("tone"));
    if (!kTones.contains(tone))
        invalid(QStringLiteral("tone"), QStringLiteral("tone must be one of ") + kTones.join(QStringLiteral(", ")));
    return tone;
}

// Lower-cases and splits at whatever is neither a letter nor a digit, then drops words under three
// characters. "Trip to Rome, 2030" gives trip, rome and 2030; "to" is too short to say anything
// about the subject.
QSet<QString> wordsOf(const QString &text)
{
    QSet<QString> words;
    for (const QString &w :
         text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), Qt::SkipEmptyParts))
        if (w.size() >= 3)
            words.insert(w);
    return words;
}

} // namespace

Reply Service::projects(Request &r)
{
    QJsonArray items;
    // Joining members covers owned and shared projects alike, because owners have a members row as
    // well. The id breaks ties between equal creation times, which keeps the order stable.
    const auto rows = m_db.all(QStringLiteral("SELECT p.id FROM projects p JOIN members m ON m.project_id = p.id"
                                              " WHERE m.user_id = ? ORDER BY p.created_at DESC, p.id DESC"),
                               {r.userId});
    for (const QVariantMap &row : rows)
        items.append(projectJson(row.value(QStringLiteral("id")).toString(), r.userId));
    return json({{QStringLiteral("items"), items}});
}

Reply Service::project(Request &r)
{
    // Runs before the saves are read, so whatever it changes in them already shows in this answer.
    finishDueJobs(r.userId);
    const QString id = memberProject(r.params[0], r.userId).value(QStringLiteral("id")).toString();
    QJsonObject detail = projectJson(id, r.userId);
    detail.remove(QStringLiteral("saves")); // the count is acted + left here; "saves" is the page
    QJsonArray upNext;
    // "when_at IS NULL" is 0 for dated saves and 1 for undated ones, so dated saves come first,
    // earliest at the top. Without it SQLite would sort the nulls to the front.
    const auto next = m_db.all(QStringLiteral("SELECT * FROM saves WHERE project_id = ? AND archived_at IS NULL"
                                              " AND outcome IS NULL AND status = 'ready'"
                                              " ORDER BY when_at IS NULL, when_at, created_at LIMIT 3"),
                               {id});
    for (const QVariantMap &save : next)
        upNext.append(saveJson(save));
    detail.insert(QStringLiteral("upNext"), upNext);
    detail.insert(QStringLiteral("saves"), pageJson(QStringLiteral("project_id = ? AND archived_at IS NULL"), {id}, r));
    return json(detail);
}

// Keeps the two due columns in step: due_at is the instant and due the calendar day of that
// instant in the user's zone. At two hours ahead of UTC, 23:30 UTC on 9 March is stored as the day
// 10 March. field is the key the client sent, used for the error. updated_at is left to the
// caller.
void Service::setDue(const QString &projectId, const QString &userId, const QString &text, const QString &field)
{
    const QTimeZone zone = zoneOf(userId);
    const std::optional<qint64> at = parseMoment(text, zone);
    // Throws before the UPDATE, so unreadable text leaves the old due date in place.
    if (!at)
        invalid(field, field + QStringLiteral(" must be a day (year-month-day) or a date and time"));
    m_db.exec(QStringLiteral("UPDATE projects SET due = ?, due_at = ? WHERE id = ?"),
              {QDateTime::fromMSecsSinceEpoch(*at, zone).date().toString(Qt::ISODate), *at, projectId});
}

Reply Service::createProject(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString name = body.text(QStringLiteral("name"), 80);
    const QString tone = toneOf(body);
    const std::optional<QString> dueAt = body.optString(QStringLiteral("dueAt"));
    const QStringList saveIds = body.optStrings(QStringLiteral("saveIds")).value_or(QStringList());
    // Being able to see a save is not enough to move it: its user_id must be the caller's. The
    // loop ends before the first INSERT, so a refusal here leaves no half-made project behind.
    for (const QString &saveId : saveIds)
        if (visibleSave(saveId, r.userId).value(QStringLiteral("user_id")).toString() != r.userId)
            forbidden(QStringLiteral("Only the person who saved it can move it"));
    const QString id = tokens::newId('p');
    const qint64 now = nowMs();
    // The project row has to come first, because members.project_id refers to it and foreign keys
    // are enforced.
    m_db.exec(QStringLiteral("INSERT INTO projects (id, owner_id, name, tone, created_at, updated_at)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              {id, r.userId, name, tone, now, now});
    m_db.exec(QStringLiteral("INSERT INTO members (project_id, user_id, role, joined_at) VALUES (?, ?, 'owner', ?)"),
              {id, r.userId, now});
    // setDue updates an existing row, so it can only run after the INSERT.
    if (dueAt)
        setDue(id, r.userId, *dueAt, QStringLiteral("dueAt"));
    // A save has one project_id, so a save that was in another project is moved, not copied.
    for (const QString &saveId : saveIds)
        m_db.exec(QStringLiteral("UPDATE saves SET project_id = ?, updated_at = ? WHERE id = ?"), {id, now, saveId});
    return json(projectJson(id, r.userId), 201);
}

Reply Service::patchProject(Request &r)
{
    const QString id = ownedProject(r.params[0], r.userId).value(QStringLiteral("id")).toString();
    const Body body = Body::parse(r.body, true);
    // contains, not has: a null name then reaches text and is answered with a 400 instead of being
    // ignored. The same goes for tone.
    if (body.contains(QStringLiteral("name")))
        m_db.exec(QStringLiteral("UPDATE projects SET name = ? WHERE id = ?"),
                  {body.text(QStringLiteral("name"), 80), id});
    if (body.contains(QStringLiteral("tone")))
        m_db.exec(QStringLiteral("UPDATE projects SET tone = ? WHERE id = ?"), {toneOf(body), id});
    // Both keys are read before either is used, so a wrong type in one is refused even when the
    // other decides.
    const Body::Tri due = body.tri(QStringLiteral("due"));
    const Body::Tri dueAt = body.tri(QStringLiteral("dueAt"));
    // A set value beats a null, and dueAt beats due. With due null and dueAt a date, the date is
    // stored; the columns are cleared only when neither key holds a string and at least one is
    // null. If both are absent the due date stays as it was.
    if (dueAt.state == Body::Tri::Set)
        setDue(id, r.userId, dueAt.value, QStringLiteral("dueAt"));
    else if (due.state == Body::Tri::Set)
        setDue(id, r.userId, due.value, QStringLiteral("due"));
    else if (due.state == Body::Tri::Null || dueAt.state == Body::Tri::Null)
        m_db.exec(QStringLiteral("UPDATE projects SET due = NULL, due_at = NULL WHERE id = ?"), {id});
    m_db.exec(QStringLiteral("UPDATE projects SET updated_at = ? WHERE id = ?"), {nowMs(), id});
    return json(projectJson(id, r.userId));
}

Reply Service::deleteProject(Request &r)
{
    const QString id = ownedProject(r.params[0], r.userId).value(QStringLiteral("id")).toString();
    // Everyone's saves go back to their own library.
    m_db.exec(QStringLiteral("UPDATE saves SET project_id = NULL WHERE project_id = ?"), {id});
    // The ON DELETE CASCADE rules remove the project's members and invites along with it.
    m_db.exec(QStringLiteral("DELETE FROM projects WHERE id = ?"), {id});
    return noContent();
}

// Unsorted saves grouped by what they are for, as projects the person could start.
Reply Service::suggestions(Request &r)
{
    // One kind of suggestion. intent must equal the text stored in saves.intent exactly, name is
    // the proposed project name, and summary is the phrase that follows the number.
    struct Group
    {
        const char *intent;
        const char *name;
        const char *summary;
    };
    static const Group groups[] = {{"Visit", "Places to visit", "places you want to go"},
                                   {"Buy", "Things to buy", "things you want to buy"},
                                   {"Try", "Things to try", "things you want to try"},
                                   {"Inspire", "Ideas", "ideas you kept"}};
    QJsonArray items;
    for (const Group &g : groups) {
        const auto rows = m_db.all(QStringLiteral("SELECT id FROM saves WHERE user_id = ? AND project_id IS NULL"
                                                  " AND archived_at IS NULL AND intent = ? ORDER BY created_at DESC"),
                                   {r.userId, QString::fromLatin1(g.intent)});
        // One save is not enough for a project. With three "Visit" saves the summary reads "3
        // places you want to go".
        if (rows.size() < 2)
            continue;
        QJsonArray ids;
        for (const QVariantMap &row : rows)
            ids.append(row.value(QStringLiteral("id")).toString());
        items.append(QJsonObject{
            {QStringLiteral("name"), QString::fromLatin1(g.name)},
            {QStringLiteral("saveIds"), ids},
            {QStringLiteral("summary"), QStringLiteral("%1 %2").arg(rows.size()).arg(QLatin1String(g.summary))},
            {QStringLiteral("count"), rows.size()}});
    }
    return json({{QStringLiteral("items"), items}});
}

// Unsorted saves that share a word with the name of a project being made.
Reply Service::prepick(Request &r)
{
    const Body body = Body::parse(r.body, true);
    // A name without a word of three or more characters, such as "NY", gives an empty set, and
    // nothing is picked.
    const QSet<QString> nameWords = wordsOf(body.string(QStringLiteral("name")));
    QJsonArray ids;
    const auto rows = m_db.all(QStringLiteral("SELECT id, title, why, meta, tags, url FROM saves WHERE user_id = ? AND"
                                              " project_id IS NULL AND archived_at IS NULL ORDER BY created_at DESC"),
                               {r.userId});
    for (const QVariantMap &row : rows) {
        const QString text
            = QStringList{row.value(QStringLiteral("title")).toString(), row.value(QStringLiteral("why")).toString(),
                          row.value(QStringLiteral("meta")).toString(), row.value(QStringLiteral("tags")).toString(),
                          row.value(QStringLiteral("url")).toString()}
                  .join(QLatin1Char(' '));
        // One shared whole word is enough, and there is no stemming: "lamp" does not match
        // "lamps". Rows come newest first, so the limit keeps the 12 newest matches.
        if (wordsOf(text).intersects(nameWords) && ids.size() < 12)
            ids.append(row.value(QStringLiteral("id")).toString());
    }
    return json({{QStringLiteral("saveIds"), ids}});
}

Reply Service::invite(Request &r)
{
    const QString id = ownedProject(r.params[0], r.userId).value(QStringLiteral("id")).toString();
    const qint64 now = nowMs();
    // An invite that is still open is handed out again, so repeated calls return the same link.
    // Its expiry is not extended.
    auto row = m_db.one(QStringLiteral("SELECT token, expires_at FROM invites WHERE project_id = ? AND"
                                       " revoked_at IS NULL AND expires_at > ? ORDER BY created_at DESC LIMIT 1"),
                        {id, now});
    if (!row) {
        const QString token = tokens::newSecret(18);
        m_db.exec(QStringLiteral("INSERT INTO invites (token, project_id, created_by, created_at, expires_at)"
                                 " VALUES (?, ?, ?, ?, ?)"),
                  {token, id, r.userId, now, now + kInviteLifetimeMs});
        // Gives the new invite the same two keys as the SELECT, so the reply below is built alike
        // in both cases.
        row = QVariantMap{{QStringLiteral("token"), token}, {QStringLiteral("expires_at"), now + kInviteLifetimeMs}};
    }
    const QString token = row->value(QStringLiteral("token")).toString();
    return json({{QStringLiteral("token"), token},
                 {QStringLiteral("url"), QLatin1String(kWebOrigin) + QStringLiteral("/i/") + token},
                 {QStringLiteral("expiresAt"), iso(row->value(QStringLiteral("expires_at")).toLongLong())},
                 {QStringLiteral("memberLimit"), kMemberLimit},
                 {QStringLiteral("members"),
                  m_db.count(QStringLiteral("SELECT COUNT(*) FROM members WHERE project_id = ?"), {id})}});
}

Reply Service::revokeInvite(Request &r)
{
    const QString id = ownedProject(r.params[0], r.userId).value(QStringLiteral("id")).toString();
    // Closes all of the project's unrevoked invites, including expired ones, and leaves earlier
    // revocation times alone. Calling it again changes nothing, and the next call to invite
    // creates a new token.
    m_db.exec(QStringLiteral("UPDATE invites SET revoked_at = ? WHERE project_id = ? AND revoked_at IS NULL"),
              {nowMs(), id});
    return noContent();
}

// Returns an invite that can still be used or throws a 404, so callers need no check of their own.
// An unknown and a revoked token get the same answer; only an expired one carries a reason, so the
// client can tell it apart.
QVariantMap Service::activeInvite(const QString &token)
{
    const auto row = m_db.one(QStringLiteral("SELECT * FROM invites WHERE token = ?"), {token});
    if (!row || !row->value(QStringLiteral("revoked_at")).isNull())
        notFound(QStringLiteral("That invite is no longer open"));
    // An invite expires at the very millisecond of expires_at, which agrees with the "expires_at >
    // ?" test in invite.
    if (row->value(QStringLiteral("expires_at")).toLongLong() <= nowMs())
        fail(404, QStringLiteral("NOT_FOUND"), QStringLiteral("That invite has expired"),
             {{QStringLiteral("reason"), QStringLiteral("expired")}});
    return *row;
}

Reply Service::invitePreview(Request &r)
{
    const QVariantMap invite = activeInvite(r.params[0]);
    const QString projectId = invite.value(QStringLiteral("project_id")).toString();
    const QJsonObject project = projectJson(projectId, r.userId);
    const QString role = roleIn(projectId, r.userId);
    const QJsonArray members = project.value(QStringLiteral("members")).toArray();
    // Someone already in the project sees their own role, even when it has no room left; "full" is
    // only for people who could otherwise join.
    QString status = role.isEmpty() ? QStringLiteral("open") : role;
    if (role.isEmpty() && members.size() >= kMemberLimit)
        status = QStringLiteral("full");
    QJsonObject previewProject{{QStringLiteral("id"), projectId}};
    // Copies named keys only, since the reader may not be a member yet. A key added to projectJson
    // stays out of the preview until it is listed here.
    for (const char *key : {"name", "tone", "tones", "due", "dueAt", "saves", "acted"})
        if (project.contains(QLatin1String(key)))
            previewProject.insert(QLatin1String(key), project.value(QLatin1String(key)));
    QJsonArray people;
    for (const QJsonValue &m : members)
        people.append(QJsonObject{{QStringLiteral("id"), m[QStringLiteral("id")]},
                                  {QStringLiteral("name"), m[QStringLiteral("name")]},
                                  {QStringLiteral("role"), m[QStringLiteral("role")]}});
    // created_by has no foreign key, so the lookup may find nobody; id and name are then empty
    // strings.
    const auto sender = m_db.one(QStringLiteral("SELECT id, name FROM users WHERE id = ?"),
                                 {invite.value(QStringLiteral("created_by"))});
    return json(
        {{QStringLiteral("status"), status},
         {QStringLiteral("project"), previewProject},
         {QStringLiteral("invitedBy"),
          QJsonObject{{QStringLiteral("id"), sender ? sender->value(QStringLiteral("id")).toString() : QString()},
                      {QStringLiteral("name"), sender ? sender->value(QStringLiteral("name")).toString() : QString()}}},
         {QStringLiteral("members"), people},
         {QStringLiteral("memberLimit"), kMemberLimit},
         {QStringLiteral("expiresAt"), iso(invite.value(QStringLiteral("expires_at")).toLongLong())}});
}

Reply Service::acceptInvite(Request &r)
{
    const QVariantMap invite = activeInvite(r.params[0]);
    const QString projectId = invite.value(QStringLiteral("project_id")).toString();
    bool joined = false;
    // Accepting twice does no harm: a member skips the limit and the INSERT and gets joined false.
    // The token is not used up, so several people can join with one link.
    if (roleIn(projectId, r.userId).isEmpty()) {
        // With four members the fifth still gets in; with five the next person gets the 409.
        if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM members WHERE project_id = ?"), {projectId})
            >= kMemberLimit)
            fail(409, QStringLiteral("CONFLICT"), QStringLiteral("This project is full"),
                 {{QStringLiteral("reason"), QStringLiteral("full")}, {QStringLiteral("memberLimit"), kMemberLimit}});
        m_db.exec(
            QStringLiteral("INSERT INTO members (project_id, user_id, role, joined_at) VALUES (?, ?, 'member', ?)"),
            {projectId, r.userId, nowMs()});
        joined = true;
    }
    return json({{QStringLiteral("joined"), joined}, {QStringLiteral("project"), projectJson(projectId, r.userId)}});
}

Reply Service::removeMember(Request &r)
{
    const QVariantMap project = memberProject(r.params[0], r.userId);
    const QString projectId = project.value(QStringLiteral("id")).toString();
    const QString target = r.params[1];
    const QString owner = project.value(QStringLiteral("owner_id")).toString();
    // Members can remove themselves, and the owner can remove others. This comes before the
    // membership check below, so a member asking about someone else gets the 403 whether or not
    // that person is in the project.
    if (target != r.userId && owner != r.userId)
        forbidden(QStringLiteral("Only the project’s owner can do that"));
    // Applies to the owner's own request as well, so a project keeps its owner until it is
    // deleted.
    if (target == owner)
        forbidden(QStringLiteral("The owner can’t leave their own project"));
    if (roleIn(projectId, target).isEmpty())
        notFound(QStringLiteral("That person isn’t in this project"));
    // The member's saves go back to their own library.
    m_db.exec(QStringLiteral("UPDATE saves SET project_id = NULL, updated_at = ? WHERE project_id = ? AND user_id = ?"),
              {nowMs(), projectId, target});
    // No foreign key links saves to members, so deleting this row alone would leave the person's
    // saves in the project; the UPDATE above detaches them.
    m_db.exec(QStringLiteral("DELETE FROM members WHERE project_id = ? AND user_id = ?"), {projectId, target});
    return noContent();
}
