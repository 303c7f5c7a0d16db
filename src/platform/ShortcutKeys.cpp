#include "platform/ShortcutKeys.h"

#include <QStringList>

namespace shortcutkeys {

namespace {

// Key codes of the Apple layout with the X keysym of the same key on a US
// keyboard. Names are given only where a key is not named by its character.
constexpr Key table[] = {
    // letters
    {0, 'a', nullptr},
    {1, 's', nullptr},
    {2, 'd', nullptr},
    {3, 'f', nullptr},
    {4, 'h', nullptr},
    {5, 'g', nullptr},
    {6, 'z', nullptr},
    {7, 'x', nullptr},
    {8, 'c', nullptr},
    {9, 'v', nullptr},
    {11, 'b', nullptr},
    {12, 'q', nullptr},
    {13, 'w', nullptr},
    {14, 'e', nullptr},
    {15, 'r', nullptr},
    {16, 'y', nullptr},
    {17, 't', nullptr},
    {31, 'o', nullptr},
    {32, 'u', nullptr},
    {34, 'i', nullptr},
    {35, 'p', nullptr},
    {37, 'l', nullptr},
    {38, 'j', nullptr},
    {40, 'k', nullptr},
    {45, 'n', nullptr},
    {46, 'm', nullptr},
    // digits
    {18, '1', nullptr},
    {19, '2', nullptr},
    {20, '3', nullptr},
    {21, '4', nullptr},
    {23, '5', nullptr},
    {22, '6', nullptr},
    {26, '7', nullptr},
    {28, '8', nullptr},
    {25, '9', nullptr},
    {29, '0', nullptr},
    // punctuation
    {24, '=', nullptr},
    {27, '-', nullptr},
    {30, ']', nullptr},
    {33, '[', nullptr},
    {39, '\'', nullptr},
    {41, ';', nullptr},
    {42, '\\', nullptr},
    {43, ',', nullptr},
    {44, '/', nullptr},
    {47, '.', nullptr},
    {50, '`', nullptr},
    // keypad
    {65, 0xffae, nullptr}, // KP_Decimal
    {67, 0xffaa, nullptr}, // KP_Multiply
    {69, 0xffab, nullptr}, // KP_Add
    {75, 0xffaf, nullptr}, // KP_Divide
    {78, 0xffad, nullptr}, // KP_Subtract
    {81, 0xffbd, nullptr}, // KP_Equal
    // keys with a name of their own
    {49, 0x0020, "Space"},
    {36, 0xff0d, "↩"}, // Return
    {48, 0xff09, "⇥"}, // Tab
    {117, 0xffff, "⌦"}, // Delete
    {123, 0xff51, "←"},
    {124, 0xff53, "→"},
    {125, 0xff54, "↓"},
    {126, 0xff52, "↑"},
    {115, 0xff50, "↖"}, // Home
    {119, 0xff57, "↘"}, // End
    {116, 0xff55, "⇞"}, // Prior (Page Up)
    {121, 0xff56, "⇟"}, // Next (Page Down)
    {122, 0xffbe, "F1"},
    {120, 0xffbf, "F2"},
    {99, 0xffc0, "F3"},
    {118, 0xffc1, "F4"},
    {96, 0xffc2, "F5"},
    {97, 0xffc3, "F6"},
    {98, 0xffc4, "F7"},
    {100, 0xffc5, "F8"},
    {101, 0xffc6, "F9"},
    {109, 0xffc7, "F10"},
    {103, 0xffc8, "F11"},
    {111, 0xffc9, "F12"},
    {105, 0xffca, "F13"},
    {107, 0xffcb, "F14"},
    {113, 0xffcc, "F15"},
    {106, 0xffcd, "F16"},
    {64, 0xffce, "F17"},
    {79, 0xffcf, "F18"},
    {80, 0xffd0, "F19"},
    // the recorder's own keys
    {deleteCode, 0xff08, nullptr}, // BackSpace
    {escapeCode, 0xff1b, nullptr}, // Escape
};

// Qt's key for a keysym of the table; 0 for the keypad's keys (Qt reports
// them as the main keys with the keypad modifier).
int qtKeyOf(quint32 keysym)
{
    if (keysym >= 0x20 && keysym <= 0x7e)
        return keysym >= 'a' && keysym <= 'z' ? int(keysym - 'a' + 'A') : int(keysym);
    if (keysym >= 0xffbe && keysym <= 0xffd0)
        return Qt::Key_F1 + int(keysym - 0xffbe);
    switch (keysym) {
    case 0xff0d: return Qt::Key_Return;
    case 0xff09: return Qt::Key_Tab;
    case 0xffff: return Qt::Key_Delete;
    case 0xff51: return Qt::Key_Left;
    case 0xff53: return Qt::Key_Right;
    case 0xff54: return Qt::Key_Down;
    case 0xff52: return Qt::Key_Up;
    case 0xff50: return Qt::Key_Home;
    case 0xff57: return Qt::Key_End;
    case 0xff55: return Qt::Key_PageUp;
    case 0xff56: return Qt::Key_PageDown;
    case 0xff08: return Qt::Key_Backspace;
    case 0xff1b: return Qt::Key_Escape;
    default: return 0;
    }
}

// The xkbcommon name of a keysym of the table.
QString keysymName(quint32 keysym)
{
    if ((keysym >= 'a' && keysym <= 'z') || (keysym >= '0' && keysym <= '9'))
        return QString(QChar(char16_t(keysym)));
    if (keysym >= 0xffbe && keysym <= 0xffd0)
        return QStringLiteral("F%1").arg(keysym - 0xffbe + 1);
    switch (keysym) {
    case '=': return QStringLiteral("equal");
    case '-': return QStringLiteral("minus");
    case ']': return QStringLiteral("bracketright");
    case '[': return QStringLiteral("bracketleft");
    case '\'': return QStringLiteral("apostrophe");
    case ';': return QStringLiteral("semicolon");
    case '\\': return QStringLiteral("backslash");
    case ',': return QStringLiteral("comma");
    case '/': return QStringLiteral("slash");
    case '.': return QStringLiteral("period");
    case '`': return QStringLiteral("grave");
    case ' ': return QStringLiteral("space");
    case 0xffae: return QStringLiteral("KP_Decimal");
    case 0xffaa: return QStringLiteral("KP_Multiply");
    case 0xffab: return QStringLiteral("KP_Add");
    case 0xffaf: return QStringLiteral("KP_Divide");
    case 0xffad: return QStringLiteral("KP_Subtract");
    case 0xffbd: return QStringLiteral("KP_Equal");
    case 0xff0d: return QStringLiteral("Return");
    case 0xff09: return QStringLiteral("Tab");
    case 0xffff: return QStringLiteral("Delete");
    case 0xff51: return QStringLiteral("Left");
    case 0xff53: return QStringLiteral("Right");
    case 0xff54: return QStringLiteral("Down");
    case 0xff52: return QStringLiteral("Up");
    case 0xff50: return QStringLiteral("Home");
    case 0xff57: return QStringLiteral("End");
    case 0xff55: return QStringLiteral("Prior");
    case 0xff56: return QStringLiteral("Next");
    case 0xff08: return QStringLiteral("BackSpace");
    case 0xff1b: return QStringLiteral("Escape");
    default: return {};
    }
}

const Key *byCode(quint32 code)
{
    for (const Key &key : table)
        if (key.code == code)
            return &key;
    return nullptr;
}

} // namespace

std::span<const Key> keys()
{
    return table;
}

QString tableName(quint32 code)
{
    const Key *key = byCode(code);
    return key && key->name ? QString::fromUtf8(key->name) : QString();
}

std::optional<quint32> keysymOf(quint32 code)
{
    if (const Key *key = byCode(code))
        return key->keysym;
    return std::nullopt;
}

std::optional<quint32> codeOfKeysym(quint32 keysym)
{
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A';
    if (keysym == 0xff8d) // KP_Enter types Return
        keysym = 0xff0d;
    for (const Key &key : table)
        if (key.keysym == keysym)
            return key.code;
    return std::nullopt;
}

std::optional<quint32> codeOfQtKey(int qtKey)
{
    if (qtKey == Qt::Key_Enter)
        qtKey = Qt::Key_Return;
    if (qtKey == 0)
        return std::nullopt;
    for (const Key &key : table)
        if (qtKeyOf(key.keysym) == qtKey)
            return key.code;
    return std::nullopt;
}

QString characterOf(quint32 keysym)
{
    char32_t c = 0;
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        c = keysym; // Latin-1 keysyms are their code points
    else if (keysym >= 0x1000100 && keysym <= 0x110ffff)
        c = keysym - 0x1000000; // Unicode keysyms
    else if (keysym >= 0xffaa && keysym <= 0xffb9)
        c = keysym - 0xff80; // the keypad's * + , - . / and digits
    else if (keysym == 0xffbd)
        c = '=';
    if (c == 0 || c == ' ')
        return {};
    return QString::fromUcs4(&c, 1).toUpper();
}

QString triggerOf(quint32 code, quint64 bits)
{
    const Key *key = byCode(code);
    const QString name = key ? keysymName(key->keysym) : QString();
    if (name.isEmpty())
        return {};
    QStringList parts;
    if (bits & commandBit)
        parts.append(QStringLiteral("CTRL"));
    if (bits & optionBit)
        parts.append(QStringLiteral("ALT"));
    if (bits & controlBit)
        parts.append(QStringLiteral("LOGO"));
    if (bits & shiftBit)
        parts.append(QStringLiteral("SHIFT"));
    parts.append(name);
    return parts.join(u'+');
}

bool isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return true;
    default: return false;
    }
}

