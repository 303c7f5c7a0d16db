/*
 * Tests the outbox, a folder with one JSON file for each capture waiting to be delivered, against
 * a hand-set clock, a scripted service and a settable account. The first tests check which files
 * can be read and what is written back; the others capture an entry or put one in the folder, let
 * a drain attempt it, and compare what was sent with what is left on disk. An entry is removed
 * once delivered or rejected for good, and otherwise kept with a later time for its next attempt.
 * Several tests hold a delivery at the gate, lock a file or remove it to check that an entry is
 * neither sent twice nor brought back.
 */
#include "api/DecodingError.h"
#include "auth/Storage.h"
#include "capture/Outbox.h"

#include "Await.h"
#include "Gate.h"

#include <QCoroSignal>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <variant>

Q_DECLARE_METATYPE(OutboxEntry)

namespace {

const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00Z"), Qt::ISODate);

// An outbox in a fresh folder with a hand-set clock and a scripted delivery.
struct Fixture
{
    using Answer = std::variant<CaptureResult, APIError, std::runtime_error>;

    // The outbox is the last member, so it is built after everything its callbacks read and
    // destroyed before any of it.
    QTemporaryDir root;
    QDateTime now = start;
    // Taken from the front in the order of the attempts, so a list of answers has to follow the
    // order in which a drain sends.
    QList<Answer> answers; // next answers of the service; empty: success
    QList<OutboxEntry> sent; // every entry handed to delivery
    std::optional<QString> signedIn; // the account signed in; none: nobody
    Gate gate;
    Outbox outbox;

    // The folder "outbox" is only named here, not created. put() and some tests make it
    // themselves, and missingFolderIsEmpty depends on it not being there.
    Fixture()
        : outbox(
            root.filePath(QStringLiteral("outbox")), [this] { return now; },
            [this](OutboxEntry entry) { return deliver(std::move(entry)); },
            [this]() -> QCoro::Task<std::optional<QString>> {
                std::optional<QString> account = signedIn; // (co_return of a member would move it out)
                co_return account;
            })
    { }

    QCoro::Task<CaptureResult> deliver(OutboxEntry entry)
    {
        // Noted before the gate and before any error, so the list holds attempts, not successes.
        sent.append(entry);
        if (gate.closed)
            co_await qCoro(&gate, &Gate::opened);
        const Answer answer = answers.isEmpty() ? Answer(CaptureResult{}) : answers.takeFirst();
        if (const auto *error = std::get_if<APIError>(&answer))
            throw *error;
        // Thrown as it is, not as an APIError, to reach the outbox's handling of errors that did
        // not come from the service.
        if (const auto *other = std::get_if<std::runtime_error>(&answer))
            throw *other;
        co_return std::get<CaptureResult>(answer);
    }

    QString path(const QString &id) const
    {
        return outbox.directory() + QLatin1Char('/') + id + QStringLiteral(".json");
    }

    // Runs a whole capture, including its first delivery attempt. With the gate closed it would
    // never return, so tests that hold a delivery call outbox.capture themselves.
    SendOutcome capture(const QString &id)
    {
        return await(outbox.capture(OutboxEntry::Kind::Link, id, QByteArray(R"({"clientId":")") + id.toUtf8() + "\"}",
                                    std::nullopt));
    }

    // Reads the file afresh, so it shows what another process or a restart would find.
    OutboxEntry onDisk(const QString &id) const { return OutboxEntry::decode(Storage::readAll(path(id))); }

    // Goes round capture() to set up any state, such as earlier attempts or a future date. The
    // file takes its name from the entry's id, so the two agree; entryIsNamedByItsFile writes its
    // files directly to make them differ.
    void put(const OutboxEntry &entry)
    {
        Storage::makeDirectory(outbox.directory());
        Storage::writeAtomically(path(entry.id), entry.encode());
    }
};

// A link entry without an account, a last error or a client.
OutboxEntry entry(const QString &id, const QDateTime &createdAt, const QDateTime &nextAt, qint64 attempts = 0)
{
    return OutboxEntry{
        id, OutboxEntry::Kind::Link, "{}", attempts, nextAt, createdAt, std::nullopt, std::nullopt, std::nullopt};
}

// Status 0 stands for no answer at all. Other statuses get a code made from the number, such as
// "CODE_503".
APIError failure(qint64 status)
{
    return status == 0 ? APIError::networkFailure()
                       : APIError(status, QStringLiteral("CODE_%1").arg(status), QStringLiteral("no"));
}

} // namespace

class OutboxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryCoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QByteArray>("rewritten"); // "" when readable: as given

        // Every optional key but the account is present, so this row shows that a last error and a
        // client survive being rewritten.
        const QByteArray full
            = R"({"id":"a1","kind":"image","body":"eyJ4IjoxfQ==","attempts":3,"nextAt":"2026-03-01T10:00:30Z","createdAt":"2026-03-01T10:00:00Z","lastError":"NETWORK","client":"safari/1.0"})";
        QTest::newRow("all keys") << full << true << full;
        // The smallest entry that can be read. Rows below that are accepted in a looser form must
        // come out as exactly this one.
        const QByteArray bare
            = R"({"id":"a1","kind":"link","body":"e30=","attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})";
        QTest::newRow("optionals absent, and left out again") << bare << true << bare;
        const QByteArray owned
            = R"({"account":"u1","id":"a1","kind":"link","body":"e30=","attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})";
        QTest::newRow("an account's capture") << owned << true << owned;
        // A null counts as absent, and the key is left out when the entry is written again.
        QTest::newRow("optionals null") << QByteArray(
            R"({"id":"a1","kind":"link","body":"e30=","attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z","lastError":null,"client":null})")
                                        << true << bare;
        // 11:00 at +01:00 is 10:00 UTC, so the entry is the same as the bare one and is written
        // back with a Z.
        QTest::newRow("offset date") << QByteArray(
            R"({"id":"a1","kind":"link","body":"e30=","attempts":0,"nextAt":"2026-03-01T11:00:00+01:00","createdAt":"2026-03-01T10:00:00Z"})")
                                     << true << bare;
        // Refused instead of rounded: half a second has no place in the stored form, and dropping
        // it would silently change the date.
        QTest::newRow("fractional seconds") << QByteArray(
            R"({"id":"a1","kind":"link","body":"e30=","attempts":0,"nextAt":"2026-03-01T10:00:00.500Z","createdAt":"2026-03-01T10:00:00Z"})")
                                            << false << QByteArray();
        QTest::newRow("unknown kind") << QByteArray(
            R"({"id":"a1","kind":"video","body":"e30=","attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})")
                                      << false << QByteArray();
        QTest::newRow("body not Base64") << QByteArray(
            R"({"id":"a1","kind":"link","body":"{}","attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})")
                                         << false << QByteArray();
        // A missing count is not read as 0, which would put the entry back at the start of its
        // schedule.
        QTest::newRow("attempts missing") << QByteArray(
            R"({"id":"a1","kind":"link","body":"e30=","nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})")
                                          << false << QByteArray();
        // The first 60 bytes only, as after a write that was cut short.
        QTest::newRow("half a file") << full.left(60) << false << QByteArray();
        // Numbers and dates that a careless reader turns into something else.
        const auto withAttempts = [](const char *attempts) {
            // The number goes in as raw text, because building it through a JSON library could
            // already change it.
            return QByteArray(R"({"id":"a1","kind":"link","body":"e30=","attempts":)") + attempts
                + R"(,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})";
        };
        // The largest signed 64-bit number is about 9.22e18, so 1e19 does not fit and must not
        // wrap or be cut to the limit.
        QTest::newRow("attempts beyond 64 bits") << withAttempts("1e19") << false << QByteArray();
        // A double ends at about 1.8e308, so a parser that uses one has no finite value for this.
        QTest::newRow("attempts beyond a double") << withAttempts("1e400") << false << QByteArray();
        QTest::newRow("attempts negative") << withAttempts("-1") << false << QByteArray();
        QTest::newRow("attempts a fraction") << withAttempts("2.5") << false << QByteArray();
        // What counts is the value, not the spelling: 0.0 is a whole number and is written back as
        // 0.
        QTest::newRow("attempts whole with a point") << withAttempts("0.0") << true << bare;
        const auto withNextAt = [](const char *nextAt) {
            return QByteArray("{\"id\":\"a1\",\"kind\":\"link\",\"body\":\"e30=\",\"attempts\":0,\"nextAt\":\"")
                + nextAt + "\",\"createdAt\":\"2026-03-01T10:00:00Z\"}";
        };
        // The doubled backslash puts the JSON escape \n in the text, so the decoded date ends in a
        // real line break, which a loosely anchored pattern would let through.
        QTest::newRow("date with a line break after it")
            << withNextAt("2026-03-01T10:00:00Z\\n") << false << QByteArray();
        // With its offset taken off, this is one minute before year 0 begins.
        QTest::newRow("date in year 0") << withNextAt("0000-01-01T00:00:00+00:01") << false << QByteArray();
        // 23:30 at -01:00 is 00:30 UTC on 1 January 10000, a year with five digits. The range has
        // to be checked after the conversion to UTC, since the text itself looks valid.
        QTest::newRow("date past year 9999") << withNextAt("9999-12-31T23:30:00-01:00") << false << QByteArray();
        QTest::newRow("lower-case date") << withNextAt("2026-03-01t10:00:00z") << true << bare;
        // Refused even though both values agree, so no reader has to choose which of the two
        // counts.
        QTest::newRow("a key twice") << QByteArray(
            R"({"id":"a1","kind":"link","body":"e30=","attempts":0,"attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"})")
                                     << false << QByteArray();
        // A lone surrogate (escaped) is written back escaped, not as "?".
        const QByteArray surrogate
            = R"({"id":"a1","kind":"link","body":"e30=","attempts":0,"nextAt":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z","lastError":"\udc00"})";
        QTest::newRow("lone surrogate in a text") << surrogate << true << surrogate;
    }

    void entryCoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QByteArray, rewritten);
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(OutboxEntry::DecodeError, OutboxEntry::decode(json));
            return;
        }
        const OutboxEntry decoded = OutboxEntry::decode(json);
        // Compared as documents, so the order of the keys does not matter here.
        QCOMPARE(QJsonDocument::fromJson(decoded.encode()), QJsonDocument::fromJson(rewritten));
        QCOMPARE(OutboxEntry::decode(decoded.encode()), decoded);
        // Written again, a read entry keeps its bytes.
        QCOMPARE(OutboxEntry::decode(decoded.encode()).encode(), decoded.encode());
    }

    // An entry whose dates the file cannot hold is refused when written, never written
    // in a form that cannot be read back.
    void entryDatesOutOfRange()
    {
        OutboxEntry entry;
        entry.id = QStringLiteral("a1");
        entry.body = "{}";
        entry.createdAt = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        // The first moment past the four-digit years.
        entry.nextAt = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
        QVERIFY_THROWS_EXCEPTION(EncodingError, entry.encode());
        // A null date has no text form at all, so it is refused in the same way.
        entry.nextAt = QDateTime();
        QVERIFY_THROWS_EXCEPTION(EncodingError, entry.encode());
    }

    void schedule_data()
    {
        QTest::addColumn<qint64>("attempts");
        QTest::addColumn<qint64>("delay");
        // In seconds: half a minute, 2 minutes, 10 minutes, 1 hour, then 6 hours. The repeats show
        // that the last step holds for every later failure tested.
        const qint64 delays[] = {30, 120, 600, 3600, 21600, 21600, 21600};
        for (qint64 i = 0; i < 7; ++i)
            QTest::addRow("failure %lld", i + 1) << i + 1 << delays[i];
    }

    // Each kept failure moves the entry to the next step of the schedule.
    void schedule()
    {
        QFETCH(qint64, attempts);
        QFETCH(qint64, delay);
        Fixture f;
        // Stored one attempt short, so that the failure below is the one the row names. For
        // "failure 3" the file starts with 2 attempts and ends with 3, due again after 600
        // seconds.
        f.put(entry(QStringLiteral("e"), start, start, attempts - 1));
        // Moved on by 10 seconds so that the check below can tell a delay counted from the failure
        // from one counted from the old date.
        f.now = start.addSecs(10);
        f.answers = {failure(0)};
        // A drain returns the number of entries delivered, so a kept failure adds nothing.
        QCOMPARE(await(f.outbox.drain(true)), 0);
        const OutboxEntry after = f.onDisk(QStringLiteral("e"));
        QCOMPARE(after.attempts, attempts);
        QCOMPARE(after.nextAt, f.now.addSecs(delay));
        QCOMPARE(after.lastError, std::optional<QString>(QStringLiteral("NETWORK")));
    }

    void failureKinds_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<int>("outcome");
        const int kept = int(SendOutcome::Kind::Kept), dropped = int(SendOutcome::Kind::Dropped);
        // No network, signed out, too many requests and server trouble can all pass, so the entry
        // waits for another try.
        for (qint64 status : {0, 401, 429, 500, 503})
            QTest::addRow("%lld kept", status) << status << qint64(0) << kept;
        // These would be the same on every further attempt, so the entry is given up at once.
        for (qint64 status : {400, 403, 404, 422})
            QTest::addRow("%lld dropped", status) << status << qint64(0) << dropped;
        // Three days are 3 × 86400 = 259200 seconds. One second less is still kept; at the full
        // age even a failure that could pass drops the entry.
        QTest::newRow("one second short of three days") << qint64(0) << qint64(259199) << kept;
        QTest::newRow("three days old") << qint64(0) << qint64(259200) << dropped;
        QTest::newRow("older") << qint64(503) << qint64(400000) << dropped;
    }

    void failureKinds()
    {
        QFETCH(qint64, status);
        QFETCH(qint64, age);
        QFETCH(int, outcome);
        Fixture f;
        f.answers = {failure(status)};
        f.put(entry(QStringLiteral("e"), start, start));
        f.now = start.addSecs(age);
        QCOMPARE(await(f.outbox.drain(true)), 0);
        // The drain returns 0 for a kept and for a dropped entry alike, so the file tells them
        // apart.
        QCOMPARE(QFile::exists(f.path(QStringLiteral("e"))), outcome == int(SendOutcome::Kind::Kept));
    }

    void captureWritesThenDelivers()
    {
        Fixture f;
        const SendOutcome outcome = f.capture(QStringLiteral("c1"));
        QCOMPARE(outcome.kind, SendOutcome::Kind::Sent);
        QVERIFY(outcome.result);
        QCOMPARE(f.sent.size(), 1);
        // The attempt is counted before the entry is handed over, so the very first delivery
        // already shows 1.
        QCOMPARE(f.sent[0].attempts, 1);
        QCOMPARE(f.sent[0].body, QByteArray(R"({"clientId":"c1"})"));
        QVERIFY(!QFile::exists(f.path(QStringLiteral("c1"))));
        QCOMPARE(Storage::permissions(f.outbox.directory()), 0700);
    }

    void firstFailureIsKeptWithNetworkCode()
    {
        Fixture f;
        f.answers = {std::runtime_error("undecodable answer")}; // any other error counts as no network
        const SendOutcome outcome = f.capture(QStringLiteral("c1"));
        QCOMPARE(outcome.kind, SendOutcome::Kind::Kept);
        // Reported to the caller as if the network had failed, which makes it a failure that is
        // kept and tried again.
        QCOMPARE(outcome.error->status(), 0);
        QCOMPARE(outcome.error->code(), QStringLiteral("NETWORK"));
        const OutboxEntry stored = f.onDisk(QStringLiteral("c1"));
        QCOMPARE(stored.attempts, 1);
        // The first step of the schedule, counted from the clock's present time.
        QCOMPARE(stored.nextAt, start.addSecs(30));
        QCOMPARE(Storage::permissions(f.path(QStringLiteral("c1"))), 0600);
    }

    void rejectedCaptureIsDropped()
    {
        Fixture f;
        f.answers = {APIError(422, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("That link can’t be saved"))};
        const SendOutcome outcome = f.capture(QStringLiteral("c1"));
        QCOMPARE(outcome.kind, SendOutcome::Kind::Dropped);
        QCOMPARE(outcome.error->code(), QStringLiteral("VALIDATION_FAILED"));
        QVERIFY(f.outbox.entries().isEmpty());
    }

    // The id becomes a file name in the outbox folder, so anything that could lead elsewhere, hide
    // the file or make its name too long is refused.
    void unsafeIdsAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("path") << QStringLiteral("../session");
        QTest::newRow("hidden") << QStringLiteral(".x");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("too long") << QString(129, QLatin1Char('a'));
    }

    void unsafeIdsAreRefused()
    {
        QFETCH(QString, id);
        Fixture f;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f.capture(id));
        // Refused before any delivery, so the service never sees a capture that could not be kept
        // on disk.
        QVERIFY(f.sent.isEmpty());
        // The file "../session" would lead to: one level above the outbox folder, in the root.
        QVERIFY(!QDir(f.root.path()).exists(QStringLiteral("session.json")));
    }

    void drainTakesDueEntriesInOrder()
    {
        Fixture f;
        // "b" and "a" were created at the same moment, and "b" is put first on purpose: the id has
        // to decide between them, not the order of writing.
        f.put(entry(QStringLiteral("b"), start, start));
        f.put(entry(QStringLiteral("a"), start, start));
        f.put(entry(QStringLiteral("early"), start.addSecs(-5), start));
        // Created first of all, but due only in a second, so a drain that keeps to the dates
        // passes it over.
        f.put(entry(QStringLiteral("later"), start.addSecs(-9), start.addSecs(1)));
        // In sending order: "early" goes up, "a" fails and is kept, "b" goes up. One failure does
        // not stop the rest, which gives the count of 2.
        f.answers = {CaptureResult{}, failure(503), CaptureResult{}};
        QCOMPARE(await(f.outbox.drain(false)), 2);
        QStringList order;
        for (const auto &e : f.sent)
            order << e.id;
        QCOMPARE(order, (QStringList{QStringLiteral("early"), QStringLiteral("a"), QStringLiteral("b")}));

        f.sent.clear();
        // Passing true ignores the next date, or neither would be due: "later" has a second to go
        // and "a" 30 seconds.
        QCOMPARE(await(f.outbox.drain(true)), 2); // "later" and the kept "a"
        QVERIFY(f.outbox.entries().isEmpty());
    }

    void foreignAndBrokenFilesAreLeftAlone()
    {
        Fixture f;
        f.put(entry(QStringLiteral("good"), start, start));
        // Valid JSON under another ending. It is passed over without a warning, as only ".json"
        // files count as entries.
        QFile txt(f.outbox.directory() + QStringLiteral("/notes.txt"));
        QVERIFY(txt.open(QIODevice::WriteOnly));
        txt.write("{}");
        txt.close();
        QFile broken(f.path(QStringLiteral("broken")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"id\":");
        broken.close();

        // The test fails if this warning never comes, so the broken file has to be reported and
        // not skipped in silence.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("broken\\.json")));
        QCOMPARE(f.outbox.entries().size(), 1);
        QCOMPARE(await(f.outbox.drain(true)), 1); // reported once only
        QVERIFY(QFile::exists(f.path(QStringLiteral("broken"))));
        QVERIFY(QFile::exists(txt.fileName()));
    }

    void entryIsNamedByItsFile_data()
    {
        QTest::addColumn<QString>("file"); // the entry file's name, without ".json"
        QTest::addColumn<QString>("innerId"); // the id written inside it
        QTest::addColumn<QString>("decoy"); // where a real entry with that id sits (from the root), if anywhere
        QTest::addColumn<QStringList>("sent");
        // The only row with a real entry inside the folder: "b.json" is sent under its own name,
        // and "a.json", which also claims to be "b", is not.
        QTest::newRow("the id of another entry") << QStringLiteral("a") << QStringLiteral("b")
                                                 << QStringLiteral("outbox/b.json") << QStringList{QStringLiteral("b")};
        QTest::newRow("an id that leaves the folder")
            << QStringLiteral("evil") << QStringLiteral("../victim") << QStringLiteral("victim.json") << QStringList();
        QTest::newRow("an id with a slash") << QStringLiteral("evil") << QStringLiteral("sub/x")
                                            << QStringLiteral("outbox/sub/x.json") << QStringList();
        QTest::newRow("an empty id") << QStringLiteral("e") << QString() << QString() << QStringList();
    }

    // The file's name is the entry's identity: an entry whose inner id says
    // otherwise is skipped as corrupt, and neither it nor the file its id
    // names is sent, rewritten or removed.
    void entryIsNamedByItsFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, innerId);
        QFETCH(QString, decoy);
        QFETCH(QStringList, sent);
        Fixture f;
        Storage::makeDirectory(f.outbox.directory());
        // The same content goes into both files. Under the name "a.json" it lies, under "b.json"
        // it is a proper entry.
        const OutboxEntry lying = entry(innerId, start, start);
        Storage::writeAtomically(f.path(file), lying.encode());
        QString decoyPath;
        if (!decoy.isEmpty()) {
            decoyPath = f.root.filePath(decoy);
            Storage::makeDirectory(QFileInfo(decoyPath).absolutePath());
            Storage::writeAtomically(decoyPath, lying.encode());
        }

        // Escaped because the dot in the name would otherwise match any character.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape(file + QStringLiteral(".json"))));
        QCOMPARE(f.outbox.entries().size(), sent.size());
        f.answers = {failure(503), failure(503)}; // a kept failure would write the entry back
        // Nothing is delivered, because each attempt fails. The 503 makes the outbox write the
        // entry back, which would show up in the wrong file if it went by the inner id alone.
        QCOMPARE(await(f.outbox.drain(true)), 0);
        QStringList attempted;
        for (const auto &e : f.sent)
            attempted << e.id;
        QCOMPARE(attempted, sent);
        QCOMPARE(f.onDisk(file), lying); // left as it was
        // Only for decoys that must not be sent. The real "b.json" has been rewritten by now with
        // its failed attempt, so it no longer equals the original.
        if (!decoyPath.isEmpty() && sent.isEmpty())
            QCOMPARE(OutboxEntry::decode(Storage::readAll(decoyPath)), lying);

        // Delivered, the real entry goes; the lying file stays.
        f.answers.clear();
        // The real "b" was put off by the failure above, so only a drain that ignores the dates
        // takes it now.
        QCOMPARE(await(f.outbox.drain(true)), sent.size());
        QVERIFY(QFile::exists(f.path(file)));
        if (!decoyPath.isEmpty() && sent.isEmpty())
            QVERIFY(QFile::exists(decoyPath));
    }

    void missingFolderIsEmpty()
    {
        Fixture f;
        QVERIFY(f.outbox.entries().isEmpty());
        // Nothing has created the folder yet, so a drain before the first capture must simply find
        // no entries and not fail.
        QCOMPARE(await(f.outbox.drain(true)), 0);
    }

    // A drain while the first attempt of a capture is still waiting for the
    // service leaves that entry alone.
    void entryInFlightIsNotSentTwice()
    {
        Fixture f;
        f.gate.closed = true;
        // The task runs at once up to the closed gate, so the entry is on disk and its delivery
        // begun before the next line.
        auto first = f.outbox.capture(OutboxEntry::Kind::Link, QStringLiteral("c1"), "{}", std::nullopt);
        QCOMPARE(f.sent.size(), 1);
        // The drain would wait at the same closed gate if it tried the entry. That it returns at
        // all shows the entry was passed over.
        QCOMPARE(await(f.outbox.drain(true)), 0);
        QCOMPARE(f.sent.size(), 1);
        f.gate.open();
        QCOMPARE(await(std::move(first)).kind, SendOutcome::Kind::Sent);
        QCOMPARE(f.sent.size(), 1);
    }

    // Another process attempting an entry holds its file locked.
    void entryLockedElsewhereIsSkipped()
    {
        Fixture f;
        f.put(entry(QStringLiteral("e"), start, start));
        // Opened separately, so its lock conflicts with the outbox's even within one process.
        // Reading rights are enough for flock.
        const int fd = ::open(QFile::encodeName(f.path(QStringLiteral("e"))).constData(), O_RDONLY);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(await(f.outbox.drain(true)), 0);
        QVERIFY(f.sent.isEmpty());
        ::close(fd);
        // The lock went with the descriptor, and the skipped entry was left as it was, so it now
        // goes up.
        QCOMPARE(await(f.outbox.drain(true)), 1);
    }

    // A failure that comes back after the entry was taken away (delivered by
    // someone else, or removed by hand) does not write it back.
    void keptFailureDoesNotResurrectEntry()
    {
        Fixture f;
        f.gate.closed = true;
        f.answers = {failure(0)};
        auto first = f.outbox.capture(OutboxEntry::Kind::Link, QStringLiteral("c1"), "{}", std::nullopt);
        // Removed while the delivery is held at the gate, so the failure comes back to an entry
        // that no longer has a file.
        QVERIFY(QFile::remove(f.path(QStringLiteral("c1"))));
        f.gate.open();
        // The outcome still says kept, as the kind of failure decides it; it does not promise that
        // the file is there.
        QCOMPARE(await(std::move(first)).kind, SendOutcome::Kind::Kept);
        QVERIFY(!QFile::exists(f.path(QStringLiteral("c1"))));
    }

    void captureBelongsToWhoIsSignedIn_data()
    {
        QTest::addColumn<QString>("signedIn"); // empty: nobody
        QTest::newRow("signed in") << QStringLiteral("u1");
        QTest::newRow("signed out") << QString();
    }

    // The entry keeps the account its capture was made under, from its
    // first write on.
    void captureBelongsToWhoIsSignedIn()
    {
        QFETCH(QString, signedIn);
        Fixture f;
        if (!signedIn.isEmpty())
            f.signedIn = signedIn;
        // A failure that keeps the entry, so that the account can be checked in the file as well
        // as in what was sent.
        f.answers = {failure(503)};
        QCOMPARE(f.capture(QStringLiteral("c1")).kind, SendOutcome::Kind::Kept);
        QCOMPARE(f.sent[0].account, f.signedIn);
        // With nobody signed in both sides are empty: the entry is stored without an owner, not
        // with an empty name.
        QCOMPARE(f.onDisk(QStringLiteral("c1")).account, f.signedIn);
    }

    void entryGoesUpOnlyForItsAccount_data()
    {
        QTest::addColumn<QString>("owner"); // empty: made while signed out (or by an older version)
        QTest::addColumn<QString>("signedIn"); // empty: nobody
        QTest::addColumn<bool>("attempted");
        QTest::newRow("its own account") << "u1"
                                         << "u1" << true;
        QTest::newRow("another account") << "u1"
                                         << "u2" << false;
        QTest::newRow("nobody signed in") << "u1"
                                          << "" << false;
        // An entry without an owner is bound to nobody, so it goes up whoever is signed in, or
        // with no one signed in at all.
        QTest::newRow("no owner, someone signed in") << ""
                                                     << "u2" << true;
        QTest::newRow("no owner, nobody signed in") << ""
                                                    << "" << true;
    }

    // A capture of one account never goes up while another is signed in: it
    // waits, untouched, for its own account.
    void entryGoesUpOnlyForItsAccount()
    {
        QFETCH(QString, owner);
        QFETCH(QString, signedIn);
        QFETCH(bool, attempted);
        Fixture f;
        OutboxEntry waiting = entry(QStringLiteral("e"), start, start);
        if (!owner.isEmpty())
            waiting.account = owner;
        f.put(waiting);
        if (!signedIn.isEmpty())
            f.signedIn = signedIn;

        // Passing true overrides the dates but not the owner.
        QCOMPARE(await(f.outbox.drain(true)), attempted ? 1 : 0);
        QCOMPARE(f.sent.size(), attempted ? 1 : 0);
        if (attempted) {
            QCOMPARE(f.sent[0].account, waiting.account);
            QVERIFY(f.outbox.entries().isEmpty());
            return;
        }
        // Equal in every field: waiting for the right account costs no attempt and does not move
        // the next date.
        QCOMPARE(f.onDisk(QStringLiteral("e")), waiting);

        // Its account signs in again: it goes up.
        f.signedIn = owner;
        // The dates count this time. The entry is still due at the start, where the clock stands,
        // so having been passed over has not delayed it.
        QCOMPARE(await(f.outbox.drain(false)), 1);
        QVERIFY(f.outbox.entries().isEmpty());
    }

    void clientStringTravelsWithEntry()
    {
        Fixture f;
        await(f.outbox.capture(OutboxEntry::Kind::Image, QStringLiteral("c1"), "{}", QStringLiteral("safari/2.1")));
        QCOMPARE(f.sent[0].client, std::optional<QString>(QStringLiteral("safari/2.1")));
        QCOMPARE(f.sent[0].kind, OutboxEntry::Kind::Image);
    }
};

QTEST_GUILESS_MAIN(OutboxTest)
#include "tst_capture_outbox.moc"
