// The sign-in screen's rules without a screen: cleaning the typed address
// and code, the service's web pages, the hot key's text, and the two marks.
#include "app/signin/Marks.h"
#include "app/preferences/Shortcut.h"
#include "app/signin/SignInRules.h"
#include "services/Defaults.h"

#include "ImageChecks.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

// Most rules are fed from tables, and a row often runs through two calls in a chain, such as
// normalising an address and then judging the result. Only shortcuts() needs storage and only
// theGoogleMark() paints, and both make what they need afresh.
class TestSignInRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("ok");
        QTest::newRow("capitals and spaces") << "  Ada@Example.COM "
                                             << "ada@example.com" << true;
        // The no-break space U+00A0 and the em space U+2003 are trimmed like the tab, so an
        // address pasted with them still works.
        QTest::newRow("tabs and no-break spaces") << "\t\u00a0ada@example.com\u2003"
                                                  << "ada@example.com" << true;
        // Trimming takes off spaces and tabs but not line breaks, so QString::trimmed(), which
        // removes both, would fail this row. The address still passes, since the judgement does
        // not object to the breaks.
        QTest::newRow("line breaks stay") << "\nada@example.com\n"
                                          << "\nada@example.com\n"
                                          << true;
        QTest::newRow("only spaces") << "   "
                                     << "" << false;
        QTest::newRow("dot, no at") << "ada.example.com"
                                    << "ada.example.com" << false;
        QTest::newRow("at, no dot") << "ada@example"
                                    << "ada@example" << false;
        // The test of an address is loose: it wants an "@" and a dot but not in a given order, so
        // the dot in a.b is enough although localhost has none.
        QTest::newRow("dot before at counts") << "a.b@localhost"
                                              << "a.b@localhost" << true;
    }
    void addresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(bool, ok);
        QCOMPARE(signin::normaliseEmail(typed), sent);
        QCOMPARE(signin::looksLikeEmail(signin::normaliseEmail(typed)), ok);
    }

    // field is the text after cleanCode(), and wire is what codeForService() makes of it. The two
    // differ only in rows whose digits are not ASCII.
    void codes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("wire");
        QTest::newRow("a letter between digits") << "12a3"
                                                 << "123"
                                                 << "123";
        QTest::newRow("two groups with a space") << "123 456"
                                                 << "123456"
                                                 << "123456";
        QTest::newRow("a dash") << "123-456"
                                << "123456"
                                << "123456";
        QTest::newRow("eight digits keep six") << "12345678"
                                               << "123456"
                                               << "123456";
        // The field keeps the digits as they were typed, and only the wire form turns them into
        // ASCII by value: U+0661 is 1, U+0662 is 2, and so on to 6.
        QTest::newRow("Arabic-Indic digits") << "\u0661\u0662\u0663\u0664\u0665\u0666"
                                             << "\u0661\u0662\u0663\u0664\u0665\u0666"
                                             << "123456";
        QTest::newRow("fullwidth digits") << "\uff11\uff12\uff13"
                                          << "\uff11\uff12\uff13"
                                          << "123";
        // The limit of six applies to these digits too: seven are typed, the last is dropped, and
        // the remaining six are converted.
        QTest::newRow("Devanagari beyond six") << "\u0967\u0968\u0969\u096a\u096b\u096c\u096d"
                                               << "\u0967\u0968\u0969\u096a\u096b\u096c"
                                               << "123456";
        // One half, Roman numeral eight and superscript two are numbers in Unicode but not decimal
        // digits. They survive the cleaning, and having no decimal value to convert to, they reach
        // the wire unchanged.
        QTest::newRow("other numbers are numbers") << "\u00bd\u2167\u00b2"
                                                   << "\u00bd\u2167\u00b2"
                                                   << "\u00bd\u2167\u00b2";
        // U+1D7D8 is a double-struck zero that takes two UTF-16 units in a QString, so code that
        // walks QChar by QChar would lose or split it. The escape takes exactly eight hex digits,
        // which makes the final 2 a character of its own: 1, zero, 2 gives 102.
        QTest::newRow("a digit outside the BMP")
            << QString::fromUcs4(U"1\U0001D7D82") << QString::fromUcs4(U"1\U0001D7D82") << "102";
        QTest::newRow("no digits") << "abc"
                                   << ""
                                   << "";
    }
    void codes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, wire);
        QCOMPARE(signin::cleanCode(typed), field);
        QCOMPARE(signin::codeForService(signin::cleanCode(typed)), wire);
    }

    void webPages_data()
    {
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QString>("origin");
        QTest::newRow("built in") << QJsonObject() << "https://lurra.app";
        QTest::newRow("configured") << QJsonObject{{"LurraWebDomain", "web.example.org"}} << "https://web.example.org";
        QTest::newRow("not a host") << QJsonObject{{"LurraWebDomain", "evil.example/x?"}} << "https://lurra.app";
        QTest::newRow("with user info") << QJsonObject{{"LurraWebDomain", "a@b.c"}} << "https://lurra.app";
        QTest::newRow("not text") << QJsonObject{{"LurraWebDomain", 3}} << "https://lurra.app";
    }
    void webPages()
    {
        QFETCH(QJsonObject, info);
        QFETCH(QString, origin);
        QCOMPARE(signin::webOrigin(info), QUrl(origin));
        QCOMPARE(signin::webPage(signin::webOrigin(info), QStringLiteral("connect/apple")),
                 QUrl(origin + QStringLiteral("/connect/apple")));
    }

    void shortcuts_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<std::optional<QString>>("text");
        using T = std::optional<QString>;
        // Nothing stored gives the default, whereas a stored null further down gives no text at
        // all: the shortcut was removed.
        QTest::newRow("nothing stored") << QVariant() << T("Ctrl+Alt+K");
        // The modifiers are bits, and the rows show which: 1048576 alone gives Ctrl, so the
        // remaining 524288 of 1572864 is Alt. In the same way 1179648 leaves 131072 for Shift, and
        // 393216 less that leaves 262144 for Super.
        QTest::newRow("the default written out")
            << QVariant(QByteArray(R"({"keyCode":40,"modifiers":1572864,"key":"K"})")) << T("Ctrl+Alt+K");
        QTest::newRow("shift command S") << QVariant(QByteArray(R"({"keyCode":1,"modifiers":1179648,"key":"S"})"))
                                         << T("Ctrl+Shift+S");
        QTest::newRow("control shift F5")
            << QVariant(QByteArray(R"({"keyCode":96,"modifiers":393216,"key":"F5"})")) << T("Super+Shift+F5");
        QTest::newRow("no modifiers") << QVariant(QByteArray(R"({"keyCode":96,"modifiers":0,"key":"F5"})")) << T("F5");
        // 1638400 is the 1572864 of the default plus 65536, a bit that adds nothing to the text.
        // The unknown member extra does no harm either.
        QTest::newRow("other bits ignored")
            << QVariant(QByteArray(R"({"keyCode":40,"modifiers":1638400,"key":"K","extra":1})")) << T("Ctrl+Alt+K");
        QTest::newRow("stored as text") << QVariant(QStringLiteral(R"({"keyCode":40,"modifiers":1048576,"key":"K"})"))
                                        << T("Ctrl+K");
        QTest::newRow("removed (null)") << QVariant(QByteArray("null")) << T();
        QTest::newRow("not JSON") << QVariant(QByteArray("{keyCode")) << T();
        QTest::newRow("a member missing") << QVariant(QByteArray(R"({"keyCode":40,"key":"K"})")) << T();
        // A number of the wrong sort voids the whole shortcut, here a negative key code and in the
        // next row a fractional modifier value; neither is rounded or replaced by the default.
        QTest::newRow("negative key code") << QVariant(QByteArray(R"({"keyCode":-1,"modifiers":0,"key":"K"})")) << T();
        QTest::newRow("fractional modifiers")
            << QVariant(QByteArray(R"({"keyCode":4,"modifiers":0.5,"key":"K"})")) << T();
        QTest::newRow("two values") << QVariant(QByteArray("null],[null")) << T();
        QTest::newRow("a number") << QVariant(7) << T();
    }
    void shortcuts()
    {
        QFETCH(QVariant, stored);
        QFETCH(std::optional<QString>, text);
        QTemporaryDir dir;
        Defaults defaults(dir.filePath(QStringLiteral("prefs.ini")));
        // An invalid QVariant writes nothing, so the key is really absent and the default applies.
        // The folder is new for each row, so no earlier value can be found in it.
        if (stored.isValid())
            defaults.setValue(QString::fromLatin1(Shortcut::defaultsKey), stored);
        QCOMPARE(Shortcut::text(defaults), text);
    }

    // The ring's colours sit where the angles put them, the bar runs from the
    // centre to the right edge, and a wide frame draws in its leading square.
    void theGoogleMark()
    {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels, and the alpha checks below need a clear
        // background.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before any pixel is read.
            QPainter painter(&image);
            marks::paintGoogle(painter, image.size());
        }
        const double s = 100;
        const QPointF c(s / 2, s / 2);
        // The radius is 0.4 * 0.88 * 100 = 35.2 pixels from the centre at (50, 50), where s is the
        // frame's height, the shorter side.
        const double mid = 0.4 * 0.88 * s; // the middle of the ring
        // Image rows count downwards, so angles run clockwise from the right: 95 degrees lies
        // below the centre and 257 above it. At 10 degrees the point is 50 + 34.7 across and 50 +
        // 6.1 down, cut to pixel (84, 56).
        auto at = [&](double degrees) {
            const double a = qDegreesToRadians(degrees);
            return image.pixel(QPoint(int(c.x() + mid * std::cos(a)), int(c.y() + mid * std::sin(a))));
        };
        using ImageChecks::near;
        QVERIFY(near(at(257), QColor::fromRgbF(0.92f, 0.26f, 0.21f).rgb(), 4)); // upper half: red
        QVERIFY(near(at(172), QColor::fromRgbF(0.98f, 0.74f, 0.02f).rgb(), 4)); // left: yellow
        QVERIFY(near(at(95), QColor::fromRgbF(0.20f, 0.66f, 0.33f).rgb(), 4)); // lower half: green
        QVERIFY(near(at(10), QColor::fromRgbF(0.26f, 0.52f, 0.96f).rgb(), 4)); // right: blue
        QCOMPARE(qAlpha(at(325)), 0); // the opening between blue and red
        QVERIFY(near(image.pixel(70, 50), QColor::fromRgbF(0.26f, 0.52f, 0.96f).rgb(), 4)); // the bar
        QCOMPARE(qAlpha(image.pixel(40, 50)), 0); // the bar starts at the centre
        QCOMPARE(qAlpha(image.pixel(60, 36)), 0); // the hole above the bar
        // The right half must stay clear pixel by pixel: a mark centred in the 200 by 100 frame
        // would reach x = 150, and a stretched one would reach the far edge.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 100; x < image.width(); ++x)
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestSignInRules)
#include "tst_app_signin_rules.moc"
