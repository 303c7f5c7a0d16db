// The quick-capture shortcut: which key presses make one and how it reads,
// its JSON form and the preference's rules (absent is the default, null is
// none), and where the panel opens on one or several screens.
#include "app/quick/PanelPlacement.h"
#include "app/preferences/Shortcut.h"
#include "services/Defaults.h"

#include <QTemporaryDir>
#include <QtTest>

using Press = Shortcut::Press;
using panelplacement::Screen;

// Checks how a key press becomes a stored, readable shortcut, and where the panel goes for a given
// pointer. Presses go through fromPress and display, bytes through decode and encode, and the
// preference test joins these to a settings file of its own. Each _data slot fills the rows for
// the slot of the same name, which runs once per row, so column names and types must match what is
// fetched. The placement rows are plain geometry on made-up screens, with no real display read.
Q_DECLARE_METATYPE(std::optional<Shortcut>)
Q_DECLARE_METATYPE(Shortcut::Press)
Q_DECLARE_METATYPE(QList<panelplacement::Screen>)

namespace {

constexpr Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
// Bits of the stored mask, not Qt's flags. The rows below pin the mapping: Qt's Control becomes
// command, Alt option, Meta control and Shift shift. Ctrl+Alt is therefore 0x100000 | 0x80000 =
// 0x180000, which JSON writes as 1572864.
constexpr quint64 shift = 0x20000, control = 0x40000, option = 0x80000, command = 0x100000;

Press x11(quint32 keysym, int qtKey, Qt::KeyboardModifiers modifiers)
{
    return {keysym, qtKey, modifiers};
}

// A zero keysym marks a press without X, so fromPress has only Qt's key to go by.
Press qtOnly(int qtKey, Qt::KeyboardModifiers modifiers)
{
    return {0, qtKey, modifiers};
}

// Returns an optional although there is a value every time: a row keeps the exact type it is
// given, and that must match the std::optional<Shortcut> column.
std::optional<Shortcut> made(quint32 code, quint64 modifiers, const QString &key)
{
    return Shortcut{code, modifiers, key};
}

} // namespace

class TestQuickShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromPress_data()
    {
        QTest::addColumn<Press>("press");
        QTest::addColumn<std::optional<Shortcut>>("expected");
        QTest::addColumn<QString>("display");
        const std::optional<Shortcut> none;
        QTest::newRow("F5 alone") << x11(0xffc2, Qt::Key_F5, {}) << made(96, 0, "F5") << "F5";
        QTest::newRow("Shift+F5") << x11(0xffc2, Qt::Key_F5, Qt::ShiftModifier) << made(96, shift, "F5") << "Shift+F5";
        QTest::newRow("F6 without X") << qtOnly(Qt::Key_F6, {}) << made(97, 0, "F6") << "F6";
        // Typing keys need more than Shift, unlike the function keys above. The display text stays
        // empty because it is not compared when no shortcut comes out.
        QTest::newRow("K alone") << x11('k', Qt::Key_K, {}) << none << "";
        QTest::newRow("Shift+K") << x11('k', Qt::Key_K, Qt::ShiftModifier) << none << "";
        QTest::newRow("Space alone") << x11(' ', Qt::Key_Space, {}) << none << "";
        QTest::newRow("Ctrl+Alt+K") << x11('k', Qt::Key_K, ctrlAlt) << made(40, command | option, "K") << "Ctrl+Alt+K";
        QTest::newRow("Ctrl+Alt+K without X") << qtOnly(Qt::Key_K, ctrlAlt) << made(40, 0x180000, "K") << "Ctrl+Alt+K";
        QTest::newRow("Super+Alt+Space: the table's name")
            << x11(' ', Qt::Key_Space, Qt::MetaModifier | Qt::AltModifier) << made(49, control | option, "Space")
            << "Alt+Super+Space";
        // The keysym decides here: with Shift held Qt reports an ampersand, yet the shortcut keeps
        // 7, with Shift in its mask.
        QTest::newRow("Ctrl+Shift+7: the key without Shift")
            << x11('7', Qt::Key_Ampersand, Qt::ControlModifier | Qt::ShiftModifier) << made(26, command | shift, "7")
            << "Ctrl+Shift+7";
        // All four bits add up to 0x1E0000. The text runs Ctrl, Alt, Super, Shift, whatever order
        // the flags are combined in.
        QTest::newRow("all four, in the fixed order")
            << x11('k', Qt::Key_K, Qt::ShiftModifier | Qt::MetaModifier | Qt::AltModifier | Qt::ControlModifier)
            << made(40, 0x1E0000, "K") << "Ctrl+Alt+Super+Shift+K";
        // KeypadModifier has no bit in the stored mask, so only command is left. The second plus
        // in the text is the key's own name.
        QTest::newRow("keypad flag dropped") << x11(0xffab, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier)
                                             << made(69, command, "+") << "Ctrl++";
        QTest::newRow("Ctrl+Q") << qtOnly(Qt::Key_Q, Qt::ControlModifier) << made(12, command, "Q") << "Ctrl+Q";
        QTest::newRow("Ctrl+Minus") << x11('-', Qt::Key_Minus, Qt::ControlModifier) << made(27, command, "-")
                                    << "Ctrl+-";
        QTest::newRow("Ctrl+Return") << x11(0xff0d, Qt::Key_Return, Qt::ControlModifier) << made(36, command, "↩")
                                     << "Ctrl+↩";
        QTest::newRow("Ctrl+Backspace removes, records nothing")
            << x11(0xff08, Qt::Key_Backspace, Qt::ControlModifier) << none << "";
        QTest::newRow("Ctrl+Escape") << qtOnly(Qt::Key_Escape, Qt::ControlModifier) << none << "";
        QTest::newRow("Ctrl+ö: no key code") << x11(0xf6, 0xd6, Qt::ControlModifier) << none << "";
        QTest::newRow("Ctrl alone") << qtOnly(Qt::Key_Control, Qt::ControlModifier) << none << "";
    }

    void fromPress()
    {
        QFETCH(Press, press);
        QFETCH(std::optional<Shortcut>, expected);
        QFETCH(QString, display);
        const std::optional<Shortcut> shortcut = Shortcut::fromPress(press);
        QCOMPARE(shortcut, expected);
        if (shortcut)
            QCOMPARE(shortcut->display(), display);
    }

    void defaultShortcut()
    {
        const Shortcut shortcut = Shortcut::defaultShortcut();
        QCOMPARE(shortcut, made(40, 0x180000, "K"));
        QCOMPARE(shortcut.display(), QStringLiteral("Ctrl+Alt+K"));
        QCOMPARE(shortcut.combination(), (GlobalHotKey::Combination{40, 0x180000}));
        // The bytes are compared whole, so the compact form and the alphabetical order of the
        // members count too.
        QCOMPARE(Shortcut::encode(shortcut), QByteArray(R"({"key":"K","keyCode":40,"modifiers":1572864})"));
        QCOMPARE(Shortcut::encode(std::nullopt), QByteArray("null"));
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<Shortcut>>("expected");
        const std::optional<Shortcut> none;
        QTest::newRow("default") << QByteArray(R"({"keyCode":40,"modifiers":1572864,"key":"K"})")
                                 << made(40, 0x180000, "K");
        QTest::newRow("other members ignored")
            << QByteArray(R"({"keyCode":96,"modifiers":0,"key":"F5","x":1})") << made(96, 0, "F5");
        QTest::newRow("null") << QByteArray("null") << none;
        // A missing member makes the whole value none; nothing is filled in for it.
        QTest::newRow("no key") << QByteArray(R"({"keyCode":40,"modifiers":1572864})") << none;
        QTest::newRow("no modifiers") << QByteArray(R"({"keyCode":40,"key":"K"})") << none;
        // 4294967296 is 2^32, one more than a quint32 can hold; cut to 32 bits it would turn into
        // key code 0. The -1 and 1.5 below are likewise refused, not wrapped or rounded.
        QTest::newRow("key code over 32 bits")
            << QByteArray(R"({"keyCode":4294967296,"modifiers":0,"key":"K"})") << none;
        QTest::newRow("negative key code") << QByteArray(R"({"keyCode":-1,"modifiers":0,"key":"K"})") << none;
        QTest::newRow("fractional key code") << QByteArray(R"({"keyCode":1.5,"modifiers":0,"key":"K"})") << none;
        QTest::newRow("key as number") << QByteArray(R"({"keyCode":40,"modifiers":0,"key":7})") << none;
        QTest::newRow("an array") << QByteArray("[1]") << none;
        QTest::newRow("not JSON") << QByteArray("K") << none;
        QTest::newRow("empty") << QByteArray() << none;
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<Shortcut>, expected);
        QCOMPARE(Shortcut::decode(bytes), expected);
        // Rows that decode must survive a round trip. Values are compared, not bytes, since the
        // extra member x is not written again.
        if (expected)
            QCOMPARE(Shortcut::decode(Shortcut::encode(expected)), expected);
    }

    void otherModifierBitsAreIgnored()
    {
        // The two added bits lie outside the four named at the top. The mask becomes 0x990000,
        // written as 10027008 because JSON has no hexadecimal numbers.
        const std::optional<Shortcut> shortcut = Shortcut::decode(
            R"({"keyCode":40,"modifiers":)" + QByteArray::number(0x180000 | 0x10000 | 0x800000) + R"(,"key":"K"})");
        QVERIFY(shortcut);
        QCOMPARE(shortcut->display(), QStringLiteral("Ctrl+Alt+K"));
    }

    // Absent is the default; removed is null and stays none; deleting the
    // key brings the default back.
    void preference()
    {
        // A fresh directory keeps the test off the user's settings and makes the key absent at the
        // start.
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        const QString key = QStringLiteral("quickCaptureShortcut");
        QSignalSpy changes(&defaults, &Defaults::changed);
        QCOMPARE(Shortcut::read(defaults), Shortcut::defaultShortcut());

        Shortcut::store(defaults, std::nullopt);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toString(), key);
        // Tells a stored none from an absent key: had store() removed the key, the next read would
        // give the default.
        QVERIFY(defaults.contains(key));
        QCOMPARE(Shortcut::read(defaults), std::nullopt);
        // Written out first, so that a second Defaults on the same path finds the null in the
        // file.
        defaults.sync();
        QCOMPARE(Shortcut::read(Defaults(dir.filePath(QStringLiteral("defaults.ini")))), std::nullopt);

        const Shortcut f5{96, 0, QStringLiteral("F5")};
        Shortcut::store(defaults, f5);
        QCOMPARE(Shortcut::read(defaults), f5);

        defaults.setValue(key, QStringLiteral(R"({"keyCode":97,"modifiers":0,"key":"F6"})"));
        QCOMPARE(Shortcut::read(defaults), made(97, 0, "F6"));
        // A value of the wrong kind reads as none and does not fall back to the default.
        defaults.setValue(key, 42);
        QCOMPARE(Shortcut::read(defaults), std::nullopt);

        defaults.remove(key);
        QCOMPARE(Shortcut::read(defaults), Shortcut::defaultShortcut());
    }

    void placement_data()
    {
        QTest::addColumn<QList<Screen>>("screens");
        QTest::addColumn<int>("primary");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<std::optional<QPoint>>("expected");

        // The second rectangle leaves out a strip of the first: left loses 32 at the top, right 40
        // at the bottom. The expected positions are worked out from the second.
        const Screen laptop{QRect(0, 0, 1440, 900), QRect(0, 0, 1440, 875)};
        const Screen left{QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048)};
        const Screen right{QRect(1920, 0, 2560, 1440), QRect(1920, 0, 2560, 1400)};
        const Screen above{QRect(0, -1080, 1920, 1080), QRect(0, -1080, 1920, 1080)};
        const QSize panel(440, 160);

        // The panel is centred across: (1440 - 440) / 2 = 500. The expected heights fit 28% of the
        // second rectangle below its top, here 0.28 × 875 = 245.
        QTest::newRow("one screen") << QList<Screen>{laptop} << 0 << QPoint(100, 100) << panel
                                    << std::optional(QPoint(500, 245));
        QTest::newRow("pointer on the second screen")
            << QList<Screen>{left, right} << 0 << QPoint(2000, 500) << panel << std::optional(QPoint(2980, 392));
        QTest::newRow("pointer on the second's top-left corner")
            << QList<Screen>{left, right} << 0 << QPoint(1920, 0) << panel << std::optional(QPoint(2980, 392));
        // Column 1919 is the last of left and 1920 the first of right. The primary is the other
        // screen here, so a missed pointer would show. 32 + 0.28 × 1048 = 325.44 gives 325.
        QTest::newRow("pointer on the first's bottom-right corner")
            << QList<Screen>{left, right} << 1 << QPoint(1919, 1079) << panel << std::optional(QPoint(740, 325));
        QTest::newRow("pointer off every screen: the primary")
            << QList<Screen>{left, right} << 1 << QPoint(-50, -50) << panel << std::optional(QPoint(2980, 392));
        // -1080 + 302.4 = -777.6 gives -778; cutting towards zero would give -777.
        QTest::newRow("screen above the first")
            << QList<Screen>{left, above} << 0 << QPoint(10, -1) << panel << std::optional(QPoint(740, -778));
        QTest::newRow("taller panel, odd screen")
            << QList<Screen>{Screen{QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768)}} << 0 << QPoint(5, 5)
            << QSize(440, 203) << std::optional(QPoint(463, 215));
        QTest::newRow("no screen") << QList<Screen>{} << 0 << QPoint(0, 0) << panel << std::optional<QPoint>();
        // With no screen under the pointer and no primary to fall back on, there is no position at
        // all.
        QTest::newRow("pointer off, no primary")
            << QList<Screen>{laptop} << -1 << QPoint(5000, 5000) << panel << std::optional<QPoint>();
    }

    void placement()
    {
        QFETCH(QList<Screen>, screens);
        QFETCH(int, primary);
        QFETCH(QPoint, pointer);
        QFETCH(QSize, size);
        QFETCH(std::optional<QPoint>, expected);
        QCOMPARE(panelplacement::place(screens, primary, pointer, size), expected);
    }
};

// No GUI application is started: key values, settings and rectangles need no display.
QTEST_GUILESS_MAIN(TestQuickShortcut)
#include "tst_app_quick_shortcut.moc"
