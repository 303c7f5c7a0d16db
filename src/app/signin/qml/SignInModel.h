#pragma once

// The sign-in screen shown while nobody is signed in: a card that leads the
// person along one of three roads (an e-mailed code, Apple, Google) and
// hands the service's answer to the application. Everything the screen shows
// and every state of its controls is decided here; SignInView.qml draws it.
//
// Pages: `start` (the three buttons), `email` (the address), `code` (the
// six digits mailed to that address, verified as soon as they are typed) and
// `noAccount` (a right code for an address without an account). One busy
// flag and one message line serve every page; the message line shows the
// local message, else the application's notice.
//
// Each road runs as its own task and is not cancelled when the screen goes;
// a road that ends after the model is gone writes nothing.

#include "app/signin/AppleAuth.h"
#include "app/signin/GoogleAuth.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class SignInHost;
class SystemBrowser;
class WebAuth;

class SignInModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the sign-in model.")

    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    // The address of the code and no-account pages.
    Q_PROPERTY(QString stepEmail READ stepEmail NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The message line: the local message, else the notice; empty: no line.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    // A provider's page waits in the browser.
    Q_PROPERTY(bool browserPending READ browserPending NOTIFY browserPendingChanged)

    // The start page's three buttons are usable.
    Q_PROPERTY(bool startEnabled READ startEnabled NOTIFY busyChanged)
    // The e-mail page: the field's text (as typed) and the button's state.
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    // The code page: the field's text; writing it runs the field's change rule.
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeEnabled READ codeEnabled NOTIFY busyChanged)

    // Texts.
    Q_PROPERTY(QString headlineLead READ headlineLead CONSTANT)
    Q_PROPERTY(QString headlineAccent READ headlineAccent CONSTANT)
    Q_PROPERTY(QString headline READ headline CONSTANT)
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    Q_PROPERTY(QString appleButton READ appleButton CONSTANT)
    Q_PROPERTY(QString googleButton READ googleButton CONSTANT)
    Q_PROPERTY(QString useEmailButton READ useEmailButton CONSTANT)
    Q_PROPERTY(QString browserWaiting READ browserWaiting CONSTANT)
    Q_PROPERTY(QString cancelButton READ cancelButton CONSTANT)
    Q_PROPERTY(QString emailTitle READ emailTitle CONSTANT)
    Q_PROPERTY(QString emailSubtitle READ emailSubtitle CONSTANT)
    Q_PROPERTY(QString emailPlaceholder READ emailPlaceholder CONSTANT)
    Q_PROPERTY(QString emailFieldName READ emailFieldName CONSTANT)
    Q_PROPERTY(QString sendButton READ sendButton CONSTANT)
    Q_PROPERTY(QString codeTitle READ codeTitle CONSTANT)
    Q_PROPERTY(QString codeSubtitle READ codeSubtitle NOTIFY stepChanged)
    Q_PROPERTY(QString codePlaceholder READ codePlaceholder CONSTANT)
    Q_PROPERTY(QString codeFieldName READ codeFieldName CONSTANT)
    Q_PROPERTY(QString anotherEmailButton READ anotherEmailButton CONSTANT)
    Q_PROPERTY(QString noAccountTitle READ noAccountTitle NOTIFY stepChanged)
    Q_PROPERTY(QString noAccountText READ noAccountText CONSTANT)
    Q_PROPERTY(QString createButton READ createButton CONSTANT)
    Q_PROPERTY(QString backButton READ backButton CONSTANT)
    // The terms line as words: each an object {pieces: [{text, link}]}, the
    // pieces of one word drawn without a space between them; a link is
    // empty for plain text.
    Q_PROPERTY(QVariantList termsWords READ termsWords CONSTANT)
    // The whole terms line, read by a screen reader as one text.
    Q_PROPERTY(QString termsText READ termsText CONSTANT)

