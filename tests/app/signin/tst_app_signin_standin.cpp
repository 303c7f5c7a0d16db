// The sign-in screen's roads against lurra-standin: the e-mailed code (read
// from the stand-in's mail folder), a right code for an address without an
// account, and Apple and Google with the stand-in's test identity tokens,
// the browser faked and Google's token endpoint served on loopback.
#include "app/signin/qml/SignInModel.h"

#include "api/NetworkTransport.h"
#include "app/signin/WebAuth.h"

#include "APIFixtures.h"
#include "RunTask.h"
#include "SignInFakes.h"
#include "StandIn.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

namespace {

// An identity token the stand-in accepts: {"alg":"none"}, then the claims, unsigned.
QString testIdentityToken(const QString &email, const QString &name = {})
{
    auto part = [](const QJsonObject &object) {
        return QJsonDocument(object)
            .toJson(QJsonDocument::Compact)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    QJsonObject claims{{"email", email}};
    if (!name.isEmpty())
        claims.insert("name", name);
    return QString::fromLatin1(part({{"alg", "none"}}) + '.' + part(claims) + '.');
}

} // namespace

class TestSignInStandIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<standin::Process> m_standin;
    LoopbackServer m_google; // Google's token endpoint
    QString m_googleToken;
    FakeBrowser m_browser;
    std::unique_ptr<WebAuth> m_web;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<SignInModel> m_model;

private Q_SLOTS:
    void initTestCase()
    {
        m_standin = std::make_unique<standin::Process>();
        QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
        m_google.respond = [this](const LoopbackServer::Request &) {
            return LoopbackServer::Reply{
                200,
                {{"Content-Type", "application/json"}},
                QJsonDocument(QJsonObject{{"id_token", m_googleToken}, {"access_token", "x"}}).toJson()};
        };
    }

    void init()
    {
        m_browser.then = {};
        m_web = std::make_unique<WebAuth>(browsing(m_browser));
        m_host = std::make_unique<FakeHost>(
            APIClient(m_standin->origin(), QStringLiteral("mac/test"), nullptr, std::make_shared<NetworkTransport>()));
        SignInModel::Environment environment;
        const QJsonObject info{{"LurraAppleServicesID", "app.lurra.test"},
                               {"LurraGoogleClientID", "123-test.apps.googleusercontent.com"}};
        environment.apple.info = [info] { return info; };
        environment.google.info = [info] { return info; };
        environment.google.tokenEndpoint = QUrl(m_google.origin() + QStringLiteral("/token"));
        environment.browser = &m_browser;
        m_model = std::make_unique<SignInModel>(*m_host, *m_web, environment);
    }

    void cleanup()
    {
        m_model.reset();
        m_host.reset();
        m_web.reset();
    }

    void theEmailedCode()
    {
        const QString email = QStringLiteral("code.person@lurra.test");
        m_standin->signIn(email); // the account exists
        const int mails = m_standin->mailCount();

        m_model->useEmail();
        m_model->setEmail(QStringLiteral("  Code.Person@Lurra.test"));
        m_model->send();
        QTRY_COMPARE(m_model->step(), SignInModel::Code);
        QCOMPARE(m_model->stepEmail(), email);
        QCOMPARE(m_standin->mailCount(), mails + 1);

        // A wrong code first.
        const QString code = m_standin->lastCode(email);
        QCOMPARE(code.size(), 6);
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        m_model->setCode(wrong);
        QTRY_VERIFY(!m_model->busy());
        QCOMPARE(m_model->message(), SignInModel::wrongCodeText());
        QCOMPARE(m_model->code(), QString());

        // Then the right one, pasted with a space in the middle.
        m_model->setCode(code.left(3) + QLatin1Char(' ') + code.mid(3));
        QTRY_COMPARE(m_host->signIns.size(), 1);
        QTRY_VERIFY(!m_model->busy());
        const AuthResponse &auth = m_host->signIns.first();
        QCOMPARE(auth.user.email, email);
        QVERIFY(!auth.isNew);
        QVERIFY(!auth.accessToken.isEmpty() && !auth.refreshToken.isEmpty());
    }

