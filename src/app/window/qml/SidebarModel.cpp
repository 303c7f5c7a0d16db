/*
 * Turns the state of the app, the router and the preferences into the texts, counts and flags the
 * sidebar shows. Almost nothing is stored here: getters read the sources afresh, and the
 * constructor forwards the sources' signals to changed() so that QML reads again. Actions go the
 * other way, through go(), save() and setCollapsed(), and their effect returns by those same
 * signals. The model, router and defaults are held by reference and must outlive this object.
 */
#include "app/window/qml/SidebarModel.h"

#include "app/core/AppModel.h"
#include "app/core/Router.h"
#include "app/preferences/Shortcut.h"
#include "services/Defaults.h"
#include "ui/Phrases.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// The four section rows; the profile row is the fifth section.
constexpr RouterTab sectionTabs[] = {RouterTab::library, RouterTab::projects, RouterTab::digest, RouterTab::search};

} // namespace

SidebarModel::SidebarModel(AppModel &model, Router &router, std::function<void()> quickCapture, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_router(router)
    , m_defaults(model.services().defaults())
    , m_quickCapture(std::move(quickCapture))
{
    // Only two preference keys matter here. Folding has its own signal for the collapsed property,
    // but also alters tooltips and badges, so both signals are sent; a new hot key alters only
    // derived texts.
    connect(&m_defaults, &Defaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(collapsedKey)) {
            Q_EMIT collapsedChanged();
            Q_EMIT changed();
        } else if (key == QLatin1String(Shortcut::defaultsKey)) {
            Q_EMIT changed();
        }
    });
    // A getter that reads a further source needs that source's signal connected here as well, or
    // QML keeps showing the old value.
    connect(&m_router, &Router::tabChanged, this, &SidebarModel::changed);
    connect(&m_model, &AppModel::waitingChanged, this, &SidebarModel::changed);
    connect(&m_model, &AppModel::userChanged, this, &SidebarModel::changed);
    connect(&m_model.store(), &LibraryStore::meChanged, this, &SidebarModel::changed);
    connect(&m_model.store(), &LibraryStore::openPickCountChanged, this, &SidebarModel::changed);
}

bool SidebarModel::collapsed() const
{
    return m_defaults.value(QLatin1String(collapsedKey), false).toBool();
}

void SidebarModel::setCollapsed(bool collapsed)
{
    // Nothing is emitted here. The signals come from the Defaults connection, so a write made
    // elsewhere and one made here take the same path.
    if (collapsed != this->collapsed())
        m_defaults.setValue(QLatin1String(collapsedKey), collapsed);
}

