// The search screen's model over the app core's scripted rig: one search per
// pause in the typing (on the rig's manual clock), newer keys superseding
// older runs, failures and retries, the project scope, recent searches, and
// what a row opens.
#include "AppRig.h"

#include "app/search/SearchRules.h"
#include "app/search/qml/SearchViewModel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

SearchHit hitOf(const Save &save)
{
    SearchHit h;
    h.save = save;
    h.match = u"keyword"_s;
    return h;
}

SearchResult answer(const QString &q, QList<SearchHit> items = {}, qint64 pending = 0)
{
    SearchResult r;
    r.q = q;
    r.mode = u"keyword"_s;
    r.items = std::move(items);
    r.pending = pending;
    return r;
}

} // namespace

class TestSearchModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<SearchViewModel> m_search;

    SearchViewModel &search() { return *m_search; }
    QList<FakeStoreAPI::CallPtr> searches() const { return m_rig->api->calls(u"search"_s); }
    FakeStoreAPI::CallPtr lastSearch() const { return searches().last(); }
    QString recentsStored() const
    {
        return m_rig->services->defaults().value(QLatin1String(SearchRules::recentsKey)).toString();
    }
    // Types `text` and lets the pause run out.
    void typeAndPause(const QString &text)
    {
        search().setText(text);
        m_rig->clock.advance(SearchRules::typingPause);
    }

