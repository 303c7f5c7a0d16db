/*
 * Ties the application to the desktop: it starts the model, makes the main window, the tray item
 * and the quick-capture panel, and routes what comes from outside. Arguments pass through perform
 * to open, which sorts an address into a file, a deep link or a link to capture; most of these end
 * in quickCapture. The window and the panel are made at first use and then kept, and launch brings
 * the tray item in after the window's first frame. Functions set in the environment replace the
 * built-in behaviour.
 */
#include "app/entry/AppDelegate.h"

#include "app/capture/CaptureHelpers.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/DeepLink.h"
#include "app/core/Logging.h"
#include "app/core/Router.h"
#include "app/preferences/Shortcut.h"
#include "app/preferences/TrayIconPreference.h"
#include "app/core/Toaster.h"
#include "app/entry/OpenRouting.h"
#include "app/entry/SelectionLink.h"
#include "app/quick/qml/QuickCapture.h"
#include "app/tray/qml/StatusItemController.h"
#include "platform/AfterFirstFrame.h"
#include "platform/DesktopNotification.h"
#include "platform/GlobalHotKey.h"
#include "platform/PropertyList.h"
#include "services/Config.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

QString buildWebDomain()
{
    return Config::info().value(QStringLiteral("LurraWebDomain")).toString();
}

// Waits for the geometry to settle before it is written.
constexpr int geometryDelayMs = 500;
// The longest the tray waits for the window's first frame.
constexpr int trayDelayLimitMs = 2000;
// How long after the first frame the quick-capture panel is made ahead.
constexpr int panelPreloadDelayMs = 1500;

} // namespace

AppDelegate::AppDelegate(AppModel &model, Router &router, Toaster &toaster, Party &party, AppActions &actions,
                         Environment environment, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_router(router)
    , m_toaster(toaster)
    , m_party(party)
    , m_actions(actions)
    , m_environment(std::move(environment))
    , m_emailLink(model)
    , m_updates(m_environment.info.value_or(Config::info()))
{
    // Each move or resize starts the timer anew, so a drag leads to one write, 500 ms after its
    // last change.
    m_geometryTimer.setSingleShot(true);
    m_geometryTimer.setInterval(geometryDelayMs);
    connect(&m_geometryTimer, &QTimer::timeout, this, &AppDelegate::saveGeometry);
}

// The tray item goes first, while the model and the other members it was built with still exist.
// The event filter is removed so that the window's last events do not reach a half-destroyed
// object. A running timer means a move not yet written, which is saved here or lost.
AppDelegate::~AppDelegate()
{
    m_statusItem.reset();
    if (m_window) {
        m_window->removeEventFilter(this);
        if (m_geometryTimer.isActive())
            saveGeometry();
    }
}

// The order matters: the hot key works before the model has started, the window is decided on
// after that start, and the tray item comes last.
QCoro::Task<> AppDelegate::launch(bool loginItemLaunch, bool windowWanted)
{
    // The shared hot key can outlive this object, and the object can be deleted during the wait
    // below. Both places test this pointer before they use a member.
    QPointer<AppDelegate> self(this);
    GlobalHotKey::shared().setAction([self] {
        if (self)
            self->quickCapture();
    });
    // Forced at launch through resetShortcut; later changes of the stored shortcut go through
    // setShortcut.
    applyShortcut(true);
    connect(&m_model.services().defaults(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(Shortcut::defaultsKey))
            applyShortcut(false);
    });
    // The first hot key of the session finds the panel made: it is made in
    // the background a moment after the window's first frame is on the
    // screen, once the library's first pictures have had their turn.
    if (!m_environment.capture && m_environment.trayEngine) {
        afterFirstFrame::run(this, [this] {
            QTimer::singleShot(panelPreloadDelayMs, this, [this] { quickCaptureController().preload(); });
        });
    }
    // At login with the tray the window usually stays hidden, and nothing
    // waits for its first frame.
    co_await m_model.start(windowWanted && !loginItemLaunch);
    // Nothing after the wait may touch a member before this test.
    if (!self)
        co_return;
    // A link may have shown the window already, and drawn it.
    const bool drawn = m_window && m_window->isVisible();
    // At login the tray icon stands in for the window; without one the window shows.
    if (windowWanted && m_model.opensWindowAtLaunch(loginItemLaunch && trayIconWillShow()))
        showMainWindow();
    // Set before the signal, so that listeners already read the new value.
    m_launched = true;
    Q_EMIT launchedChanged();
    // A window that was drawn earlier may have no further frame coming, and waiting for one could
    // last until the 2000 ms limit.
    if (drawn)
        makeStatusItem();
    else
        makeStatusItemAfterFirstFrame();
}

