// The demo account of scripts/run: saves of every intent and status,
// pictures, a private and a shared project, a ready digest and a streak.
#include "Reader.h"
#include "Service.h"

#include <QJsonDocument>

namespace {

// One row of sample data, filled by position, so a new field or a changed order must be carried
// through kSaves and the two rows built inside seedDemo.
struct DemoSave
{
    const char *url; // empty for a picture without a page
    const char *intent;
    // Decoded as UTF-8, unlike the other strings, which go through Latin-1; "café" in the last
    // table row depends on it. An empty text is stored as no reason at all.
    const char *why;
    const char *tags; // JSON array
    int ageDays;
    int project; // 0 none, 1 trip, 2 home
    const char *status; // ready, processing, failed
    // Zero is a real outcome dated now, which is why absence needs -1.
    int doneWeeksAgo; // -1: no outcome
    // Because 0 marks a link, pure black cannot be used as a picture colour.
    quint32 picture; // RGB of a picture capture, 0 for a link
};

// The three outcomes sit 0, 1 and 2 weeks back, one in each successive seven-day step; changing
// one can break the streak. The gallery row has both a page and a picture, the last row only a
// picture.
const DemoSave kSaves[] = {
    {"https://shop.example.com/products/linen-throw-blanket", "Buy", "For the reading chair", R"(["home","cosy"])", 12,
     2, "ready", -1, 0},
    {"https://maps.example.com/place/harbour-cafe-lisbon", "Visit", "Pastries everyone talks about", R"(["lisbon"])", 9,
     1, "ready", -1, 0},
    {"https://cooking.example.org/recipes/miso-roasted-squash", "Try", "", R"(["dinner"])", 20, 0, "ready", -1, 0},
    {"https://design.example.net/articles/small-kitchen-ideas", "Inspire", "Open shelves?", "[]", 30, 2, "ready", -1,
     0},
    {"https://travel.example.com/guides/tram-28-route", "Visit", "", R"(["lisbon","transport"])", 5, 1, "ready", -1, 0},
    {"https://news.example.com/long-read/the-art-of-slow-travel", "Inspire", "", "[]", 0, 0, "processing", -1, 0},
    {"https://broken.invalid/page-that-went-away", "Inspire", "", "[]", 2, 0, "failed", -1, 0},
    {"https://store.example.com/p/ceramic-pour-over-set", "Buy", "Birthday idea for Ana", R"(["gift"])", 40, 0, "ready",
     0, 0},
    {"https://cooking.example.org/recipes/lemon-olive-oil-cake", "Try", "", R"(["baking"])", 45, 0, "ready", 1, 0},
    {"https://maps.example.com/place/botanical-garden", "Visit", "", "[]", 50, 1, "ready", 2, 0},
    {"https://blog.example.com/posts/morning-routines", "Inspire", "", "[]", 60, 0, "ready", -1, 0},
    {"https://gallery.example.com/exhibitions/azulejo-patterns", "Inspire", "Tile colours for the bathroom",
     R"(["home"])", 3, 0, "ready", -1, 0x7fa37a},
    {"", "Buy", "That lamp from the café", "[]", 1, 2, "ready", -1, 0xc98b6b},
};

} // namespace