    void aRightCodeWithoutAnAccount()
    {
        const QString email = QStringLiteral("newcomer@lurra.test");
        m_model->useEmail();
        m_model->setEmail(email);
        m_model->send();
        QTRY_COMPARE(m_model->step(), SignInModel::Code);
        m_model->setCode(m_standin->lastCode(email));
        QTRY_COMPARE(m_model->step(), SignInModel::NoAccount);
        QTRY_VERIFY(!m_model->busy());
        QCOMPARE(m_model->noAccountTitle(), QStringLiteral("No Lurra account uses newcomer@lurra.test yet"));
        QVERIFY(m_host->signIns.isEmpty());

        m_model->createAccount();
        QTRY_COMPARE(m_host->signIns.size(), 1);
        QTRY_VERIFY(!m_model->busy());
        QCOMPARE(m_host->signIns.first().user.email, email);
        QVERIFY(m_host->signIns.first().isNew);
    }

    // Apple's page, through the service's connect page, comes back with the
    // state, a test identity token and the name Apple posts the first time.
    void signInWithApple()
    {
        m_browser.then = [this](const QUrl &url) {
            const QUrlQuery page(url);
            QCOMPARE(page.queryItemValue(QStringLiteral("client_id")), QStringLiteral("app.lurra.test"));
            QUrlQuery back;
            back.addQueryItem(QStringLiteral("state"), page.queryItemValue(QStringLiteral("state")));
            back.addQueryItem(QStringLiteral("code"), QStringLiteral("c-apple"));
            back.addQueryItem(QStringLiteral("id_token"), testIdentityToken(QStringLiteral("apple.person@lurra.test")));
            back.addQueryItem(QStringLiteral("user"),
                              QString::fromLatin1(QUrl::toPercentEncoding(
                                  QStringLiteral(R"({"name":{"firstName":"Grace","lastName":"Hopper"}})"))));
            QUrl callback(QStringLiteral("lurra://auth/apple"));
            callback.setQuery(back);
            QVERIFY(m_web->handleCallback(callback));
        };
        run(m_model->continueWithApple());
        QCOMPARE(m_model->message(), QString());
        QCOMPARE(m_host->signIns.size(), 1);
        const AuthResponse &auth = m_host->signIns.first();
        QCOMPARE(auth.user.email, QStringLiteral("apple.person@lurra.test"));
        QCOMPARE(auth.user.name, QStringLiteral("Grace Hopper"));
        QCOMPARE(auth.user.provider, QStringLiteral("apple"));
        QVERIFY(auth.isNew);
    }

    void signInWithGoogle()
    {
        m_googleToken = testIdentityToken(QStringLiteral("google.person@lurra.test"), QStringLiteral("Ada Lovelace"));
        m_browser.then = [this](const QUrl &url) {
            const QUrlQuery page(url);
            QUrl callback(QStringLiteral("com.googleusercontent.apps.123-test:/oauth2redirect"));
            callback.setQuery(QStringLiteral("state=%1&code=4%2F0Atest&scope=email")
                                  .arg(page.queryItemValue(QStringLiteral("state"))),
                              QUrl::StrictMode);
            QVERIFY(m_web->handleCallback(callback));
        };
        const qsizetype before = m_google.received.size();
        run(m_model->continueWithGoogle());
        QCOMPARE(m_model->message(), QString());
        QCOMPARE(m_google.received.size(), before + 1);
        QVERIFY(m_google.received.last().body.contains("code=4%2F0Atest"));
        QCOMPARE(m_host->signIns.size(), 1);
        const AuthResponse &auth = m_host->signIns.first();
        QCOMPARE(auth.user.email, QStringLiteral("google.person@lurra.test"));
        QCOMPARE(auth.user.name, QStringLiteral("Ada Lovelace"));
        QCOMPARE(auth.user.provider, QStringLiteral("google"));
    }

    void aTokenTheServiceRefuses()
    {
        m_googleToken = QStringLiteral("not-a-token");
        m_browser.then = [this](const QUrl &url) {
            m_web->handleCallback(
                QUrl(QStringLiteral("com.googleusercontent.apps.123-test:/oauth2redirect?code=c&state=")
                     + QUrlQuery(url).queryItemValue(QStringLiteral("state"))));
        };
        run(m_model->continueWithGoogle());
        QCOMPARE(m_model->message(), QStringLiteral("Sign in to Lurra again"));
        QVERIFY(m_host->signIns.isEmpty());
        QVERIFY(m_model->startEnabled());
    }
};

QTEST_GUILESS_MAIN(TestSignInStandIn)
#include "tst_app_signin_standin.moc"
