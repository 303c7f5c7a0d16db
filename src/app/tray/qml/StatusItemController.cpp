#include "app/tray/qml/StatusItemController.h"

#include "app/core/AppModel.h"
#include "app/core/ContinuousClock.h"
#include "app/tray/Logging.h"
#include "app/tray/PopoverPlacement.h"
#include "app/tray/StatusIcon.h"
#include "app/tray/TrayMenu.h"
#include "app/tray/qml/MenuBarModel.h"
#include "design/Appearance.h"
#include "platform/PointerButtons.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

StatusItemController::StatusItemController(AppModel &model, QQmlEngine &engine, Actions actions, LinkOpener *opener,
                                           ContinuousClock *clock, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_actions(std::move(actions))
    , m_clock(clock ? *clock : ContinuousClock::system())
{
    // The popover's content and what its buttons do: each closes it first.
    QPointer<StatusItemController> self(this);
    MenuBarModel::Actions viewActions;
    viewActions.quickCapture = closingFirst([self] {
        if (self && self->m_actions.capture)
            self->m_actions.capture(std::nullopt);
    });
    viewActions.openMain = closingFirst([self] {
        if (self && self->m_actions.openMain)
            self->m_actions.openMain();
    });
    viewActions.openSettings = closingFirst([self] {
        if (self && self->m_actions.openSettings)
            self->m_actions.openSettings();
    });
    // Quitting ends everything at once; the popover goes with it.
    viewActions.quit = [self] {
        if (self && self->m_actions.quit)
            self->m_actions.quit();
    };
    viewActions.dismiss = [self] {
        if (self)
            self->closePopover();
    };
    // A drop leaves the popover as it is.
    viewActions.drop = [self](const Drop &drop) {
        if (self && self->m_actions.capture)
            self->m_actions.capture(drop);
    };
    m_view = std::make_unique<MenuBarModel>(model, std::move(viewActions), opener);
    connect(m_view.get(), &MenuBarModel::dragOverChanged, this, [this] {
        if (m_view->dragOver() && m_release.isActive())
            m_dragReached = true;
    });
    m_release.setInterval(releasePollMs);
    connect(&m_release, &QTimer::timeout, this, &StatusItemController::releaseTick);

    QQmlComponent component(&engine, QUrl(u"qrc:/qt-project.org/imports/Lurra/Tray/TrayPopover.qml"_s));
    QObject *object = component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(m_view.get())}});
    m_popover.reset(qobject_cast<QQuickWindow *>(object));
    if (!m_popover) {
        qCWarning(lcTray, "The tray's popover did not load: %s", qPrintable(component.errorString()));
        delete object;
    } else {
        connect(m_popover.get(), &QWindow::activeChanged, this, &StatusItemController::popoverActiveChanged);
        // Content that grows or shrinks keeps the popover against its anchor.
        connect(m_popover.get(), &QWindow::heightChanged, this, [this] {
            if (isPopoverShown())
                place();
        });
    }

    // The icon, its tooltip and its menu.
    updateIcon();
    connect(Appearance::instance(), &Appearance::darkChanged, this, &StatusItemController::updateIcon);
    m_item.setToolTip(u"Lurra"_s);
    for (const traymenu::Item &entry : traymenu::items()) {
        if (entry.command.isEmpty()) {
            m_menu.addSeparator();
            continue;
        }
        // The keys are shown for reference: the main window's shortcuts run them.
        QAction *action = m_menu.addAction(entry.text());
        const QString command = entry.command;
        connect(action, &QAction::triggered, this, [this, command] { trigger(command); });
    }
    m_item.setContextMenu(&m_menu);
    connect(&m_item, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePopover();
    });
    m_item.show();
}

StatusItemController::~StatusItemController()
{
    m_item.hide();
    m_item.setContextMenu(nullptr);
    if (m_popover)
        disconnect(m_popover.get(), nullptr, this, nullptr);
}

std::function<void()> StatusItemController::closingFirst(std::function<void()> then)
{
    QPointer<StatusItemController> self(this);
    return [self, then = std::move(then)] {
        if (self)
            self->closePopover();
        then();
    };
}

void StatusItemController::updateIcon()
{
    m_item.setIcon(statusicon::icon(Appearance::instance()->systemIsDark()));
}

void StatusItemController::setShown(bool shown)
{
    if (!shown)
        closePopover();
    m_item.setVisible(shown);
}

bool StatusItemController::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void StatusItemController::togglePopover()
{
    if (!m_popover)
        return;
    if (isPopoverShown()) {
        closePopover();
        return;
    }
    if (m_lostFocusAt && m_clock.now() - *m_lostFocusAt < reopenGuardMs) {
        m_lostFocusAt.reset();
        return;
    }
    openPopover();
}

void StatusItemController::openPopover()
{
    // The popover opens at once with what the model holds and follows the
    // refresh as it lands.
    m_model.refresh();
    m_wasActive = false;
    m_lostFocusAt.reset();
    place();
    m_popover->show();
    m_popover->raise();
    m_popover->requestActivate();
}

void StatusItemController::closePopover()
{
    m_release.stop();
    if (!isPopoverShown())
        return;
    m_wasActive = false;
    m_popover->hide();
}

void StatusItemController::place()
{
    const QRect icon = m_item.geometry();
    const QPoint pointer = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(popover::anchorFor(icon, pointer).center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = popover::place(m_popover->size(), icon, pointer, screen->availableGeometry());
    m_popover->setScreen(screen);
    m_popover->setPosition(frame.topLeft());
}

void StatusItemController::popoverActiveChanged()
{
    if (!m_popover)
        return;
    if (m_popover->isActive()) {
        m_wasActive = true;
        m_release.stop();
        return;
    }
    // Focus gone elsewhere: the popover is transient, unless the press that
    // took the focus is held (it may be dragging something here).
    if (!m_wasActive || !m_popover->isVisible())
        return;
    if (pointerbuttons::held().value_or(false))
        watchRelease();
    else
        lostFocus();
}

void StatusItemController::watchRelease()
{
    m_dragReached = m_view->dragOver();
    m_release.start();
}

void StatusItemController::releaseTick()
{
    if (!isPopoverShown() || m_popover->isActive()) {
        m_release.stop();
        return;
    }
    if (m_view->dragOver() || pointerbuttons::held().value_or(false))
        return;
    m_release.stop();
    if (m_dragReached) {
        // Something was dragged here: the popover stays, as after any drop,
        // and takes the focus back so that a later press elsewhere closes it.
        m_popover->requestActivate();
        return;
    }
    lostFocus();
}

void StatusItemController::lostFocus()
{
    m_lostFocusAt = m_clock.now();
    closePopover();
}

bool StatusItemController::trigger(const QString &command)
{
    if (command == QLatin1String(traymenu::openMain)) {
        closePopover();
        if (m_actions.openMain)
            m_actions.openMain();
    } else if (command == QLatin1String(traymenu::capture)) {
        closePopover();
        if (m_actions.capture)
            m_actions.capture(std::nullopt);
    } else if (command == QLatin1String(traymenu::settings)) {
        closePopover();
        if (m_actions.openSettings)
            m_actions.openSettings();
    } else if (command == QLatin1String(traymenu::refresh)) {
        m_model.refresh();
    } else if (command == QLatin1String(traymenu::quit)) {
        if (m_actions.quit)
            m_actions.quit();
    } else {
        qCWarning(lcTray, "Unknown tray command %s", qPrintable(command.left(40)));
        return false;
    }
    return true;
}

#include "moc_StatusItemController.cpp"
