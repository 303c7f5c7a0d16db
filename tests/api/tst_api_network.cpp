// The client over real HTTP on a loopback socket: what goes on the wire, time-outs,
// refused connections and the redirect rules.

#include "APIFixtures.h"
#include "LoopbackServer.h"

#include "api/APIClient.h"
#include "api/ErrorEnvelope.h"
#include "api/NetworkTransport.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Without a token provider the client has nothing to put in an Authorization header. The limit is
// a parameter so that timeOut can use a short one.
APIClient clientFor(const QString &origin, std::shared_ptr<AccessTokenProvider> tokens = nullptr,
                    std::chrono::milliseconds limit = APIClient::defaultTimeLimit)
{
    return APIClient(QUrl(origin), QStringLiteral("mac/1.2.3"), std::move(tokens), std::make_shared<NetworkTransport>(),
                     limit);
}

// 200 with "{}" to every request.
LoopbackServer::Reply ok(const LoopbackServer::Request &)
{
    return LoopbackServer::Reply{200, {}, "{}"};
}

std::shared_ptr<ScriptedTokens> tokensGiving(QList<std::optional<QString>> answers)
{
    auto tokens = std::make_shared<ScriptedTokens>();
    tokens->answers = std::move(answers);
    return tokens;
}

} // namespace

