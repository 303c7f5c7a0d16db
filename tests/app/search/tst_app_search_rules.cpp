// The search screen's rules without a screen: marking the query's words
// (and escaping everything else), field labels, who added a save, the count
// line, the reading notice, the no-results box, tag suggestions and the
// stored recent searches.
#include "StoreFixtures.h"

#include "app/search/SearchRow.h"
#include "app/search/SearchRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Runs written as text with the marked parts in [brackets].
QString bracketed(const QList<SearchRow::Run> &runs)
{
    QString out;
    for (const SearchRow::Run &run : runs)
        out += run.marked ? u'[' + run.text + u']' : run.text;
    return out;
}

SearchHit hit(const QString &match, std::optional<QString> field, std::optional<QString> snippet)
{
    SearchHit h;
    h.save = fixtures::save(u"s1"_s);
    h.match = match;
    h.field = std::move(field);
    h.snippet = std::move(snippet);
    return h;
}

Save tagged(const QString &id, const QStringList &tags)
{
    Save s = fixtures::save(id);
    s.tags = tags;
    return s;
}

} // namespace

class TestSearchRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void highlight_data();
    void highlight();
    void markupEscapes_data();
    void markupEscapes();
    void fieldLabel_data();
    void fieldLabel();
    void addedBy_data();
    void addedBy();
    void accessibleName();
    void countLine_data();
    void countLine();
    void readingNotice_data();
    void readingNotice();
    void noResults_data();
    void noResults();
    void suggestedTags_data();
    void suggestedTags();
    void trimming_data();
    void trimming();
    void recents_data();
    void recents();
    void remember_data();
    void remember();
};

void TestSearchRules::highlight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("marked");

    QTest::newRow("words anywhere, inside longer ones")
        << u"Ramen bar with a barstool"_s << u"ramen-bar"_s << u"[Ramen] [bar] with a [bar]stool"_s;
    QTest::newRow("one-letter words mark nothing") << u"a b c"_s << u"a b c"_s << u"a b c"_s;
    QTest::newRow("currency signs belong to words") << u"A $5 lamp"_s << u"$5 lamp"_s << u"A [$5] [lamp]"_s;
    QTest::newRow("apostrophe separates") << u"don't stop"_s << u"don't"_s << u"[don]'t stop"_s;
    QTest::newRow("accents count") << u"Café Nero"_s << u"cafe"_s << u"Café Nero"_s;
    QTest::newRow("case does not") << u"Café Nero"_s << u"CAFÉ"_s << u"[Café] Nero"_s;
    QTest::newRow("a decomposed accent is one letter") << u"Cafe\u0301 Nero"_s << u"cafe"_s << u"Caf\u00e9 Nero"_s;
    QTest::newRow("precomposed query finds a decomposed text") << u"Cafe\u0301"_s << u"caf\u00e9"_s << u"[Caf\u00e9]"_s;
    QTest::newRow("every occurrence") << u"lamp by the lamp"_s << u"lamp"_s << u"[lamp] by the [lamp]"_s;
    QTest::newRow("overlapping words make one mark") << u"barstool"_s << u"bars tool"_s << u"[barstool]"_s;
    QTest::newRow("other scripts") << u"東京のラーメン"_s << u"ラーメン"_s << u"東京の[ラーメン]"_s;
    QTest::newRow("the field label is marked too")
        << u"Note: by the window"_s << u"note"_s << u"[Note]: by the window"_s;
    QTest::newRow("empty query") << u"Lamp"_s << QString() << u"Lamp"_s;
}

void TestSearchRules::highlight()
{
    QFETCH(QString, text);
    QFETCH(QString, q);
    QFETCH(QString, marked);
    QCOMPARE(bracketed(SearchRow::highlightRuns(text, q)), marked);
}

