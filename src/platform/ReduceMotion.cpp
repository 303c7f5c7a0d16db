#include "platform/ReduceMotion.h"

#include "platform/PortalSettings.h"

namespace {
const QString reducedMotionKey = QStringLiteral("reduced-motion");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString enableAnimationsKey = QStringLiteral("enable-animations");

std::optional<bool> fromEnvironment()
{
    const QByteArray v = qgetenv("LURRA_REDUCE_MOTION");
    if (v == "1" || v == "true")
        return true;
    if (v == "0" || v == "false")
        return false;
    return std::nullopt;
}
} // namespace

ReduceMotion::ReduceMotion(PortalSettings *portal, QObject *parent)
    : QObject(parent)
    , m_override(fromEnvironment())
{
    if (!portal)
        return;
    connect(portal, &PortalSettings::settingChanged, this, &ReduceMotion::apply);
    const QString ns = QLatin1String(Portal::appearance);
    if (const auto v = portal->read(ns, reducedMotionKey))
        apply(ns, reducedMotionKey, *v);
    if (!m_portal) {
        if (const auto v = portal->read(gnomeInterface, enableAnimationsKey)) {
            apply(gnomeInterface, enableAnimationsKey, *v);
        } else {
            // No answer yet (or not known): ask in the background as well.
            portal->readLater(ns, reducedMotionKey);
            portal->readLater(gnomeInterface, enableAnimationsKey);
        }
    }
}

bool ReduceMotion::isEnabled() const
{
    if (m_override)
        return *m_override;
    if (m_portal)
        return *m_portal;
    return m_gnome.value_or(false);
}

void ReduceMotion::setOverride(std::optional<bool> reduce)
{
    set(m_override, reduce);
}

void ReduceMotion::apply(const QString &nameSpace, const QString &key, const QVariant &value)
{
    if (nameSpace == QLatin1String(Portal::appearance) && key == reducedMotionKey)
        set(m_portal, value.toUInt() == 1);
    else if (nameSpace == gnomeInterface && key == enableAnimationsKey)
        set(m_gnome, !value.toBool());
}

void ReduceMotion::set(std::optional<bool> &slot, std::optional<bool> value)
{
    const bool before = isEnabled();
    slot = value;
    if (isEnabled() != before)
        Q_EMIT enabledChanged(isEnabled());
}

#include "moc_ReduceMotion.cpp"
