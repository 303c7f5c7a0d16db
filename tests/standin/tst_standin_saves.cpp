// Captures, their reading jobs, saves, outcomes, search and the digest.
#include "StandIn.h"

#include <QJsonArray>
#include <QSet>
#include <QUuid>
#include <QtTest>

using namespace standin;

namespace {

// The picture tests send these bytes as base64 and declare them as image/png, 1 by 1. A different
// picture here means changing the mimeType, width and height in their bodies too.
QByteArray onePixelPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of a data-driven
// one. Every case therefore starts with its own Process and account, and the exact counts the
// tests expect, such as one item in the list, depend on that.
class StandinSavesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void captureGoesFromProcessingToReadyOverPolls();
    void captureIsIdempotentByClientId();
    void unreadableLinkFails();
    void pictureIsStoredAndServedBack();
    void pictureIsNamedByWhereItCameFrom_data();
    void pictureIsNamedByWhereItCameFrom();
    void pagesChainWithoutGapsOrRepeats();
    void filters_data();
    void filters();
    void patchSetsAndClearsFields();
    void outcomeUpdatesStreakAndProject();
    void moveAndDelete();
    void rereadWhileReadingIsAConflict();
    void searchNamesFieldAndSnippet();
    void digestNeedsThreeReadySaves();
    void emptyDigestAnswersAsOfNow_data();
    void emptyDigestAnswersAsOfNow();
    void pickReasonsAreSaidAsOfNow();
    void demoSeedHoldsEveryKindOfData();

private:
    // The extra fields are handed to captureLink() with the address; the tests use them for why,
    // intent and projectId.
    QString ready(const QString &url, const QJsonObject &extra = {});

    // Declared before the client, so that implicit destruction also drops the client first, the
    // same order cleanup() uses.
    std::unique_ptr<Process> m_standin;
    std::unique_ptr<Http> m_http;
    // Signed in afresh by init(). Its access token goes with the API requests of every test except
    // the demo seed one, which signs in to its own process.
    AuthResponse m_account;
};

// A failed check returns from init() at once, and Qt Test then does not run the test function, so
// the tests can use the members without checking them again.
void StandinSavesTest::init()
{
    // The number of polls a reading job still answers "processing" before it ends. The loops of
    // three polls in this class are this 2 plus the one that finishes the job, so a larger value
    // here needs longer loops there.
    m_standin = std::make_unique<Process>(QStringList{QStringLiteral("--read-polls"), QStringLiteral("2")});
    QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
    m_http = std::make_unique<Http>(m_standin->origin());
    m_account = m_standin->signIn(QStringLiteral("saver@example.com"));
    QVERIFY(!m_account.accessToken.isEmpty());
}

// The client goes before the process it talks to. Resetting an empty pointer does nothing, so this
// also holds when init() stopped before the client was made.
void StandinSavesTest::cleanup()
{
    m_http.reset();
    m_standin.reset();
}

// Captures a link and polls its job to the end; answers the save's id.
QString StandinSavesTest::ready(const QString &url, const QJsonObject &extra)
{
    // The capture's answer holds both the save and the id of the job that reads it; the job is
    // what gets polled, the save's id is what the tests go on with.
    const QJsonObject result = captureLink(*m_http, m_account, url, extra);
    const QString job = result.value(QStringLiteral("captureJobId")).toString();
    // Two polls answer "processing" and the third finishes the job. The answers are not looked at
    // here, so a test that depends on how the reading ended has to check the save itself.
    for (int i = 0; i < 3; ++i)
        m_http->get(QStringLiteral("v1/capture/") + job, m_account.accessToken);
    // Taken from the first answer, before the reading: the id stays the same while the job moves
    // the save on.
    return result[QStringLiteral("save")][QStringLiteral("id")].toString();
}