void AppDelegate::makeStatusItemAfterFirstFrame()
{
    // The tray icon and its popover come once the window is on the screen:
    // the window is what the person waits for.
    auto *window = qobject_cast<QQuickWindow *>(m_window.get());
    // With no visible Quick window there is no frame to wait for. Without an engine,
    // makeStatusItem returns without making anything.
    if (!window || !window->isVisible() || !m_environment.trayEngine) {
        makeStatusItem();
        return;
    }
    // The lambda has to end a connection that exists only once connect has returned, so both share
    // it through this pointer. The connection is queued because Qt Quick can emit frameSwapped on
    // its render thread, while the tray item must be made on this object's thread.
    auto made = std::make_shared<QMetaObject::Connection>();
    const auto make = [this, made] {
        // Runs for the first frame and again for the time limit, whichever comes first.
        // Disconnecting stops further frames from calling it, and the later call finds
        // m_statusItem set and does nothing.
        QObject::disconnect(*made);
        makeStatusItem();
    };
    *made = connect(window, &QQuickWindow::frameSwapped, this, make, Qt::QueuedConnection);
    // A window that never draws (hidden at once, no screen) does not keep it away.
    QTimer::singleShot(trayDelayLimitMs, this, make);
}

void AppDelegate::perform(const Launch &launch, bool ownLaunch)
{
    // Unknown arguments do not stop the known requests. Each is cut to 200 characters to keep the
    // log readable.
    for (const QString &option : launch.unknown)
        qCWarning(lcApp, "Ignored the argument %s", qPrintable(option.left(200)));
    for (const LaunchRequest &request : launch.requests) {
        switch (request.kind) {
        case LaunchRequest::Kind::open: open(request.url); break;
        case LaunchRequest::Kind::quickCapture: quickCapture(); break;
        case LaunchRequest::Kind::saveSelection: saveSelection(); break;
        case LaunchRequest::Kind::refresh: m_model.savedElsewhere(); break;
        case LaunchRequest::Kind::reopen:
            // The launch itself shows the window of the first process.
            if (!ownLaunch)
                reopen();
            break;
        }
    }
}

void AppDelegate::received(const QStringList &arguments, const QString &workingDirectory)
{
    perform(Launch::parse(arguments, workingDirectory));
}

// Makes the window at the first call and reuses it afterwards, since closing only hides it.
// makeWindow may be unset or return null; then nothing is shown, and the next call tries again.
void AppDelegate::showMainWindow()
{
    if (!m_window && m_environment.makeWindow) {
        m_window.reset(m_environment.makeWindow());
        if (m_window) {
            m_window->setMinimumSize(QSize(minimumWidth, minimumHeight));
            QList<QRect> screens;
            for (const QScreen *screen : QGuiApplication::screens())
                screens.append(screen->availableGeometry());
            const QVariant stored = m_model.services().defaults().value(QLatin1String(geometryKey));
            // A stored value that is not a valid rectangle counts as none, which gives the initial
            // size centred on the first screen.
            m_window->setGeometry(placeWindow(stored.canConvert<QRect>() && stored.toRect().isValid()
                                                  ? std::optional<QRect>(stored.toRect())
                                                  : std::nullopt,
                                              screens));
            // The filter and the move signals are connected after setGeometry, so placing the
            // window does not itself start a write.
            m_window->installEventFilter(this);
            const auto moved = [this] {
                // Changes made while the window is hidden are not written.
                if (m_window && m_window->isVisible())
                    m_geometryTimer.start();
            };
            connect(m_window.get(), &QWindow::xChanged, this, moved);
            connect(m_window.get(), &QWindow::yChanged, this, moved);
            connect(m_window.get(), &QWindow::widthChanged, this, moved);
            connect(m_window.get(), &QWindow::heightChanged, this, moved);
        }
    }
    if (!m_window)
        return;
    // For a window that is already visible show changes nothing, so raise and requestActivate are
    // needed to bring it to the front.
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void AppDelegate::reopen()
{
    if (!m_window || !m_window->isVisible())
        showMainWindow();
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // The window stays, hidden, with everything it shows.
        event->ignore();
        // Written at once and before hiding, so the position does not depend on the timer, which
        // would be lost if the application quits below.
        saveGeometry();
        m_window->hide();
        // Without a keepsRunning function the application goes on with its window hidden; it quits
        // only when the function is set and says no.
        if (m_environment.keepsRunning && !m_environment.keepsRunning())
            QCoreApplication::quit();
        // Returning true keeps the event from the window's own close handling.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Returns the stored rectangle only if it meets the minimum size and at least 100 points of its
// top strip lie on one screen. On a single screen 1920 wide starting at 0, a window at x 1850
// shows 70 and is centred anew, while one at x 1800 shows 120 and stays. Screens are tested one by
// one, so 60 points on each of two do not count.
QRect AppDelegate::placeWindow(const std::optional<QRect> &stored, const QList<QRect> &screens)
{
    if (stored && stored->width() >= minimumWidth && stored->height() >= minimumHeight) {
        for (const QRect &screen : screens) {
            // Enough of the title bar shows to take hold of it.
            const QRect top(stored->x(), stored->y(), stored->width(), std::min(stored->height(), 40));
            if (screen.intersected(top).width() >= 100)
                return *stored;
        }
    }
    QRect frame(0, 0, initialWidth, initialHeight);
    // With no screens the frame stays at the origin.
    if (!screens.isEmpty())
        frame.moveCenter(screens.first().center());
    return frame;
}

void AppDelegate::saveGeometry()
{
    // Closing and destruction call this directly, so a pending timer is stopped to avoid a second
    // write.
    m_geometryTimer.stop();
    if (!m_window)
        return;
    m_model.services().defaults().setValue(QLatin1String(geometryKey), m_window->geometry());
}

void AppDelegate::makeStatusItem()
{
    // A second call ends here, which also keeps the connection at the end of this method from
    // being made twice.
    if (m_statusItem || !m_environment.trayEngine)
        return;
    StatusItemController::Actions actions;
    // The controller holds these callbacks, so they test a guarded pointer instead of relying on
    // this object being there.
    QPointer<AppDelegate> self(this);
    actions.openMain = [self] {
        if (self)
            self->showMainWindow();
    };
    actions.openSettings = [self] {
        if (self)
            self->goTo(RouterTab::profile);
    };
    actions.capture = [self](const std::optional<Drop> &drop) {
        if (self)
            self->quickCapture(drop);
    };
    actions.quit = [] { QCoreApplication::quit(); };
    m_statusItem = std::make_unique<StatusItemController>(m_model, *m_environment.trayEngine, std::move(actions));
    applyMenuBarVisibility();
    connect(&m_model.services().defaults(), &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(trayicon::defaultsKey))
            applyMenuBarVisibility();
    });
}

