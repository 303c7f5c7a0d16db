// The account, the day view, the weekly digest and search.
#include "Failure.h"
#include "Reader.h"
#include "Service.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Answers a user's requests for the account, the day view, the weekly digest and search, each
// handler turning database rows into a JSON reply. digestCurrent and digestOpened share
// currentDigest, which inserts the week's digest and its picks when asked to create one;
// digestCurrent asks for that, digestOpened does not. Days, weeks and digest hours are counted in
// the user's own time zone, from zoneOf, and become milliseconds only for the database. Bad input
// leaves a handler through invalid(), and the lines after such a call rely on it not returning.
constexpr int kDigestPicks = 3;

// Splits on everything but letters, digits and the three currency signs, so "Coffee, £5!" gives
// "coffee" and "£5". A query of punctuation alone gives an empty list, which search answers with
// no items.
QStringList queryWords(const QString &q)
{
    return q.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}$€£]+")), Qt::SkipEmptyParts);
}

// A short stretch of `text` around its first match of `word`.
QString snippetOf(const QString &text, const QString &word)
{
    const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
    // A text of up to 90 characters goes out whole; so does one without the word, where `at` is -1
    // and there is nothing to centre on.
    if (text.size() <= 90 || at < 0)
        return text;
    // Up to 30 characters of lead-in, never before the start of the text. A match at 100 in a text
    // of 200 gives start 70 and shows 70 to 159, with an ellipsis at both ends; a match at 10
    // gives start 0 and none in front.
    const qsizetype start = qMax<qsizetype>(0, at - 30);
    QString s = text.mid(start, 90);
    if (start > 0)
        s.prepend(QStringLiteral("…"));
    // Measured against the whole text, not `s`, which may already have grown by the ellipsis in
    // front.
    if (start + 90 < text.size())
        s.append(QStringLiteral("…"));
    return s;
}

} // namespace

// The same user object that patchMe answers with, plus the stats.
Reply Service::me(Request &r)
{
    // Runs before anything is read, so that whatever it changes is already in the answer.
    finishDueJobs(r.userId);
    QJsonObject me = userJson(r.userId);
    me.insert(QStringLiteral("stats"), statsJson(r.userId));
    return json(me);
}

// Collects one assignment and one value for each field sent, then writes them in a single UPDATE
// at the end. A field that is absent keeps its column, and an invalid one ends the request before
// anything is written, so a patch is never half applied.
Reply Service::patchMe(Request &r)
{
    const Body body = Body::parse(r.body, true);
    QStringList sets;
    QVariantList values;
    // The column name becomes part of the SQL text, so pass only literals from this method; what
    // the client sent goes into `values` and is bound. Both lists must grow together, because the
    // placeholders are matched by position.
    const auto set = [&](const char *column, const QVariant &value) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        values << value;
    };
    if (body.contains(QStringLiteral("name")))
        set("name", body.text(QStringLiteral("name"), 80));
    if (const auto zone = body.optString(QStringLiteral("timezone"))) {
        if (!QTimeZone::isTimeZoneIdAvailable(zone->toUtf8()))
            invalid(QStringLiteral("timezone"), QStringLiteral("That time zone is not known"));
        set("timezone", *zone);
    }
    if (const auto appearance = body.optString(QStringLiteral("appearance"))) {
        if (!QStringList{QStringLiteral("system"), QStringLiteral("light"), QStringLiteral("dark")}.contains(
                *appearance))
            invalid(QStringLiteral("appearance"), QStringLiteral("appearance must be system, light or dark"));
        set("appearance", *appearance);
    }
    if (const auto prefs = body.optObject(QStringLiteral("prefs"))) {
        // Counted from Sunday = 0, unlike Qt's Monday = 1 to Sunday = 7; currentDigest and
        // nextDigestSlot convert it when they read it.
        if (const auto weekday = prefs->optInt(QStringLiteral("digestWeekday"))) {
            if (*weekday < 0 || *weekday > 6)
                invalid(QStringLiteral("prefs.digestWeekday"), QStringLiteral("digestWeekday must be 0 to 6"));
            set("digest_weekday", *weekday);
        }
        if (const auto hour = prefs->optInt(QStringLiteral("digestHour"))) {
            if (*hour < 0 || *hour > 23)
                invalid(QStringLiteral("prefs.digestHour"), QStringLiteral("digestHour must be 0 to 23"));
            set("digest_hour", *hour);
        }
        // Only the length is checked, 1 to 20 characters; the word itself is stored as sent.
        if (const auto nudges = prefs->optString(QStringLiteral("nudges"))) {
            if (nudges->isEmpty() || nudges->size() > 20)
                invalid(QStringLiteral("prefs.nudges"), QStringLiteral("nudges must be a short word"));
            set("nudges", *nudges);
        }
        if (const auto notify = prefs->optObject(QStringLiteral("notify"))) {
            // JSON key and column for each switch. The first entry is spelt out as std::pair to
            // give the list its element type, which the bare braces after it cannot do. A switch
            // that is not sent keeps its value.
            for (const auto &[key, column] : {std::pair{"digest", "n_digest"},
                                              {"reminders", "n_reminders"},
                                              {"streak", "n_streak"},
                                              {"shared", "n_shared"},
                                              {"email", "n_email"}})
                if (const auto on = notify->optBool(QLatin1String(key)))
                    set(column, *on ? 1 : 0);
        }
    }
    // With nothing to set the statement would read "UPDATE users SET  WHERE", which is not valid
    // SQL, so a patch without known fields just answers with the user as it is.
    if (!sets.isEmpty()) {
        // The id goes in last because its placeholder is last: name and digestHour give "SET name
        // = ?, digest_hour = ? WHERE id = ?" with three values.
        values << r.userId;
        m_db.exec(QStringLiteral("UPDATE users SET ") + sets.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE id = ?"),
                  values);
    }
    return json(userJson(r.userId));
}