QString SidebarModel::tabTitle(RouterTab tab)
{
    switch (tab) {
    case RouterTab::library: return u"Library"_s;
    case RouterTab::projects: return u"Projects"_s;
    case RouterTab::digest: return u"Digest"_s;
    case RouterTab::search: return u"Search"_s;
    case RouterTab::profile: return u"Profile"_s;
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new tab lacks a title.
    return {};
}

QString SidebarModel::keyHint(RouterTab tab)
{
    // Upper-casing changes letter keys only; digits and the comma stay as they are.
    return u"Ctrl+"_s + RouterTabs::shortcut(tab).toUpper();
}

QString SidebarModel::toggleKey()
{
    return u"Ctrl+Super+S"_s;
}

int SidebarModel::badge(RouterTab tab) const
{
    // Only the digest row can carry a count, and it drops to 0 while the digest is the open tab.
    if (tab != RouterTab::digest || m_router.tab() == RouterTab::digest)
        return 0;
    // A negative count is shown as 0, so callers need to test only for more than 0.
    return int(std::max<qint64>(0, m_model.store().openPickCount()));
}

QVariantList SidebarModel::rows() const
{
    const bool folded = collapsed();
    QVariantList out;
    for (RouterTab tab : sectionTabs) {
        const int count = badge(tab);
        const QString title = tabTitle(tab);
        // With 3 open picks the digest row is named "Digest, 3 new"; with none it is plain
        // "Digest". When folded, the tooltip adds the key in brackets to this name.
        const QString name = count > 0 ? title + u", "_s + QString::number(count) + u" new"_s : title;
        const QString hint = keyHint(tab);
        out.append(QVariantMap{
            {u"tab"_s, RouterTabs::rawValue(tab)},
            {u"title"_s, title},
            {u"badge"_s, count},
            {u"selected"_s, m_router.tab() == tab},
            {u"dot"_s, folded && count > 0},
            {u"hint"_s, hint},
            {u"accessibleName"_s, name},
            {u"tooltip"_s, folded ? name + u" ("_s + hint + u")"_s : QString()},
        });
    }
    return out;
}

int SidebarModel::selectedIndex() const
{
    // The bound must match the length of sectionTabs, and the positions follow its order.
    for (int i = 0; i < 4; ++i) {
        if (sectionTabs[i] == m_router.tab())
            return i;
    }
    // No section matched, which leaves the profile row, placed after indexes 0 to 3.
    return 4;
}

QString SidebarModel::showTooltip() const
{
    return collapsed() ? u"Show Sidebar ("_s + toggleKey() + u")"_s : QString();
}

QString SidebarModel::hideTooltip() const
{
    return u"Hide Sidebar ("_s + toggleKey() + u")"_s;
}

int SidebarModel::waiting() const
{
    return m_model.waiting();
}

bool SidebarModel::waitingShown() const
{
    // The counterpart of saveBadgeShown(): with something waiting, the unfolded column shows the
    // text and the folded one the badge, never both.
    return waiting() >= 1 && !collapsed();
}

QString SidebarModel::waitingText() const
{
    return QString::number(waiting()) + u" waiting to go up"_s;
}

QString SidebarModel::hotKeyText() const
{
    // Read afresh each time: the hot key may have been changed in the settings.
    return Shortcut::text(m_defaults).value_or(QString());
}

bool SidebarModel::saveBadgeShown() const
{
    return collapsed() && waiting() >= 1;
}

QString SidebarModel::saveTooltip() const
{
    // Unfolded, the tooltip is empty. Folded, it is built in parts: the action, the hot key in
    // brackets if it can be read, then the waiting count, as in "Save a link or picture, 2 waiting
    // to go up" without a key.
    if (!collapsed())
        return {};
    QString text = u"Save a link or picture"_s;
    if (const QString key = hotKeyText(); !key.isEmpty())
        text += u" ("_s + key + u")"_s;
    if (waiting() >= 1)
        text += u", "_s + waitingText();
    return text;
}

QString SidebarModel::saveAccessibleName() const
{
    if (collapsed() && waiting() >= 1)
        return u"Save a link or a picture, "_s + waitingText();
    return u"Save a link or a picture"_s;
}

QString SidebarModel::saveAccessibleHint() const
{
    const QString key = hotKeyText();
    return key.isEmpty() ? QString() : u"Also "_s + key + u" from any app"_s;
}

std::optional<SidebarModel::Person> SidebarModel::person() const
{
    if (const std::optional<Me> &me = m_model.store().me())
        return Person{me->user.name, me->user.email};
    if (const std::optional<User> &user = m_model.user())
        return Person{user->name, user->email};
    return std::nullopt;
}

bool SidebarModel::profileSelected() const
{
    return m_router.tab() == RouterTab::profile;
}

QString SidebarModel::profileName() const
{
    const std::optional<Person> p = person();
    if (!p)
        return u"You"_s;
    // An empty name falls back to the whole email, while a present one is cut to the first name.
    return p->name.isEmpty() ? p->email : Phrases::firstName(p->name);
}

QString SidebarModel::profileInitials() const
{
    const std::optional<Person> p = person();
    // With nobody known, "You" goes in where the email would, so the initials match the name shown
    // by profileName().
    return p ? Phrases::profileInitials(p->name, p->email) : Phrases::profileInitials(QString(), u"You"_s);
}

int SidebarModel::profileWeeks() const
{
    // Weeks come only from the store's record, so a person taken from the model's user has a name
    // but a streak of 0.
    const std::optional<Me> &me = m_model.store().me();
    return me ? int(me->stats.weeks()) : 0;
}

QString SidebarModel::profileLine() const
{
    const int weeks = profileWeeks();
    return weeks >= 1 ? QString::number(weeks) + u" wk streak"_s : u"Profile & settings"_s;
}

QString SidebarModel::profileTooltip() const
{
    if (!collapsed())
        return {};
    const int weeks = profileWeeks();
    const QString key = u" ("_s + keyHint(RouterTab::profile) + u")"_s;
    // Without a streak the text leaves the weeks out rather than saying 0.
    if (weeks <= 0)
        return u"Profile & settings"_s + key;
    return u"Profile & settings, "_s + QString::number(weeks) + u" wk streak"_s + key;
}

QString SidebarModel::profileAccessibleName() const
{
    const int weeks = profileWeeks();
    if (weeks <= 0)
        return u"Profile and settings"_s;
    return u"Profile and settings, "_s + QString::number(weeks) + u" week streak"_s;
}

void SidebarModel::go(const QString &tab)
{
    // The string comes from QML; one that names no tab is ignored and the selection stays.
    if (const std::optional<RouterTab> t = RouterTabs::fromRawValue(tab))
        m_router.pick(*t);
}

void SidebarModel::save()
{
    // Calling an empty std::function would throw, so a model made without a callback ignores the
    // button.
    if (m_quickCapture)
        m_quickCapture();
}

#include "moc_SidebarModel.cpp"