// Follows one capture through its whole life: the save as first answered, the job while it reads,
// the finished job, and the save fetched by its own address.
void StandinSavesTest::captureGoesFromProcessingToReadyOverPolls()
{
    // Only a note is given and no intent, which is what makes the intentSetByUser check below
    // expect false. captureIsIdempotentByClientId() sends an intent and expects true.
    const QJsonObject result
        = captureLink(*m_http, m_account, QStringLiteral("https://shop.example.com/products/linen-throw-blanket"),
                      {{QStringLiteral("why"), QStringLiteral("For the chair")}});
    const QString job = result.value(QStringLiteral("captureJobId")).toString();
    QVERIFY(!job.isEmpty());
    const QJsonObject save = result.value(QStringLiteral("save")).toObject();
    QCOMPARE(save.value(QStringLiteral("status")).toString(), QStringLiteral("processing"));
    QCOMPARE(save.value(QStringLiteral("why")).toString(), QStringLiteral("For the chair"));
    QCOMPARE(save.value(QStringLiteral("intentSetByUser")).toBool(), false);
    // The keys are plain C strings so that each can double as the failure message and name the
    // missing field. An intent is among them: a save has one even before it is read and when the
    // user chose none.
    for (const char *key : {"id", "origin", "title", "meta", "kind", "intent", "tone", "createdAt"})
        QVERIFY2(save.value(QLatin1String(key)).isString(), key);
    QVERIFY(save.value(QStringLiteral("tags")).isArray());
    QVERIFY(save.value(QStringLiteral("source")).isObject());
    // The trailing Z marks the time as UTC.
    QVERIFY(save.value(QStringLiteral("createdAt")).toString().endsWith(QLatin1Char('Z')));

    // Exactly as many polls as --read-polls allows in init(); both must still say "processing", so
    // a job that ends early fails here.
    for (int poll = 1; poll <= 2; ++poll) {
        const Answer a = m_http->get(QStringLiteral("v1/capture/") + job, m_account.accessToken);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.value(QStringLiteral("status")).toString(), QStringLiteral("processing"));
    }
    // The third poll ends the job, and its answer already carries the save as read.
    const Answer done = m_http->get(QStringLiteral("v1/capture/") + job, m_account.accessToken);
    QCOMPARE(done.value(QStringLiteral("status")).toString(), QStringLiteral("done"));
    const QJsonObject read = done.value(QStringLiteral("save")).toObject();
    QCOMPARE(read.value(QStringLiteral("status")).toString(), QStringLiteral("ready"));
    // The title comes out of the last part of the address: linen-throw-blanket becomes "Linen
    // throw blanket", with hyphens turned into spaces and the first letter made a capital.
    QCOMPARE(read.value(QStringLiteral("title")).toString(), QStringLiteral("Linen throw blanket"));
    QCOMPARE(read.value(QStringLiteral("intent")).toString(), QStringLiteral("Buy"));
    // The save must have changed where it is kept, and not only in the copy inside the job's
    // answer.
    QCOMPARE(
        m_http->get(QStringLiteral("v1/saves/") + read.value(QStringLiteral("id")).toString(), m_account.accessToken)
            .value(QStringLiteral("status"))
            .toString(),
        QStringLiteral("ready"));
    // A finished job keeps answering the same.
    QCOMPARE(m_http->get(QStringLiteral("v1/capture/") + job, m_account.accessToken)
                 .value(QStringLiteral("status"))
                 .toString(),
             QStringLiteral("done"));
}

// A client that repeats a capture, for instance after losing the answer, must get the first save
// and job back. The status tells the two apart: 201 when the save was made, 200 when it was
// already there.
void StandinSavesTest::captureIsIdempotentByClientId()
{
    // One body is sent twice, so the clientId is the same both times.
    const QJsonObject body{{QStringLiteral("url"), QStringLiteral("https://example.com/once")},
                           {QStringLiteral("clientId"), QStringLiteral("6a0b7d4e-3f7e-4c1c-9d0e-0c9b1f0a2b3c")},
                           {QStringLiteral("intent"), QStringLiteral("Try")}};
    const Answer first = m_http->post(QStringLiteral("v1/capture"), body, m_account.accessToken);
    const Answer again = m_http->post(QStringLiteral("v1/capture"), body, m_account.accessToken);
    QCOMPARE(first.status, 201);
    QCOMPARE(again.status, 200);
    QCOMPARE(again.object()[QStringLiteral("save")][QStringLiteral("id")],
             first.object()[QStringLiteral("save")][QStringLiteral("id")]);
    // The repeat also points at the same job, so a client can go on polling with either answer.
    QCOMPARE(again.value(QStringLiteral("captureJobId")), first.value(QStringLiteral("captureJobId")));
    QCOMPARE(first.object()[QStringLiteral("save")][QStringLiteral("intentSetByUser")].toBool(), true);
    // Matching ids alone would not show a second save made on the side; the list having one item
    // does.
    QCOMPARE(
        m_http->get(QStringLiteral("v1/saves"), m_account.accessToken).value(QStringLiteral("items")).toArray().size(),
        1);
}

