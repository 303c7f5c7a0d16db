/*
 * Keeps the service's data in SQLite through one named connection. open must succeed first: it
 * connects and creates the tables. The query methods then go through run, which prepares, binds
 * and executes, and they differ only in what they take from the result. A failing statement is
 * logged and thrown as a Failure, except in rollback, which ignores errors. begin and commit are
 * ordinary statements, so the caller has to pair them and call rollback when something in between
 * throws.
 */
#include "Db.h"

#include "Failure.h"
#include "Logging.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const char *const kSchema[] = {
    "PRAGMA foreign_keys = ON",
    "CREATE TABLE IF NOT EXISTS users ("
    " id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
    " provider TEXT NOT NULL, timezone TEXT NOT NULL, appearance TEXT NOT NULL,"
    " digest_weekday INTEGER NOT NULL, digest_hour INTEGER NOT NULL, nudges TEXT NOT NULL,"
    " n_digest INTEGER NOT NULL, n_reminders INTEGER NOT NULL, n_streak INTEGER NOT NULL,"
    " n_shared INTEGER NOT NULL, n_email INTEGER NOT NULL,"
    " onboarded_at INTEGER, created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS email_codes ("
    " email TEXT PRIMARY KEY, code_hash TEXT NOT NULL, link_hash TEXT NOT NULL,"
    " expires_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS email_codes_link ON email_codes(link_hash)",
    "CREATE TABLE IF NOT EXISTS refresh_tokens ("
    " hash TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " device_id TEXT, created_at INTEGER NOT NULL, revoked_at INTEGER)",
    "CREATE TABLE IF NOT EXISTS projects ("
    " id TEXT PRIMARY KEY, owner_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL, tone TEXT NOT NULL, due TEXT, due_at INTEGER,"
    " created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS members ("
    " project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,"
    " user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " role TEXT NOT NULL, joined_at INTEGER NOT NULL, PRIMARY KEY (project_id, user_id))",
    "CREATE TABLE IF NOT EXISTS invites ("
    " token TEXT PRIMARY KEY, project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,"
    " created_by TEXT NOT NULL, created_at INTEGER NOT NULL, expires_at INTEGER NOT NULL,"
    " revoked_at INTEGER)",
    "CREATE TABLE IF NOT EXISTS images ("
    " id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " mime TEXT NOT NULL, data BLOB NOT NULL, created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS saves ("
    " id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " client_id TEXT, origin TEXT NOT NULL, url TEXT, title TEXT NOT NULL, meta TEXT NOT NULL,"
    " kind TEXT NOT NULL, intent TEXT NOT NULL, intent_set_by_user INTEGER NOT NULL, why TEXT,"
    " tone TEXT NOT NULL, label TEXT, h REAL,"
    " project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,"
    " when_text TEXT, when_at INTEGER, remind_at INTEGER,"
    " outcome TEXT, outcome_label TEXT, outcome_at INTEGER, outcome_by TEXT,"
    " tags TEXT NOT NULL, source_app TEXT NOT NULL, source_handle TEXT NOT NULL, price TEXT,"
    " image_url TEXT, image_id TEXT REFERENCES images(id) ON DELETE SET NULL,"
    " image_width INTEGER, image_height INTEGER, media TEXT, extracted_url TEXT,"
    " source_url TEXT, caption TEXT, hint_description TEXT, hint_author TEXT,"
    " status TEXT NOT NULL, archived_at INTEGER,"
    " created_at INTEGER NOT NULL, updated_at INTEGER,"
    " UNIQUE (user_id, client_id))",
    "CREATE INDEX IF NOT EXISTS saves_user ON saves(user_id, created_at)",
    "CREATE INDEX IF NOT EXISTS saves_project ON saves(project_id, created_at)",
    "CREATE TABLE IF NOT EXISTS jobs ("
    " id TEXT PRIMARY KEY, save_id TEXT NOT NULL REFERENCES saves(id) ON DELETE CASCADE,"
    " user_id TEXT NOT NULL, polls INTEGER NOT NULL, result TEXT, error TEXT,"
    " attempts INTEGER NOT NULL, created_at INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS digests ("
    " id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,"
    " week_key TEXT NOT NULL, date_label TEXT NOT NULL, scheduled_for INTEGER,"
    " sent_at INTEGER, opened_at INTEGER, UNIQUE (user_id, week_key))",
    "CREATE TABLE IF NOT EXISTS digest_picks ("
    " digest_id TEXT NOT NULL REFERENCES digests(id) ON DELETE CASCADE,"
    " save_id TEXT NOT NULL REFERENCES saves(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, reason TEXT NOT NULL, yes_label TEXT NOT NULL,"
    " yes_result TEXT NOT NULL, PRIMARY KEY (digest_id, save_id))",
};

[[noreturn]] void storeFailure(const QSqlQuery &q)
{
    // The driver's text goes to the log only; the client gets the general message below.
    qCWarning(lcStandin, "database error: %s", qPrintable(q.lastError().text()));
    fail(500, QStringLiteral("INTERNAL"), QStringLiteral("The stand-in's database failed"));
}

// Values are bound by position, so binds must follow the order of the question marks in sql. The
// returned query has been executed but stands before its first row: callers have to call next()
// before reading a value.
QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    // Has to be set before exec. Rows are read once from first to last, so Qt need not cache them
    // for moving back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        storeFailure(q);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        storeFailure(q);
    return q;
}

// The query must stand on a row. Keys are the column names of the result, so of two columns with
// the same name the later one wins; give them aliases in a join.
QVariantMap rowOf(const QSqlQuery &q)
{
    QVariantMap row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i), q.value(i));
    return row;
}

} // namespace

bool Db::open(const QString &path, QString *error)
{
    // The connection name is fixed, so a second open in the same process would replace this
    // connection.
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("standin"));
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        *error = m_db.lastError().text();
        return false;
    }
    // run reports by throwing, while open promises a bool, so the Failure is turned into false
    // here. The exact database error has already been logged by storeFailure.
    try {
        for (const char *statement : kSchema)
            run(m_db, QString::fromLatin1(statement), {});
    } catch (const Failure &) {
        *error = QStringLiteral("cannot create the schema");
        return false;
    }
    return true;
}

void Db::exec(const QString &sql, const QVariantList &binds)
{
    run(m_db, sql, binds);
}

std::optional<QVariantMap> Db::one(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    // No row is a normal outcome, not an error. Rows after the first are ignored.
    if (!q.next())
        return std::nullopt;
    return rowOf(q);
}

QList<QVariantMap> Db::all(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    QList<QVariantMap> rows;
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

qint64 Db::count(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    // Reads the first column of the first row, so sql should be a SELECT COUNT(*) or similar. A
    // result without rows counts as 0.
    return q.next() ? q.value(0).toLongLong() : 0;
}

int Db::changes(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = run(m_db, sql, binds);
    // SQLite counts the rows an UPDATE matched, even where the new value equals the old one. Rows
    // removed by a cascade are not included.
    return q.numRowsAffected();
}

void Db::begin()
{
    // IMMEDIATE takes the write lock now instead of at the first write, so a competing writer
    // shows up here and not halfway through. Transactions do not nest: a second begin before
    // commit or rollback fails and throws.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Db::commit()
{
    exec(QStringLiteral("COMMIT"));
}

void Db::rollback()
{
    // Goes around run so that an error, such as no transaction being open, is dropped instead of
    // replacing the Failure that led to the rollback.
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}
