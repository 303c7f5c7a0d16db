// The capture form's note (cut at 80 user-perceived characters, counter from
// 60), its chip rows and what a tap writes, and the save preview's picture,
// tone, title and source line.
#include "api/Project.h"
#include "api/Save.h"
#include "ui/CaptureRules.h"
#include "ui/Graphemes.h"
#include "ui/SavePicture.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using OptString = std::optional<QString>;
using OptInt = std::optional<int>;
using OptUrl = std::optional<QUrl>;
using OptSave = std::optional<Save>;
// Checks the capture form's rules as plain functions, comparing the result for given inputs with
// an expected value. Table-driven slots take their rows from the data slot of the same name, while
// the chip, tone and title checks list their cases inline. Absent values travel as std::optional,
// so an empty optional and an empty string remain different answers, and these declarations let
// such optionals serve as table columns. The helpers build repeated text and minimal saves, and no
// state passes from one check to the next.
Q_DECLARE_METATYPE(OptString)
Q_DECLARE_METATYPE(OptInt)
Q_DECLARE_METATYPE(OptUrl)
Q_DECLARE_METATYPE(OptSave)

namespace {

// Three emoji and two zero-width joiners take eight UTF-16 units, so counting units or code points
// would give 8 or 5 instead of 1.
const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one emoji of five code points
// Regional indicators pair up from the left, so two flags in a row count as two and a cut must not
// part a pair.
const QString flag = u"\U0001F1F3\U0001F1FF"_s; // two regional indicators
const QString thumbs = u"\U0001F44D\U0001F3FD"_s; // with a skin tone
const QString eAcute = u"e\u0301"_s; // e and a combining acute
const QString stacked = u"a\u0308\u0323\u0301"_s; // three marks on one letter

// Repeats whole strings, so n counts user-perceived characters when s is one of them:
// times(family, 80) is 80 characters but 640 code units.
QString times(const QString &s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Passing {} for url or imageUrl leaves it absent. The image record stays unset, so a case that
// needs one adds it afterwards.
Save save(const QString &app, const OptString &url, const OptString &imageUrl = {}, const QString &tone = u"sage"_s)
{
    Save s;
    s.id = u"s1"_s;
    s.title = u"Linen chair"_s;
    s.source.app = app;
    s.url = url;
    s.imageUrl = imageUrl;
    s.tone = tone;
    return s;
}

} // namespace

// Qt Test pairs each table-driven slot with its data slot by name, so both must be renamed
// together.
class CaptureRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void graphemeCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("ascii") << u"chair"_s << 5;
        QTest::newRow("zwj family") << family << 1;
        QTest::newRow("flag") << flag << 1;
        QTest::newRow("skin tone") << thumbs << 1;
        QTest::newRow("combining acute") << eAcute << 1;
        QTest::newRow("stacked marks") << stacked << 1;
        // CR and LF form one cluster, so four code units count as three: a, the line break, b.
        QTest::newRow("crlf") << u"a\r\nb"_s << 3;
        // Clusters of different kinds must not merge where they meet: a, family, accented e, flag
        // and z make five.
        QTest::newRow("mixed") << (u"a"_s + family + eAcute + flag + u"z"_s) << 5;
    }
    void graphemeCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(Graphemes::count(text), count);
    }

    void cutNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("expected");
        const QString eighty = times(u"a"_s, 80);
        QTest::newRow("short stays") << u"for the balcony"_s << u"for the balcony"_s;
        QTest::newRow("exactly 80 stays") << eighty << eighty;
        QTest::newRow("81st typed") << (eighty + u"b"_s) << eighty;
        // Of 200 characters the first 80 are kept, which is exactly forty repeats of xy.
        QTest::newRow("200 pasted") << times(u"xy"_s, 100) << times(u"xy"_s, 40);
        QTest::newRow("emoji never split") << times(family, 81) << times(family, 80);
        QTest::newRow("80 emoji stay") << times(family, 80) << times(family, 80);
        QTest::newRow("marks stay with their letter") << times(eAcute, 85) << times(eAcute, 80);
        // The first flag is character 80 and stays whole; the second is character 81 and goes
        // whole, although the four indicators stand in one run.
        QTest::newRow("flag at the cut") << (times(u"a"_s, 79) + flag + flag) << (times(u"a"_s, 79) + flag);
        QTest::newRow("stacked at the cut") << (times(u"b"_s, 79) + stacked + u"c"_s) << (times(u"b"_s, 79) + stacked);
    }
    void cutNote()
    {
        QFETCH(QString, note);
        QFETCH(QString, expected);
        QCOMPARE(CaptureRules::cutNote(note), expected);
    }

    void counter_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<OptInt>("expected");
        // An empty optional means no counter at all, which is a different answer from OptInt(0), a
        // counter that reads zero.
        QTest::newRow("empty") << QString() << OptInt();
        QTest::newRow("59") << times(u"a"_s, 59) << OptInt();
        // The value is 80 minus the count, so the first length with a counter gives 80 - 60 = 20.
        QTest::newRow("60") << times(u"a"_s, 60) << OptInt(20);
        QTest::newRow("61") << times(u"a"_s, 61) << OptInt(19);
        QTest::newRow("80") << times(u"a"_s, 80) << OptInt(0);
        QTest::newRow("30 emoji of 150 code units") << times(family, 30) << OptInt();
        QTest::newRow("60 emoji") << times(family, 60) << OptInt(20);
        // The counter does not stop at zero for a note that was never cut: 80 - 90 = -10.
        QTest::newRow("over 80 held by the caller") << times(u"a"_s, 90) << OptInt(-10);
    }
    void counter()
    {
        QFETCH(QString, note);
        QFETCH(OptInt, expected);
        QCOMPARE(CaptureRules::counter(note), expected);
    }

    void intentChips()
    {
        // Folds label and selection into one string, such as Try* for a selected Try, so one
        // comparison checks order, wording and selection together.
        auto labels = [](const QList<CaptureRules::Chip> &chips) {
            QStringList out;
            for (const auto &c : chips)
                out << c.label + (c.selected ? u"*"_s : QString());
            return out;
        };
        QCOMPARE(labels(CaptureRules::intentChips(std::nullopt)),
                 (QStringList{u"Buy"_s, u"Visit"_s, u"Try"_s, u"Inspire"_s}));
        QCOMPARE(labels(CaptureRules::intentChips(u"Try"_s)),
                 (QStringList{u"Buy"_s, u"Visit"_s, u"Try*"_s, u"Inspire"_s}));
        // Exact comparison, and an unknown intent selects none.
        QCOMPARE(labels(CaptureRules::intentChips(u"try"_s)),
                 (QStringList{u"Buy"_s, u"Visit"_s, u"Try"_s, u"Inspire"_s}));
        // The hint depends on whether an intent is set, not on whether it is a known one: Dream
        // matches no chip yet still hides the hint.
        QVERIFY(CaptureRules::showsGuessHint(std::nullopt));
        QVERIFY(!CaptureRules::showsGuessHint(u"Buy"_s));
        QVERIFY(!CaptureRules::showsGuessHint(u"Dream"_s));
    }

    void whenChips()
    {
        // The kept value is compared with an entry's second string, here a timestamp for Tonight;
        // the flag at the end puts a bell before the label.
        const QList<WhenChip> chips{{u"Payday"_s, u"Payday"_s, false},
                                    {u"This weekend"_s, u"This weekend"_s, false},
                                    {u"Tonight"_s, u"2026-03-09T19:00:00+01:00"_s, true}};
        const auto shown = CaptureRules::whenChips(chips, u"2026-03-09T19:00:00+01:00"_s);
        QCOMPARE(shown[0], (CaptureRules::Chip{u"Payday"_s, false, u"Payday"_s}));
        QCOMPARE(shown[1].label, u"This weekend"_s);
        // The chip's last field is the plain name Tonight, neither the label with its bell nor the
        // timestamp that selected it.
        QCOMPARE(shown[2], (CaptureRules::Chip{u"\U0001F514 Tonight"_s, true, u"Tonight"_s}));
        // A kept value that no chip has any more selects nothing.
        for (const auto &c : CaptureRules::whenChips(chips, u"2026-03-08T19:00:00+01:00"_s))
            QVERIFY(!c.selected);

        // Tapping the chip already kept clears the value, tapping another replaces it, and with
        // nothing kept the tap sets it.
        QCOMPARE(CaptureRules::tapWhen(u"Payday"_s, u"Payday"_s), OptString());
        QCOMPARE(CaptureRules::tapWhen(u"Payday"_s, u"This weekend"_s), OptString(u"This weekend"_s));
        QCOMPARE(CaptureRules::tapWhen(std::nullopt, u"Payday"_s), OptString(u"Payday"_s));
    }

    void projectChips()
    {
        // The No project chip comes first even when there are no projects, and is selected when no
        // id is kept. It carries a null string where the other chips carry a project id.
        QCOMPARE(CaptureRules::projectChips({}, std::nullopt),
                 (QList<CaptureRules::Chip>{{u"No project"_s, true, QString()}}));
        Project a, b;
        a.id = u"p1"_s;
        a.name = u"Balcony"_s;
        b.id = u"p2"_s;
        b.name = u"Lisbon"_s;
        QCOMPARE(CaptureRules::projectChips({a, b}, u"p2"_s),
                 (QList<CaptureRules::Chip>{{u"No project"_s, false, QString()},
                                            {u"Balcony"_s, false, u"p1"_s},
                                            {u"Lisbon"_s, true, u"p2"_s}}));
    }

    void previewPicture_data()
    {
        QTest::addColumn<OptSave>("save");
        QTest::addColumn<OptUrl>("fallback");
        QTest::addColumn<OptUrl>("expected");
        const QUrl fb(u"https://cdn.example/fallback.jpg"_s);
        QTest::newRow("no save, no fallback") << OptSave() << OptUrl() << OptUrl();
        QTest::newRow("no save") << OptSave() << OptUrl(fb) << OptUrl(fb);
        QTest::newRow("imageUrl") << OptSave(save(u"Web"_s, {}, u"https://cdn.example/a.jpg"_s)) << OptUrl(fb)
                                  << OptUrl(QUrl(u"https://cdn.example/a.jpg"_s));
        // An address that QUrl cannot parse counts as missing, so the fallback is used rather than
        // an invalid URL.
        QTest::newRow("unparsable imageUrl falls back")
            << OptSave(save(u"Web"_s, {}, u"http://exa mple.com/%zz"_s)) << OptUrl(fb) << OptUrl(fb);
        // With no fallback either, the expected result is empty, so a set record must not change
        // the answer; pictureURL, in contrast, prefers the record.
        Save withRecord = save(u"Web"_s, {});
        withRecord.image = SaveImage{u"https://cdn.example/record.jpg"_s};
        QTest::newRow("image record is not consulted") << OptSave(withRecord) << OptUrl() << OptUrl();
    }
    void previewPicture()
    {
        // This local hides the save() helper, which is why saves are built in the data slot.
        QFETCH(OptSave, save);
        QFETCH(OptUrl, fallback);
        QFETCH(OptUrl, expected);
        QCOMPARE(CaptureRules::previewPicture(save, fallback), expected);
    }

    void previewSource_data()
    {
        QTest::addColumn<OptSave>("save");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no save") << OptSave() << QString();
        QTest::newRow("web host") << OptSave(save(u"Web"_s, u"https://shop.example.com/chair"_s))
                                  << u"shop.example.com"_s;
        QTest::newRow("leading www") << OptSave(save(u"Web"_s, u"https://www.example.com/"_s)) << u"example.com"_s;
        QTest::newRow("every www") << OptSave(save(u"Web"_s, u"https://www.shop.www.example.com/"_s))
                                   << u"shop.example.com"_s;
        QTest::newRow("web without url") << OptSave(save(u"Web"_s, {})) << QString();
        // A mailto address parses but has no host, so the source line is empty instead of showing
        // the address.
        QTest::newRow("web, no host") << OptSave(save(u"Web"_s, u"mailto:someone"_s)) << QString();
        QTest::newRow("other app, whatever the url")
            << OptSave(save(u"Instagram"_s, u"https://www.instagram.com/p/1"_s)) << u"Instagram"_s;
        // Only the exact name Web switches to the host; lower-case web is shown like any other app
        // name.
        QTest::newRow("app name is exact") << OptSave(save(u"web"_s, u"https://www.a.com"_s)) << u"web"_s;
    }
    void previewSource()
    {
        QFETCH(OptSave, save);
        QFETCH(QString, expected);
        QCOMPARE(CaptureRules::previewSource(save), expected);
    }

    void pictureURL_data()
    {
        QTest::addColumn<OptString>("record");
        QTest::addColumn<OptString>("imageUrl");
        QTest::addColumn<OptUrl>("expected");
        const QString a = u"https://cdn.example/record.jpg"_s, b = u"https://cdn.example/b.jpg"_s;
        QTest::newRow("neither") << OptString() << OptString() << OptUrl();
        QTest::newRow("imageUrl") << OptString() << OptString(b) << OptUrl(QUrl(b));
        QTest::newRow("the record wins") << OptString(a) << OptString(b) << OptUrl(QUrl(a));
        // The record is chosen even when its address is no URL; imageUrl is not tried.
        QTest::newRow("record not a URL") << OptString(u"http://exa mple/%zz"_s) << OptString(b) << OptUrl();
        // A chosen address that does not parse gives an empty optional, not an optional holding an
        // invalid QUrl.
        QTest::newRow("imageUrl not a URL") << OptString() << OptString(u"%zz"_s) << OptUrl();
    }
    void pictureURL()
    {
        QFETCH(OptString, record);
        QFETCH(OptString, imageUrl);
        QFETCH(OptUrl, expected);
        Save s = save(u"Web"_s, {}, imageUrl);
        if (record)
            s.image = SaveImage{*record};
        // The leading :: is needed because inside the class the plain name finds this slot, not
        // the free function under test.
        QCOMPARE(::pictureURL(s), expected);
    }

    void previewToneAndTitle()
    {
        QCOMPARE(CaptureRules::previewTone(std::nullopt), u"sand"_s);
        QCOMPARE(CaptureRules::previewTone(save(u"Web"_s, {}, {}, u"clay"_s)), u"clay"_s);
        // Tones match by exact case, so Clay is unknown and gets sand, the same tone as no save at
        // all.
        QCOMPARE(CaptureRules::previewTone(save(u"Web"_s, {}, {}, u"Clay"_s)), u"sand"_s);
        QCOMPARE(CaptureRules::previewTitle(std::nullopt, u"example.com"_s), u"example.com"_s);
        Save untitled = save(u"Web"_s, {});
        untitled.title.clear();
        // The fallback title stands in for a missing save only; a save with an empty title keeps
        // it empty.
        QCOMPARE(CaptureRules::previewTitle(untitled, u"example.com"_s), QString());
    }
};

// This main creates no application object, so the rules tested here must work without an event
// loop.
QTEST_APPLESS_MAIN(CaptureRulesTest)
#include "tst_ui_capturerules.moc"
