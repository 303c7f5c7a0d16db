/*
 * Judges the stored tray value by its type: a Boolean counts as it is, and a string hides the icon
 * only when it is exactly "false".
 */
#include "app/preferences/TrayIconPreference.h"

#include "services/Defaults.h"

namespace trayicon {

bool shownFrom(const QVariant &stored)
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() == QMetaType::QString)
        return stored.toString() != QLatin1String("false");
    return true;
}

bool shown(const Defaults &defaults)
{
    return shownFrom(defaults.value(QString::fromLatin1(defaultsKey)));
}

} // namespace trayicon
