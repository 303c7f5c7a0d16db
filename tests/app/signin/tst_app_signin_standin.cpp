// The sign-in screen's roads against lurra-standin, ending in the app model
// as in the application: the e-mailed code (read from the stand-in's mail
// folder), a right code for an address without an account, and Apple and
// Google with the stand-in's test identity tokens, the browser faked and
// Google's token endpoint served on loopback.
#include "app/signin/qml/SignInModel.h"
#include "app/signin/qml/SignInSession.h"

#include "app/core/AppModel.h"
#include "app/signin/AppSignInHost.h"
#include "app/signin/WebAuth.h"
#include "services/LurraServices.h"

#include "LoopbackServer.h"
#include "RunTask.h"
#include "SignInFakes.h"
#include "StandInApp.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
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
    std::unique_ptr<standin::App> m_app;
    std::unique_ptr<WebAuth> m_web;
    std::unique_ptr<AppSignInHost> m_host;
    std::unique_ptr<SignInModel> m_model;

    // Whoever the app model shows as signed in, with the session it keeps.
    QString signedInEmail() const { return m_app->model->user() ? m_app->model->user()->email : QString(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_standin = std::make_unique<standin::Process>();
        QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
        QVERIFY(m_google.listen());
        m_google.respond = [this](const LoopbackServer::Request &) {
            return LoopbackServer::Reply::json(
                200, QJsonDocument(QJsonObject{{"id_token", m_googleToken}, {"access_token", "x"}}).toJson());
        };
    }

    void init()
    {
        // A storage folder of this test's own, a container against the stand-in,
        // and an app model that has read no session.
        m_app = std::make_unique<standin::App>(*m_standin);
        run(m_app->model->start());
        QVERIFY(!m_app->model->isSignedIn());

        m_browser.then = {};
        m_web = std::make_unique<WebAuth>(browsing(m_browser));
        m_host = std::make_unique<AppSignInHost>(*m_app->model);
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
        m_app.reset();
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
        QTRY_COMPARE(signedInEmail(), email);
        QTRY_VERIFY(!m_model->busy());
        // The app model keeps the session: the container reads it back.
        const std::optional<StoredSession> kept = run(m_app->services->session->session());
        QVERIFY(kept);
        QCOMPARE(kept->user.email, email);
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
        QVERIFY(!m_app->model->isSignedIn());

        m_model->createAccount();
        QTRY_COMPARE(signedInEmail(), email);
        QTRY_VERIFY(!m_model->busy());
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
        QCOMPARE(signedInEmail(), QStringLiteral("apple.person@lurra.test"));
        QCOMPARE(m_app->model->user()->name, QStringLiteral("Grace Hopper"));
        QCOMPARE(m_app->model->user()->provider, QStringLiteral("apple"));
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
        const qsizetype before = m_google.received().size();
        run(m_model->continueWithGoogle());
        QCOMPARE(m_model->message(), QString());
        QCOMPARE(m_google.received().size(), before + 1);
        QVERIFY(m_google.received().last().body.contains("code=4%2F0Atest"));
        QCOMPARE(signedInEmail(), QStringLiteral("google.person@lurra.test"));
        QCOMPARE(m_app->model->user()->name, QStringLiteral("Ada Lovelace"));
        QCOMPARE(m_app->model->user()->provider, QStringLiteral("google"));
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
        QVERIFY(!m_app->model->isSignedIn());
        QVERIFY(m_model->startEnabled());
    }

    // The app model's notice (an e-mail link that failed) shows under the
    // page until a sign-in clears it.
    void theNoticeOfTheAppModel()
    {
        m_app->model->setNotice(QStringLiteral("That sign-in link has expired"));
        QCOMPARE(m_model->message(), QStringLiteral("That sign-in link has expired"));
        m_googleToken = testIdentityToken(QStringLiteral("notice.person@lurra.test"));
        m_browser.then = [this](const QUrl &url) {
            m_web->handleCallback(
                QUrl(QStringLiteral("com.googleusercontent.apps.123-test:/oauth2redirect?code=c&state=")
                     + QUrlQuery(url).queryItemValue(QStringLiteral("state"))));
        };
        run(m_model->continueWithGoogle());
        QVERIFY(m_app->model->isSignedIn());
        QCOMPARE(m_model->message(), QString());
    }

    // The application's sign-in: nothing in flight takes no URL, and a
    // sign-in gives the next signed-out face a fresh screen, while the old
    // screen's model goes once its road has ended.
    void theApplicationsSession()
    {
        SignInSession session(*m_app->model, browsing(m_browser));
        QPointer<SignInModel> first = session.model();
        QVERIFY(first);
        QVERIFY(!session.web().handleCallback(QUrl(QStringLiteral("lurra://auth/apple?state=s&id_token=t"))));

        const QString email = QStringLiteral("session.person@lurra.test");
        m_standin->signIn(email);
        QSignalSpy renewed(&session, &SignInSession::modelChanged);
        first->useEmail();
        first->setEmail(email);
        first->send();
        QTRY_COMPARE(first->step(), SignInModel::Code);
        first->setCode(m_standin->lastCode(email));
        QTRY_COMPARE(signedInEmail(), email);
        QCOMPARE(renewed.size(), 1);
        QVERIFY(session.model());
        QVERIFY(session.model() != first);
        QCOMPARE(session.model()->step(), SignInModel::Start);
        QCOMPARE(session.model()->email(), QString());
        QTRY_VERIFY(!first);

        // The welcome sheet's model reads the container's preferences.
        const std::unique_ptr<WelcomeModel> guide(session.newWelcome(true));
        QVERIFY(guide->guide());
        QCOMPARE(guide->step(), WelcomeModel::How);
        guide->finish();
        QCOMPARE(m_app->services->defaults().value(QString::fromLatin1(WelcomeModel::shownKey)).toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestSignInStandIn)
#include "tst_app_signin_standin.moc"
