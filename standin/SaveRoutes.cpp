// Captures, their reading jobs, and the save endpoints.
#include "Failure.h"
#include "Reader.h"
#include "Service.h"

#include <QJsonDocument>
#include <QSet>
#include <QUrl>

namespace {

constexpr qint64 kJobDeadlineMs = 30 * 1000; // a job nobody polls finishes by then
constexpr qsizetype kMaxPictureBytes = 20 * 1024 * 1024;
// Streak lengths in weeks that outcome reports as a milestone when an answer brings the streak up
// to one of them.
const QSet<int> kMilestones = {2, 4, 8, 12, 26, 52};

QString webLink(const Body &body, const QString &key)
{
    const QString text = body.text(key, 4096);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || !(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        invalid(body.field(key), body.field(key) + QStringLiteral(" must be a web link"));
    return text;
}

// An absent intent stays empty and is not replaced by a default here, because callers record
// whether the user chose one. Spelling and case must match.
std::optional<QString> intentOf(const Body &body)
{
    const std::optional<QString> intent = body.optString(QStringLiteral("intent"));
    static const QStringList known
        = {QStringLiteral("Buy"), QStringLiteral("Visit"), QStringLiteral("Try"), QStringLiteral("Inspire")};
    if (intent && !known.contains(*intent))
        invalid(body.field(QStringLiteral("intent")), QStringLiteral("intent must be Buy, Visit, Try or Inspire"));
    return intent;
}

// A missing value becomes a null QVariant, bound as NULL. The COALESCE update in capture depends
// on this to keep what is stored.
QVariant orNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// The backslash has to be escaped first; done last, it would double the ones just added for % and
// _. "50%_a" becomes "%50\%\_a%". The query must use the pattern with ESCAPE '\'.
QString likePattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

// The client's id is looked up per user, so two users may send the same one without meeting each
// other's saves.
std::optional<QVariantMap> Service::existingCapture(const QString &userId, const QString &clientId)
{
    return m_db.one(QStringLiteral("SELECT id FROM saves WHERE user_id = ? AND client_id = ?"), {userId, clientId});
}

// An unset result marks the job as open, and the other queries look for that. The save must
// already exist, because its status is changed here as well. A new job starts with no polls and no
// attempts.
QString Service::startJob(const QString &saveId, const QString &userId)
{
    const QString id = tokens::newId('j');
    m_db.exec(QStringLiteral("INSERT INTO jobs (id, save_id, user_id, polls, attempts, created_at)"
                             " VALUES (?, ?, ?, 0, 0, ?)"),
              {id, saveId, userId, nowMs()});
    m_db.exec(QStringLiteral("UPDATE saves SET status = 'processing' WHERE id = ?"), {saveId});
    return id;
}

// Without a job id the key is left out, which tells the client there is nothing to poll.
QJsonObject Service::captureResult(const QString &saveId, const QString &jobId)
{
    QJsonObject result{{QStringLiteral("save"), saveJson(saveId)}};
    if (!jobId.isEmpty())
        result.insert(QStringLiteral("captureJobId"), jobId);
    return result;
}

// Settles a job in one go: writes the outcome of the reading to the save, then the result to the
// job. captureStatus calls it after enough polls, and finishDueJobs when a job has waited too
// long.
void Service::finishJob(const QVariantMap &job)
{
    const QString saveId = job.value(QStringLiteral("save_id")).toString();
    const auto save = m_db.one(QStringLiteral("SELECT * FROM saves WHERE id = ?"), {saveId});
    if (!save)
        return;
    const auto v = [&](const char *column) { return save->value(QLatin1String(column)); };
    const qint64 now = nowMs();
    QString result = QStringLiteral("done");
    QVariant error;
    // A picture has nothing to read, so this branch can't end in "failed". It only writes a
    // caption, which names the page's host if there is one.
    if (v("origin").toString() == QLatin1String("image")) {
        const QString host = hostOf(v("url").toString());
        m_db.exec(QStringLiteral("UPDATE saves SET status = 'ready', caption = ?, updated_at = ? WHERE id = ?"),
                  {host.isEmpty() ? QStringLiteral("a saved picture") : QStringLiteral("a picture from ") + host, now,
                   saveId});
    } else {
        // The stored title goes in as the given one, so a title the user has edited survives a
        // later refresh.
        const LinkReading reading = readLink(v("url").toString(), v("title").toString());
        if (reading.failed) {
            result = QStringLiteral("failed");
            error = QStringLiteral("Zib couldn’t read that page");
            m_db.exec(QStringLiteral("UPDATE saves SET status = 'failed', updated_at = ? WHERE id = ?"), {now, saveId});
        } else {
            // An intent picked by the user is kept; otherwise the one suggested by the address
            // replaces the default from capture. A description sent with the capture likewise
            // takes the place of the derived meta line.
            const bool chosen = v("intent_set_by_user").toInt() != 0;
            m_db.exec(QStringLiteral("UPDATE saves SET status = 'ready', title = ?, kind = ?, meta = ?, media = ?,"
                                     " intent = ?, h = ?, updated_at = ? WHERE id = ?"),
                      {reading.title, reading.kind,
                       v("hint_description").isNull() ? reading.meta : v("hint_description").toString(),
                       reading.media.isEmpty() ? QVariant() : QVariant(reading.media),
                       chosen ? v("intent").toString() : reading.intent, reading.h, now, saveId});
        }
    }
    // error is still a null QVariant after a successful reading, so the column is set to NULL.
    // Setting result is what closes the job.
    m_db.exec(QStringLiteral("UPDATE jobs SET result = ?, error = ?, attempts = attempts + 1 WHERE id = ?"),
              {result, error, job.value(QStringLiteral("id"))});
}

// No timer runs the jobs: overdue ones are settled when the user next asks for saves. A job
// created 31 seconds ago is finished here, one created 10 seconds ago is left to its polls.
void Service::finishDueJobs(const QString &userId)
{
    const auto due
        = m_db.all(QStringLiteral("SELECT * FROM jobs WHERE user_id = ? AND result IS NULL AND created_at < ?"),
                   {userId, nowMs() - kJobDeadlineMs});
    for (const QVariantMap &job : due)
        finishJob(job);
}

// An absent field changes nothing, null or blank text clears the date, and other text is stored.
// The row must exist already, so capture calls this after its INSERT.
void Service::applyWhen(const QString &saveId, const QString &userId, const Body::Tri &when)
{
    if (when.state == Body::Tri::Absent)
        return;
    const QString text = when.value.trimmed();
    if (when.state == Body::Tri::Null || text.isEmpty()) {
        m_db.exec(QStringLiteral("UPDATE saves SET when_text = NULL, when_at = NULL, remind_at = NULL WHERE id = ?"),
                  {saveId});
        return;
    }
    if (text.size() > 200)
        invalid(QStringLiteral("when"), QStringLiteral("when is too long"));
    const QTimeZone zone = zoneOf(userId);
    // Text that yields no moment is still kept as when_text, with when_at and remind_at set to
    // NULL.
    const std::optional<qint64> at = parseMoment(text, zone);
    // Ten characters is the length of a day like "2025-06-01". The reminder then falls nine hours
    // after the parsed moment, while when_at keeps the moment itself. Longer text with a time is
    // remembered exactly then.
    QVariant remind;
    if (at) // a bare day is remembered in the morning
        remind = text.size() == 10 ? *at + 9 * 3600 * 1000 : *at;
    // All three columns are written together, so a reminder from an earlier text can't outlive it.
    m_db.exec(QStringLiteral("UPDATE saves SET when_text = ?, when_at = ?, remind_at = ? WHERE id = ?"),
              {text, at ? QVariant(*at) : QVariant(), remind, saveId});
}

// Ends in one of three ways: a repeated clientId returns its save unchanged, a known address
// updates the save that has it, and anything else creates a save with a reading job. The clientId
// test must come first. Otherwise a late retry would count as a known link and write its old
// choices over newer edits.
Reply Service::capture(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString url = webLink(body, QStringLiteral("url"));
    const QString clientId = body.text(QStringLiteral("clientId"), 100);
    const std::optional<QString> title = body.optString(QStringLiteral("title"));
    const std::optional<QString> intent = intentOf(body);
    const std::optional<QString> why = body.optString(QStringLiteral("why"));
    const Body::Tri when = body.tri(QStringLiteral("when"));
    const std::optional<QString> projectId = body.optString(QStringLiteral("projectId"));
    std::optional<QString> description, author, imageUrl;
    if (const auto hints = body.optObject(QStringLiteral("hints"))) {
        description = hints->optString(QStringLiteral("description"));
        hints->optString(QStringLiteral("text"));
        imageUrl = hints->optString(QStringLiteral("imageUrl"));
        author = hints->optString(QStringLiteral("author"));
    }
    // Membership is checked before any write, so a link can't be filed into a project the user
    // doesn't belong to.
    if (projectId)
        memberProject(*projectId, r.userId);

    // The same capture sent again (a retry from the outbox) is the same save.
    if (const auto existing = existingCapture(r.userId, clientId)) {
        const QString id = existing->value(QStringLiteral("id")).toString();
        // If the reading is still open its job id is sent again, so a client that lost the first
        // answer can still poll. A finished one gives no id.
        const auto job = m_db.one(QStringLiteral("SELECT id FROM jobs WHERE save_id = ? AND result IS NULL"), {id});
        return json(captureResult(id, job ? job->value(QStringLiteral("id")).toString() : QString()));
    }
    // A link already in the library: the capture's choices update it; no new reading.
    if (const auto known = m_db.one(QStringLiteral("SELECT id FROM saves WHERE user_id = ? AND url = ? AND"
                                                   " archived_at IS NULL ORDER BY created_at LIMIT 1"),
                                    {r.userId, url})) {
        const QString id = known->value(QStringLiteral("id")).toString();
        // A NULL parameter keeps the stored value. intent is bound twice, once as the value and
        // once to decide whether it now counts as chosen by the user. Leaving it out therefore
        // doesn't undo an earlier choice.
        m_db.exec(QStringLiteral("UPDATE saves SET intent = COALESCE(?, intent),"
                                 " intent_set_by_user = CASE WHEN ? IS NULL THEN intent_set_by_user ELSE 1 END,"
                                 " why = COALESCE(?, why), project_id = COALESCE(?, project_id), updated_at = ?"
                                 " WHERE id = ?"),
                  {orNull(intent), orNull(intent), orNull(why), orNull(projectId), nowMs(), id});
        applyWhen(id, r.userId, when);
        return json(captureResult(id, QString()));
    }

    const QString host = hostOf(url);
    const QString id = tokens::newId('s');
    // Tone and height come from this reading; the title comes from a second one in the INSERT,
    // which prefers the client's title, cut to 300 characters.
    const LinkReading first = readLink(url, QString());
    // The kind 'link' and the bare host as meta hold the place until finishJob replaces them.
    // Without a chosen intent, "Inspire" is stored with intent_set_by_user at 0, which leaves
    // finishJob free to change it.
    m_db.exec(QStringLiteral("INSERT INTO saves (id, user_id, client_id, origin, url, title, meta, kind, intent,"
                             " intent_set_by_user, why, tone, label, h, project_id, tags, source_app, source_handle,"
                             " image_url, hint_description, hint_author, status, created_at)"
                             " VALUES (?, ?, ?, 'link', ?, ?, ?, 'link', ?, ?, ?, ?, ?, ?, ?, '[]', 'Web', ?, ?, ?, ?,"
                             " 'processing', ?)"),
              {id, r.userId, clientId, url, readLink(url, title.value_or(QString()).left(300)).title, host,
               intent.value_or(QStringLiteral("Inspire")), intent ? 1 : 0, orNull(why), first.tone, host, first.h,
               orNull(projectId), author.value_or(host), orNull(imageUrl), orNull(description), orNull(author),
               nowMs()});
    applyWhen(id, r.userId, when);
    const QString job = startJob(id, r.userId);
    return json(captureResult(id, job), 201);
}

// Takes picture bytes, a picture address or both. Unlike capture it has no test for a known
// address, so several pictures from one page become separate saves. Only a repeated clientId leads
// back to an existing one.
Reply Service::captureImage(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString clientId = body.text(QStringLiteral("clientId"), 100);
    const std::optional<Body> image = body.optObject(QStringLiteral("image"));
    const std::optional<QString> imageUrl = body.optString(QStringLiteral("imageUrl"));
    const std::optional<QString> intent = intentOf(body);
    const std::optional<QString> why = body.optString(QStringLiteral("why"));
    const Body::Tri when = body.tri(QStringLiteral("when"));
    const std::optional<QString> projectId = body.optString(QStringLiteral("projectId"));
    // Without a page both stay null and read as empty strings below, which makes namePicture call
    // the picture a screenshot.
    QVariant pageUrl, pageTitle;
    if (const auto page = body.optObject(QStringLiteral("page"))) {
        pageUrl = page->string(QStringLiteral("url"));
        pageTitle = orNull(page->optString(QStringLiteral("title")));
    }
    if (!image && !imageUrl)
        invalid(QStringLiteral("image"), QStringLiteral("A picture or its address is required"));
    QByteArray bytes;
    QString mimeType;
    qint64 width = 0, height = 0;
    if (image) {
        // Decoding stops at the first character outside Base64. The default mode would skip it and
        // pass on damaged bytes.
        const auto decoded = QByteArray::fromBase64Encoding(image->string(QStringLiteral("data")).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || (*decoded).isEmpty())
            invalid(QStringLiteral("image.data"), QStringLiteral("image.data must be a picture in Base64"));
        // The limit applies to the decoded bytes; the Base64 text in the request is about a third
        // longer.
        if ((*decoded).size() > kMaxPictureBytes)
            invalid(QStringLiteral("image.data"), QStringLiteral("The picture is too large"));
        bytes = *decoded;
        mimeType = image->string(QStringLiteral("mimeType"));
        if (!isPictureType(mimeType))
            invalid(QStringLiteral("image.mimeType"), QStringLiteral("That kind of picture isn’t supported"));
        width = image->integer(QStringLiteral("width"));
        height = image->integer(QStringLiteral("height"));
        // The size is what the client states and is not read from the picture. The lower bound
        // matters later, when the height is divided by the width.
        if (width < 1 || height < 1 || width > 50000 || height > 50000)
            invalid(QStringLiteral("image.width"), QStringLiteral("The picture’s size is not plausible"));
    }
    if (projectId)
        memberProject(*projectId, r.userId);
    // This comes before the INSERT into images, so a retry doesn't store the bytes a second time.
    if (const auto existing = existingCapture(r.userId, clientId)) {
        const QString id = existing->value(QStringLiteral("id")).toString();
        const auto job = m_db.one(QStringLiteral("SELECT id FROM jobs WHERE save_id = ? AND result IS NULL"), {id});
        return json(captureResult(id, job ? job->value(QStringLiteral("id")).toString() : QString()));
    }

    const qint64 now = nowMs();
    // Stays null when only an address was sent; saveJson then falls back to image_url.
    QVariant imageId;
    if (image) {
        // Two ids are joined into a longer one, and mid(1) drops the first character of the
        // second.
        imageId = tokens::newId('m') + tokens::newId('m').mid(1);
        m_db.exec(QStringLiteral("INSERT INTO images (id, user_id, mime, data, created_at) VALUES (?, ?, ?, ?, ?)"),
                  {imageId, r.userId, mimeType, bytes, now});
    }
    const QString host = hostOf(pageUrl.toString());
    const PictureNaming naming = namePicture(pageUrl.toString(), pageTitle.toString());
    const QString id = tokens::newId('s');
    // The height the picture would have at a width of 170, held between 100 and 320. 1000 × 1000
    // gives 170, 1600 × 900 gives 95.6 and is raised to 100, and 1000 × 2000 gives 340 and is cut
    // to 320. With no known size it is 200.
    const double h = width > 0 ? qBound(100.0, 170.0 * double(height) / double(width), 320.0) : 200.0;
    // The origin 'image' is what sends finishJob down its picture branch. The tone is taken from
    // clientId, because a picture may have no page address to derive it from.
    m_db.exec(QStringLiteral("INSERT INTO saves (id, user_id, client_id, origin, url, title, meta, kind, intent,"
                             " intent_set_by_user, why, tone, h, project_id, tags, source_app, source_handle,"
                             " image_url, image_id, image_width, image_height, status, created_at)"
                             " VALUES (?, ?, ?, 'image', ?, ?, ?, 'image', ?, ?, ?, ?, ?, ?, '[]', ?, ?, ?, ?, ?, ?,"
                             " 'processing', ?)"),
              {id, r.userId, clientId, pageUrl, naming.title, naming.meta, intent.value_or(QStringLiteral("Inspire")),
               intent ? 1 : 0, orNull(why), toneFor(clientId), h, orNull(projectId), naming.sourceApp, host,
               orNull(imageUrl), imageId, image ? QVariant(width) : QVariant(), image ? QVariant(height) : QVariant(),
               now});
    applyWhen(id, r.userId, when);
    const QString job = startJob(id, r.userId);
    return json(captureResult(id, job), 201);
}

// Reads the address as capture would but stores nothing. An address that can't be read gives an
// empty object, not an error, so a client only has to check for missing fields.
Reply Service::preview(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QString url = webLink(body, QStringLiteral("url"));
    const LinkReading reading = readLink(url, QString());
    if (reading.failed)
        return json({});
    return json({{QStringLiteral("title"), reading.title}, {QStringLiteral("siteName"), reading.host}});
}

// Polling is what moves a job forward. With readPolls at 2, the first two polls answer
// "processing" and the third finishes the job; with 0 the first poll does. The job must belong to
// the user who asks.
Reply Service::captureStatus(Request &r)
{
    const auto job
        = m_db.one(QStringLiteral("SELECT * FROM jobs WHERE id = ? AND user_id = ?"), {r.params[0], r.userId});
    if (!job)
        notFound(QStringLiteral("No such capture"));
    const QString jobId = job->value(QStringLiteral("id")).toString();
    if (job->value(QStringLiteral("result")).isNull()) {
        const int polls = job->value(QStringLiteral("polls")).toInt() + 1;
        m_db.exec(QStringLiteral("UPDATE jobs SET polls = ? WHERE id = ?"), {polls, jobId});
        if (polls > m_options.readPolls)
            finishJob(*job);
    }
    // Read again because finishJob may have changed the row, and job still holds the old values.
    const auto now = m_db.one(QStringLiteral("SELECT * FROM jobs WHERE id = ?"), {jobId});
    QJsonObject status{{QStringLiteral("status"),
                        now->value(QStringLiteral("result")).isNull()
                            ? QStringLiteral("processing")
                            : now->value(QStringLiteral("result")).toString()},
                       {QStringLiteral("attempts"), now->value(QStringLiteral("attempts")).toInt()}};
    // The save may have been deleted in the meantime; the status is then sent without it.
    if (const auto save
        = m_db.one(QStringLiteral("SELECT * FROM saves WHERE id = ?"), {now->value(QStringLiteral("save_id"))}))
        status.insert(QStringLiteral("save"), saveJson(*save));
    if (!now->value(QStringLiteral("error")).isNull())
        status.insert(QStringLiteral("error"), now->value(QStringLiteral("error")).toString());
    return json(status);
}

// Collects conditions and their values side by side. Placeholders are matched by position, so
// every new condition must add its values at the same point as its text. Overdue jobs are settled
// first, so the list shows their final status.
Reply Service::saves(Request &r)
{
    finishDueJobs(r.userId);
    QStringList where{QStringLiteral("archived_at IS NULL")};
    QVariantList binds;
    const auto item = [&](const char *name) { return r.query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    if (r.query.hasQueryItem(QStringLiteral("projectId"))) {
        // A project's list has no user_id condition and shows the saves of all its members, so
        // this membership check is what limits who can read it.
        memberProject(item("projectId"), r.userId);
        where << QStringLiteral("project_id = ?");
        binds << item("projectId");
    } else {
        where << QStringLiteral("user_id = ?");
        binds << r.userId;
    }
    if (r.query.hasQueryItem(QStringLiteral("intent"))) {
        where << QStringLiteral("intent = ?");
        binds << item("intent");
    }
    if (r.query.hasQueryItem(QStringLiteral("unsorted"))) {
        // "false" is accepted but adds no condition; it does not mean "only saves in a project".
        if (item("unsorted") == QLatin1String("true"))
            where << QStringLiteral("project_id IS NULL");
        else if (item("unsorted") != QLatin1String("false"))
            invalid(QStringLiteral("unsorted"), QStringLiteral("unsorted must be true or false"));
    }
    // The NULL test is needed because in SQL a comparison of NULL with <> is not true, so saves
    // without a project would drop out.
    if (r.query.hasQueryItem(QStringLiteral("excludeProjectId"))) {
        where << QStringLiteral("(project_id IS NULL OR project_id <> ?)");
        binds << item("excludeProjectId");
    }
    const QString q = item("q").trimmed();
    // The parentheses keep the ORs together when the parts are joined with AND. Tags are searched
    // in their stored JSON text. The loop below must bind as many values as there are placeholders
    // here.
    if (!q.isEmpty()) {
        where << QStringLiteral("(title LIKE ? ESCAPE '\\' OR why LIKE ? ESCAPE '\\' OR meta LIKE ? ESCAPE '\\'"
                                " OR tags LIKE ? ESCAPE '\\')");
        for (int i = 0; i < 4; ++i)
            binds << likePattern(q);
    }
    return json(pageJson(where.join(QStringLiteral(" AND ")), binds, r));
}

Reply Service::save(Request &r)
{
    finishDueJobs(r.userId);
    return json(saveJson(visibleSave(r.params[0], r.userId)));
}

// Anyone who can see the save may edit it, but only its maker may move it. For why, when and
// projectId, an absent field changes nothing and null clears the value. Intent, title and tags can
// be replaced but not set to NULL.
Reply Service::patchSave(Request &r)
{
    const QVariantMap save = visibleSave(r.params[0], r.userId);
    const QString id = save.value(QStringLiteral("id")).toString();
    const Body body = Body::parse(r.body, true);
    const std::optional<QString> intent = intentOf(body);
    const Body::Tri why = body.tri(QStringLiteral("why"));
    const Body::Tri when = body.tri(QStringLiteral("when"));
    const Body::Tri projectId = body.tri(QStringLiteral("projectId"));
    std::optional<QString> title;
    if (body.contains(QStringLiteral("title")))
        title = body.text(QStringLiteral("title"), 300);
    std::optional<QStringList> tags = body.optStrings(QStringLiteral("tags"));
    // Tags are trimmed and repeats dropped, keeping the first position; case counts as a
    // difference. " tea", "tea", "Tea" becomes "tea", "Tea". The limit of 30 applies after that.
    if (tags) {
        QStringList clean;
        for (const QString &tag : std::as_const(*tags)) {
            const QString t = tag.trimmed();
            if (t.isEmpty() || t.size() > 40)
                invalid(QStringLiteral("tags"), QStringLiteral("A tag must have 1 to 40 characters"));
            if (!clean.contains(t))
                clean << t;
        }
        if (clean.size() > 30)
            invalid(QStringLiteral("tags"), QStringLiteral("A save holds at most 30 tags"));
        tags = clean;
    }
    if (why.state == Body::Tri::Set && why.value.size() > 2000)
        invalid(QStringLiteral("why"), QStringLiteral("why is too long"));
    // Sending null counts as a move too, since it takes the save out of its project.
    if (projectId.state != Body::Tri::Absent && save.value(QStringLiteral("user_id")).toString() != r.userId)
        forbidden(QStringLiteral("Only the person who saved it can move it"));
    if (projectId.state == Body::Tri::Set)
        memberProject(projectId.value, r.userId);

    // Marks the intent as the user's own, so a later reading in finishJob doesn't replace it.
    if (intent)
        m_db.exec(QStringLiteral("UPDATE saves SET intent = ?, intent_set_by_user = 1 WHERE id = ?"), {*intent, id});
    if (why.state != Body::Tri::Absent)
        m_db.exec(QStringLiteral("UPDATE saves SET why = ? WHERE id = ?"),
                  {why.state == Body::Tri::Set ? QVariant(why.value) : QVariant(), id});
    applyWhen(id, r.userId, when);
    if (projectId.state != Body::Tri::Absent)
        m_db.exec(QStringLiteral("UPDATE saves SET project_id = ? WHERE id = ?"),
                  {projectId.state == Body::Tri::Set ? QVariant(projectId.value) : QVariant(), id});
    if (title)
        m_db.exec(QStringLiteral("UPDATE saves SET title = ? WHERE id = ?"), {*title, id});
    if (tags)
        m_db.exec(
            QStringLiteral("UPDATE saves SET tags = ? WHERE id = ?"),
            {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*tags)).toJson(QJsonDocument::Compact)), id});
    // The states are used as truth values, so Absent has to remain the enumerator with the value
    // zero. A request that changes nothing leaves updated_at alone.
    if (intent || why.state || when.state || projectId.state || title || tags)
        m_db.exec(QStringLiteral("UPDATE saves SET updated_at = ? WHERE id = ?"), {nowMs(), id});
    return json(saveJson(id));
}

