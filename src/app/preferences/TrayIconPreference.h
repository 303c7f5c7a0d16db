#pragma once

// Whether the tray icon is shown: the preference "showInMenuBar", read the
// same way by the application (which shows or hides the icon) and by the
// texts that mention the tray.

#include <QVariant>

class Defaults;

namespace trayicon {

// The preference's name.
inline constexpr const char *defaultsKey = "showInMenuBar";

// A stored value: a Boolean, or the text a Boolean is kept as in the
// preferences file ("true", "false"); anything else, or nothing, counts as shown.
bool shownFrom(const QVariant &stored);
// The preference as stored in `defaults`.
bool shown(const Defaults &defaults);

} // namespace trayicon
