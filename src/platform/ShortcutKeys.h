#pragma once

// The keys and modifiers of the quick-capture shortcut. A shortcut is kept in
// a form that does not depend on the window system: a virtual key code of the
// Apple keyboard layout (40 is K) and the AppKit modifier bits (shift
// 0x20000, control 0x40000, option 0x80000, command 0x100000). The tables
// here translate that form to X keysyms and modifier masks, and back, and
// from Qt's key events.
//
// Modifiers as Qt maps them: command is Ctrl, option is Alt, control is
// Super, shift is Shift.

#include <QString>
#include <Qt>

#include <optional>
#include <span>

namespace shortcutkeys {

// The stored modifier bits.
inline constexpr quint64 shiftBit = 0x20000;
inline constexpr quint64 controlBit = 0x40000;
inline constexpr quint64 optionBit = 0x80000;
inline constexpr quint64 commandBit = 0x100000;
inline constexpr quint64 modifierMask = shiftBit | controlBit | optionBit | commandBit;
// Command, option or control: at least one of them makes any key usable.
inline constexpr quint64 commandOptionControl = controlBit | optionBit | commandBit;

// The X core protocol's modifier masks we use.
inline constexpr quint16 xShift = 0x0001;
inline constexpr quint16 xLock = 0x0002;
inline constexpr quint16 xControl = 0x0004;
inline constexpr quint16 xMod1 = 0x0008; // Alt
inline constexpr quint16 xMod2 = 0x0010; // NumLock on most keymaps
inline constexpr quint16 xMod4 = 0x0040; // Super

// Key codes the recorder gives a meaning of their own.
inline constexpr quint32 deleteCode = 51; // Backspace: remove the shortcut
inline constexpr quint32 escapeCode = 53; // Escape: keep the current one

struct Key
{
    quint32 code; // the stored key code
    quint32 keysym; // the X keysym of the key without modifiers (US layout)
    const char *name; // its fixed display name, or null: named by its character
};

// Every key a shortcut can use, plus Backspace and Escape.
std::span<const Key> keys();

// The fixed display name of a key code ("Space", "F5", "←"); empty when the
// key is named by its character.
QString tableName(quint32 code);

// The X keysym of a key code; none for a code not in the table.
std::optional<quint32> keysymOf(quint32 code);
// The key code of an X keysym (upper-case letters count as their key); none
// for a keysym no key of the table gives without modifiers.
std::optional<quint32> codeOfKeysym(quint32 keysym);
// The key code of a Qt key as Qt reports it without Shift (Qt::Key_K,
// Qt::Key_F5, Qt::Key_Minus); none for others.
std::optional<quint32> codeOfQtKey(int qtKey);
// The character an X keysym types, upper case ("K", "7", "-"); empty for
// keysyms that type none (function and cursor keys).
QString characterOf(quint32 keysym);

// A combination in the shortcut-trigger form desktops share (xkbcommon's
// modifier and keysym names joined with "+": "CTRL+ALT+k"); empty for a key
// code not in the table. Bits other than the four are ignored.
QString triggerOf(quint32 code, quint64 bits);

// Whether a Qt key is a modifier on its own (Ctrl, Shift, Alt, Super, …).
bool isModifierKey(int qtKey);

// Stored bits to X masks and back; bits other than the four are ignored.
quint16 xModifiers(quint64 bits);
quint64 bitsOfX(quint16 state);
// Qt's modifiers to stored bits and back.
quint64 bitsOfQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtModifiers(quint64 bits);

} // namespace shortcutkeys
