#pragma once

#include "api/AuthResponse.h"
#include "app/core/ContinuousClock.h"
#include "services/CaptureHost.h"
#include "services/Defaults.h"
#include "services/LurraServices.h"
#include "store/LibraryStore.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Appearance;
class SystemEvents;

// The application's shared state: who is signed in, how many captures still
// wait in the outbox, whether the stored session has been read, and a notice
// for the sign-in screen. It owns the library store and keeps it fresh:
// restores the session at start, refreshes every five minutes and when the
// application comes back after a minute or more, drains the outbox every
// minute, on wake and when the network returns, and clears everything local
// when the session ends. Every capture made in the application goes through
// it (it is the capture flows' host), so a delivered capture shows up in the
// library at once.
//
// One per process; everything runs on the main thread. start() reports the
// model loaded as soon as the stored session is read: the window never waits
// for the network, the first refresh and drain go on behind it.
class AppModel : public QObject, public CaptureHost
{
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY userChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)
    // Empty when there is none.
    Q_PROPERTY(QString notice READ noticeText NOTIFY noticeChanged)

public:
    static constexpr double drainInterval = 60;
    static constexpr double refreshInterval = 300;
    // Coming back to the application refreshes only when the last refresh
    // began longer ago than this.
    static constexpr double activationRefreshAge = 60;
    // How many saves recentSaves() gives at most.
    static constexpr qsizetype recentCount = 8;

    // What the model is built from besides the container. Parts left empty
    // are made as in the application.
    struct Environment
    {
        std::shared_ptr<StoreAPI> storeAPI; // else the service through services.api
        LibraryStore::Clock now; // the store's clock; else the current time
        LibraryStore::Sleeper sleep; // the store's pauses; else real ones
        ContinuousClock *clock = nullptr; // timers and the activation rule; else real time
        SystemEvents *events = nullptr; // else none arrive
        Appearance *appearance = nullptr; // where the look is applied; else nowhere
    };

    // The application's model: the desktop's events and look.
    explicit AppModel(LurraServices &services, QObject *parent = nullptr);
    AppModel(LurraServices &services, Environment environment, QObject *parent = nullptr);
    ~AppModel() override;

    LibraryStore &store() { return m_store; }
    const LibraryStore &store() const { return m_store; }

    const std::optional<User> &user() const { return m_user; }
    bool isSignedIn() const { return m_user.has_value(); }
    int waiting() const { return m_waiting; }
    // How many captures of the signed-in account wait in the outbox (none
    // made while signed out): they go up at that account's next sign-in.
    int waitingOfAccount() const;
    bool loaded() const { return m_loaded; }
    const std::optional<QString> &notice() const { return m_notice; }
    QString noticeText() const { return m_notice.value_or(QString()); }
    void setNotice(const std::optional<QString> &notice);

    // The first saves of the library list, at most recentCount.
    QList<Save> recentSaves() const;

    // Reads the stored session, marks the model loaded, and returns; then, in
    // the background, refreshes (when signed in), drains the outbox and
    // starts the timers and the system observers. Call once. With
    // `behindWindow` (a window is about to show) that background part waits
    // for the work kept until the first frame (platform/AfterFirstFrame.h).
    QCoro::Task<> start(bool behindWindow = false);
    // Whether the launch shows the window, decided as soon as start() has
    // read the session: always, except at login with someone signed in.
    bool opensWindowAtLaunch(bool loginItemLaunch) const { return !(loginItemLaunch && isSignedIn()); }
    // Reloads everything the store holds; nothing while signed out. Signs out
    // locally when the stored session is gone afterwards.
    QCoro::Task<> refresh();
    // Attempts the outbox's captures (all with `force`), recounts `waiting`,
    // and, when one went up, follows the service's reading of each and
    // refreshes.
    QCoro::Task<> drain(bool force);
    // A successful sign-in: stores the session and shows the new user. When
    // the session cannot be stored, nothing changes but the notice, and the
    // result is false.
    QCoro::Task<bool> signedIn(AuthResponse response);
    // Tells the service (errors ignored), forgets the session, clears what is
    // kept locally. Never fails.
    QCoro::Task<> signOut();
    // Asks the service to delete the account; its failure is thrown and then
    // nothing local changes. On success, as signOut() without telling the service.
    QCoro::Task<> deleteAccount(std::optional<QString> appleAuthorizationCode = std::nullopt);
    // Another process (the share target) saved or changed something: recounts
    // `waiting` and refreshes.
    QCoro::Task<> savedElsewhere();
    // What became of one capture: recounts `waiting`; a saved one goes into the store.
    QCoro::Task<> captured(CaptureOutcome outcome);
    QCoro::Task<> reloadMe();

    // The look: "light", "dark", or anything else to follow the desktop.
    void applyAppearance(const QString &appearance);
    // Keeps a look chosen here in the preferences and applies it.
    void setLocalAppearance(const QString &appearance);
    // The look the preferences hold ("system" when none).
    QString storedAppearance() const;
    // Whether "system" currently gives the dark look.
    bool systemAppearanceIsDark() const;
    // Where the look is applied; null when nowhere.
    Appearance *appearance() const { return m_appearance; }

    // The capture host.
    LurraServices &services() const override { return m_services; }
    QList<Project> projects() const override;
    QCoro::Task<CaptureOutcome> captureLink(LinkCapture capture) override;
    QCoro::Task<CaptureOutcome> captureImage(ImageCapture capture) override;
    void saveChanged(const Save &save) override;
    void saveRemoved(const QString &saveId) override;

    // The preference key of the look.
    static constexpr const char *appearanceKey = Defaults::appearanceKey;
    // The notice when a sign-in cannot be kept on this computer.
    static QString sessionNotKeptText();

Q_SIGNALS:
    void loadedChanged();
    void userChanged();
    void waitingChanged();
    void noticeChanged();

private:
    AppModel(LurraServices &services, Environment environment, QObject *parent, int);

    void setUser(const std::optional<User> &user);
    void setWaiting(int waiting);
    void setLoaded(bool loaded);
    QCoro::Task<std::optional<StoredSession>> storedSession();
    QCoro::Task<> settle();
    void cleanUpLocally();
    void writeProjects();
    void recount();
    void installObservers();
    void scheduleDrain();
    void scheduleRefresh();
    void activated();
    QCoro::Task<> woke();
    void networkChanged(bool usable);

    // What a task keeps across its waits to tell whether the model still
    // stands: it falls as the destructor begins. A QPointer would not do: it
    // clears only once the members are gone, and the store, one of them, ends
    // the waits of its own tasks while they go.
    class Life
    {
    public:
        explicit Life(std::shared_ptr<const bool> standing)
            : m_standing(std::move(standing))
        { }
        explicit operator bool() const { return *m_standing; }

    private:
        std::shared_ptr<const bool> m_standing;
    };
    Life life() const { return Life(m_standing); }

    std::shared_ptr<bool> m_standing = std::make_shared<bool>(true);
    LurraServices &m_services;
    ContinuousClock &m_clock;
    SystemEvents *m_events = nullptr;
    Appearance *m_appearance = nullptr;
    LibraryStore m_store;
    std::optional<User> m_user;
    int m_waiting = 0;
    bool m_loaded = false;
    std::optional<QString> m_notice;
    ContinuousClock::Handle m_drainTimer;
    ContinuousClock::Handle m_refreshTimer;
    // When the last refresh of a signed-in user began, on m_clock; none yet.
    std::optional<qint64> m_lastRefresh;
    bool m_started = false;
};
