#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The stand-in's SQLite store. Every statement is prepared and takes its
// values as bound parameters; a failing statement throws a 500 Failure.
class Db
{
public:
    bool open(const QString &path, QString *error);

    void exec(const QString &sql, const QVariantList &binds = {});
    std::optional<QVariantMap> one(const QString &sql, const QVariantList &binds = {});
    QList<QVariantMap> all(const QString &sql, const QVariantList &binds = {});
    qint64 count(const QString &sql, const QVariantList &binds = {});
    int changes(const QString &sql, const QVariantList &binds = {});

    void begin();
    void commit();
    void rollback();

private:
    QSqlDatabase m_db;
};
