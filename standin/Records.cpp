// The records the service answers, built from the store, and who may see what.
#include "Failure.h"
#include "Reader.h"
#include "Service.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLocale>

namespace {

// Leaves the key out when the column is NULL, so a client sees a missing field and not an empty
// string.
void putText(QJsonObject &o, const char *key, const QVariant &v)
{
    if (!v.isNull() && v.isValid())
        o.insert(QLatin1String(key), v.toString());
}

} // namespace

// Falls back to UTC both for an unknown user and for a stored name that Qt has no time zone for,
// so callers can use the result without checking it.
QTimeZone Service::zoneOf(const QString &userId)
{
    const auto row = m_db.one(QStringLiteral("SELECT timezone FROM users WHERE id = ?"), {userId});
    const QTimeZone zone(row ? row->value(QStringLiteral("timezone")).toString().toUtf8() : QByteArray());
    return zone.isValid() ? zone : QTimeZone::utc();
}

// Relies on notFound not returning, since u is dereferenced straight after it. The other lookups
// in this file follow the same pattern.
QJsonObject Service::userJson(const QString &userId)
{
    const auto u = m_db.one(QStringLiteral("SELECT * FROM users WHERE id = ?"), {userId});
    if (!u)
        notFound();
    // Month and year are taken in UTC and written with the C locale, so the text is English, like
    // "March 2024", whatever the server's locale or the user's own zone.
    const QDateTime joined
        = QDateTime::fromMSecsSinceEpoch(u->value(QStringLiteral("created_at")).toLongLong(), QTimeZone::utc());
    const auto flag = [&](const char *column) { return u->value(QLatin1String(column)).toInt() != 0; };
    QJsonObject user{
        {QStringLiteral("id"), userId},
        {QStringLiteral("name"), u->value(QStringLiteral("name")).toString()},
        {QStringLiteral("email"), u->value(QStringLiteral("email")).toString()},
        {QStringLiteral("joined"), QLocale::c().toString(joined, QStringLiteral("MMMM yyyy"))},
        {QStringLiteral("provider"), u->value(QStringLiteral("provider")).toString()},
        {QStringLiteral("timezone"), u->value(QStringLiteral("timezone")).toString()},
        {QStringLiteral("appearance"), u->value(QStringLiteral("appearance")).toString()},
        {QStringLiteral("prefs"),
         QJsonObject{{QStringLiteral("digestWeekday"), u->value(QStringLiteral("digest_weekday")).toInt()},
                     {QStringLiteral("digestHour"), u->value(QStringLiteral("digest_hour")).toInt()},
                     {QStringLiteral("nudges"), u->value(QStringLiteral("nudges")).toString()},
                     {QStringLiteral("notify"),
                      QJsonObject{{QStringLiteral("digest"), flag("n_digest")},
                                  {QStringLiteral("reminders"), flag("n_reminders")},
                                  {QStringLiteral("streak"), flag("n_streak")},
                                  {QStringLiteral("shared"), flag("n_shared")},
                                  {QStringLiteral("email"), flag("n_email")}}}}},
    };
    // The key is present only once onboarding has a time, so its absence tells a client that the
    // user has not finished it.
    if (!u->value(QStringLiteral("onboarded_at")).isNull())
        user.insert(QStringLiteral("onboardedAt"), iso(u->value(QStringLiteral("onboarded_at")).toLongLong()));
    return user;
}

