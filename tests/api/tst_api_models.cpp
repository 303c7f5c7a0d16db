// The derived members and the hand-written decoding of the answer records: save and
// project properties, equality, the flattened project-detail and account answers, the
// current digest's two cases, invite, search and capture-status rules.

#include "RecordHarness.h"

#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/Invite.h"
#include "api/Project.h"
#include "api/SearchResult.h"
#include "api/User.h"

#include <QTest>

namespace {

// A name that is not in the fixtures yields an undefined value, which toObject() turns into an
// empty object. A misspelt name therefore shows up as a decoding failure about a missing key, not
// as a lookup error.
QJsonObject fixture(const char *name)
{
    return fixtures().value(QLatin1StringView(name)).toObject();
}

// The fixture `name` with `changes` laid over its top level (a null value removes a key).
QJsonObject edited(const char *name, const QJsonObject &changes)
{
    // Works on a copy, so the shared fixture stays as it was for the next row. Only top-level keys
    // can be changed this way; to alter a nested key, build the whole nested object first and pass
    // that, as invitePreviewTones does with "project".
    QJsonObject o = fixture(name);
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        if (it->isNull())
            o.remove(it.key());
        else
            o.insert(it.key(), *it);
    }
    return o;
}

// Goes through JSON text instead of handing the object to the record directly, so each use covers
// the parsing as well as the key rules.
template<class T> T decoded(const QJsonObject &o)
{
    return decodeJson<T>(textOf(o));
}

// Overload for objects: serialises and hands over to the harness function that takes text. The
// result is an empty string when decoding succeeds, which digestCurrent relies on to tell good
// rows from failing ones.
template<class T> QString failureOf(const QJsonObject &o)
{
    return failureOf<T>(textOf(o));
}

// Means "remove" only to edited(). It is an ordinary JSON null, so in an object that is passed
// straight to decoded() it would arrive as a null.
const QJsonValue kRemove = QJsonValue(QJsonValue::Null);

} // namespace

