// Sign in with Apple: the authorization URL, what a callback gives, and a
// missing services identifier, with the browser faked.
#include "app/signin/AppleAuth.h"
#include "app/signin/WebAuth.h"

#include "RunTask.h"
#include "SignInFakes.h"

#include <QUrlQuery>
#include <QtTest>

using Credential = AppleAuth::Credential;
using Kind = WebAuth::Failure::Kind;
using Outcome = std::variant<Credential, Kind>;

// Lets a QTest data column carry this variant: a row holds either the credential expected or the
// kind of failure expected.
Q_DECLARE_METATYPE(Outcome)

namespace {

// An Undefined value leaves the key out altogether, which is how a row tells a missing identifier
// from an empty or non-text one.
QJsonObject infoWith(const QJsonValue &servicesId)
{
    QJsonObject info;
    if (!servicesId.isUndefined())
        info.insert(QStringLiteral("LurraAppleServicesID"), servicesId);
    return info;
}

// Sets the redirect outright, so these tests do not depend on the web domain in the info. withInfo
// leaves it unset, to test how it is derived.
AppleAuth::Options options(const QJsonValue &servicesId = QStringLiteral("app.lurra.signin"))
{
    AppleAuth::Options o;
    o.info = [servicesId] { return infoWith(servicesId); };
    o.redirect = QUrl(QStringLiteral("https://lurra.example/connect/apple"));
    return o;
}

AppleAuth::Options withInfo(const QJsonObject &info)
{
    AppleAuth::Options o;
    o.info = [info] { return info; };
    return o;
}

// Keeps the order of the items and any repeated name, so comparing the list checks order as well
// as values. FullyDecoded turns code%20id_token back into "code id_token", which is why the
// encoding of spaces needs a check of its own.
QList<QPair<QString, QString>> items(const QUrl &url)
{
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

} // namespace

// Tests that need a browser make their own FakeBrowser and WebAuth, so no attempt carries over
// from one to the next. Callbacks are judged by calling credential() directly; authorize() is run
// whole, with the browser's then hook standing in for the page.
class TestAppleAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theAuthorizationURL()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        const AppleAuth apple(web, options());
        const QUrl url = apple.authorizationURL(QStringLiteral("app.lurra.signin"), QStringLiteral("st-1"));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("appleid.apple.com"));
        QCOMPARE(url.path(), QStringLiteral("/auth/authorize"));
        const QList<QPair<QString, QString>> expected{{"client_id", "app.lurra.signin"},
                                                      {"redirect_uri", "https://lurra.example/connect/apple"},
                                                      {"response_type", "code id_token"},
                                                      {"response_mode", "form_post"},
                                                      {"scope", "name email"},
                                                      {"state", "st-1"}};
        QCOMPARE(items(url), expected);
        // Spaces are written %20, never "+".
        QVERIFY(url.toString(QUrl::FullyEncoded).contains(QLatin1String("code%20id_token")));
    }

    // With no redirect in the options the address comes from the info: an empty object gives the
    // built-in host lurra.app, and LurraWebDomain replaces the host but keeps the path.
    void theRedirectIsTheServicesConnectPage()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        QCOMPARE(AppleAuth(web, withInfo({})).redirectURI(), QUrl(QStringLiteral("https://lurra.app/connect/apple")));
        QCOMPARE(AppleAuth(web, withInfo({{"LurraWebDomain", "web.example"}})).redirectURI(),
                 QUrl(QStringLiteral("https://web.example/connect/apple")));
    }

    void callbacks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<Outcome>("outcome");
        // The user value is JSON inside a query. Its quotes and braces may not stand raw in a URL
        // that is set in strict mode, so it is percent-encoded before being joined to the rest.
        const QString user = QString::fromLatin1(
            QUrl::toPercentEncoding(QStringLiteral("{\"name\":{\"firstName\":\"Ada\",\"lastName\":\"Byron\"},"
                                                   "\"email\":\"ada@example.com\"}")));
        QTest::newRow("everything") << "state=S&code=c1&id_token=tok&user=" + user
                                    << Outcome(Credential{"tok", "c1", "Ada", "Byron"});
        QTest::newRow("token only") << "state=S&id_token=tok" << Outcome(Credential{"tok", {}, {}, {}});
        QTest::newRow("first name only") << "state=S&id_token=tok&user="
                + QString::fromLatin1(QUrl::toPercentEncoding("{\"name\":{\"firstName\":\"Ada\"}}"))
                                         << Outcome(Credential{"tok", {}, "Ada", {}});
        // A user value that does not parse costs only the names; the token and the code still come
        // through.
        QTest::newRow("user not JSON") << "state=S&id_token=tok&code=c&user=Ada%20Byron"
                                       << Outcome(Credential{"tok", "c", {}, {}});
        // The number 3 as lastName takes the valid firstName down with it. A lastName that is
        // merely absent does not: "first name only" still gives Ada.
        QTest::newRow("a name of the wrong type drops both") << "state=S&id_token=tok&user="
                + QString::fromLatin1(QUrl::toPercentEncoding("{\"name\":{\"firstName\":\"A\",\"lastName\":3}}"))
                                                             << Outcome(Credential{"tok", {}, {}, {}});
        // The query is not read as form data: turning the plus into a space would spoil the token.
        QTest::newRow("plus in a token is a plus") << "state=S&id_token=a+b" << Outcome(Credential{"a+b", {}, {}, {}});
        // The first state counts, so a correct one further on does not make up for it.
        QTest::newRow("first state wrong, second right") << "state=X&state=S&id_token=tok" << Outcome(Kind::failed);
        // With the right state and no token, the error decides the kind. This one value means the
        // person backed out; invalid_request in the next row is an ordinary failure.
        QTest::newRow("right state, no token, person cancelled")
            << "state=S&error=user_cancelled_authorize" << Outcome(Kind::cancelled);
        QTest::newRow("right state, no token, other error") << "state=S&error=invalid_request" << Outcome(Kind::failed);
        QTest::newRow("token with a wrong state") << "state=X&id_token=tok" << Outcome(Kind::failed);
        QTest::newRow("token without a state") << "id_token=tok" << Outcome(Kind::failed);
        QTest::newRow("no query") << "" << Outcome(Kind::failed);
    }
    // One body serves both outcomes. If a credential comes out where a failure was expected,
    // QVERIFY2 ends the test before std::get could throw for holding the other type; the handler
    // makes the opposite check.
    void callbacks()
    {
        QFETCH(QString, query);
        QFETCH(Outcome, outcome);
        QUrl callback(QStringLiteral("lurra://auth/apple"));
        // The rows are already percent-encoded, so StrictMode takes them as they stand instead of
        // trying to repair them. An empty row leaves the URL with no query part at all.
        if (!query.isEmpty())
            callback.setQuery(query, QUrl::StrictMode);
        try {
            const Credential credential = AppleAuth::credential(callback, QStringLiteral("S"));
            QVERIFY2(std::holds_alternative<Credential>(outcome), "a credential came out");
            QCOMPARE(credential.identityToken, std::get<Credential>(outcome).identityToken);
            QCOMPARE(credential.authorizationCode, std::get<Credential>(outcome).authorizationCode);
            QCOMPARE(credential.givenName, std::get<Credential>(outcome).givenName);
            QCOMPARE(credential.familyName, std::get<Credential>(outcome).familyName);
        } catch (const WebAuth::Failure &f) {
            QVERIFY2(std::holds_alternative<Kind>(outcome), "it failed");
            QCOMPARE(f.kind(), std::get<Kind>(outcome));
        }
    }

    void withoutAServicesIdentifierNothingOpens_data()
    {
        QTest::addColumn<QJsonValue>("servicesId");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QJsonValue(QString());
        QTest::newRow("not text") << QJsonValue(42);
    }
    // The refusal must come before any side effect: no page has been opened, and web is not left
    // presenting an attempt that nothing would finish.
    void withoutAServicesIdentifierNothingOpens()
    {
        QFETCH(QJsonValue, servicesId);
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        const AppleAuth apple(web, options(servicesId));
        try {
            run(apple.authorize());
            QFAIL("authorized");
        } catch (const WebAuth::Failure &f) {
            QCOMPARE(f.kind(), Kind::notConfigured);
        }
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!web.presenting());
    }

    // The browser gets the URL; Apple's page (through the service's connect
    // page) comes back with the state it was given.
    void authorizeThroughTheBrowser()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        // The state is made inside authorize(), so the fake page has to read it from the URL it
        // was given. A fixed value would be turned down, as the wrong-state rows of callbacks
        // show.
        browser.then = [&](const QUrl &url) {
            const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
            QUrl back(QStringLiteral("lurra://auth/apple"));
            back.setQuery(QStringLiteral("state=%1&code=c9&id_token=tok9").arg(state), QUrl::StrictMode);
            web.handleCallback(back);
        };
        const AppleAuth apple(web, options());
        const Credential credential = run(apple.authorize());
        QCOMPARE(credential, (Credential{"tok9", "c9", {}, {}}));
        QCOMPARE(browser.opened.size(), 1);
        // The state's text cannot be known beforehand, so its length is what can be checked.
        QCOMPARE(QUrlQuery(browser.opened.first()).queryItemValue(QStringLiteral("state")).size(), 43);
    }

    void closingTheBrowserIsACancellation()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        // The cancellation takes the place of a callback, so authorize() ends without one and must
        // report cancelled, not failed.
        browser.then = [&](const QUrl &) { web.cancel(); };
        const AppleAuth apple(web, options());
        try {
            run(apple.authorize());
            QFAIL("authorized");
        } catch (const WebAuth::Failure &f) {
            QCOMPARE(f.kind(), Kind::cancelled);
        }
    }
};

QTEST_GUILESS_MAIN(TestAppleAuth)
#include "tst_app_signin_appleauth.moc"
