// The request bodies: partial edits with the three-state Patch, new projects, capture
// requests; and SaveFilters' query items and local membership test.

#include "RecordHarness.h"

#include "api/LinkCapture.h"
#include "api/Patch.h"
#include "api/SaveFilters.h"

#include <QTest>

namespace {

// Checks the JSON bodies, query items and local filter answers that the request types produce, by
// comparing them with hand-written expected values. Qt Test runs each private slot and pairs a
// slot with the one of the same name plus "_data", which fills a table whose rows are then fetched
// one at a time. The patch and query tables give unset fields no key, which keeps "leave alone"
// apart from "clear" and from "set to empty". The helpers here parse expected JSON, build the set
// and clear patch states, and make saves for the filter table. The tests share no changing state,
// so their order does not matter.
QJsonObject parsed(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// These two give the states that reach the JSON: a set field writes its string and a cleared one
// writes null. The third state, untouched, is had by not naming the field in the initializer.
const auto kSet = [](const char *text) { return Patch<QString>::set(QString::fromUtf8(text)); };
const auto kClear = [] { return Patch<QString>::clear(); };

using Items = QList<QPair<QString, QString>>;

// Starts from a decoded fixture record so that the other fields hold values the decoder accepts,
// then overrides just what the filter rows vary. An empty projectId means the save is in no
// project.
Save saveWith(std::optional<QString> projectId, Intent intent = Intent::Buy, bool archived = false)
{
    Save save = decodeJson<Save>(textOf(fixtures().value(QStringLiteral("SaveRequired"))));
    save.projectId = std::move(projectId);
    save.intent = std::move(intent);
    // Second zero of the epoch is a valid time, so a save archived then must still count as
    // archived; a check for a non-zero timestamp would miss it.
    if (archived)
        save.archivedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return save;
}

} // namespace

// Slot names are the wiring: if a table slot and its test slot stop matching, the test runs
// without rows and its QFETCH calls find no data.
class TestRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The bodies are built here, while the table is filled, so savePatch only compares two
    // objects. Values must be streamed in the order the columns were added.
    void savePatch_data()
    {
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("nothing") << SavePatch{}.toJson() << QJsonObject{};
        QTest::newRow("clear project") << SavePatch{.projectId = kClear()}.toJson() << parsed("{\"projectId\":null}");
        QTest::newRow("set project") << SavePatch{.projectId = kSet("pr_2")}.toJson()
                                     << parsed("{\"projectId\":\"pr_2\"}");
        // An empty string is a value, not a clear: the body holds "" here, null for a cleared
        // field, and no key at all for an untouched one.
        QTest::newRow("empty why is a string") << SavePatch{.why = kSet("")}.toJson() << parsed("{\"why\":\"\"}");
        QTest::newRow("clear why and when")
            << SavePatch{.why = kClear(), .when = kClear()}.toJson() << parsed("{\"why\":null,\"when\":null}");
        // A list that is present but empty is written as []; only an unset list is left out.
        QTest::newRow("empty tags") << SavePatch{.tags = QStringList()}.toJson() << parsed("{\"tags\":[]}");
        // The intent's unrecognised text goes out unchanged. Designated initializers must follow
        // the declaration order of the fields, whereas key order in the expected text is free,
        // since QJsonObject compares by key and value. The line break inside the literal is plain
        // JSON whitespace.
        QTest::newRow("everything")
            << SavePatch{.intent = Intent::unknown(QStringLiteral("Someday")),
                         .why = kSet("because"),
                         .when = kSet("2026-01-02T10:00:00Z"),
                         .projectId = kClear(),
                         .title = QStringLiteral("New title"),
                         .tags = QStringList{QStringLiteral("a")}}
                   .toJson()
            << parsed(
                   "{\"intent\":\"Someday\",\"why\":\"because\",\"when\":\"2026-01-02T10:00:00Z\",\"projectId\":null,\n"
                   "                         \"title\":\"New title\",\"tags\":[\"a\"]}");
    }
    // QFETCH looks a column up by its name and type, so the variables must match the addColumn
    // calls exactly.
    void savePatch()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QJsonObject, expected);
        QCOMPARE(written, expected);
    }

    // Date rows give both due and dueAt, and the body must carry both keys: clearing the date
    // means two nulls, not two missing keys.
    void projectPatch_data()
    {
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("clear the date") << ProjectPatch{.due = kClear(), .dueAt = kClear()}.toJson()
                                        << parsed("{\"due\":null,\"dueAt\":null}");
        QTest::newRow("set the date") << ProjectPatch{.due = kSet("2026-03-01"), .dueAt = kSet("2026-03-01")}.toJson()
                                      << parsed("{\"due\":\"2026-03-01\",\"dueAt\":\"2026-03-01\"}");
        QTest::newRow("rename") << ProjectPatch{.name = QStringLiteral("Home")}.toJson()
                                << parsed("{\"name\":\"Home\"}");
        QTest::newRow("tone") << ProjectPatch{.tone = QStringLiteral("olive")}.toJson()
                              << parsed("{\"tone\":\"olive\"}");
    }
    void projectPatch()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QJsonObject, expected);
        QCOMPARE(written, expected);
    }

    // Presence is decided at each level of nesting. An unset prefs leaves no key, while a prefs
    // holding an empty notify writes {"prefs":{"notify":{}}}.
    void mePatch_data()
    {
        using Prefs = MePatch::PrefsPatch;
        using Notify = Prefs::NotifyPatch;
        QTest::addColumn<QJsonObject>("written");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("nothing") << MePatch{}.toJson() << QJsonObject{};
        // False has to be written because the field is present; testing the value instead of its
        // presence would drop the change.
        QTest::newRow("only e-mail notices off") << MePatch{.prefs = Prefs{.notify = Notify{.email = false}}}.toJson()
                                                 << parsed("{\"prefs\":{\"notify\":{\"email\":false}}}");
        QTest::newRow("empty nested objects")
            << MePatch{.prefs = Prefs{.notify = Notify{}}}.toJson() << parsed("{\"prefs\":{\"notify\":{}}}");
        // Weekday 0 must also survive as a real value. Notify is filled by position, in the order
        // digest, reminders, streak, shared, email, so reordering its fields changes what this row
        // means; the alternating values expose two neighbours being swapped.
        QTest::newRow("all") << MePatch{.name = QStringLiteral("Kai"),
                                        .timezone = QStringLiteral("Europe/Lisbon"),
                                        .appearance = QStringLiteral("dark"),
                                        .prefs = Prefs{.digestWeekday = 0,
                                                       .digestHour = 9,
                                                       .nudges = QStringLiteral("off"),
                                                       .notify = Notify{true, false, true, false, true}}}
                                    .toJson()
                             << parsed("{\"name\":\"Kai\",\"timezone\":\"Europe/Lisbon\",\"appearance\":\"dark\",\n"
                                       "                                "
                                       "\"prefs\":{\"digestWeekday\":0,\"digestHour\":9,\"nudges\":\"off\",\n"
                                       "                                "
                                       "\"notify\":{\"digest\":true,\"reminders\":false,\"streak\":true,\"shared\":"
                                       "false,\"email\":true}}}");
    }
    void mePatch()
    {
        QFETCH(QJsonObject, written);
        QFETCH(QJsonObject, expected);
        QCOMPARE(written, expected);
    }

    // Both patches hold the same text "a" in different fields, so equality has to compare field by
    // field and not just the contents.
    void patchEquality()
    {
        const MePatch name{.name = QStringLiteral("a")};
        const MePatch appearance{.appearance = QStringLiteral("a")};
        QCOMPARE(name, MePatch(name));
        QVERIFY(name != appearance);
        const NewProject project{.name = QStringLiteral("n"), .tone = QStringLiteral("sage")};
        NewProject other = project;
        QCOMPARE(project, other);
        // Turns an absent list into a present, empty one; the two must compare unequal because
        // they are written differently, as newProject shows.
        other.saveIds = QStringList();
        QVERIFY(project != other);
    }

    // The bare project writes neither dueAt nor saveIds, not even as null, while the full one
    // writes its empty saveIds as [].
    void newProject()
    {
        const NewProject bare{.name = QStringLiteral("Trip"), .tone = QStringLiteral("sage")};
        const QJsonObject bareJson = parsed("{\"name\":\"Trip\",\"tone\":\"sage\"}");
        QCOMPARE(bare.toJson(), bareJson);
        const NewProject full{.name = QStringLiteral("Trip"),
                              .tone = QStringLiteral("sage"),
                              .dueAt = QStringLiteral("2026-03-01"),
                              .saveIds = QStringList{}};
        const QJsonObject fullJson
            = parsed("{\"name\":\"Trip\",\"tone\":\"sage\",\"dueAt\":\"2026-03-01\",\"saveIds\":[]}");
        QCOMPARE(full.toJson(), fullJson);
    }

    void linkCapture_data()
    {
        QTest::addColumn<LinkCapture>("capture");
        QTest::addColumn<QJsonObject>("expected");
        const QString url = QStringLiteral("https://example.com");
        const QString id = QStringLiteral("3f2b7c1e-0000-4000-8000-000000000001");
        QTest::newRow("required only") << LinkCapture{.url = url, .clientId = id}
                                       << QJsonObject{{"url", url}, {"clientId", id}};
        QTest::newRow("visit") << LinkCapture{.url = url, .intent = Intent::Visit, .clientId = id}
                               << QJsonObject{{"url", url}, {"intent", "Visit"}, {"clientId", id}};
        QTest::newRow("unknown intent kept")
            << LinkCapture{.url = url, .intent = Intent::unknown(QStringLiteral("someday")), .clientId = id}
            << QJsonObject{{"url", url}, {"intent", "someday"}, {"clientId", id}};
        // Hints that are present but have nothing filled in still write an empty object, unlike
        // the rows above, which have no hints key.
        QTest::newRow("empty hints") << LinkCapture{.url = url, .clientId = id, .hints = CaptureHints{}}
                                     << QJsonObject{{"url", url}, {"clientId", id}, {"hints", QJsonObject{}}};
    }
    // Checks both directions: the written object against the expected one, then a trip through
    // text and back. The trip relies on LinkCapture's equality and would catch an unknown intent
    // such as "someday" being lost on reading.
    void linkCapture()
    {
        QFETCH(LinkCapture, capture);
        QFETCH(QJsonObject, expected);
        QCOMPARE(capture.toJson(), expected);
        QCOMPARE(decodeJson<LinkCapture>(encodeJson(capture)), capture);
    }

    void imageBytes_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("empty") << QByteArray();
        // The length is passed explicitly. One byte 0xff encodes to "/w==", the case with two
        // padding characters.
        QTest::newRow("one byte") << QByteArray("\xff", 1);
        // Long enough to show line wrapping if the encoder did any: 100000 bytes make 33334 groups
        // of three, the last one padded, so 133336 characters.
        QTest::newRow("large") << QByteArray(100000, '\x7f');
    }
    void imageBytes()
    {
        QFETCH(QByteArray, raw);
        const ImageCapture::Bytes bytes(raw, QStringLiteral("image/jpeg"), 4, 3);
        // Padded Base64 comes in groups of four characters, so a remainder here would mean the
        // padding was left off.
        QCOMPARE(bytes.data.size() % 4, 0);
        QVERIFY(!bytes.data.contains(QLatin1Char('\n')));
        // Without the abort flag, Qt skips characters outside the alphabet and damaged text could
        // still decode to the right bytes.
        QCOMPARE(QByteArray::fromBase64(bytes.data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors), raw);
        QCOMPARE(bytes.mimeType, QStringLiteral("image/jpeg"));
        QCOMPARE(bytes.width, 4);
        QCOMPARE(bytes.height, 3);
        // A failed decode also returns an empty array, which equals the empty input, so the round
        // trip proves nothing for this row and the text itself is compared.
        if (raw.isEmpty())
            QCOMPARE(bytes.data, QString());
    }

    // The two bytes of "hi" are 16 bits, which fill three Base64 characters and one pad: "aGk=".
    void imageCapture()
    {
        const ImageCapture capture{.image = ImageCapture::Bytes(QByteArray("hi"), QStringLiteral("image/jpeg"), 1, 2),
                                   .page = ImageCapture::Page{.url = QStringLiteral("page-1")},
                                   .clientId = QStringLiteral("c")};
        const QJsonObject expected
            = parsed("{\"image\":{\"data\":\"aGk=\",\"mimeType\":\"image/"
                     "jpeg\",\"width\":1,\"height\":2},\"page\":{\"url\":\"page-1\"},\"clientId\":\"c\"}");
        QCOMPARE(capture.toJson(), expected);
        // Reading keeps the text as it is, without decoding the Base64.
        const QByteArray text = "{\"data\":\"not base64!\",\"mimeType\":\"m\",\"width\":1,\"height\":2}";
        const auto read = decodeJson<ImageCapture::Bytes>(text);
        QCOMPARE(read.data, QStringLiteral("not base64!"));
        const QByteArray fractionText = "{\"data\":\"\",\"mimeType\":\"m\",\"width\":1.5,\"height\":2}";
        const DecodeOutcome fraction = decodeText<ImageCapture::Bytes>(fractionText);
        // The failure starts with the name of the offending field. Only the beginning is compared,
        // leaving the rest of the message free to change. A width of 1.5 must be refused, not
        // rounded.
        QVERIFY(fraction.failure.startsWith(QStringLiteral("width: expected a whole number")));
    }

    // Items is a list, so the order of the pairs is part of what is compared. Values stay as plain
    // text here: the space in "pr 1" is not percent-encoded.
    void filterQueryItems_data()
    {
        QTest::addColumn<SaveFilters>("filters");
        QTest::addColumn<Items>("items");
        auto q = [](const char *text) { return SaveFilters{.q = QString::fromUtf8(text)}; };
        QTest::newRow("library") << SaveFilters::library() << Items{};
        QTest::newRow("project and intent") << SaveFilters{.projectId = QStringLiteral("pr 1"), .intent = Intent::Try}
                                            << Items{{"projectId", "pr 1"}, {"intent", "Try"}};
        QTest::newRow("unknown intent") << SaveFilters{.intent = Intent::unknown(QStringLiteral("Later"))}
                                        << Items{{"intent", "Later"}};
        // The two conditions are not weighed against each other; both are sent as given. The same
        // pair appears in filterAdmits_data, where a save in the project is refused.
        QTest::newRow("unsorted with a project") << SaveFilters{.projectId = QStringLiteral("p"), .unsorted = true}
                                                 << Items{{"projectId", "p"}, {"unsorted", "true"}};
        QTest::newRow("all, in order") << SaveFilters{.projectId = QStringLiteral("p"),
                                                      .intent = Intent::Buy,
                                                      .unsorted = true,
                                                      .q = QStringLiteral(" lamp "),
                                                      .excludeProjectId = QStringLiteral("x")}
                                       << Items{{"projectId", "p"},
                                                {"intent", "Buy"},
                                                {"unsorted", "true"},
                                                {"q", "lamp"},
                                                {"excludeProjectId", "x"}};
        QTest::newRow("blank query") << q("   ") << Items{};
        // Trimming covers tabs, no-break spaces and the em space at both ends, and leaves the
        // blank between the words alone.
        QTest::newRow("tabs and no-break spaces") << q("\t\u00a0linen lamp\u2003\t") << Items{{"q", "linen lamp"}};
        // A line break is not a blank here, so this query is not dropped. QString::trimmed would
        // strip it and break this row and the next.
        QTest::newRow("line break is kept") << q("\n") << Items{{"q", "\n"}};
        // The leading space goes, trimming stops at the line break, and the trailing space goes
        // too, leaving "\nlamp".
        QTest::newRow("line break inside blanks") << q(" \nlamp ") << Items{{"q", "\nlamp"}};
    }
    void filterQueryItems()
    {
        QFETCH(SaveFilters, filters);
        QFETCH(Items, items);
        QCOMPARE(filters.queryItems(), items);
    }

    // Each row asks whether one save belongs in the list a filter describes. The library filter
    // sets no condition, yet it still refuses an archived save.
    void filterAdmits_data()
    {
        QTest::addColumn<SaveFilters>("filters");
        QTest::addColumn<Save>("save");
        QTest::addColumn<bool>("admitted");
        const SaveFilters library = SaveFilters::library();
        const std::optional<QString> none;
        const QString p = QStringLiteral("p");
        const QString other = QStringLiteral("other");
        QTest::newRow("library, in no project") << library << saveWith(none) << true;
        QTest::newRow("library, in a project") << library << saveWith(p, Intent::unknown(QStringLiteral("x"))) << true;
        QTest::newRow("library, archived") << library << saveWith(none, Intent::Buy, true) << false;
        QTest::newRow("project, same") << SaveFilters{.projectId = p} << saveWith(p) << true;
        QTest::newRow("project, other") << SaveFilters{.projectId = p} << saveWith(other) << false;
        QTest::newRow("project, none") << SaveFilters{.projectId = p} << saveWith(none) << false;
        QTest::newRow("intent buy, buy") << SaveFilters{.intent = Intent::Buy} << saveWith(none) << true;
        // Intents match by their text, so an unknown intent spelled "Buy" counts as Buy.
        QTest::newRow("intent buy, unknown \"Buy\"")
            << SaveFilters{.intent = Intent::Buy} << saveWith(none, Intent::unknown(QStringLiteral("Buy"))) << true;
        QTest::newRow("intent buy, visit")
            << SaveFilters{.intent = Intent::Buy} << saveWith(none, Intent::Visit) << false;
        QTest::newRow("unsorted, none") << SaveFilters{.unsorted = true} << saveWith(none) << true;
        QTest::newRow("unsorted, in a project") << SaveFilters{.unsorted = true} << saveWith(p) << false;
        QTest::newRow("unsorted and project") << SaveFilters{.projectId = p, .unsorted = true} << saveWith(p) << false;
        QTest::newRow("exclude, other") << SaveFilters{.excludeProjectId = p} << saveWith(other) << true;
        // Exclusion only refuses a save in that very project; a save in no project passes.
        QTest::newRow("exclude, none") << SaveFilters{.excludeProjectId = p} << saveWith(none) << true;
        QTest::newRow("exclude, same") << SaveFilters{.excludeProjectId = p} << saveWith(p) << false;
        QTest::newRow("query") << SaveFilters{.q = QStringLiteral(" lamp ")} << saveWith(none) << false;
        // Blankness follows the same rule as queryItems: spaces alone are no condition, while the
        // line break in the next row is a real query and the save is refused.
        QTest::newRow("blank query") << SaveFilters{.q = QStringLiteral("  ")} << saveWith(none) << true;
        QTest::newRow("line-break query") << SaveFilters{.q = QStringLiteral("\n")} << saveWith(none) << false;
    }
    void filterAdmits()
    {
        QFETCH(SaveFilters, filters);
        QFETCH(Save, save);
        QFETCH(bool, admitted);
        QCOMPARE(filters.admits(save), admitted);
    }

    // Filters serve as hash keys by their stored fields, not by the query they send: "lamp" and
    // "lamp " give the same query items but remain two keys.
    void filterKeys()
    {
        const SaveFilters word{.q = QStringLiteral("lamp")};
        const SaveFilters spaced{.q = QStringLiteral("lamp ")};
        QVERIFY(word != spaced);
        QCOMPARE(word.queryItems(), spaced.queryItems());
        QHash<SaveFilters, int> lists;
        lists.insert(word, 1);
        lists.insert(spaced, 2);
        lists.insert(SaveFilters::library(), 3);
        lists.insert(SaveFilters{.intent = Intent::unknown(QStringLiteral("Buy"))}, 4);
        lists.insert(SaveFilters{.intent = Intent::Buy}, 5); // the same key as the one before
        // Five inserts leave four keys: "lamp", "lamp ", the library and Buy. The fifth replaces
        // the value 4 with 5, which needs the hash as well as equality to treat both forms of Buy
        // alike.
        QCOMPARE(lists.size(), 4);
        // A default-built filter finds the library's entry, so the two must stay equal.
        QCOMPARE(lists.value(SaveFilters{}), 3);
        QCOMPARE(lists.value(SaveFilters{.intent = Intent::Buy}), 5);
        // A query that is present but null is still different from having no query.
        QVERIFY(SaveFilters{.q = QString()} != SaveFilters::library());
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc include below must
// stay, as the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestRequests)
#include "tst_api_requests.moc"