// A reading that fails still ends its job on the usual third poll. The failure shows in both
// places: the job says "failed" with an error text, and the save inside it says "failed" as well.
void StandinSavesTest::unreadableLinkFails()
{
    // The top-level domain .invalid is reserved and never names a real host, so the address cannot
    // begin to work one day.
    const QJsonObject result = captureLink(*m_http, m_account, QStringLiteral("https://gone.invalid/page"));
    const QString job = result.value(QStringLiteral("captureJobId")).toString();
    Answer last;
    // Only the answer of the third poll is kept, as the first two still say "processing".
    for (int i = 0; i < 3; ++i)
        last = m_http->get(QStringLiteral("v1/capture/") + job, m_account.accessToken);
    QCOMPARE(last.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    QVERIFY(!last.value(QStringLiteral("error")).toString().isEmpty());
    QCOMPARE(last.object()[QStringLiteral("save")][QStringLiteral("status")].toString(), QStringLiteral("failed"));
}

void StandinSavesTest::pictureIsStoredAndServedBack()
{
    const QByteArray png = onePixelPng();
    // The picture travels inside the JSON as base64 text, next to the page it was found on. The
    // page's title becomes the save's title.
    const QJsonObject body{{QStringLiteral("image"),
                            QJsonObject{{QStringLiteral("data"), QString::fromLatin1(png.toBase64())},
                                        {QStringLiteral("mimeType"), QStringLiteral("image/png")},
                                        {QStringLiteral("width"), 1},
                                        {QStringLiteral("height"), 1}}},
                           {QStringLiteral("page"),
                            QJsonObject{{QStringLiteral("url"), QStringLiteral("https://art.example.com/x")},
                                        {QStringLiteral("title"), QStringLiteral("Tiles")}}},
                           {QStringLiteral("clientId"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")}};
    const Answer a = m_http->post(QStringLiteral("v1/capture/image"), body, m_account.accessToken);
    QCOMPARE(a.status, 201);
    const QJsonObject save = a.value(QStringLiteral("save")).toObject();
    QCOMPARE(save.value(QStringLiteral("origin")).toString(), QStringLiteral("image"));
    QCOMPARE(save.value(QStringLiteral("title")).toString(), QStringLiteral("Tiles"));
    QCOMPARE(save[QStringLiteral("image")][QStringLiteral("width")].toInt(), 1);
    const QString imageUrl = save.value(QStringLiteral("imageUrl")).toString();
    // The address in the save is absolute and has to begin with this process's own origin, which
    // the next step relies on when it cuts that part off.
    QVERIFY(imageUrl.startsWith(m_standin->origin().toString() + QStringLiteral("/media/")));
    // Skips the origin and the slash after it, because the client takes paths relative to the
    // origin. With an origin of 21 characters, mid(22) leaves "media/" and what follows. No access
    // token is passed for the picture.
    const Answer served = m_http->get(imageUrl.mid(m_standin->origin().toString().size() + 1));
    QCOMPARE(served.status, 200);
    // Byte for byte what was sent, so the picture may not be encoded anew on the way.
    QCOMPARE(served.body, png);
    QCOMPARE(served.header("Content-Type"), QByteArray("image/png"));
}

// Each row gives where a picture came from and the three texts expected for it. Empty page columns
// stand for keys left out of the request, not for empty values sent.
void StandinSavesTest::pictureIsNamedByWhereItCameFrom_data()
{
    QTest::addColumn<QString>("pageUrl"); // empty: the capture names no page
    QTest::addColumn<QString>("pageTitle"); // empty: none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("app");
    // With no page to name, the source line is the one word "Screenshot", the same as the app.
    QTest::newRow("a picture of this computer") << ""
                                                << ""
                                                << "Picture"
                                                << "Screenshot"
                                                << "Screenshot";
    QTest::newRow("a page's picture") << "https://www.art.example.com/x"
                                      << "Tiles"
                                      << "Tiles"
                                      << "art.example.com · Picture"
                                      << "Web";
    // A page without a title falls back to "Picture", while the source line still names the page's
    // host.
    QTest::newRow("a page's picture, untitled") << "https://art.example.com/x"
                                                << ""
                                                << "Picture"
                                                << "art.example.com · Picture"
                                                << "Web";
}

// A picture's title, source line and source say where it came from: never
// a web page for a picture that came from no page, and never its kind twice.
void StandinSavesTest::pictureIsNamedByWhereItCameFrom()
{
    QFETCH(QString, pageUrl);
    QFETCH(QString, pageTitle);
    QFETCH(QString, title);
    QFETCH(QString, meta);
    QFETCH(QString, app);
    // Each run makes a new clientId, without braces to match the form of the fixed ones used
    // elsewhere.
    QJsonObject body{{QStringLiteral("image"),
                      QJsonObject{{QStringLiteral("data"), QString::fromLatin1(onePixelPng().toBase64())},
                                  {QStringLiteral("mimeType"), QStringLiteral("image/png")},
                                  {QStringLiteral("width"), 1},
                                  {QStringLiteral("height"), 1}}},
                     {QStringLiteral("clientId"), QUuid::createUuid().toString(QUuid::WithoutBraces)}};
    // The page is left out of the body altogether when the row has none, and so is the title
    // within it. This tests a missing key, which is not the same request as one with an empty
    // string.
    if (!pageUrl.isEmpty()) {
        QJsonObject page{{QStringLiteral("url"), pageUrl}};
        if (!pageTitle.isEmpty())
            page.insert(QStringLiteral("title"), pageTitle);
        body.insert(QStringLiteral("page"), page);
    }
    const Answer a = m_http->post(QStringLiteral("v1/capture/image"), body, m_account.accessToken);
    QCOMPARE(a.status, 201);
    const QString id = a.object()[QStringLiteral("save")][QStringLiteral("id")].toString();
    // As captured, and as read.
    m_http->advanceClock(60);
    // The first save is the capture's own answer and the second is fetched after the clock was
    // moved on by 60 seconds. The job is not polled in this test. Both must carry the same three
    // texts, so reading a picture may not rename it.
    for (const QJsonObject &save : {a.value(QStringLiteral("save")).toObject(),
                                    m_http->get(QStringLiteral("v1/saves/") + id, m_account.accessToken).object()}) {
        QCOMPARE(save.value(QStringLiteral("title")).toString(), title);
        QCOMPARE(save.value(QStringLiteral("meta")).toString(), meta);
        QCOMPARE(save[QStringLiteral("source")][QStringLiteral("app")].toString(), app);
    }
}

// Five saves at two a page have to come as 2, 2 and 1. A repeated id fails inside the loop; a
// skipped one shows at the end, when the ids seen are compared with the ids made.
void StandinSavesTest::pagesChainWithoutGapsOrRepeats()
{
    QSet<QString> made;
    // None of these captures is polled, so the list is expected to hold saves that are still being
    // read.
    for (int i = 0; i < 5; ++i)
        made.insert(
            captureLink(
                *m_http, m_account,
                QStringLiteral("https://example.com/page-%1").arg(i))[QStringLiteral("save")][QStringLiteral("id")]
                .toString());
    QSet<QString> seen;
    QString cursor;
    int pages = 0;
    do {
        QString path = QStringLiteral("v1/saves?limit=2");
        // The cursor is treated as opaque text, so it is percent-encoded: a character such as & or
        // + in it would otherwise change the meaning of the query.
        if (!cursor.isEmpty())
            path += QStringLiteral("&cursor=") + QString::fromLatin1(QUrl::toPercentEncoding(cursor));
        const QJsonObject page = m_http->get(path, m_account.accessToken).object();
        for (const QJsonValue &item : page.value(QStringLiteral("items")).toArray()) {
            QVERIFY(!seen.contains(item[QStringLiteral("id")].toString()));
            seen.insert(item[QStringLiteral("id")].toString());
        }
        // The last page has no nextCursor; the missing value turns into an empty string, which
        // ends the loop.
        cursor = page.value(QStringLiteral("nextCursor")).toString();
        // The limit of ten pages in the loop's condition keeps a cursor that never runs out from
        // hanging the test; the count of 3 below then fails instead.
        ++pages;
    } while (!cursor.isEmpty() && pages < 10);
    QCOMPARE(pages, 3);
    QCOMPARE(seen, made);
}

// The titles are listed newest first, the reverse of the order in which filters() captures the
// links. The text {p} takes the place of the project's id, which is not known until filters() has
// made the project.
void StandinSavesTest::filters_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("library") << QString() << QStringList{"Pour over set", "Tram route", "Miso squash"};
    QTest::newRow("intent") << QStringLiteral("intent=Visit") << QStringList{"Tram route"};
    // Unsorted means in no project, so it gives the same two saves as leaving out the only project
    // there is.
    QTest::newRow("unsorted") << QStringLiteral("unsorted=true") << QStringList{"Pour over set", "Miso squash"};
    QTest::newRow("project") << QStringLiteral("projectId={p}") << QStringList{"Tram route"};
    QTest::newRow("excluded project") << QStringLiteral("excludeProjectId={p}")
                                      << QStringList{"Pour over set", "Miso squash"};
    // The query is " miso " with a space on each side, which must not keep it from matching.
    QTest::newRow("text") << QStringLiteral("q=%20miso%20") << QStringList{"Miso squash"};
    // The word is only in the note "Birthday idea", not in a title, and it matches although the
    // note has a capital B.
    QTest::newRow("text in note") << QStringLiteral("q=birthday") << QStringList{"Pour over set"};
}

void StandinSavesTest::filters()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    const QString project = m_http
                                ->post(QStringLiteral("v1/projects"),
                                       {{QStringLiteral("name"), QStringLiteral("Lisbon")},
                                        {QStringLiteral("tone"), QStringLiteral("sand")}},
                                       m_account.accessToken)
                                .value(QStringLiteral("id"))
                                .toString();
    // The order of the three captures decides the order of the expected titles: the first one
    // captured comes last in the list. A save added here has to be placed in the rows of
    // filters_data() as well.
    ready(QStringLiteral("https://cooking.example.org/recipes/miso-squash"));
    ready(QStringLiteral("https://travel.example.com/tram-route"),
          {{QStringLiteral("intent"), QStringLiteral("Visit")}, {QStringLiteral("projectId"), project}});
    ready(QStringLiteral("https://store.example.com/p/pour-over-set"),
          {{QStringLiteral("why"), QStringLiteral("Birthday idea")}});
    QString path = QStringLiteral("v1/saves");
    // The copy is there because replace() changes the string it is called on. For a project with
    // the id abc, "projectId={p}" becomes "?projectId=abc"; the plain library row gets no question
    // mark at all.
    if (!query.isEmpty())
        path += QLatin1Char('?') + QString(query).replace(QStringLiteral("{p}"), project);
    const Answer a = m_http->get(path, m_account.accessToken);
    QCOMPARE(a.status, 200);
    QStringList got;
    for (const QJsonValue &item : a.value(QStringLiteral("items")).toArray())
        got << item[QStringLiteral("title")].toString();
    // Comparing lists checks the order as well as the content.
    QCOMPARE(got, titles);
}

// A patch changes just the fields it names: the note survives the first patch, which does not
// mention it, and the new title survives the second.
void StandinSavesTest::patchSetsAndClearsFields()
{
    const QString id
        = ready(QStringLiteral("https://example.com/patch-me"), {{QStringLiteral("why"), QStringLiteral("old")}});
    const QString path = QStringLiteral("v1/saves/") + id;
    const Answer set = m_http->patch(path,
                                     {{QStringLiteral("intent"), QStringLiteral("Visit")},
                                      {QStringLiteral("when"), QStringLiteral("2030-05-04")},
                                      {QStringLiteral("title"), QStringLiteral("  New title ")},
                                      {QStringLiteral("tags"), QJsonArray{QStringLiteral("a"), QStringLiteral("b")}}},
                                     m_account.accessToken);
    QCOMPARE(set.status, 200);
    QJsonObject save = set.object();
    QCOMPARE(save.value(QStringLiteral("intent")).toString(), QStringLiteral("Visit"));
    // Choosing an intent in a patch counts as the user's choice, as it does when the capture
    // brings one.
    QCOMPARE(save.value(QStringLiteral("intentSetByUser")).toBool(), true);
    // The spaces around the title sent are trimmed and the one inside is kept.
    QCOMPARE(save.value(QStringLiteral("title")).toString(), QStringLiteral("New title"));
    QCOMPARE(save.value(QStringLiteral("when")).toString(), QStringLiteral("2030-05-04"));
    // Derived from the date in "when": the start of that day, in UTC.
    QCOMPARE(save.value(QStringLiteral("whenAt")).toString(), QStringLiteral("2030-05-04T00:00:00Z"));
    QCOMPARE(save.value(QStringLiteral("tags")).toArray().size(), 2);
    QCOMPARE(save.value(QStringLiteral("why")).toString(), QStringLiteral("old"));
    QVERIFY(save.contains(QStringLiteral("updatedAt")));

    // Null clears a single value, while the tags are cleared with an empty list.
    const Answer cleared = m_http->patch(path,
                                         {{QStringLiteral("why"), QJsonValue::Null},
                                          {QStringLiteral("when"), QJsonValue::Null},
                                          {QStringLiteral("tags"), QJsonArray()}},
                                         m_account.accessToken);
    save = cleared.object();
    // A cleared field disappears from the answer instead of being null, and whenAt goes together
    // with the date it was derived from. The tags stay as an empty list.
    QVERIFY(!save.contains(QStringLiteral("why")));
    QVERIFY(!save.contains(QStringLiteral("when")));
    QVERIFY(!save.contains(QStringLiteral("whenAt")));
    QCOMPARE(save.value(QStringLiteral("tags")).toArray().size(), 0);
    QCOMPARE(save.value(QStringLiteral("title")).toString(), QStringLiteral("New title"));
}

// One outcome has to show in the save, the streak, the project's counts and the account's stats;
// taking it back must undo the save, the streak and the project's count.
void StandinSavesTest::outcomeUpdatesStreakAndProject()
{
    const QString project = m_http
                                ->post(QStringLiteral("v1/projects"),
                                       {{QStringLiteral("name"), QStringLiteral("Trip")},
                                        {QStringLiteral("tone"), QStringLiteral("clay")}},
                                       m_account.accessToken)
                                .value(QStringLiteral("id"))
                                .toString();
    // The project holds just this save, which is why acted and total are both 1 afterwards.
    const QString id = ready(QStringLiteral("https://example.com/do-it"), {{QStringLiteral("projectId"), project}});
    const QString path = QStringLiteral("v1/saves/") + id + QStringLiteral("/outcome");
    const Answer yes = m_http->post(path, {{QStringLiteral("outcome"), QStringLiteral("yes")}}, m_account.accessToken);
    QCOMPARE(yes.status, 200);
    QCOMPARE(yes.object()[QStringLiteral("save")][QStringLiteral("outcome")].toString(), QStringLiteral("yes"));
    QCOMPARE(yes.object()[QStringLiteral("streak")][QStringLiteral("weeks")].toInt(), 1);
    QCOMPARE(yes.object()[QStringLiteral("streak")][QStringLiteral("doneThisWeek")].toBool(), true);
    QCOMPARE(yes.object()[QStringLiteral("project")][QStringLiteral("acted")].toInt(), 1);
    QCOMPARE(yes.object()[QStringLiteral("project")][QStringLiteral("total")].toInt(), 1);
    // The account's stats must agree with the streak given in the outcome's answer.
    const QJsonObject stats
        = m_http->get(QStringLiteral("v1/me"), m_account.accessToken).value(QStringLiteral("stats")).toObject();
    QCOMPARE(stats.value(QStringLiteral("actedOn")).toInt(), 1);
    QCOMPARE(stats.value(QStringLiteral("streakWeeks")).toInt(), 1);

    // Null takes the outcome back: its key leaves the save, and the streak falls to 0 because this
    // was the only act in it.
    const Answer undone = m_http->post(path, {{QStringLiteral("outcome"), QJsonValue::Null}}, m_account.accessToken);
    QVERIFY(!undone.object()[QStringLiteral("save")].toObject().contains(QStringLiteral("outcome")));
    QCOMPARE(undone.object()[QStringLiteral("streak")][QStringLiteral("weeks")].toInt(), 0);
    QCOMPARE(undone.object()[QStringLiteral("project")][QStringLiteral("acted")].toInt(), 0);
}

void StandinSavesTest::moveAndDelete()
{
    const QString project = m_http
                                ->post(QStringLiteral("v1/projects"),
                                       {{QStringLiteral("name"), QStringLiteral("Room")},
                                        {QStringLiteral("tone"), QStringLiteral("sage")}},
                                       m_account.accessToken)
                                .value(QStringLiteral("id"))
                                .toString();
    const QString a = ready(QStringLiteral("https://example.com/a"));
    const QString b = ready(QStringLiteral("https://example.com/b"));
    // The id of the first save is listed twice but counts once, so moved is 2 and not 3.
    const Answer moved = m_http->post(
        QStringLiteral("v1/saves/move"),
        {{QStringLiteral("ids"), QJsonArray{a, b, a}}, {QStringLiteral("projectId"), project}}, m_account.accessToken);
    QCOMPARE(moved.status, 200);
    QCOMPARE(moved.value(QStringLiteral("moved")).toInt(), 2);
    QCOMPARE(moved.object()[QStringLiteral("project")][QStringLiteral("saves")].toInt(), 2);
    // Neither save has an outcome yet, so both are still left to do.
    QCOMPARE(moved.object()[QStringLiteral("project")][QStringLiteral("left")].toInt(), 2);
    // A null project takes the save out of its project. The answer then has no project to report,
    // and the save loses its projectId key.
    const Answer out
        = m_http->post(QStringLiteral("v1/saves/move"),
                       {{QStringLiteral("ids"), QJsonArray{a}}, {QStringLiteral("projectId"), QJsonValue::Null}},
                       m_account.accessToken);
    QVERIFY(!out.object().contains(QStringLiteral("project")));
    QVERIFY(!m_http->get(QStringLiteral("v1/saves/") + a, m_account.accessToken)
                 .object()
                 .contains(QStringLiteral("projectId")));

    // A second delete answers 404, not 204 again, so a client that repeats a delete has to expect
    // that.
    QCOMPARE(m_http->del(QStringLiteral("v1/saves/") + b, m_account.accessToken).status, 204);
    QCOMPARE(m_http->get(QStringLiteral("v1/saves/") + b, m_account.accessToken).status, 404);
    QCOMPARE(m_http->del(QStringLiteral("v1/saves/") + b, m_account.accessToken).status, 404);
}

void StandinSavesTest::rereadWhileReadingIsAConflict()
{
    // Captured directly and not through ready(), because the job has to be still reading when the
    // refresh arrives.
    const QJsonObject result = captureLink(*m_http, m_account, QStringLiteral("https://example.com/slow"));
    const QString id = result[QStringLiteral("save")][QStringLiteral("id")].toString();
    const Answer busy
        = m_http->post(QStringLiteral("v1/saves/") + id + QStringLiteral("/refresh"), {}, m_account.accessToken);
    QCOMPARE(busy.status, 409);
    QCOMPARE(busy.errorCode(), QStringLiteral("CONFLICT"));
    // The conflict names the job already running, so the client can poll that one.
    QCOMPARE(busy.object()[QStringLiteral("error")][QStringLiteral("details")][QStringLiteral("captureJobId")],
             result.value(QStringLiteral("captureJobId")));
    // Polls the first job to its end, after which a refresh is accepted.
    for (int i = 0; i < 3; ++i)
        m_http->get(QStringLiteral("v1/capture/") + result.value(QStringLiteral("captureJobId")).toString(),
                    m_account.accessToken);
    // Sent with no body at all, where the refused call passed an empty object. An accepted refresh
    // starts a job with a new id and puts the save back to "processing".
    const Answer reread = m_http->send("POST", QStringLiteral("v1/saves/") + id + QStringLiteral("/refresh"),
                                       QByteArray(), m_account.accessToken);
    QCOMPARE(reread.status, 200);
    QVERIFY(reread.value(QStringLiteral("captureJobId")).toString()
            != result.value(QStringLiteral("captureJobId")).toString());
    QCOMPARE(reread.object()[QStringLiteral("save")][QStringLiteral("status")].toString(),
             QStringLiteral("processing"));
}

void StandinSavesTest::searchNamesFieldAndSnippet()
{
    // The word is lower case in the note and has a capital in the query, so the hit shows that
    // search ignores case. The snippet keeps the note's own spelling.
    ready(QStringLiteral("https://example.com/cake"),
          {{QStringLiteral("why"), QStringLiteral("Bake it for Ana’s birthday in May")}});
    // Left unpolled on purpose: it is the one save counted as pending.
    captureLink(*m_http, m_account, QStringLiteral("https://example.com/still-reading"));
    const Answer a = m_http->get(QStringLiteral("v1/search?q=Birthday&limit=10"), m_account.accessToken);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.value(QStringLiteral("q")).toString(), QStringLiteral("Birthday"));
    QCOMPARE(a.value(QStringLiteral("mode")).toString(), QStringLiteral("keyword"));
    QCOMPARE(a.value(QStringLiteral("pending")).toInt(), 1);
    const QJsonArray items = a.value(QStringLiteral("items")).toArray();
    QCOMPARE(items.size(), 1);
    // What a capture sends as "why" is called "note" when a search says where it matched.
    QCOMPARE(items[0][QStringLiteral("field")].toString(), QStringLiteral("note"));
    QVERIFY(items[0][QStringLiteral("snippet")].toString().contains(QStringLiteral("birthday")));
    QCOMPARE(items[0][QStringLiteral("match")].toString(), QStringLiteral("keyword"));
    // The note has "birthday" but not "june"; no result means that one matching word out of two is
    // not enough.
    QCOMPARE(m_http->get(QStringLiteral("v1/search?q=birthday%20june&limit=10"), m_account.accessToken)
                 .value(QStringLiteral("items"))
                 .toArray()
                 .size(),
             0);
}

// A digest takes three ready saves. With two, the answer gives the count and how many are needed,
// 3 - 2 = 1, and the same request gives a digest once the third is read.
void StandinSavesTest::digestNeedsThreeReadySaves()
{
    ready(QStringLiteral("https://example.com/one"));
    ready(QStringLiteral("https://example.com/two"));
    const Answer empty = m_http->get(QStringLiteral("v1/digest/current"), m_account.accessToken);
    QCOMPARE(empty.status, 200);
    QVERIFY(empty.value(QStringLiteral("digest")).isNull());
    QCOMPARE(empty.value(QStringLiteral("eligibleCount")).toInt(), 2);
    QCOMPARE(empty.value(QStringLiteral("needed")).toInt(), 1);
    // There is no digest yet to mark as opened.
    QCOMPARE(m_http->post(QStringLiteral("v1/digest/current/opened"), {}, m_account.accessToken).status, 404);

    ready(QStringLiteral("https://example.com/three"));
    const QJsonObject digest = m_http->get(QStringLiteral("v1/digest/current"), m_account.accessToken)
                                   .value(QStringLiteral("digest"))
                                   .toObject();
    const QJsonArray picks = digest.value(QStringLiteral("picks")).toArray();
    QCOMPARE(picks.size(), 3);
    // Each pick carries its own digest object; the first is checked for pointing back to the
    // digest it belongs to.
    QCOMPARE(picks[0][QStringLiteral("digest")][QStringLiteral("digestId")], digest.value(QStringLiteral("id")));
    QVERIFY(!picks[0][QStringLiteral("digest")][QStringLiteral("yesLabel")].toString().isEmpty());
    QVERIFY(digest.value(QStringLiteral("weekKey")).toString().contains(QStringLiteral("-W")));
    // The key is absent until the digest is opened; merely fetching it does not count as opening.
    QVERIFY(!digest.contains(QStringLiteral("openedAt")));
    const Answer opened
        = m_http->send("POST", QStringLiteral("v1/digest/current/opened"), QByteArray(), m_account.accessToken);
    QCOMPARE(opened.status, 200);
    QVERIFY(opened.value(QStringLiteral("openedAt")).isString());
    // The time of opening is stored with the digest, so a later fetch gives the very same value.
    QCOMPARE(m_http->get(QStringLiteral("v1/digest/current"), m_account.accessToken)
                 .object()[QStringLiteral("digest")][QStringLiteral("openedAt")],
             opened.value(QStringLiteral("openedAt")));
}

// The zones make the slot differ from its UTC time in both directions, and Kolkata by a half hour
// too: Saturday 23:00 there is 17:30 UTC. The ready saves stay below three in each row, since a
// third would bring a digest.
void StandinSavesTest::emptyDigestAnswersAsOfNow_data()
{
    QTest::addColumn<QString>("zone"); // empty: the new account's own
    QTest::addColumn<int>("weekday"); // 0 Sunday … 6 Saturday; -1: the new account's slot (Sunday 9)
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("readySaves");
    QTest::newRow("a new account") << "" << -1 << 9 << 0;
    QTest::newRow("one ready, Wednesday evening in Auckland") << "Pacific/Auckland" << 3 << 19 << 1;
    QTest::newRow("two ready, Sunday midnight in Los Angeles") << "America/Los_Angeles" << 0 << 0 << 2;
    QTest::newRow("two ready, Saturday late in Kolkata") << "Asia/Kolkata" << 6 << 23 << 2;
}

// Before the first digest: how many saves are still needed, and the next
// slot as the person set it, in their own time zone.
void StandinSavesTest::emptyDigestAnswersAsOfNow()
{
    QFETCH(QString, zone);
    QFETCH(int, weekday);
    QFETCH(int, hour);
    QFETCH(int, readySaves);
    // A weekday of -1 skips the patch, so that row tests the slot and zone a new account starts
    // with.
    if (weekday >= 0) {
        const QJsonObject slot{
            {QStringLiteral("timezone"), zone},
            {QStringLiteral("prefs"),
             QJsonObject{{QStringLiteral("digestWeekday"), weekday}, {QStringLiteral("digestHour"), hour}}}};
        QCOMPARE(m_http->patch(QStringLiteral("v1/me"), slot, m_account.accessToken).status, 200);
    }
    for (int i = 0; i < readySaves; ++i)
        ready(QStringLiteral("https://example.com/ready-%1").arg(i));

    // Taken before the request, so that an answer worked out from a slightly later moment still
    // lies after it.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Answer empty = m_http->get(QStringLiteral("v1/digest/current"), m_account.accessToken);
    QCOMPARE(empty.status, 200);
    QVERIFY(empty.value(QStringLiteral("digest")).isNull());
    QCOMPARE(empty.value(QStringLiteral("eligibleCount")).toInt(), readySaves);
    QCOMPARE(empty.value(QStringLiteral("needed")).toInt(), 3 - readySaves);

    // The first instant after now that falls on the slot, in the person's zone.
    const QDateTime nextAt = QDateTime::fromString(empty.value(QStringLiteral("nextAt")).toString(), Qt::ISODate);
    QVERIFY(nextAt.isValid());
    // Weekday and hour are only meaningful on the person's own clock, so the instant is converted
    // first. An empty zone stands for UTC, the new account's own.
    const QDateTime there = nextAt.toTimeZone(QTimeZone(zone.isEmpty() ? QByteArray("UTC") : zone.toUtf8()));
    // Qt counts Monday as 1 to Sunday as 7, while the preference has Sunday as 0. The remainder
    // maps 7 to 0 and leaves 1 to 6 as they are.
    QCOMPARE(there.date().dayOfWeek() % 7, weekday < 0 ? 0 : weekday);
    QCOMPARE(there.time(), QTime(hour, 0));
    QVERIFY(nextAt > before);
    QVERIFY(there.addDays(-7) <= before); // the same slot a week earlier has passed
}

// A pick's reason says how long ago it was saved as of each answer, not as
// of the digest's making.
void StandinSavesTest::pickReasonsAreSaidAsOfNow()
{
    // Three saves are the fewest that give a digest, and so a pick to look at.
    for (const char *path : {"one", "two", "three"})
        ready(QStringLiteral("https://example.com/") + QLatin1String(path));
    // Asks anew on each call, as the test is about the text changing between two answers for the
    // same digest.
    const auto reason = [this] {
        return m_http->get(QStringLiteral("v1/digest/current"), m_account.accessToken)
            .object()[QStringLiteral("digest")][QStringLiteral("picks")][0][QStringLiteral("digest")]
                     [QStringLiteral("reason")]
            .toString();
    };
    QCOMPARE(reason(), QStringLiteral("Saved just now and still open"));
    // The clock moves by seconds, so 300 of them read as "5 min ago".
    m_http->advanceClock(5 * 60);
    QCOMPARE(reason(), QStringLiteral("Saved 5 min ago and still open"));
}

// Guards the demo data: whatever it stops covering, be it a status, an intent, pictures, projects,
// a digest or a streak, fails here.
void StandinSavesTest::demoSeedHoldsEveryKindOfData()
{
    // Seeding is chosen when the process starts, so this test runs a second one beside the one
    // from init(), with its own client and account.
    Process demo({QStringLiteral("--seed"), QStringLiteral("demo")});
    QVERIFY2(demo.started(), qPrintable(demo.error()));
    Http http(demo.origin());
    const AuthResponse account = demo.signIn(QStringLiteral("demo@lurra.test"));
    // An account that is not new shows that the seed made it before this sign-in.
    QVERIFY(!account.isNew);

    QSet<QString> statuses, intents;
    int pictures = 0;
    // A limit of 100 is meant to bring all the saves in one page, as no cursor is followed.
    const QJsonArray saves
        = http.get(QStringLiteral("v1/saves?limit=100"), account.accessToken).value(QStringLiteral("items")).toArray();
    for (const QJsonValue &save : saves) {
        statuses.insert(save[QStringLiteral("status")].toString());
        intents.insert(save[QStringLiteral("intent")].toString());
        if (save[QStringLiteral("origin")].toString() == QLatin1String("image")) {
            ++pictures;
            // The reading follows "Zib sees" in the details, mid-sentence.
            QCOMPARE(save[QStringLiteral("caption")].toString(), QStringLiteral("a saved picture"));
            const QString url = save[QStringLiteral("imageUrl")].toString();
            const Answer png = http.get(url.mid(demo.origin().toString().size() + 1));
            QCOMPARE(png.status, 200);
            // These are the first four bytes of the PNG signature. The hex escape ends before the
            // P, which is not a hex digit.
            QVERIFY(png.body.startsWith("\x89PNG"));
        }
    }
    // Comparing whole sets demands each of the values and allows no others.
    QCOMPARE(statuses, (QSet<QString>{"ready", "processing", "failed"}));
    QCOMPARE(intents, (QSet<QString>{"Buy", "Visit", "Try", "Inspire"}));
    QVERIFY(pictures >= 2);

    const QJsonArray projects
        = http.get(QStringLiteral("v1/projects"), account.accessToken).value(QStringLiteral("items")).toArray();
    QCOMPARE(projects.size(), 2);
    // Adding two bools counts the true ones, so exactly one of the two projects must be shared,
    // whichever comes first.
    QCOMPARE(projects[0][QStringLiteral("shared")].toBool() + projects[1][QStringLiteral("shared")].toBool(), 1);
    const QJsonObject digest
        = http.get(QStringLiteral("v1/digest/current"), account.accessToken).value(QStringLiteral("digest")).toObject();
    QCOMPARE(digest.value(QStringLiteral("picks")).toArray().size(), 3);
    QVERIFY(digest[QStringLiteral("streak")][QStringLiteral("weeks")].toInt() >= 2);
    QCOMPARE(http.get(QStringLiteral("v1/me/today?days=7"), account.accessToken)
                 .value(QStringLiteral("days"))
                 .toArray()
                 .size(),
             7);
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(StandinSavesTest)
#include "tst_standin_saves.moc"
