#pragma once
// The desktop's wish for less motion: the portal's org.freedesktop.appearance
// reduced-motion (1 = reduce), else GNOME's org.gnome.desktop.interface
// enable-animations (false = reduce), both watched. The environment variable
// LURRA_REDUCE_MOTION=1/0 and setOverride() take precedence (tests, demos).

#include <QObject>

#include <optional>

class PortalSettings;

class ReduceMotion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY enabledChanged)
public:
    explicit ReduceMotion(PortalSettings *portal, QObject *parent = nullptr);

    bool isEnabled() const;
    void setOverride(std::optional<bool> reduce);

Q_SIGNALS:
    void enabledChanged(bool enabled);

private:
    void apply(const QString &nameSpace, const QString &key, const QVariant &value);
    void set(std::optional<bool> &slot, std::optional<bool> value);

    std::optional<bool> m_override;
    std::optional<bool> m_portal; // reduced-motion
    std::optional<bool> m_gnome; // !enable-animations
};