// Safe to repeat: once the demo user exists, it returns the same address before opening a
// transaction or writing anything.
QString Service::seedDemo()
{
    const QString email = QStringLiteral("demo@lurra.test");
    if (m_db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE email = ?"), {email}) > 0)
        return email;
    m_db.begin();
    const qint64 now = nowMs();
    // The LL suffix keeps day arithmetic in 64 bits: 90 days is 7,776,000,000 ms, beyond a 32-bit
    // int.
    const qint64 day = 24LL * 3600 * 1000;
    const QString demo = createUser(email, QStringLiteral("Demo Person"), QStringLiteral("email"));
    const QString sam
        = createUser(QStringLiteral("sam@lurra.test"), QStringLiteral("Sam Rivers"), QStringLiteral("email"));
    m_db.exec(QStringLiteral("UPDATE users SET created_at = ?, onboarded_at = ? WHERE id IN (?, ?)"),
              {now - 90 * day, now - 90 * day, demo, sam});

    // Both ids are made up front because the member rows and the saves refer to them.
    const QString trip = tokens::newId('p');
    const QString home = tokens::newId('p');
    // The due date is stored twice from one moment, ten days ahead: as an ISO calendar date in UTC
    // and as milliseconds. Name and tone are literals in the SQL, so the bound values skip them.
    m_db.exec(QStringLiteral("INSERT INTO projects (id, owner_id, name, tone, due, due_at, created_at, updated_at)"
                             " VALUES (?, ?, 'Weekend in Lisbon', 'sand', ?, ?, ?, ?)"),
              {trip, demo,
               QDateTime::fromMSecsSinceEpoch(now + 10 * day, QTimeZone::utc()).date().toString(Qt::ISODate),
               now + 10 * day, now - 30 * day, now - 30 * day});
    m_db.exec(QStringLiteral("INSERT INTO projects (id, owner_id, name, tone, created_at, updated_at)"
                             " VALUES (?, ?, 'Home refresh', 'sage', ?, ?)"),
              {home, demo, now - 40 * day, now - 40 * day});
    // Owners join at the moment their project was created. The third row adds the second user to
    // the home project, which makes it the shared one; the trip has only its owner.
    m_db.exec(
        QStringLiteral(
            "INSERT INTO members (project_id, user_id, role, joined_at) VALUES (?, ?, 'owner', ?), (?, ?, 'owner', ?),"
            " (?, ?, 'member', ?)"),
        {trip, demo, now - 30 * day, home, demo, now - 40 * day, home, sam, now - 20 * day});

    // Writes one save with its picture, outcome and job as needed, and returns the new id for
    // callers that must change the row afterwards.
    const auto insert = [&](const DemoSave &s, const QString &owner) {
        const QString url = QString::fromLatin1(s.url);
        const LinkReading reading = readLink(url, QString());
        const QString id = tokens::newId('s');
        // The extra hour keeps a row of age 0 in the past: it is dated one hour ago, and age 12
        // gives 12 days and one hour.
        const qint64 created = now - s.ageDays * day - 3600 * 1000;
        // These stay unset for a link, so its row carries no picture reference or size.
        QVariant imageId, width, height;
        if (s.picture) {
            // Joins two generated ids into a longer one, dropping the first character of the
            // second so that the prefix appears once.
            imageId = tokens::newId('m') + tokens::newId('m').mid(1);
            m_db.exec(QStringLiteral(
                          "INSERT INTO images (id, user_id, mime, data, created_at) VALUES (?, ?, 'image/png', ?, ?)"),
                      {imageId, owner, solidPng(120, 160, s.picture), created});
            width = 120;
            height = 160;
        }
        // Any number other than 1 or 2 leaves the save without a project.
        const QVariant project = s.project == 1 ? QVariant(trip) : s.project == 2 ? QVariant(home) : QVariant();
        const PictureNaming picture = namePicture(url, QString());
        // The values must follow the column order, except that intent_set_by_user is a literal 1
        // and has no bound value. A picture with a page takes its title from the link reading but
        // its meta and kind from the picture side; without a page the title comes from the picture
        // too. Tone, host and h come from the link reading in both cases.
        m_db.exec(
            QStringLiteral("INSERT INTO saves (id, user_id, client_id, origin, url, title, meta, kind, intent,"
                           " intent_set_by_user, why, tone, label, h, project_id, tags, source_app, source_handle,"
                           " image_id, image_width, image_height, media, caption, status, created_at, updated_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id,
             owner,
             tokens::newId('c'),
             s.picture ? QStringLiteral("image") : QStringLiteral("link"),
             url.isEmpty() ? QVariant() : QVariant(url),
             s.picture && url.isEmpty() ? picture.title : reading.title,
             s.picture ? picture.meta : reading.meta,
             s.picture ? QStringLiteral("image") : reading.kind,
             QString::fromLatin1(s.intent),
             *s.why ? QVariant(QString::fromUtf8(s.why)) : QVariant(),
             reading.tone,
             reading.host,
             reading.h,
             project,
             QString::fromLatin1(s.tags),
             s.picture ? picture.sourceApp : QStringLiteral("Web"),
             reading.host,
             imageId,
             width,
             height,
             reading.media.isEmpty() || s.picture ? QVariant() : QVariant(reading.media),
             s.picture ? QVariant(QStringLiteral("a saved picture")) : QVariant(),
             QString::fromLatin1(s.status),
             created,
             created});
        // Outcomes are dated back in whole weeks, so 2 means 14 days before now, and are credited
        // to the save's owner.
        if (s.doneWeeksAgo >= 0) {
            const qint64 at = now - s.doneWeeksAgo * 7 * day;
            m_db.exec(
                QStringLiteral("UPDATE saves SET outcome = 'yes', outcome_label = ?, outcome_at = ?, outcome_by = ?"
                               " WHERE id = ?"),
                {yesResult(QString::fromLatin1(s.intent)), at, owner, id});
        }
        // Runs after the insert because the job is given the id of an existing row. The comparison
        // is by text, not by pointer.
        if (QLatin1String(s.status) == QLatin1String("processing"))
            startJob(id, owner);
        return id;
    };
    for (const DemoSave &s : kSaves)
        insert(s, demo);
    // Gives the shared project a save from its other member, dated after that member joined.
    insert({"https://shop.example.com/products/oak-bath-stool", "Buy", "Would fit next to the tub", "[]", 4, 2, "ready",
            -1, 0},
           sam);
    // Kept out of the table because archiving needs the returned id: created 100 days back,
    // archived 50 days back.
    const QString archived = insert(
        {"https://old.example.com/articles/last-years-plan", "Inspire", "", "[]", 100, 0, "ready", -1, 0}, demo);
    m_db.exec(QStringLiteral("UPDATE saves SET archived_at = ? WHERE id = ?"), {now - 50 * day, archived});
    // Comes after every save and the archiving, so the digest is built with all the sample rows
    // already written.
    currentDigest(demo, true);
    m_db.commit();
    return email;
}
