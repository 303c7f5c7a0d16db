/*
 * Keeps the signed-in user, the library store and the count of waiting captures in step with the
 * service. start() reads the stored session, shows its user and then settles: a refresh, a drain
 * of the outbox, and only then the timers and system events that repeat those two. Signing in or
 * out changes the stored session before the user and the store follow. The life() token tells a
 * method after a wait whether the model still stands, since it may be destroyed meanwhile.
 */
#include "app/core/AppModel.h"

#include "design/Appearance.h"
#include "platform/AfterFirstFrame.h"
#include "platform/SystemEvents.h"
#include "services/ProjectsCache.h"
#include "store/ClientStoreAPI.h"

#include <QGuiApplication>
#include <QPointer>

#include <algorithm>

namespace {

const QString tmpPrefix = QStringLiteral("tmp-");

// Fills in the clock, which the last constructor dereferences, and the store's API and time
// source. Events and appearance may stay null, and the code that uses them checks for that.
AppModel::Environment completed(LurraServices &services, AppModel::Environment env)
{
    if (!env.storeAPI)
        env.storeAPI = std::make_shared<ClientStoreAPI>(services.api);
    if (!env.now)
        env.now = &QDateTime::currentDateTime;
    if (!env.clock)
        env.clock = &ContinuousClock::system();
    return env;
}

AppModel::Environment desktop()
{
    AppModel::Environment env;
    // Without a GUI application there is no look to steer, so the appearance stays unset and
    // applyAppearance() does nothing.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        env.appearance = Appearance::instance();
    return env;
}

} // namespace

AppModel::AppModel(LurraServices &services, QObject *parent)
    : AppModel(services, desktop(), parent)
{
    // Made only after the delegated constructor has run, because it takes the model as its QObject
    // parent; installObservers() connects it later.
    m_events = new DesktopEvents(this);
}

// The extra int picks the last constructor; without it this one would delegate to itself.
AppModel::AppModel(LurraServices &services, Environment environment, QObject *parent)
    : AppModel(services, completed(services, std::move(environment)), parent, 0)
{ }

// The delegated constructor proper: `environment` is complete here.
AppModel::AppModel(LurraServices &services, Environment environment, QObject *parent, int)
    : QObject(parent)
    , m_services(services)
    , m_clock(*environment.clock)
    , m_events(environment.events)
    , m_appearance(environment.appearance)
    , m_store(environment.storeAPI, environment.now, environment.sleep)
{
    // The window opens in the last known look, before any answer arrives.
    applyAppearance(storedAppearance());
}

AppModel::~AppModel()
{
    // Tasks that resume from here on (those waiting for the store end as it
    // goes) leave the model alone.
    *m_standing = false;
    // The clock is not the model's own and can outlive it, so pending sleeps are called off here.
    if (m_drainTimer)
        m_drainTimer->cancel();
    if (m_refreshTimer)
        m_refreshTimer->cancel();
}

QString AppModel::sessionNotKeptText()
{
    return QStringLiteral("Lurra couldn’t keep you signed in on this computer. Try again.");
}

// ---- State ----

void AppModel::setUser(const std::optional<User> &user)
{
    if (m_user == user)
        return;
    m_user = user;
    Q_EMIT userChanged();
}

void AppModel::setWaiting(int waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    Q_EMIT waitingChanged();
}

