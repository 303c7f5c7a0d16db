#include "app/core/EmailLinkSignIn.h"

#include "api/APIError.h"
#include "app/core/AppModel.h"

#include <QPointer>

EmailLinkSignIn::EmailLinkSignIn(AppModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    connect(&m_model, &AppModel::loadedChanged, this, [this] {
        if (m_model.loaded() && m_token && !m_asking)
            decide();
    });
}

QString EmailLinkSignIn::expiredText()
{
    return QStringLiteral("That sign-in link has expired. Ask for a new code.");
}

QString EmailLinkSignIn::title() const
{
    return QStringLiteral("Switch accounts?");
}

QString EmailLinkSignIn::message() const
{
    const QString who = m_model.user() ? m_model.user()->email : QString();
    return QStringLiteral("You’re signed in as %1. A sign-in link opened here may be for another account, and "
                          "what you save afterwards would go there. Continue only if you asked for this link.")
        .arg(who);
}

QString EmailLinkSignIn::confirmButton() const
{
    return QStringLiteral("Sign In with Link");
}

QString EmailLinkSignIn::cancelButton() const
{
    return QStringLiteral("Stay Signed In");
}

void EmailLinkSignIn::setAsking(bool asking)
{
    if (m_asking == asking)
        return;
    m_asking = asking;
    Q_EMIT askingChanged();
}

void EmailLinkSignIn::open(const QString &token)
{
    m_token = token;
    // Until the stored session is read nobody knows whether to ask.
    if (m_model.loaded() && !m_asking)
        decide();
}

void EmailLinkSignIn::decide()
{
    if (m_model.isSignedIn()) {
        setAsking(true);
        return;
    }
    const QString token = *std::exchange(m_token, std::nullopt);
    signIn(token);
}

void EmailLinkSignIn::answer(bool signIn)
{
    if (!m_asking)
        return;
    setAsking(false);
    const std::optional<QString> token = std::exchange(m_token, std::nullopt);
    if (signIn && token)
        this->signIn(*token);
}

QCoro::Task<> EmailLinkSignIn::signIn(QString token)
{
    QPointer<EmailLinkSignIn> self(this);
    AppModel &model = m_model;
    const APIClient api = model.services().api;
    std::optional<AuthResponse> response;
    std::optional<QString> notice;
    try {
        response = co_await api.emailVerify(std::move(token), model.services().deviceId);
    } catch (const APIError &e) {
        notice = e.status() == 401 ? expiredText() : e.copy();
    } catch (...) {
        notice = QStringLiteral("Something went wrong on our side");
    }
    if (!self)
        co_return;
    if (response)
        co_await model.signedIn(*response);
    else
        model.setNotice(notice);
    if (self)
        Q_EMIT finished();
}

#include "moc_EmailLinkSignIn.cpp"
