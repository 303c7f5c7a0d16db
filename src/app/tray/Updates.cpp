#include "app/tray/Updates.h"

#include "app/tray/Logging.h"

Updates::Updates(const QJsonObject &info, Factory factory)
{
    if (!isConfigured(info.value(QLatin1String(keyName))))
        return;
    if (factory)
        m_controller = factory();
    if (!m_controller)
        qCWarning(lcTray, "This build names an update key, but there is no updater on this system.");
}

Updates::~Updates() = default;

bool Updates::isConfigured(const QJsonValue &key)
{
    return key.isString() && !key.toString().isEmpty();
}
