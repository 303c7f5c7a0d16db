// The search screen drawn on a real X server, light and dark: suggestions
// before a query, placeholder rows while the first answer is awaited, an
// answer with its rows, and no results. The PNGs stay under the build tree
// (screenshots/search); the checks look for what each state puts where.
#include "AppRig.h"
#include "ScreenshotRig.h"

#include "app/search/SearchRules.h"
#include "app/search/qml/SearchViewModel.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The search module is linked in statically. This pulls its plugin into the executable, so the
// `import Lurra.Search` in show() can be resolved at run time.
Q_IMPORT_QML_PLUGIN(Lurra_SearchPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

// Every save made here carries the same meta line, so rows differ only by title, tone, intent and
// whatever the caller changes afterwards.
Save saveOf(const QString &id, const QString &title, const QString &tone, Intent intent)
{
    Save s = fixtures::save(id, std::nullopt, intent);
    s.title = title;
    s.tone = tone;
    s.meta = u"lights.example · Article"_s;
    return s;
}

// Three hits, each for a different kind of row: a keyword match in a note, a similar picture, and
// a save from a shared project. The order is part of the contract: results() looks rows up by
// index, and rowsLeaveQuietly() drops the last one.
SearchResult answer()
{
    SearchResult r;
    r.q = u"lamp"_s;
    r.mode = u"keyword"_s;
    // Independent of the three hits below: this is the number the reading notice shows, "still
    // reading 2 saves".
    r.pending = 2;

    SearchHit note;
    note.save = saveOf(u"s1"_s, u"Brass floor lamp with a linen shade"_s, u"clay"_s, Intent::Buy);
    note.match = u"keyword"_s;
    note.field = u"note"_s;
    note.snippet = u"the lamp by the window, for reading"_s;

    SearchHit similar;
    similar.save = saveOf(u"s2"_s, u"Living room corner"_s, u"sage"_s, Intent::Inspire);
    similar.save.origin = u"image"_s;
    // Without a link the row has no page to open. results() expects this hit's source button,
    // index 1, to read "View screenshot".
    similar.save.url.reset();
    similar.save.caption = u"a tall lamp beside a green armchair"_s;
    similar.match = u"similar"_s;
    similar.snippet = similar.save.caption;

    SearchHit shared;
    // The title holds both tags and an entity, so it tells apart text that is escaped once from
    // text that is left alone or interpreted.
    shared.save = saveOf(u"s3"_s, u"Paper lamps <b>&amp;</b> lanterns"_s, u"sand"_s, Intent::Visit);
    shared.match = u"keyword"_s;
    shared.project = SearchHit::ProjectRef{u"p1"_s, u"Tokyo trip"_s, true};
    // The row names the person by first name only: "Grace Hopper" is expected as "added by Grace".
    shared.addedBy = PersonRef{u"u2"_s, u"Grace Hopper"_s};

    r.items = {note, similar, shared};
    return r;
}

} // namespace

