/*
 * Builds the sign-in and welcome view models over fakes and gives them to QML as a singleton,
 * which a start-up hook registers. The constructor goes from the inside out: preferences, web
 * sign-in and host come first, because the models are made from them. Both welcome models share
 * one Defaults, one clock and the prefs member.
 */
#include "SignInQmlFixture.h"

#include "APIFixtures.h"

#include <QQmlEngine>

SignInFixture::SignInFixture(QObject *parent)
    : QObject(parent)
{
    defaults = std::make_unique<Defaults>(dir.filePath(QStringLiteral("prefs.ini")));
    web = std::make_unique<WebAuth>(browsing(browser, &clock));
    service = std::make_shared<RecordingTransport>();
    host = std::make_unique<FakeHost>(
        APIClient(QUrl(QStringLiteral("https://api.example/")), QStringLiteral("mac/test"), nullptr, service));
    SignInModel::Environment environment;
    const QJsonObject info{{"LurraAppleServicesID", "app.lurra.test"}, {"LurraGoogleClientID", "a.b.c"}};
    environment.apple.info = [info] { return info; };
    environment.google.info = [info] { return info; };
    environment.browser = &browser;
    environment.webOrigin = QUrl(QStringLiteral("https://lurra.example"));
    m_signIn = std::make_unique<SignInModel>(*host, *web, environment);
    // The lambda reads prefs through this when it is called, so assigning the member later changes
    // what both welcome models are given.
    const auto source = [this] { return prefs; };
    m_welcome = std::make_unique<WelcomeModel>(false, std::nullopt, *defaults, source, &clock);
    m_guide = std::make_unique<WelcomeModel>(true, std::nullopt, *defaults, source, &clock);
}

SignInFixture::~SignInFixture() = default;

void SignInFixture::registerType()
{
    // Keeps a call by hand and the start-up hook from registering the type twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterSingletonType<SignInFixture>("SignInFixtures", 1, 0, "SignInFixture",
                                            [](QQmlEngine *, QJSEngine *) -> QObject * { return new SignInFixture; });
}

namespace {
// The load-every-type test knows nothing of this fixture: it registers itself.
void registerAtStart()
{
    SignInFixture::registerType();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)

#include "moc_SignInQmlFixture.cpp"
