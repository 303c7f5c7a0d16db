#pragma once

// The tray icon's context menu: the key commands of the application, each
// with the name of the command it runs. An empty command is a divider.

#include <QList>
#include <QString>

namespace traymenu {

struct Item
{
    QString command;
    QString title;
    bool operator==(const Item &) const = default;
};

inline constexpr const char *openMain = "openMain";
inline constexpr const char *capture = "capture";
inline constexpr const char *settings = "settings";
inline constexpr const char *quit = "quit";

QList<Item> items();

} // namespace traymenu
