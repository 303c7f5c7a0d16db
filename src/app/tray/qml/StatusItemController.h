#pragma once

// The application's tray icon and its popover. The icon shows the mascot and
// the tooltip "Lurra"; a click opens the popover (and refreshes the app model
// behind it), a click while it is open closes it; its context menu holds the
// key commands. The popover is a frameless window next to the icon (or the
// pointer, when the tray does not say where the icon is) that closes when it
// loses the focus or on Escape, and takes links and pictures dropped on it.
// A press in another window that takes the focus may start a drag meant for
// the popover (a link from the browser): while a button is held it stays up,
// and it closes when the button is let go unless a drag reached it (where
// the desktop does not say whether a button is held, it closes at once).
// Made once by the application delegate and kept; hiding the icon destroys
// nothing.

#include "app/capture/Drop.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class ContinuousClock;
class LinkOpener;
class MenuBarModel;
class QQmlEngine;
class QQuickWindow;

class StatusItemController : public QObject
{
    Q_OBJECT
public:
    struct Actions
    {
        // Brings up the main window.
        std::function<void()> openMain;
        // Brings up the main window on the profile tab.
        std::function<void()> openSettings;
        // Opens quick capture, with what to capture or empty.
        std::function<void(const std::optional<Drop> &)> capture;
        // Ends the application.
        std::function<void()> quit;
    };

    // How often a held button is looked at while the popover waits for it.
    static constexpr int releasePollMs = 40;

    // A click that comes this soon after the popover closed on losing the
    // focus is the click that took the focus away: it does not reopen it.
    static constexpr qint64 reopenGuardMs = 300;

    // The popover is drawn by `engine`. `opener` opens the rows' links (the
    // desktop's when null); `clock` times the reopen guard (real time when null).
    StatusItemController(AppModel &model, QQmlEngine &engine, Actions actions, LinkOpener *opener = nullptr,
                         ContinuousClock *clock = nullptr, QObject *parent = nullptr);
    ~StatusItemController() override;

    QSystemTrayIcon &item() { return m_item; }
    QMenu &menu() { return m_menu; }
    MenuBarModel &view() { return *m_view; }
    // Null when the popover's view did not load.
    QQuickWindow *popover() const { return m_popover.get(); }

    // Shows or hides the icon (closing the popover with it).
    void setShown(bool shown);
    bool isShown() const { return m_item.isVisible(); }

    bool isPopoverShown() const;
    // The icon's click.
    void togglePopover();
    void closePopover();

    // Runs one command of the context menu by name; false for an unknown one.
    bool trigger(const QString &command);

private:
    void openPopover();
    void place();
    void popoverActiveChanged();
    // The focus went while a button was held elsewhere: waits for its release.
    void watchRelease();
    void releaseTick();
    void lostFocus();
    void updateIcon();
    // Closes the popover, then runs `then`.
    std::function<void()> closingFirst(std::function<void()> then);

    AppModel &m_model;
    Actions m_actions;
    ContinuousClock &m_clock;
    QSystemTrayIcon m_item;
    QMenu m_menu;
    std::unique_ptr<MenuBarModel> m_view;
    std::unique_ptr<QQuickWindow> m_popover;
    bool m_wasActive = false;
    // When the popover last closed on losing the focus, on m_clock.
    std::optional<qint64> m_lostFocusAt;
    // While the popover waits for a button held elsewhere to be let go.
    QTimer m_release;
    // A drag came over the popover while it waited.
    bool m_dragReached = false;
};