// The maker can delete a save, and so can the owner of its project. Anyone else who gets past
// visibleSave does so through a project, so projectId is set by the time roleIn is asked.
Reply Service::deleteSave(Request &r)
{
    const QVariantMap save = visibleSave(r.params[0], r.userId);
    const QString projectId = save.value(QStringLiteral("project_id")).toString();
    if (save.value(QStringLiteral("user_id")).toString() != r.userId
        && roleIn(projectId, r.userId) != QLatin1String("owner"))
        forbidden(QStringLiteral("Only the person who saved it can delete it"));
    m_db.exec(QStringLiteral("DELETE FROM saves WHERE id = ?"), {save.value(QStringLiteral("id"))});
    // captureImage makes a new image row for each save, so the picture can go along with its save.
    if (!save.value(QStringLiteral("image_id")).isNull())
        m_db.exec(QStringLiteral("DELETE FROM images WHERE id = ?"), {save.value(QStringLiteral("image_id"))});
    return noContent();
}

// Records, changes or clears an answer and reports what it did to the streak and the project. The
// streak is worked out before and after the write, and the difference decides whether there is a
// milestone.
Reply Service::outcome(Request &r)
{
    const QVariantMap save = visibleSave(r.params[0], r.userId);
    const QString id = save.value(QStringLiteral("id")).toString();
    const Body body = Body::parse(r.body, true);
    const Body::Tri outcome = body.tri(QStringLiteral("outcome"));
    // Leaving the field out is an error, while an explicit null withdraws an earlier answer; the
    // two must stay apart.
    if (outcome.state == Body::Tri::Absent)
        invalid(QStringLiteral("outcome"), QStringLiteral("outcome is required (\"yes\", \"no\" or null)"));
    if (outcome.state == Body::Tri::Set && outcome.value != QLatin1String("yes")
        && outcome.value != QLatin1String("no"))
        invalid(QStringLiteral("outcome"), QStringLiteral("outcome must be \"yes\", \"no\" or null"));
    // One time serves the stamp and both streaks. streakOf counts answers up to and including the
    // given moment, so a later stamp would leave the new answer out of the second streak.
    const qint64 now = nowMs();
    const Streak before = streakOf(r.userId, now);
    if (outcome.state == Body::Tri::Null) {
        m_db.exec(QStringLiteral("UPDATE saves SET outcome = NULL, outcome_label = NULL, outcome_at = NULL,"
                                 " outcome_by = NULL, updated_at = ? WHERE id = ?"),
                  {now, id});
    } else {
        // The label follows the intent at the time of the answer and is stored, so changing the
        // intent later doesn't reword it.
        const QString label = outcome.value == QLatin1String("yes")
            ? yesResult(save.value(QStringLiteral("intent")).toString())
            : QStringLiteral("Skipped");
        // outcome_by takes the user who answers, so a member who acts on someone else's save gets
        // the week for their own streak.
        m_db.exec(QStringLiteral("UPDATE saves SET outcome = ?, outcome_label = ?, outcome_at = ?, outcome_by = ?,"
                                 " updated_at = ? WHERE id = ?"),
                  {outcome.value, label, now, r.userId, now, id});
    }
    const Streak after = streakOf(r.userId, now);
    QJsonObject streak{{QStringLiteral("weeks"), after.weeks},
                       {QStringLiteral("doneThisWeek"), after.doneThisWeek},
                       {QStringLiteral("atRisk"), after.atRisk},
                       {QStringLiteral("frozenLastWeek"), false}};
    // Reported only when this answer made the streak longer. Going from 3 to 4 weeks reports 4; a
    // second "yes" in the same week leaves it at 4 and reports nothing.
    if (after.weeks > before.weeks && kMilestones.contains(after.weeks))
        streak.insert(QStringLiteral("milestone"), after.weeks);
    QJsonObject result{{QStringLiteral("save"), saveJson(id)}, {QStringLiteral("streak"), streak}};
    if (!save.value(QStringLiteral("project_id")).isNull()) {
        const QJsonObject progress = progressOf(save.value(QStringLiteral("project_id")).toString());
        result.insert(QStringLiteral("project"),
                      QJsonObject{{QStringLiteral("id"), progress.value(QStringLiteral("id"))},
                                  {QStringLiteral("acted"), progress.value(QStringLiteral("acted"))},
                                  {QStringLiteral("total"), progress.value(QStringLiteral("saves"))}});
    }
    return json(result);
}

