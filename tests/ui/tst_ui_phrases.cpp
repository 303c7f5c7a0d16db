/*
 * Pins down the exact English wording that the Phrases functions and DigestSlot produce, one table
 * of inputs and expected texts at a time. A slot ending in _data fills the table, and QtTest then
 * runs the slot of the same name once per row, fetching the columns by name and comparing. The
 * save tests build their input through one small helper, so a row states just the fields that
 * matter to it. The default locale is set to Turkish before any row runs, so wording that leaned
 * on the locale would show up as a failure.
 */
#include "api/Save.h"
#include "api/User.h"
#include "ui/DigestSlot.h"
#include "ui/Phrases.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// QtTest keeps each cell by its meta type, so these types are declared before any column uses
// them. The macro has to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Intent)
Q_DECLARE_METATYPE(SaveStatus)

namespace {

// The fixed meta text is what the tileMeta rows expect back for a ready save, so changing it here
// means changing those rows too. The status stays at its default unless the caller sets it.
Save save(const QString &origin, const std::optional<QString> &url, const QString &app = u"Web"_s)
{
    Save s;
    s.id = u"s1"_s;
    s.origin = origin;
    s.url = url;
    s.source.app = app;
    s.meta = u"example.com · 2 min read"_s;
    return s;
}

} // namespace