void AppDelegate::applyMenuBarVisibility()
{
    const bool shown = trayicon::shown(m_model.services().defaults());
    // Only a change is passed on. This must run after the tray item exists, as it does from
    // makeStatusItem: a value remembered without an item would be taken for unchanged later and
    // not reach the item.
    if (m_menuBarShown == shown)
        return;
    m_menuBarShown = shown;
    if (m_statusItem)
        m_statusItem->setShown(shown);
}

bool AppDelegate::trayIconWillShow() const
{
    // A trayAvailable function replaces the whole built-in test, engine included. The person's
    // preference must agree as well; if either says no, a launch at login asks the model as if it
    // were an ordinary one.
    const bool tray = m_environment.trayAvailable
        ? m_environment.trayAvailable()
        : m_environment.trayEngine && QSystemTrayIcon::isSystemTrayAvailable();
    return tray && trayicon::shown(m_model.services().defaults());
}

void AppDelegate::goTo(RouterTab tab)
{
    showMainWindow();
    m_router.go(tab);
}

void AppDelegate::toggleSidebar()
{
    showMainWindow();
    Defaults &defaults = m_model.services().defaults();
    const QString key = QLatin1String(sidebarKey);
    // A missing value reads as false, so the first toggle stores true.
    defaults.setValue(key, !defaults.value(key, false).toBool());
}

void AppDelegate::newProject()
{
    // Read before the window is shown. Someone who is signed out gets the window without the
    // sheet.
    const bool signedIn = m_model.isSignedIn();
    showMainWindow();
    if (signedIn)
        m_router.setSheet(RouterSheet::newProject(std::nullopt, {}));
}

QCoro::Task<> AppDelegate::refresh()
{
    co_await m_model.refresh();
}

void AppDelegate::quickCapture(const std::optional<Drop> &drop)
{
    if (m_environment.capture) {
        m_environment.capture(drop);
        return;
    }
    quickCaptureController().show(drop);
}

// The preload after launch and the first capture both come through here, so whichever is first
// makes the one panel the other uses.
QuickCapture &AppDelegate::quickCaptureController()
{
    // The panel's views share the engine of the window and the tray.
    if (!m_quickCapture)
        m_quickCapture = std::make_unique<QuickCapture>(m_model, m_environment.trayEngine);
    return *m_quickCapture;
}

