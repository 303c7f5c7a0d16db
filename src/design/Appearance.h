#pragma once
// The look of the process: light, dark, or following the desktop; and whether
// motion is reduced. Every token colour is resolved against isDark() when it is
// drawn, so one change here repaints every view at once.

#include <QColor>
#include <QObject>
#include <QString>

#include <optional>

struct LuColor;
class PortalSettings;
class ReduceMotion;
class SystemColorScheme;

class Appearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
public:
    // Reads the desktop through `portal` (null: the palette only, no reduce motion).
    explicit Appearance(PortalSettings *portal, QObject *parent = nullptr);
    ~Appearance() override;

    // The process-wide instance, reading the desktop portal on the session bus.
    // Created on first use; needs the QGuiApplication.
    static Appearance *instance();

    // "light" or "dark" force that look; any other text (normally "system")
    // follows the desktop. The comparison is exact.
    QString appearance() const { return m_appearance; }
    void setAppearance(const QString &appearance);

    bool isDark() const { return m_dark; }
    // Whether the desktop itself asks for the dark look (what "system" gives).
    bool systemIsDark() const;
    // A colour token in the current look (C++ drawing; QML uses Lu.colors).
    QColor color(const LuColor &token) const;
    bool reduceMotion() const;
    // Overrides the desktop's reduce-motion wish (nothing: follow it again).
    void setReduceMotionOverride(std::optional<bool> reduce);

Q_SIGNALS:
    void appearanceChanged();
    void darkChanged(bool dark);
    void reduceMotionChanged(bool reduce);

private:
    void update();

    SystemColorScheme *m_system = nullptr;
    ReduceMotion *m_motion = nullptr;
    QString m_appearance = QStringLiteral("system");
    bool m_dark = false;
};
