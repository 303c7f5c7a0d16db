// The client core: URLs, headers, token attachment and the one resend after a 401,
// error mapping, the user-facing texts, and the request bodies it sends.

#include "APIFixtures.h"

#include "api/APIClient.h"
#include "api/ErrorEnvelope.h"

#include <QJsonDocument>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// The doubles are held by shared pointer here and by the client, so a test can script replies and
// tokens first and read what was sent afterwards. Keep `client` as the last member: members are
// initialised in declaration order, and its initialiser reads `transport` and `tokens`.
struct Harness
{
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    std::shared_ptr<ScriptedTokens> tokens = std::make_shared<ScriptedTokens>();
    APIClient client;

    // With `withTokens` false the client gets a null provider while `tokens` still exists, so a
    // test can fill it and then check that nobody asked it. The 1500ms limit is the value
    // headers() looks for on the request.
    explicit Harness(const QString &base = QStringLiteral("https://api.lurra.app"), bool withTokens = true)
        : client(QUrl(base), QStringLiteral("mac/1.0"), withTokens ? tokens : nullptr, transport, 1500ms)
    { }
};

// Splits each text at its first equals sign, so "q=c++ & a=b é" gives the name "q" and the value
// "c++ & a=b é". "cursor=" gives an empty value and "flag" gives none; url() expects these to come
// out differently, as "cursor=" and "flag".
QList<QueryItem> queryFrom(const QStringList &items)
{
    QList<QueryItem> query;
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            query.append({item, std::nullopt});
        else
            query.append({item.left(eq), item.mid(eq + 1)});
    }
    return query;
}

// `path` goes in as written, while each id is appended through the path's `/` operator as one
// piece. Joining the ids with slashes beforehand would lose that difference, and an id such as
// "a?b" or "x/../../me" could no longer be escaped as a single segment.
APIPath pathFrom(const QString &path, const QStringList &ids)
{
    APIPath p(path);
    for (const QString &id : ids)
        p = p / id;
    return p;
}

} // namespace

