/*
 * Presents the router's and the toaster's state to the window's view and carries the view's
 * actions back to them. The getters read through to those objects on each call, so the shell holds
 * no copy that could go stale; the constructor's connections tell the view when to read again. The
 * shell's own state is the start sequence: m_started, and the pair m_pause and m_afterPause, which
 * are set together in pause() and cleared together when the pause ends, whether by the clock or by
 * disappeared().
 */
#include "app/window/qml/MainShellModel.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/window/qml/BurstList.h"
#include "app/window/qml/SidebarModel.h"
#include "services/Defaults.h"

using namespace Qt::StringLiterals;

// m_parts is filled first, as its declaration order in the class ensures, because the sidebar and
// the burst list are built from it and the parameter has been moved from by then. Both are
// children of this object and are deleted with it.
MainShellModel::MainShellModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_sidebar(new SidebarModel(m_parts.model, m_parts.router, m_parts.capture, this))
    , m_bursts(new BurstList(m_parts.party, m_parts.clock, this))
{
    Router &router = m_parts.router;
    connect(&router, &Router::tabChanged, this, &MainShellModel::tabChanged);
    // The screen's name and key depend on the tab and on the open project, so a change of either
    // sends screenChanged.
    connect(&router, &Router::tabChanged, this, &MainShellModel::screenChanged);
    connect(&router, &Router::projectIdChanged, this, &MainShellModel::screenChanged);
    connect(&router, &Router::inspectedChanged, this, &MainShellModel::inspectedChanged);
    connect(&router, &Router::inspectedFromChanged, this, &MainShellModel::inspectedChanged);
    connect(&router, &Router::sheetChanged, this, &MainShellModel::sheetChanged);
    connect(&router, &Router::confirmChanged, this, &MainShellModel::confirmChanged);
    connect(&router, &Router::lookingAtChanged, this, &MainShellModel::lookingAtChanged);
    // These are the four values escapeClosesDetails() reads; a new condition there needs its
    // signal added here, or the view keeps an old answer.
    for (auto signal :
         {&Router::inspectedChanged, &Router::sheetChanged, &Router::confirmChanged, &Router::lookingAtChanged})
        connect(&router, signal, this, &MainShellModel::escapeChanged);
    connect(&m_parts.toaster, &Toaster::messageChanged, this, &MainShellModel::toastChanged);
    connect(&m_parts.toaster, &Toaster::serialChanged, this, &MainShellModel::toastChanged);
}

// Ending the pause here can still run the waiting step, so the router, the actions and the model
// must outlive the shell.
MainShellModel::~MainShellModel()
{
    disappeared();
}

QObject *MainShellModel::announcer() const
{
    return &m_parts.announcer;
}

QString MainShellModel::tab() const
{
    return RouterTabs::rawValue(m_parts.router.tab());
}

QString MainShellModel::screenName() const
{
    // A project id alone is not enough: while another tab is selected, an id still set in the
    // router leaves that tab's own name showing.
    if (m_parts.router.tab() == RouterTab::projects && !m_parts.router.projectId().isEmpty())
        return u"Project page"_s;
    return SidebarModel::tabTitle(m_parts.router.tab());
}

QString MainShellModel::screenKey() const
{
    if (m_parts.router.tab() == RouterTab::projects && !m_parts.router.projectId().isEmpty())
        return u"projectPage"_s;
    return RouterTabs::rawValue(m_parts.router.tab());
}

QString MainShellModel::projectId() const
{
    return m_parts.router.projectId();
}

QString MainShellModel::inspected() const
{
    return m_parts.router.inspected();
}

QString MainShellModel::inspectedFrom() const
{
    return m_parts.router.inspectedFrom();
}

bool MainShellModel::escapeClosesDetails() const
{
    const Router &r = m_parts.router;
    return !r.inspected().isEmpty() && !r.sheet() && !r.confirm() && r.lookingAt().isEmpty();
}

bool MainShellModel::sheetShown() const
{
    return m_parts.router.sheet().has_value();
}

QString MainShellModel::sheetKind() const
{
    const auto &sheet = m_parts.router.sheet();
    return sheet ? sheet->kindName() : QString();
}

QString MainShellModel::sheetId() const
{
    const auto &sheet = m_parts.router.sheet();
    return sheet ? sheet->id() : QString();
}

bool MainShellModel::sheetGuide() const
{
    const auto &sheet = m_parts.router.sheet();
    return sheet && sheet->guide();
}

