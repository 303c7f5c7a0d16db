#include "app/tray/TrayMenu.h"

#include "app/core/KeySequenceText.h"

namespace traymenu {

QString Item::text() const
{
    const QString keys = shortcut::sequenceText(sequence);
    return keys.isEmpty() ? title : title + QLatin1Char('\t') + keys;
}

QList<Item> items()
{
    const auto item = [](const char *command, const char *title, const char *sequence) {
        return Item{QString::fromLatin1(command), QString::fromUtf8(title), QString::fromLatin1(sequence)};
    };
    return {
        item(capture, "Save a Link or Picture…", "Ctrl+N"),
        item(openMain, "Lurra", "Ctrl+0"),
        item(settings, "Settings…", "Ctrl+,"),
        item(refresh, "Refresh", "Ctrl+R"),
        {},
        item(quit, "Quit Lurra", "Ctrl+Q"),
    };
}

} // namespace traymenu
