// Google sign-in: the redirect and scheme of a client identifier, PKCE, the
// authorization URL, what a callback gives, and the token request, with the
// browser faked and the token endpoint recorded or served on loopback.
#include "app/signin/GoogleAuth.h"
#include "app/signin/WebAuth.h"

#include "APIFixtures.h"
#include "LoopbackServer.h"
#include "RunTask.h"
#include "SignInFakes.h"

#include <QUrlQuery>
#include <QtTest>

using Kind = WebAuth::Failure::Kind;

namespace {

// The two constants are one identifier read from both ends: the parts 123-abc, apps,
// googleusercontent and com, reversed and joined with dots, give the scheme. Change them together,
// since the callbacks in these tests are built from the scheme and the options from the
// identifier.
const QString clientId = QStringLiteral("123-abc.apps.googleusercontent.com");
const QString scheme = QStringLiteral("com.googleusercontent.apps.123-abc");

// An Undefined id leaves the key out of the info. A null transport makes GoogleAuth use one of its
// own, which the loopback test relies on; the other tests pass a recorder so that nothing leaves
// the process.
GoogleAuth::Options options(std::shared_ptr<HTTPTransport> transport, const QJsonValue &id = clientId)
{
    GoogleAuth::Options o;
    o.info = [id] {
        QJsonObject info;
        if (!id.isUndefined())
            info.insert(QStringLiteral("LurraGoogleClientID"), id);
        return info;
    };
    o.transport = std::move(transport);
    return o;
}

// Takes a form body apart for comparison. Pairs are split at their first equals sign, and
// percent-decoding leaves a plus as a plus, so a space sent as "+" would show up as a difference.
// The map sorts by name, so keys() comes out in alphabetical order whatever the order in the body.
QMap<QString, QString> form(const QByteArray &body)
{
    QMap<QString, QString> fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        fields.insert(QString::fromUtf8(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return fields;
}

// A browser on which Google's page answers with `query` (with "%state" replaced by the page's state).
void answerWith(FakeBrowser &browser, WebAuth &web, const QString &query)
{
    // The hook outlives this call: query is therefore copied, while web is held by reference and
    // must still exist when the browser is told to open a page.
    browser.then = [&web, query](const QUrl &url) {
        const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        QUrl back(scheme + QStringLiteral(":/oauth2redirect"));
        // replace() changes the string it is called on, and the captured query is const, so it
        // works on a copy.
        back.setQuery(QString(query).replace(QStringLiteral("%state"), state), QUrl::StrictMode);
        web.handleCallback(back);
    };
}

// Turns a failed sign-in into a value that QCOMPARE can check. If a token comes out instead, it is
// logged and Kind(-1) marks that nothing failed. Only WebAuth::Failure is caught here, so a test
// about transport errors has to run the task itself.
Kind failureOf(QCoro::Task<QString> task)
{
    try {
        const QString token = run(std::move(task));
        qWarning("a token came out: %s", qPrintable(token));
    } catch (const WebAuth::Failure &f) {
        return f.kind();
    }
    return Kind(-1);
}

} // namespace

// Tests the steps on their own and then joined: the static helpers directly, exchange() without a
// page, and authorize() with answerWith playing the page. A test that counts requests makes its
// own transport, so what it finds in sent belongs to a single attempt.
class TestGoogleAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redirects_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("redirect");
        QTest::newRow("a.b.c") << "a.b.c"
                               << "c.b.a:/oauth2redirect";
        // Empty parts go before the order is reversed: a, nothing, b, nothing becomes a, b and
        // then b.a. Kept, they would give a scheme with a leading dot and a doubled one.
        QTest::newRow("empty parts dropped") << "a..b."
                                             << "b.a:/oauth2redirect";
        QTest::newRow("a real one") << clientId << scheme + ":/oauth2redirect";
    }
    void redirects()
    {
        QFETCH(QString, id);
        QFETCH(QString, redirect);
        QCOMPARE(GoogleAuth::redirectURI(id), redirect);
        // Scheme and redirect come from separate calls but must agree, or the page would send its
        // answer to an address nobody is waiting on. Both are held to the same expected text.
        QCOMPARE(GoogleAuth::callbackScheme(id) + QStringLiteral(":/oauth2redirect"), redirect);
    }