// Qt Test runs each private slot as a test; where a slot has a partner ending in `_data`, it runs
// once for each row of that table. Test functions build their own Harness, so no scripted reply or
// token leaks from one row to the next.
class TestAPIClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values are streamed in the order of the columns, and QFETCH in url() must name the same
    // columns with the same types. String literals become QString, but the two lists have to be
    // given as QStringList even when they are empty.
    void url_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QString>("expected");

        const QString api = QStringLiteral("https://api.lurra.app");
        QTest::newRow("plain") << api << "v1/saves" << QStringList() << QStringList()
                               << "https://api.lurra.app/v1/saves";
        QTest::newRow("origin with slash")
            << api + "/"
            << "v1/me" << QStringList() << QStringList() << "https://api.lurra.app/v1/me";
        QTest::newRow("origin with a path")
            << api + "/base"
            << "v1/me" << QStringList() << QStringList() << "https://api.lurra.app/base/v1/me";
        QTest::newRow("directory path") << api << "v1/saves/" << QStringList() << QStringList()
                                        << "https://api.lurra.app/v1/saves/";
        // The order of the items is part of the expectation, and the empty cursor is still sent
        // with its equals sign.
        QTest::newRow("query in order") << api << "v1/saves" << QStringList()
                                        << QStringList{"projectId=p1", "limit=40", "cursor="}
                                        << "https://api.lurra.app/v1/saves?projectId=p1&limit=40&cursor=";
        QTest::newRow("item without value")
            << api << "v1/saves" << QStringList() << QStringList{"flag"} << "https://api.lurra.app/v1/saves?flag";
        // Inside a value, `&` and `=` must be escaped or they would start another item or split
        // this one. `+` becomes %2B because many servers read a bare plus as a blank. The letter é
        // goes out as its two UTF-8 bytes, %C3%A9.
        QTest::newRow("query escaping") << api << "v1/search" << QStringList() << QStringList{"q=c++ & a=b é"}
                                        << "https://api.lurra.app/v1/search?q=c%2B%2B%20%26%20a%3Db%20%C3%A9";
        // If the slashes in the id went out bare, v1/saves/x/../../me would resolve to v1/me, a
        // different endpoint. As %2F they leave the dots harmlessly inside one segment.
        QTest::newRow("traversal stays one segment") << api << "v1/saves" << QStringList{"x/../../me"} << QStringList()
                                                     << "https://api.lurra.app/v1/saves/x%2F..%2F..%2Fme";
        QTest::newRow("query mark in an id") << api << "v1/saves" << QStringList{"a?b", "outcome"} << QStringList()
                                             << "https://api.lurra.app/v1/saves/a%3Fb/outcome";
        // The percent sign is itself escaped, so "1%2F" becomes "1%252F" and decodes once to
        // exactly the id that was given. Leaving it alone would turn the id into "1/" on the other
        // side.
        QTest::newRow("percent, hash, blank, letters") << api << "v1/invites" << QStringList{"1%2F #é"} << QStringList()
                                                       << "https://api.lurra.app/v1/invites/1%252F%20%23%C3%A9";
        // Two dots within a longer segment are ordinary text. The refused table covers segments
        // that consist of nothing but one or two dots.
        QTest::newRow("dots inside an id")
            << api << "v1/saves" << QStringList{"a..b"} << QStringList() << "https://api.lurra.app/v1/saves/a..b";
        QTest::newRow("loopback origin") << "http://127.0.0.1:8080"
                                         << "v1/me" << QStringList() << QStringList() << "http://127.0.0.1:8080/v1/me";
        QTest::newRow("localhost origin") << "http://localhost:9"
                                          << "v1/me" << QStringList() << QStringList() << "http://localhost:9/v1/me";
        QTest::newRow("IPv6 loopback origin") << "http://[::1]:9"
                                              << "v1/me" << QStringList() << QStringList() << "http://[::1]:9/v1/me";
        // "127.1" is the short way to write 127.0.0.1. The host comes out in its full form, so the
        // expected URL differs from the base that was typed.
        QTest::newRow("loopback range, short form")
            << "http://127.1:9"
            << "v1/me" << QStringList() << QStringList() << "http://127.0.0.1:9/v1/me";
        QTest::newRow("IPv4-mapped loopback origin")
            << "http://[::ffff:127.0.0.2]:9"
            << "v1/me" << QStringList() << QStringList() << "http://[::ffff:127.0.0.2]:9/v1/me";
    }
    void url()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, query);
        QFETCH(QString, expected);

        // No reply is scripted, because this test looks at the request alone. The call is
        // unauthenticated, so no token matters either.
        Harness h(base);
        run(h.client.exchange(HTTPMethod::Get, pathFrom(path, ids), queryFrom(query), std::nullopt, false));
        QCOMPARE(h.transport->sent.size(), 1);
        // The fully encoded form is needed for the comparison. The default text form of a QUrl
        // shows some escapes decoded, for instance %20 as a blank, and would hide what is really
        // sent.
        QCOMPARE(h.transport->sent[0].url.toString(QUrl::FullyEncoded), expected);
    }

    // Nothing is sent and no token is asked for when the origin or the path is refused.
    void refused_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("code");

        const QString api = QStringLiteral("https://api.lurra.app");
        // The first seven rows have a good origin and a bad path, which is reported as
        // VALIDATION_FAILED. A segment of ".." or "." would be resolved away by URL rules, so
        // v1/saves/.. would point at v1/ instead of a save.
        QTest::newRow("parent segment") << api << "v1/saves" << QStringList{".."} << "VALIDATION_FAILED";
        QTest::newRow("current segment") << api << "v1/projects" << QStringList{"."} << "VALIDATION_FAILED";
        QTest::newRow("empty id") << api << "v1/saves" << QStringList{""} << "VALIDATION_FAILED";
        // An empty id in the middle would give v1/saves//outcome. The check therefore has to cover
        // each segment, not just the end of the path.
        QTest::newRow("empty id before more") << api << "v1/saves" << QStringList{"", "outcome"} << "VALIDATION_FAILED";
        QTest::newRow("doubled slash") << api << "v1//saves" << QStringList() << "VALIDATION_FAILED";
        QTest::newRow("leading slash") << api << "/v1/saves" << QStringList() << "VALIDATION_FAILED";
        QTest::newRow("dot segments in a path") << api << "v1/saves/../me" << QStringList() << "VALIDATION_FAILED";
        // From here on the path is good and the origin is not, which is reported as NETWORK. Plain
        // http is refused for hosts other than loopback; https is used for the api host in the
        // rows above.
        QTest::newRow("plain http") << "http://api.lurra.app"
                                    << "v1/me" << QStringList() << "NETWORK";
        QTest::newRow("plain http, private address") << "http://192.168.1.2"
                                                     << "v1/me" << QStringList() << "NETWORK";
        QTest::newRow("plain http, next to loopback") << "http://128.0.0.1"
                                                      << "v1/me" << QStringList() << "NETWORK";
        // Without the ffff group this is the old IPv4-compatible form, not the mapped one that
        // url() accepts. The 127 in its last four bytes does not make it loopback.
        QTest::newRow("plain http, IPv4-compatible") << "http://[::127.0.0.1]"
                                                     << "v1/me" << QStringList() << "NETWORK";
        // "::" is the unspecified address and differs from the loopback address "::1" in its last
        // bit.
        QTest::newRow("plain http, any address") << "http://[::]"
                                                 << "v1/me" << QStringList() << "NETWORK";
        QTest::newRow("other scheme") << "ftp://api.lurra.app"
                                      << "v1/me" << QStringList() << "NETWORK";
        QTest::newRow("no origin") << ""
                                   << "v1/me" << QStringList() << "NETWORK";
    }
    void refused()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QStringList, ids);
        QFETCH(QString, code);

        Harness h(base);
        // A token is ready and the call asks for authentication, so the empty `asked` list at the
        // end shows that the refusal comes before the token lookup.
        h.tokens->answers = {QStringLiteral("t1")};
        const auto error = failure(h.client.exchange(HTTPMethod::Delete, pathFrom(path, ids), {}, std::nullopt, true));
        QVERIFY(error);
        QCOMPARE(error->code(), code);
        QVERIFY(h.transport->sent.isEmpty());
        QVERIFY(h.tokens->asked.isEmpty());
    }

    // The three exchanges share one transport, so their order here fixes the indexes into `sent`
    // below.
    void headers()
    {
        Harness h;
        // Each of the two authenticated exchanges asks the provider again, so two answers are
        // needed. The third exchange is unauthenticated and takes none.
        h.tokens->answers = {QStringLiteral("tok"), QStringLiteral("tok")};
        run(h.client.exchange(HTTPMethod::Get, "v1/me", {}, std::nullopt, true));
        run(h.client.exchange(HTTPMethod::Post, "v1/saves/move", {}, QByteArray("{\"ids\":[]}"), true));
        // with() gives a client on the same transport, which is why this request lands as the
        // third entry of the same list.
        run(h.client.with(QStringLiteral("safari/2.1")).exchange(HTTPMethod::Post, "v1/x", {}, std::nullopt, false));

        QCOMPARE(h.transport->sent.size(), 3);
        const HTTPRequest &get = h.transport->sent[0];
        QCOMPARE(get.method, HTTPMethod::Get);
        QCOMPARE(get.header("Accept"), QByteArray("application/json"));
        QCOMPARE(get.header("x-lurra-client"), QByteArray("mac/1.0"));
        QCOMPARE(get.header("Authorization"), QByteArray("Bearer tok"));
        // Content-Type follows the body, not the method: this GET has no body and no such header,
        // and neither has the POST without a body in the third exchange.
        QCOMPARE(get.header("Content-Type"), std::nullopt);
        QCOMPARE(get.body, std::nullopt);
        QCOMPARE(get.timeout, 1500ms);

        const HTTPRequest &post = h.transport->sent[1];
        QCOMPARE(post.method, HTTPMethod::Post);
        QCOMPARE(post.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(post.body, QByteArray("{\"ids\":[]}"));

        const HTTPRequest &other = h.transport->sent[2];
        QCOMPARE(other.header("x-lurra-client"), QByteArray("safari/2.1"));
        QCOMPARE(other.header("Accept"), QByteArray("application/json"));
        QCOMPARE(other.header("Authorization"), std::nullopt);
        QCOMPARE(other.header("Content-Type"), std::nullopt);
    }

    // with() returns a second client that differs in its client name alone. It shares the provider
    // and the transport with the first, and the last check shows that the first client keeps its
    // own name.
    void withClient()
    {
        Harness h;
        const APIClient other = h.client.with(QStringLiteral("safari/x"));
        QCOMPARE(other.client(), QStringLiteral("safari/x"));
        QCOMPARE(other.baseURL(), h.client.baseURL());
        QCOMPARE(other.tokens(), h.client.tokens());
        QCOMPARE(other.transport(), h.client.transport());
        QCOMPARE(other.timeLimit(), h.client.timeLimit());
        QCOMPARE(h.client.client(), QStringLiteral("mac/1.0"));
    }

    // A row is a script and its expected trace. `tokens` and `statuses` are what the doubles hand
    // out, in order; `sentAuth` and `asked` are what they must have seen. Some rows script more
    // than should be used, so that one request or one question too many shows up as a wrong trace.
    void resendAfter401_data()
    {
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<bool>("provider");
        QTest::addColumn<QStringList>("tokens"); // "-" stands for no token
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("sentAuth"); // "-" for no header
        QTest::addColumn<QStringList>("asked"); // "-" for no stale token
        QTest::addColumn<int>("result");

        // The first question carries no stale token and gets t1. The 401 leads to a second
        // question that names t1 as stale and gets t2, and the resend with t2 brings the 200.
        QTest::newRow("fresh token, one resend")
            << true << true << QStringList{"t1", "t2"} << QList<int>{401, 200} << QStringList{"Bearer t1", "Bearer t2"}
            << QStringList{"-", "t1"} << 200;
        // The third token and the 200 must stay unused: a second 401 is not answered with another
        // attempt, so a rejected account cannot cause a loop.
        QTest::newRow("second 401 comes back as it is")
            << true << true << QStringList{"t1", "t2", "t3"} << QList<int>{401, 401, 200}
            << QStringList{"Bearer t1", "Bearer t2"} << QStringList{"-", "t1"} << 401;
        QTest::newRow("resend answer returned whatever it is")
            << true << true << QStringList{"t1", "t2"} << QList<int>{401, 500} << QStringList{"Bearer t1", "Bearer t2"}
            << QStringList{"-", "t1"} << 500;
        // When the provider has no replacement, sending again would be pointless. The caller gets
        // the 401 that already arrived, after one request and two questions.
        QTest::newRow("no fresh token: the first 401") << true << true << QStringList{"t1", "-"} << QList<int>{401, 200}
                                                       << QStringList{"Bearer t1"} << QStringList{"-", "t1"} << 401;
        // Without a token the request still goes out, just without an Authorization header. Its
        // 401 leads to no second question, as no token was sent that could have gone stale.
        QTest::newRow("no token at all: no resend") << true << true << QStringList{"-", "t2"} << QList<int>{401, 200}
                                                    << QStringList{"-"} << QStringList{"-"} << 401;
        // `asked` is empty here because the provider was never handed to the client, although the
        // double itself holds t1.
        QTest::newRow("no provider: no resend")
            << true << false << QStringList{"t1"} << QList<int>{401, 200} << QStringList{"-"} << QStringList() << 401;
        QTest::newRow("unauthenticated: never asks") << false << true << QStringList{"t1", "t2"} << QList<int>{401, 200}
                                                     << QStringList{"-"} << QStringList() << 401;
        // A 403 means the token was understood but the action is not allowed, so a fresh token
        // would not help. Just the 401 starts the renewal.
        QTest::newRow("no 401: one request") << true << true << QStringList{"t1", "t2"} << QList<int>{403, 200}
                                             << QStringList{"Bearer t1"} << QStringList{"-"} << 403;
    }
    void resendAfter401()
    {
        QFETCH(bool, authenticated);
        QFETCH(bool, provider);
        QFETCH(QStringList, tokens);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, sentAuth);
        QFETCH(QStringList, asked);
        QFETCH(int, result);

        Harness h(QStringLiteral("https://api.lurra.app"), provider);
        for (const QString &t : tokens)
            h.tokens->answers.append(t == QLatin1String("-") ? std::nullopt : std::optional<QString>(t));
        for (int s : statuses)
            h.transport->reply(s, "{}");

        // Method, query and body are all set, so that the loop at the end can show that a resend
        // loses none of them.
        const HTTPResponse response
            = run(h.client.exchange(HTTPMethod::Patch, "v1/me", {{QStringLiteral("a"), QStringLiteral("1")}},
                                    QByteArray("{\"name\":\"N\"}"), authenticated));
        // exchange() hands back a 401, 403 or 500 as a plain response. The turning of such answers
        // into APIError is tested through send() in errorMapping().
        QCOMPARE(response.status, result);

        QStringList seen;
        for (const HTTPRequest &r : h.transport->sent)
            seen.append(QString::fromUtf8(r.header("Authorization").value_or("-")));
        QCOMPARE(seen, sentAuth);
        QStringList staleTokens;
        for (const auto &s : h.tokens->asked)
            staleTokens.append(s.value_or(QStringLiteral("-")));
        QCOMPARE(staleTokens, asked);

        // The resend is the same request with the new token.
        for (const HTTPRequest &r : h.transport->sent) {
            // The URL is compared with that of the first request, query included. If nothing had
            // been sent, the comparison with `sentAuth` above would already have ended the test.
            QCOMPARE(r.url, h.transport->sent[0].url);
            QCOMPARE(r.method, HTTPMethod::Patch);
            QCOMPARE(r.body, QByteArray("{\"name\":\"N\"}"));
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(r.header("x-lurra-client"), QByteArray("mac/1.0"));
        }
    }

    // Errors from the token provider keep their own type and text. A transport's runtime_error, by
    // contrast, becomes a NETWORK error, as the "any other failure" row of errorMapping() shows.
    void providerFailurePassesUnchanged()
    {
        Harness h;
        h.tokens->failure = std::make_exception_ptr(std::runtime_error("lock timed out"));
        try {
            run(h.client.exchange(HTTPMethod::Get, "v1/me", {}, std::nullopt, true));
            QFAIL("expected a failure");
        } catch (const std::runtime_error &e) {
            QCOMPARE(QByteArray(e.what()), QByteArray("lock timed out"));
        }
        QVERIFY(h.transport->sent.isEmpty());

        // A failure while asking for the fresh token also ends the call.
        Harness second;
        second.tokens->answers = {QStringLiteral("t1")};
        second.transport->reply(401);
        second.tokens->failure = std::make_exception_ptr(APIError(401, QStringLiteral("UNAUTHENTICATED"), QString()));
        // Calls are counted from 0: the first question still gets t1, and the question that
        // follows the 401 fails.
        second.tokens->failingCall = 1;
        const auto error = failure(second.client.exchange(HTTPMethod::Get, "v1/me", {}, std::nullopt, true));
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("UNAUTHENTICATED"));
        // Just the first request went out. The provider's error replaces the 401 response instead
        // of being hidden behind it.
        QCOMPARE(second.transport->sent.size(), 1);
    }

    // `failure` chooses how the transport fails; when it is empty, `status` and `body` are the
    // scripted answer. `errorStatus` has its own column because it can differ from the status that
    // was sent.
    void errorMapping_data()
    {
        QTest::addColumn<QString>("failure"); // "", "timeout", "failed", "other", "apierror"
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorStatus");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("details"); // JSON of the details, empty for none

        QTest::newRow("envelope")
            << "" << 404
            << QByteArray(
                   R"({"error":{"code":"NOT_FOUND","message":"No such save","details":{"reason":"gone","n":2}},"x":1})")
            << 404 << "NOT_FOUND"
            << "No such save" << QByteArray(R"({"reason":"gone","n":2})");
        // A service may send an empty message. It stays empty and is not replaced by the "Lurra
        // answered 422" text, which is meant for answers without a readable envelope.
        QTest::newRow("envelope without details")
            << "" << 422 << QByteArray(R"({"error":{"code":"VALIDATION_FAILED","message":""}})") << 422
            << "VALIDATION_FAILED"
            << "" << QByteArray();
        QTest::newRow("401 after the resend")
            << "" << 401 << QByteArray(R"({"error":{"code":"UNAUTHENTICATED","message":"Expired"}})") << 401
            << "UNAUTHENTICATED"
            << "Expired" << QByteArray();
        QTest::newRow("HTML 500") << "" << 500 << QByteArray("<html><body>Bad gateway</body></html>") << 500
                                  << "UNKNOWN"
                                  << "Lurra answered 500" << QByteArray();
        QTest::newRow("empty 503") << "" << 503 << QByteArray() << 503 << "UNKNOWN"
                                   << "Lurra answered 503" << QByteArray();
        // The body is valid JSON, but one wrong member makes the whole envelope unusable. The
        // message "x" is dropped with it and the fallback text is used.
        QTest::newRow("code not a string")
            << "" << 400 << QByteArray(R"({"error":{"code":7,"message":"x"}})") << 400 << "UNKNOWN"
            << "Lurra answered 400" << QByteArray();
        // A redirect that reaches this layer counts as a failure like any other status outside
        // 2xx, even though it is below 400.
        QTest::newRow("unfollowed redirect") << "" << 302 << QByteArray() << 302 << "UNKNOWN"
                                             << "Lurra answered 302" << QByteArray();
        QTest::newRow("2xx garbage") << "" << 200 << QByteArray("<html>") << 200 << "DECODE"
                                     << "Lurra sent something this version can’t read" << QByteArray();
        // The error status is 200 although the answer was a 201: a DECODE error carries a fixed
        // 200. The 204 in emptyAnswers() shows the same.
        QTest::newRow("201 with the wrong shape") << "" << 201 << QByteArray(R"({"nothing":1})") << 200 << "DECODE"
                                                  << "Lurra sent something this version can’t read" << QByteArray();
        // Status 0 means that no HTTP answer came at all. copy() and isRetryable() both treat it
        // as a case of its own.
        QTest::newRow("time-out") << "timeout" << 0 << QByteArray() << 0 << "TIMEOUT"
                                  << "Lurra took too long to answer" << QByteArray();
        QTest::newRow("refused connection") << "failed" << 0 << QByteArray() << 0 << "NETWORK"
                                            << "Can’t reach Lurra right now" << QByteArray();
        QTest::newRow("any other failure") << "other" << 0 << QByteArray() << 0 << "NETWORK"
                                           << "Can’t reach Lurra right now" << QByteArray();
        // An APIError from the transport keeps its message "Not HTTP", where other exceptions get
        // the general "Can’t reach Lurra right now".
        QTest::newRow("transport's own APIError") << "apierror" << 0 << QByteArray() << 0 << "NETWORK"
                                                  << "Not HTTP" << QByteArray();
    }
    void errorMapping()
    {
        // This local name hides the fixture function failure(), which is why the call further down
        // is written `::failure`.
        QFETCH(QString, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorStatus);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QByteArray, details);

        Harness h;
        if (failure == QLatin1String("timeout"))
            h.transport->fail(TransportError(TransportError::Kind::TimedOut));
        else if (failure == QLatin1String("failed"))
            h.transport->fail(TransportError(TransportError::Kind::Failed, QStringLiteral("Connection refused")));
        else if (failure == QLatin1String("other"))
            h.transport->fail(std::runtime_error("boom"));
        else if (failure == QLatin1String("apierror"))
            h.transport->fail(APIError::network(QStringLiteral("Not HTTP")));
        else
            h.transport->reply(status, body);

        // Any record will do as the answer: the envelope itself.
        const auto error = ::failure(h.client.send<ErrorEnvelope>(HTTPMethod::Get, "v1/me", {}, noBody, true));
        QVERIFY(error);
        QCOMPARE(error->status(), qint64(errorStatus));
        QCOMPARE(error->code(), code);
        QCOMPARE(error->message(), message);
        // Details are compared as decoded values, so blanks and the order of members in the row's
        // JSON do not matter.
        if (details.isEmpty())
            QCOMPARE(error->details(), std::nullopt);
        else
            QCOMPARE(error->details(), decodeJson<APIError::Details>(details));
        // One request for each row: the client does not itself repeat a call that timed out or met
        // a 5xx. isRetryable() merely tells the caller that trying again makes sense.
        QCOMPARE(h.transport->sent.size(), 1);
    }

    // With Empty as the result type a 2xx body is not looked at, so both a 204 and a page of HTML
    // succeed. This leniency belongs to send(): decodeJson<Empty>() still refuses text that is not
    // JSON.
    void emptyAnswers()
    {
        Harness h;
        h.transport->reply(204);
        h.transport->reply(200, "<html>not json</html>");
        h.transport->reply(204);
        run(h.client.send<Empty>(HTTPMethod::Delete, "v1/saves/s1", {}, noBody, true));
        run(h.client.send<Empty>(HTTPMethod::Delete, "v1/saves/s1", {}, noBody, true));
        // The same 204 is an error once a record is expected, since there is nothing to decode it
        // from.
        const auto error = failure(h.client.send<ErrorEnvelope>(HTTPMethod::Get, "v1/me", {}, noBody, true));
        QVERIFY(error);
        QCOMPARE(error->code(), QStringLiteral("DECODE"));
        QCOMPARE(error->status(), 200);
    }

    // raw() returns the bytes of the answer undecoded, while its request bodies go through the
    // same encoding as other records.
    void bodies()
    {
        Harness h;
        h.transport->reply(200, "{\"x\":1}");
        const QByteArray stored = R"({"url":"https://e.com/a?b=1","clientId":"c1","n":12,"f":2.5,"list":[true,null]})";
        const QByteArray got = run(h.client.raw(HTTPMethod::Post, "v1/capture", {}, RawJSON(stored), true));
        QCOMPARE(got, QByteArray("{\"x\":1}"));
        // The sent body is compared as a parsed document. The encoder may therefore lay the stored
        // text out differently, but values such as 2.5 and the null in the list must survive.
        QCOMPARE(QJsonDocument::fromJson(*h.transport->sent[0].body), QJsonDocument::fromJson(stored));

        // An absent optional body sends none; a present one is sent.
        run(h.client.raw(HTTPMethod::Post, "v1/x", {}, std::optional<RawJSON>(), false));
        QCOMPARE(h.transport->sent[1].body, std::nullopt);
        QCOMPARE(h.transport->sent[1].header("Content-Type"), std::nullopt);
        // Empty is a body, unlike an absent optional: it is sent as an object without members.
        run(h.client.raw(HTTPMethod::Post, "v1/x", {}, Empty(), false));
        QCOMPARE(h.transport->sent[2].body, QByteArray("{}"));

        // Bytes that are not JSON fail before anything is sent.
        bool refused = false;
        try {
            run(h.client.raw(HTTPMethod::Post, "v1/capture", {}, RawJSON("{not json"), true));
        } catch (const DecodingError &) {
            refused = true;
        }
        QVERIFY(refused);
        // Still the three requests from above. The stored body is checked while it is encoded,
        // which happens before the transport is reached.
        QCOMPARE(h.transport->sent.size(), 3);
    }

    // The rows fix an order of precedence: status 0 first, then the codes with a text of their
    // own, then 5xx statuses, and last the message of the error itself. A change of this order
    // changes what users read.
    void copy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no answer wins over the code") << 0 << "UNAUTHENTICATED"
                                                      << "m"
                                                      << "Can’t reach Lurra right now";
        QTest::newRow("time-out") << 0 << "TIMEOUT"
                                  << "Lurra took too long to answer"
                                  << "Can’t reach Lurra right now";
        // A 503 alone would give the text for a server failure, but the known code is looked at
        // earlier and wins.
        QTest::newRow("rate limited on a 503") << 503 << "RATE_LIMITED"
                                               << "m"
                                               << "Slow down a little, then try again";
        QTest::newRow("not found") << 404 << "NOT_FOUND"
                                   << "m"
                                   << "That’s gone";
        QTest::newRow("conflict") << 409 << "CONFLICT"
                                  << "m"
                                  << "Zib is already on it";
        QTest::newRow("unauthenticated") << 401 << "UNAUTHENTICATED"
                                         << "m"
                                         << "Sign in to Lurra again";
        // "not_found" in lower case is not the known code, so the row falls through to the
        // message. With "NOT_FOUND" it would read "That’s gone".
        QTest::newRow("codes compare exactly") << 404 << "not_found"
                                               << "Nope"
                                               << "Nope";
        // The technical message "Lurra answered 500" is not shown to users; for 5xx statuses the
        // general text takes its place.
        QTest::newRow("server failure") << 500 << "UNKNOWN"
                                        << "Lurra answered 500"
                                        << "Something went wrong on our side";
        QTest::newRow("service message") << 422 << "TOO_LONG"
                                         << "Keep it under 200 characters"
                                         << "Keep it under 200 characters";
        // The empty text is passed on as it is, so a caller that shows it has to be ready for an
        // empty string.
        QTest::newRow("empty service message") << 422 << "TOO_LONG"
                                               << ""
                                               << "";
        QTest::newRow("decode") << 200 << "DECODE"
                                << "Lurra sent something this version can’t read"
                                << "Lurra sent something this version can’t read";
    }
    void copy()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(APIError(status, code, message).copy(), expected);
    }

    // Retryable are status 0 (no answer), 429 (rate limit) and the 5xx range. 499 and 500 stand on
    // the two sides of the lower edge.
    void retryable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("expected");
        for (int s : {0, 429, 500, 503, 599})
            QTest::addRow("%d", s) << s << true;
        for (int s : {200, 400, 401, 404, 409, 499})
            QTest::addRow("%d", s) << s << false;
    }
    void retryable()
    {
        QFETCH(int, status);
        QFETCH(bool, expected);
        // The code "X" has no meaning of its own, so the status alone decides the result.
        QCOMPARE(APIError(status, QStringLiteral("X"), QString()).isRetryable(), expected);
    }

    // Each method must survive the way to its wire name and back, which breaks if a new method is
    // added in just one of the two directions.
    void methods()
    {
        for (HTTPMethod m : {HTTPMethod::Get, HTTPMethod::Post, HTTPMethod::Patch, HTTPMethod::Delete})
            QCOMPARE(httpMethodFromRawValue(QString::fromLatin1(rawValue(m))), m);
        // HTTP method names are case-sensitive, so "get" is not GET. Blanks are not trimmed, and a
        // method the client does not use gives no value.
        QCOMPARE(httpMethodFromRawValue(u"get"), std::nullopt);
        QCOMPARE(httpMethodFromRawValue(u"PUT"), std::nullopt);
        QCOMPARE(httpMethodFromRawValue(u"GET "), std::nullopt);
    }
};

// Creates a QCoreApplication without a GUI, so the tests run without a display. The moc file has
// to be included below because a class with Q_OBJECT is defined in this source file instead of a
// header.
QTEST_GUILESS_MAIN(TestAPIClient)
#include "tst_api_client.moc"