// The tests that need a server create their own, so received() holds only the requests of that
// test or row and can be counted exactly.
class TestNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headersAndBodyOnTheWire()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        // The body has the shape of an error but comes with status 201. It must be handed back as
        // an ordinary answer: the status decides, not the look of the body.
        server.respond = [](const LoopbackServer::Request &) {
            return LoopbackServer::Reply::json(201, R"({"error":{"code":"X","message":"y"}})");
        };
        const APIClient client = clientFor(server.origin(), tokensGiving({QStringLiteral("secret-1")}));
        const QByteArray body = R"({"ids":["a","b"],"projectId":null})";
        const QByteArray got
            = run(client.raw(HTTPMethod::Post, APIPath("v1/saves") / "a b/c",
                             {{QStringLiteral("q"), QStringLiteral("c++")}, {QStringLiteral("flag"), std::nullopt}},
                             RawJSON(body), true));
        QCOMPARE(got, QByteArray(R"({"error":{"code":"X","message":"y"}})"));

        // One call makes exactly one request, with no probe or repeat.
        QCOMPARE(server.received().size(), 1);
        const LoopbackServer::Request r = server.received().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        // "a b/c" is a single path segment, so its slash is sent as %2F and cannot start another
        // segment. The pluses become %2B, as a bare plus is often read as a space. A query item
        // without a value is written as "flag", with no equals sign.
        QCOMPARE(r.target, QByteArray("/v1/saves/a%20b%2Fc?q=c%2B%2B&flag"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("x-lurra-client"), QByteArray("mac/1.2.3"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer secret-1"));
        // Compared as parsed JSON, so spacing and key order are free, but the null projectId must
        // still be there.
        QCOMPARE(QJsonDocument::fromJson(r.body), QJsonDocument::fromJson(body));
    }

    // Covers methods that normally carry a body as well as those that do not: none of them may
    // announce a content type when there is nothing to send.
    void bodilessRequests_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("POST") << int(HTTPMethod::Post);
        QTest::newRow("GET") << int(HTTPMethod::Get);
        QTest::newRow("DELETE") << int(HTTPMethod::Delete);
        QTest::newRow("PATCH") << int(HTTPMethod::Patch);
    }
    void bodilessRequests()
    {
        QFETCH(int, method);
        LoopbackServer server;
        QVERIFY(server.listen());
        server.respond = ok;
        run(clientFor(server.origin()).raw(HTTPMethod(method), "v1/digest/current/opened", {}, noBody, false));
        QCOMPARE(server.received().size(), 1);
        const LoopbackServer::Request r = server.received().at(0);
        QCOMPARE(r.method, rawValue(HTTPMethod(method)));
        QCOMPARE(r.target, QByteArray("/v1/digest/current/opened"));
        // nullopt means that the header is not on the wire at all, which differs from a header
        // sent with an empty value.
        QCOMPARE(r.header("Content-Type"), std::nullopt);
        QCOMPARE(r.header("Authorization"), std::nullopt);
        QVERIFY(r.body.isEmpty());
    }

    // The error envelope in the body supplies the code and the details, while the status comes
    // from the HTTP answer itself.
    void errorAnswerOverTheWire()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        server.respond = [](const LoopbackServer::Request &) {
            return LoopbackServer::Reply{
                404, {}, R"({"error":{"code":"NOT_FOUND","message":"gone","details":{"reason":"no-account"}}})"};
        };
        const auto error = failure(clientFor(server.origin()).raw(HTTPMethod::Get, "v1/me", {}, noBody, false));
        QVERIFY(error);
        QCOMPARE(error->status(), 404);
        QCOMPARE(error->code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(error->details()->value(QStringLiteral("reason")), JSONValue("no-account"));
    }

    void timeOut()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        // The server takes the request and then says nothing, so only the client's own limit can
        // end the call.
        server.silent = true;
        // A limit of 250 ms instead of the default keeps the test short.
        const auto error
            = failure(clientFor(server.origin(), nullptr, 250ms).raw(HTTPMethod::Get, "v1/me", {}, noBody, false));
        QVERIFY(error);
        // Status 0 stands for "no HTTP answer", here as in the refused and too-large cases.
        QCOMPARE(error->status(), 0);
        QCOMPARE(error->code(), QStringLiteral("TIMEOUT"));
        QCOMPARE(error->message(), QStringLiteral("Lurra took too long to answer"));
        // The request did arrive, once. The failure thus comes from waiting for the answer and not
        // from connecting, and the client did not send it again.
        QCOMPARE(server.received().size(), 1);
    }

    void refusedConnection()
    {
        quint16 port = 0;
        {
            // The inner block closes this server before the request is made. Its port number is
            // then known to have been free to use a moment ago, and nobody listens on it any more.
            LoopbackServer closed;
            QVERIFY(closed.listen());
            port = closed.port();
        }
        const auto error = failure(clientFor(QStringLiteral("http://127.0.0.1:%1").arg(port))
                                       .raw(HTTPMethod::Get, "v1/me", {}, noBody, false));
        QVERIFY(error);
        QCOMPARE(error->status(), 0);
        QCOMPARE(error->code(), QStringLiteral("NETWORK"));
        QCOMPARE(error->message(), QStringLiteral("Can’t reach Lurra right now"));
    }

    // The Authorization header never follows a redirect to another origin; within the
    // origin it does; 307 keeps the method and body, 303 turns into a bodiless GET.
    void redirects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("crossOrigin");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("keepsBody");
        QTest::addColumn<bool>("keepsAuthorization");

        // 308 behaves like 307, and 302 turns a POST into a bodiless GET just as 303 does.
        // Crossing to another origin affects the Authorization header only, not the method or
        // body.
        QTest::newRow("307 same origin") << 307 << false << QByteArray("POST") << true << true;
        QTest::newRow("307 other origin") << 307 << true << QByteArray("POST") << true << false;
        QTest::newRow("308 other origin") << 308 << true << QByteArray("POST") << true << false;
        QTest::newRow("303 same origin") << 303 << false << QByteArray("GET") << false << true;
        QTest::newRow("302 other origin") << 302 << true << QByteArray("GET") << false << false;
    }
    void redirects()
    {
        QFETCH(int, status);
        QFETCH(bool, crossOrigin);
        QFETCH(QByteArray, method);
        QFETCH(bool, keepsBody);
        QFETCH(bool, keepsAuthorization);

        LoopbackServer first;
        QVERIFY(first.listen());
        LoopbackServer other;
        QVERIFY(other.listen());
        other.respond = ok;
        // The server on which the redirected request has to arrive.
        LoopbackServer &target = crossOrigin ? other : first;
        // Within the origin the Location is relative, "/v2/landed"; for the other origin it is a
        // full URL. The rows thus cover both forms.
        const QByteArray location = (crossOrigin ? other.origin().toUtf8() : QByteArray()) + "/v2/landed";
        first.respond = [&](const LoopbackServer::Request &r) {
            // In the same-origin rows this server also receives the redirected request. Without
            // this check it would redirect that one again, over and over.
            if (r.target.startsWith("/v2/"))
                return ok(r);
            return LoopbackServer::Reply::redirect(status, location);
        };
        const APIClient client = clientFor(first.origin(), tokensGiving({QStringLiteral("tok")}));
        run(client.raw(HTTPMethod::Post, "v1/capture", {}, RawJSON("{\"a\":1}"), true));

        QVERIFY(!target.received().isEmpty());
        // In the same-origin rows the target has two requests, the original and the redirected
        // one, so the last is the one to look at.
        const LoopbackServer::Request landed = target.received().last();
        QCOMPARE(landed.target, QByteArray("/v2/landed"));
        QCOMPARE(landed.method, method);
        QCOMPARE(landed.body.isEmpty(), !keepsBody);
        // The content type has to go together with the body: a GET that lost its body must not
        // still describe one.
        QCOMPARE(landed.header("Content-Type").has_value(), keepsBody);
        QCOMPARE(landed.header("Authorization").has_value(), keepsAuthorization);
        // Unlike the token, the client header is kept on every redirect tested here, including
        // those to another origin.
        QCOMPARE(landed.header("x-lurra-client"), QByteArray("mac/1.2.3"));
    }

    // A redirect from the loopback stand-in to plain http elsewhere is not followed: the
    // 3xx answer itself is the error.
    void redirectToPlainHttpIsNotFollowed()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        server.respond = [](const LoopbackServer::Request &) {
            // Names under .invalid are reserved and never resolve. If the redirect were followed,
            // the error would be a network failure with status 0 instead of the 302 expected
            // below.
            return LoopbackServer::Reply::redirect(302, "http://example.invalid/v1/me");
        };
        const auto error = failure(clientFor(server.origin()).raw(HTTPMethod::Get, "v1/me", {}, noBody, false));
        QVERIFY(error);
        QCOMPARE(error->status(), 302);
        QCOMPARE(error->code(), QStringLiteral("UNKNOWN"));
        QCOMPARE(error->message(), QStringLiteral("Lurra answered 302"));
    }

    void redirectLoopStops()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        server.respond
            = [](const LoopbackServer::Request &) { return LoopbackServer::Reply::redirect(307, "/v1/again"); };
        const auto error = failure(clientFor(server.origin()).raw(HTTPMethod::Get, "v1/me", {}, noBody, false));
        QVERIFY(error);
        QCOMPARE(error->status(), 307);
        // The first request plus ten followed redirects make 11. The eleventh 307 is not followed
        // and becomes the error.
        QCOMPARE(server.received().size(), 11);
    }

    // An answer's body has a ceiling, whether its length is announced or it
    // streams until the connection closes; what is over it is abandoned, not read.
    void bodyCeiling_data()
    {
        QTest::addColumn<qint64>("ceiling"); // 0: the transport's own
        QTest::addColumn<bool>("announced");
        QTest::addColumn<qint64>("length"); // announced, or streamed
        QTest::addColumn<bool>("refused");

        // 256 KiB, or 262144 bytes: small enough to send quickly, and a multiple of the 16 KiB
        // pieces used below.
        const qint64 c = 256 * 1024;
        QTest::newRow("announced, at the ceiling") << c << true << c << false;
        // The ceiling is inclusive: 262144 bytes are accepted and 262145 are refused.
        QTest::newRow("announced, one byte over") << c << true << c + 1 << true;
        QTest::newRow("streamed, at the ceiling") << c << false << c << false;
        QTest::newRow("streamed, far over") << c << false << 64 * c << true;
        // The first factor is cast because the product, 10 to the power 11, does not fit a 32-bit
        // int. Nearly all of these bytes are never sent, since the client is expected to hang up.
        QTest::newRow("announced 100 GB, own ceiling") << qint64(0) << true << qint64(100) * 1000 * 1000 * 1000 << true;
    }
    void bodyCeiling()
    {
        QFETCH(qint64, ceiling);
        QFETCH(bool, announced);
        QFETCH(qint64, length);
        QFETCH(bool, refused);

        // Declared before the server so that they outlive it: the handlers below hold references
        // to them, and one may still run while the server is being torn down.
        qint64 sent = 0;
        bool closedEarly = false;
        LoopbackServer server;
        QVERIFY(server.listen());
        server.answerRaw = [&](QTcpSocket *socket) {
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
            // Without this header the only sign of the end is the closing connection, which is the
            // streamed case.
            if (announced)
                head += "Content-Length: " + QByteArray::number(length) + "\r\n";
            socket->write(head + "\r\n");
            // The body goes out as the client takes it, so a client that
            // stops reading stops the stream; a piece a millisecond, so the
            // client's network thread is not kept reading from a loopback
            // that never runs dry (it would take its abort only at the end).
            auto *pace = new QTimer(socket);
            pace->setInterval(1);
            // Sends at most 16 KiB a tick, and only while less than 64 KiB waits in the socket, so
            // even the 100 GB row uses little memory.
            const auto more = [&sent, socket, pace, length] {
                if (sent < length && socket->bytesToWrite() < 64 * 1024) {
                    // The last piece is cut to what is left, so the total is exact: 262145 bytes
                    // go out as sixteen full pieces and one single byte.
                    const qint64 n = std::min<qint64>(16 * 1024, length - sent);
                    socket->write(QByteArray(n, 'x'));
                    sent += n;
                }
                // The timer stops first, so no later tick asks to close again.
                // disconnectFromHost() still sends the bytes that are waiting before it closes.
                if (sent == length) {
                    pace->stop();
                    socket->disconnectFromHost();
                }
            };
            QObject::connect(pace, &QTimer::timeout, socket, more);
            pace->start();
            // A normal end has sent equal to length and leaves the flag false. The flag is checked
            // only for bodies of at least four ceilings: with one byte over, everything may
            // already be in the socket buffers before the client hangs up.
            QObject::connect(socket, &QTcpSocket::disconnected, socket,
                             [&closedEarly, &sent, length] { closedEarly = sent < length; });
            more();
        };

        // A ceiling of 0 in the row selects the default constructor, and with it the transport's
        // own limit.
        auto transport
            = ceiling ? std::make_shared<NetworkTransport>(nullptr, ceiling) : std::make_shared<NetworkTransport>();
        const APIClient client(QUrl(server.origin()), QStringLiteral("mac/1.2.3"), nullptr, transport);
        try {
            const HTTPResponse response
                = run(client.exchange(HTTPMethod::Get, APIPath("v1/saves"), {}, std::nullopt, false));
            // Reaching this point means the body was returned, which is wrong for a row marked as
            // refused; the catch below makes the opposite check.
            QVERIFY2(!refused, "an answer over the ceiling was read");
            QCOMPARE(response.body.size(), length);
        } catch (const APIError &error) {
            QVERIFY2(refused, qPrintable(error.message()));
            // The server did send 200, but an answer that was given up is reported without a
            // status.
            QCOMPARE(error.status(), 0);
            QCOMPARE(error.code(), QStringLiteral("TOO_LARGE"));
            QCOMPARE(error.message(), QStringLiteral("Lurra’s answer was too large to read"));
            // The download was given up: the server sees the connection close
            // long before the rest of a much longer body has gone out.
            if (length >= 4 * (ceiling ? ceiling : NetworkTransport::defaultMaxBodyBytes))
                QTRY_VERIFY(closedEarly);
        }
    }

    // Both calls come from the same thread, so a manager created anew for each call would show up
    // as two different pointers.
    void oneManagerPerThread() { QCOMPARE(NetworkTransport::sharedManager(), NetworkTransport::sharedManager()); }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_api_network.moc"