    // A published pair checks hash and encoding together. The expected text contains "-" and has
    // no "=" at the end, so ordinary padded base64 would not match it.
    void theChallengeIsS256()
    {
        // RFC 7636, Appendix B.
        QCOMPARE(GoogleAuth::challenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void withoutAUsableClientIdNothingOpens_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("not text") << QJsonValue(true);
        QTest::newRow("empty") << QJsonValue(QString());
        // Once empty parts are dropped nothing is left to build a scheme from, so this counts as
        // not configured although the text is not empty.
        QTest::newRow("dots only") << QJsonValue(QStringLiteral(".."));
    }
    // The identifier is checked before anything else happens: neither the browser nor the token
    // endpoint may have been used.
    void withoutAUsableClientIdNothingOpens()
    {
        QFETCH(QJsonValue, id);
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        auto transport = std::make_shared<RecordingTransport>();
        const GoogleAuth google(web, options(transport, id));
        QCOMPARE(failureOf(google.authorize()), Kind::notConfigured);
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(transport->sent.isEmpty());
    }

    // The page gets the state and the challenge of one attempt; the verifier
    // goes only to the token endpoint, with the code that came back.
    void aSignInFromPageToToken()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        // The code travels encoded and has to be decoded exactly once: 4%2F0Ab becomes 4/0Ab,
        // which the form then encodes again. Without the decoding the form would carry 4%252F0Ab,
        // and the check of the code field below would see 4%2F0Ab.
        answerWith(browser, web, QStringLiteral("state=%state&code=4%2F0Ab&scope=email"));
        auto transport = std::make_shared<RecordingTransport>();
        // The answer is put in place before the run, because authorize() goes on from the callback
        // to the token request by itself. Of its members only id_token is handed back.
        transport->reply(200, R"({"access_token":"at","expires_in":3599,"id_token":"google.id.token","scope":"x"})");
        const GoogleAuth google(web, options(transport));

        QCOMPARE(run(google.authorize()), QStringLiteral("google.id.token"));

        QCOMPARE(browser.opened.size(), 1);
        const QUrl page = browser.opened.first();
        QCOMPARE(page.toString(QUrl::RemoveQuery), QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
        const QUrlQuery query(page);
        // Comparing the whole list of names fixes the order of the parameters and also catches one
        // too many, which single lookups would miss.
        QStringList names;
        for (const auto &item : query.queryItems())
            names << item.first;
        QCOMPARE(names,
                 (QStringList{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                              "code_challenge_method", "state", "prompt"}));
        QCOMPARE(query.queryItemValue("client_id"), clientId);
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), scheme + ":/oauth2redirect");
        QCOMPARE(query.queryItemValue("response_type"), QStringLiteral("code"));
        QCOMPARE(query.queryItemValue("scope", QUrl::FullyDecoded), QStringLiteral("openid email profile"));
        QCOMPARE(query.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        QCOMPARE(query.queryItemValue("prompt"), QStringLiteral("select_account"));
        const QString state = query.queryItemValue("state");
        const QString challenge = query.queryItemValue("code_challenge");
        QCOMPARE(state.size(), 43);
        // An S256 challenge is a SHA-256 hash in base64url without padding: 256 bits at 6 bits a
        // character need 42.7, hence 43 characters.
        QCOMPARE(challenge.size(), 43);

        QCOMPARE(transport->sent.size(), 1);
        const HTTPRequest &request = transport->sent.first();
        QCOMPARE(request.url, QUrl(QStringLiteral("https://oauth2.googleapis.com/token")));
        QCOMPARE(request.method, HTTPMethod::Post);
        QCOMPARE(request.header("Content-Type"), std::optional<QByteArray>("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("Authorization"), std::nullopt);
        QCOMPARE(request.timeout, std::chrono::milliseconds(60000));
        const QMap<QString, QString> fields = form(*request.body);
        // The full list also shows that no client secret is sent. What ties the code to this
        // attempt is the verifier.
        QCOMPARE(fields.keys(), (QStringList{"client_id", "code", "code_verifier", "grant_type", "redirect_uri"}));
        QCOMPARE(fields["code"], QStringLiteral("4/0Ab"));
        QCOMPARE(fields["client_id"], clientId);
        QCOMPARE(fields["redirect_uri"], scheme + ":/oauth2redirect");
        QCOMPARE(fields["grant_type"], QStringLiteral("authorization_code"));
        // PKCE works only if the page saw the hash and not the verifier. So hashing the verifier
        // from the body must give the challenge from the page's URL, the verifier must not occur
        // in that URL, and it must differ from the state, which the URL shows openly.
        const QString verifier = fields["code_verifier"];
        QCOMPARE(verifier.size(), 43);
        QVERIFY(verifier != state);
        QCOMPARE(GoogleAuth::challenge(verifier), challenge);
        QVERIFY(!page.toString().contains(verifier));
    }

    // A raw "&" in the code would end the field early, and a raw "+" would be read as a space by a
    // form decoder. The verifier consists of unreserved characters here, so it must pass
    // unchanged. The redirect is built from the reversed identifier, x.y to y.x, before it is
    // encoded.
    void theFormBodyKeepsOnlyUnreservedCharacters()
    {
        const QByteArray body
            = GoogleAuth::tokenForm(QStringLiteral("a/b+c d&e=f~g"), QStringLiteral("v-._~"), QStringLiteral("x.y"));
        QVERIFY2(body.contains("code=a%2Fb%2Bc%20d%26e%3Df~g"), body.constData());
        QVERIFY2(body.contains("code_verifier=v-._~"), body.constData());
        QVERIFY2(body.contains("redirect_uri=y.x%3A%2Foauth2redirect"), body.constData());
    }

    void callbacks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("code"); // empty: the failure below
        QTest::addColumn<Kind>("failure");
        // The failure column is only a filler in this row, as callbacks() reads it just when an
        // exception was caught and no code was expected.
        QTest::newRow("a code") << "state=S&code=4%2F0A"
                                << "4/0A" << Kind::failed;
        QTest::newRow("the person declined") << "state=S&error=access_denied" << QString() << Kind::cancelled;
        // A refusal counts as cancelled even when the state is wrong, whereas a code with the same
        // wrong state fails. A change that checks the state first would break this row.
        QTest::newRow("declined, wrong state") << "state=nope&error=access_denied" << QString() << Kind::cancelled;
        QTest::newRow("another error") << "state=S&error=server_error" << QString() << Kind::failed;
        QTest::newRow("a code with a wrong state") << "state=nope&code=c" << QString() << Kind::failed;
        QTest::newRow("a code without state") << "code=c" << QString() << Kind::failed;
        QTest::newRow("first state wrong") << "state=nope&state=S&code=c" << QString() << Kind::failed;
        QTest::newRow("nothing") << "" << QString() << Kind::failed;
    }
    void callbacks()
    {
        QFETCH(QString, query);
        QFETCH(QString, code);
        QFETCH(Kind, failure);
        QUrl callback(scheme + QStringLiteral(":/oauth2redirect"));
        if (!query.isEmpty())
            callback.setQuery(query, QUrl::StrictMode);
        try {
            QCOMPARE(GoogleAuth::code(callback, QStringLiteral("S")), code);
            // On a failure row the expected code is empty, so an empty string returned without an
            // exception would pass the comparison above. This check turns that into a failure.
            QVERIFY(!code.isEmpty());
        } catch (const WebAuth::Failure &f) {
            QVERIFY(code.isEmpty());
            QCOMPARE(f.kind(), failure);
        }
    }

    // A refusal ends the flow at the callback: there is no code to exchange, so no token request
    // may be sent.
    void declinedOnTheProvidersPage()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        answerWith(browser, web, QStringLiteral("state=%state&error=access_denied"));
        auto transport = std::make_shared<RecordingTransport>();
        const GoogleAuth google(web, options(transport));
        QCOMPARE(failureOf(google.authorize()), Kind::cancelled);
        QVERIFY(transport->sent.isEmpty());
    }

