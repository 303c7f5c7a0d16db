/*
 * Gives the profile page its values and carries out its presses. Most getters compute from the
 * library store, the preferences or the appearance when they are read, and the single signal
 * changed() makes QML read them again. The login and extension states are cached in
 * m_launchAtLogin and m_extensionOn instead, and are refreshed by setLaunchAtLogin() and
 * checkExtension(). Sheets and confirmations are only requested from the router here.
 */
#include "app/profile/qml/ProfileModel.h"

#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/entry/AppDelegate.h"
#include "app/preferences/TrayIconPreference.h"
#include "app/profile/ProfileRules.h"
#include "design/Appearance.h"
#include "services/Defaults.h"
#include "ui/Phrases.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

const QString trayKey = QLatin1String(trayicon::defaultsKey);

} // namespace

// m_parts holds references to the model, router, actions and hot key, so these must outlive this
// object; the login item and the extension are held by value. The body uses m_parts because
// `parts` has been moved from.
ProfileModel::ProfileModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    Defaults &defaults = m_parts.model.services().defaults();
    m_recorder.reset(ShortcutRecorderModel::forPreference(defaults, m_parts.hotKey));
    const LibraryStore &store = m_parts.model.store();
    connect(&store, &LibraryStore::meChanged, this, &ProfileModel::changed);
    connect(&store, &LibraryStore::mePhaseChanged, this, &ProfileModel::changed);
    connect(&defaults, &Defaults::changed, this, [this](const QString &key) {
        // Without this test, a change to an unrelated preference would make QML read every
        // property again.
        if (key == trayKey)
            Q_EMIT changed();
    });
    if (Appearance *look = m_parts.model.appearance())
        connect(look, &Appearance::darkChanged, this, &ProfileModel::changed);
    // Coming back to the application (from the browser, say) asks again.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkExtension();
    });
    // Set without a signal: nothing can be connected to changed() before the constructor ends.
    m_launchAtLogin = m_parts.loginItem.isEnabled();
    m_extensionOn = m_parts.extension.isOn();
}

ProfileModel::~ProfileModel() = default;

const std::optional<Me> &ProfileModel::me() const
{
    return m_parts.model.store().me();
}

const User *ProfileModel::user() const
{
    // Points into the store's record, so use it within the call and do not keep it; null until a
    // record is there.
    return me() ? &me()->user : nullptr;
}

bool ProfileModel::loading() const
{
    return !me();
}

bool ProfileModel::failed() const
{
    // A failed refresh while a record is held does not count: the page keeps showing that record.
    return !me() && m_parts.model.store().mePhase().isFailed();
}

QString ProfileModel::errorCode() const
{
    const auto &e = m_parts.model.store().mePhase().error();
    return e ? e->code() : QString();
}

int ProfileModel::errorStatus() const
{
    const auto &e = m_parts.model.store().mePhase().error();
    return e ? int(e->status()) : 0;
}

QString ProfileModel::initials() const
{
    const User *u = user();
    return u ? Phrases::profileInitials(u->name, u->email) : QString();
}

QString ProfileModel::nameLine() const
{
    const User *u = user();
    return u ? profile::nameLine(*u) : QString();
}

QString ProfileModel::detailLine() const
{
    const User *u = user();
    return u ? profile::detailLine(*u) : QString();
}

QString ProfileModel::headerName() const
{
    return loading() ? u"Loading your profile"_s : QString();
}

int ProfileModel::streakWeeks() const
{
    return me() ? int(me()->stats.weeks()) : 0;
}

int ProfileModel::saves() const
{
    return me() ? int(me()->stats.saves) : 0;
}

int ProfileModel::done() const
{
    return me() ? int(me()->stats.actedOn) : 0;
}

bool ProfileModel::freezesShown() const
{
    return me() && profile::freezesShown(me()->stats);
}

QString ProfileModel::freezesText() const
{
    return me() ? profile::freezesText(me()->stats) : QString();
}

QVariant ProfileModel::nameValue() const
{
    const User *u = user();
    // The empty QVariant is what QML sees as undefined, whereas an empty name still gives a value,
    // the dash.
    return u ? QVariant(profile::nameRowValue(*u)) : QVariant();
}

