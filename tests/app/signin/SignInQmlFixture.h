#pragma once

// The screens' view models over fakes, for the QML tests: a sign-in model
// whose host and browser go nowhere, and welcome models (first run and guide)
// over preferences in a folder of their own. Registered for QML as the
// singleton SignInFixture of module SignInFixtures.

#include "app/signin/WebAuth.h"
#include "app/signin/qml/SignInModel.h"
#include "app/signin/qml/WelcomeModel.h"
#include "services/Defaults.h"

#include "ManualClock.h"
#include "SignInFakes.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class SignInFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SignInModel *signIn READ signIn CONSTANT)
    Q_PROPERTY(WelcomeModel *welcome READ welcome CONSTANT)
    Q_PROPERTY(WelcomeModel *guide READ guide CONSTANT)

public:
    explicit SignInFixture(QObject *parent = nullptr);
    ~SignInFixture() override;

    SignInModel *signIn() const { return m_signIn.get(); }
    WelcomeModel *welcome() const { return m_welcome.get(); }
    WelcomeModel *guide() const { return m_guide.get(); }

    FakeBrowser browser;
    ManualClock clock;
    std::shared_ptr<class RecordingTransport> service;
    QTemporaryDir dir;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<WebAuth> web;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<SignInModel> m_signIn;
    std::unique_ptr<WelcomeModel> m_welcome;
    std::unique_ptr<WelcomeModel> m_guide;
    std::optional<Prefs> prefs;

    // Registers the singleton (once per process).
    static void registerType();
};
