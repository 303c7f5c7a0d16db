#pragma once

// lurra-standin for the tests: started on an ephemeral loopback port with a
// fresh database (in memory, or the file given with --db) and a mail folder
// of its own; raw HTTP to it; an account signed in by the e-mail code.

#include "api/AuthResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace standin {

// Where the stand-in keeps its database: in memory, gone with the process,
// or in a file of the Process's own folder, kept across restart().
enum class Database { inMemory, onDisk };

class Process
{
public:
    // Starts the stand-in with --port 0 and a mail folder of its own, plus
    // `args` (--db FILE keeps the database across restart()).
    explicit Process(const QStringList &args = {});
    explicit Process(Database database, const QStringList &args = {});
    ~Process();
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;

    bool started() const { return m_origin.isValid(); }
    QString error() const { return m_error; }
    QUrl origin() const { return m_origin; }
    QString mailDir() const;
    QString dir() const { return m_dir.path(); }

    // The code and the link token of the newest sign-in mail to `email`.
    QString lastCode(const QString &email) const;
    QString lastLinkToken(const QString &email) const;
    int mailCount() const;

    // Signs `email` in by its code (creating the account when needed): asks
    // for a code, reads it from the mail folder and verifies it. Throws when
    // the stand-in refuses either step.
    AuthResponse signIn(const QString &email, const QString &deviceId = QStringLiteral("device-1"));

    // The requests the stand-in received: "METHOD /path" with the client header.
    QList<QPair<QString, QString>> requests();
    // How many of them were `request` ("GET /v1/me"), read from one copy of the log.
    int requestCount(const QString &request);

    void stop();
    // Stops, then starts again on the same port with the same arguments.
    void restart();

private:
    QString lastMail(const QString &email) const;
    void start(quint16 port);

    QTemporaryDir m_dir;
    QStringList m_args;
    QProcess m_process;
    QUrl m_origin;
    QString m_error;
};

struct Answer
{
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QJsonObject object() const;
    QJsonValue value(const QString &key) const { return object().value(key); }
    QByteArray header(const QByteArray &name) const;
    // The error envelope's parts; empty when the body is not one.
    QString errorCode() const;
    QString errorField() const;
};

class Http
{
public:
    explicit Http(const QUrl &origin)
        : m_origin(origin)
    { }

    // `path` is relative to the origin ("v1/saves?limit=2"); a null body sends none.
    Answer send(const QByteArray &method, const QString &path, const QByteArray &body = QByteArray(),
                const QString &token = QString(), const QByteArray &client = "test/1");
    Answer get(const QString &path, const QString &token = QString());
    Answer post(const QString &path, const QJsonObject &body, const QString &token = QString());
    Answer patch(const QString &path, const QJsonObject &body, const QString &token = QString());
    Answer del(const QString &path, const QString &token = QString());

    // A project of `owner`'s; its identifier (empty when refused).
    QString createProject(const AuthResponse &owner, const QString &name, const QString &tone = QStringLiteral("sage"));
    // `member` joins `owner`'s project through a link made for it.
    void join(const QString &projectId, const AuthResponse &owner, const AuthResponse &member);
    // The next request on `route` ("POST v1/saves/:id/outcome") is answered
    // with `status`; false when the stand-in did not take it.
    bool failNext(const QString &route, int status);
    // Moves the stand-in's clock on (links captured before are read by then).
    void advanceClock(qint64 seconds);

private:
    QNetworkAccessManager m_net;
    QUrl m_origin;
};

// A link capture; answers the capture result.
QJsonObject captureLink(Http &http, const AuthResponse &account, const QString &url, const QJsonObject &extra = {});
// The same; answers the identifier of the save it made.
QString saveLink(Http &http, const AuthResponse &account, const QString &url, const QJsonObject &extra = {});

QString binary();

} // namespace standin
