/*
 * Runs the sign-in card as a state machine: the step with its address and code, a busy flag and a
 * local error decide what is shown. Handlers that need the network check their input or state,
 * then start a coroutine through detach(). The coroutine awaits the service and afterwards moves
 * the step, sets the error or hands the answer to the host. The model can be deleted while a
 * coroutine is suspended, so each one holds a QPointer to it and tests that before touching
 * members again. Apple and Google share one WebAuth, which also reports whether a browser page is
 * open.
 */
#include "SignInModel.h"

#include "api/APIError.h"
#include "api/EmailVerifyOutcome.h"
#include "app/signin/SignInHost.h"
#include "app/signin/SignInRules.h"
#include "app/signin/WebAuth.h"
#include "platform/SystemBrowser.h"

#include <QVariantMap>

namespace {

// Lets a started road run on its own: a task that is let go before it ends
// finishes by itself.
void detach(QCoro::Task<> &&task)
{
    // Moving the task into a local drops the handle when this function returns; QCoro lets the
    // coroutine itself run on to its end.
    QCoro::Task<> running = std::move(task);
}

// Apple sends its answer to the connect page of the same web site the screen links to.
AppleAuth::Options appleOptions(AppleAuth::Options options, const QUrl &webOrigin)
{
    // A valid redirect set by the caller is kept; the default fills in for a missing or invalid
    // one.
    if (!options.redirect.isValid())
        options.redirect = signin::webPage(webOrigin, QStringLiteral("connect/apple"));
    return options;
}

// Names one verification in m_verifying. The line break keeps the two parts apart: without it,
// "a1" with "23" and "a" with "123" would give the same key.
QString key(const QString &email, const QString &code)
{
    return email + QLatin1Char('\n') + code;
}

} // namespace

SignInModel::SignInModel(SignInHost &host, WebAuth &web, QObject *parent)
    : SignInModel(host, web, Environment{}, parent)
{ }

// The initialisers depend on the member order in the class: m_webOrigin must be declared before
// m_apple, whose options are built from it. The moves each empty one field of the environment, so
// the fields read later are still intact.
SignInModel::SignInModel(SignInHost &host, WebAuth &web, Environment environment, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_web(web)
    , m_webOrigin(environment.webOrigin.isValid() ? environment.webOrigin : signin::webOrigin())
    , m_apple(web, appleOptions(std::move(environment.apple), m_webOrigin))
    , m_google(web, std::move(environment.google))
    , m_browser(environment.browser ? *environment.browser : SystemBrowser::desktop())
{
    // While a local error is set it covers the host's notice, so a changed notice alters nothing
    // on the message line and is not announced.
    connect(&m_host, &SignInHost::noticeChanged, this, [this] {
        if (!m_error)
            Q_EMIT messageChanged();
    });
    connect(&m_web, &WebAuth::presentingChanged, this, &SignInModel::browserPendingChanged);
}

SignInModel::~SignInModel() = default;

QString SignInModel::message() const
{
    return m_error ? *m_error : m_host.notice();
}

bool SignInModel::browserPending() const
{
    return m_web.presenting();
}

// Moves the card and remembers what the page works on. Calls that leave out the address and code
// clear both, so going back to Start or Email forgets the earlier pair. Asking for the state
// already held does nothing, so a second setStep(Email) keeps what was typed.
void SignInModel::setStep(Step step, const QString &email, const QString &code)
{
    if (step == m_step && email == m_stepEmail && code == m_stepCode)
        return;
    // The code is left out of this test: the same page for the same address with another code is
    // not a new page. The code page for a different address is one, and its field is emptied.
    const bool newPage = step != m_step || email != m_stepEmail;
    m_step = step;
    m_stepEmail = email;
    m_stepCode = code;
    // A page that comes onto the card starts with its fields empty.
    if (newPage) {
        if (step == Email)
            setEmail(QString());
        if (step == Code)
            setCodeText(QString());
    }
    // Sent last, so that a listener finds the new step, address, code and emptied field together.
    Q_EMIT stepChanged();
}

void SignInModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    // canSend() is built from the busy flag as well as the address, so it has to be announced
    // again here.
    Q_EMIT canSendChanged();
}

void SignInModel::setError(const std::optional<QString> &error)
{
    if (error == m_error)
        return;
    // What counts is the visible line, not the stored error. If the host's notice reads "X" and
    // the error goes from none to "X", message() stays the same and no signal is sent.
    const QString before = message();
    m_error = error;
    if (message() != before)
        Q_EMIT messageChanged();
}

void SignInModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    // Taken before the address changes, to tell whether the button's state flips: from empty to
    // "a" it does, from "a" to "ab" it does not.
    const bool couldSend = canSend();
    m_email = email;
    Q_EMIT emailChanged();
    if (couldSend != canSend())
        Q_EMIT canSendChanged();
}

void SignInModel::setCodeText(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

void SignInModel::setCode(const QString &typed)
{
    const QString clean = signin::cleanCode(typed);
    // The field always shows the cleaned text, even when the model held it already.
    if (clean != typed && clean == m_code)
        Q_EMIT codeChanged();
    setCodeText(clean);
    // Shorter input is stored and nothing more: five digits stop here, and the sixth starts the
    // verification without a button press.
    if (clean.size() != signin::codeLength || m_step != Code)
        return;
    if (m_busy || m_verifying.contains(key(m_stepEmail, clean)))
        return;
    detach(verifyTyped(m_stepEmail, clean));
}

// Empties the field whatever the outcome, so a wrong code can be retyped at once. It uses
// setCodeText() and not setCode(), which would run the typing rule. A code that found no account
// survives in m_stepCode for createAccount().
QCoro::Task<> SignInModel::verifyTyped(QString email, QString code)
{
    QPointer<SignInModel> self(this);
    co_await verify(email, code, false);
    if (self)
        self->setCodeText(QString());
}

// Serves both the typed code and account creation, which differ in the create flag. The strings
// are taken by value because the coroutine outlives the call, and callers pass m_stepEmail and
// m_stepCode, which setStep() may overwrite meanwhile.
QCoro::Task<> SignInModel::verify(QString email, QString code, bool create)
{
    QPointer<SignInModel> self(this);
    const QString running = key(email, code);
    m_verifying.insert(running);
    setBusy(true);
    // Kept as a local so that the client lives in the coroutine frame for the whole await, even if
    // the model goes.
    const APIClient api = m_host.api();
    const QString deviceId = m_host.deviceId();
    std::optional<EmailVerifyOutcome> outcome;
    std::optional<QString> failure;
    try {
        outcome = co_await api.emailVerify(email, signin::codeForService(code), deviceId, create);
    } catch (const APIError &e) {
        // A 401 here is the answer to a refused code and gets its own text. Other service errors
        // bring their own wording, and anything else that is thrown becomes the general message.
        failure = e.status() == 401 ? wrongCodeText() : e.copy();
    } catch (...) {
        failure = ourSideText();
    }
    if (!self)
        co_return;
    if (outcome && outcome->isSignedIn()) {
        // An older message (a wrong code before this one) would hide the
        // notice the host leaves when it cannot keep the session.
        setError(std::nullopt);
        SignInHost &host = m_host;
        // SignInSession replaces its model when the user becomes signed in and lets the old one go
        // from the event loop, so this model may be gone when the await returns.
        co_await host.signedIn(*outcome->auth);
        if (!self)
            co_return;
    } else if (outcome) {
        // The code was right: a message about an earlier one goes.
        setError(std::nullopt);
        // The code is stored with the step because "Create an account" sends the same pair again.
        setStep(NoAccount, email, code);
    } else {
        setError(failure);
    }
    // Removed before the busy flag falls: a listener to busyChanged that retries the same code at
    // once would otherwise be turned away as a duplicate.
    m_verifying.remove(running);
    setBusy(false);
}

// Works in two stages: the browser yields a credential, then the service exchanges it for a
// session. The busy flag covers the second stage only; during the first, browserPending()
// describes the state.
QCoro::Task<> SignInModel::continueWithApple()
{
    QPointer<SignInModel> self(this);
    setError(std::nullopt);
    std::optional<AppleAuth::Credential> credential;
    bool cancelled = false;
    try {
        credential = co_await m_apple.authorize();
    } catch (const WebAuth::Failure &f) {
        cancelled = f.kind() == WebAuth::Failure::cancelled;
    } catch (...) { }
    if (!self)
        co_return;
    // A cancelled sign-in ends without a message. Any other failure, including an exception of
    // another type, leaves cancelled false and shows the Apple text. Busy was not yet set, so
    // there is nothing to undo.
    if (!credential) {
        if (!cancelled)
            setError(appleFailedText());
        co_return;
    }
    setBusy(true);
    const APIClient api = m_host.api();
    std::optional<AuthResponse> response;
    try {
        // The redirect address goes along with the code, taken from m_apple so that it is the one
        // resolved in the constructor.
        response = co_await api.signInWithApple(credential->identityToken, credential->authorizationCode,
                                                credential->givenName, credential->familyName,
                                                m_apple.redirectURI().toString(), m_host.deviceId());
    } catch (const APIError &e) {
        // The handlers run after the await has resumed, so the model must be tested here too and
        // not just below the try block.
        if (self)
            setError(e.copy());
    } catch (...) {
        if (self)
            setError(ourSideText());
    }
    if (!self)
        co_return;
    if (response) {
        SignInHost &host = m_host;
        co_await host.signedIn(*response);
        if (!self)
            co_return;
    }
    setBusy(false);
}

// Same course as continueWithApple(), except that the browser stage yields a single ID token and
// no redirect is sent to the service.
QCoro::Task<> SignInModel::continueWithGoogle()
{
    QPointer<SignInModel> self(this);
    setError(std::nullopt);
    std::optional<QString> idToken;
    bool cancelled = false;
    try {
        idToken = co_await m_google.authorize();
    } catch (const WebAuth::Failure &f) {
        cancelled = f.kind() == WebAuth::Failure::cancelled;
    } catch (...) { }
    if (!self)
        co_return;
    if (!idToken) {
        if (!cancelled)
            setError(googleFailedText());
        co_return;
    }
    setBusy(true);
    const APIClient api = m_host.api();
    std::optional<AuthResponse> response;
    try {
        response = co_await api.signInWithGoogle(*idToken, m_host.deviceId());
    } catch (const APIError &e) {
        if (self)
            setError(e.copy());
    } catch (...) {
        if (self)
            setError(ourSideText());
    }
    if (!self)
        co_return;
    if (response) {
        SignInHost &host = m_host;
        co_await host.signedIn(*response);
        if (!self)
            co_return;
    }
    setBusy(false);
}

QCoro::Task<> SignInModel::sendCode(QString address)
{
    QPointer<SignInModel> self(this);
    setBusy(true);
    const APIClient api = m_host.api();
    bool sent = false;
    std::optional<QString> failure;
    try {
        co_await api.emailStart(address);
        sent = true;
    } catch (const APIError &e) {
        failure = e.copy();
    } catch (...) { }
    if (!self)
        co_return;
    if (sent) {
        // An earlier complaint, such as a badly formed address, must not follow the person onto
        // the code page.
        setError(std::nullopt);
        setStep(Code, address);
    } else if (failure) {
        setError(failure);
    }
    setBusy(false);
}

void SignInModel::useEmail()
{
    setStep(Email);
}

void SignInModel::startApple()
{
    if (m_busy)
        return;
    detach(continueWithApple());
}

void SignInModel::startGoogle()
{
    if (m_busy)
        return;
    detach(continueWithGoogle());
}

void SignInModel::send()
{
    // Return in the field reaches here while the button is disabled: the
    // button's rule does not apply to it.
    const QString address = signin::normaliseEmail(m_email);
    // The check and the request both use the normalised address, and sendCode() also stores it for
    // the code page. A rejected one stays on the page and makes no request.
    if (!signin::looksLikeEmail(address)) {
        setError(badEmailText());
        return;
    }
    detach(sendCode(address));
}

void SignInModel::useAnotherEmail()
{
    setStep(Email);
}

void SignInModel::createAccount()
{
    // The button stays usable while the account is made; a second press
    // would verify the same code again.
    if (m_step != NoAccount || m_busy || m_verifying.contains(key(m_stepEmail, m_stepCode)))
        return;
    // Uses the pair kept by setStep(), since the code field has been emptied by now; true asks the
    // service to make the account.
    detach(verify(m_stepEmail, m_stepCode, true));
}

void SignInModel::back()
{
    setStep(Start);
}

void SignInModel::cancelBrowser()
{
    m_web.cancel();
}

bool SignInModel::openLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("https") && scheme != QLatin1String("http")) || url.host().isEmpty())
        return false;
    return m_browser.open(url);
}