quint16 xModifiers(quint64 bits)
{
    quint16 mask = 0;
    if (bits & commandBit)
        mask |= xControl;
    if (bits & optionBit)
        mask |= xMod1;
    if (bits & controlBit)
        mask |= xMod4;
    if (bits & shiftBit)
        mask |= xShift;
    return mask;
}

quint64 bitsOfX(quint16 state)
{
    quint64 bits = 0;
    if (state & xControl)
        bits |= commandBit;
    if (state & xMod1)
        bits |= optionBit;
    if (state & xMod4)
        bits |= controlBit;
    if (state & xShift)
        bits |= shiftBit;
    return bits;
}

quint64 bitsOfQt(Qt::KeyboardModifiers modifiers)
{
    quint64 bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= commandBit;
    if (modifiers & Qt::AltModifier)
        bits |= optionBit;
    if (modifiers & Qt::MetaModifier)
        bits |= controlBit;
    if (modifiers & Qt::ShiftModifier)
        bits |= shiftBit;
    return bits;
}

Qt::KeyboardModifiers qtModifiers(quint64 bits)
{
    Qt::KeyboardModifiers modifiers;
    if (bits & commandBit)
        modifiers |= Qt::ControlModifier;
    if (bits & optionBit)
        modifiers |= Qt::AltModifier;
    if (bits & controlBit)
        modifiers |= Qt::MetaModifier;
    if (bits & shiftBit)
        modifiers |= Qt::ShiftModifier;
    return modifiers;
}

} // namespace shortcutkeys