// Groups the user's "yes" answers up to atMs by week and counts back over unbroken weeks. With
// answers this week and in the two before, weeks is 3. With none yet this week but some in the two
// before, weeks is 2 and atRisk is true. It goes by outcome_by, the person who answered, not by
// who made the save.
Service::Streak Service::streakOf(const QString &userId, qint64 atMs)
{
    const QTimeZone zone = zoneOf(userId);
    const qint64 week = 7LL * 24 * 3600 * 1000;
    QHash<qint64, int> perWeek;
    const auto rows = m_db.all(QStringLiteral("SELECT outcome_at FROM saves WHERE outcome_by = ? AND"
                                              " outcome = 'yes' AND outcome_at <= ?"),
                               {userId, atMs});
    // The keys must come from weekStart with the same zone as the lookups below, because the walk
    // back finds a week only by its exact start.
    for (const QVariantMap &row : rows)
        ++perWeek[weekStart(row.value(QStringLiteral("outcome_at")).toLongLong(), zone)];
    Streak s;
    const qint64 current = weekStart(atMs, zone);
    // Weeks are found by stepping a day into the previous week (zone changes
    // make weeks differ from 7 × 24 hours).
    const auto previous = [&](qint64 start) { return weekStart(start - 24 * 3600 * 1000, zone); };
    // value() gives 0 for a week that isn't in the hash and does not insert it.
    s.actedThisWeek = perWeek.value(current);
    s.actedLastWeek = perWeek.value(previous(current));
    s.doneThisWeek = s.actedThisWeek > 0;
    // An empty current week does not end the streak, because the user can still act in it;
    // counting then begins with the week before. The first week without an answer stops the walk.
    for (qint64 w = s.doneThisWeek ? current : previous(current); perWeek.value(w) > 0; w = previous(w))
        ++s.weeks;
    s.atRisk = !s.doneThisWeek && s.weeks > 0;
    // Seven days plus twelve hours lands around the middle of the next week's first day, even if a
    // clock change moved it by an hour, and weekStart brings it back to the exact boundary.
    s.weekEndsAt = weekStart(current + week + 12 * 3600 * 1000, zone);
    return s;
}

// The freeze values are constants and don't depend on the streak passed in.
QJsonObject Service::streakJson(const Streak &s)
{
    return {{QStringLiteral("weeks"), s.weeks},
            {QStringLiteral("doneThisWeek"), s.doneThisWeek},
            {QStringLiteral("atRisk"), s.atRisk},
            {QStringLiteral("weekEndsAt"), iso(s.weekEndsAt)},
            {QStringLiteral("freezes"), QJsonObject{{QStringLiteral("perMonth"), 1}, {QStringLiteral("left"), 1}}},
            {QStringLiteral("frozenLastWeek"), false}};
}

// The save counts go by who made the save, but the streak goes by who answered. A "yes" on another
// member's save therefore feeds this user's streak without raising actedOn. Projects counts
// memberships, owned or not.
QJsonObject Service::statsJson(const QString &userId)
{
    const Streak s = streakOf(userId, nowMs());
    return {
        {QStringLiteral("saves"),
         m_db.count(QStringLiteral("SELECT COUNT(*) FROM saves WHERE user_id = ? AND archived_at IS NULL"), {userId})},
        {QStringLiteral("actedOn"),
         m_db.count(QStringLiteral("SELECT COUNT(*) FROM saves WHERE user_id = ? AND archived_at IS NULL"
                                   " AND outcome = 'yes'"),
                    {userId})},
        {QStringLiteral("streakWeeks"), s.weeks},
        {QStringLiteral("projects"),
         m_db.count(QStringLiteral("SELECT COUNT(*) FROM members WHERE user_id = ?"), {userId})},
        {QStringLiteral("streak"), streakJson(s)},
    };
}