// The pairing goes by slot name: renaming plural without plural_data leaves the test without its
// rows. A cell's type must match its column exactly, which is why rows spell out qint64(1) or
// std::optional<QString>() rather than 1 or std::nullopt.
class PhrasesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first table. Turkish is a demanding choice: its capital of i is İ and
    // it groups thousands with a dot, so locale-aware code would give "İn 2 days" or "12.345
    // saves" where the rows expect "In 2 days" and "12345 saves".
    void initTestCase()
    {
        // Wording never follows the machine's locale.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void plural_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("word");
        // An empty optional asks for the regular plural, the word with an s added; a value
        // replaces the whole word.
        QTest::addColumn<std::optional<QString>>("plural");
        QTest::addColumn<QString>("text");

        QTest::newRow("one") << qint64(1) << u"save"_s << std::optional<QString>() << u"1 save"_s;
        QTest::newRow("zero") << qint64(0) << u"save"_s << std::optional<QString>() << u"0 saves"_s;
        QTest::newRow("two") << qint64(2) << u"save"_s << std::optional<QString>() << u"2 saves"_s;
        // The singular belongs to exactly 1, not to a magnitude of 1, so -1 takes the plural just
        // as 0 does.
        QTest::newRow("negative one") << qint64(-1) << u"save"_s << std::optional<QString>() << u"-1 saves"_s;
        QTest::newRow("given plural") << qint64(3) << u"person"_s << std::optional<QString>(u"people"_s)
                                      << u"3 people"_s;
        // A given plural must not leak into the singular: with n = 1 the word itself is used and
        // "people" is ignored.
        QTest::newRow("given plural, one")
            << qint64(1) << u"person"_s << std::optional<QString>(u"people"_s) << u"1 person"_s;
        QTest::newRow("no grouping") << qint64(12345) << u"save"_s << std::optional<QString>() << u"12345 saves"_s;
    }

    void plural()
    {
        QFETCH(qint64, n);
        QFETCH(QString, word);
        QFETCH(std::optional<QString>, plural);
        QFETCH(QString, text);
        QCOMPARE(Phrases::plural(n, word, plural), text);
    }

    // Each input goes through both lowerFirst and capitalizedFirst, so one row shows what either
    // does to the first letter and that the rest stays as typed.
    void firstLetters_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("capitalized");

        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("word") << u"Tomorrow"_s << u"tomorrow"_s << u"Tomorrow"_s;
        // Only the first letter may change: "iPhone CASE" becomes "IPhone CASE", with the capitals
        // further on untouched.
        QTest::newRow("rest unchanged") << u"iPhone CASE"_s << u"iPhone CASE"_s << u"IPhone CASE"_s;
        QTest::newRow("no Turkish dotted I") << u"in 2 days"_s << u"in 2 days"_s << u"In 2 days"_s;
        // The e and its accent are two code points here. Just the e is raised and the mark stays
        // behind it, without being merged into a single É.
        QTest::newRow("combining accent") << u"e\u0301té"_s << u"e\u0301té"_s << u"E\u0301té"_s;
        // This letter takes two UTF-16 units, so the code has to read a whole code point. Raising
        // the first QChar alone would hit half a surrogate pair and change nothing.
        QTest::newRow("outside the BMP") << u"𐐨ow"_s << u"𐐨ow"_s << u"𐐀ow"_s;
        // The capital of ß is the two letters SS, so the result can be longer than the input: two
        // characters become three. Overwriting the first character in place would not do.
        QTest::newRow("sharp s") << u"ßx"_s << u"ßx"_s << u"SSx"_s;
        QTest::newRow("digit") << u"3 days ago"_s << u"3 days ago"_s << u"3 days ago"_s;
    }

    void firstLetters()
    {
        QFETCH(QString, input);
        QFETCH(QString, lower);
        QFETCH(QString, capitalized);
        QCOMPARE(Phrases::lowerFirst(input), lower);
        QCOMPARE(Phrases::capitalizedFirst(input), capitalized);
    }

    // The rules are: split into words, take the first letter of the first and of the last word,
    // and raise them. One word gives one letter.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");

        QTest::newRow("empty") << QString() << u"?"_s;
        // Space, @, dot, underscore, hyphen and tab all separate words, so nothing is left here
        // and the question mark stands in, as it does for an empty name.
        QTest::newRow("separators only") << u" @._- \t"_s << u"?"_s;
        QTest::newRow("one word") << u"ada"_s << u"A"_s;
        QTest::newRow("two words") << u"ada lovelace"_s << u"AL"_s;
        QTest::newRow("three words: first and last") << u"Ada King Lovelace"_s << u"AL"_s;
        QTest::newRow("underscore") << u"ada_lovelace"_s << u"AL"_s;
        QTest::newRow("hyphen") << u"mary-jane-watson"_s << u"MW"_s;
        // The address splits into ada, example and org; first and last give A and O.
        // profileInitials gives AE for the same text.
        QTest::newRow("e-mail") << u"ada@example.org"_s << u"AO"_s;
        QTest::newRow("extra spaces") << u"  ada   lovelace  "_s << u"AL"_s;
        QTest::newRow("accented") << u"élodie ørsted"_s << u"ÉØ"_s;
        // A combining mark belongs to its letter, so the initial is E plus the accent, two code
        // points long.
        QTest::newRow("combining mark kept") << u"e\u0301lodie"_s << u"E\u0301"_s;
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(Phrases::initials(name), initials);
    }

    // These initials follow other rules than the table above: the first two words count rather
    // than first and last, so "Ada King Lovelace" gives AK, and nothing to show gives an empty
    // text instead of a question mark.
    void profileInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("initials");

        QTest::newRow("name") << u"Ada King Lovelace"_s << u"ada@example.org"_s << u"AK"_s;
        QTest::newRow("one name") << u"ada"_s << u"x@y.z"_s << u"A"_s;
        QTest::newRow("e-mail when no name") << QString() << u"ada@example.org"_s << u"AE"_s;
        QTest::newRow("both empty") << QString() << QString() << QString();
        // The e-mail steps in only for an empty name. Three spaces count as a name, and since they
        // hold no word the result is empty although an address is there.
        QTest::newRow("blank name is kept") << u"   "_s << u"ada@example.org"_s << QString();
        // Unlike in initials, an underscore does not split here, so "ada_lovelace" is one word and
        // gives one letter. The next row shows that a dot does split.
        QTest::newRow("underscore is no separator") << u"ada_lovelace"_s << QString() << u"A"_s;
        QTest::newRow("dotted name") << u"a.lovelace"_s << QString() << u"AL"_s;
    }

    void profileInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, initials);
        QCOMPARE(Phrases::profileInitials(name, email), initials);
    }

    // The name is trimmed and then cut at its first space. Trimming comes first, or the leading
    // spaces of "  Ada   Lovelace " would leave an empty first word.
    void firstName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");

        QTest::newRow("two words") << u"Ada Lovelace"_s << u"Ada"_s;
        QTest::newRow("spaces around and between") << u"  Ada   Lovelace "_s << u"Ada"_s;
        QTest::newRow("tabs trimmed") << u"\tAda Lovelace\t"_s << u"Ada"_s;
        // With no word to pick, the name comes back as given, spaces included, rather than trimmed
        // to nothing.
        QTest::newRow("only spaces") << u"   "_s << u"   "_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("one word") << u"Ada"_s << u"Ada"_s;
        // Tabs are trimmed at the ends but do not split inside, so the whole text counts as the
        // first name.
        QTest::newRow("tab inside is no split") << u"Ada\tLovelace"_s << u"Ada\tLovelace"_s;
    }

    void firstName()
    {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QCOMPARE(Phrases::firstName(name), first);
    }

    // Up to max names are written out, joined by commas with "and" before the last; beyond that
    // the remainder becomes a count.
    void namesList_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("text");

        QTest::newRow("none") << QStringList() << 3 << QString();
        QTest::newRow("one") << QStringList{u"A"_s} << 3 << u"A"_s;
        // A single name is shown even when max is 0, so the text does not shrink to "1 more" with
        // nobody named.
        QTest::newRow("one over max") << QStringList{u"A"_s} << 0 << u"A"_s;
        QTest::newRow("two") << QStringList{u"A"_s, u"B"_s} << 3 << u"A and B"_s;
        QTest::newRow("three, max 3") << QStringList{u"A"_s, u"B"_s, u"C"_s} << 3 << u"A, B and C"_s;
        // Four names with max 3 leave 4 - 3 = 1, so "and" now introduces the count and C is
        // followed by it. With exactly three names, as in the row above, no count appears.
        QTest::newRow("four, max 3") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s} << 3 << u"A, B, C and 1 more"_s;
        QTest::newRow("five, max 2") << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s} << 2
                                     << u"A, B and 3 more"_s;
    }

    void namesList()
    {
        QFETCH(QStringList, names);
        QFETCH(int, max);
        QFETCH(QString, text);
        QCOMPARE(Phrases::namesList(names, max), text);
    }

    void host_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("host");

        QTest::newRow("www removed") << u"https://www.example.com/a?b#c"_s << u"example.com"_s;
        QTest::newRow("no www") << u"https://shop.example.com/"_s << u"shop.example.com"_s;
        // The dot is part of what is removed: "www2." and "wwwexample" merely begin with the same
        // letters and stay.
        QTest::newRow("www without dot kept") << u"https://www2.example.com"_s << u"www2.example.com"_s;
        QTest::newRow("wwwexample kept") << u"https://wwwexample.com"_s << u"wwwexample.com"_s;
        QTest::newRow("WWW in capitals kept") << u"https://WWW.example.com/"_s << u"WWW.example.com"_s;
        // QUrl lowers the letters of a host, so its answer alone would give "shop.example.com";
        // the typed spelling has to be kept.
        QTest::newRow("letters as written") << u"https://Shop.Example.COM/Page"_s << u"Shop.Example.COM"_s;
        QTest::newRow("www removed, rest as written") << u"https://www.Example.com"_s << u"Example.com"_s;
        // Finding the typed host means skipping the user and password before the @ and stopping at
        // the port's colon.
        QTest::newRow("as written after user, before port")
            << u"http://Me:pw@WWW.Example.com:8080/x"_s << u"WWW.Example.com"_s;
        // A name beyond ASCII is given in its encoded form, which is lower case, so here the typed
        // capitals do not survive.
        QTest::newRow("international name in capitals as ASCII")
            << u"https://www.MÜNCHEN.de/"_s << u"xn--mnchen-3ya.de"_s;
        QTest::newRow("www twice: one removed") << u"https://www.www.example.com"_s << u"www.example.com"_s;
        QTest::newRow("port and user") << u"http://me:pw@www.example.com:8080/x"_s << u"example.com"_s;
        QTest::newRow("international name as ASCII") << u"https://www.münchen.de/"_s << u"xn--mnchen-3ya.de"_s;
        QTest::newRow("loose query and path") << u"https://www.example.com/a b?q=a|b"_s << u"example.com"_s;
        QTest::newRow("no scheme: unchanged") << u"example.com/page"_s << u"example.com/page"_s;
        QTest::newRow("no host: unchanged") << u"mailto:ada@example.org"_s << u"mailto:ada@example.org"_s;
        QTest::newRow("not a link: unchanged") << u"Payday"_s << u"Payday"_s;
        // A space cannot stand in a host, so the link does not parse and the full text is
        // returned. The row with a space in path and query still yields its host.
        QTest::newRow("bad link: unchanged") << u"https://exa mple.com"_s << u"https://exa mple.com"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void host()
    {
        QFETCH(QString, url);
        QFETCH(QString, host);
        QCOMPARE(Phrases::host(url), host);
    }

    void socialApp_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QString>>("app");

        // Wraps the address in an optional, since a plain QString would not match the column's
        // type.
        const auto row = [](const char *name, const QString &url, const std::optional<QString> &app) {
            QTest::newRow(name) << std::optional<QString>(url) << app;
        };
        const std::optional<QString> none;
        row("instagram", u"https://instagram.com/p/1"_s, u"Instagram"_s);
        row("instagram www", u"https://www.instagram.com/p/1"_s, u"Instagram"_s);
        row("instagram subdomains", u"https://a.b.instagram.com/p/1"_s, u"Instagram"_s);
        // Letter case makes no difference in finding the app, although host() keeps the case as
        // typed.
        row("instagram upper case", u"https://WWW.Instagram.COM/p/1"_s, u"Instagram"_s);
        row("tiktok", u"https://vm.tiktok.com/x"_s, u"TikTok"_s);
        row("facebook", u"https://m.facebook.com/x"_s, u"Facebook"_s);
        row("facebook video", u"https://fb.watch/abc"_s, u"Facebook"_s);
        row("facebook short", u"https://fb.com/abc"_s, u"Facebook"_s);
        row("pinterest short link", u"https://pin.it/abc"_s, u"Pinterest"_s);
        row("pinterest label first", u"https://pinterest.com/pin/1"_s, u"Pinterest"_s);
        // Pinterest is found by a whole label anywhere in the host, which covers country endings
        // such as .co.uk. The rows for the other apps match a known host or its subdomains.
        row("pinterest label in the middle", u"https://www.pinterest.co.uk/pin/1"_s, u"Pinterest"_s);
        row("pinterest country subdomain", u"https://fr.pinterest.com/pin/1"_s, u"Pinterest"_s);
        row("youtube", u"https://www.youtube.com/watch?v=1"_s, u"YouTube"_s);
        row("youtube mobile", u"https://m.youtube.com/watch?v=1"_s, u"YouTube"_s);
        row("youtube short", u"https://youtu.be/1"_s, u"YouTube"_s);
        row("x", u"https://x.com/a/status/1"_s, u"X"_s);
        row("x former", u"https://mobile.twitter.com/a"_s, u"X"_s);
        row("threads", u"https://www.threads.net/@a"_s, u"Threads"_s);
        row("threads new", u"https://threads.com/@a"_s, u"Threads"_s);
        // "box.com" ends with the letters "x.com", so a plain ends-with test would call it X. The
        // match has to begin at the start of the host or after a dot.
        row("merely ends with x.com", u"https://box.com/file"_s, none);
        row("merely ends with fb.com", u"https://myfb.com/"_s, none);
        row("merely ends with instagram.com", u"https://notinstagram.com/"_s, none);
        row("merely ends with youtu.be", u"https://fakeyoutu.be/"_s, none);
        row("merely ends with twitter.com", u"https://nottwitter.com/"_s, none);
        row("pinterest only as part of a label", u"https://mypinterest.com/"_s, none);
        // The known host has to be the end of the host: here the site is example.org, and
        // instagram.com is just its leading labels.
        row("table host is not the end", u"https://instagram.com.example.org/"_s, none);
        row("table host in the path", u"https://example.org/instagram.com"_s, none);
        row("plain web page", u"https://example.com/"_s, none);
        row("not a link", u"Payday"_s, none);
        QTest::newRow("nothing") << none << none;
    }

    void socialApp()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QString>, app);
        QCOMPARE(Phrases::socialApp(url), app);
    }

    // Two texts are checked per save: the label of the action that opens it and the short name of
    // where it came from. They may differ, because the label looks at the link and the name at the
    // app.
    void sources_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");

        const auto url = [](const QString &s) { return std::optional<QString>(s); };
        // A picture counts as a screenshot even when it has a link, so origin is decided before
        // the address.
        QTest::newRow("picture") << u"image"_s << url(u"https://www.example.com/a"_s) << u"Web"_s
                                 << u"View screenshot"_s << u"Screenshot"_s;
        QTest::newRow("no link") << u"link"_s << std::optional<QString>() << u"Web"_s << u"View screenshot"_s
                                 << u"Screenshot"_s;
        QTest::newRow("web page") << u"link"_s << url(u"https://www.example.com/a"_s) << u"Web"_s
                                  << u"Open example.com"_s << u"example.com"_s;
        QTest::newRow("social app") << u"link"_s << url(u"https://www.instagram.com/p/1"_s) << u"Instagram"_s
                                    << u"Open in Instagram"_s << u"Instagram"_s;
        // The label recognises YouTube from the link, while the name goes by the source app; "Web"
        // there means the host is shown, hence "youtu.be".
        QTest::newRow("social link saved from the web")
            << u"link"_s << url(u"https://youtu.be/1"_s) << u"Web"_s << u"Open in YouTube"_s << u"youtu.be"_s;
        // Only the exact "Web" is replaced by the host. Lower-case "web" passes for an app's name
        // and is shown as it is.
        QTest::newRow("app name is exact")
            << u"link"_s << url(u"https://example.com/"_s) << u"web"_s << u"Open example.com"_s << u"web"_s;
        QTest::newRow("link that does not parse")
            << u"link"_s << url(u"not a link"_s) << u"Web"_s << u"Open not a link"_s << u"not a link"_s;
    }

    void sources()
    {
        QFETCH(QString, origin);
        QFETCH(std::optional<QString>, url);
        QFETCH(QString, app);
        QFETCH(QString, label);
        QFETCH(QString, name);
        const Save s = save(origin, url, app);
        QCOMPARE(Phrases::sourceLabel(s), label);
        QCOMPARE(Phrases::sourceName(s), name);
    }

    // Three wordings per intent are checked together. The known ones are wrapped as
    // Intent(Intent::Buy) so that the cell holds an Intent and not the bare enumerator.
    void intentWords_data()
    {
        QTest::addColumn<Intent>("intent");
        QTest::addColumn<QString>("nothingFor");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("done");

        QTest::newRow("buy") << Intent(Intent::Buy) << u"Nothing to buy"_s << u"something with a price"_s
                             << u"Bought"_s;
        QTest::newRow("visit") << Intent(Intent::Visit) << u"No places to visit"_s << u"a place you could go"_s
                               << u"Visited"_s;
        QTest::newRow("try") << Intent(Intent::Try) << u"Nothing to try"_s << u"a recipe or something to do"_s
                             << u"Made it"_s;
        QTest::newRow("inspire") << Intent(Intent::Inspire) << u"No inspiration"_s << u"an idea to keep"_s
                                 << u"Used it"_s;
        QTest::newRow("other") << Intent::unknown(u"Read"_s) << u"No Read saves"_s << u"that kind of thing"_s
                               << u"Done"_s;
        // An unknown value keeps its own text and is not matched to a known intent by spelling:
        // "buy" gives "No buy saves", not "Nothing to buy".
        QTest::newRow("other, lower case")
            << Intent::unknown(u"buy"_s) << u"No buy saves"_s << u"that kind of thing"_s << u"Done"_s;
    }

    void intentWords()
    {
        QFETCH(Intent, intent);
        QFETCH(QString, nothingFor);
        QFETCH(QString, meaning);
        QFETCH(QString, done);
        QCOMPARE(Phrases::nothingFor(intent), nothingFor);
        QCOMPARE(Phrases::intentMeaning(intent), meaning);
        QCOMPARE(Phrases::doneLabel(intent), done);
    }

    // The status picks the line: failure has one text for both origins, processing words it by
    // origin, and the rest show the save's own meta text.
    void tileMeta_data()
    {
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("line");

        QTest::newRow("ready") << SaveStatus(SaveStatus::Ready) << u"link"_s << u"example.com · 2 min read"_s;
        QTest::newRow("failed link") << SaveStatus(SaveStatus::Failed) << u"link"_s << u"Zib couldn’t read this"_s;
        QTest::newRow("failed picture") << SaveStatus(SaveStatus::Failed) << u"image"_s << u"Zib couldn’t read this"_s;
        QTest::newRow("processing link") << SaveStatus(SaveStatus::Processing) << u"link"_s << u"Reading the post…"_s;
        QTest::newRow("processing picture")
            << SaveStatus(SaveStatus::Processing) << u"image"_s << u"Reading the screenshot…"_s;
        // A status this program does not know falls back to the meta text, as if the save were
        // ready.
        QTest::newRow("unknown status") << SaveStatus::unknown(u"queued"_s) << u"link"_s
                                        << u"example.com · 2 min read"_s;
    }

    void tileMeta()
    {
        QFETCH(SaveStatus, status);
        QFETCH(QString, origin);
        QFETCH(QString, line);
        Save s = save(origin, u"https://example.com/"_s);
        s.status = status;
        QCOMPARE(Phrases::tileMeta(s), line);
    }

    // The expected values are written as hash % 6 so that the full hash can be checked. Worked
    // out, the empty id gives 1 and "a" gives 4.
    void avatarTone_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index");

        // 32-bit FNV-1a of the UTF-8 bytes, modulo 6.
        QTest::newRow("empty: the offset basis") << QString() << int(0x811C9DC5u % 6);
        QTest::newRow("a") << u"a"_s << int(0xE40C292Cu % 6);
        QTest::newRow("foobar") << u"foobar"_s << int(0xBF9CF968u % 6);
        // The letter is hashed as its two UTF-8 bytes, C3 A9. Hashing its single UTF-16 unit would
        // give another number and could move a person to another colour.
        QTest::newRow("two UTF-8 bytes") << u"é"_s << int(0x1E9DE8C1u % 6);
        QTest::newRow("four UTF-8 bytes") << u"😀"_s << int(0x33A29608u % 6);
        QTest::newRow("identifier") << u"u_42"_s << int(0x28D8ED7Bu % 6);
    }

    void avatarTone()
    {
        QFETCH(QString, id);
        QFETCH(int, index);
        QCOMPARE(Phrases::avatarToneIndex(id), index);
    }

    // The noun follows the monthly grant, so 1 of 2 still reads "freezes", and a grant of one
    // reads "1 freeze a month".
    void freezeLine_data()
    {
        QTest::addColumn<int>("perMonth");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("line");

        QTest::newRow("none left") << 2 << 0 << u"No freezes left this month"_s;
        QTest::newRow("negative left") << 2 << -1 << u"No freezes left this month"_s;
        QTest::newRow("one of two") << 2 << 1 << u"1 of 2 freezes left this month"_s;
        QTest::newRow("all left") << 2 << 2 << u"2 freezes a month"_s;
        // More left than granted reads as a full month, never as "5 of 2".
        QTest::newRow("more than granted") << 2 << 5 << u"2 freezes a month"_s;
        QTest::newRow("one a month") << 1 << 1 << u"1 freeze a month"_s;
        // Zero left of zero granted counts as all left, so that case has to be decided before "No
        // freezes left", which would also fit.
        QTest::newRow("none granted") << 0 << 0 << u"0 freezes a month"_s;
        QTest::newRow("one left of one") << 1 << 0 << u"No freezes left this month"_s;
    }

    void freezeLine()
    {
        QFETCH(int, perMonth);
        QFETCH(int, left);
        QFETCH(QString, line);
        QCOMPARE(Phrases::freezeLine(perMonth, left), line);
    }

    // One slot is worded three ways. Hours run from 0 to 23 and are shown on a 12-hour clock,
    // where both 0 and 12 read as 12.
    void digestSlot_data()
    {
        QTest::addColumn<qint64>("weekday");
        QTest::addColumn<qint64>("hour");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("phrase");

        QTest::newRow("standard") << qint64(0) << qint64(9) << u"Sunday 9:00 AM"_s << u"Sundays, 9:00 AM"_s
                                  << u"Sundays at 9 AM"_s;
        QTest::newRow("midnight") << qint64(1) << qint64(0) << u"Monday 12:00 AM"_s << u"Mondays, 12:00 AM"_s
                                  << u"Mondays at 12 AM"_s;
        QTest::newRow("noon") << qint64(3) << qint64(12) << u"Wednesday 12:00 PM"_s << u"Wednesdays, 12:00 PM"_s
                              << u"Wednesdays at 12 PM"_s;
        QTest::newRow("late") << qint64(6) << qint64(23) << u"Saturday 11:00 PM"_s << u"Saturdays, 11:00 PM"_s
                              << u"Saturdays at 11 PM"_s;
        QTest::newRow("weekday 7") << qint64(7) << qint64(9) << u"Sunday 9:00 AM"_s << u"Sundays, 9:00 AM"_s
                                   << u"Sundays at 9 AM"_s;
        // A weekday outside 0 to 6 reads as Sunday. It does not wrap round: wrapping would turn -1
        // into Saturday, while the 7 above would look right either way.
        QTest::newRow("weekday -1") << qint64(-1) << qint64(13) << u"Sunday 1:00 PM"_s << u"Sundays, 1:00 PM"_s
                                    << u"Sundays at 1 PM"_s;
    }

    void digestSlot()
    {
        QFETCH(qint64, weekday);
        QFETCH(qint64, hour);
        QFETCH(QString, when);
        QFETCH(QString, label);
        QFETCH(QString, phrase);
        Prefs prefs;
        prefs.digestWeekday = weekday;
        prefs.digestHour = hour;
        const DigestSlot slot = DigestSlot::from(prefs);
        // The slot keeps the numbers as stored, so weekday 7 is still 7 here; the fall-back to
        // Sunday happens in the wording alone.
        QCOMPARE(slot, (DigestSlot{weekday, hour}));
        QCOMPARE(slot.when(), when);
        QCOMPARE(slot.label(), label);
        QCOMPARE(slot.phrase(), phrase);
    }

    // Without preferences the slot is Sunday at 9, the same as weekday 0 and hour 9 in the first
    // row of the table above.
    void digestStandard()
    {
        QCOMPARE(DigestSlot::standard(), (DigestSlot{0, 9}));
        QCOMPARE(DigestSlot::from(std::nullopt), DigestSlot::standard());
        QCOMPARE(DigestSlot::standard().day(), u"Sunday"_s);
        QCOMPARE(DigestSlot::hourLabel(0), u"12 AM"_s);
        QCOMPARE(DigestSlot::hourLabel(12), u"12 PM"_s);
        QCOMPARE(DigestSlot::hourLabel(23), u"11 PM"_s);
    }
};

// Starts no application object, which is enough for plain text functions. A test needing an event
// loop or a window would need another main macro.
QTEST_APPLESS_MAIN(PhrasesTest)
#include "tst_ui_phrases.moc"
