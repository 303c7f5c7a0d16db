#pragma once

// The application's single entry for everything that arrives from outside
// its windows: the launch, the arguments of this and of every later `lurra`
// (links, files, quick capture, the selection, a reopen), and the menu
// commands. It owns the main window once it has been shown and keeps it
// until the end: closing the window only hides it.
//
// The objects of the application (model, router, toaster, party, actions)
// are made before it and outlive it. Everything runs on the main thread.

#include "app/core/EmailLinkSignIn.h"
#include "app/core/RouterTab.h"
#include "app/capture/Drop.h"
#include "app/entry/Launch.h"
#include "app/tray/Updates.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

class AppActions;
class AppModel;
class Party;
class QQmlEngine;
class StatusItemController;
class QuickCapture;
class Router;
class Toaster;

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    // Opens quick capture, with what to capture or empty.
    using CaptureAction = std::function<void(const std::optional<Drop> &)>;

    // What the delegate uses besides the application's objects; parts left
    // empty are those of the application.
    struct Environment
    {
        // Makes the main window (hidden); the delegate owns it. Else none is made.
        std::function<QWindow *()> makeWindow;
        // Quick capture. Else the delegate's own quick-capture panel.
        CaptureAction capture;
        // The sign-in web session: true when it took the URL as its callback.
        std::function<bool(const QUrl &)> takeCallback;
        // The link of the selection; else selection::fromDesktop().
        std::function<std::optional<QUrl>()> selection;
        // The bell; else QApplication::beep().
        std::function<void()> beep;
        // A message for the person while no window of ours has the keyboard;
        // else a notice of the desktop.
        std::function<void(const QString &)> notify;
        // Whether closing the window keeps the process; else it quits.
        std::function<bool()> keepsRunning;
        // The service's web domain; else the build's.
        std::optional<QString> webDomain;
        // Draws the tray's popover and the quick-capture panel; without it
        // there is no tray icon, and the panel is not made ahead.
        QQmlEngine *trayEngine = nullptr;
        // The build's information keys; else the process's.
        std::optional<QJsonObject> info;
        // Whether a tray icon can show; else whether there is a tray engine
        // and the desktop has a tray.
        std::function<bool()> trayAvailable;
    };

    static constexpr int minimumWidth = 960;
    static constexpr int minimumHeight = 620;
    static constexpr int initialWidth = 1240;
    static constexpr int initialHeight = 800;
    static constexpr const char *geometryKey = "mainWindowGeometry";
    static constexpr const char *sidebarKey = "sidebarCollapsed";

    AppDelegate(AppModel &model, Router &router, Toaster &toaster, Party &party, AppActions &actions,
                Environment environment, QObject *parent = nullptr);
    ~AppDelegate() override;

    AppModel &model() const { return m_model; }
    Router &router() const { return m_router; }
    Toaster &toaster() const { return m_toaster; }
    Party &party() const { return m_party; }
    AppActions &actions() const { return m_actions; }
    EmailLinkSignIn &emailLink() { return m_emailLink; }

    // The start: takes the quick-capture hot key (and follows its
    // preference from then on), reads the stored session, then shows the
    // window unless this is a login-item launch, someone is signed in and
    // the tray icon will show (so the application is never out of reach), or
    // the launch asked for the quick-capture panel alone (`windowWanted`
    // false). The tray icon follows once the window's first frame is on the
    // screen (at once when no window is shown).
    QCoro::Task<> launch(bool loginItemLaunch, bool windowWanted = true);
    bool launched() const { return m_launched; }

    // The requests of one `lurra` (this process's own, or forwarded).
    // `ownLaunch`: this process's own, whose window the launch shows.
    void perform(const Launch &launch, bool ownLaunch = false);
    // Arguments forwarded by a later `lurra`.
    void received(const QStringList &arguments, const QString &workingDirectory);

    // ---- Helpers of the menu commands ----
    void showMainWindow();
    // Shows the main window when it is not visible.
    void reopen();
    void goTo(RouterTab tab);
    // Shows the main window, then inverts "sidebarCollapsed".
    void toggleSidebar();
    // Shows the main window; signed in, opens the new-project sheet.
    void newProject();
    QCoro::Task<> refresh();
    void quickCapture(const std::optional<Drop> &drop = std::nullopt);

    // ---- Opened URLs ----
    // One opened URL: a file, a web link or a link into the application. A
    // file that cannot be saved (a picture that cannot be read, a link file
    // without a readable link, a file of any other kind) is told of: in the
    // window's toast when the signed-in window is open, else as a notice of
    // the desktop.
    void open(const QUrl &url);
    // A URL that is or may be a link into the application.
    void handle(const QUrl &url);
    // Captures the first web link of the selection; else the error text and
    // the bell: in the window's toast when the signed-in window has the
    // keyboard, else as a notice of the desktop (the key was pressed in
    // another application, or the window is closed).
    void saveSelection();

    QWindow *mainWindow() const { return m_window.get(); }

    // The tray icon, made after launch() when there is a tray engine.
    StatusItemController *statusItem() const { return m_statusItem.get(); }
    // Shows or hides the tray icon by "showInMenuBar" (shown when unset or
    // not a Boolean), when that differs from what was applied last.
    void applyMenuBarVisibility();
    // Whether a tray icon shows: a tray for it and the preference.
    bool trayIconWillShow() const;
    const Updates &updates() const { return m_updates; }

    // Where a stored frame goes: itself when it is at least the minimum size
    // and shows on one of `screens`, else the initial size centred on the first.
    static QRect placeWindow(const std::optional<QRect> &stored, const QList<QRect> &screens);

Q_SIGNALS:
    // The start task has ended.
    void launchedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openFile(const QString &path);
    // `text` in the window's toast (`inWindow`), else as a notice of the desktop.
    void tell(const QString &text, bool inWindow);
    void tellAboutInput(const QString &text);
    QuickCapture &quickCaptureController();
    void saveGeometry();
    void makeStatusItem();
    void makeStatusItemAfterFirstFrame();
    // Gives the hot key the stored shortcut; `force`: even when unchanged.
    void applyShortcut(bool force);

    AppModel &m_model;
    Router &m_router;
    Toaster &m_toaster;
    Party &m_party;
    AppActions &m_actions;
    Environment m_environment;
    EmailLinkSignIn m_emailLink;
    std::unique_ptr<QWindow> m_window;
    // The quick-capture panel's controller, made on first use.
    std::unique_ptr<QuickCapture> m_quickCapture;
    QTimer m_geometryTimer;
    bool m_launched = false;
    Updates m_updates;
    std::unique_ptr<StatusItemController> m_statusItem;
    // The "showInMenuBar" value last applied to the tray icon.
    std::optional<bool> m_menuBarShown;
};
