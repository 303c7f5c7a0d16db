#include "Service.h"

#include "Failure.h"
#include "Logging.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUrl>

#include <exception>

namespace {

QStringList pattern(const char *path)
{
    return QString::fromLatin1(path).split(QLatin1Char('/'));
}

bool matches(const QStringList &pattern, const QStringList &segments, QStringList *params)
{
    if (pattern.size() != segments.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i].startsWith(QLatin1Char(':'))) {
            if (segments[i].isEmpty())
                return false;
            found.append(segments[i]);
        } else if (pattern[i] != segments[i]) {
            return false;
        }
    }
    *params = found;
    return true;
}

QByteArray envelope(const Failure &f)
{
    QJsonObject error{{QStringLiteral("code"), f.code}, {QStringLiteral("message"), f.message}};
    if (!f.details.isEmpty())
        error.insert(QStringLiteral("details"), f.details);
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact);
}

} // namespace

Service::Service(const Options &options)
    : m_options(options)
{
    // Literal routes come before the ones with an identifier in the same place.
    m_routes = {
        {"POST", pattern("v1/auth/apple"), false, &Service::signInApple},
        {"POST", pattern("v1/auth/google"), false, &Service::signInGoogle},
        {"POST", pattern("v1/auth/email/start"), false, &Service::emailStart},
        {"POST", pattern("v1/auth/email/verify"), false, &Service::emailVerify},
        {"POST", pattern("v1/auth/refresh"), false, &Service::refresh},
        {"POST", pattern("v1/auth/signout"), false, &Service::signOut},
        {"DELETE", pattern("v1/me"), true, &Service::deleteAccount},

        {"POST", pattern("v1/capture"), true, &Service::capture},
        {"POST", pattern("v1/capture/image"), true, &Service::captureImage},
        {"POST", pattern("v1/capture/preview"), true, &Service::preview},
        {"GET", pattern("v1/capture/:job"), true, &Service::captureStatus},
        {"GET", pattern("v1/saves"), true, &Service::saves},
        {"POST", pattern("v1/saves/move"), true, &Service::moveSaves},
        {"GET", pattern("v1/saves/:id"), true, &Service::save},
        {"PATCH", pattern("v1/saves/:id"), true, &Service::patchSave},
        {"DELETE", pattern("v1/saves/:id"), true, &Service::deleteSave},
        {"POST", pattern("v1/saves/:id/outcome"), true, &Service::outcome},
        {"POST", pattern("v1/saves/:id/refresh"), true, &Service::refreshSave},

        {"GET", pattern("v1/projects"), true, &Service::projects},
        {"POST", pattern("v1/projects"), true, &Service::createProject},
        {"GET", pattern("v1/projects/suggestions"), true, &Service::suggestions},
        {"POST", pattern("v1/projects/prepick"), true, &Service::prepick},
        {"GET", pattern("v1/projects/:id"), true, &Service::project},
        {"PATCH", pattern("v1/projects/:id"), true, &Service::patchProject},
        {"DELETE", pattern("v1/projects/:id"), true, &Service::deleteProject},
        {"POST", pattern("v1/projects/:id/invite"), true, &Service::invite},
        {"DELETE", pattern("v1/projects/:id/invite"), true, &Service::revokeInvite},
        {"DELETE", pattern("v1/projects/:id/members/:user"), true, &Service::removeMember},
        {"GET", pattern("v1/invites/:token"), true, &Service::invitePreview},
        {"POST", pattern("v1/invites/:token/accept"), true, &Service::acceptInvite},

        {"GET", pattern("v1/me"), true, &Service::me},
        {"PATCH", pattern("v1/me"), true, &Service::patchMe},
        {"GET", pattern("v1/me/today"), true, &Service::today},
        {"GET", pattern("v1/digest/current"), true, &Service::digestCurrent},
        {"POST", pattern("v1/digest/current/opened"), true, &Service::digestOpened},
        {"GET", pattern("v1/search"), true, &Service::search},

        {"GET", pattern("media/:id"), false, &Service::media},
        {"GET", pattern("_standin/requests"), false, &Service::standinRequests},
        {"DELETE", pattern("_standin/requests"), false, &Service::standinClearRequests},
        {"POST", pattern("_standin/clock"), false, &Service::standinClock},
        {"POST", pattern("_standin/fail"), false, &Service::standinFail},
    };
}

bool Service::open(QString *error)
{
    return m_db.open(m_options.dbPath, error);
}

Reply Service::handle(const QByteArray &method, const QByteArray &encodedPath, const QByteArray &query,
                      const QByteArray &body, const QByteArray &authorization, const QByteArray &client)
{
    // Each segment is decoded on its own, so an escaped "/" stays inside its segment.
    QStringList segments;
    const QList<QByteArray> raw = encodedPath.split('/');
    for (qsizetype i = 1; i < raw.size(); ++i)
        segments.append(QUrl::fromPercentEncoding(raw[i]));
    if (encodedPath.isEmpty() || !encodedPath.startsWith('/'))
        segments = {QString()};

    if (!segments.value(0).startsWith(QLatin1Char('_')))
        logRequest(method, segments, query, client);

    Request request;
    request.method = QString::fromLatin1(method);
    request.segments = segments;
    request.query = QUrlQuery(QString::fromUtf8(query));
    request.body = body;
    try {
        return dispatch(request, authorization);
    } catch (const Failure &f) {
        return Reply{f.status, envelope(f)};
    }
}