// Builds one entry for each calendar day, oldest first and ending today, with the streak as it
// stood that day and at most one save as its pick. Seven days unless the query asks for 1 to 31.
Reply Service::today(Request &r)
{
    qint64 days = 7;
    if (r.query.hasQueryItem(QStringLiteral("days"))) {
        bool ok = false;
        days = r.query.queryItemValue(QStringLiteral("days")).toLongLong(&ok);
        if (!ok || days < 1 || days > 31)
            invalid(QStringLiteral("days"), QStringLiteral("days must be a whole number from 1 to 31"));
    }
    const QTimeZone zone = zoneOf(r.userId);
    const qint64 now = nowMs();
    // The date on the user's own calendar: at 23:30 UTC it is already the next day for someone two
    // hours ahead.
    const QDate todayDate = QDateTime::fromMSecsSinceEpoch(now, zone).date();
    QJsonArray list;
    // Counts down so that the list runs forward in time: for 3 days `back` is 2, 1, 0, and the
    // last entry is today.
    for (qint64 back = days - 1; back >= 0; --back) {
        const QDate date = todayDate.addDays(-back);
        const qint64 start = QDateTime(date, QTime(0, 0), zone).toMSecsSinceEpoch();
        // Midnight of the next date rather than start plus 24 hours, since a day on which the
        // clocks change lasts 23 or 25 hours. `end` belongs to the next day, hence the "< ?" in
        // the queries.
        const qint64 end = QDateTime(date.addDays(1), QTime(0, 0), zone).toMSecsSinceEpoch();
        // The streak as of the day's last millisecond; today's end still lies ahead, so today uses
        // the present moment.
        const Streak s = streakOf(r.userId, qMin(now, end - 1));
        QJsonObject day{{QStringLiteral("date"), date.toString(Qt::ISODate)},
                        {QStringLiteral("startsAt"), iso(start)},
                        {QStringLiteral("streak"),
                         QJsonObject{{QStringLiteral("weeks"), s.weeks},
                                     {QStringLiteral("doneThisWeek"), s.doneThisWeek},
                                     {QStringLiteral("atRisk"), s.atRisk}}}};
        // The day's pick: what was acted on that day, else what was planned for it.
        auto pick = m_db.one(QStringLiteral("SELECT * FROM saves WHERE user_id = ? AND outcome = 'yes' AND"
                                            " outcome_at >= ? AND outcome_at < ? ORDER BY outcome_at LIMIT 1"),
                             {r.userId, start, end});
        // Archived saves are left out of the plans only; one that was acted on that day is picked
        // above even if it has been archived since.
        if (!pick)
            pick = m_db.one(QStringLiteral("SELECT * FROM saves WHERE user_id = ? AND archived_at IS NULL AND"
                                           " when_at >= ? AND when_at < ? ORDER BY when_at LIMIT 1"),
                            {r.userId, start, end});
        // A day without a pick has no "pick" key at all, rather than a null one.
        if (pick) {
            const QString intent = pick->value(QStringLiteral("intent")).toString();
            const bool done = pick->value(QStringLiteral("outcome")).toString() == QLatin1String("yes");
            day.insert(QStringLiteral("pick"),
                       QJsonObject{{QStringLiteral("save"), saveJson(*pick)},
                                   {QStringLiteral("reason"),
                                    done ? QStringLiteral("You did this that day")
                                         : QStringLiteral("You planned this for the day")},
                                   {QStringLiteral("yesLabel"), yesLabel(intent)},
                                   {QStringLiteral("done"), done}});
        }
        list.append(day);
    }
    return json({{QStringLiteral("date"), todayDate.toString(Qt::ISODate)},
                 {QStringLiteral("timezone"), QString::fromUtf8(zone.id())},
                 {QStringLiteral("streak"), streakJson(streakOf(r.userId, now))},
                 {QStringLiteral("days"), list}});
}

