/*
 * Takes a call from a checked URL to the bytes of a 2xx answer. rawBytes() calls exchange(), which
 * builds the request with url() and sends it through perform(). The address and path are checked
 * before a token is asked for or anything is sent. Transport failures become APIError in
 * perform(), error statuses in rawBytes().
 */
#include "api/APIClient.h"

#include "api/ErrorEnvelope.h"

namespace {

// Names and values are encoded before they are joined, so a separator inside a value can't split
// an item: q with "a&b" gives q=a%26b. A present but empty value still gives "name=".
QString encodedQuery(const QList<QueryItem> &query)
{
    QStringList parts;
    parts.reserve(query.size());
    for (const QueryItem &item : query) {
        QString part = QString::fromLatin1(QUrl::toPercentEncoding(item.name));
        if (item.value)
            part += QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(*item.value));
        parts.append(part);
    }
    return parts.join(QLatin1Char('&'));
}

// Works on its own copy of the request, so the token set here never reaches the caller's copy,
// which may be sent again.
QCoro::Task<HTTPResponse> perform(std::shared_ptr<HTTPTransport> transport, HTTPRequest request,
                                  std::optional<QString> token)
{
    if (token)
        request.setHeader("Authorization", "Bearer " + token->toUtf8());
    try {
        co_return co_await transport->send(std::move(request));
    } catch (const APIError &) {
        // Passed on as it is; the last handler would flatten it into a network failure.
        throw;
    } catch (const TransportError &e) {
        if (e.timedOut())
            throw APIError::timedOut();
        throw APIError::networkFailure();
    } catch (...) {
        throw APIError::networkFailure();
    }
}

} // namespace

APIClient::APIClient(QUrl baseURL, QString client, std::shared_ptr<AccessTokenProvider> tokens,
                     std::shared_ptr<HTTPTransport> transport, std::chrono::milliseconds timeLimit)
    : d(std::make_shared<const State>(
        State{std::move(baseURL), std::move(client), std::move(tokens), std::move(transport), timeLimit}))
{ }

APIClient APIClient::with(const QString &client) const
{
    return APIClient(d->baseURL, client, d->tokens, d->transport, d->timeLimit);
}

QUrl APIClient::url(const APIPath &path, const QList<QueryItem> &query) const
{
    const QUrl &base = d->baseURL;
    const bool secure = base.scheme() == QLatin1StringView("https")
        || (base.scheme() == QLatin1StringView("http") && isLoopback(base));
    if (!base.isValid() || base.host().isEmpty() || !secure)
        throw APIError::network(QStringLiteral("Lurra’s address isn’t a secure one"));
    if (!path.isSafe())
        throw APIError(400, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("That identifier isn’t valid"));

    // The slash keeps the two paths apart: "/api" and "v1/me" give "/api/v1/me", not "/apiv1/me".
    QString full = base.path(QUrl::FullyEncoded);
    if (!full.endsWith(QLatin1Char('/')))
        full += QLatin1Char('/');
    full += path.encoded();

    QUrl url = base;
    // The path is already percent-encoded; the default mode would encode it again, turning %2F
    // into %252F.
    url.setPath(full, QUrl::StrictMode);
    url.setFragment(QString());
    if (query.isEmpty())
        url.setQuery(QString());
    else
        url.setQuery(encodedQuery(query), QUrl::StrictMode);
    return url;
}

QCoro::Task<HTTPResponse> APIClient::exchange(HTTPMethod method, APIPath path, QList<QueryItem> query,
                                              std::optional<QByteArray> body, bool authenticated) const
{
    const std::shared_ptr<const State> state = d; // this client may be gone when we resume

    HTTPRequest request;
    // url() reads this client, not the held state, so it must run before the first co_await.
    request.url = url(path, query);
    request.method = method;
    request.timeout = state->timeLimit;
    request.setHeader("Accept", "application/json");
    request.setHeader("x-lurra-client", state->client.toUtf8());
    if (body) {
        request.body = std::move(body);
        request.setHeader("Content-Type", "application/json");
    }

    // Without a provider, an authenticated call goes out with no token instead of failing.
    const bool useTokens = authenticated && state->tokens;
    std::optional<QString> token;
    if (useTokens)
        token = co_await state->tokens->accessToken(std::nullopt);

    HTTPResponse response = co_await perform(state->transport, request, token);
    if (response.status == 401 && useTokens && token) {
        // Passing the refused token tells the provider which one failed. The second answer is
        // final, even another 401; with no fresh token the first 401 is returned.
        const std::optional<QString> fresh = co_await state->tokens->accessToken(token);
        if (fresh)
            co_return co_await perform(state->transport, request, fresh);
    }
    co_return response;
}

QCoro::Task<QByteArray> APIClient::rawBytes(HTTPMethod method, APIPath path, QList<QueryItem> query,
                                            std::optional<QByteArray> body, bool authenticated) const
{
    const HTTPResponse response
        = co_await exchange(method, std::move(path), std::move(query), std::move(body), authenticated);
    if (response.status < 200 || response.status > 299) {
        std::optional<ErrorEnvelope> envelope;
        try {
            // An error body that isn't an envelope must not hide the status, so a decoding failure
            // leaves this empty.
            envelope.emplace(decodeJson<ErrorEnvelope>(response.body));
        } catch (const DecodingError &) { }
        if (!envelope)
            throw APIError::unknownAnswer(response.status);
        throw APIError(response.status, envelope->error.code, envelope->error.message, envelope->error.details);
    }
    co_return response.body;
}