Reply Service::dispatch(Request &request, const QByteArray &authorization)
{
    for (const Route &route : std::as_const(m_routes)) {
        if (route.method != request.method.toLatin1() || !matches(route.pattern, request.segments, &request.params))
            continue;
        if (route.authenticated) {
            const QByteArray prefix = "Bearer ";
            std::optional<QString> user;
            if (authorization.startsWith(prefix))
                user = m_signer.verify(QString::fromLatin1(authorization.mid(prefix.size())), nowMs() / 1000);
            if (user && m_db.count(QStringLiteral("SELECT COUNT(*) FROM users WHERE id = ?"), {*user}) == 1)
                request.userId = *user;
            else
                fail(401, QStringLiteral("UNAUTHENTICATED"), QStringLiteral("Sign in again"));
        }
        // A failure a test asked for, once, instead of the route's answer.
        const QString key = QString::fromLatin1(route.method) + QLatin1Char(' ') + route.pattern.join(QLatin1Char('/'));
        if (const int status = m_failNext.take(key))
            fail(status, QStringLiteral("INTERNAL"), QStringLiteral("A failure the test asked for"));
        // One transaction per request: a refused request leaves the store as it was.
        m_db.begin();
        try {
            Reply reply = (this->*route.handler)(request);
            m_db.commit();
            return reply;
        } catch (const Failure &) {
            m_db.rollback();
            throw;
        } catch (const std::exception &e) {
            m_db.rollback();
            qCWarning(lcStandin, "%s", e.what());
            fail(500, QStringLiteral("INTERNAL"), QStringLiteral("The stand-in failed"));
        }
    }
    notFound(QStringLiteral("No such endpoint"));
}

void Service::logRequest(const QByteArray &method, const QStringList &segments, const QByteArray &query,
                         const QByteArray &client)
{
    // Invite tokens are secrets of their own: the log keeps only the route.
    QStringList shown = segments;
    if (shown.size() >= 3 && shown[0] == QLatin1String("v1") && shown[1] == QLatin1String("invites"))
        shown[2] = QStringLiteral(":token");
    m_requests.append(QJsonObject{
        {QStringLiteral("seq"), m_requests.size() + 1},
        {QStringLiteral("method"), QString::fromLatin1(method)},
        {QStringLiteral("path"), QLatin1Char('/') + shown.join(QLatin1Char('/'))},
        {QStringLiteral("query"), QString::fromUtf8(query)},
        {QStringLiteral("client"), QString::fromUtf8(client)},
    });
}

Reply Service::standinRequests(Request &)
{
    return json({{QStringLiteral("items"), m_requests}});
}

Reply Service::standinClearRequests(Request &)
{
    m_requests = QJsonArray();
    return noContent();
}

Reply Service::standinClock(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const qint64 seconds = body.integer(QStringLiteral("advanceSeconds"));
    if (seconds < 0)
        invalid(QStringLiteral("advanceSeconds"), QStringLiteral("The clock only moves forward"));
    m_clockOffsetMs += seconds * 1000;
    return json({{QStringLiteral("now"), iso(nowMs())}});
}

Reply Service::standinFail(Request &r)
{
    const Body body = Body::parse(r.body, true);
    const qint64 status = body.integer(QStringLiteral("status"));
    if (status < 400 || status > 599)
        invalid(QStringLiteral("status"), QStringLiteral("The status must be 400 to 599"));
    m_failNext.insert(body.string(QStringLiteral("route")), int(status));
    return json({});
}

qint64 Service::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch() + m_clockOffsetMs;
}

QString Service::iso(qint64 ms)
{
    // Whole seconds in UTC with a trailing Z: the form every client date rule reads.
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QLatin1Char('Z');
}

std::optional<qint64> Service::parseMoment(const QString &text, const QTimeZone &zone) const
{
    const QString t = text.trimmed();
    const QDate day = QDate::fromString(t, Qt::ISODate);
    if (day.isValid() && t.size() == 10)
        return QDateTime(day, QTime(0, 0), zone).toMSecsSinceEpoch();
    QDateTime moment = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    if (moment.timeSpec() == Qt::LocalTime)
        moment = QDateTime(moment.date(), moment.time(), zone);
    return moment.toMSecsSinceEpoch();
}

qint64 Service::weekStart(qint64 ms, const QTimeZone &zone) const
{
    const QDate day = QDateTime::fromMSecsSinceEpoch(ms, zone).date();
    return QDateTime(day.addDays(1 - day.dayOfWeek()), QTime(0, 0), zone).toMSecsSinceEpoch();
}

Reply Service::json(const QJsonObject &object, int status)
{
    return Reply{status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
}

Reply Service::noContent()
{
    return Reply{204, QByteArray(), QByteArray()};
}