public:
    enum Step { Code, NoAccount, Start, Email };
    Q_ENUM(Step)

    struct Environment
    {
        AppleAuth::Options apple;
        GoogleAuth::Options google;
        // Opens the service's terms and privacy pages; else the desktop's browser.
        SystemBrowser *browser = nullptr;
        // The service's web site; else the build's.
        QUrl webOrigin;
    };

    SignInModel(SignInHost &host, WebAuth &web, QObject *parent = nullptr);
    SignInModel(SignInHost &host, WebAuth &web, Environment environment, QObject *parent = nullptr);
    ~SignInModel() override;

    Step step() const { return m_step; }
    QString stepEmail() const { return m_stepEmail; }
    // The code the no-account page verifies again.
    QString stepCode() const { return m_stepCode; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }
    QString message() const;
    bool browserPending() const;
    bool startEnabled() const { return !m_busy; }
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    bool canSend() const { return !m_busy && !m_email.isEmpty(); }
    QString code() const { return m_code; }
    // The code field's change rule: keeps at most six numbers and, with six,
    // verifies them unless a verification runs or those digits are already
    // being verified.
    void setCode(const QString &typed);
    bool codeEnabled() const { return !m_busy; }

    // The start page's buttons, the e-mail page's button (and Return), the
    // code page's "Use another email", the no-account page's two buttons,
    // the Cancel shown while the browser is out, and the terms line's links.
    Q_INVOKABLE void useEmail();
    Q_INVOKABLE void startApple();
    Q_INVOKABLE void startGoogle();
    Q_INVOKABLE void send();
    Q_INVOKABLE void useAnotherEmail();
    Q_INVOKABLE void createAccount();
    Q_INVOKABLE void back();
    Q_INVOKABLE void cancelBrowser();
    Q_INVOKABLE bool openLink(const QUrl &url);

    // The roads, for those who wait for them (the buttons above start them).
    QCoro::Task<> verify(QString email, QString code, bool create);
    QCoro::Task<> continueWithApple();
    QCoro::Task<> continueWithGoogle();
    QCoro::Task<> sendCode(QString address);
    // The code page's verification of six digits: verify(), then an empty field.
    QCoro::Task<> verifyTyped(QString email, QString code);

    QString headlineLead() const;
    QString headlineAccent() const;
    QString headline() const { return headlineLead() + headlineAccent(); }
    QString tagline() const;
    QString appleButton() const;
    QString googleButton() const;
    QString useEmailButton() const;
    QString browserWaiting() const;
    QString cancelButton() const;
    QString emailTitle() const;
    QString emailSubtitle() const;
    QString emailPlaceholder() const;
    QString emailFieldName() const;
    QString sendButton() const;
    QString codeTitle() const;
    QString codeSubtitle() const;
    QString codePlaceholder() const;
    QString codeFieldName() const;
    QString anotherEmailButton() const;
    QString noAccountTitle() const;
    QString noAccountText() const;
    QString createButton() const;
    QString backButton() const;
    QVariantList termsWords() const;
    QString termsText() const;
    QUrl termsURL() const;
    QUrl privacyURL() const;

    // The messages of the message line.
    static QString badEmailText();
    static QString wrongCodeText();
    static QString ourSideText();
    static QString appleFailedText();
    static QString googleFailedText();

Q_SIGNALS:
    void stepChanged();
    void busyChanged();
    void messageChanged();
    void browserPendingChanged();
    void emailChanged();
    void canSendChanged();
    void codeChanged();

private:
    void setStep(Step step, const QString &email = {}, const QString &code = {});
    void setBusy(bool busy);
    void setError(const std::optional<QString> &error);
    void setCodeText(const QString &code);

    SignInHost &m_host;
    WebAuth &m_web;
    QUrl m_webOrigin;
    AppleAuth m_apple;
    GoogleAuth m_google;
    SystemBrowser &m_browser;

    Step m_step = Start;
    QString m_stepEmail;
    QString m_stepCode;
    bool m_busy = false;
    std::optional<QString> m_error;
    QString m_email;
    QString m_code;
    // The address and code of every verification still running.
    QSet<QString> m_verifying;
};
