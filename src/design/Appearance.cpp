/*
 * Settles whether the process draws light or dark and passes on the desktop's reduce-motion wish.
 * The chosen text and the desktop's scheme meet in update(), which changes the stored flag and
 * announces it only when the result differs. Colours are resolved from that flag.
 */
#include "design/Appearance.h"

#include "design/Lu.h"

#include "platform/PortalSettings.h"
#include "platform/ReduceMotion.h"
#include "platform/SystemColorScheme.h"

#include <QCoreApplication>

Appearance::Appearance(PortalSettings *portal, QObject *parent)
    : QObject(parent)
    , m_system(new SystemColorScheme(portal, this))
    , m_motion(new ReduceMotion(portal, this))
{
    connect(m_system, &SystemColorScheme::darkChanged, this, &Appearance::update);
    connect(m_motion, &ReduceMotion::enabledChanged, this, &Appearance::reduceMotionChanged);
    // Set directly, without a signal: the text is still "system" here, and nothing can be
    // connected to this object yet.
    m_dark = m_system->isDark();
}

Appearance::~Appearance() = default;

Appearance *Appearance::instance()
{
    static Appearance *shared = [] {
        auto *portal = new PortalSettings(QDBusConnection::sessionBus(), qApp);
        return new Appearance(portal, qApp);
    }();
    return shared;
}

void Appearance::setAppearance(const QString &appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    // Sent before update(), so listeners know the new text when darkChanged follows. Going from
    // "system" to "dark" on a dark desktop sends this signal alone.
    Q_EMIT appearanceChanged();
    update();
}

bool Appearance::systemIsDark() const
{
    return m_system->isDark();
}

QColor Appearance::color(const LuColor &token) const
{
    return token.color(m_dark);
}

bool Appearance::reduceMotion() const
{
    return m_motion->isEnabled();
}

void Appearance::setReduceMotionOverride(std::optional<bool> reduce)
{
    m_motion->setOverride(reduce);
}

void Appearance::update()
{
    bool dark = m_system->isDark();
    if (m_appearance == QLatin1String("light"))
        dark = false;
    else if (m_appearance == QLatin1String("dark"))
        dark = true;
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged(dark);
}

#include "moc_Appearance.cpp"