void AppModel::setLoaded(bool loaded)
{
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void AppModel::setNotice(const std::optional<QString> &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

QList<Save> AppModel::recentSaves() const
{
    const QList<Save> items = m_store.list(SaveFilters::library()).items;
    return items.first(std::min(recentCount, items.size()));
}

// ---- Start, refresh, drain ----

QCoro::Task<std::optional<StoredSession>> AppModel::storedSession()
{
    // A session that cannot be read counts as none.
    std::shared_ptr<SessionCoordinator> session = m_services.session;
    std::optional<StoredSession> stored;
    try {
        stored = co_await session->session();
    } catch (const std::exception &) {
        stored.reset();
    }
    co_return stored;
}

QCoro::Task<> AppModel::start(bool behindWindow)
{
    if (m_started)
        co_return;
    // Set before the first wait, so a second call made while the session is still being read
    // returns at once.
    m_started = true;
    const Life self = life();
    const std::optional<StoredSession> stored = co_await storedSession();
    if (!self)
        co_return;
    setUser(stored ? std::optional<User>(stored->user) : std::nullopt);
    setLoaded(true);
    // The requests would share the processor with the window's first frame,
    // and what they bring is shown by screens made after it.
    if (behindWindow)
        afterFirstFrame::run(this, [this] { settle(); });
    else
        settle();
}

// The rest of the start, behind the window.
QCoro::Task<> AppModel::settle()
{
    const Life self = life();
    if (isSignedIn())
        co_await refresh();
    if (!self)
        co_return;
    co_await drain(false);
    if (!self)
        co_return;
    // Comes last, so that timers and wake-ups do not run a refresh or drain beside these first
    // ones.
    installObservers();
}

QCoro::Task<> AppModel::refresh()
{
    if (!isSignedIn())
        co_return;
    // Noted before the request: activated() measures from the start of a refresh, so coming to the
    // front soon after does not start another.
    m_lastRefresh = m_clock.now();
    const Life self = life();
    co_await m_store.refreshAll();
    if (!self)
        co_return;
    if (const std::optional<Me> &me = m_store.me()) {
        // The service's look wins over a choice made here.
        const User user = me->user;
        setUser(user);
        m_services.defaults().setValue(QLatin1String(appearanceKey), user.appearance);
        applyAppearance(user.appearance);
    }
    if (m_store.projects())
        writeProjects();
    // Read once more, since the session can be lost while the refresh runs and m_user would not
    // show it.
    const std::optional<StoredSession> stored = co_await storedSession();
    if (!self)
        co_return;
    // Gone: signed out in a companion, or the service refused the session.
    if (!stored)
        cleanUpLocally();
}

// Needs a loaded project list, which refresh() checks for first. Projects with a tmp- id are left
// out: of tmp-4 and p9 only p9 is written.
void AppModel::writeProjects()
{
    QList<Project> confirmed;
    for (const Project &project : *m_store.projects()) {
        if (!project.id.startsWith(tmpPrefix))
            confirmed.append(project);
    }
    writeProjectsCache(confirmed, m_services.config);
}

void AppModel::cleanUpLocally()
{
    setUser(std::nullopt);
    m_store.reset();
    writeProjectsCache({}, m_services.config);
}

void AppModel::recount()
{
    // The captures that go up under the account signed in now: another
    // account's wait for it, and are no business of this one.
    const std::optional<QString> account = m_user ? std::optional<QString>(m_user->id) : std::nullopt;
    const QList<OutboxEntry> entries = m_services.outbox.entries();
    setWaiting(int(std::count_if(entries.begin(), entries.end(),
                                 [&](const OutboxEntry &entry) { return Outbox::isFor(entry, account); })));
}

// Differs from recount(): an entry counts only if it carries this very account, whereas recount()
// leaves the rule to Outbox::isFor() and also counts with nobody signed in.
int AppModel::waitingOfAccount() const
{
    if (!m_user)
        return 0;
    const QList<OutboxEntry> entries = m_services.outbox.entries();
    return int(std::count_if(entries.begin(), entries.end(),
                             [&](const OutboxEntry &entry) { return entry.account == m_user->id; }));
}

QCoro::Task<> AppModel::savedElsewhere()
{
    recount();
    co_await refresh();
}

QCoro::Task<> AppModel::drain(bool force)
{
    const Life self = life();
    const Outbox outbox = m_services.outbox;
    auto draining = outbox.drainDelivered(force);
    const QList<CaptureResult> delivered = co_await draining;
    if (!self)
        co_return;
    recount();
    if (delivered.isEmpty())
        co_return;
    // The service reads what it was given as it does a capture made here
    // and now, and the library follows the reading the same way.
    for (const CaptureResult &result : delivered) {
        // Only a save still being read, with a job to ask about, is watched; the others simply
        // come with the refresh below.
        if (result.captureJobId && result.save.status == SaveStatus::Processing)
            m_store.watchCapture(*result.captureJobId, result.save.id, result.save.origin == u"image");
    }
    co_await refresh();
}

// ---- Timers and system events ----

void AppModel::installObservers()
{
    scheduleDrain();
    scheduleRefresh();
    if (m_events) {
        connect(m_events, &SystemEvents::activated, this, &AppModel::activated);
        connect(m_events, &SystemEvents::woke, this, [this] { woke(); });
        connect(m_events, &SystemEvents::networkChanged, this, &AppModel::networkChanged);
    }
}

// A sleep fires once and is armed again before the drain starts, so the interval runs from one
// firing to the next and a slow drain does not stretch it. The QPointer covers a model that has
// gone away.
void AppModel::scheduleDrain()
{
    m_drainTimer = m_clock.sleep(drainInterval, [self = QPointer<AppModel>(this)] {
        if (!self)
            return;
        self->scheduleDrain();
        self->drain(false);
    });
}

void AppModel::scheduleRefresh()
{
    m_refreshTimer = m_clock.sleep(refreshInterval, [self = QPointer<AppModel>(this)] {
        if (!self)
            return;
        self->scheduleRefresh();
        self->refresh();
    });
}

void AppModel::activated()
{
    // The constant is in seconds and the clock in milliseconds: 1.5 would become 1500. A model
    // that has not refreshed yet does so at once, if someone is signed in.
    const qint64 age = qint64(activationRefreshAge * 1000);
    if (!m_lastRefresh || m_clock.now() - *m_lastRefresh > age)
        refresh();
}

QCoro::Task<> AppModel::woke()
{
    const Life self = life();
    // drain() refreshes by itself only after a delivery, so the refresh that follows also covers
    // an empty outbox.
    co_await drain(true);
    if (self)
        co_await refresh();
}

void AppModel::networkChanged(bool usable)
{
    if (usable)
        drain(true);
}

// ---- Signing in and out ----

QCoro::Task<bool> AppModel::signedIn(AuthResponse response)
{
    const Life self = life();
    std::shared_ptr<SessionCoordinator> session = m_services.session;
    bool kept = true;
    try {
        co_await session->signedIn(response);
    } catch (const std::exception &) {
        kept = false;
    }
    if (!self)
        co_return false;
    if (!kept) {
        // Showing the user now would show a session that is already lost.
        setNotice(sessionNotKeptText());
        co_return false;
    }
    // The old library goes before the new user is announced, so nothing that reacts to userChanged
    // finds another account's saves.
    m_store.reset();
    setUser(response.user);
    setNotice(std::nullopt);
    // Drained first, so that the refresh can bring back what was just delivered. From here on the
    // answer is true even if the model goes away, as the session has been kept.
    co_await drain(true);
    if (!self)
        co_return true;
    co_await refresh();
    co_return true;
}

QCoro::Task<> AppModel::signOut()
{
    const Life self = life();
    // The service is told first, because that takes the refresh token, which is read from the
    // stored session while it is still there.
    const std::optional<StoredSession> stored = co_await storedSession();
    if (stored) {
        const APIClient api = m_services.api;
        try {
            co_await api.signOut(stored->refreshToken);
        } catch (const std::exception &) {
            // the local sign-out goes ahead
        }
    }
    std::shared_ptr<SessionCoordinator> session = m_services.session;
    try {
        co_await session->signOut();
    } catch (const std::exception &) { }
    if (self)
        cleanUpLocally();
}

QCoro::Task<> AppModel::deleteAccount(std::optional<QString> appleAuthorizationCode)
{
    const Life self = life();
    const APIClient api = m_services.api;
    // Not caught: a failure leaves here before any local change, so the person stays signed in and
    // the caller reports it. Once the account is gone, a failing session sign-out no longer stops
    // the clean-up.
    co_await api.deleteAccount(std::move(appleAuthorizationCode));
    std::shared_ptr<SessionCoordinator> session = m_services.session;
    try {
        co_await session->signOut();
    } catch (const std::exception &) { }
    if (self)
        cleanUpLocally();
}

// ---- Captures ----

QCoro::Task<> AppModel::captured(CaptureOutcome outcome)
{
    recount();
    if (outcome.kind != CaptureOutcome::Kind::Saved || !outcome.result)
        co_return;
    const Save save = outcome.result->save;
    // Looked up before the store takes the new version, which would hide the old project. A save
    // new to the store and in a project, or one moved from A to B, reloads the projects.
    const std::optional<Save> before = m_store.save(save.id);
    if (outcome.result->captureJobId)
        m_store.insertCaptured(save);
    else
        m_store.upsert(save);
    const Life self = life();
    co_await m_store.loadMe(true);
    // The projects' counts follow a save that came into a project.
    if (self && save.projectId && (!before || before->projectId != save.projectId))
        co_await m_store.loadProjects(true);
}

QCoro::Task<> AppModel::reloadMe()
{
    co_await m_store.loadMe(true);
}

QList<Project> AppModel::projects() const
{
    return m_store.projects().value_or(QList<Project>());
}

QCoro::Task<CaptureOutcome> AppModel::captureLink(LinkCapture capture)
{
    const Life self = life();
    CaptureOutcome outcome = co_await m_services.captureLink(std::move(capture));
    // The store is brought up to date before the outcome is returned; if the model has gone, the
    // outcome still reaches the caller.
    if (self)
        co_await captured(outcome);
    co_return outcome;
}

QCoro::Task<CaptureOutcome> AppModel::captureImage(ImageCapture capture)
{
    const Life self = life();
    CaptureOutcome outcome = co_await m_services.captureImage(std::move(capture));
    if (self)
        co_await captured(outcome);
    co_return outcome;
}

void AppModel::saveChanged(const Save &save)
{
    // As in captured(), the old version has to be read before upsert() overwrites it.
    const std::optional<Save> before = m_store.save(save.id);
    m_store.upsert(save);
    // Moved into or out of a project (the capture form's project): the
    // projects' counts follow, as they follow a move in the library.
    if (before && before->projectId != save.projectId)
        m_store.loadProjects(true);
}

void AppModel::saveRemoved(const QString &saveId)
{
    m_store.removeSave(saveId);
    reloadMe();
}

// ---- Look ----

QString AppModel::storedAppearance() const
{
    const QVariant value = m_services.defaults().value(QLatin1String(appearanceKey));
    // A missing value, or one that is not a string, counts as "system".
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("system");
}

void AppModel::applyAppearance(const QString &appearance)
{
    if (m_appearance)
        m_appearance->setAppearance(appearance);
}

void AppModel::setLocalAppearance(const QString &appearance)
{
    // Stored as well as applied, so the next start opens in this look; refresh() replaces it with
    // the service's.
    m_services.defaults().setValue(QLatin1String(appearanceKey), appearance);
    applyAppearance(appearance);
}

bool AppModel::systemAppearanceIsDark() const
{
    return m_appearance && m_appearance->systemIsDark();
}

#include "moc_AppModel.cpp"