    void tokenAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("token");
        QTest::newRow("400 with an error") << 400 << QByteArray(R"({"error":"invalid_grant"})") << QString();
        QTest::newRow("200 without id_token") << 200 << QByteArray(R"({"access_token":"at"})") << QString();
        QTest::newRow("200 with a number") << 200 << QByteArray(R"({"id_token":5})") << QString();
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << QString();
        // The body holds a usable id_token, yet the answer is refused for its status. Accepting
        // the whole 2xx range would break this row.
        QTest::newRow("201") << 201 << QByteArray(R"({"id_token":"t"})") << QString();
        QTest::newRow("200 with id_token")
            << 200 << QByteArray(R"({"token_type":"Bearer","id_token":"t.t.t"})") << QStringLiteral("t.t.t");
    }
    void tokenAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, token);
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        auto transport = std::make_shared<RecordingTransport>();
        transport->reply(status, body);
        const GoogleAuth google(web, options(transport));
        // An empty token marks a row that must fail. exchange() is called directly with a made-up
        // code and verifier, so the browser has no part in these rows.
        if (token.isEmpty())
            QCOMPARE(failureOf(google.exchange("c", "v", clientId)), Kind::failed);
        else
            QCOMPARE(run(google.exchange("c", "v", clientId)), token);
    }

    // A transport error is not turned into a WebAuth::Failure, so a caller can still see that it
    // was a timeout. Answers that did arrive but are of no use give Kind::failed instead, as in
    // tokenAnswers.
    void noAnswerIsThrownOnAsItCame()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        auto transport = std::make_shared<RecordingTransport>();
        transport->fail(TransportError(TransportError::Kind::TimedOut));
        const GoogleAuth google(web, options(transport));
        try {
            run(google.exchange("c", "v", clientId));
            QFAIL("a token came out");
        } catch (const TransportError &e) {
            QVERIFY(e.timedOut());
        }
    }

    // The same request over the network, to a token endpoint on loopback.
    void theTokenRequestOnTheWire()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        server.respond = [](const LoopbackServer::Request &) {
            return LoopbackServer::Reply::json(200, R"({"id_token":"wire.token"})");
        };
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        // With no transport given, the request goes through GoogleAuth's own and crosses a real
        // socket. Only the endpoint is replaced, and the server must already be listening when its
        // origin is read.
        GoogleAuth::Options o = options(nullptr);
        o.tokenEndpoint = QUrl(server.origin() + QStringLiteral("/token"));
        const GoogleAuth google(web, o);
        QCOMPARE(run(google.exchange(QStringLiteral("c 1"), QStringLiteral("v"), clientId)),
                 QStringLiteral("wire.token"));
        QCOMPARE(server.received().size(), 1);
        const LoopbackServer::Request request = server.received().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/token"));
        QCOMPARE(request.header("Content-Type"), std::optional<QByteArray>("application/x-www-form-urlencoded"));
        QCOMPARE(form(request.body).value("code"), QStringLiteral("c 1"));
        // nullopt means that the header is absent, not that it is empty.
        QCOMPARE(request.header("x-lurra-client"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestGoogleAuth)
#include "tst_app_signin_googleauth.moc"
