#pragma once

// One person's application against lurra-standin, as the app's stand-in
// tests drive it: storage folders of its own (XDG data, config and cache in
// `home`), the services container pointed at the stand-in, the app model,
// and the router, toaster, party and actions the screens are made with.
// Several of them may share one stand-in (an owner and a member); the
// storage folders are set for the whole process when one is made, so make
// each one's services before the next.
//
//   standin::Process standIn{standin::Database::onDisk};
//   standin::Http http{standIn.origin()};
//   standin::App app{standIn};
//   app.signIn(u"ada@example.org"_s);   // signed in and started
//   ProjectsModel screen({*app.model, app.router, *app.actions, {}});
//
// Most tests start from standin::AppFixture: a fresh stand-in, HTTP to it and
// one person's application, whose links go to a recording opener.
//
//   struct Fixture : standin::AppFixture
//   {
//       Fixture() { app.keepSession(u"ada@example.org"_s); …; app.startLoaded(); }
//   };

#include "ManualClock.h"
#include "RecordingOpener.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "services/LurraServices.h"

#include <QTemporaryDir>

#include <memory>

namespace standin {

struct AppOptions
{
    AppModel::Environment model;
    AppActions::Environment actions;
    // The toaster's and the party's clock; the system's when null.
    ContinuousClock *clock = nullptr;

    // The toaster and the party on `clock` (a manual one).
    static AppOptions timedBy(ContinuousClock &clock)
    {
        AppOptions options;
        options.clock = &clock;
        return options;
    }
};

class App
{
public:
    using Options = AppOptions;

    explicit App(Process &standIn, Options options = {});
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // Signs `email` in on the stand-in (making the account when needed) and
    // keeps the session as the application does; the model is not started.
    const AuthResponse &keepSession(const QString &email);
    // keepSession(), then the model's start, until the account's record has come.
    const AuthResponse &signIn(const QString &email);
    // Signs `email` in on the stand-in and hands the answer to the app model,
    // as the sign-in screen does.
    const AuthResponse &signInThroughModel(const QString &email);
    // The model started with a kept session, then everything loaded.
    void startLoaded();

    QTemporaryDir home;
    Process &standIn;
    std::unique_ptr<LurraServices> services;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
    // The account keepSession() signed in.
    AuthResponse account;
};

// A fresh stand-in (its database in memory, or on disk to outlive a
// restart), raw HTTP to it, and one person's application against it, not yet
// signed in. Links the application opens go to `opener` unless the options
// name another opener; its toaster and party keep the system's time, or
// `clock`'s, which the test moves.
struct AppFixture
{
    enum class Time { system, manual };

    explicit AppFixture(Database database = Database::inMemory, AppOptions options = {}, Time time = Time::system);
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    Process standIn;
    Http http;
    RecordingOpener opener;
    ManualClock clock;
    App app;
};

} // namespace standin