private Q_SLOTS:
    void init()
    {
        m_rig = std::make_unique<AppRig>();
        Save tagged = fixtures::save(u"lib1"_s);
        tagged.tags = {u"lamp "_s, u"oak"_s};
        Save tagged2 = fixtures::save(u"lib2"_s);
        tagged2.tags = {u"lamp "_s};
        m_rig->startSignedIn(fixtures::me(u"u1"_s), {fixtures::project(u"p1"_s, u"Trip"_s)}, {tagged, tagged2});
        m_search = std::make_unique<SearchViewModel>(
            SearchViewModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions, m_rig->clock, &m_rig->opener});
        search().appeared();
    }
    void cleanup()
    {
        m_search.reset();
        m_rig.reset();
    }

    void oneSearchPerPause()
    {
        QCOMPARE(search().content(), u"idle"_s);
        const QStringList typed{u"l"_s, u"la"_s, u"lam"_s, u"lamp"_s};
        for (const QString &text : typed) {
            search().setText(text);
            QVERIFY(search().spinnerShown());
            m_rig->clock.advance(0.2);
        }
        QCOMPARE(searches().size(), 0);
        QCOMPARE(search().query(), QString());
        m_rig->clock.advance(0.08);
        QCOMPARE(search().query(), u"lamp"_s);
        QCOMPARE(searches().size(), 1);
        QCOMPARE(lastSearch()->args, (QStringList{u"lamp"_s, u"<none>"_s, u"<none>"_s, u"30"_s}));
        QVERIFY(search().searching());
        QVERIFY(search().spinnerShown());
        QCOMPARE(search().content(), u"loading"_s);

        lastSearch()->answer(answer(u"lamp"_s, {hitOf(fixtures::save(u"s1"_s))}));
        QTRY_VERIFY(!search().searching());
        QVERIFY(!search().spinnerShown());
        QCOMPARE(search().content(), u"answer"_s);
        QCOMPARE(search().countLine(), u"1 save · exact words"_s);
        QCOMPARE(search().hits()->count(), 1);

        // A trailing space leaves the query as it is: no spinner, no search.
        search().setText(u"lamp "_s);
        QVERIFY(!search().spinnerShown());
        m_rig->clock.advance(1);
        QCOMPARE(searches().size(), 1);

        // Spaces alone empty the query at once.
        search().setText(u"   "_s);
        QCOMPARE(search().query(), QString());
        QCOMPARE(search().content(), u"idle"_s);
        QVERIFY(!search().spinnerShown());
        m_rig->clock.advance(1);
        QCOMPARE(searches().size(), 1);
        // Submitting neither starts nor hastens a search.
        search().setText(u"sofa"_s);
        search().submit();
        QCOMPARE(searches().size(), 1);
    }

    // A newer key supersedes the run under way: its answer or error is
    // dropped and it writes nothing, not even `searching`.
    void newerKeysSupersede_data()
    {
        QTest::addColumn<bool>("oldFails");
        QTest::newRow("old answer arrives") << false;
        QTest::newRow("old error arrives") << true;
    }
    void newerKeysSupersede()
    {
        QFETCH(bool, oldFails);
        typeAndPause(u"lamp"_s);
        const auto first = lastSearch();
        search().chooseIntent(u"Visit"_s);
        QCOMPARE(searches().size(), 2);
        const auto second = lastSearch();
        QCOMPARE(second->args.mid(0, 2), (QStringList{u"lamp"_s, u"Visit"_s}));

        if (oldFails)
            first->fail(fixtures::error(0, u"NETWORK"_s));
        else
            first->answer(answer(u"lamp"_s, {hitOf(fixtures::save(u"old"_s))}));
        QCoreApplication::processEvents();
        QVERIFY(!search().result());
        QVERIFY(!search().failure());
        QVERIFY(search().searching());
        QCOMPARE(search().content(), u"loading"_s);

        second->answer(answer(u"lamp"_s, {hitOf(fixtures::save(u"new"_s))}));
        QTRY_VERIFY(!search().searching());
        QCOMPARE(search().hits()->hits().first().id(), u"new"_s);

        // The chip already chosen changes nothing; "All" goes back.
        search().chooseIntent(u"Visit"_s);
        QCOMPARE(searches().size(), 2);
        search().chooseIntent(QString());
        QCOMPARE(searches().size(), 3);
        QCOMPARE(lastSearch()->args[1], u"<none>"_s);
        // An earlier answer stays on screen while the newer one is awaited.
        QCOMPARE(search().content(), u"answer"_s);
        QVERIFY(search().searching());
    }

    void emptyingTheFieldEndsTheWait()
    {
        typeAndPause(u"lamp"_s);
        const auto pending = lastSearch();
        QVERIFY(search().searching());
        QVERIFY(search().escape());
        QCOMPARE(search().text(), QString());
        QCOMPARE(search().content(), u"idle"_s);
        QVERIFY(!search().searching());
        QVERIFY(!search().escape());
        pending->answer(answer(u"lamp"_s, {hitOf(fixtures::save(u"s1"_s))}));
        QCoreApplication::processEvents();
        QVERIFY(!search().result());
        QVERIFY(!search().searching());
    }

    void clearAndFocus()
    {
        QSignalSpy focus(&search(), &SearchViewModel::focusRequested);
        search().setText(u"lamp"_s);
        search().clear();
        QCOMPARE(search().text(), QString());
        QCOMPARE(search().query(), QString());
        QCOMPARE(focus.size(), 1);
        m_rig->clock.advance(1);
        QCOMPARE(searches().size(), 0);

        // Going to Search asks for the field, also when the tab is showing.
        m_rig->router.go(RouterTab::search);
        m_rig->router.go(RouterTab::search);
        QCOMPARE(focus.size(), 3);
        search().disappeared();
        m_rig->router.go(RouterTab::search);
        QCOMPARE(focus.size(), 3);
    }

    void failureAndRetry()
    {
        typeAndPause(u"lamp"_s);
        lastSearch()->fail(fixtures::error(0, u"NETWORK"_s));
        QTRY_COMPARE(search().content(), u"error"_s);
        QCOMPARE(search().failureCode(), u"NETWORK"_s);
        QVERIFY(!search().searching());

        search().retry();
        QCOMPARE(searches().size(), 2);
        QCOMPARE(lastSearch()->args, searches().first()->args);
        QCOMPARE(search().content(), u"error"_s);
        QVERIFY(search().searching());
        lastSearch()->fail(std::runtime_error("socket closed"));
        QTRY_VERIFY(!search().searching());
        QCOMPARE(search().failureCode(), u"UNKNOWN"_s);
        QCOMPARE(search().failureStatus(), 0);
        QCOMPARE(search().failure()->message(), u"socket closed"_s);

        // Emptying the field hides the error behind the idle content; a new
        // query shows it again, retrying, until an answer comes.
        search().setText(QString());
        QCOMPARE(search().content(), u"idle"_s);
        typeAndPause(u"sofa"_s);
        QCOMPARE(search().content(), u"error"_s);
        QVERIFY(search().searching());
        lastSearch()->answer(answer(u"sofa"_s));
        QTRY_COMPARE(search().content(), u"answer"_s);
        QVERIFY(!search().failure());
    }

    void scope()
    {
        QVERIFY(!search().scopeShown());
        QCOMPARE(search().placeholder(), u"Words, notes, what’s in the picture…"_s);
        m_rig->router.setSearchProjectId(u"p1"_s);
        QVERIFY(search().scopeShown());
        QCOMPARE(search().scopeLabel(), u"In Trip  ✕"_s);
        QCOMPARE(search().scopeAccessibleName(), u"Searching Trip. Search everything instead"_s);
        QCOMPARE(search().placeholder(), u"Search Trip"_s);

        typeAndPause(u"lamp"_s);
        QCOMPARE(lastSearch()->args[2], u"p1"_s);
        lastSearch()->answer(answer(u"lamp"_s));
        QTRY_VERIFY(!search().searching());
        QCOMPARE(search().noResultsButton(), u"Search everything"_s);

        // The chip removes the scope and the query runs again over everything.
        search().clearScope();
        QVERIFY(!search().scopeShown());
        QCOMPARE(m_rig->router.searchProjectId(), QString());
        QCOMPARE(searches().size(), 2);
        QCOMPARE(lastSearch()->args[2], u"<none>"_s);
    }

    // A scope whose project the store does not know still limits the search,
    // and the screen still says so and offers to search everything.
    void unknownScopeIsShown()
    {
        m_rig->router.setSearchProjectId(u"gone"_s);
        QVERIFY(search().scopeShown());
        QCOMPARE(search().scopeLabel(), u"In one project  ✕"_s);
        QCOMPARE(search().placeholder(), u"Words, notes, what’s in the picture…"_s);
        search().chooseIntent(u"Visit"_s);
        typeAndPause(u"lamp"_s);
        QCOMPARE(lastSearch()->args, (QStringList{u"lamp"_s, u"Visit"_s, u"gone"_s, u"30"_s}));
        lastSearch()->answer(answer(u"Lamp"_s));
        QTRY_VERIFY(!search().searching());
        QCOMPARE(search().noResultsTitle(), u"Nothing for “Lamp”"_s);
        QCOMPARE(search().noResultsButton(), u"Search all saves"_s);

        search().widen();
        QCOMPARE(search().intentText(), QString());
        lastSearch()->answer(answer(u"Lamp"_s));
        QTRY_VERIFY(!search().searching());
        QCOMPARE(search().noResultsMessage(), u"That’s in one project only. Try everything, or fewer words."_s);
        QCOMPARE(search().noResultsButton(), u"Search everything"_s);
        search().widen();
        QCOMPARE(m_rig->router.searchProjectId(), QString());
        QCOMPARE(lastSearch()->args, (QStringList{u"lamp"_s, u"<none>"_s, u"<none>"_s, u"30"_s}));
    }

    void recentSearches()
    {
        QSignalSpy changed(&search(), &SearchViewModel::recentsChanged);
        search().setText(u"  floor lamp "_s);
        search().submit();
        QCOMPARE(recentsStored(), u"floor lamp"_s);
        search().setText(u"  "_s);
        search().submit();
        QCOMPARE(recentsStored(), u"floor lamp"_s);
        QCOMPARE(changed.size(), 1);

        // A tag searches at once without its trailing space, which stays in the field.
        QCOMPARE(search().suggestedTags(), (QStringList{u"lamp "_s, u"oak"_s}));
        search().searchFor(u"lamp "_s);
        QCOMPARE(search().text(), u"lamp "_s);
        QCOMPARE(search().query(), u"lamp"_s);
        QCOMPARE(searches().size(), 1);
        QCOMPARE(search().recents(), (QStringList{u"lamp"_s, u"floor lamp"_s}));
        m_rig->clock.advance(1);
        QCOMPARE(searches().size(), 1);

        search().clearRecents();
        QCOMPARE(search().recents(), QStringList());
        QCOMPARE(recentsStored(), QString());
    }

    void rowsOpenDetailsAndSources()
    {
        Save link = fixtures::save(u"s1"_s);
        link.title = u"<b>Floor</b> lamp"_s;
        Save shot = fixtures::save(u"s2"_s);
        shot.origin = u"image"_s;
        shot.url.reset();
        SearchHit added = hitOf(shot);
        added.addedBy = PersonRef{u"u2"_s, u"Grace Hopper"_s};
        typeAndPause(u"lamp"_s);
        lastSearch()->answer(answer(u"Lamp"_s, {hitOf(link), added}));
        QTRY_VERIFY(!search().searching());

        SearchHitList *rows = search().hits();
        search().setMarkColor(QColor(u"#aa3300"_s));
        QCOMPARE(rows->data(rows->index(0), SearchHitList::TitleRole).toString(),
                 u"&lt;b&gt;Floor&lt;/b&gt; <font color=\"#aa3300\"><b>lamp</b></font>"_s);
        QCOMPARE(rows->data(rows->index(1), SearchHitList::AddedByRole).toString(), u"· added by Grace"_s);

        // The answer's query is recorded before the details open.
        QString recordedFirst;
        connect(&m_rig->router, &Router::inspectedChanged, this, [&] { recordedFirst = search().recents().value(0); });
        search().showDetails(0);
        QCOMPARE(m_rig->router.inspected(), u"s1"_s);
        QCOMPARE(m_rig->router.inspectedFrom(), QString());
        QCOMPARE(recordedFirst, u"Lamp"_s);

        search().openSource(0);
        QCOMPARE(m_rig->opener.opened, (QList<QUrl>{QUrl(u"https://example.com/s1"_s)}));
        // A screenshot with neither a picture nor a link gets the notice.
        search().openSource(1);
        QCOMPARE(m_rig->opener.opened.size(), 1);
        QCOMPARE(m_rig->toaster->message(), u"There’s no picture to show"_s);
    }

    void leavingDropsTheRun()
    {
        typeAndPause(u"lamp"_s);
        const auto pending = lastSearch();
        search().disappeared();
        QVERIFY(!search().searching());
        pending->answer(answer(u"lamp"_s, {hitOf(fixtures::save(u"s1"_s))}));
        QCoreApplication::processEvents();
        QVERIFY(!search().result());
        // The pause of text typed before leaving never runs out into a search.
        search().appeared();
        search().setText(u"sofa"_s);
        search().disappeared();
        m_rig->clock.advance(1);
        QCOMPARE(searches().size(), 2);
    }
};

QTEST_MAIN(TestSearchModel)
#include "tst_app_search_model.moc"