void AppDelegate::applyShortcut(bool force)
{
    const std::optional<Shortcut> stored = Shortcut::read(m_model.services().defaults());
    // A missing shortcut is passed on as nullopt instead of being skipped, so that removing it
    // also reaches the hot key.
    const auto combination = stored ? std::optional(stored->combination()) : std::nullopt;
    if (force)
        GlobalHotKey::shared().resetShortcut(combination);
    else
        GlobalHotKey::shared().setShortcut(combination);
}

void AppDelegate::open(const QUrl &url)
{
    // The browser's return from a sign-in page belongs to that sign-in alone.
    if (m_environment.takeCallback && m_environment.takeCallback(url))
        return;
    const QString webDomain = m_environment.webDomain.value_or(buildWebDomain());
    switch (opening::classify(url, webDomain)) {
    case opening::Action::picture:
    // Pictures and link files share this path; openFile tells them apart again by their names.
    case opening::Action::webloc: openFile(url.toLocalFile()); break;
    case opening::Action::deepLink: handle(url); break;
    case opening::Action::captureLink: quickCapture(Drop::link(url)); break;
    // A local file gets a message, while any other address that fits nothing is dropped silently.
    case opening::Action::nothing:
        // A file of another kind: nothing in it can be saved.
        if (url.isLocalFile())
            tellAboutInput(capture::nothingToSaveText());
        break;
    }
}

void AppDelegate::openFile(const QString &path)
{
    QFile file(path);
    if (opening::isPictureFileName(QFileInfo(path).fileName())) {
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            // readAll can return part of a file when reading fails, so the error is tested before
            // the bytes are used. A failed open and a failed read both end in the warning below.
            if (file.error() == QFileDevice::NoError) {
                quickCapture(Drop::image(bytes));
                return;
            }
        }
        qCWarning(lcApp, "Could not read the opened picture: %s", qPrintable(file.errorString()));
        tellAboutInput(capture::unreadablePictureText());
        return;
    }
    if (QFileInfo(path).suffix() != QLatin1String("webloc"))
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcApp, "Could not read the opened link file: %s", qPrintable(file.errorString()));
        tellAboutInput(capture::nothingToSaveText());
        return;
    }
    // Tested before reading, so a huge file is not loaded into memory.
    if (file.size() > maxPropertyListSize) {
        qCWarning(lcApp, "Skipped an opened link file of %lld bytes", file.size());
        tellAboutInput(capture::nothingToSaveText());
        return;
    }
    // The read has its own bound, because the file can grow after its size was taken.
    const QByteArray bytes = file.read(maxPropertyListSize + 1);
    QString error;
    const std::optional<QUrl> link = readWebloc(bytes, &error);
    if (!link) {
        qCWarning(lcApp, "Skipped an opened link file: %s", qPrintable(error));
        tellAboutInput(capture::nothingToSaveText());
        return;
    }
    quickCapture(Drop::link(*link));
}

// The window's toast comes first, then the environment's notify, and the desktop notification only
// when neither applies.
void AppDelegate::tell(const QString &text, bool inWindow)
{
    if (inWindow)
        m_toaster.show(text);
    else if (m_environment.notify)
        m_environment.notify(text);
    else
        desktopNotification::show(QStringLiteral("Lurra"), text);
}

void AppDelegate::tellAboutInput(const QString &text)
{
    // Shown where the person looks: the window when it is open, else the desktop.
    tell(text, m_window && m_window->isVisible() && m_model.isSignedIn());
}

void AppDelegate::handle(const QUrl &url)
{
    // Shown before the link is parsed, so the window appears even for a link that is not
    // understood.
    showMainWindow();
    const QString webDomain = m_environment.webDomain.value_or(buildWebDomain());
    const std::optional<DeepLink> link = DeepLink::fromUrl(url, webDomain);
    if (!link)
        return;
    // Handled ahead of the sign-in test, since this link is there for someone who is not signed in
    // yet.
    if (link->kind() == DeepLink::Kind::emailSignIn) {
        m_emailLink.open(link->token());
        return;
    }
    // Signed out, the link is left with the router as pending instead of being opened.
    if (m_model.isSignedIn())
        m_actions.open(*link);
    else
        m_router.setPendingLink(*link);
}

void AppDelegate::saveSelection()
{
    const std::optional<QUrl> link = m_environment.selection ? m_environment.selection() : selection::fromDesktop();
    if (!link) {
        // Stricter than tellAboutInput: the window must also be active. The selection may be in
        // another application, and a toast in a window behind it could go unseen.
        tell(selection::noLinkText(),
             m_window && m_window->isVisible() && m_window->isActive() && m_model.isSignedIn());
        if (m_environment.beep)
            m_environment.beep();
        else
            QApplication::beep();
        return;
    }
    quickCapture(Drop::link(*link));
}

#include "moc_AppDelegate.cpp"