QVariant ProfileModel::emailValue() const
{
    const User *u = user();
    return u ? QVariant(u->email) : QVariant();
}

QVariant ProfileModel::providerValue() const
{
    const User *u = user();
    return u ? QVariant(u->provider) : QVariant();
}

bool ProfileModel::providerMark() const
{
    const User *u = user();
    return u && profile::providerHasMark(u->provider);
}

bool ProfileModel::darkModeOn() const
{
    const Appearance *look = m_parts.model.appearance();
    return look && look->isDark();
}

QVariant ProfileModel::darkModeSub() const
{
    const User *u = user();
    return u ? QVariant(profile::darkModeLabel(u->appearance, darkModeOn())) : QVariant();
}

QVariant ProfileModel::digestValue() const
{
    const User *u = user();
    return u ? QVariant(profile::digestLabel(*u)) : QVariant();
}

QVariant ProfileModel::nudgesValue() const
{
    const User *u = user();
    return u ? QVariant(profile::nudgesLabel(*u)) : QVariant();
}

bool ProfileModel::trayShown() const
{
    return trayicon::shown(m_parts.model.services().defaults());
}

QString ProfileModel::extensionStatus() const
{
    return m_extensionOn ? u"On. Save from your browser’s toolbar"_s : u"Off. Turn it on to save from your browser"_s;
}

QString ProfileModel::extensionButton() const
{
    return m_extensionOn ? u"Settings"_s : u"Turn on"_s;
}

QString ProfileModel::extensionHint() const
{
    return m_extensionOn ? u"Opens your browser’s extensions"_s : u"Connects your browsers to Lurra"_s;
}

void ProfileModel::reload()
{
    m_parts.model.store().loadMe(true);
}

void ProfileModel::setDarkMode(bool on)
{
    // The desktop's look goes in, not the window's. With a light desktop and a window fixed to
    // dark, switching off gives "system"; comparing with the window would give a fixed "light".
    m_parts.actions.setAppearance(profile::appearanceChoice(on, m_parts.model.systemAppearanceIsDark()));
}

void ProfileModel::openDigestSlot()
{
    m_parts.router.setSheet(RouterSheet::digestSlot());
}

void ProfileModel::openNotifications()
{
    if (!loading())
        m_parts.router.setSheet(RouterSheet::notifications());
}

// Does not emit changed() itself: the Defaults::changed connection made in the constructor does,
// so a change made elsewhere reaches the switch the same way.
void ProfileModel::setTrayShown(bool shown)
{
    // Only the preference: the application shows or hides the icon from it.
    m_parts.model.services().defaults().setValue(trayKey, shown);
}

void ProfileModel::setLaunchAtLogin(bool on)
{
    // A failure says nothing; the switch shows what is there afterwards.
    if (on)
        m_parts.loginItem.enable();
    else
        m_parts.loginItem.disable();
    const bool enabled = m_parts.loginItem.isEnabled();
    // The switch moved by itself; when nothing changed, it must be told to move back.
    m_launchAtLogin = enabled;
    Q_EMIT changed();
}

void ProfileModel::pressExtension()
{
    // Branches on the cached state, the one the button's text comes from. The results of both
    // calls are dropped; checkExtension() then reads back what install() achieved.
    if (m_extensionOn)
        m_parts.extension.openSettings();
    else
        m_parts.extension.install();
    checkExtension();
}

void ProfileModel::checkExtension()
{
    const bool on = m_parts.extension.isOn();
    if (on == m_extensionOn)
        return;
    // The new state must be stored before the signal, because bindings read extensionOn() again as
    // soon as it is emitted.
    m_extensionOn = on;
    Q_EMIT changed();
}

void ProfileModel::showWaysToSave()
{
    m_parts.router.setSheet(RouterSheet::welcome(true));
}

void ProfileModel::signOut()
{
    // Only raises the question; nothing is signed out in this method. waitingOfAccount() is read
    // at the press, so the confirmation starts from the value of that moment.
    m_parts.router.setConfirm(RouterConfirm::signOut(m_parts.model.waitingOfAccount()));
}

void ProfileModel::deleteAccount()
{
    m_parts.router.setConfirm(RouterConfirm::deleteAccount());
}

#include "moc_ProfileModel.cpp"