void TestSearchRules::markupEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("markup");

    QTest::newRow("tags in the title stay text")
        << u"<b>Lamp</b> deal"_s << u"deal"_s
        << u"&lt;b&gt;Lamp&lt;/b&gt; <font color=\"#aa3300\"><b>deal</b></font>"_s;
    QTest::newRow("entities stay text") << u"Salt &amp; pepper"_s << QString() << u"Salt &amp;amp; pepper"_s;
    QTest::newRow("a picture tag stays text")
        << u"<img src=\"x\">"_s << u"img"_s << u"&lt;<font color=\"#aa3300\"><b>img</b></font> src=&quot;x&quot;&gt;"_s;
    QTest::newRow("a marked word with markup in it") << u"a<b>"_s << u"a<b"_s << u"a&lt;b&gt;"_s;
    QTest::newRow("query markup is not read") << u"x <i>y"_s << u"<i>"_s << u"x &lt;i&gt;y"_s;
    QTest::newRow("line breaks") << u"one\ntwo\r\nthree"_s << QString() << u"one<br>two<br>three"_s;
}

void TestSearchRules::markupEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, q);
    QFETCH(QString, markup);
    QCOMPARE(SearchRow::highlighted(text, q, QColor(u"#aa3300"_s)), markup);
}

void TestSearchRules::fieldLabel_data()
{
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");

    // An empty column stands for an absent value; "-" for no line.
    QTest::newRow("note") << u"keyword"_s << u"note"_s << u"by the window"_s << QString() << u"Note: by the window"_s;
    QTest::newRow("source") << u"keyword"_s << u"source"_s << u"@ada"_s << QString() << u"From: @ada"_s;
    QTest::newRow("picture") << u"keyword"_s << u"picture"_s << u"a red sofa"_s << QString()
                             << u"In the picture: a red sofa"_s;
    QTest::newRow("field not in the table") << u"keyword"_s << u"title"_s << u"Lamp"_s << QString() << u"Lamp"_s;
    QTest::newRow("no field") << u"keyword"_s << QString() << u"Lamp"_s << QString() << u"Lamp"_s;
    QTest::newRow("no snippet") << u"keyword"_s << u"note"_s << QString() << QString() << u"-"_s;
    QTest::newRow("similar, snippet is the caption")
        << u"similar"_s << u"note"_s << u"a red sofa"_s << u"a red sofa"_s << u"In the picture: a red sofa"_s;
    QTest::newRow("similar, another snippet") << u"similar"_s << u"note"_s << u"sofa"_s << u"a red sofa"_s << u"sofa"_s;
}

void TestSearchRules::fieldLabel()
{
    QFETCH(QString, match);
    QFETCH(QString, field);
    QFETCH(QString, snippet);
    QFETCH(QString, caption);
    QFETCH(QString, line);
    SearchHit h = hit(match, field.isEmpty() ? std::nullopt : std::optional(field),
                      snippet.isEmpty() ? std::nullopt : std::optional(snippet));
    if (!caption.isEmpty())
        h.save.caption = caption;
    QCOMPARE(SearchRow::snippetLine(h).value_or(u"-"_s), line);
}

void TestSearchRules::addedBy_data()
{
    QTest::addColumn<QString>("addedById");
    QTest::addColumn<QString>("addedByName");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("shown");

    QTest::newRow("someone else, first word only") << u"u2"_s << u"  Grace Hopper "_s << u"u1"_s << u"Grace"_s;
    QTest::newRow("the signed-in user") << u"u1"_s << u"Ada Lovelace"_s << u"u1"_s << QString();
    QTest::newRow("user not loaded yet") << u"u1"_s << u"Ada Lovelace"_s << QString() << u"Ada"_s;
    QTest::newRow("nobody named") << QString() << QString() << u"u1"_s << QString();
}

void TestSearchRules::addedBy()
{
    QFETCH(QString, addedById);
    QFETCH(QString, addedByName);
    QFETCH(QString, userId);
    QFETCH(QString, shown);
    SearchHit h = hit(u"keyword"_s, std::nullopt, std::nullopt);
    if (!addedById.isEmpty())
        h.addedBy = PersonRef{addedById, addedByName};
    QCOMPARE(SearchRow::addedByName(h, userId.isEmpty() ? std::nullopt : std::optional(userId)).value_or(QString()),
             shown);
}