QString MainShellModel::sheetName() const
{
    const auto &sheet = m_parts.router.sheet();
    if (!sheet)
        return {};
    // With no default case, a compiler can warn about a kind that has no name here; the return
    // after the switch covers a value outside the enum.
    switch (sheet->kind()) {
    case RouterSheet::Kind::newProject: return u"New project"_s;
    case RouterSheet::Kind::addSaves: return u"Add saves"_s;
    case RouterSheet::Kind::share: return u"Share project"_s;
    case RouterSheet::Kind::reminder: return u"Reminder"_s;
    case RouterSheet::Kind::projectDate: return u"Project date"_s;
    case RouterSheet::Kind::nameProject: return u"Name project"_s;
    case RouterSheet::Kind::invite: return u"Invite"_s;
    case RouterSheet::Kind::welcome: return u"Welcome"_s;
    case RouterSheet::Kind::notifications: return u"Notifications"_s;
    case RouterSheet::Kind::digestSlot: return u"Digest time"_s;
    }
    return {};
}

bool MainShellModel::confirmShown() const
{
    return m_parts.router.confirm().has_value();
}

QString MainShellModel::confirmTitle() const
{
    const auto &c = m_parts.router.confirm();
    return c ? c->title() : QString();
}

QString MainShellModel::confirmMessage() const
{
    const auto &c = m_parts.router.confirm();
    return c ? c->message() : QString();
}

QString MainShellModel::confirmButton() const
{
    const auto &c = m_parts.router.confirm();
    return c ? c->button() : QString();
}

QUrl MainShellModel::lookingAt() const
{
    return m_parts.router.lookingAt();
}

QString MainShellModel::toastMessage() const
{
    return m_parts.toaster.message();
}

int MainShellModel::toastSerial() const
{
    return m_parts.toaster.serial();
}

// Chooses one of three starts: a pending link wins, then a welcome already shown means no pause at
// all, and otherwise the welcome pause runs. Each path ends by loading the suggestions. m_started
// is not set back, so coming on screen again repeats nothing.
void MainShellModel::appeared()
{
    if (m_started)
        return;
    m_started = true;
    // The steps hold only the process's objects, never the shell, so they can
    // still run when the shell is gone.
    Router &router = m_parts.router;
    AppActions &actions = m_parts.actions;
    LibraryStore &store = m_parts.model.store();
    auto suggestions = [&store] { store.loadSuggestions(); };

    if (std::optional<DeepLink> link = router.takePendingLink()) {
        // The link is copied into the step because the local optional is gone long before the
        // pause ends.
        pause(linkPause, [&actions, link = *link, suggestions] {
            actions.open(link);
            suggestions();
        });
        return;
    }
    if (m_parts.model.services().defaults().value(QLatin1String(welcomeShownKey), false).toBool()) {
        suggestions();
        return;
    }
    pause(welcomePause, [&router, suggestions] {
        // Not queued: when another sheet is up by now, no welcome this time.
        if (!router.sheet())
            router.setSheet(RouterSheet::welcome(false));
        suggestions();
    });
}

// There is room for one waiting step, and a second call during a pause would replace it.
// appeared() keeps to this by starting at most one pause.
void MainShellModel::pause(double seconds, std::function<void()> then)
{
    m_afterPause = std::move(then);
    m_pause = m_parts.clock.sleep(seconds, [this] {
        // The handle and the stored step are cleared before the step runs. A disappeared() called
        // from inside it then finds no pause, and a new pause begun there keeps its own step.
        m_pause.reset();
        std::function<void()> next = std::move(m_afterPause);
        m_afterPause = nullptr;
        if (next)
            next();
    });
}

void MainShellModel::disappeared()
{
    if (!m_pause)
        return;
    // Cancelled before the step is run by hand, so the clock does not run it a second time.
    // Leaving 0.2 s into the 0.6 s welcome pause sets the welcome sheet at once, unless another
    // sheet is up.
    m_pause->cancel();
    m_pause.reset();
    std::function<void()> next = std::move(m_afterPause);
    m_afterPause = nullptr;
    if (next)
        next();
}

void MainShellModel::closeDetails()
{
    // Checked again here, so an Escape that arrives just after a sheet has opened closes nothing.
    if (escapeClosesDetails())
        m_parts.router.closeInspector();
}

void MainShellModel::clickBesideSheet(QObject *shown)
{
    // A sheet without the property gives an invalid QVariant, which reads as false, so it is
    // dismissed, as is a null one.
    if (!shown || !shown->property("holdsInput").toBool())
        dismissSheet();
}

void MainShellModel::performConfirm()
{
    // Copied first, since the next line empties the router's value. Clearing before acting also
    // means that a new confirmation set by the action stays up.
    const std::optional<RouterConfirm> confirm = m_parts.router.confirm();
    m_parts.router.setConfirm(std::nullopt);
    if (confirm)
        m_parts.actions.confirmed(*confirm);
}

void MainShellModel::dismissConfirm()
{
    m_parts.router.setConfirm(std::nullopt);
}

void MainShellModel::dismissSheet()
{
    m_parts.router.setSheet(std::nullopt);
}

void MainShellModel::closePreview()
{
    m_parts.router.setLookingAt(QUrl());
}

void MainShellModel::capture()
{
    // An empty std::function must not be called, so a shell made without a capture callback
    // ignores the request.
    if (m_parts.capture)
        m_parts.capture();
}

#include "moc_MainShellModel.cpp"
