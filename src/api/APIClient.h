#pragma once

// The client of the service's HTTP API.
//
// An APIClient is a cheap handle: copies share one immutable state, so one client
// serves any number of concurrent tasks, and a task keeps what it uses alive across
// its suspensions. Every operation is a QCoro::Task; failures are exceptions that cross
// co_await: APIError for everything the service or the network did, EncodingError when
// a request body does not encode, and the token provider's own errors unchanged.
//
// Three layers: exchange() performs one request (token attached, one resend after a
// 401 with a fresh token) and hands back the answer whatever its status; raw() encodes
// the body and turns a non-2xx answer into an APIError; send() also decodes the answer.
// The endpoint operations below are one send() each.
//
// Hardening: the origin must be https unless it is a loopback address; every
// identifier goes into the path as exactly one percent-encoded segment, and a path with
// an empty, "." or ".." segment is refused before any request (APIPath).

#include "api/APIError.h"
#include "api/APIPath.h"
#include "api/AccessTokenProvider.h"
#include "api/HTTPTransport.h"
#include "api/JSONCoding.h"
#include "api/OpenEnum.h"
#include "api/RawJSON.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>

struct AuthResponse;
struct CaptureResult;
struct CaptureStatus;
struct CapturePreview;
struct DigestCurrent;
struct EmailVerifyOutcome;
struct ImageCapture;
struct Invite;
struct InviteAccepted;
struct InvitePreview;
struct LinkCapture;
struct Me;
struct MePatch;
struct MoveResult;
struct NewProject;
struct OutcomeResult;
struct Project;
struct ProjectDetail;
struct ProjectPatch;
struct Save;
struct SaveFilters;
struct SavePatch;
struct SearchResult;
struct Suggestion;
struct Today;
struct User;
template<class T> struct Page;

// One item of a URL query; an item without a value is written as its name alone.
struct QueryItem
{
    QString name;
    std::optional<QString> value;

    bool operator==(const QueryItem &) const = default;
};

// The body argument of raw() and send() for a request without a body.
struct NoBody
{ };
inline constexpr NoBody noBody{};

class APIClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{15000};

    // `tokens` may be null (the client that refreshes the session has none).
    // `timeLimit` is the idle limit of every request (tests shorten it).
    APIClient(QUrl baseURL, QString client, std::shared_ptr<AccessTokenProvider> tokens,
              std::shared_ptr<HTTPTransport> transport, std::chrono::milliseconds timeLimit = defaultTimeLimit);

    const QUrl &baseURL() const { return d->baseURL; }
    const QString &client() const { return d->client; }
    const std::shared_ptr<AccessTokenProvider> &tokens() const { return d->tokens; }
    const std::shared_ptr<HTTPTransport> &transport() const { return d->transport; }
    std::chrono::milliseconds timeLimit() const { return d->timeLimit; }

    // The same client with another value of the "x-lurra-client" header.
    APIClient with(const QString &client) const;

    // The shared coders: every record and date of the API goes through these.
    template<class T> static T decode(const QByteArray &bytes) { return decodeJson<T>(bytes); }
    template<class T> static QByteArray encode(const T &value) { return encodeJson(value); }

    // The URL of a request: the origin's path, then the path's encoded segments, then
    // the query (none at all when `query` is empty). Fails with an APIError when the
    // origin is not https (nor loopback) or the path is not safe.
    QUrl url(const APIPath &path, const QList<QueryItem> &query) const;

    // One exchange with the service; gives the answer whatever its status.
    QCoro::Task<HTTPResponse> exchange(HTTPMethod method, APIPath path, QList<QueryItem> query,
                                       std::optional<QByteArray> body, bool authenticated) const;

    // As exchange(), with the body encoded by the shared encoder (`noBody` for none; an
    // optional body is sent only when present); gives the body of a 2xx answer and fails
    // with APIError otherwise.
    template<class Body = NoBody>
    QCoro::Task<QByteArray> raw(HTTPMethod method, APIPath path, QList<QueryItem> query, Body body,
                                bool authenticated) const
    {
        std::optional<QByteArray> bytes = encodeBody(body);
        co_return co_await rawBytes(method, std::move(path), std::move(query), std::move(bytes), authenticated);
    }

    // As raw(), then decodes the answer; an answer that does not decode fails with
    // APIError 200 "DECODE". An Empty answer is never read.
    template<class Answer, class Body = NoBody>
    QCoro::Task<Answer> send(HTTPMethod method, APIPath path, QList<QueryItem> query, Body body,
                             bool authenticated) const
    {
        const QByteArray bytes
            = co_await raw(method, std::move(path), std::move(query), std::move(body), authenticated);
        if constexpr (std::is_same_v<Answer, Empty>) {
            co_return Empty{};
        } else {
            std::optional<Answer> answer;
            try {
                answer.emplace(decodeJson<Answer>(bytes));
            } catch (const DecodingError &) {
                throw APIError::undecodable();
            }
            co_return std::move(*answer);
        }
    }

    // Sign-in. None of these but deleteAccount sends the access token.
    QCoro::Task<AuthResponse> signInWithApple(QString identityToken, std::optional<QString> authorizationCode,
                                              std::optional<QString> givenName, std::optional<QString> familyName,
                                              std::optional<QString> redirectUri, QString deviceId) const;
    QCoro::Task<AuthResponse> signInWithGoogle(QString idToken, QString deviceId) const;
    QCoro::Task<> emailStart(QString email) const;
    QCoro::Task<EmailVerifyOutcome> emailVerify(QString email, QString code, QString deviceId, bool create) const;
    QCoro::Task<AuthResponse> emailVerify(QString token, QString deviceId) const;
    QCoro::Task<AuthResponse> refresh(QString refreshToken, QString deviceId) const;
    QCoro::Task<> signOut(QString refreshToken) const;
    QCoro::Task<> deleteAccount(std::optional<QString> appleAuthorizationCode = std::nullopt) const;

    // Captures and saves.
    QCoro::Task<CaptureResult> capture(LinkCapture capture) const;
    QCoro::Task<CaptureResult> captureImage(ImageCapture capture) const;
    QCoro::Task<CapturePreview> preview(QString url) const;
    QCoro::Task<CaptureStatus> captureStatus(QString jobId) const;
    QCoro::Task<Page<Save>> saves(SaveFilters filters, qint64 limit,
                                  std::optional<QString> cursor = std::nullopt) const;
    QCoro::Task<Save> save(QString id) const;
    QCoro::Task<Save> patchSave(QString id, SavePatch patch) const;
    QCoro::Task<> deleteSave(QString id) const;
    QCoro::Task<OutcomeResult> outcome(QString id, std::optional<QString> outcome) const;
    QCoro::Task<MoveResult> moveSaves(QStringList ids, std::optional<QString> to) const;
    QCoro::Task<CaptureResult> refreshSave(QString id) const;

    // Projects, invites, the account, the digest and search.
    QCoro::Task<QList<Project>> projects() const;
    QCoro::Task<ProjectDetail> project(QString id, qint64 limit, std::optional<QString> cursor = std::nullopt) const;
    QCoro::Task<Project> createProject(NewProject project) const;
    QCoro::Task<Project> patchProject(QString id, ProjectPatch patch) const;
    QCoro::Task<> deleteProject(QString id) const;
    QCoro::Task<QList<Suggestion>> suggestions() const;
    QCoro::Task<QStringList> prepick(QString name) const;
    QCoro::Task<Invite> invite(QString projectId) const;
    QCoro::Task<> revokeInvite(QString projectId) const;
    QCoro::Task<InvitePreview> invitePreview(QString token) const;
    QCoro::Task<InviteAccepted> acceptInvite(QString token) const;
    QCoro::Task<> removeMember(QString projectId, QString userId) const;
    QCoro::Task<Me> me() const;
    QCoro::Task<User> patchMe(MePatch patch) const;
    QCoro::Task<Today> today(qint64 days) const;
    QCoro::Task<DigestCurrent> digestCurrent() const;
    QCoro::Task<std::optional<QDateTime>> digestOpened() const;
    QCoro::Task<SearchResult> search(QString q, std::optional<Intent> intent, std::optional<QString> projectId,
                                     qint64 limit) const;

private:
    struct State
    {
        QUrl baseURL;
        QString client;
        std::shared_ptr<AccessTokenProvider> tokens;
        std::shared_ptr<HTTPTransport> transport;
        std::chrono::milliseconds timeLimit;
    };

    static std::optional<QByteArray> encodeBody(NoBody) { return std::nullopt; }
    static std::optional<QByteArray> encodeBody(const QJsonObject &body) { return json::write(body); }
    template<class T> static std::optional<QByteArray> encodeBody(const std::optional<T> &body)
    {
        return body ? encodeBody(*body) : std::nullopt;
    }
    template<class T> static std::optional<QByteArray> encodeBody(const T &body) { return encodeJson(body); }

    // Waits for an answer that is not read.
    static QCoro::Task<> discard(QCoro::Task<Empty> answer) { co_await answer; }
    // The answer, then one part of it.
    template<class T, class F>
    static auto then(QCoro::Task<T> answer, F part) -> QCoro::Task<std::invoke_result_t<F, T>>
    {
        co_return part(co_await answer);
    }

    QCoro::Task<QByteArray> rawBytes(HTTPMethod method, APIPath path, QList<QueryItem> query,
                                     std::optional<QByteArray> body, bool authenticated) const;

    std::shared_ptr<const State> d;
};