QString SignInModel::headlineLead() const
{
    // The trailing space matters: headline() joins this directly to the accent, giving "See it
    // later.".
    return QStringLiteral("Save it now.\nSee it ");
}

QString SignInModel::headlineAccent() const
{
    return QStringLiteral("later.");
}

QString SignInModel::tagline() const
{
    return QStringLiteral("Everything you save, back when it matters.");
}

QString SignInModel::appleButton() const
{
    return QStringLiteral("Continue with Apple");
}

QString SignInModel::googleButton() const
{
    return QStringLiteral("Continue with Google");
}

QString SignInModel::useEmailButton() const
{
    return QStringLiteral("Use email instead");
}

QString SignInModel::browserWaiting() const
{
    return QStringLiteral("Waiting for your browser…");
}

QString SignInModel::cancelButton() const
{
    return QStringLiteral("Cancel");
}

QString SignInModel::emailTitle() const
{
    return QStringLiteral("Sign in with email");
}

QString SignInModel::emailSubtitle() const
{
    return QStringLiteral("We’ll email you a sign-in code.");
}

QString SignInModel::emailPlaceholder() const
{
    return QStringLiteral("you@example.com");
}

QString SignInModel::emailFieldName() const
{
    return QStringLiteral("Email address");
}

QString SignInModel::sendButton() const
{
    return QStringLiteral("Send code");
}