// Each test gets its own rig and model from init(), and runs once for each row of the table that
// initTestCase_data() fills. The model is declared after the rig it is built on, so it also goes
// first if the members are destroyed without cleanup().
class TestSearchScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"search"_s};
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<SearchViewModel> m_model;

    // The view receives the model as a plain pointer and does not own it, so the window has to be
    // closed before m_model is reset.
    bool show()
    {
        return m_shots.show("import Lurra.Search\nSearchView {}", {{u"model"_s, QVariant::fromValue(m_model.get())}},
                            QSize(900, 760), true);
    }
    QImage grab(const QString &name) { return m_shots.grab(name); }

    // Takes one search from typing to its shown answer. It can be called repeatedly in a test: the
    // newest recorded call is the one answered, so earlier searches are left as they were.
    void typeAndAnswer(const QString &text, const SearchResult &result)
    {
        m_model->setText(text);
        // The clock moves only by hand. Without this step the typing pause never ends, no request
        // goes out, and last() below would pick an older call or run on an empty list.
        m_rig->clock.advance(SearchRules::typingPause);
        m_rig->api->calls(u"search"_s).last()->answer(result);
        QTRY_VERIFY(!m_model->searching());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Still pictures: every entrance lands at once.
        QVERIFY(m_shots.start());
    }
    // Data added for initTestCase is global in Qt Test, so the rows apply to every test function
    // here and init() can read the current one.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }

    void init()
    {
        // Comes before the window exists, so the view is created in the appearance of the current
        // row.
        m_shots.useAppearance();
        m_rig = std::make_unique<AppRig>();
        QList<Save> library;
        const QStringList tags{u"lamp"_s, u"armchair"_s, u"balcony"_s, u"ramen"_s, u"tokyo"_s, u"linen"_s, u"oak"_s};
        for (int i = 0; i < tags.size(); ++i) {
            Save s = fixtures::save(u"lib"_s + QString::number(i));
            // Gives each tag a different number of uses. Save 0 carries all seven tags and save 6
            // only "lamp", so "lamp" counts 7, "armchair" 6, and so on down to "oak" with 1. No
            // two tags tie, and there is one more than the six chips suggestions() expects.
            s.tags = tags.mid(0, tags.size() - i);
            library.append(s);
        }
        m_rig->startSignedIn(fixtures::me(u"u1"_s), {fixtures::project(u"p1"_s, u"Tokyo trip"_s)}, library);
        // Recent searches are stored as one string, one search per line. They are written before
        // the model is built, so they are there whenever it reads them; the three lines become the
        // three recent rows.
        m_rig->services->defaults().setValue(QLatin1String(SearchRules::recentsKey),
                                             u"green armchair\nramen in Tokyo\nfor the balcony"_s);
        m_model = std::make_unique<SearchViewModel>(
            SearchViewModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions, m_rig->clock, &m_rig->opener});
    }

    void cleanup()
    {
        // Teardown runs from the outside in: the window points at the model, and the model was
        // built from parts of the rig. Another order would leave live bindings or the model with
        // dangling pointers.
        m_shots.close();
        m_model.reset();
        m_rig.reset();
    }

    void suggestions()
    {
        QVERIFY(show());
        QQuickItem *field = m_shots.item(u"searchField"_s);
        QVERIFY(field);
        // Focus arrives through window system events after the window is shown, so it is waited
        // for rather than checked once.
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(m_shots.accessibleName(field), u"Search your saves"_s);
        QCOMPARE(m_shots.items(u"recentRow"_s).size(), 3);
        QCOMPARE(m_shots.accessibleName(m_shots.items(u"recentRow"_s).first()), u"Search green armchair"_s);
        QCOMPARE(m_shots.items(u"tagChip"_s).size(), 6);
        QCOMPARE(m_shots.accessibleName(m_shots.item(u"clearRecents"_s)), u"Clear recent searches"_s);
        // With no text and no project scope, the clear button, the spinner and the scope chip must
        // not exist at all; item() giving null is the expected result.
        QVERIFY(!m_shots.item(u"clearSearch"_s));
        QVERIFY(!m_shots.item(u"searchSpinner"_s));
        QVERIFY(!m_shots.item(u"scopeChip"_s));
        QVERIFY(QAccessible::queryAccessibleInterface(m_shots.item(u"intentChip-All"_s))->state().selected);
        const QImage img = grab(u"suggestions"_s);

        // The field: a 48-high card capsule.
        QQuickItem *fieldRow = field->parentItem()->parentItem();
        QCOMPARE(fieldRow->height(), 48.0);
        const QRect capsule = m_shots.rectOf(fieldRow);
        // The inset leaves out the ends and the edge. A capsule 800 wide leaves 680 x 40 = 27200
        // pixels, of which more than 16000 must be card coloured, so the text has room but another
        // background fails.
        QVERIFY(count(img, capsule.adjusted(60, 4, -60, -4), m_shots.rgb(Lu::Colors::card), 2) > capsule.width() * 20);
        // The hint card in tint, below the recent rows.
        const QRect hint = m_shots.rectOf(m_shots.item(u"hintCard"_s));
        QVERIFY(hint.top() > m_shots.rectOf(m_shots.items(u"recentRow"_s).last()).bottom());
        QVERIFY(count(img, hint.adjusted(70, 4, -10, -4), m_shots.rgb(Lu::Colors::tint), 2) > hint.width() * 20);
        // The tag chips below it, in tint.
        QVERIFY(m_shots.rectOf(m_shots.item(u"tagChips"_s)).top() > hint.bottom() + 24);
    }

    void loading()
    {
        // The scope is set before the view is shown, so the chip is part of the first layout. Its
        // spoken name uses the project's title, not the identifier given here.
        m_rig->router.setSearchProjectId(u"p1"_s);
        QVERIFY(show());
        m_model->setText(u"lamp"_s);
        // Checked before the clock moves: the spinner and the clear button react to the typing
        // itself, not to the request.
        QVERIFY(m_shots.item(u"searchSpinner"_s));
        QVERIFY(m_shots.item(u"clearSearch"_s));
        // Sends the request and leaves it unanswered, which holds the screen in its loading state
        // for the picture.
        m_rig->clock.advance(SearchRules::typingPause);
        QCOMPARE(m_model->content(), u"loading"_s);
        QQuickItem *scope = m_shots.item(u"scopeChip"_s);
        QVERIFY(scope);
        QCOMPARE(m_shots.accessibleName(scope), u"Searching Tokyo trip. Search everything instead"_s);
        const QImage img = grab(u"loading"_s);
        // Five placeholder rows, their pictures drawn over the page.
        const QList<QQuickItem *> pictures = m_shots.items(u"skeletonPicture"_s);
        QCOMPARE(pictures.size(), 5);
        for (QQuickItem *picture : pictures) {
            QCOMPARE(picture->width(), 56.0);
            // Insetting by 8 keeps rounded corners out of the count. A 56 x 56 picture leaves 40 x
            // 40 = 1600 pixels, and fewer than 400 of them may be the bare page colour.
            const QRect r = m_shots.rectOf(picture).adjusted(8, 8, -8, -8);
            QVERIFY(count(img, r, m_shots.rgb(Lu::Colors::paper), 1) < r.width() * r.height() / 4);
        }
        // Five rows have four steps between the first and the last, so at 80 or more each the
        // distance is at least 320.
        QVERIFY(m_shots.rectOf(pictures.last()).top() - m_shots.rectOf(pictures.first()).top() >= 4 * 80);
        // The circle button's place is a placeholder too: no arrow in ink.
        const QList<QQuickItem *> buttons = m_shots.items(u"skeletonButton"_s);
        QCOMPARE(buttons.size(), 5);
        for (QQuickItem *button : buttons)
            QCOMPARE(count(img, m_shots.rectOf(button), m_shots.rgb(Lu::Colors::ink), 60), 0);
        // Ends the waiting request, so no search is still open when cleanup() destroys the model
        // and the rig.
        m_rig->api->calls(u"search"_s).last()->answer(SearchResult{});
    }

    void results()
    {
        QVERIFY(show());
        typeAndAnswer(u"lamp"_s, answer());
        QCOMPARE(m_shots.items(u"searchRow"_s).size(), 3);
        // The line joins the number of hits with the answer's mode, where "keyword" is worded as
        // "exact words".
        QCOMPARE(m_shots.accessibleName(m_shots.item(u"countLine"_s)), u"3 saves · exact words"_s);
        QCOMPARE(m_shots.accessibleName(m_shots.item(u"readingNotice"_s)),
                 u"Zib is still reading 2 saves. Results get sharper as it goes."_s);
        const QList<QQuickItem *> rows = m_shots.items(u"searchRow"_s);
        // A row is read out as its title followed by its snippet. The third hit has no snippet, so
        // its name goes on with the project and the person instead.
        QCOMPARE(m_shots.accessibleName(rows[0]),
                 u"Brass floor lamp with a linen shade, the lamp by the window, for reading"_s);
        QCOMPARE(m_shots.accessibleName(rows[2]),
                 u"Paper lamps <b>&amp;</b> lanterns, in Tokyo trip, added by Grace"_s);
        QCOMPARE(m_shots.accessibleName(m_shots.items(u"openSource"_s)[1]), u"View screenshot"_s);
        QVERIFY(m_shots.item(u"similarPill"_s));
        QVERIFY(m_shots.item(u"sharedMark"_s));
        // The service's markup shows as the text it is.
        const auto titles = m_shots.items(u"rowTitle"_s);
        // The title's "<b>&amp;</b>" has to be escaped once more: "<" becomes "&lt;" and the "&"
        // of "&amp;" becomes "&amp;", which gives "&amp;amp;". Anything less would let the
        // service's text act as markup.
        QVERIFY(titles[2]->property("text").toString().contains(u"&lt;b&gt;&amp;amp;&lt;/b&gt;"_s));
        const QImage img = grab(u"results"_s);

        // The query's word in the first title is drawn in emberDark.
        QVERIFY(count(img, m_shots.rectOf(titles[0]), m_shots.rgb(Lu::Colors::emberDark), 40) > 20);
        // Rows sit one below the other, each at least the picture's height plus padding.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(m_shots.rectOf(rows[i]).top() >= m_shots.rectOf(rows[i - 1]).bottom() + 24);
        // The "Similar" pill in tint.
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"similarPill"_s)), m_shots.rgb(Lu::Colors::tint), 2) > 100);
        QCOMPARE(m_shots.item(u"similarPill"_s)->height(), 18.0);
    }

    // Rows on their way out read blanks: answers with fewer hits, then none,
    // take rows away without a warning.
    void rowsLeaveQuietly()
    {
        // Set before show(), so warnings from loading the view count as well. It holds until this
        // test function ends.
        QTest::failOnWarning(QRegularExpression(u"TypeError|Cannot read property"_s));
        QVERIFY(show());
        typeAndAnswer(u"lamp"_s, answer());
        QCOMPARE(m_shots.items(u"searchRow"_s).size(), 3);
        SearchResult fewer = answer();
        fewer.items.removeLast();
        typeAndAnswer(u"lamps"_s, fewer);
        // Rows may outlast the end of the search, so their number is waited for here and after the
        // empty answer.
        QTRY_COMPARE(m_shots.items(u"searchRow"_s).size(), 2);
        SearchResult none;
        none.q = u"lampshade"_s;
        none.mode = u"keyword"_s;
        typeAndAnswer(u"lampshade"_s, none);
        QTRY_VERIFY(m_shots.items(u"searchRow"_s).isEmpty());
        QTRY_VERIFY(m_shots.item(u"noResults"_s));
    }

    void noResults()
    {
        QVERIFY(show());
        // The intent must be set for the empty state to offer "Search all saves"; it also gives
        // the click at the end something to clear.
        m_model->chooseIntent(u"Visit"_s);
        SearchResult none;
        // Deliberately differs from the typed "green chair": the heading must quote the query as
        // the answer gives it, with the tags shown as plain text.
        none.q = u"green <i>chair</i>"_s;
        none.mode = u"keyword"_s;
        typeAndAnswer(u"green chair"_s, none);
        QCOMPARE(m_shots.accessibleName(m_shots.item(u"countLine"_s)), u"No saves"_s);
        QQuickItem *box = m_shots.item(u"noResults"_s);
        QVERIFY(box);
        QCOMPARE(m_shots.accessibleName(box), u"Nothing for “green <i>chair</i>”"_s);
        QQuickItem *widen = m_shots.item(u"widenSearch"_s);
        QVERIFY(widen);
        QCOMPARE(m_shots.accessibleName(widen), u"Search all saves"_s);
        QVERIFY(QAccessible::queryAccessibleInterface(m_shots.item(u"intentChip-Visit"_s))->state().selected);
        const QImage img = grab(u"no-results"_s);
        QVERIFY(m_shots.rectOf(box).top() >= m_shots.rectOf(m_shots.item(u"countLine"_s)).bottom() + 24);
        QVERIFY(count(img, m_shots.rectOf(widen), m_shots.rgb(Lu::Colors::ink), 40) > 20);

        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, m_shots.rectOf(widen).center());
        QCOMPARE(m_model->intentText(), QString());
        QCOMPARE(m_rig->api->calls(u"search"_s).last()->args[1], u"<none>"_s);
        // The click opened a second request; answering it leaves none waiting at teardown.
        m_rig->api->calls(u"search"_s).last()->answer(none);
    }
};

QTEST_MAIN(TestSearchScreens)
#include "tst_app_search_screenshots.moc"
