#include "StandIn.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace standin {

QString binary()
{
    return QStringLiteral(LURRA_BINARY_DIR "/standin/lurra-standin");
}

Process::Process(const QStringList &args)
    : Process(Database::inMemory, args)
{ }

Process::Process(Database database, const QStringList &args)
    : m_args(args)
{
    if (database == Database::onDisk)
        m_args << QStringLiteral("--db") << m_dir.filePath(QStringLiteral("standin.db"));
    start(0);
}

void Process::start(quint16 port)
{
    m_origin = QUrl();
    m_error.clear();
    m_process.setProgram(binary());
    m_process.setArguments(
        QStringList{QStringLiteral("--port"), QString::number(port), QStringLiteral("--mail-dir"), mailDir()} + m_args);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    // The first line on stdout is the origin.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            m_error = QString::fromUtf8(m_process.readAllStandardError());
            return;
        }
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    m_origin = QUrl(line);
    if (!m_origin.isValid() || m_origin.host() != QLatin1String("127.0.0.1"))
        m_error = QStringLiteral("unexpected first line: ") + line;
}

Process::~Process()
{
    stop();
}

void Process::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

void Process::restart()
{
    const quint16 port = quint16(m_origin.port());
    stop();
    start(port);
}

QString Process::mailDir() const
{
    return m_dir.filePath(QStringLiteral("mail"));
}

int Process::mailCount() const
{
    return int(QDir(mailDir()).entryList(QDir::Files).size());
}

QString Process::lastMail(const QString &email) const
{
    QStringList names = QDir(mailDir()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        QFile file(QDir(mailDir()).filePath(*it));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QStringLiteral("To: ") + email.toLower() + QLatin1Char('\n')))
            return text;
    }
    return QString();
}

QString Process::lastCode(const QString &email) const
{
    return QRegularExpression(QStringLiteral("code: (\\d{6})")).match(lastMail(email)).captured(1);
}

QString Process::lastLinkToken(const QString &email) const
{
    return QRegularExpression(QStringLiteral("lurra://auth/email\\?token=([A-Za-z0-9_-]+)"))
        .match(lastMail(email))
        .captured(1);
}

QJsonObject Answer::object() const
{
    return QJsonDocument::fromJson(body).object();
}

QByteArray Answer::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

QString Answer::errorCode() const
{
    const QJsonObject error = object().value(QStringLiteral("error")).toObject();
    if (!error.value(QStringLiteral("message")).isString())
        return QString();
    return error.value(QStringLiteral("code")).toString();
}

QString Answer::errorField() const
{
    return object()[QStringLiteral("error")][QStringLiteral("details")][QStringLiteral("field")].toString();
}

Answer Http::send(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token,
                  const QByteArray &client)
{
    QNetworkRequest request(QUrl(m_origin.toString() + QLatin1Char('/') + path));
    request.setRawHeader("Accept", "application/json");
    if (!client.isEmpty())
        request.setRawHeader("x-lurra-client", client);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    if (!body.isNull())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply
        = body.isNull() ? m_net.sendCustomRequest(request, method) : m_net.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer guard; // a hung stand-in fails the test instead of blocking it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, reply, &QNetworkReply::abort);
    guard.start(20000);
    if (!reply->isFinished())
        loop.exec();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    reply->deleteLater();
    return answer;
}

Answer Http::get(const QString &path, const QString &token)
{
    return send("GET", path, QByteArray(), token);
}

Answer Http::post(const QString &path, const QJsonObject &body, const QString &token)
{
    return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

Answer Http::patch(const QString &path, const QJsonObject &body, const QString &token)
{
    return send("PATCH", path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

Answer Http::del(const QString &path, const QString &token)
{
    return send("DELETE", path, QByteArray(), token);
}

AuthResponse Process::signIn(const QString &email, const QString &deviceId)
{
    Http http(m_origin);
    const Answer asked = http.post(QStringLiteral("v1/auth/email/start"), {{QStringLiteral("email"), email}});
    if (asked.status != 204)
        throw std::runtime_error("lurra-standin sent no code: " + std::to_string(asked.status) + ' '
                                 + asked.body.toStdString());
    const Answer answer = http.post(QStringLiteral("v1/auth/email/verify"),
                                    {{QStringLiteral("email"), email},
                                     {QStringLiteral("code"), lastCode(email)},
                                     {QStringLiteral("deviceId"), deviceId}});
    if (answer.status != 200)
        throw std::runtime_error("lurra-standin refused the code: " + std::to_string(answer.status) + ' '
                                 + answer.body.toStdString());
    return decodeJson<AuthResponse>(answer.body);
}

QList<QPair<QString, QString>> Process::requests()
{
    Http http(m_origin);
    const Answer answer = http.get(QStringLiteral("_standin/requests"));
    if (answer.status != 200)
        throw std::runtime_error("lurra-standin gave no request log: " + std::to_string(answer.status));
    QList<QPair<QString, QString>> out;
    const QJsonArray items = answer.value(QStringLiteral("items")).toArray();
    for (const QJsonValue &item : items) {
        const QJsonObject o = item.toObject();
        out.append({o.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                        + o.value(QStringLiteral("path")).toString(),
                    o.value(QStringLiteral("client")).toString()});
    }
    return out;
}

int Process::requestCount(const QString &request)
{
    const QList<QPair<QString, QString>> log = requests();
    return int(std::count_if(log.begin(), log.end(), [&request](const auto &r) { return r.first == request; }));
}

QString Http::createProject(const AuthResponse &owner, const QString &name, const QString &tone)
{
    return post(QStringLiteral("v1/projects"), {{QStringLiteral("name"), name}, {QStringLiteral("tone"), tone}},
                owner.accessToken)
        .value(QStringLiteral("id"))
        .toString();
}

void Http::join(const QString &projectId, const AuthResponse &owner, const AuthResponse &member)
{
    const QString token = post(QStringLiteral("v1/projects/%1/invite").arg(projectId), QJsonObject{}, owner.accessToken)
                              .value(QStringLiteral("token"))
                              .toString();
    post(QStringLiteral("v1/invites/%1/accept").arg(token), QJsonObject{}, member.accessToken);
}

bool Http::failNext(const QString &route, int status)
{
    return post(QStringLiteral("_standin/fail"), {{QStringLiteral("route"), route}, {QStringLiteral("status"), status}})
               .status
        == 200;
}

void Http::advanceClock(qint64 seconds)
{
    post(QStringLiteral("_standin/clock"), {{QStringLiteral("advanceSeconds"), seconds}});
}

QString saveLink(Http &http, const AuthResponse &account, const QString &url, const QJsonObject &extra)
{
    return captureLink(http, account, url, extra)
        .value(QStringLiteral("save"))
        .toObject()
        .value(QStringLiteral("id"))
        .toString();
}

QJsonObject captureLink(Http &http, const AuthResponse &account, const QString &url, const QJsonObject &extra)
{
    QJsonObject body{{QStringLiteral("url"), url},
                     {QStringLiteral("clientId"), QUuid::createUuid().toString(QUuid::WithoutBraces)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    return http.post(QStringLiteral("v1/capture"), body, account.accessToken).object();
}

} // namespace standin