// Each unit is cut down, not rounded: 13 days reads "13 days ago", 14 days "2 weeks ago", 59 days
// "8 weeks ago" and 60 days "2 months ago". A creation time in the future counts as zero minutes.
// "yesterday" means 24 to 47 full hours, not the previous calendar day.
QString Service::savedAgo(qint64 createdAt) const
{
    const qint64 minutes = qMax<qint64>(0, (nowMs() - createdAt) / 60000);
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QStringLiteral("%1 min ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1 h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days == 1)
        return QStringLiteral("yesterday");
    if (days < 14)
        return QStringLiteral("%1 days ago").arg(days);
    if (days < 60)
        return QStringLiteral("%1 weeks ago").arg(days / 7);
    return QStringLiteral("%1 months ago").arg(days / 30);
}

// Needs a full row of saves. A column missing from the SELECT reads as an invalid QVariant, so its
// field would come out empty or vanish without an error. It does not check who is asking; that is
// up to the caller.
QJsonObject Service::saveJson(const QVariantMap &r)
{
    const auto v = [&](const char *column) { return r.value(QLatin1String(column)); };
    // The fields in this first block are present in every answer: NULL text becomes an empty
    // string, and tags that don't parse as JSON become an empty array.
    QJsonObject o{{QStringLiteral("id"), v("id").toString()},
                  {QStringLiteral("userId"), v("user_id").toString()},
                  {QStringLiteral("origin"), v("origin").toString()},
                  {QStringLiteral("title"), v("title").toString()},
                  {QStringLiteral("meta"), v("meta").toString()},
                  {QStringLiteral("kind"), v("kind").toString()},
                  {QStringLiteral("intent"), v("intent").toString()},
                  {QStringLiteral("intentSetByUser"), v("intent_set_by_user").toInt() != 0},
                  {QStringLiteral("tone"), v("tone").toString()},
                  {QStringLiteral("savedAgo"), savedAgo(v("created_at").toLongLong())},
                  {QStringLiteral("tags"), QJsonDocument::fromJson(v("tags").toByteArray()).array()},
                  {QStringLiteral("source"),
                   QJsonObject{{QStringLiteral("app"), v("source_app").toString()},
                               {QStringLiteral("handle"), v("source_handle").toString()}}},
                  {QStringLiteral("status"), v("status").toString()},
                  {QStringLiteral("createdAt"), iso(v("created_at").toLongLong())}};
    putText(o, "url", v("url"));
    putText(o, "why", v("why"));
    putText(o, "label", v("label"));
    if (!v("h").isNull())
        o.insert(QStringLiteral("h"), v("h").toDouble());
    putText(o, "projectId", v("project_id"));
    putText(o, "when", v("when_text"));
    putText(o, "outcome", v("outcome"));
    putText(o, "outcomeLabel", v("outcome_label"));
    putText(o, "price", v("price"));
    putText(o, "media", v("media"));
    putText(o, "extractedUrl", v("extracted_url"));
    putText(o, "sourceUrl", v("source_url"));
    putText(o, "caption", v("caption"));
    // Times are stored as milliseconds and sent through iso, under the second name of each pair; a
    // NULL time leaves its key out.
    for (const auto &[column, key] : {std::pair{"when_at", "whenAt"},
                                      {"remind_at", "remindAt"},
                                      {"outcome_at", "outcomeAt"},
                                      {"archived_at", "archivedAt"},
                                      {"updated_at", "updatedAt"}})
        if (!v(column).isNull())
            o.insert(QLatin1String(key), iso(v(column).toLongLong()));
    // A picture held in the images table wins over an outside image_url. Only the stored kind gets
    // the image object with its size; the other gives just imageUrl.
    if (!v("image_id").isNull()) {
        const QString url = m_origin + QStringLiteral("/media/") + v("image_id").toString();
        o.insert(QStringLiteral("imageUrl"), url);
        QJsonObject image{{QStringLiteral("url"), url}};
        if (!v("image_width").isNull())
            image.insert(QStringLiteral("width"), v("image_width").toLongLong());
        if (!v("image_height").isNull())
            image.insert(QStringLiteral("height"), v("image_height").toLongLong());
        o.insert(QStringLiteral("image"), image);
    } else {
        putText(o, "imageUrl", v("image_url"));
    }
    return o;
}

// Reads the row afresh, so an endpoint that has just written to a save answers with what is now
// stored. Callers check access before they come here.
QJsonObject Service::saveJson(const QString &saveId)
{
    const auto row = m_db.one(QStringLiteral("SELECT * FROM saves WHERE id = ?"), {saveId});
    if (!row)
        notFound(QStringLiteral("That save is gone"));
    return saveJson(*row);
}

// Archived saves count on neither side. A save answered "no" still counts as left: with five
// saves, two of them "yes" and one "no", acted is 2 and left is 3.
QJsonObject Service::progressOf(const QString &projectId)
{
    const qint64 saves = m_db.count(
        QStringLiteral("SELECT COUNT(*) FROM saves WHERE project_id = ? AND archived_at IS NULL"), {projectId});
    const qint64 acted = m_db.count(QStringLiteral("SELECT COUNT(*) FROM saves WHERE project_id = ? AND"
                                                   " archived_at IS NULL AND outcome = 'yes'"),
                                    {projectId});
    return {{QStringLiteral("id"), projectId},
            {QStringLiteral("saves"), saves},
            {QStringLiteral("acted"), acted},
            {QStringLiteral("left"), saves - acted}};
}

// viewerId only decides which role is reported; access to the project is not checked here, so
// callers do that first, for example with memberProject.
QJsonObject Service::projectJson(const QString &projectId, const QString &viewerId)
{
    const auto p = m_db.one(QStringLiteral("SELECT * FROM projects WHERE id = ?"), {projectId});
    if (!p)
        notFound(QStringLiteral("That project is gone"));
    const QJsonObject progress = progressOf(projectId);
    const qint64 saves = progress.value(QStringLiteral("saves")).toInteger();
    const qint64 acted = progress.value(QStringLiteral("acted")).toInteger();
    const QString tone = p->value(QStringLiteral("tone")).toString();
    // pct runs from 0 to 100 and is not rounded: one of three gives 33.33…. An empty project gives
    // 0, which also avoids dividing by zero.
    QJsonObject o{{QStringLiteral("id"), projectId},
                  {QStringLiteral("name"), p->value(QStringLiteral("name")).toString()},
                  {QStringLiteral("tone"), tone},
                  {QStringLiteral("tones"), QJsonArray::fromStringList(toneTrio(tone))},
                  {QStringLiteral("saves"), saves},
                  {QStringLiteral("acted"), acted},
                  {QStringLiteral("pct"), saves > 0 ? 100.0 * double(acted) / double(saves) : 0.0},
                  {QStringLiteral("left"), saves - acted},
                  {QStringLiteral("createdAt"), iso(p->value(QStringLiteral("created_at")).toLongLong())}};
    putText(o, "due", p->value(QStringLiteral("due")));
    if (!p->value(QStringLiteral("due_at")).isNull()) {
        const qint64 dueAt = p->value(QStringLiteral("due_at")).toLongLong();
        o.insert(QStringLiteral("dueAt"), iso(dueAt));
        // Both flags need something left to do, and they exclude each other. With one save left, a
        // project due yesterday is overdue, and one due in two days is urgent. Once everything is
        // acted on, both are false.
        const bool overdue = dueAt < nowMs() && saves - acted > 0;
        o.insert(QStringLiteral("overdue"), overdue);
        o.insert(QStringLiteral("urgent"), !overdue && saves - acted > 0 && dueAt - nowMs() < 3LL * 24 * 3600 * 1000);
    }
    if (nowMs() - p->value(QStringLiteral("created_at")).toLongLong() < 24LL * 3600 * 1000 && saves == 0)
        o.insert(QStringLiteral("hint"), QStringLiteral("new"));
    QJsonArray members;
    // The comparison with 'owner' yields 1 or 0, so sorting it in descending order puts the owner
    // first. The user id settles equal joining times, which keeps the order stable between calls.
    const auto rows = m_db.all(QStringLiteral("SELECT m.user_id, u.name, m.role, m.joined_at FROM members m"
                                              " JOIN users u ON u.id = m.user_id WHERE m.project_id = ?"
                                              " ORDER BY m.role = 'owner' DESC, m.joined_at, m.user_id"),
                               {projectId});
    for (const QVariantMap &m : rows) {
        members.append(
            QJsonObject{{QStringLiteral("id"), m.value(QStringLiteral("user_id")).toString()},
                        {QStringLiteral("name"), m.value(QStringLiteral("name")).toString()},
                        {QStringLiteral("role"), m.value(QStringLiteral("role")).toString()},
                        {QStringLiteral("joinedAt"), iso(m.value(QStringLiteral("joined_at")).toLongLong())}});
        // Someone who is not among the members gets an answer without a role key.
        if (m.value(QStringLiteral("user_id")).toString() == viewerId)
            o.insert(QStringLiteral("role"), m.value(QStringLiteral("role")).toString());
    }
    o.insert(QStringLiteral("shared"), members.size() > 1);
    o.insert(QStringLiteral("members"), members);
    return o;
}

// One page of saves, newest first. The cursor is the position of the last
// save of the previous page.
QJsonObject Service::pageJson(const QString &where, const QVariantList &binds, const Request &r)
{
    qint64 limit = 40;
    if (r.query.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        limit = r.query.queryItemValue(QStringLiteral("limit")).toLongLong(&ok);
        if (!ok || limit < 1 || limit > 200)
            invalid(QStringLiteral("limit"), QStringLiteral("limit must be a whole number from 1 to 200"));
    }
    // where goes into the SQL as it stands, so it must be built from fixed text, with the values
    // in binds. An OR at its top level needs parentheses, because the cursor condition is joined
    // on with AND. Values are bound by position: the caller's first, then the cursor's, then the
    // limit.
    QString sql = QStringLiteral("SELECT * FROM saves WHERE ") + where;
    QVariantList values = binds;
    if (r.query.hasQueryItem(QStringLiteral("cursor"))) {
        const QString cursor = r.query.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
        // Decoded, a cursor reads "created_at:id", for example "1700000000000:s1". Exactly two
        // parts are accepted, so ids must not contain a colon.
        const auto decoded = tokens::fromBase64url(cursor.toLatin1());
        const QList<QByteArray> parts = decoded ? decoded->split(':') : QList<QByteArray>();
        bool ok = parts.size() == 2;
        const qint64 createdAt = ok ? parts[0].toLongLong(&ok) : 0;
        if (!ok)
            invalid(QStringLiteral("cursor"), QStringLiteral("That cursor is not one of ours"));
        // This matches the sort order below. Without the id test, saves created in the same
        // millisecond would be lost when a page ends between them.
        sql += QStringLiteral(" AND (created_at < ? OR (created_at = ? AND id < ?))");
        values << createdAt << createdAt << QString::fromLatin1(parts[1]);
    }
    sql += QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT ?");
    // One extra row shows whether another page exists without a COUNT. With a limit of 40, row 41
    // is fetched but not sent; the cursor points at row 40, so row 41 opens the next page.
    values << limit + 1;
    const auto rows = m_db.all(sql, values);
    QJsonArray items;
    for (qsizetype i = 0; i < rows.size() && i < limit; ++i)
        items.append(saveJson(rows[i]));
    QJsonObject page{{QStringLiteral("items"), items}};
    if (rows.size() > limit) {
        const QVariantMap &last = rows[limit - 1];
        page.insert(QStringLiteral("nextCursor"),
                    QString::fromLatin1(
                        tokens::base64url(QByteArray::number(last.value(QStringLiteral("created_at")).toLongLong())
                                          + ':' + last.value(QStringLiteral("id")).toString().toLatin1())));
    }
    return page;
}

// An empty string means "not a member", and the access checks below use it as exactly that.
QString Service::roleIn(const QString &projectId, const QString &userId)
{
    const auto row = m_db.one(QStringLiteral("SELECT role FROM members WHERE project_id = ? AND user_id = ?"),
                              {projectId, userId});
    return row ? row->value(QStringLiteral("role")).toString() : QString();
}

// A save is seen by the one who made it and by the members of its project;
// to everyone else it does not exist.
QVariantMap Service::visibleSave(const QString &saveId, const QString &userId)
{
    const auto row = m_db.one(QStringLiteral("SELECT * FROM saves WHERE id = ?"), {saveId});
    // The maker passes without a membership lookup. A save outside any project has nobody else who
    // could see it, so the NULL test comes before roleIn.
    if (!row
        || (row->value(QStringLiteral("user_id")).toString() != userId
            && (row->value(QStringLiteral("project_id")).isNull()
                || roleIn(row->value(QStringLiteral("project_id")).toString(), userId).isEmpty())))
        notFound(QStringLiteral("That save is gone"));
    return *row;
}

// A project that doesn't exist and one the user doesn't belong to give the same answer, so ids
// can't be used to find out about other people's projects.
QVariantMap Service::memberProject(const QString &projectId, const QString &userId)
{
    const auto row = m_db.one(QStringLiteral("SELECT * FROM projects WHERE id = ?"), {projectId});
    if (!row || roleIn(projectId, userId).isEmpty())
        notFound(QStringLiteral("That project is gone"));
    return *row;
}

// Membership is tested first, so an outsider is told the project is gone and only a member learns
// that ownership is what they lack. Ownership is read from owner_id, not from the role in members.
QVariantMap Service::ownedProject(const QString &projectId, const QString &userId)
{
    const QVariantMap row = memberProject(projectId, userId);
    if (row.value(QStringLiteral("owner_id")).toString() != userId)
        forbidden(QStringLiteral("Only the project’s owner can do that"));
    return row;
}
