// Token values, tone names, text-style metrics and the design fonts.
#include "design/Lu.h"
#include "design/LurraFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Pins the design tokens to literal values, so that a changed colour, tone, shadow, radius, spring
// or text style fails here, then checks that the design fonts load and are really the faces drawn.
// Where a slot has a partner ending in _data, QtTest runs it once per row of that table, and
// columns are fetched by name, so both must spell them alike. The token slots only read constants;
// the slots that need loaded fonts change the process-wide font database and call registerFonts
// themselves, so each can run alone. The metatype declarations let these types travel in a
// QVariant, as the TypeStyle column requires.
Q_DECLARE_METATYPE(LuColor)
Q_DECLARE_METATYPE(RGBA)
Q_DECLARE_METATYPE(TypeStyle)

class TestTokens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Expected channels are the byte over 255, rounded to four decimals: 0x1B is 27, and 27 / 255
    // = 0.10588 becomes 0.1059.
    void channelRounding_data()
    {
        QTest::addColumn<uint>("rgb");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::newRow("ink") << 0x1B1917u << 0.1059 << 0.098 << 0.0902;
        QTest::newRow("ember") << 0xF0552Bu << 0.9412 << 0.3333 << 0.1686;
        QTest::newRow("black") << 0x000000u << 0.0 << 0.0 << 0.0;
        QTest::newRow("white") << 0xFFFFFFu << 1.0 << 1.0 << 1.0;
    }
    void channelRounding()
    {
        QFETCH(uint, rgb);
        const RGBA c = RGBA::hex(rgb);
        // QTEST compares doubles with a relative tolerance of about 1e-12, so an unrounded
        // 0.105882 would fail against 0.1059. Against 0.0 only an exact zero passes.
        QTEST(c.r, "r");
        QTEST(c.g, "g");
        QTEST(c.b, "b");
    }

    // Each row holds one token in both appearances. The hex strings carry no alpha, which is why
    // it has columns of its own.
    void colors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("light");
        QTest::addColumn<double>("lightAlpha");
        QTest::addColumn<QString>("dark");
        QTest::addColumn<double>("darkAlpha");
        QTest::newRow("paper") << "paper"
                               << "#ffffff" << 1.0 << "#161412" << 1.0;
        QTest::newRow("ink flips") << "ink"
                                   << "#1b1917" << 1.0 << "#f3f0ea" << 1.0;
        QTest::newRow("edge invisible in dark") << "edge"
                                                << "#1b1917" << 0.07 << "#000000" << 0.0;
        QTest::newRow("emberDark") << "emberDark"
                                   << "#c8431c" << 1.0 << "#ff8a63" << 1.0;
        QTest::newRow("onEmber stays") << "onEmber"
                                       << "#1b1917" << 1.0 << "#1b1917" << 1.0;
        QTest::newRow("zibInk stays") << "zibInk"
                                      << "#1b1917" << 1.0 << "#1b1917" << 1.0;
        QTest::newRow("glass") << "glass"
                               << "#ffffff" << 0.82 << "#242120" << 0.85;
        QTest::newRow("mute") << "mute"
                              << "#1b1917" << 0.45 << "#f3f0ea" << 0.45;
        QTest::newRow("segOnFg") << "segOnFg"
                                 << "#1b1917" << 1.0 << "#242120" << 1.0;
        QTest::newRow("zibEmber last") << "zibEmber"
                                       << "#f0552b" << 1.0 << "#f0552b" << 1.0;
    }
    void colors()
    {
        QFETCH(QString, name);
        QFETCH(QString, light);
        QFETCH(double, lightAlpha);
        QFETCH(QString, dark);
        QFETCH(double, darkAlpha);
        // The lookup result is checked before it is dereferenced, so a misspelt or removed token
        // fails its row instead of crashing the run.
        const auto token = Lu::Colors::byName(name);
        QVERIFY(token);
        // Going back to eight bits must undo the four-decimal rounding: 0.1059 * 255 = 27.0045,
        // which is 1b again.
        QCOMPARE(token->color(false).name(), light);
        QCOMPARE(token->light.a, lightAlpha);
        QCOMPARE(token->color(true).name(), dark);
        QCOMPARE(token->dark.a, darkAlpha);
    }

    void colorTable()
    {
        const auto all = Lu::Colors::all();
        // Adding or removing a token means changing this count, and the first and last names below
        // fix the ends of the table's order.
        QCOMPARE(all.size(), std::size_t(38));
        QCOMPARE(QLatin1String(all.front().name), QLatin1String("paper"));
        QCOMPARE(QLatin1String(all.back().name), QLatin1String("zibEmber"));
        // Lookup is case-sensitive: "ink" is a token, "Ink" is not.
        QVERIFY(!Lu::Colors::byName(u"Ink"));
        // Tokens that share values stay separate tokens with equal values.
        QCOMPARE(Lu::Colors::card, Lu::Colors::knob);
        QCOMPARE(Lu::Colors::lineSoft, Lu::Colors::track);
    }

    void tones_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("aLight");
        QTest::addColumn<QString>("aDark");
        QTest::addColumn<QString>("bLight");
        QTest::addColumn<QString>("bDark");
        QTest::newRow("sage") << "sage"
                              << "#dce3d8"
                              << "#3a423a"
                              << "#d3dcce"
                              << "#333a33";
        QTest::newRow("blush") << "blush"
                               << "#eeddd9"
                               << "#4a3a38"
                               << "#e6d1cc"
                               << "#423331";
        QTest::newRow("olive") << "olive"
                               << "#e0e1d0"
                               << "#40412f"
                               << "#d6d7c4"
                               << "#393a2a";
    }
    // Goes from name to tone and back before looking at colours, so the two mappings cannot drift
    // apart for these rows. A tone is a pair of colours, a and b, each with a light and a dark
    // value.
    void tones()
    {
        QFETCH(QString, name);
        const auto tone = Lu::toneFromName(name);
        QVERIFY(tone);
        QCOMPARE(Lu::toneName(*tone), name);
        const ToneColors c = Lu::colors(*tone);
        QTEST(c.a.color(false).name(), "aLight");
        QTEST(c.a.color(true).name(), "aDark");
        QTEST(c.b.color(false).name(), "bLight");
        QTEST(c.b.color(true).name(), "bDark");
    }

    // Only the exact lower-case name is accepted. Nothing is trimmed or case-folded, and an
    // unknown or empty text gives no value rather than a default tone.
    void toneNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("exact") << "sage" << true;
        QTest::newRow("capital") << "Sage" << false;
        QTest::newRow("leading space") << " sage" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unknown") << "teal" << false;
    }
    void toneNames()
    {
        QFETCH(QString, text);
        QTEST(Lu::toneFromName(text).has_value(), "valid");
    }

    // Fixes the sequence as well as the set, so reordering the tones fails even if every name
    // survives.
    void toneOrder()
    {
        QStringList names;
        for (Lu::Tone t : Lu::allTones)
            names << Lu::toneName(t);
        QCOMPARE(names, QStringList({"sage", "clay", "sand", "blush", "slate", "olive"}));
    }

    void shadows()
    {
        using namespace Lu::Shadow;
        QCOMPARE(all().size(), std::size_t(12));
        // An empty layer list is a valid shadow for one appearance: none has no layers at all,
        // while bubble has them in dark only.
        QVERIFY(none.light.empty() && none.dark.empty());
        QVERIFY(bubble.light.empty());
        QCOMPARE(bubble.dark.size(), std::size_t(2));
        // The ring opens the light list and never appears in dark.
        for (const LuShadow *s : {&card, &soft, &circle, &floating, &lift, &seg}) {
            // front() needs a non-empty list, so this loop takes only shadows that have light
            // layers; bubble and none must stay out of it.
            QVERIFY(s->light.front().isRing());
            for (const ShadowLayer &l : s->dark)
                QVERIFY(!l.isRing());
        }
        // The inner parentheses keep the commas of the braced initialiser from being read as
        // separate macro arguments.
        QCOMPARE(card.light[2], (ShadowLayer{0, 8, 24, 0, RGBA::hex(0x1B1917, 0.06)}));
        QCOMPARE(lift.dark[1].y, -14.0);
        QCOMPARE(seg.dark[0].color.a, 0.4);
        QCOMPARE(glow.dark, glow.light);
        QCOMPARE(emberCta.light[0], (ShadowLayer{0, 10, 28, 0, RGBA::hex(0xF0552B, 0.3)}));
        // The lookup name is "float", but the constant is called floating because float is a C++
        // keyword. Comparing addresses shows that the lookup returns the constant itself and not a
        // copy.
        QCOMPARE(byName(u"float"), &floating);
        // Equality compares lengths, then every layer in order.
        QVERIFY(!(soft == card));
        LuShadow copy = card;
        QCOMPARE(copy, card);
        // Dropping one dark layer leaves the light list equal, so this inequality can only come
        // from the dark lists.
        copy.dark.pop_back();
        QVERIFY(!(copy == card));
    }

    void radiiAndSpacing()
    {
        QCOMPARE(Lu::Radius::sm, 12.0);
        QCOMPARE(Lu::Radius::sheet, 28.0);
        QCOMPARE(Lu::Radius::pill, 999.0);
        QCOMPARE(Lu::Space::s1, 4.0);
        QCOMPARE(Lu::Space::s7, 32.0);
        QCOMPARE(Lu::Space::s8, 40.0);
    }

    void motion()
    {
        QCOMPARE(Lu::Motion::ease, (std::array<double, 4>{0.2, 0.8, 0.2, 1.0}));
        QCOMPARE(Lu::Motion::spring, (SpringSpec{0.9, 180, 18}));
        QCOMPARE(Lu::Motion::springSoft, (SpringSpec{1, 140, 22}));
        QCOMPARE(Lu::Motion::springBouncy, (SpringSpec{0.8, 200, 12}));
    }

    // The spacing column is the extra gap between lines, which stops at zero: display expects 0.0
    // and not a negative gap.
    void textStyles_data()
    {
        QTest::addColumn<TypeStyle>("style");
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("lineSpacing");
        QTest::addColumn<bool>("uppercase");
        QTest::newRow("display never negative") << Lu::Text::display << 700 << 34.0 << 0.0 << false;
        QTest::newRow("title") << Lu::Text::title << 700 << 20.0 << 1.0 << false;
        QTest::newRow("body") << Lu::Text::body << 400 << 17.0 << 4.1 << false;
        QTest::newRow("bodyStrong") << Lu::Text::bodyStrong << 600 << 17.0 << 1.6 << false;
        QTest::newRow("caption") << Lu::Text::caption << 400 << 13.0 << 1.4 << false;
        QTest::newRow("eyebrow") << Lu::Text::eyebrow << 600 << 11.0 << 0.8 << true;
    }
    void textStyles()
    {
        QFETCH(TypeStyle, style);
        QTEST(style.weight, "weight");
        QTEST(style.size, "size");
        QFETCH(double, lineSpacing);
        // An absolute tolerance is used because the spacing may be zero, where QCOMPARE's relative
        // one would demand an exact match.
        QVERIFY(qAbs(style.lineSpacing() - lineSpacing) < 1e-9);
        QTEST(style.uppercase, "uppercase");
        // The distance between lines never falls below 1.2 times the size. For body, at size 17,
        // that floor is 20.4, and a smaller line height would not pull the lines closer.
        QVERIFY(qAbs(style.linePitch() - std::max(style.lineHeight, 1.2 * style.size)) < 1e-9);
    }

    // A NaN line height must not spread into layout. The style is a local copy, so the shared body
    // token keeps its value.
    void notANumberSpacesNothing()
    {
        TypeStyle s = Lu::Text::body;
        s.lineHeight = std::numeric_limits<double>::quiet_NaN();
        QCOMPARE(s.lineSpacing(), 0.0);
    }

    // The rows sit on both sides of each switch point. The limits lie halfway between the faces at
    // 400, 500, 600 and 700 and belong to the heavier one: 449 gives Normal, 450 gives Medium.
    // Weights beyond the ends take the nearest face.
    void faceWeights_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("face");
        QTest::newRow("0") << 0 << int(QFont::Normal);
        QTest::newRow("449") << 449 << int(QFont::Normal);
        QTest::newRow("450") << 450 << int(QFont::Medium);
        QTest::newRow("549") << 549 << int(QFont::Medium);
        QTest::newRow("550") << 550 << int(QFont::DemiBold);
        QTest::newRow("649") << 649 << int(QFont::DemiBold);
        QTest::newRow("650") << 650 << int(QFont::Bold);
        QTest::newRow("1000") << 1000 << int(QFont::Bold);
    }
    void faceWeights()
    {
        QFETCH(int, weight);
        QTEST(int(LurraFonts::faceWeight(weight)), "face");
    }

    void fontsLoad()
    {
        LurraFonts::registerFonts();
        QVERIFY(LurraFonts::registered());
        QVERIFY(QFontDatabase::families().contains(LurraFonts::family()));
        // Having the family is not enough: a weight whose file failed to load would be missing
        // from the style list, which is printed on failure.
        const QStringList styles = QFontDatabase::styles(LurraFonts::family());
        for (const char *style : {"Regular", "Medium", "SemiBold", "Bold"})
            QVERIFY2(styles.contains(QLatin1String(style)), qPrintable(styles.join(u',')));
        // A second call registers nothing more.
        const QStringList families = QFontDatabase::families();
        LurraFonts::registerFonts();
        QCOMPARE(QFontDatabase::families(), families);
    }

    void fontFaces_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("style");
        QTest::newRow("400") << 400 << "Regular";
        QTest::newRow("500") << 500 << "Medium";
        QTest::newRow("600") << 600 << "SemiBold";
        QTest::newRow("700") << 700 << "Bold";
    }
    void fontFaces()
    {
        LurraFonts::registerFonts();
        QFETCH(int, weight);
        const QFont font = LurraFonts::font(weight, 17);
        // QFontInfo describes the font that was actually matched, not the one requested, so a
        // silent fall back to a system font shows up here.
        const QFontInfo info(font);
        QCOMPARE(info.family(), LurraFonts::family());
        QTEST(info.styleName(), "style");
        // The second argument of font is a size in pixels, not points.
        QCOMPARE(info.pixelSize(), 17);
    }

    void textRendersInDesignFace()
    {
        // The same text drawn in Bold and in Regular differs: the faces are real.
        LurraFonts::registerFonts();
        auto render = [](const QFont &font) {
            QImage img(200, 40, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised memory. Without the fill, two images could differ
            // through leftover bytes and the comparison below would prove nothing.
            img.fill(Qt::white);
            QPainter p(&img);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, 0, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Saved for later"));
            return img;
        };
        const TypeStyle title = Lu::Text::title;
        const TypeStyle body = Lu::Text::body;
        // Both use 17 pixels rather than their styles' own sizes, so weight is the only thing that
        // can make the images differ.
        QVERIFY(render(LurraFonts::font(title.weight, 17)) != render(LurraFonts::font(body.weight, 17)));
        // A run's font carries the style's tracking.
        QCOMPARE(LurraFonts::font(Lu::Text::display).letterSpacingType(), QFont::AbsoluteSpacing);
        // Display is tracked tighter by 0.6 pixels. QFont stores spacing in steps of 1/64, so the
        // value read back is slightly off, hence the 0.02 margin.
        QVERIFY(qAbs(LurraFonts::font(Lu::Text::display).letterSpacing() + 0.6) < 0.02);
        // Eyebrow is marked uppercase, yet its font stays MixedCase: code that draws with this
        // font has to apply the capitals itself.
        QCOMPARE(LurraFonts::font(Lu::Text::eyebrow).capitalization(), QFont::MixedCase);
        QFontMetricsF metrics(LurraFonts::font(body.weight, body.size));
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("Saved")) > 0);
    }
};

// Fonts and the font database need a QGuiApplication, which QTEST_MAIN creates when Qt Gui is
// linked in.
QTEST_MAIN(TestTokens)
#include "tst_design_tokens.moc"