void TestSearchRules::accessibleName()
{
    SearchHit h = hit(u"keyword"_s, u"note"_s, u"by the <b>window</b>"_s);
    h.save.title = u"Floor lamp"_s;
    h.project = SearchHit::ProjectRef{u"p1"_s, u"Flat"_s, true};
    h.addedBy = PersonRef{u"u2"_s, u"Grace Hopper"_s};
    QCOMPARE(SearchRow::accessibleName(h, u"u1"_s), u"Floor lamp, by the <b>window</b>, in Flat, added by Grace"_s);
    h.snippet.reset();
    h.project.reset();
    QCOMPARE(SearchRow::accessibleName(h, u"u2"_s), u"Floor lamp"_s);
}

void TestSearchRules::countLine_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("line");

    QTest::newRow("one, exact words") << 1 << u"keyword"_s << u"1 save · exact words"_s;
    QTest::newRow("several") << 7 << u"semantic"_s << u"7 saves"_s;
    QTest::newRow("none, exact words") << 0 << u"keyword"_s << u"No saves"_s;
    QTest::newRow("mode compared exactly") << 3 << u"Keyword"_s << u"3 saves"_s;
}

void TestSearchRules::countLine()
{
    QFETCH(int, items);
    QFETCH(QString, mode);
    QFETCH(QString, line);
    SearchResult result;
    result.mode = mode;
    for (int i = 0; i < items; ++i)
        result.items.append(hit(u"keyword"_s, std::nullopt, std::nullopt));
    QCOMPARE(SearchRules::countLine(result), line);
}

void TestSearchRules::readingNotice_data()
{
    QTest::addColumn<qint64>("pending");
    QTest::addColumn<QString>("notice");
    QTest::newRow("none") << qint64(0) << QString();
    QTest::newRow("one") << qint64(1) << u"Zib is still reading 1 save. Results get sharper as it goes."_s;
    QTest::newRow("two") << qint64(2) << u"Zib is still reading 2 saves. Results get sharper as it goes."_s;
}

void TestSearchRules::readingNotice()
{
    QFETCH(qint64, pending);
    QFETCH(QString, notice);
    QCOMPARE(SearchRules::readingNotice(pending), notice);
}

void TestSearchRules::noResults_data()
{
    QTest::addColumn<QString>("intent");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("button");

    QTest::newRow("intent first") << u"Visit"_s << u"Tokyo"_s
                                  << u"That’s in your Visit saves only. Try All, or fewer words."_s
                                  << u"Search all saves"_s;
    QTest::newRow("then the scope") << QString() << u"Tokyo"_s
                                    << u"That’s in Tokyo only. Try everything, or fewer words."_s
                                    << u"Search everything"_s;
    QTest::newRow("a scope the store does not know")
        << QString() << SearchRules::unknownProjectName()
        << u"That’s in one project only. Try everything, or fewer words."_s << u"Search everything"_s;
    QTest::newRow("neither") << QString() << QString()
                             << u"Try fewer words, or describe it: a color, a place, what it’s for."_s << QString();
}

void TestSearchRules::noResults()
{
    QFETCH(QString, intent);
    QFETCH(QString, scope);
    QFETCH(QString, message);
    QFETCH(QString, button);
    const auto box = SearchRules::noResults(u"green <b>chair</b>"_s,
                                            intent.isEmpty() ? std::nullopt : Intent::fromRawValue(intent),
                                            scope.isEmpty() ? std::nullopt : std::optional(scope));
    QCOMPARE(box.title, u"Nothing for “green <b>chair</b>”"_s);
    QCOMPARE(box.message, message);
    QCOMPARE(box.button, button);
    QCOMPARE(box.action == SearchRules::NoResults::Action::none, button.isEmpty());
}