// Most tests come in pairs: Qt Test runs a slot once for each row that its _data slot adds. A row
// usually lists only the changes to a full fixture, so editing a fixture value in records.json can
// shift the expected results of many rows here.
class TestModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The link is taken from the first key present among url, extractedUrl and sourceUrl. A save
    // counts as a screenshot when its origin is "image" or when it has no url key, whichever other
    // links it carries.
    void saveProperties_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("isDone");
        QTest::addColumn<bool>("isVideo");
        QTest::addColumn<bool>("isScreenshot");
        QTest::addColumn<QString>("openURL"); // empty: absent
        const QJsonObject none;
        QTest::newRow("all of them") << none << true << true << false << "https://example.com/lamp";
        QTest::newRow("outcome no") << QJsonObject{{"outcome", "no"}} << false << true << false
                                    << "https://example.com/lamp";
        // Capitalised spellings are not recognised: "Yes" does not make the save done and "Video"
        // does not make it a video.
        QTest::newRow("outcome Yes") << QJsonObject{{"outcome", "Yes"}, {"media", "Video"}} << false << false << false
                                     << "https://example.com/lamp";
        QTest::newRow("no outcome, no media") << QJsonObject{{"outcome", kRemove}, {"media", kRemove}} << false << false
                                              << false << "https://example.com/lamp";
        // The origin alone decides here: the url is still in place, and it is still the link to
        // open.
        QTest::newRow("picture with a link")
            << QJsonObject{{"origin", "image"}} << true << true << true << "https://example.com/lamp";
        QTest::newRow("no url: extractedUrl")
            << QJsonObject{{"url", kRemove}} << true << true << true << "https://example.com/x";
        QTest::newRow("only sourceUrl") << QJsonObject{{"url", kRemove}, {"extractedUrl", kRemove}} << true << true
                                        << true << "https://example.com/s";
        // Presence decides, not content. An empty url stops the search, so extractedUrl is not
        // tried and there is no link; because the key exists, the save is not a screenshot either.
        QTest::newRow("empty url wins, absent") << QJsonObject{{"url", ""}} << true << true << false << "";
        // The space in the host makes this an invalid URL. The result is no link at all, rather
        // than a step down to extractedUrl.
        QTest::newRow("unparsable url, no fallback")
            << QJsonObject{{"url", "http://exa mple.com/"}} << true << true << false << "";
        QTest::newRow("no link at all") << QJsonObject{{"url", kRemove},
                                                       {"extractedUrl", kRemove},
                                                       {"sourceUrl", kRemove}}
                                        << true << true << true << "";
    }
    void saveProperties()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, isDone);
        QFETCH(bool, isVideo);
        QFETCH(bool, isScreenshot);
        QFETCH(QString, openURL);
        const Save save = decoded<Save>(edited("Save", changes));
        QCOMPARE(save.isDone(), isDone);
        QCOMPARE(save.isVideo(), isVideo);
        QCOMPARE(save.isScreenshot(), isScreenshot);
        // An absent link and an empty QUrl are different answers, so an empty column has to be
        // compared with nullopt and not with QUrl("").
        if (openURL.isEmpty())
            QCOMPARE(save.openURL(), std::nullopt);
        else
            QCOMPARE(save.openURL(), QUrl(openURL));
    }

    // Values outside the known set must not fail the decoding: they are kept as "other" together
    // with their text.
    void saveEnumerations()
    {
        const Save known = decoded<Save>(edited("Save", {{"intent", "Inspire"}, {"status", "processing"}}));
        QCOMPARE(known.intent.value(), Intent::Inspire);
        QCOMPARE(known.status.value(), SaveStatus::Processing);
        const QJsonObject unknownJson = edited("Save", {{"intent", "Someday"}, {"status", "Queued"}});
        const Save unknown = decoded<Save>(unknownJson);
        QVERIFY(unknown.intent.isOther());
        QVERIFY(unknown.status.isOther());
        // Comparing the whole object proves that "Someday" and "Queued" are written back letter
        // for letter, so a save with a value this client does not know loses nothing on a round
        // trip.
        QCOMPARE(unknown.toJson(), unknownJson);
    }

    void saveEquality()
    {
        const Save a = decoded<Save>(fixture("Save"));
        Save b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        // Needs an updatedAt in the fixture, since dereferencing an empty optional is undefined
        // behaviour. One second of difference is enough to make two saves unequal.
        b.updatedAt = b.updatedAt->addSecs(1);
        QVERIFY(a != b);
        b = a;
        // An intent built as unknown from "Buy" equals the known Buy, so equality goes by the text
        // and not by how the value was made. The hashes must agree as well, or equal saves could
        // be missed in a QHash or QSet.
        b.intent = Intent::unknown(QStringLiteral("Buy")); // the fixture's intent is "Buy"
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.why.reset();
        QVERIFY(a != b);
    }

    // A project is shared only when its flag is true and it has more than one member. The mosaic
    // uses the tones when there are exactly three; with none, two or four it repeats a single tone
    // three times.
    void projectProperties_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<bool>("isShared");
        QTest::addColumn<QStringList>("mosaic");
        // The expected fallback. It cannot come from the tones key, since rows that replace the
        // tones with "a" and "b" still expect clay.
        const QStringList threeClay = {"clay", "clay", "clay"};
        const QJsonArray oneMember = {fixture("ProjectMember")};
        const QJsonArray threeMembers = {fixture("ProjectMember"), fixture("ProjectMember"), fixture("ProjectMember")};
        QTest::newRow("owner, shared, three tones")
            << QJsonObject{} << true << true << QStringList{"clay", "sand", "sage"};
        // A missing role is read as owner, whereas a role that is present must be exactly "owner":
        // "member" and "Owner" both give false.
        QTest::newRow("no role") << QJsonObject{{"role", kRemove}} << true << true
                                 << QStringList{"clay", "sand", "sage"};
        QTest::newRow("member") << QJsonObject{{"role", "member"}} << false << true
                                << QStringList{"clay", "sand", "sage"};
        QTest::newRow("Owner capitalised")
            << QJsonObject{{"role", "Owner"}} << false << true << QStringList{"clay", "sand", "sage"};
        // The flag is still set here, but a single member is not sharing. Two tones are also one
        // too few for the mosaic.
        QTest::newRow("shared with one member")
            << QJsonObject{{"members", oneMember}, {"tones", QJsonArray{"a", "b"}}} << true << false << threeClay;
        // The opposite case: enough members, but no flag. Four tones are not cut down to the first
        // three; the fallback applies.
        QTest::newRow("three members, not shared")
            << QJsonObject{{"shared", kRemove}, {"members", threeMembers}, {"tones", QJsonArray{"a", "b", "c", "d"}}}
            << true << false << threeClay;
        QTest::newRow("shared false") << QJsonObject{{"shared", false}, {"tones", kRemove}} << true << false
                                      << threeClay;
        QTest::newRow("no members") << QJsonObject{{"members", kRemove}, {"tones", QJsonArray{}}} << true << false
                                    << threeClay;
    }
    void projectProperties()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(bool, isOwner);
        QFETCH(bool, isShared);
        QFETCH(QStringList, mosaic);
        const Project project = decoded<Project>(edited("Project", changes));
        QCOMPARE(project.isOwner(), isOwner);
        QCOMPARE(project.isShared(), isShared);
        QCOMPARE(project.mosaicTones(), mosaic);
    }

    // The project's keys sit at the top level of this answer, next to upNext, while "saves" holds
    // a page of saves. The number of saves is therefore derived as acted plus left: 2 + 3 = 5 for
    // the fixture.
    void projectDetail()
    {
        const ProjectDetail detail = decoded<ProjectDetail>(fixture("ProjectDetail"));
        QCOMPARE(detail.project.acted, 2);
        QCOMPARE(detail.project.left, 3);
        QCOMPARE(detail.project.saves, 5);
        QCOMPARE(detail.project.name, QStringLiteral("Lisbon trip"));
        QCOMPARE(detail.project.members->size(), 2);
        QCOMPARE(detail.upNext.size(), 1);
        QCOMPARE(detail.page.items.size(), 1);
        QCOMPARE(detail.page.nextCursor, QStringLiteral("c_2"));

        // With acted 0 and left 7 the derived count is 0 + 7 = 7. Leaving out upNext gives an
        // empty list, not a failure.
        const QJsonObject noUpNext = edited("ProjectDetail", {{"upNext", kRemove}, {"acted", 0}, {"left", 7}});
        const ProjectDetail bare = decoded<ProjectDetail>(noUpNext);
        QVERIFY(bare.upNext.isEmpty());
        QCOMPARE(bare.project.saves, 7);
        QVERIFY(decoded<ProjectDetail>(edited("ProjectDetail", {{"upNext", QJsonValue()}})).upNext.isEmpty());
        // "saves" is the page here, never a count.
        QVERIFY(
            failureOf<ProjectDetail>(edited("ProjectDetail", {{"saves", 5}})).startsWith("saves: expected an object"));
        QVERIFY(failureOf<ProjectDetail>(edited("ProjectDetail", {{"saves", kRemove}})).startsWith("saves: missing"));
        QVERIFY(failureOf<ProjectDetail>(edited("ProjectDetail", {{"left", kRemove}})).startsWith("left: missing"));
        // As a double this literal is 2 to the power 63, one more than the largest signed 64-bit
        // integer. Any failure will do, so the message is not compared.
        QVERIFY(!failureOf<ProjectDetail>(edited("ProjectDetail", {{"acted", 9223372036854775807.0}})).isEmpty());
    }

    void meAnswer()
    {
        const Me me = decoded<Me>(fixture("Me"));
        // Ties three fixtures together: the values inside "Me" have to match those of "User" and
        // "MeStats", so a change to one of them in records.json must be made in the other too.
        QCOMPARE(me.user, decoded<User>(fixture("User")));
        QCOMPARE(me.stats, decoded<MeStats>(fixture("MeStats")));
        QCOMPARE(me, decoded<Me>(edited("Me", {{"extra", "ignored"}})));
        QCOMPARE(qHash(me), qHash(decoded<Me>(fixture("Me"))));
        // A change deep inside the stats must reach the equality of the whole answer.
        Me other = me;
        other.stats.projects += 1;
        QVERIFY(me != other);
        // The user's keys belong at the top level, not under "user".
        const QJsonObject nested{{"user", fixture("User")}, {"stats", fixture("MeStats")}};
        // The nested form has none of the user's keys at the top level, and id is the first one
        // reported.
        QVERIFY(failureOf<Me>(nested).startsWith("id: missing"));
        QVERIFY(failureOf<Me>(edited("Me", {{"stats", kRemove}})).startsWith("stats: missing"));
    }

    // When both are present, streak.weeks wins over streakWeeks: 5 and 3 give 3. Without a streak
    // object the plain streakWeeks, 5, is used.
    void meStatsWeeks()
    {
        QCOMPARE(
            decoded<MeStats>(edited("MeStats", {{"streakWeeks", 5}, {"streak", QJsonObject{{"weeks", 3}}}})).weeks(),
            3);
        QCOMPARE(decoded<MeStats>(edited("MeStats", {{"streakWeeks", 5}, {"streak", kRemove}})).weeks(), 5);
        const Streak onlyWeeks = decoded<Streak>(QJsonObject{{"weeks", 2}});
        QCOMPARE(onlyWeeks.weeks, 2);
        // An absent flag stays absent and is not turned into false, so a caller can tell "no" from
        // "not said".
        QVERIFY(!onlyWeeks.doneThisWeek && !onlyWeeks.atRisk && !onlyWeeks.weekEndsAt && !onlyWeeks.freezes
                && !onlyWeeks.frozenLastWeek);
    }

    // The answer either holds a digest or says why there is none yet. An empty failure column
    // means the row decodes; in rows with a failure the middle columns are fillers that the test
    // does not compare.
    void digestCurrent_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<qint64>("eligibleCount");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<bool>("hasNextAt");
        QTest::addColumn<QString>("failure");
        const QJsonObject digest = fixture("Digest");
        // The defaults when nothing is sent: eligibleCount 0, needed 3 and no nextAt.
        QTest::newRow("empty object") << QJsonObject{} << false << qint64(0) << qint64(3) << false << "";
        QTest::newRow("digest null, one eligible") << QJsonObject{{"digest", QJsonValue()}, {"eligibleCount", 1}}
                                                   << false << qint64(1) << qint64(3) << false << "";
        // A needed of 0 is a real value and must not be replaced by the default 3, while a null
        // eligibleCount does fall back to its default 0.
        QTest::newRow("needed 0 stays 0") << QJsonObject{{"needed", 0}, {"eligibleCount", QJsonValue()}} << false
                                          << qint64(0) << qint64(0) << false << "";
        // Negative numbers are passed on without clamping. The date also covers a timestamp with
        // milliseconds.
        QTest::newRow("negative kept") << QJsonObject{{"needed", -2}, {"nextAt", "2026-01-04T09:00:00.250Z"}} << false
                                       << qint64(0) << qint64(-2) << true << "";
        // "three" and "soon" would each fail if they were read, so this row proves that the other
        // keys are left alone once a digest is present.
        QTest::newRow("ready ignores the rest")
            << QJsonObject{{"digest", digest}, {"needed", "three"}, {"nextAt", "soon"}} << true << qint64(0)
            << qint64(0) << false << "";
        // A digest that is present but broken must fail the answer. Falling back to the empty case
        // would hide the error.
        QJsonObject noWeek = digest;
        noWeek.remove(QStringLiteral("weekKey"));
        QTest::newRow("digest without weekKey")
            << QJsonObject{{"digest", noWeek}} << false << qint64(0) << qint64(0) << false << "digest.weekKey: missing";
        QJsonObject badPick = digest;
        badPick.insert(QStringLiteral("picks"), QJsonArray{QJsonObject{{"id", "x"}}});
        QTest::newRow("digest with a bad pick") << QJsonObject{{"digest", badPick}} << false << qint64(0) << qint64(0)
                                                << false << "digest.picks[0].origin: missing";
        QTest::newRow("eligibleCount a string") << QJsonObject{{"eligibleCount", "1"}} << false << qint64(0)
                                                << qint64(0) << false << "eligibleCount: expected a whole number";
        QTest::newRow("nextAt not a date") << QJsonObject{{"nextAt", "Monday"}} << false << qint64(0) << qint64(0)
                                           << false << "nextAt: bad date Monday";
    }
    void digestCurrent()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, ready);
        QFETCH(qint64, eligibleCount);
        QFETCH(qint64, needed);
        QFETCH(bool, hasNextAt);
        QFETCH(QString, failure);
        const QString message = failureOf<DigestCurrent>(answer);
        if (!failure.isEmpty()) {
            // Compares only the beginning, because a message may go on after the reason.
            QVERIFY2(message.startsWith(failure), qPrintable(message));
            return;
        }
        QCOMPARE(message, QString());
        const DigestCurrent current = decoded<DigestCurrent>(answer);
        QCOMPARE(current.isReady(), ready);
        // The two cases exclude each other: a ready answer has no empty part, and an answer that
        // is not ready has no digest.
        if (ready) {
            QCOMPARE(current.digest(), decoded<Digest>(fixture("Digest")));
            QVERIFY(!current.empty());
            return;
        }
        QCOMPARE(current.digest(), std::nullopt);
        QCOMPARE(current.empty()->eligibleCount, eligibleCount);
        QCOMPARE(current.empty()->needed, needed);
        QCOMPARE(current.empty()->nextAt.has_value(), hasNextAt);
        // Decoded a second time so that equality and hash are checked on two independently built
        // objects in the empty case.
        QCOMPARE(current, decoded<DigestCurrent>(answer));
        QCOMPARE(qHash(current), qHash(decoded<DigestCurrent>(answer)));
    }

    // Only the exact words "member" and "owner" mean being in. Other text, even an empty string,
    // decodes without failure and counts as not in.
    void inviteStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("isIn");
        QTest::newRow("member") << "member" << true;
        QTest::newRow("owner") << "owner" << true;
        QTest::newRow("full") << "full" << false;
        QTest::newRow("Owner") << "Owner" << false;
        QTest::newRow("empty") << "" << false;
    }
    void inviteStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, isIn);
        QCOMPARE(decoded<InvitePreview>(edited("InvitePreview", {{"status", status}})).isIn(), isIn);
    }

    void invitePreviewTones()
    {
        QJsonObject project = fixture("InvitePreview").value(QStringLiteral("project")).toObject();
        // This null sits inside the project object, below the level where edited() removes nulls,
        // so it really reaches the decoder.
        project.insert(QStringLiteral("tones"), QJsonValue());
        QCOMPARE(decoded<InvitePreview>(edited("InvitePreview", {{"project", project}})).project.tones, std::nullopt);
        project.insert(QStringLiteral("tones"), QJsonArray());
        // An empty array stays an empty list and is kept apart from absent tones.
        QCOMPARE(decoded<InvitePreview>(edited("InvitePreview", {{"project", project}})).project.tones, QStringList());
        QVERIFY(decoded<InvitePreview>(edited("InvitePreview", {{"members", QJsonArray()}})).members.isEmpty());
    }

    // A hit takes its id from the save it holds. Two hits for the same save share the id even when
    // their snippets differ, yet they are not equal.
    void searchHitIdentity()
    {
        const SearchHit hit = decoded<SearchHit>(fixture("SearchHit"));
        QCOMPARE(hit.id(), QStringLiteral("sv_1"));
        SearchHit other = hit;
        other.snippet = QStringLiteral("another part");
        QCOMPARE(other.id(), hit.id());
        QVERIFY(other != hit);
        // The id is derived, so writing it would add a key that the answer never had.
        QVERIFY(!hit.toJson().contains(QStringLiteral("id")));
        const QJsonObject bare{{"save", fixture("SaveRequired")}, {"match", "keyword"}};
        // A hit with only its required keys writes back only those keys, with no nulls for the
        // absent ones.
        QCOMPARE(decoded<SearchHit>(bare).toJson(), bare);
    }

    // Only "done" and "failed", in lower case, end a capture. An unfamiliar status is read as
    // still going on, not as an error.
    void captureStatusFinished_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("finished");
        QTest::newRow("done") << "done" << true;
        QTest::newRow("failed") << "failed" << true;
        QTest::newRow("Done") << "Done" << false;
        QTest::newRow("running") << "running" << false;
        QTest::newRow("empty") << "" << false;
    }
    void captureStatusFinished()
    {
        QFETCH(QString, status);
        QFETCH(bool, finished);
        QCOMPARE(decoded<CaptureStatus>(QJsonObject{{"status", status}}).finished(), finished);
    }

    // A null cursor marks the last page and decodes as absent; a string is kept as it is for
    // asking for the next page.
    void pages()
    {
        const auto last = decoded<Page<Save>>(QJsonObject{{"items", QJsonArray()}, {"nextCursor", QJsonValue()}});
        QVERIFY(last.items.isEmpty());
        QCOMPARE(last.nextCursor, std::nullopt);
        const auto more = decoded<Page<Save>>(QJsonObject{{"items", QJsonArray()}, {"nextCursor", "c"}});
        QCOMPARE(more.nextCursor, QStringLiteral("c"));
        QCOMPARE(
            decoded<Items<Suggestion>>(QJsonObject{{"items", QJsonArray{fixture("Suggestion")}}}).items.first().count,
            2);
    }
};

// Runs the tests under a QCoreApplication, without a display. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestModels)
#include "tst_api_models.moc"
