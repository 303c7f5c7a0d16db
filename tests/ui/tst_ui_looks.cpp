// What the shared controls look like in each state: the colour tokens of
// chips and buttons, the sizes of chips, avatars and stacks, and the numbers
// of progress displays and text placeholders.
#include "ui/Looks.h"
#include "ui/Phrases.h"

#include <QtTest>

using namespace Qt::StringLiterals;
// Lets a whole set of colour tokens travel in one test column; the rows give the three tokens in
// the braced order of Looks::Colors.
Q_DECLARE_METATYPE(Looks::Colors)

class LooksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipColours_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<Looks::Colors>("colors");
        QTest::newRow("ink on") << u"ink"_s << true << Looks::Colors{u"ink"_s, u"avatarFg"_s, u"ink"_s};
        QTest::newRow("ink off") << u"ink"_s << false << Looks::Colors{u"card"_s, u"ink"_s, u"line"_s};
        QTest::newRow("tint on") << u"tint"_s << true << Looks::Colors{u"tint"_s, u"emberDark"_s, u"tint"_s};
        QTest::newRow("tint off") << u"tint"_s << false << Looks::Colors{u"card"_s, u"secondary"_s, u"line"_s};
        // A selected seg chip has "clear" as its third token, where the selected ink and tint
        // chips repeat their first.
        QTest::newRow("seg on") << u"seg"_s << true << Looks::Colors{u"segOn"_s, u"segOnFg"_s, u"clear"_s};
        QTest::newRow("seg off") << u"seg"_s << false << Looks::Colors{u"clear"_s, u"secondary"_s, u"clear"_s};
    }
    void chipColours()
    {
        QFETCH(QString, style);
        QFETCH(bool, selected);
        QFETCH(Looks::Colors, colors);
        QCOMPARE(Looks::chip(style, selected), colors);
    }

    void captureChipColours()
    {
        // The extra parentheses keep the commas inside the braces from splitting the arguments of
        // the QCOMPARE macro; the rows streamed with << need none.
        QCOMPARE(Looks::luChip(u"standard"_s, true), (Looks::Colors{u"ink"_s, u"onInk"_s, u"clear"_s}));
        QCOMPARE(Looks::luChip(u"when"_s, true), (Looks::Colors{u"tint"_s, u"emberDark"_s, u"clear"_s}));
        // Unselected, both looks are one look.
        QCOMPARE(Looks::luChip(u"when"_s, false), Looks::luChip(u"standard"_s, false));
        // Pins the shared look itself, since the equality above would also hold if both styles
        // changed together.
        QCOMPARE(Looks::luChip(u"standard"_s, false), (Looks::Colors{u"card"_s, u"ink"_s, u"line"_s}));
    }

    void buttonColours()
    {
        QCOMPARE(Looks::button(u"primary"_s), (Looks::Colors{u"ink"_s, u"onInk"_s, u"clear"_s}));
        QCOMPARE(Looks::button(u"ember"_s), (Looks::Colors{u"ember"_s, u"onEmber"_s, u"clear"_s}));
        QCOMPARE(Looks::button(u"secondary"_s), (Looks::Colors{u"card"_s, u"ink"_s, u"line"_s}));
        QCOMPARE(Looks::button(u"ghost"_s), (Looks::Colors{u"clear"_s, u"ink"_s, u"clear"_s}));
        // The flag swaps a filled pill for an outlined one: false gives the tokens of the primary
        // button, true those of the ghost button with "line" as the third.
        QCOMPARE(Looks::pill(false), (Looks::Colors{u"ink"_s, u"onInk"_s, u"clear"_s}));
        QCOMPARE(Looks::pill(true), (Looks::Colors{u"clear"_s, u"ink"_s, u"line"_s}));
        QCOMPARE(Looks::circleButton(true), (Looks::Colors{u"ink"_s, u"onInk"_s, u"clear"_s}));
        // The first two tokens are those of the secondary button, but the third is "clear" instead
        // of "line".
        QCOMPARE(Looks::circleButton(false), (Looks::Colors{u"card"_s, u"ink"_s, u"clear"_s}));
    }

    void chipSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("flex");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("padding");
        QTest::addColumn<QString>("text");
        QTest::newRow("md") << u"md"_s << u"ink"_s << false << false << 40.0 << 16.0 << u"subStrong"_s;
        QTest::newRow("md with icon") << u"md"_s << u"tint"_s << true << false << 40.0 << 14.0 << u"subStrong"_s;
        // The seg style brings md down to a height of 32 and the caption text, yet the padding
        // stays 16, because chipPadding() isn't given the style.
        QTest::newRow("md seg") << u"md"_s << u"seg"_s << false << false << 32.0 << 16.0 << u"captionStrong"_s;
        QTest::newRow("sm") << u"sm"_s << u"ink"_s << false << false << 36.0 << 14.0 << u"captionStrong"_s;
        QTest::newRow("compact") << u"compact"_s << u"ink"_s << false << false << 32.0 << 14.0 << u"captionStrong"_s;
        // Flex wins over the icon: both are set here, and the padding is 4, not the 14 of the icon
        // row.
        QTest::newRow("flex") << u"md"_s << u"ink"_s << true << true << 40.0 << 4.0 << u"subStrong"_s;
    }
    void chipSizes()
    {
        QFETCH(QString, size);
        QFETCH(QString, style);
        QFETCH(bool, icon);
        QFETCH(bool, flex);
        QFETCH(double, height);
        QFETCH(double, padding);
        QFETCH(QString, text);
        QCOMPARE(Looks::chipHeight(size, style), height);
        QCOMPARE(Looks::chipPadding(size, icon, flex), padding);
        QCOMPARE(Looks::chipTextStyle(size, style), text);
    }

    void avatars_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("ring");
        QTest::addColumn<int>("font");
        // Negative spacing makes stacked avatars overlap: at size 28 with −9 the next one starts
        // 19 further on.
        QTest::addColumn<double>("spacing");
        QTest::newRow("20") << 20.0 << 1.5 << 7 << -6.0;
        QTest::newRow("28") << 28.0 << 2.0 << 10 << -9.0;
        QTest::newRow("42") << 42.0 << 3.0 << 15 << -13.0;
        QTest::newRow("25: 9 half away from zero") << 25.0 << 2.0 << 9 << -8.0;
    }
    void avatars()
    {
        QFETCH(double, size);
        QFETCH(double, ring);
        QFETCH(int, font);
        QFETCH(double, spacing);
        QCOMPARE(Looks::avatarRingWidth(size), ring);
        QCOMPARE(Looks::avatarFontSize(size), font);
        QCOMPARE(Looks::stackSpacing(size), spacing);
    }

    void avatarTone()
    {
        // One identifier, one tone, from the identifier alone.
        QCOMPARE(Looks::avatarTone(u"u1"_s), Looks::avatarTone(u"u1"_s));
        // The order must match the indices from Phrases::avatarToneIndex(), and those must stay
        // within 0 to 5, as a plain array has no bounds check.
        const QString tones[] = {u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s};
        // The default QString stands for a missing identifier. 0x811C9DC5 is 2166136261, which
        // leaves 1 when divided by 6, so its tone is "clay".
        for (const QString &id : {u"a"_s, u"maya"_s, u"6f1e-22"_s, QString()})
            QCOMPARE(Looks::avatarTone(id), tones[Phrases::avatarToneIndex(id)]);
        // The empty identifier hashes to the offset basis: 0x811C9DC5 mod 6.
        QCOMPARE(Looks::avatarTone(QString()), tones[0x811C9DC5u % 6]);
    }

    void progress()
    {
        QCOMPARE(Looks::clampedPct(1.7), 1.0);
        QCOMPARE(Looks::clampedPct(-0.2), 0.0);
        // Comparisons with NaN are false, so a plain clamp between 0 and 1 would let it through;
        // it has to be caught separately to come out as 0.
        QCOMPARE(Looks::clampedPct(std::nan("")), 0.0);
        // A total of zero gives 0 rather than the NaN of a floating-point 0 / 0.
        QCOMPARE(Looks::ringFraction(0, 0), 0.0);
        QCOMPARE(Looks::ringFraction(3, 4), 0.75);
        // Not capped, unlike clampedPct(): five of four stays 1.25.
        QCOMPARE(Looks::ringFraction(5, 4), 1.25);
        QCOMPARE(Looks::ringCount(0, 0), u"0/0"_s);
        QCOMPARE(Looks::ringLabel(3, 4), u"3 of 4 done"_s);
        QCOMPARE(Looks::ringLabel(0, 0), u"0 of 0 done"_s);
    }

    void skeletons()
    {
        // A request for no lines still gives one, so the count has a floor of 1.
        QCOMPARE(Looks::skeletonLines(0), 1);
        QCOMPARE(Looks::skeletonLines(3), 3);
        QCOMPARE(Looks::skeletonBarHeight(Lu::Text::body), 14.0);
        QCOMPARE(Looks::skeletonBarHeight(Lu::Text::caption), 10.0);
    }
};

// The checks work on plain values, so this main sets up no application object.
QTEST_APPLESS_MAIN(LooksTest)
#include "tst_ui_looks.moc"
