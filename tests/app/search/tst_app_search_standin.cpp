// The search screen's model against lurra-standin: a query finds saves by
// their title, their note and their link's host; the intent filter and the
// project scope narrow it; characters that mean something in a URL's query
// reach the service intact.
#include "ManualClock.h"
#include "RunTask.h"
#include "StandInApp.h"

#include "app/search/SearchRules.h"
#include "app/search/qml/SearchViewModel.h"

#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : standin::AppFixture
{
    Fixture()
        : AppFixture(standin::Database::inMemory, {}, Time::manual)
    {
        app.signInThroughModel(u"ada@example.org"_s);
        search = std::make_unique<SearchViewModel>(SearchViewModel::Parts{*app.model, app.router, *app.actions, clock});
    }

    // Captures a link with the given fields; gives the save's identifier.
    QString save(const QString &url, const QJsonObject &extra)
    {
        return standin::saveLink(http, app.account, url, extra);
    }
    QString newProject(const QString &name) { return http.createProject(app.account, name); }

    // Searches for `text` as typed, and waits for the answer.
    QStringList find(const QString &text)
    {
        search->setText(text);
        clock.advance(SearchRules::typingPause);
        if (!QTest::qWaitFor([this] { return !search->searching(); }, 10000))
            return {u"<no answer>"_s};
        if (search->failure())
            return {u"<failed: "_s + search->failure()->code() + u'>'};
        QStringList ids;
        for (const SearchHit &hit : search->hits()->hits())
            ids.append(hit.id());
        ids.sort();
        return ids;
    }

    std::unique_ptr<SearchViewModel> search;
};

} // namespace

class TestSearchStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsAndNarrows();
};

void TestSearchStandIn::findsAndNarrows()
{
    Fixture f;
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    const QString trip = f.newProject(u"Tokyo trip"_s);
    QVERIFY(!trip.isEmpty());
    const QString lamp = f.save(u"https://lights.example/articles/1"_s,
                                {{u"title"_s, u"Brass floor lamp"_s}, {u"intent"_s, u"Buy"_s}});
    const QString ramen = f.save(u"https://noodlehaus.example/menu"_s,
                                 {{u"title"_s, u"Menu"_s},
                                  {u"why"_s, u"ramen after the museum"_s},
                                  {u"intent"_s, u"Visit"_s},
                                  {u"projectId"_s, trip}});
    const QString odd
        = f.save(u"https://odd.example/x"_s, {{u"title"_s, u"C++ & C# / Rust"_s}, {u"intent"_s, u"Try"_s}});
    QVERIFY(!lamp.isEmpty() && !ramen.isEmpty() && !odd.isEmpty());
    run(f.app.model->store().loadProjects(true));

    f.search->appeared();
    QCOMPARE(f.find(u"brass"_s), QStringList{lamp});
    QCOMPARE(f.search->hits()->hits().first().field, std::optional<QString>(u"title"_s));
    QCOMPARE(f.find(u"museum"_s), QStringList{ramen});
    QCOMPARE(f.search->hits()->hits().first().field, std::optional<QString>(u"note"_s));
    QCOMPARE(f.find(u"noodlehaus"_s), QStringList{ramen});
    QStringList all{lamp, ramen, odd};
    all.sort();
    QCOMPARE(f.find(u"example"_s), all);
    // Characters with a meaning in a URL's query arrive as typed.
    QCOMPARE(f.find(u"C++ & C# / rust"_s), QStringList{odd});
    QCOMPARE(f.search->result()->q, u"C++ & C# / rust"_s);

    // The intent filter.
    f.search->chooseIntent(u"Visit"_s);
    QCOMPARE(f.find(u"example"_s), QStringList{ramen});
    f.search->chooseIntent(u"Buy"_s);
    QVERIFY(QTest::qWaitFor([&] { return !f.search->searching(); }, 10000));
    QCOMPARE(f.search->hits()->hits().first().id(), lamp);
    f.search->chooseIntent(QString());

    // The project scope, shown by the project's name.
    f.app.router.setSearchProjectId(trip);
    QCOMPARE(f.search->scopeLabel(), u"In Tokyo trip  ✕"_s);
    QVERIFY(QTest::qWaitFor([&] { return !f.search->searching(); }, 10000));
    QCOMPARE(f.search->hits()->count(), 1);
    QCOMPARE(f.search->hits()->hits().first().id(), ramen);
    QCOMPARE(f.find(u"brass"_s), QStringList());
    QCOMPARE(f.search->noResultsButton(), u"Search everything"_s);
    f.search->widen();
    QVERIFY(QTest::qWaitFor([&] { return !f.search->searching(); }, 10000));
    QCOMPARE(f.search->hits()->count(), 1);
    QCOMPARE(f.search->hits()->hits().first().id(), lamp);
}

QTEST_MAIN(TestSearchStandIn)
#include "tst_app_search_standin.moc"
