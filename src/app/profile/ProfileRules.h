#pragma once

// The profile screen's texts and choices, from the user record as the
// service sent it. Every service text is returned as it came (the views show
// it as plain text); only the rules below change anything.

#include "api/User.h"

#include <QString>

#include <optional>

namespace profile {

// The header's name line: the first word of the name; "You" when that is
// empty (an empty name, or one of spaces only).
QString nameLine(const User &user);
// The header's second line: the e-mail, then " · joined " and `joined`
// exactly as sent, when there is one.
QString detailLine(const User &user);
// The "Name" row: the whole name; "—" for an empty one (spaces stay).
QString nameRowValue(const User &user);
// Whether the provider is shown with the Apple mark (exactly "Apple").
bool providerHasMark(const QString &provider);

// Whether the freezes line shows: the streak reports freezes and the streak
// is at least a week long.
bool freezesShown(const MeStats &stats);
// Its text; empty when it does not show.
QString freezesText(const MeStats &stats);

// The dark-mode row's second line from the stored appearance (exact,
// case-sensitive) and whether the window is dark.
QString darkModeLabel(const QString &appearance, bool isDark);
// The appearance a flip of the switch to `on` stores: back to following the
// desktop when `on` matches it, else the fixed look.
QString appearanceChoice(bool on, bool systemIsDark);
// The "Nudges" row: "Off" only for preferences whose nudges are exactly "off".
QString nudgesLabel(const User &user);
// The "Digest" row: the user's slot, the standard one without preferences.
QString digestLabel(const User &user);

} // namespace profile
