#pragma once

// The tray icon's context menu: the application's key commands, each with
// its title as the main window's menus give it, the key sequence that runs it
// there (QKeySequence's portable text; shown beside the title) and the name
// of the command it runs. An empty command is a divider.

#include <QList>
#include <QString>

namespace traymenu {

struct Item
{
    QString command;
    QString title;
    QString sequence;
    bool operator==(const Item &) const = default;

    // "Title\tCtrl+N": the title with its keys read as a person says them.
    QString text() const;
};

inline constexpr const char *capture = "quickCapture";
inline constexpr const char *openMain = "showMainWindow";
inline constexpr const char *settings = "settings";
inline constexpr const char *refresh = "refresh";
inline constexpr const char *quit = "quit";

QList<Item> items();

} // namespace traymenu
