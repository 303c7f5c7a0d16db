#include "StandInApp.h"

#include "RunTask.h"

#include "services/Config.h"
#include "store/LibraryStore.h"

#include <QJsonObject>
#include <QTest>

namespace standin {

App::App(Process &standIn, Options options)
    : standIn(standIn)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    services = std::make_unique<LurraServices>(
        Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standIn.origin().toString()}}));
    model = std::make_unique<AppModel>(*services, options.model);
    ContinuousClock &clock = options.clock ? *options.clock : ContinuousClock::system();
    toaster = std::make_unique<Toaster>(clock, announcer);
    party = std::make_unique<Party>(clock, announcer);
    actions = std::make_unique<AppActions>(*model, router, *toaster, *party, options.actions);
}

App::~App() = default;

const AuthResponse &App::keepSession(const QString &email)
{
    account = standIn.signIn(email, services->deviceId);
    run(services->session->signedIn(account));
    return account;
}

const AuthResponse &App::signIn(const QString &email)
{
    keepSession(email);
    run(model->start());
    (void)QTest::qWaitFor([this] { return model->store().me().has_value(); }, 30000);
    return account;
}

const AuthResponse &App::signInThroughModel(const QString &email)
{
    account = standIn.signIn(email, services->deviceId);
    run(model->signedIn(account));
    return account;
}

void App::startLoaded()
{
    run(model->start());
    run(model->refresh());
}

namespace {
AppOptions completed(AppOptions options, RecordingOpener &opener, ManualClock &clock, AppFixture::Time time)
{
    if (!options.actions.opener)
        options.actions.opener = &opener;
    if (time == AppFixture::Time::manual)
        options.clock = &clock;
    return options;
}
} // namespace

AppFixture::AppFixture(Database database, AppOptions options, Time time)
    : standIn(database)
    , http(standIn.origin())
    , app(standIn, completed(std::move(options), opener, clock, time))
{ }

} // namespace standin
