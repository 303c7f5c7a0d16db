#pragma once

// The quick-capture shortcut as the person chose it: a key code and the held
// modifiers in the stored form of platform/ShortcutKeys.h, and the key's
// display name ("K", "F5", "Space"). Kept as JSON {keyCode, modifiers, key}
// in the preference "quickCaptureShortcut": no value means the default
// (Ctrl+Alt+K), JSON null that the person removed it. Everything that reads
// the preference, registers the hot key or mentions it in a text goes
// through here.

#include "platform/GlobalHotKey.h"

#include <QByteArray>
#include <QString>
#include <Qt>

#include <optional>

class Defaults;

struct Shortcut
{
    // The preference's name.
    static constexpr const char *defaultsKey = "quickCaptureShortcut";

    quint32 keyCode = 0;
    quint64 modifiers = 0;
    QString key;

    bool operator==(const Shortcut &) const = default;

    // Key code 40 with command and option: "Ctrl+Alt+K".
    static Shortcut defaultShortcut();

    // "Ctrl+Alt+K": the held modifiers (bits other than the four ignored),
    // then the key.
    QString display() const;
    // What the hot key registers.
    GlobalHotKey::Combination combination() const { return {keyCode, modifiers}; }

    // One key press: the keysym its key types without modifiers where the
    // window system tells it (0 where not), Qt's key and modifiers.
    struct Press
    {
        quint32 baseKeysym = 0;
        int qtKey = 0;
        Qt::KeyboardModifiers modifiers;
    };
    // The key code a press is of; none for keys outside the table.
    static std::optional<quint32> codeOf(const Press &press);
    // The shortcut a press makes; none when the key may not serve as a
    // global hot key: without Ctrl, Alt or Super only F1–F19 (with or
    // without Shift) may; any key needs a name.
    static std::optional<Shortcut> fromPress(const Press &press);

    // JSON: the object, or null for none.
    static QByteArray encode(const std::optional<Shortcut> &shortcut);
    // None for null, and for bytes that are no shortcut.
    static std::optional<Shortcut> decode(const QByteArray &bytes);

    // The preference's value: the default when absent.
    static std::optional<Shortcut> read(const Defaults &defaults);
    // How the preference reads ("Ctrl+Alt+K"); none when it was removed or
    // holds no shortcut.
    static std::optional<QString> text(const Defaults &defaults);
    // Writes the preference (null for none).
    static void store(Defaults &defaults, const std::optional<Shortcut> &shortcut);
};
