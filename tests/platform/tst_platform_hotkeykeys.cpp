// The key tables of the quick-capture shortcut: every named key with its
// stored code, name and X keysym; the round trips code → keysym → code and
// code → Qt key → code for every key; the modifiers both ways; and the
// characters that name the other keys.
#include "platform/ShortcutKeys.h"

#include <QSet>
#include <QtTest>

using namespace shortcutkeys;

class TestHotKeyKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namedKeys_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<int>("qtKey");
        const struct
        {
            quint32 code;
            const char *name;
            quint32 keysym;
            int qtKey;
        } rows[] = {
            {49, "Space", 0x20, Qt::Key_Space}, {36, "↩", 0xff0d, Qt::Key_Return},
            {48, "⇥", 0xff09, Qt::Key_Tab},     {117, "⌦", 0xffff, Qt::Key_Delete},
            {123, "←", 0xff51, Qt::Key_Left},   {124, "→", 0xff53, Qt::Key_Right},
            {125, "↓", 0xff54, Qt::Key_Down},   {126, "↑", 0xff52, Qt::Key_Up},
            {115, "↖", 0xff50, Qt::Key_Home},   {119, "↘", 0xff57, Qt::Key_End},
            {116, "⇞", 0xff55, Qt::Key_PageUp}, {121, "⇟", 0xff56, Qt::Key_PageDown},
            {122, "F1", 0xffbe, Qt::Key_F1},    {120, "F2", 0xffbf, Qt::Key_F2},
            {99, "F3", 0xffc0, Qt::Key_F3},     {118, "F4", 0xffc1, Qt::Key_F4},
            {96, "F5", 0xffc2, Qt::Key_F5},     {97, "F6", 0xffc3, Qt::Key_F6},
            {98, "F7", 0xffc4, Qt::Key_F7},     {100, "F8", 0xffc5, Qt::Key_F8},
            {101, "F9", 0xffc6, Qt::Key_F9},    {109, "F10", 0xffc7, Qt::Key_F10},
            {103, "F11", 0xffc8, Qt::Key_F11},  {111, "F12", 0xffc9, Qt::Key_F12},
            {105, "F13", 0xffca, Qt::Key_F13},  {107, "F14", 0xffcb, Qt::Key_F14},
            {113, "F15", 0xffcc, Qt::Key_F15},  {106, "F16", 0xffcd, Qt::Key_F16},
            {64, "F17", 0xffce, Qt::Key_F17},   {79, "F18", 0xffcf, Qt::Key_F18},
            {80, "F19", 0xffd0, Qt::Key_F19},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.code << QString::fromUtf8(row.name) << row.keysym << row.qtKey;
    }

    void namedKeys()
    {
        QFETCH(quint32, code);
        QFETCH(QString, name);
        QFETCH(quint32, keysym);
        QFETCH(int, qtKey);
        QCOMPARE(tableName(code), name);
        QCOMPARE(keysymOf(code), keysym);
        QCOMPARE(codeOfKeysym(keysym), code);
        QCOMPARE(codeOfQtKey(qtKey), code);
    }

    void tableHasThirtyOneNamesAndUniqueKeys()
    {
        QSet<quint32> codes;
        QSet<quint32> keysyms;
        int named = 0;
        for (const Key &key : keys()) {
            QVERIFY2(!codes.contains(key.code), qPrintable(QString::number(key.code)));
            QVERIFY2(!keysyms.contains(key.keysym), qPrintable(QString::number(key.keysym, 16)));
            codes.insert(key.code);
            keysyms.insert(key.keysym);
            named += key.name ? 1 : 0;
        }
        QCOMPARE(named, 31);
    }

    // Every key of the table goes to its keysym and back, and (but the
    // keypad's, which Qt reports as the main keys) to its Qt key and back.
    void roundTrips()
    {
        for (const Key &key : keys()) {
            const QByteArray what = QByteArray::number(key.code);
            QCOMPARE(keysymOf(key.code), key.keysym);
            QVERIFY2(codeOfKeysym(key.keysym) == key.code, what.constData());
            const bool keypad = key.keysym >= 0xff80 && key.keysym <= 0xffbd;
            if (!keypad && key.name == nullptr && key.keysym < 0x100) {
                // Characters: the Qt key is the upper-case character.
                const int qtKey = QChar(char16_t(key.keysym)).toUpper().unicode();
                QVERIFY2(codeOfQtKey(qtKey) == key.code, what.constData());
            }
        }
    }

    void lettersAndCharacters_data()
    {
        QTest::addColumn<quint32>("keysym");
        QTest::addColumn<std::optional<quint32>>("code");
        QTest::addColumn<QString>("character");
        QTest::newRow("k") << quint32('k') << std::optional<quint32>(40) << QStringLiteral("K");
        QTest::newRow("K (shifted keysym)") << quint32('K') << std::optional<quint32>(40) << QStringLiteral("K");
        QTest::newRow("7") << quint32('7') << std::optional<quint32>(26) << QStringLiteral("7");
        QTest::newRow("minus") << quint32('-') << std::optional<quint32>(27) << QStringLiteral("-");
        QTest::newRow("KP_Enter is Return") << quint32(0xff8d) << std::optional<quint32>(36) << QString();
        QTest::newRow("KP_Add") << quint32(0xffab) << std::optional<quint32>(69) << QStringLiteral("+");
        QTest::newRow("odiaeresis: no key here") << quint32(0xf6) << std::optional<quint32>() << QStringLiteral("Ö");
        QTest::newRow("Cyrillic ya (Unicode keysym)")
            << quint32(0x100044f) << std::optional<quint32>() << QStringLiteral("Я");
        QTest::newRow("F5 types nothing") << quint32(0xffc2) << std::optional<quint32>(96) << QString();
        QTest::newRow("space types nothing to name") << quint32(0x20) << std::optional<quint32>(49) << QString();
    }

    void lettersAndCharacters()
    {
        QFETCH(quint32, keysym);
        QFETCH(std::optional<quint32>, code);
        QFETCH(QString, character);
        QCOMPARE(codeOfKeysym(keysym), code);
        QCOMPARE(characterOf(keysym), character);
    }

    void modifiers_data()
    {
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<quint16>("x");
        QTest::addColumn<int>("qt");
        QTest::newRow("none") << quint64(0) << quint16(0) << int(Qt::NoModifier);
        QTest::newRow("command is Ctrl") << commandBit << xControl << int(Qt::ControlModifier);
        QTest::newRow("option is Alt") << optionBit << xMod1 << int(Qt::AltModifier);
        QTest::newRow("control is Super") << controlBit << xMod4 << int(Qt::MetaModifier);
        QTest::newRow("shift") << shiftBit << xShift << int(Qt::ShiftModifier);
        QTest::newRow("default: command and option")
            << quint64(0x180000) << quint16(xControl | xMod1) << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("all four") << modifierMask << quint16(xControl | xMod1 | xMod4 | xShift)
                                  << int(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier);
    }

    void modifiers()
    {
        QFETCH(quint64, bits);
        QFETCH(quint16, x);
        QFETCH(int, qt);
        QCOMPARE(xModifiers(bits), x);
        QCOMPARE(bitsOfX(x), bits);
        QCOMPARE(int(qtModifiers(bits)), qt);
        QCOMPARE(bitsOfQt(Qt::KeyboardModifiers(qt)), bits);
        // Other bits (caps lock 0x10000, the function key 0x800000) and
        // other X states (Lock, NumLock) change nothing.
        QCOMPARE(xModifiers(bits | 0x10000 | 0x800000), x);
        QCOMPARE(bitsOfX(x | xLock | xMod2), bits);
        QCOMPARE(bitsOfQt(Qt::KeyboardModifiers(qt) | Qt::KeypadModifier), bits);
    }

    // The combination in the trigger form desktops share (the portal's
    // preferred trigger): xkbcommon names, modifiers first.
    void trigger_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("default") << 40u << quint64(0x180000) << QStringLiteral("CTRL+ALT+k");
        QTest::newRow("F5 alone") << 96u << quint64(0) << QStringLiteral("F5");
        QTest::newRow("shift F5") << 96u << quint64(0x20000) << QStringLiteral("SHIFT+F5");
        QTest::newRow("F19") << 80u << quint64(0) << QStringLiteral("F19");
        QTest::newRow("all four") << 40u << quint64(0x1E0000) << QStringLiteral("CTRL+ALT+LOGO+SHIFT+k");
        QTest::newRow("other bits ignored") << 40u << quint64(0x110000) << QStringLiteral("CTRL+k");
        QTest::newRow("space") << 49u << quint64(0xC0000) << QStringLiteral("ALT+LOGO+space");
        QTest::newRow("digit") << 26u << quint64(0x120000) << QStringLiteral("CTRL+SHIFT+7");
        QTest::newRow("punctuation") << 24u << quint64(0x100000) << QStringLiteral("CTRL+equal");
        QTest::newRow("page up") << 116u << quint64(0x100000) << QStringLiteral("CTRL+Prior");
        QTest::newRow("keypad") << 67u << quint64(0x80000) << QStringLiteral("ALT+KP_Multiply");
        QTest::newRow("unknown key") << 200u << quint64(0x100000) << QString();
    }

    void trigger()
    {
        QFETCH(quint32, code);
        QFETCH(quint64, bits);
        QFETCH(QString, trigger);
        QCOMPARE(triggerOf(code, bits), trigger);
    }

    void everyKeyHasATriggerName()
    {
        static const QRegularExpression keysymName(QStringLiteral("^CTRL\\+[A-Za-z0-9_]+$"));
        QSet<QString> names;
        for (const Key &key : keys()) {
            const QString trigger = triggerOf(key.code, commandBit);
            QVERIFY2(keysymName.match(trigger).hasMatch(), qPrintable(QString::number(key.code) + u' ' + trigger));
            names.insert(trigger);
        }
        QCOMPARE(names.size(), qsizetype(keys().size()));
    }
};

QTEST_GUILESS_MAIN(TestHotKeyKeys)
#include "tst_platform_hotkeykeys.moc"