void TestSearchRules::suggestedTags_data()
{
    QTest::addColumn<QList<Save>>("saves");
    QTest::addColumn<QStringList>("tags");

    QTest::newRow("nothing tagged") << QList<Save>{fixtures::save(u"a"_s)} << QStringList();
    // Seven tags used 5, 5, 4, 3, 3, 2 and 1 times: the 1 is left out.
    QList<Save> many;
    const QList<std::pair<QString, int>> uses{{u"sofa"_s, 5}, {u"lamp"_s, 5}, {u"rug"_s, 4}, {u"oak"_s, 3},
                                              {u"teal"_s, 3}, {u"tile"_s, 2}, {u"vase"_s, 1}};
    for (const auto &[tag, n] : uses)
        for (int i = 0; i < n; ++i)
            many.append(tagged(tag + QString::number(i), {tag}));
    QTest::newRow("six most used") << many
                                   << QStringList{u"sofa"_s, u"lamp"_s, u"rug"_s, u"oak"_s, u"teal"_s, u"tile"_s};
    QTest::newRow("case and spaces count apart, twice in one save counts twice")
        << QList<Save>{tagged(u"a"_s, {u"Lamp"_s, u"lamp"_s, u"lamp "_s}), tagged(u"b"_s, {u"lamp"_s, u"lamp"_s})}
        << QStringList{u"lamp"_s, u"Lamp"_s, u"lamp "_s};
}

void TestSearchRules::suggestedTags()
{
    QFETCH(QList<Save>, saves);
    QFETCH(QStringList, tags);
    QCOMPARE(SearchRules::suggestedTags(saves), tags);
}

void TestSearchRules::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("spaces and tabs") << u" \t lamp \t"_s << u"lamp"_s;
    QTest::newRow("other space separators") << u"\u00a0\u2003lamp\u3000"_s << u"lamp"_s;
    QTest::newRow("line breaks stay") << u"\nlamp \n"_s << u"\nlamp \n"_s;
    QTest::newRow("blank") << u"   "_s << QString();
}

void TestSearchRules::trimming()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(SearchRules::trimmed(text), trimmed);
}

void TestSearchRules::recents_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("list");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("newest first") << u"lamp\nsofa"_s << QStringList{u"lamp"_s, u"sofa"_s};
    QTest::newRow("two line feeds in a row") << u"lamp\n\nsofa\n"_s << QStringList{u"lamp"_s, u"sofa"_s};
}

void TestSearchRules::recents()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, list);
    QCOMPARE(SearchRules::recents(stored), list);
}

void TestSearchRules::remember_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("after");

    QTest::newRow("first") << QString() << u"lamp"_s << u"lamp"_s;
    QTest::newRow("trimmed") << u"sofa"_s << u"  lamp\t"_s << u"lamp\nsofa"_s;
    QTest::newRow("blank changes nothing") << u"sofa"_s << u" \t "_s << u"sofa"_s;
    QTest::newRow("letter case gives way") << u"sofa\nLAMP\nrug"_s << u"lamp"_s << u"lamp\nsofa\nrug"_s;
    QTest::newRow("ninth drops the oldest")
        << u"a1\na2\na3\na4\na5\na6\na7\na8"_s << u"a9"_s << u"a9\na1\na2\na3\na4\na5\na6\na7"_s;
    QTest::newRow("a repeat does not push one out")
        << u"a1\na2\na3\na4\na5\na6\na7\na8"_s << u"A8"_s << u"A8\na1\na2\na3\na4\na5\na6\na7"_s;
    // A line break inside a query would split it into two stored entries.
    QTest::newRow("line feed") << u"sofa"_s << u"green\nchair"_s << u"green chair\nsofa"_s;
    QTest::newRow("carriage return, line feed") << QString() << u"green\r\nchair"_s << u"green  chair"_s;
    QTest::newRow("next line, line and paragraph separators")
        << QString() << u"a\u0085b\u2028c\u2029d"_s << u"a b c d"_s;
    QTest::newRow("line breaks at the ends are trimmed") << QString() << u"\n lamp \r"_s << u"lamp"_s;
    QTest::newRow("only line breaks") << u"sofa"_s << u"\n\r\n"_s << u"sofa"_s;
}

void TestSearchRules::remember()
{
    QFETCH(QString, stored);
    QFETCH(QString, query);
    QFETCH(QString, after);
    const QString result = SearchRules::remember(stored, query);
    QCOMPARE(result, after);
    // What is stored reads back whole: one entry per recorded query.
    QCOMPARE(SearchRules::recents(result).first(), SearchRules::recents(after).first());
}

QTEST_GUILESS_MAIN(TestSearchRules)
#include "tst_app_search_rules.moc"
