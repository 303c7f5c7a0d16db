#pragma once

#include "Body.h"
#include "Db.h"
#include "Tokens.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTimeZone>
#include <QUrlQuery>

struct Options
{
    QString dbPath = QStringLiteral(":memory:");
    QString mailDir;
    qint64 accessTtl = 900;
    int readPolls = 2;
    bool seedDemo = false;
};

// One HTTP request as the service sees it.
struct Request
{
    QString method;
    QStringList segments; // decoded path segments
    QStringList params; // the values of the route's ":" segments
    QUrlQuery query;
    QByteArray body;
    QString userId; // the signed-in user of an authenticated route
};

struct Reply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

// The service's rules: routing, the endpoints, and the records they answer.
class Service
{
public:
    explicit Service(const Options &options);
    bool open(QString *error);
    void setOrigin(const QString &origin) { m_origin = origin; }

    Reply handle(const QByteArray &method, const QByteArray &encodedPath, const QByteArray &query,
                 const QByteArray &body, const QByteArray &authorization, const QByteArray &client);

    // The demo account of scripts/run (Seed.cpp). Answers its e-mail address.
    QString seedDemo();

private:
    using Handler = Reply (Service::*)(Request &);
    struct Route
    {
        QByteArray method;
        QStringList pattern;
        bool authenticated;
        Handler handler;
    };
    struct Streak
    {
        int weeks = 0;
        bool doneThisWeek = false;
        bool atRisk = false;
        qint64 weekEndsAt = 0;
        int actedThisWeek = 0;
        int actedLastWeek = 0;
    };

    Reply dispatch(Request &request, const QByteArray &authorization);
    void logRequest(const QByteArray &method, const QStringList &segments, const QByteArray &query,
                    const QByteArray &client);

    // Sign-in (AuthRoutes.cpp)
    Reply signInApple(Request &r);
    Reply signInGoogle(Request &r);
    Reply emailStart(Request &r);
    Reply emailVerify(Request &r);
    Reply refresh(Request &r);
    Reply signOut(Request &r);
    Reply deleteAccount(Request &r);
    Reply signInWithIdentity(const QString &token, const QString &deviceId, const QString &provider,
                             const QString &givenName);
    QJsonObject authResponse(const QString &userId, const QString &deviceId, bool isNew);
    QString createUser(const QString &email, const QString &name, const QString &provider);
    void sendMail(const QString &email, const QString &code, const QString &linkToken);

    // Captures and saves (SaveRoutes.cpp)
    Reply capture(Request &r);
    Reply captureImage(Request &r);
    Reply preview(Request &r);
    Reply captureStatus(Request &r);
    Reply saves(Request &r);
    Reply save(Request &r);
    Reply patchSave(Request &r);
    Reply deleteSave(Request &r);
    Reply outcome(Request &r);
    Reply moveSaves(Request &r);
    Reply refreshSave(Request &r);
    Reply media(Request &r);
    QString startJob(const QString &saveId, const QString &userId);
    void finishJob(const QVariantMap &job);
    void finishDueJobs(const QString &userId);
    QJsonObject captureResult(const QString &saveId, const QString &jobId);
    void applyWhen(const QString &saveId, const QString &userId, const Body::Tri &when);
    std::optional<QVariantMap> existingCapture(const QString &userId, const QString &clientId);

    // Projects and invites (ProjectRoutes.cpp)
    Reply projects(Request &r);
    Reply project(Request &r);
    Reply createProject(Request &r);
    Reply patchProject(Request &r);
    Reply deleteProject(Request &r);
    Reply suggestions(Request &r);
    Reply prepick(Request &r);
    Reply invite(Request &r);
    Reply revokeInvite(Request &r);
    Reply invitePreview(Request &r);
    Reply acceptInvite(Request &r);
    Reply removeMember(Request &r);
    QVariantMap activeInvite(const QString &token);
    void setDue(const QString &projectId, const QString &userId, const QString &text, const QString &field);

    // Account, digest and search (AccountRoutes.cpp)
    Reply me(Request &r);
    Reply patchMe(Request &r);
    Reply today(Request &r);
    Reply digestCurrent(Request &r);
    Reply digestOpened(Request &r);
    Reply search(Request &r);
    std::optional<QVariantMap> currentDigest(const QString &userId, bool create);
    // The first instant of the person's digest slot (weekday and hour, in
    // their time zone) after now.
    qint64 nextDigestSlot(const QString &userId);
    // Why a save is among the picks, said as of now.
    QString pickReason(const QVariantMap &save) const;

    // Test hooks, never part of the service's API.
    Reply standinRequests(Request &r);
    Reply standinClearRequests(Request &r);
    Reply standinClock(Request &r);
    // {"route": "POST v1/saves/:id/outcome", "status": 500}: the next request
    // of that route fails with the status.
    Reply standinFail(Request &r);

    // Records (Records.cpp)
    QJsonObject userJson(const QString &userId);
    QJsonObject statsJson(const QString &userId);
    QJsonObject saveJson(const QVariantMap &row);
    QJsonObject saveJson(const QString &saveId);
    QJsonObject projectJson(const QString &projectId, const QString &viewerId);
    QJsonObject pageJson(const QString &where, const QVariantList &binds, const Request &r);
    QJsonObject streakJson(const Streak &s);
    Streak streakOf(const QString &userId, qint64 atMs);
    QJsonObject progressOf(const QString &projectId);
    QString savedAgo(qint64 createdAt) const;

    // Access rules (Records.cpp)
    QVariantMap visibleSave(const QString &saveId, const QString &userId);
    QString roleIn(const QString &projectId, const QString &userId);
    QVariantMap memberProject(const QString &projectId, const QString &userId);
    QVariantMap ownedProject(const QString &projectId, const QString &userId);
    QTimeZone zoneOf(const QString &userId);

    // Time
    qint64 nowMs() const;
    static QString iso(qint64 ms);
    std::optional<qint64> parseMoment(const QString &text, const QTimeZone &zone) const;
    qint64 weekStart(qint64 ms, const QTimeZone &zone) const;
    static Reply json(const QJsonObject &object, int status = 200);
    static Reply noContent();

    Options m_options;
    Db m_db;
    tokens::Signer m_signer;
    QString m_origin;
    QList<Route> m_routes;
    qint64 m_clockOffsetMs = 0;
    QHash<QString, int> m_failNext;
    QJsonArray m_requests;
    QHash<QString, int> m_codeAttempts;
    QHash<QString, QList<qint64>> m_mailTimes;
    int m_mailSeq = 0;
};
