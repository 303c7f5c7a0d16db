#pragma once
// The application's delegate over the app core's scripted rig (AppRig.h):
// its window a bare QWindow (counted), quick captures recorded, never ending
// the process. A test changes the environment before the delegate is made;
// what it sets may use the test's own members once the rig is made. Tests
// that include it link lurra_app_entry and lurra_app_core_testing.
//
//   struct Rig : DelegateRig
//   {
//       Rig() : DelegateRig([this](AppDelegate::Environment &env) { env.beep = [this] { ++beeps; }; }) { }
//       int beeps = 0;
//   };

#include "AppRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"

#include <QList>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

struct DelegateRig
{
    using Adjust = std::function<void(AppDelegate::Environment &)>;

    explicit DelegateRig(const Adjust &adjust = {})
    {
        AppDelegate::Environment env;
        env.makeWindow = [this] {
            ++windowsMade;
            return new QWindow;
        };
        env.capture = [this](const std::optional<Drop> &drop) { captures.append(drop); };
        env.keepsRunning = [] { return true; };
        env.webDomain = QStringLiteral("lurra.app");
        if (adjust)
            adjust(env);
        delegate = std::make_unique<AppDelegate>(*app.model, app.router, *app.toaster, *app.party, *app.actions,
                                                 std::move(env));
    }
    DelegateRig(const DelegateRig &) = delete;
    DelegateRig &operator=(const DelegateRig &) = delete;

    bool windowShown() const { return delegate->mainWindow() && delegate->mainWindow()->isVisible(); }

    // Launched with a kept session whose refreshes answer at once.
    void launchSignedIn(bool loginItem = false)
    {
        app.tokens->session = AppRig::session(fixtures::me().user.id);
        app.answerRefresh(fixtures::me());
        run(delegate->launch(loginItem));
    }

    AppRig app;
    std::unique_ptr<AppDelegate> delegate;
    QList<std::optional<Drop>> captures;
    int windowsMade = 0;
};
