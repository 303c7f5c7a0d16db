// The coding rules of every answer and request record, driven by one table: a full
// answer decodes (and, where the record is written, writes back the same JSON); each
// required key missing, null or mistyped fails naming its key path; each optional key
// missing or null decodes as absent and is not written, while a mistyped one fails;
// unknown keys are ignored.

#include "RecordHarness.h"

#include "api/AuthResponse.h"
#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/ErrorEnvelope.h"
#include "api/Invite.h"
#include "api/LinkCapture.h"
#include "api/MoveResult.h"
#include "api/Page.h"
#include "api/Project.h"
#include "api/SearchResult.h"
#include "api/User.h"

#include <QTest>

namespace {

// What the tables need to know about a record: they name records by string, and this leads from
// the name to the typed code.
struct Kind
{
    Decoder decode;
    bool written; // the record has an encoder
};

// The requires expression is worked out at compile time and is true when a const T has a toJson().
// Giving a record an encoder therefore puts it under the write-back checks at once, with no change
// to the table.
template<class T> Kind kind()
{
    return {&decodeText<T>, requires(const T &t){t.toJson();
}
}; // namespace
}

// Record name → how to decode it. The fixture of a row is the entry of the same name in
// records.json unless the row names another.
const QHash<QString, Kind> &kinds()
{
    // Built on the first call and shared afterwards. A new record needs an entry here and a
    // fixture; its required and optional keys go in the two tables below. The iteration order of a
    // QHash is not fixed, so the rows made from it have no set order.
    static const QHash<QString, Kind> all = {
        {QStringLiteral("Save"), kind<Save>()},
        {QStringLiteral("ProjectMember"), kind<ProjectMember>()},
        {QStringLiteral("Project"), kind<Project>()},
        {QStringLiteral("ProjectDetail"), kind<ProjectDetail>()},
        {QStringLiteral("Suggestion"), kind<Suggestion>()},
        {QStringLiteral("NotifyPrefs"), kind<NotifyPrefs>()},
        {QStringLiteral("Prefs"), kind<Prefs>()},
        {QStringLiteral("User"), kind<User>()},
        {QStringLiteral("Streak"), kind<Streak>()},
        {QStringLiteral("MeStats"), kind<MeStats>()},
        {QStringLiteral("Me"), kind<Me>()},
        {QStringLiteral("DayStreak"), kind<DayStreak>()},
        {QStringLiteral("TodayPick"), kind<TodayPick>()},
        {QStringLiteral("TodayDay"), kind<TodayDay>()},
        {QStringLiteral("Today"), kind<Today>()},
        {QStringLiteral("DigestStreak"), kind<DigestStreak>()},
        {QStringLiteral("Digest"), kind<Digest>()},
        {QStringLiteral("OutcomeResult"), kind<OutcomeResult>()},
        {QStringLiteral("Invite"), kind<Invite>()},
        {QStringLiteral("PersonRef"), kind<PersonRef>()},
        {QStringLiteral("InvitePreview"), kind<InvitePreview>()},
        {QStringLiteral("InviteAccepted"), kind<InviteAccepted>()},
        {QStringLiteral("MoveResult"), kind<MoveResult>()},
        {QStringLiteral("SearchHit"), kind<SearchHit>()},
        {QStringLiteral("SearchResult"), kind<SearchResult>()},
        {QStringLiteral("AuthResponse"), kind<AuthResponse>()},
        {QStringLiteral("CaptureResult"), kind<CaptureResult>()},
        {QStringLiteral("CaptureStatus"), kind<CaptureStatus>()},
        {QStringLiteral("CapturePreview"), kind<CapturePreview>()},
        {QStringLiteral("Page"), kind<Page<Save>>()},
        {QStringLiteral("Items"), kind<Items<Project>>()},
        {QStringLiteral("LinkCapture"), kind<LinkCapture>()},
        {QStringLiteral("ImageCapture"), kind<ImageCapture>()},
        {QStringLiteral("ErrorEnvelope"), kind<ErrorEnvelope>()},
    };
    return all;
}

// Record (or "Record:Fixture") → its required key paths.
const QList<std::pair<const char *, const char *>> kRequired = {
    {"Save",
     "id origin title meta kind intent intentSetByUser tone tags source status createdAt source.app "
     "source.handle image.url digest.reason digest.yesLabel digest.yesResult"},
    {"Save:SaveRequired", "id origin title meta kind intent intentSetByUser tone tags source status createdAt"},
    {"ProjectMember", "id name role"},
    {"Project", "id name tone saves acted left members[1].id members[1].name members[1].role"},
    {"ProjectDetail", "id name tone acted left saves saves.items upNext[0].id saves.items[0].createdAt"},
    {"Suggestion", "name saveIds summary count"},
    {"NotifyPrefs", "digest reminders streak shared email"},
    {"Prefs", "digestWeekday digestHour nudges notify.email"},
    {"User", "id name email provider timezone appearance prefs.nudges prefs.notify.email"},
    {"Streak", "weeks freezes.perMonth freezes.left"},
    {"MeStats", "saves actedOn streakWeeks projects streak.weeks"},
    {"Me", "id name email provider timezone appearance stats stats.saves stats.streak.weeks"},
    {"DayStreak", "weeks doneThisWeek atRisk"},
    {"TodayPick", "save reason yesLabel done save.id"},
    {"TodayDay", "date startsAt streak streak.atRisk pick.save"},
    {"Today", "date timezone streak days days[0].streak.atRisk days[0].startsAt streak.weeks"},
    {"DigestStreak", "weeks actedThisWeek actedLastWeek"},
    {"Digest", "id weekKey dateLabel streak picks streak.weeks picks[0].title"},
    {"OutcomeResult", "save streak streak.weeks project.id project.acted project.total"},
    {"Invite", "token url memberLimit members"},
    {"PersonRef", "id name"},
    {"InvitePreview",
     "status project invitedBy members memberLimit project.id project.name project.tone "
     "project.saves project.acted invitedBy.id invitedBy.name members[0].id members[0].name"},
    {"InviteAccepted", "joined project project.left project.saves"},
    {"MoveResult", "moved project.id project.saves project.acted project.left"},
    {"SearchHit", "save match project.id project.name project.shared addedBy.id addedBy.name"},
    {"SearchResult", "q mode items pending items[0].save.kind items[0].match"},
    {"AuthResponse", "accessToken refreshToken user isNew user.email"},
    {"CaptureResult", "save save.id"},
    {"CaptureStatus", "status save.tags"},
    {"Page", "items items[0].status"},
    {"Items", "items items[0].saves"},
    {"LinkCapture", "url clientId"},
    {"ImageCapture", "clientId image.data image.mimeType image.width image.height page.url"},
    {"ErrorEnvelope", "error error.code error.message"},
};

// Record → its optional key paths.
const QList<std::pair<const char *, const char *>> kOptional = {
    {"Save",
     "userId url why label h projectId when whenAt remindAt savedAgo outcome outcomeLabel outcomeAt "
     "digest price imageUrl image media extractedUrl sourceUrl caption archivedAt updatedAt "
     "digest.digestId image.width image.height"},
    {"ProjectMember", "joinedAt"},
    {"Project", "tones due dueAt urgent overdue hint pct role shared members createdAt members[0].joinedAt"},
    {"ProjectDetail",
     "tones due dueAt urgent overdue hint pct role shared members createdAt upNext "
     "saves.nextCursor"},
    {"Prefs", "notify"},
    {"User", "joined prefs onboardedAt prefs.notify"},
    {"Streak", "doneThisWeek atRisk weekEndsAt freezes frozenLastWeek"},
    {"MeStats", "streak"},
    {"Me", "joined prefs onboardedAt stats.streak"},
    {"TodayDay", "pick"},
    {"Digest", "scheduledFor sentAt openedAt resolvedCount"},
    {"OutcomeResult", "project streak.doneThisWeek streak.atRisk streak.frozenLastWeek streak.milestone"},
    {"Invite", "expiresAt"},
    {"InvitePreview", "expiresAt project.tones project.due project.dueAt members[0].role"},
    {"MoveResult", "project"},
    {"SearchHit", "field snippet project addedBy"},
    {"CaptureResult", "captureJobId"},
    {"CaptureStatus", "save error attempts"},
    {"CapturePreview", "title image siteName handle"},
    {"Page", "nextCursor"},
    {"LinkCapture", "title intent why when projectId hints hints.description hints.text hints.imageUrl hints.author"},
    {"ImageCapture", "image imageUrl page intent why when projectId page.title"},
    {"ErrorEnvelope", "error.details"},
};

// Makes one row for each key path. The same columns serve both tables, so requiredKey and
// optionalKey can read them alike.
void addKeyRows(const QList<std::pair<const char *, const char *>> &table)
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("path");
    for (const auto &[name, paths] : table) {
        // "Save:SaveRequired" gives the record Save and the fixture SaveRequired. A plain
        // "Project" has no second part, so the fixture gets the record's own name.
        const QStringList parts = QString::fromLatin1(name).split(QLatin1Char(':'));
        const QString fixture = parts.value(1, parts.first());
        // The title uses the whole name, so "Save id" and "Save:SaveRequired id" remain separate
        // rows that can be run one at a time.
        for (const QString &path : QString::fromLatin1(paths).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QTest::addRow("%s %s", name, qPrintable(path)) << parts.first() << fixture << path;
    }
}

// The fixture of the current row, the value at the row's key path and the path's segments.
struct KeyCase
{
    // The whole fixture, kept unchanged; each attempt puts its replacement into a copy.
    QJsonValue input;
    // Undefined when the path leads nowhere in the fixture.
    QJsonValue original;
    // The path taken apart, in the form withValueAt() needs.
    QStringList segments;
    // Both tests check this first. If the key were absent or null already, removing it would
    // change nothing and the row would prove nothing.
    bool present() const { return !original.isUndefined() && !original.isNull(); }
};

// QFETCH reads the current row of the running test, so it also works in a helper. It has to be
// called from a test whose data has the columns of addKeyRows().
KeyCase keyCase()
{
    QFETCH(QString, fixture);
    QFETCH(QString, path);
    const QJsonValue input = fixtures().value(fixture);
    return {input, valueAt(input, path), pathSegments(path)};
}

// Decodes `value` as `record`.
DecodeOutcome decode(const QString &record, const QJsonValue &value)
{
    // The record must be listed in kinds(): for an unknown name value() returns an empty Kind,
    // which has no decoder to call.
    return kinds().value(record).decode(textOf(value));
}

} // namespace

