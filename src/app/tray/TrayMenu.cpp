#include "app/tray/TrayMenu.h"

namespace traymenu {

QList<Item> items()
{
    return {
        {QString::fromLatin1(openMain), QStringLiteral("Open Lurra")},
        {QString::fromLatin1(capture), QStringLiteral("Save a Link or Picture…")},
        {QString::fromLatin1(settings), QStringLiteral("Settings…")},
        {},
        {QString::fromLatin1(quit), QStringLiteral("Quit")},
    };
}

} // namespace traymenu
