#pragma once

// How a key sequence of the menus reads ("Ctrl+Shift+N"): the modifiers in
// the order Ctrl, Alt, Super, Shift, joined with "+", then the key. Command
// reads as Ctrl and control as Super, as Qt maps them.

#include <QString>

namespace shortcut {

// The text of a sequence in QKeySequence's portable text: "Ctrl+Meta+S"
// reads "Ctrl+Super+S"; empty for none.
QString sequenceText(const QString &sequence);

} // namespace shortcut
