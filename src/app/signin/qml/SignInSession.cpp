#include "SignInSession.h"

#include "app/core/AppModel.h"
#include "app/signin/AppSignInHost.h"
#include "app/signin/Logging.h"
#include "app/signin/WebAuth.h"

#include <QJSEngine>

SignInSession::SignInSession(AppModel &app, WebAuth::Environment web, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_web(std::make_unique<WebAuth>(std::move(web)))
    , m_host(std::make_unique<AppSignInHost>(app))
{
    renewModel();
    // The screen is replaced once someone is signed in; the next signed-out
    // face is a new screen.
    connect(&m_app, &AppModel::userChanged, this, [this] {
        if (m_app.isSignedIn())
            renewModel();
    });
}

SignInSession::~SignInSession()
{
    // The models (with any old one still waiting to go) refer to the host
    // and the web session: they go first.
    qDeleteAll(findChildren<SignInModel *>(Qt::FindDirectChildrenOnly));
}

void SignInSession::renewModel()
{
    // The old model may be inside one of its own roads (the sign-in that
    // got here): it goes from the event loop, and its road then writes nothing.
    if (m_model)
        m_model->deleteLater();
    m_model = new SignInModel(*m_host, *m_web, this);
    Q_EMIT modelChanged();
}

WelcomeModel *SignInSession::newWelcome(bool guide)
{
    AppModel *app = &m_app;
    auto *welcome = new WelcomeModel(guide, m_app.services().defaults(), [app] { return digestPrefs(*app); });
    QJSEngine::setObjectOwnership(welcome, QJSEngine::JavaScriptOwnership);
    return welcome;
}

void SignInSession::setInstance(SignInSession *session)
{
    s_instance = session;
}

SignInSession *SignInSession::create(QQmlEngine *, QJSEngine *engine)
{
    SignInSession *session = s_instance.data();
    if (!session) {
        qCWarning(lcSignIn, "SignInSession used before the application set it");
        return nullptr;
    }
    // The engine must not delete the application's session.
    engine->setObjectOwnership(session, QJSEngine::CppOwnership);
    return session;
}

#include "moc_SignInSession.cpp"
