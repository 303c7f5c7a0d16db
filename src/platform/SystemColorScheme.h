#pragma once
// Whether the desktop asks for a dark look: the portal's
// org.freedesktop.appearance color-scheme (1 prefer dark, 2 prefer light),
// watched; with no portal or no preference, the lightness of the palette's
// window colour.

#include <QObject>

class PortalSettings;

class SystemColorScheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
public:
    enum class Preference { None = 0, Dark = 1, Light = 2 };

    // Reads the setting once (briefly blocking) and watches it through `portal`
    // (which may be null: then only the palette counts).
    explicit SystemColorScheme(PortalSettings *portal, QObject *parent = nullptr);

    bool isDark() const { return m_dark; }
    Preference preference() const { return m_preference; }

    // Decides from a portal preference and the palette's window lightness.
    static bool decide(Preference preference, bool paletteIsDark);
    static Preference preferenceFrom(const QVariant &value);

Q_SIGNALS:
    void darkChanged(bool dark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    Preference m_preference = Preference::None;
    bool m_dark = false;
};