QString SignInModel::codeTitle() const
{
    return QStringLiteral("Check your inbox");
}

QString SignInModel::codeSubtitle() const
{
    // Contains the step's address, which is why the property notifies with stepChanged and is not
    // constant like most texts.
    return QStringLiteral("We sent a code to %1. Or open the link in the email on this computer.").arg(m_stepEmail);
}

QString SignInModel::codePlaceholder() const
{
    return QStringLiteral("000000");
}

QString SignInModel::codeFieldName() const
{
    return QStringLiteral("Sign-in code");
}

QString SignInModel::anotherEmailButton() const
{
    return QStringLiteral("Use another email");
}

QString SignInModel::noAccountTitle() const
{
    return QStringLiteral("No Lurra account uses %1 yet").arg(m_stepEmail);
}

QString SignInModel::noAccountText() const
{
    return QStringLiteral(
        "Signed up with Apple on your iPhone? Go back and use Continue with Apple: it keeps your saves together.");
}

QString SignInModel::createButton() const
{
    return QStringLiteral("Create an account");
}

QString SignInModel::backButton() const
{
    return QStringLiteral("Back");
}

QUrl SignInModel::termsURL() const
{
    return signin::webPage(m_webOrigin, QStringLiteral("terms"));
}

QUrl SignInModel::privacyURL() const
{
    return signin::webPage(m_webOrigin, QStringLiteral("privacy"));
}

// Splits the line so that the view can wrap it word by word. "Privacy Policy" is one entry, so it
// is not split at its space, and its full stop is a second piece without a link. The result has 13
// entries: six plain words, Terms, "and", the policy, and four more.
QVariantList SignInModel::termsWords() const
{
    auto piece = [](const QString &text, const QUrl &link = {}) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("link"), link.toString()}};
    };
    QVariantList words;
    auto plain = [&](const QString &text) {
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            words.append(QVariantMap{{QStringLiteral("pieces"), QVariantList{piece(word)}}});
    };
    plain(QStringLiteral("By continuing you agree to the"));
    words.append(QVariantMap{{QStringLiteral("pieces"), QVariantList{piece(QStringLiteral("Terms"), termsURL())}}});
    plain(QStringLiteral("and"));
    words.append(
        QVariantMap{{QStringLiteral("pieces"),
                     QVariantList{piece(QStringLiteral("Privacy Policy"), privacyURL()), piece(QStringLiteral("."))}}});
    plain(QStringLiteral("Your saves stay private."));
    return words;
}

QString SignInModel::termsText() const
{
    // Must be kept in step with termsWords(), which spells out the same sentences in pieces.
    return QStringLiteral("By continuing you agree to the Terms and Privacy Policy. Your saves stay private.");
}

QString SignInModel::badEmailText()
{
    return QStringLiteral("That email doesn’t look right");
}

QString SignInModel::wrongCodeText()
{
    return QStringLiteral("That code didn’t work");
}

QString SignInModel::ourSideText()
{
    return QStringLiteral("Something went wrong on our side");
}

QString SignInModel::appleFailedText()
{
    return QStringLiteral("Apple sign-in didn’t work. Try again.");
}

QString SignInModel::googleFailedText()
{
    return QStringLiteral("Google sign-in didn’t work. Try again.");
}

#include "moc_SignInModel.cpp"
