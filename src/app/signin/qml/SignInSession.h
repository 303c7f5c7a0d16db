#pragma once

// The sign-in's part of the running application: the one web sign-in
// session of the process, the app model as the sign-in screen's host, and the
// models of the sign-in screen and the welcome sheet made over them.
//
// The application makes one after its app model and hands it over before its
// first engine loads anything (setInstance). Every URL the process receives
// goes first to web().handleCallback(); in QML, `SignInSession.model` is the
// model of the signed-out face (`SignInView { model: SignInSession.model }`).
// Each sign-in gives the next signed-out face a fresh model, so a new screen
// starts on its start page with empty fields.

#include "app/signin/WebAuth.h"
#include "app/signin/qml/SignInModel.h"
#include "app/signin/qml/WelcomeModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppModel;
class QJSEngine;
class QQmlEngine;
class SignInHost;

class SignInSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(SignInModel *model READ model NOTIFY modelChanged)

public:
    // `web`: the browser, clock and random source of the web sign-in; the
    // desktop's when left empty.
    explicit SignInSession(AppModel &app, WebAuth::Environment web = {}, QObject *parent = nullptr);
    ~SignInSession() override;

    // The web sign-in session: incoming URLs go to its handleCallback().
    WebAuth &web() { return *m_web; }
    SignInModel *model() const { return m_model; }

    // A welcome sheet's model (first run, or the guide), owned by the caller;
    // its host answers dismissed() and quickCaptureRequested().
    Q_INVOKABLE WelcomeModel *newWelcome(bool guide);

    static void setInstance(SignInSession *session);
    static SignInSession *create(QQmlEngine *qmlEngine, QJSEngine *engine);

Q_SIGNALS:
    void modelChanged();

private:
    void renewModel();

    AppModel &m_app;
    std::unique_ptr<WebAuth> m_web;
    std::unique_ptr<SignInHost> m_host;
    QPointer<SignInModel> m_model;

    static inline QPointer<SignInSession> s_instance;
};