// This week's digest; made the first time it is asked for once enough saves
// are waiting, and then kept for the week.
std::optional<QVariantMap> Service::currentDigest(const QString &userId, bool create)
{
    const QTimeZone zone = zoneOf(userId);
    const qint64 now = nowMs();
    const QDate day = QDateTime::fromMSecsSinceEpoch(now, zone).date();
    // The ISO week can belong to another year than the date, so the key takes the year that
    // weekNumber reports: 30 December 2024 falls in "2025-W01". The zero keeps all week numbers
    // two digits wide.
    int weekYear = 0;
    const int week = day.weekNumber(&weekYear);
    const QString weekKey = QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
    // Once made, the week's digest is returned as it is, even when its picks have been answered or
    // more saves have come in since.
    if (auto row
        = m_db.one(QStringLiteral("SELECT * FROM digests WHERE user_id = ? AND week_key = ?"), {userId, weekKey}))
        return row;
    if (!create)
        return std::nullopt;
    // "when_at IS NULL" is 0 for planned saves and 1 for the rest, so planned ones come first, by
    // date, and then the unplanned ones, oldest first.
    const auto picks = m_db.all(QStringLiteral("SELECT * FROM saves WHERE user_id = ? AND status = 'ready' AND"
                                               " outcome IS NULL AND archived_at IS NULL"
                                               " ORDER BY when_at IS NULL, when_at, created_at LIMIT ?"),
                                {userId, kDigestPicks});
    // No row is written here, so a later request in the same week tries again.
    if (picks.size() < kDigestPicks)
        return std::nullopt;
    const auto user = m_db.one(QStringLiteral("SELECT digest_weekday, digest_hour FROM users WHERE id = ?"), {userId});
    const int weekday = user->value(QStringLiteral("digest_weekday")).toInt(); // 0 = Sunday
    // dayOfWeek() is 1 to 7 from Monday, so a Wednesday steps back 1 - 3 = -2 days to its Monday.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    // Places the slot inside the week of `weekKey`: Sunday (0) is 6 days after Monday, Wednesday
    // (3) is 2. The slot may lie before or after the present moment.
    const QDate slotDay = monday.addDays(weekday == 0 ? 6 : weekday - 1);
    const qint64 slot
        = QDateTime(slotDay, QTime(user->value(QStringLiteral("digest_hour")).toInt(), 0), zone).toMSecsSinceEpoch();
    const QString id = tokens::newId('d');
    // The label names the day of the slot, in English through the C locale whatever the system
    // language, while sent_at is the moment the digest was made.
    m_db.exec(QStringLiteral("INSERT INTO digests (id, user_id, week_key, date_label, scheduled_for, sent_at)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              {id, userId, weekKey, QLocale::c().toString(slotDay, QStringLiteral("dddd, MMMM d")), slot, now});
    int position = 0;
    for (const QVariantMap &save : picks) {
        const QString intent = save.value(QStringLiteral("intent")).toString();
        // The labels are stored with the digest, so it keeps the wording it was made with.
        // `position` preserves the order of the query above for digestCurrent.
        m_db.exec(
            QStringLiteral("INSERT INTO digest_picks (digest_id, save_id, position, reason, yes_label, yes_result)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {id, save.value(QStringLiteral("id")), position++, pickReason(save), yesLabel(intent), yesResult(intent)});
    }
    // Read back so that a new digest has the same columns as one found above, including those the
    // INSERT did not name, such as opened_at.
    return m_db.one(QStringLiteral("SELECT * FROM digests WHERE id = ?"), {id});
}

// Depends on nothing in the digest but the save itself, so digestCurrent can make it afresh for
// each answer instead of reading the stored reason.
QString Service::pickReason(const QVariantMap &save) const
{
    return QStringLiteral("Saved ") + savedAgo(save.value(QStringLiteral("created_at")).toLongLong())
        + QStringLiteral(" and still open");
}

// Finds the next slot strictly after now from the user's weekday and hour alone; it does not look
// at whether this week already has a digest.
qint64 Service::nextDigestSlot(const QString &userId)
{
    const auto user = m_db.one(QStringLiteral("SELECT digest_weekday, digest_hour FROM users WHERE id = ?"), {userId});
    const int weekday = user->value(QStringLiteral("digest_weekday")).toInt(); // 0 = Sunday
    const QTime hour(user->value(QStringLiteral("digest_hour")).toInt(), 0);
    const QTimeZone zone = zoneOf(userId);
    const qint64 now = nowMs();
    const QDate today = QDateTime::fromMSecsSinceEpoch(now, zone).date();
    const int wanted = weekday == 0 ? 7 : weekday; // Qt counts Monday 1 … Sunday 7
    // Days from today to the wanted weekday, 0 to 6. On a Friday (5), Sunday gives (7 - 5 + 7) % 7
    // = 2 and Monday (1 - 5 + 7) % 7 = 3; without the + 7 Monday would come out as -4, since %
    // keeps the sign.
    const QDate day = today.addDays((wanted - today.dayOfWeek() + 7) % 7);
    // Each week's slot from its own day, so a change of the clocks between
    // them keeps the hour.
    const qint64 slot = QDateTime(day, hour, zone).toMSecsSinceEpoch();
    // The slot can have passed only when the wanted day is today: on the right day at 10:00 with
    // the hour set to 9, the answer is a week later.
    return slot > now ? slot : QDateTime(day.addDays(7), hour, zone).toMSecsSinceEpoch();
}

// Asking for the digest is also what makes it, once enough saves are waiting. Until then the reply
// has a null digest and says how many saves are still needed and when the next slot is.
Reply Service::digestCurrent(Request &r)
{
    finishDueJobs(r.userId);
    const auto digest = currentDigest(r.userId, true);
    if (!digest) {
        // The conditions must match those of the picks in currentDigest, or "needed" would promise
        // a digest that does not come. With one save waiting, needed is 3 - 1 = 2.
        const qint64 eligible
            = m_db.count(QStringLiteral("SELECT COUNT(*) FROM saves WHERE user_id = ? AND status = 'ready'"
                                        " AND outcome IS NULL AND archived_at IS NULL"),
                         {r.userId});
        return json({{QStringLiteral("digest"), QJsonValue(QJsonValue::Null)},
                     {QStringLiteral("nextAt"), iso(nextDigestSlot(r.userId))},
                     {QStringLiteral("eligibleCount"), eligible},
                     {QStringLiteral("needed"), qMax<qint64>(0, kDigestPicks - eligible)}});
    }
    const QString id = digest->value(QStringLiteral("id")).toString();
    // The pick's columns get names of their own so that they cannot be mistaken for columns of the
    // save, which come through s.* in the same row. The inner join drops a pick whose save is
    // gone, so fewer than three may come back.
    const auto rows
        = m_db.all(QStringLiteral("SELECT s.*, p.yes_label AS pick_yes_label,"
                                  " p.yes_result AS pick_yes_result FROM digest_picks p"
                                  " JOIN saves s ON s.id = p.save_id WHERE p.digest_id = ? ORDER BY p.position"),
                   {id});
    QJsonArray picks;
    int resolved = 0;
    for (const QVariantMap &row : rows) {
        QJsonObject save = saveJson(row);
        save.insert(QStringLiteral("digest"),
                    QJsonObject{{QStringLiteral("reason"), pickReason(row)},
                                {QStringLiteral("yesLabel"), row.value(QStringLiteral("pick_yes_label")).toString()},
                                {QStringLiteral("yesResult"), row.value(QStringLiteral("pick_yes_result")).toString()},
                                {QStringLiteral("digestId"), id}});
        picks.append(save);
        // Any answer counts as resolved, not only a "yes".
        if (!row.value(QStringLiteral("outcome")).isNull())
            ++resolved;
    }
    const Streak s = streakOf(r.userId, nowMs());
    QJsonObject out{{QStringLiteral("id"), id},
                    {QStringLiteral("weekKey"), digest->value(QStringLiteral("week_key")).toString()},
                    {QStringLiteral("dateLabel"), digest->value(QStringLiteral("date_label")).toString()},
                    {QStringLiteral("scheduledFor"), iso(digest->value(QStringLiteral("scheduled_for")).toLongLong())},
                    {QStringLiteral("sentAt"), iso(digest->value(QStringLiteral("sent_at")).toLongLong())},
                    {QStringLiteral("resolvedCount"), resolved},
                    {QStringLiteral("streak"),
                     QJsonObject{{QStringLiteral("weeks"), s.weeks},
                                 {QStringLiteral("actedThisWeek"), s.actedThisWeek},
                                 {QStringLiteral("actedLastWeek"), s.actedLastWeek}}},
                    {QStringLiteral("picks"), picks}};
    // The key is missing until digestOpened has stored a time.
    if (!digest->value(QStringLiteral("opened_at")).isNull())
        out.insert(QStringLiteral("openedAt"), iso(digest->value(QStringLiteral("opened_at")).toLongLong()));
    return json({{QStringLiteral("digest"), out}});
}

Reply Service::digestOpened(Request &r)
{
    // Only looks the digest up: opening one must not create it.
    const auto digest = currentDigest(r.userId, false);
    if (!digest)
        notFound(QStringLiteral("There is no digest this week yet"));
    // COALESCE keeps the time of the first opening, so the request can be repeated without
    // changing anything.
    m_db.exec(QStringLiteral("UPDATE digests SET opened_at = COALESCE(opened_at, ?) WHERE id = ?"),
              {nowMs(), digest->value(QStringLiteral("id"))});
    // Read back because the stored time may be an earlier one than this request's.
    const auto opened
        = m_db.one(QStringLiteral("SELECT opened_at FROM digests WHERE id = ?"), {digest->value(QStringLiteral("id"))});
    return json({{QStringLiteral("openedAt"), iso(opened->value(QStringLiteral("opened_at")).toLongLong())}});
}

// Every word of the query must appear somewhere in the save; the hit names
// the first field, in this order, that holds the first word.
Reply Service::search(Request &r)
{
    finishDueJobs(r.userId);
    if (!r.query.hasQueryItem(QStringLiteral("q")))
        invalid(QStringLiteral("q"), QStringLiteral("q is required"));
    // Fully decoded, so that "%24" arrives as "$", one of the characters queryWords keeps.
    const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    qint64 limit = 20;
    if (r.query.hasQueryItem(QStringLiteral("limit"))) {
        bool ok = false;
        limit = r.query.queryItemValue(QStringLiteral("limit")).toLongLong(&ok);
        if (!ok || limit < 1 || limit > 100)
            invalid(QStringLiteral("limit"), QStringLiteral("limit must be a whole number from 1 to 100"));
    }
    // The user's own saves and everyone's saves in projects the user is a member of, leaving out
    // archived ones.
    QString sql
        = QStringLiteral("SELECT s.* FROM saves s WHERE s.archived_at IS NULL AND (s.user_id = ? OR s.project_id IN"
                         " (SELECT project_id FROM members WHERE user_id = ?))");
    // The user's id twice, once for each placeholder. Every filter below adds its SQL and its
    // value together, which keeps the two in the same order.
    QVariantList binds{r.userId, r.userId};
    if (r.query.hasQueryItem(QStringLiteral("intent"))) {
        sql += QStringLiteral(" AND s.intent = ?");
        binds << r.query.queryItemValue(QStringLiteral("intent"), QUrl::FullyDecoded);
    }
    if (r.query.hasQueryItem(QStringLiteral("projectId"))) {
        sql += QStringLiteral(" AND s.project_id = ?");
        binds << r.query.queryItemValue(QStringLiteral("projectId"), QUrl::FullyDecoded);
    }
    // The id settles the order of saves made in the same millisecond, so equal queries list them
    // alike.
    sql += QStringLiteral(" ORDER BY s.created_at DESC, s.id DESC");
    const QStringList words = queryWords(q);
    QJsonArray items;
    // Without words the database is not asked; every save would otherwise match, because `every`
    // starts out true.
    for (const QVariantMap &row : words.isEmpty() ? QList<QVariantMap>() : m_db.all(sql, binds)) {
        QStringList tags;
        for (const QJsonValue &tag : QJsonDocument::fromJson(row.value(QStringLiteral("tags")).toByteArray()).array())
            tags << tag.toString();
        const QList<std::pair<QString, QString>> fields = {
            {QStringLiteral("title"), row.value(QStringLiteral("title")).toString()},
            {QStringLiteral("note"), row.value(QStringLiteral("why")).toString()},
            {QStringLiteral("tags"), tags.join(QStringLiteral(", "))},
            {QStringLiteral("picture"), row.value(QStringLiteral("caption")).toString()},
            {QStringLiteral("meta"), row.value(QStringLiteral("meta")).toString()},
            {QStringLiteral("source"), row.value(QStringLiteral("source_handle")).toString()},
            {QStringLiteral("link"), row.value(QStringLiteral("url")).toString()},
            {QStringLiteral("when"), row.value(QStringLiteral("when_text")).toString()},
        };
        // The line break keeps a word from matching across two fields: a title ending in "car" and
        // a note starting with "pet" do not make "carpet". No query word can contain a line break
        // itself.
        QString all;
        for (const auto &f : fields)
            all += f.second + QLatin1Char('\n');
        // The words may be spread over different fields, and each matches inside longer words too,
        // so "art" finds "party".
        bool every = true;
        for (const QString &w : words)
            every = every && all.contains(w, Qt::CaseInsensitive);
        if (!every)
            continue;
        QJsonObject hit{{QStringLiteral("save"), saveJson(row)}, {QStringLiteral("match"), QStringLiteral("keyword")}};
        // Only the first word decides the field and the snippet, so a save found by "rome coffee"
        // shows where "rome" is, even if "coffee" is in the title.
        for (const auto &[name, text] : fields) {
            if (!text.contains(words.first(), Qt::CaseInsensitive))
                continue;
            hit.insert(QStringLiteral("field"), name);
            if (name == QLatin1String("tags")) {
                // The matching tag is shown whole instead of a cut from the joined list.
                for (const QString &tag : tags)
                    if (tag.contains(words.first(), Qt::CaseInsensitive)) {
                        hit.insert(QStringLiteral("snippet"), tag);
                        break;
                    }
            } else {
                hit.insert(QStringLiteral("snippet"), snippetOf(text, words.first()));
            }
            break;
        }
        const QString projectId = row.value(QStringLiteral("project_id")).toString();
        if (!projectId.isEmpty()) {
            const auto p = m_db.one(QStringLiteral("SELECT name FROM projects WHERE id = ?"), {projectId});
            // A project counts as shared from its second member on.
            const bool shared
                = m_db.count(QStringLiteral("SELECT COUNT(*) FROM members WHERE project_id = ?"), {projectId}) > 1;
            hit.insert(QStringLiteral("project"),
                       QJsonObject{{QStringLiteral("id"), projectId},
                                   {QStringLiteral("name"), p->value(QStringLiteral("name")).toString()},
                                   {QStringLiteral("shared"), shared}});
            if (shared) {
                // Looked up for shared projects only; the person named may be the one searching.
                const auto adder = m_db.one(QStringLiteral("SELECT id, name FROM users WHERE id = ?"),
                                            {row.value(QStringLiteral("user_id"))});
                if (adder)
                    hit.insert(QStringLiteral("addedBy"),
                               QJsonObject{{QStringLiteral("id"), adder->value(QStringLiteral("id")).toString()},
                                           {QStringLiteral("name"), adder->value(QStringLiteral("name")).toString()}});
            }
        }
        items.append(hit);
        // Counted in hits, not rows. A LIMIT in the SQL would cut the list before the words are
        // compared and lose matches further down.
        if (items.size() >= limit)
            break;
    }
    // "pending" counts the user's own saves still being processed, not those of other members, and
    // ignores the intent and project filters.
    return json({{QStringLiteral("q"), q},
                 {QStringLiteral("mode"), QStringLiteral("keyword")},
                 {QStringLiteral("items"), items},
                 {QStringLiteral("pending"),
                  m_db.count(QStringLiteral("SELECT COUNT(*) FROM saves WHERE user_id = ? AND"
                                            " status = 'processing' AND archived_at IS NULL"),
                             {r.userId})}});
}
