#pragma once

// The quick-capture hot key as a person reads it ("Ctrl+Alt+K"), from the
// stored preference "quickCaptureShortcut": JSON bytes of
// {"keyCode", "modifiers", "key"}, where the modifiers are the stored form's
// bits (shift 0x20000, control 0x40000, option 0x80000, command 0x100000).
// Command reads as Ctrl and control as Super, as Qt maps them; the order is
// Ctrl, Alt, Super, Shift, joined with "+", then the key's name.
//
// Only texts that mention the hot key use this (the welcome sheet, the
// sidebar's save button); registering it is not done here.

#include <QByteArray>
#include <QString>

#include <optional>

class Defaults;

namespace shortcut {

inline constexpr const char *defaultsKey = "quickCaptureShortcut";
inline constexpr quint64 shiftBit = 0x20000;
inline constexpr quint64 controlBit = 0x40000;
inline constexpr quint64 optionBit = 0x80000;
inline constexpr quint64 commandBit = 0x100000;

// The modifiers' names and then the key.
QString display(quint64 modifiers, const QString &key);
// How a key sequence of the menus (QKeySequence's portable text) reads: the
// same order, "Ctrl+Meta+S" reads "Ctrl+Super+S"; empty for none.
QString sequenceText(const QString &sequence);
// The default hot key's text: "Ctrl+Alt+K".
QString defaultText();
// The text of stored bytes: none for JSON null or bytes that do not read as a shortcut.
std::optional<QString> textOf(const QByteArray &stored);
// The text of the preference: the default's when nothing is stored.
std::optional<QString> storedText(const Defaults &defaults);

} // namespace shortcut
