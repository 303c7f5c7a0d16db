// The details' rules: the drafts' cut and clean-up, whose save it is and who
// added it, the hero's size, the action labels, the links offered and the
// project chips' order.
#include "StoreFixtures.h"

#include "app/details/DetailsRules.h"
#include "ui/Graphemes.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace rules = DetailsRules;

namespace {

Save save(const QString &id = u"s1"_s)
{
    return fixtures::save(id);
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name: the _data slot fills a table, and the
// test slot then runs once per row, reading its columns with QFETCH. Column names and types must
// therefore agree between the two. The slots without a table build one Save or Project and change
// it step by step, so the order of lines inside them matters.
class TestDetailsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The result depends on three texts: what the field holds after the edit (typed), what the
    // service has (stored) and what the field held before the edit (shown). The cap is 80
    // graphemes, or the stored length when that is longer. If shown is still below the cap, typed
    // is cut at its end; if shown is already full, a longer typed is refused and shown comes back.
    void cutDraft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");

        const QString a80 = QString(80, u'a');
        QTest::newRow("short") << u"Lamp"_s << u"Old"_s << u"Old"_s << u"Lamp"_s;
        // The field showed 3 letters, so it was not full: the paste is accepted and loses only its
        // 81st letter.
        QTest::newRow("81 pasted into a short title") << QString(81, u'a') << u"Old"_s << u"Old"_s << a80;
        QTest::newRow("exactly 80") << a80 << QString() << QString() << a80;
        // One keystroke in a title the service stored longer loses nothing.
        QTest::newRow("long stored title keeps its length")
            << QString(121, u'b') << QString(120, u'b') << QString(120, u'b') << QString(120, u'b');
        // Stored raises the cap from 80 to 120. With 119 shown there is room for one more, so the
        // 130 typed are cut to 120 instead of being refused.
        QTest::newRow("stored length is the cap")
            << QString(130, u'b') << QString(120, u'b') << QString(119, u'b') << QString(120, u'b');
        // A flag, a family and an accented letter count once each.
        const QString flag = u"\U0001F1E9\U0001F1EA"_s;
        // 79 letters and two flags make 81 graphemes, so one flag goes. A flag takes four UTF-16
        // units, so the kept text has 83 units; a cut at 80 units would split the first flag.
        QTest::newRow("graphemes") << (QString(79, u'x') + flag + flag) << QString() << QString()
                                   << (QString(79, u'x') + flag);
        // Here e and U+0301 are two units but one grapheme, so the cut must not leave a bare e at
        // the end.
        QTest::newRow("combining marks") << (QString(79, u'x') + u"e\u0301e\u0301"_s) << QString() << QString()
                                         << (QString(79, u'x') + u"e\u0301"_s);
        // A full field takes nothing more, wherever the key goes.
        QTest::newRow("a key at the end of a full field") << (a80 + u'z') << QString() << a80 << a80;
        // Cutting the end would give 40 a, z and 39 a, pushing out a letter the user already had.
        // Expecting the old 80 tells refusal apart from cutting, which the row with the key at the
        // end cannot do.
        QTest::newRow("a key in the middle of a full field")
            << (QString(40, u'a') + u'z' + QString(40, u'a')) << QString() << a80 << a80;
        QTest::newRow("a paste into a full field") << (u"zz"_s + a80) << a80 << a80 << a80;
        QTest::newRow("a flag after 80 graphemes") << (QString(79, u'x') + flag + flag) << QString()
                                                   << (QString(79, u'x') + flag) << (QString(79, u'x') + flag);
    }
    void cutDraft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        QCOMPARE(rules::cutDraft(typed, stored, shown), kept);
    }

    void cleaned_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runs of spaces") << u"  Blue   lamp \n"_s << u"Blue lamp"_s;
        // The pair \r\n gives one space, not two, and U+2028, the Unicode line separator, counts
        // as a line break.
        QTest::newRow("tabs and line breaks") << u"a\tb\r\nc\u2028d"_s << u"a b c d"_s;
        QTest::newRow("no-break and ideographic spaces") << u"a\u00a0b\u3000c"_s << u"a b c"_s;
        // QString compares null and empty as equal, so this row asks only for an empty result.
        QTest::newRow("only spaces") << u" \n\t "_s << QString();
        QTest::newRow("untouched") << u"Lamp"_s << u"Lamp"_s;
    }
    void cleaned()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(rules::cleaned(text), expected);
    }

    void mineAndAdder()
    {
        Save s = save();
        QVERIFY(rules::mine(s, u"u1"_s)); // no userId on the save
        s.userId = u"u1"_s;
        QVERIFY(rules::mine(s, u"u1"_s));
        QVERIFY(rules::mine(s, std::nullopt)); // the user's record has not arrived
        s.userId = u"u2"_s;
        QVERIFY(!rules::mine(s, u"u1"_s));
        // The flag alone settles this: with true there is no adder, even though the save now
        // carries the id of another user.
        QVERIFY(!rules::adder(s, true, std::nullopt));

        Project p = fixtures::project(u"p1"_s, u"Trip"_s);
        p.members = QList<ProjectMember>{{u"u1"_s, u"Ada Lovelace"_s, u"owner"_s, {}},
                                         {u"u2"_s, u"Grace Hopper"_s, u"member"_s, {}}};
        QCOMPARE(rules::adder(s, false, p)->name, u"Grace Hopper"_s);
        // Gone from the project, or no project at all: "Someone".
        s.userId = u"u3"_s;
        // The placeholder keeps the unmatched user id and takes the role "member"; only the name
        // is made up.
        const auto someone = rules::adder(s, false, p);
        QCOMPARE(someone->name, u"Someone"_s);
        QCOMPARE(someone->id, u"u3"_s);
        QCOMPARE(someone->role, u"member"_s);
        QCOMPARE(rules::adder(s, false, std::nullopt)->name, u"Someone"_s);
    }

    // The height is 360 × h / w, held between 140 and 240, and tall means that the value before
    // the limit exceeded 240. For 1000 × 2000 that is 720, cut to 240 and tall; for 1200 × 300 it
    // is 90, raised to 140.
    void heroSize_data()
    {
        QTest::addColumn<qint64>("w");
        QTest::addColumn<qint64>("h");
        QTest::addColumn<bool>("hasUrl");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("tall");
        QTest::newRow("1000 × 2000: tall") << qint64(1000) << qint64(2000) << true << 240.0 << true;
        QTest::newRow("1200 × 300: at least 140") << qint64(1200) << qint64(300) << true << 140.0 << false;
        QTest::newRow("1000 × 500") << qint64(1000) << qint64(500) << true << 180.0 << false;
        QTest::newRow("rounded half away") << qint64(720) << qint64(345) << true << 173.0 << false; // 172.5
        QTest::newRow("exactly 240 is not tall") << qint64(360) << qint64(240) << true << 240.0 << false;
        // A zero width gives no ratio to work with, so the height is the 200 of a picture without
        // a size.
        QTest::newRow("zero width") << qint64(0) << qint64(500) << true << 200.0 << false;
        QTest::newRow("no size, no picture") << qint64(-1) << qint64(-1) << false << 160.0 << false;
        QTest::newRow("no size, a picture") << qint64(-1) << qint64(-1) << true << 200.0 << false;
    }
    void heroSize()
    {
        QFETCH(qint64, w);
        QFETCH(qint64, h);
        QFETCH(bool, hasUrl);
        QFETCH(double, height);
        QFETCH(bool, tall);
        Save s = save();
        // Negative w stands for a save without a SaveImage, and only then does hasUrl matter. Zero
        // must pass this test so that the zero width row really reaches heroSize.
        if (w >= 0)
            s.image = SaveImage{u"https://cdn.example.com/p.jpg"_s, w, h};
        else if (hasUrl)
            s.imageUrl = u"https://cdn.example.com/p.jpg"_s;
        QCOMPARE(rules::heroSize(s), (rules::HeroSize{height, tall}));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("label");
        QTest::newRow("buy") << u"Buy"_s << false << u"Bought"_s;
        QTest::newRow("buy done") << u"Buy"_s << true << u"Undo bought"_s;
        QTest::newRow("visit") << u"Visit"_s << false << u"Visited"_s;
        QTest::newRow("try done") << u"Try"_s << true << u"Undo made it"_s;
        QTest::newRow("inspire") << u"Inspire"_s << false << u"Used it"_s;
        QTest::newRow("other") << u"Gift"_s << false << u"Done"_s;
        QTest::newRow("other done") << u"Gift"_s << true << u"Undo done"_s;
    }
    void labels()
    {
        QFETCH(QString, intent);
        QFETCH(bool, done);
        QFETCH(QString, label);
        Save s = save();
        // The fallback keeps a name that fromRawValue does not accept as an unknown intent, so a
        // row can use any text.
        s.intent = Intent::fromRawValue(intent).value_or(Intent::unknown(intent));
        if (done)
            s.outcome = u"yes"_s;
        QCOMPARE(rules::doneLabel(s), label);
    }

    void removal()
    {
        const Save inTrip = fixtures::save(u"s1"_s, u"p1"_s);
        // Removal needs both the page's project to be the save's own and the last argument to be
        // true; the three checks after this one break one condition at a time.
        QVERIFY(rules::canRemove(inTrip, u"p1"_s, true));
        QVERIFY(!rules::canRemove(inTrip, QString(), true)); // opened from the library
        QVERIFY(!rules::canRemove(inTrip, u"p2"_s, true)); // from another project's page
        QVERIFY(!rules::canRemove(inTrip, u"p1"_s, false)); // someone else's
        QCOMPARE(rules::removeLabel(fixtures::project(u"p1"_s, u"Trip"_s)), u"Remove from Trip"_s);
        QCOMPARE(rules::removeLabel(std::nullopt), u"Remove from project"_s);
    }

    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("shared");
        QTest::newRow("https") << u"https://example.com/a"_s << true;
        QTest::newRow("http") << u"http://example.com/a"_s << true;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("own scheme") << u"lurra://save/x"_s << false;
        // The scheme is accepted here but the host is empty, so checking the scheme alone would
        // not be enough.
        QTest::newRow("no host") << u"https:///path"_s << false;
    }
    void links()
    {
        QFETCH(QString, url);
        QFETCH(bool, shared);
        Save s = save();
        s.url = url;
        QCOMPARE(rules::shareURL(s).has_value(), shared);
        // A link found in a screenshot follows the same rule.
        s.url.reset();
        s.origin = u"image"_s;
        s.extractedUrl = url;
        QCOMPARE(rules::extractedLink(s).has_value(), shared);
        s.url.reset();
        s.extractedUrl.reset();
        QVERIFY(!rules::shareURL(s));
    }

    void lines()
    {
        Save s = save();
        s.savedAgo = u"saved 2 days ago"_s;
        s.kind = u"Article"_s;
        QCOMPARE(rules::footer(s), u"Saved 2 days ago · Article"_s);
        s.savedAgo.reset();
        QCOMPARE(rules::footer(s), u"Article"_s);
        s.kind.clear();
        QCOMPARE(rules::footer(s), QString());
        // An empty savedAgo differs from an absent one: it still brings the separator, even with
        // both sides empty, whereas the reset above dropped it.
        s.savedAgo = QString();
        QCOMPARE(rules::footer(s), u" · "_s);

        s.source.handle = u"  "_s;
        QCOMPARE(rules::handleRun(s), QString());
        // Blankness is judged on the trimmed handle, but the text is shown as it stands, hence two
        // spaces before @ada.
        s.source.handle = u" @ada"_s;
        QCOMPARE(rules::handleRun(s), u" ·  @ada"_s);

        QCOMPARE(rules::whyLabel(true, QString()), u"Why you saved it"_s);
        QCOMPARE(rules::whyLabel(false, u"Grace"_s), u"Why Grace saved it"_s);
        s.intentSetByUser = false;
        QCOMPARE(rules::notePlaceholder(s), u"Add a note"_s);
    }

    void projectOrder_data()
    {
        QTest::addColumn<QString>("value"); // "-" for none
        QTest::addColumn<QString>("order");
        QTest::newRow("none") << u"-"_s << u"a b c d e"_s;
        // The chosen project moves to the front and the others keep their relative order; an id
        // that is not in the list changes nothing.
        QTest::newRow("third first") << u"c"_s << u"c a b d e"_s;
        QTest::newRow("missing") << u"x"_s << u"a b c d e"_s;
        QTest::newRow("already first") << u"a"_s << u"a b c d e"_s;
    }
    void projectOrder()
    {
        QFETCH(QString, value);
        QFETCH(QString, order);
        QList<Project> projects;
        for (const QString &id : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
            projects.append(fixtures::project(id));
        const auto chosen = value == u"-"_s ? std::nullopt : std::optional<QString>(value);
        QCOMPARE(fixtures::ids(rules::projectOrder(projects, chosen)).join(u' '), order);
    }

    void projectLines()
    {
        Project p = fixtures::project(u"p1"_s);
        p.saves = 0;
        QCOMPARE(rules::projectLine(p), u"Empty"_s);
        p.saves = 1;
        QCOMPARE(rules::projectLine(p), u"1 save"_s);
        p.saves = 2;
        QCOMPARE(rules::projectLine(p), u"2 saves"_s);
        QVERIFY(rules::projectChoosable(p));
        // Only the id changes here, so the tmp- prefix is what makes the project unavailable for
        // choosing.
        p.id = u"tmp-1234"_s;
        QVERIFY(!rules::projectChoosable(p));
    }
};

QTEST_GUILESS_MAIN(TestDetailsRules)
#include "tst_app_details_rules.moc"
