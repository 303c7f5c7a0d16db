/*
 * Reduces the portal's colour-scheme preference and the palette's window lightness to one
 * dark-or-light answer. The constructor takes the preference if the portal has it at hand,
 * otherwise asks for it later, and then sets the first answer. From then on a changed portal
 * setting and a changed application palette both end in update(), which decides again and signals
 * only a different answer.
 */
#include "platform/SystemColorScheme.h"

#include "platform/PortalSettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString colorSchemeKey = QStringLiteral("color-scheme");

bool paletteIsDark()
{
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}
} // namespace

SystemColorScheme::SystemColorScheme(PortalSettings *portal, QObject *parent)
    : QObject(parent)
{
    if (portal) {
        const QString ns = QLatin1String(Portal::appearance);
        if (const auto value = portal->read(ns, colorSchemeKey))
            m_preference = preferenceFrom(*value);
        else
            portal->readLater(ns, colorSchemeKey);
        connect(portal, &PortalSettings::settingChanged, this,
                [this](const QString &nameSpace, const QString &key, const QVariant &value) {
                    if (nameSpace == QLatin1String(Portal::appearance) && key == colorSchemeKey) {
                        m_preference = preferenceFrom(value);
                        update();
                    }
                });
    }
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
    // Set directly and not through update(), so construction emits no darkChanged; the owner reads
    // isDark() for the first answer.
    m_dark = decide(m_preference, paletteIsDark());
}

bool SystemColorScheme::decide(Preference preference, bool paletteDark)
{
    switch (preference) {
    case Preference::Dark: return true;
    case Preference::Light: return false;
    case Preference::None: break;
    }
    return paletteDark;
}

SystemColorScheme::Preference SystemColorScheme::preferenceFrom(const QVariant &value)
{
    bool ok = false;
    const uint v = value.toUInt(&ok);
    // The flag keeps a failed conversion from counting as a number; 0, 3 or a text such as "abc"
    // all end as None.
    if (ok && v == 1)
        return Preference::Dark;
    if (ok && v == 2)
        return Preference::Light;
    return Preference::None;
}

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void SystemColorScheme::update()
{
    const bool dark = decide(m_preference, paletteIsDark());
    // With no preference, a window lightness going from 0.9 to 0.7 is still light, so nothing is
    // signalled.
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged(dark);
}

#include "moc_SystemColorScheme.cpp"