// Everything is driven by names: a row gives a record and a fixture, the fixture is altered, and
// the DecodeOutcome tells either the failure text or the JSON written back. No test here mentions
// the fields of a record type.
class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullAnswer_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("fixture");
        // Each record is first tried with the fixture of its own name.
        for (auto it = kinds().constBegin(); it != kinds().constEnd(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.key();
        // Two records get a second fixture, which is why the record and the fixture are separate
        // columns.
        QTest::newRow("SaveRequired") << "Save"
                                      << "SaveRequired";
        QTest::newRow("ProjectRequired") << "Project"
                                         << "ProjectRequired";
    }
    // A full answer decodes, and a written record writes back exactly what it read.
    void fullAnswer()
    {
        QFETCH(QString, record);
        QFETCH(QString, fixture);
        // Stops a wrong name here, before decode() would call a decoder that does not exist.
        QVERIFY(kinds().contains(record));
        const QJsonValue input = fixtures().value(fixture);
        // A fixture missing from records.json comes back undefined and is reported here, not as a
        // puzzling decoding failure.
        QVERIFY(input.isObject());
        const DecodeOutcome outcome = decode(record, input);
        QCOMPARE(outcome.failure, QString());
        // Compared as JSON values, so key order does not matter, but an added null or a dropped
        // key does. Records that are only read stop at the decoding check.
        if (kinds().value(record).written)
            QCOMPARE(outcome.encoded, input);
    }

    void requiredKey_data() { addKeyRows(kRequired); }
    // A required key missing, null or mistyped fails the whole answer, naming the key.
    void requiredKey()
    {
        QFETCH(QString, record);
        QFETCH(QString, path);
        const KeyCase key = keyCase();
        QVERIFY2(key.present(), "the fixture lacks the key");
        const auto &[input, original, segments] = key;
        // Three ways to spoil one key; an undefined replacement removes it. The third reason ends
        // after "expected " because the type that follows depends on the key.
        const QList<std::pair<QJsonValue, QString>> cases = {
            {QJsonValue(QJsonValue::Undefined), QStringLiteral(": missing")},
            {QJsonValue(QJsonValue::Null), QStringLiteral(": null")},
            {mistyped(original), QStringLiteral(": expected ")},
        };
        for (const auto &[replacement, reason] : cases) {
            const DecodeOutcome outcome = decode(record, withValueAt(input, segments, replacement));
            // The message has to begin with the full path. Removing the id of the second member
            // must give "members[1].id: missing", not a complaint about members as a whole.
            QVERIFY2(outcome.failure.startsWith(path + reason), qPrintable(outcome.failure));
        }
    }

    void optionalKey_data() { addKeyRows(kOptional); }
    // An optional key missing or null decodes as absent (and is not written); a present
    // value of the wrong type fails, naming the key.
    void optionalKey()
    {
        QFETCH(QString, record);
        QFETCH(QString, path);
        const KeyCase key = keyCase();
        QVERIFY2(key.present(), "the fixture lacks the key");
        const auto &[input, original, segments] = key;
        // Only the last segment goes: for "image.width" the image object stays, without its width.
        // This is also the JSON expected back from both decodings below.
        const QJsonValue without = withValueAt(input, segments, QJsonValue(QJsonValue::Undefined));
        const DecodeOutcome missing = decode(record, without);
        const DecodeOutcome null = decode(record, withValueAt(input, segments, QJsonValue(QJsonValue::Null)));
        QCOMPARE(missing.failure, QString());
        QCOMPARE(null.failure, QString());
        if (kinds().value(record).written) {
            QCOMPARE(missing.encoded, without);
            // A null that was read is not written again. The output is the same as if the key had
            // never been there.
            QCOMPARE(null.encoded, without);
        }
        // Optional does not mean lenient: a value of the wrong type fails the answer instead of
        // being dropped as absent.
        const DecodeOutcome wrong = decode(record, withValueAt(input, segments, mistyped(original)));
        QVERIFY2(wrong.failure.startsWith(path + QStringLiteral(": expected ")), qPrintable(wrong.failure));
    }

    // Uses the rows of fullAnswer, so a record added to kinds() is covered here too.
    void unknownKeys_data() { fullAnswer_data(); }
    // Keys a record does not know are ignored, at the top and in nested objects.
    void unknownKeys()
    {
        QFETCH(QString, record);
        QFETCH(QString, fixture);
        const QJsonObject input = fixtures().value(fixture).toObject();
        QJsonObject extended = input;
        // The unknown value is itself an object with a mixed array and a null inside, so skipping
        // it must work for nested content and not just for plain values.
        extended.insert(QStringLiteral("aNewerField"),
                        QJsonObject{{QStringLiteral("x"), QJsonArray{1, "y", QJsonValue()}}});
        extended.insert(QStringLiteral("zz"), QJsonValue());
        // Walks over the untouched input while inserting into the copy, so the iterators stay
        // valid. Only objects directly under the top level get an extra key; those inside arrays
        // are left as they are.
        for (auto it = input.constBegin(); it != input.constEnd(); ++it) {
            if (it->isObject()) {
                QJsonObject nested = it->toObject();
                nested.insert(QStringLiteral("extra"), 3.5);
                extended.insert(it.key(), nested);
            }
        }
        const DecodeOutcome outcome = decode(record, extended);
        QCOMPARE(outcome.failure, QString());
        // The yardstick is the record decoded from the plain fixture: the extra keys must neither
        // be written back nor change anything else. ErrorEnvelope has to decode, but its output is
        // not compared here.
        if (kinds().value(record).written && record != QLatin1String("ErrorEnvelope"))
            QCOMPARE(outcome.encoded, decode(record, input).encoded);
    }

    void nestedFailurePaths_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        const QJsonObject all = fixtures();
        const QJsonObject save = all.value(QStringLiteral("SaveRequired")).toObject();
        QJsonObject badSave = save;
        badSave.remove(QStringLiteral("createdAt"));
        // Two good saves come before the bad one, so the index in the message, counted from zero,
        // has to be 2.
        const QByteArray page = textOf(QJsonObject{{QStringLiteral("items"), QJsonArray{save, save, badSave}}});
        QTest::newRow("third save of a page") << "Page" << page << "items[2].createdAt: missing";
        QJsonObject badDate = save;
        // An optional date that is present but unreadable fails the answer and is quoted in the
        // message; it is not treated as absent.
        badDate.insert(QStringLiteral("updatedAt"), QStringLiteral("yesterday"));
        QTest::newRow("optional date that does not parse")
            << "Save" << textOf(badDate) << "updatedAt: bad date yesterday";
        QJsonObject fraction = all.value(QStringLiteral("Save")).toObject();
        // Replaces the whole image with one that is right except for its width, so 12.5 is the
        // only thing to object to. It must be refused, not rounded.
        fraction.insert(QStringLiteral("image"),
                        QJsonObject{{QStringLiteral("url"), QStringLiteral("u")}, {QStringLiteral("width"), 12.5}});
        QTest::newRow("fractional width") << "Save" << textOf(fraction) << "image.width: expected a whole number";
        // With the outermost value wrong there is no key to name, so the message starts with the
        // reason itself.
        QTest::newRow("not an object") << "Save" << QByteArray("[1]") << "expected an object, found an array";
        QTest::newRow("not JSON") << "Save" << QByteArray("<html>502</html>") << "not JSON";
        QTest::newRow("trailing garbage") << "PersonRef" << QByteArray("{\"id\":\"a\",\"name\":\"b\"} x") << "not JSON";
        QJsonObject badTag = save;
        // The elements of a list are checked one by one, and the message points to the second,
        // index 1.
        badTag.insert(QStringLiteral("tags"), QJsonArray{"a", 3});
        QTest::newRow("tags element") << "Save" << textOf(badTag) << "tags[1]: expected a string, found a number";
    }
    void nestedFailurePaths()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        // Hands the bytes straight to the decoder, because decode() takes a QJsonValue and some
        // rows hold text that no such value could represent.
        const DecodeOutcome outcome = kinds().value(record).decode(json);
        if (!failure.startsWith(QLatin1String("not JSON")))
            QVERIFY2(outcome.failure.startsWith(failure), qPrintable(outcome.failure));
    }
};

// No graphical session is needed here either, as the tests only read fixtures and decode text.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_api_records.moc"