// Checks every id before changing any save, so one that is missing or belongs to someone else
// stops the whole move. Without a target project the saves are taken out of theirs.
Reply Service::moveSaves(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const QStringList ids = body.strings(QStringLiteral("ids"));
    const Body::Tri target = body.tri(QStringLiteral("projectId"));
    if (target.state == Body::Tri::Set)
        memberProject(target.value, r.userId);
    QStringList distinct;
    for (const QString &id : ids) {
        const QVariantMap save = visibleSave(id, r.userId);
        if (save.value(QStringLiteral("user_id")).toString() != r.userId)
            forbidden(QStringLiteral("Only the person who saved it can move it"));
        // A repeated id is moved and counted once: "a", "a", "b" gives moved = 2.
        if (!distinct.contains(id))
            distinct << id;
    }
    const qint64 now = nowMs();
    for (const QString &id : std::as_const(distinct))
        m_db.exec(QStringLiteral("UPDATE saves SET project_id = ?, updated_at = ? WHERE id = ?"),
                  {target.state == Body::Tri::Set ? QVariant(target.value) : QVariant(), now, id});
    QJsonObject result{{QStringLiteral("moved"), distinct.size()}};
    if (target.state == Body::Tri::Set)
        result.insert(QStringLiteral("project"), progressOf(target.value));
    return json(result);
}

// Starts a new reading unless one is open. The conflict answer carries the open job's id, so the
// client can poll that one, and a save doesn't get two open jobs from here.
Reply Service::refreshSave(Request &r)
{
    const QVariantMap save = visibleSave(r.params[0], r.userId);
    const QString id = save.value(QStringLiteral("id")).toString();
    if (const auto job = m_db.one(QStringLiteral("SELECT id FROM jobs WHERE save_id = ? AND result IS NULL"), {id}))
        fail(409, QStringLiteral("CONFLICT"), QStringLiteral("This save is already being read"),
             {{QStringLiteral("captureJobId"), job->value(QStringLiteral("id")).toString()}});
    // startJob runs before captureResult reads the save, so the answer already shows "processing".
    return json(captureResult(id, startJob(id, r.userId)));
}

Reply Service::media(Request &r)
{
    const auto image = m_db.one(QStringLiteral("SELECT mime, data FROM images WHERE id = ?"), {r.params[0]});
    if (!image)
        notFound(QStringLiteral("No such picture"));
    // The content type is the one stored with the picture, and captureImage accepts only the types
    // in isPictureType.
    return Reply{200, image->value(QStringLiteral("data")).toByteArray(),
                 image->value(QStringLiteral("mime")).toByteArray()};
}
