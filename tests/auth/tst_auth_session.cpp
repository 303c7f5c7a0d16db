/*
 * Drives SessionCoordinator through signing in, handing out tokens, refreshing and signing out,
 * with the store in memory, the clock set by hand and the service's refresh call scripted; only
 * the lock is a real file, in a temporary folder. A typical test stores a session whose expiry is
 * an offset from a fixed start, asks for a token, then compares the token, the store and the list
 * of refresh calls. Closing the gate holds a refresh half done, which lets a test start other
 * operations against it. The last tests leave the coordinator aside and check how a session is
 * written as JSON and read back.
 */
#include "api/APIError.h"
#include "auth/InMemoryTokenStore.h"
#include "auth/SessionCoordinator.h"

#include "Await.h"
#include "Gate.h"
#include "SessionFixtures.h"

#include <QCoroSignal>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <variant>

using namespace std::chrono_literals;

namespace {

// Everything is measured from this instant, so results never depend on the real time. The whole
// second matters too: storedSessionCoding compares its text form.
const QDateTime start = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00Z"), Qt::ISODate);

// A coordinator over an in-memory store, a hand-set clock and a scripted
// refresh call of the service.
struct Fixture
{
    using Answer = std::variant<AuthResponse, APIError>;

    // Declared before the coordinator because the lock's path is built from it. Members are also
    // destroyed in reverse order, so the coordinator goes before the folder, the clock, the
    // answers and the gate that its callbacks use.
    QTemporaryDir dir;
    QDateTime now = start;
    std::shared_ptr<InMemoryTokenStore> store = std::make_shared<InMemoryTokenStore>();
    // Taken from the front, one for each refresh. When the list runs out, refresh() falls back to
    // success, which failedRefreshKeepsSession relies on for its second call.
    QList<Answer> answers; // empty: a new session valid for 15 minutes
    // Filled before the gate is awaited, so a refresh that is still held already counts.
    QStringList refreshes; // the refresh tokens the service was given
    Gate gate;
    SessionCoordinator coordinator;

    // The 60 is the margin in seconds that margin() checks. Both lambdas capture this, so a
    // Fixture has to stay where it was built. A test of the lock's timeout passes 0ms to avoid the
    // wait.
    explicit Fixture(std::chrono::milliseconds lockTimeout = 20s)
        : coordinator(
            store, FileLock(dir.filePath(QStringLiteral("session.lock")), lockTimeout), QStringLiteral("mac-dev"), 60,
            [this](QString token, QString device) { return refresh(std::move(token), std::move(device)); },
            [this] { return now; })
    { }

    // Stands in for the service. The parameters are taken by value because the coroutine may be
    // suspended at the gate long after the caller's strings are gone.
    QCoro::Task<AuthResponse> refresh(QString token, QString device)
    {
        Q_ASSERT(device == QLatin1String("mac-dev"));
        refreshes.append(token);
        if (gate.closed)
            co_await qCoro(&gate, &Gate::opened);
        // Chosen only after the gate opens. The number comes from the list the token was just
        // added to, so the first refresh answers with "new1" and the second with "new2".
        const Answer answer = answers.isEmpty()
            ? Answer(fixtures::response(now.addSecs(900), QStringLiteral("new%1").arg(refreshes.size())))
            : answers.takeFirst();
        // Thrown inside the coroutine, the error surfaces where the coordinator awaits this call,
        // as a failed request would.
        if (const auto *error = std::get_if<APIError>(&answer))
            throw *error;
        co_return std::get<AuthResponse>(answer);
    }

    void storeSession(const StoredSession &session) { await(store->save(session)); }
    std::optional<StoredSession> stored() { return await(store->load()); }
    // The stale argument is the token the service has just refused; without it the caller simply
    // wants a token that is valid now.
    std::optional<QString> token(std::optional<QString> stale = std::nullopt)
    {
        return await(coordinator.accessToken(std::move(stale)));
    }
};

} // namespace

class SessionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lock file does not exist beforehand, so its absence at the end shows that the
    // coordinator gave up before it touched the lock, whichever way it was asked.
    void noSessionTakesNoLockAndCallsNobody()
    {
        Fixture f;
        QCOMPARE(f.token(), std::nullopt);
        QCOMPARE(f.token(QStringLiteral("old")), std::nullopt);
        QCOMPARE(await(f.coordinator.accessToken(std::nullopt, QStringLiteral("u1"))), std::nullopt);
        QVERIFY(f.refreshes.isEmpty());
        QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("session.lock"))));
    }

    // The margin includes its own limit: with 61 seconds left the stored token is still served,
    // with exactly 60 it is refreshed.
    void margin_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("plenty left") << qint64(900) << false;
        QTest::newRow("61 seconds left") << qint64(61) << false;
        QTest::newRow("60 seconds left") << qint64(60) << true;
        QTest::newRow("run out") << qint64(-5) << true;
    }

    void margin()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, refreshed);
        Fixture f;
        const StoredSession old = fixtures::session(start.addSecs(secondsLeft), QStringLiteral("old"));
        f.storeSession(old);
        const std::optional<QString> got = f.token();
        QCOMPARE(f.refreshes.size(), refreshed ? 1 : 0);
        if (!refreshed) {
            QCOMPARE(got, old.accessToken);
            return;
        }
        QCOMPARE(f.refreshes[0], old.refreshToken);
        const StoredSession now = *f.stored();
        QCOMPARE(got, now.accessToken);
        // The store must hold the new refresh token as well, since the next refresh is made with
        // it.
        QCOMPARE(now.refreshToken, QStringLiteral("refresh-new1"));
        QCOMPARE(now.accessExpiresAt, start.addSecs(900));
    }

    // A refused token only forces a refresh when it is the one in the store. If the two differ,
    // the stored token is newer, and refreshing again would be wasted.
    void staleToken()
    {
        Fixture f;
        const StoredSession fresh = fixtures::session(start.addSecs(900), QStringLiteral("fresh"));
        f.storeSession(fresh);
        // someone refreshed since this token was refused: the stored one serves
        QCOMPARE(f.token(QStringLiteral("older")), fresh.accessToken);
        QVERIFY(f.refreshes.isEmpty());
        // the stored token itself was refused: refreshed although not run out
        const std::optional<QString> got = f.token(fresh.accessToken);
        QCOMPARE(f.refreshes.size(), 1);
        QVERIFY(got && *got != fresh.accessToken);
    }

    void tokenOfOneAccount_data()
    {
        QTest::addColumn<qint64>("secondsLeft"); // of the stored session, an account "u1"
        QTest::addColumn<QString>("refreshedAs"); // the account of a refresh's answer
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("given");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("its session, fresh") << qint64(900) << "u1"
                                            << "u1" << true << 0;
        QTest::newRow("its session, refreshed") << qint64(10) << "u1"
                                                << "u1" << true << 1;
        // The account is compared before the expiry: even with 10 seconds left, a session of
        // another account is not refreshed on behalf of the one asked for.
        QTest::newRow("another account's session") << qint64(900) << "u1"
                                                   << "u2" << false << 0;
        QTest::newRow("another account's session, run out") << qint64(10) << "u1"
                                                            << "u2" << false << 0;
        // Another process signed someone else in while this one waited.
        QTest::newRow("the refresh brings another account") << qint64(10) << "u2"
                                                            << "u1" << false << 1;
    }

    // A token for one account is never another account's.
    void tokenOfOneAccount()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, refreshedAs);
        QFETCH(QString, asked);
        QFETCH(bool, given);
        QFETCH(int, refreshes);
        Fixture f;
        // This session belongs to "u1", so only the answer's account has to be set for each row.
        f.storeSession(fixtures::session(start.addSecs(secondsLeft), QStringLiteral("old")));
        AuthResponse answer = fixtures::response(start.addSecs(900), QStringLiteral("next"));
        answer.user.id = refreshedAs;
        f.answers = {answer};

        const std::optional<QString> token = await(f.coordinator.accessToken(std::nullopt, asked));
        QCOMPARE(f.refreshes.size(), refreshes);
        // In the last row the refresh has taken place, yet its token is withheld, because the
        // session it brought belongs to "u2".
        if (!given) {
            QCOMPARE(token, std::nullopt);
            return;
        }
        QCOMPARE(token, f.stored()->accessToken);
        QCOMPARE(f.stored()->user.id, asked);
    }

    void concurrentCallersShareOneRefresh()
    {
        Fixture f;
        f.storeSession(fixtures::session(start.addSecs(-1), QStringLiteral("old")));
        // Holds the first refresh open, so the other two calls arrive while it is under way.
        f.gate.closed = true;
        auto first = f.coordinator.accessToken(std::nullopt);
        auto second = f.coordinator.accessToken(std::nullopt);
        auto third = f.coordinator.accessToken(QStringLiteral("whatever"));
        // The timer fires only once an event loop runs, which is in the first await below. By then
        // all three calls have been made.
        QTimer::singleShot(0, &f.gate, &Gate::open);
        const auto a = await(std::move(first));
        const auto b = await(std::move(second));
        const auto c = await(std::move(third));
        QCOMPARE(f.refreshes.size(), 1);
        QVERIFY(a);
        QCOMPARE(b, a);
        // The third caller named a stale token that was never stored, and still gets the shared
        // result instead of a refresh of its own.
        QCOMPARE(c, a);
    }

    // A 401 to the refresh itself means the refresh token is no longer accepted, so the session is
    // deleted and the caller gets nothing instead of an error. The second call finds an empty
    // store and does not ask the service again, so the count stays at 1.
    void refusedRefreshEndsSession()
    {
        Fixture f;
        f.storeSession(fixtures::session(start.addSecs(10), QStringLiteral("old")));
        f.answers = {APIError(401, QStringLiteral("UNAUTHENTICATED"), QStringLiteral("Sign in again"))};
        QCOMPARE(f.token(), std::nullopt);
        QCOMPARE(f.stored(), std::nullopt);
        QCOMPARE(f.token(), std::nullopt);
        QCOMPARE(f.refreshes.size(), 1);
    }

    // None of these says that the refresh token is bad, so the user must stay signed in. Even 403
    // is kept apart from 401.
    void failedRefreshKeepsSession_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::newRow("no network") << qint64(0);
        QTest::newRow("server trouble") << qint64(503);
        QTest::newRow("forbidden") << qint64(403);
    }

    void failedRefreshKeepsSession()
    {
        QFETCH(qint64, status);
        Fixture f;
        const StoredSession old = fixtures::session(start.addSecs(10), QStringLiteral("old"));
        f.storeSession(old);
        f.answers
            = {status == 0 ? APIError::networkFailure() : APIError(status, QStringLiteral("X"), QStringLiteral("x"))};
        try {
            f.token();
            QFAIL("the failure must reach the caller");
        } catch (const APIError &error) {
            QCOMPARE(error.status(), status);
        }
        // Unchanged as a whole, refresh token included, or the retry below would have nothing to
        // work with.
        QCOMPARE(f.stored(), old);
        // the next call tries again
        QVERIFY(f.token());
        QCOMPARE(f.refreshes.size(), 2);
    }

    // With no known expiry the session is stored as expiring in the distant past, which is always
    // inside the margin. Each call therefore refreshes, and the second one uses "r1", the refresh
    // token that came with the first answer.
    void tokenWithoutExpiryIsRefreshedEveryTime()
    {
        Fixture f;
        f.answers = {AuthResponse{QStringLiteral("opaque-1"), QStringLiteral("r1"), fixtures::user(), false},
                     AuthResponse{QStringLiteral("opaque-2"), QStringLiteral("r2"), fixtures::user(), false}};
        f.storeSession(fixtures::session(start.addSecs(-1), QStringLiteral("old")));
        QCOMPARE(f.token(), QStringLiteral("opaque-1"));
        QCOMPARE(f.stored()->accessExpiresAt, StoredSession::distantPast());
        QCOMPARE(f.token(), QStringLiteral("opaque-2"));
        QCOMPARE(f.refreshes, (QStringList{QStringLiteral("refresh-old"), QStringLiteral("r1")}));
    }

    void lockHeldElsewhereTimesOut()
    {
        Fixture f(0ms);
        f.storeSession(fixtures::session(start.addSecs(-1), QStringLiteral("old")));
        // An flock lock belongs to the open file description, not to the process, so this separate
        // open conflicts with the coordinator's lock just as another process would.
        const int fd = ::open(QFile::encodeName(f.dir.filePath(QStringLiteral("session.lock"))).constData(),
                              O_RDWR | O_CREAT, 0600);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        QVERIFY_THROWS_EXCEPTION(FileLock::Timeout, f.token());
        ::close(fd);
        QVERIFY(f.refreshes.isEmpty());
        // Closing the descriptor released the lock, so the same coordinator now gets through. The
        // timeout left the session in place.
        QVERIFY(f.token());
    }

    // A refresh that ends after sign-out must not bring the session back.
    void signOutWaitsForRefreshInFlight()
    {
        Fixture f;
        f.storeSession(fixtures::session(start.addSecs(-1), QStringLiteral("old")));
        f.gate.closed = true;
        auto refreshing = f.coordinator.accessToken(std::nullopt);
        auto signingOut = f.coordinator.signOut();
        QTimer::singleShot(0, &f.gate, &Gate::open);
        await(std::move(signingOut));
        // The caller that was already waiting still gets its token; only the stored session is
        // gone.
        QVERIFY(await(std::move(refreshing)));
        QCOMPARE(f.stored(), std::nullopt);
        QCOMPARE(f.token(), std::nullopt);
    }

    // Nor may it overwrite a new sign-in.
    void signInWaitsForRefreshInFlight()
    {
        Fixture f;
        f.storeSession(fixtures::session(start.addSecs(-1), QStringLiteral("old")));
        f.gate.closed = true;
        auto refreshing = f.coordinator.accessToken(std::nullopt);
        const AuthResponse other = fixtures::response(start.addSecs(900), QStringLiteral("other"));
        // Started while the refresh is held, so the sign-in has to write after it. In the other
        // order the refresh's answer would replace the new account's session.
        auto signingIn = f.coordinator.signedIn(other);
        QTimer::singleShot(0, &f.gate, &Gate::open);
        await(std::move(signingIn));
        await(std::move(refreshing));
        QCOMPARE(f.stored()->refreshToken, other.refreshToken);
        QCOMPARE(f.token(), other.accessToken);
    }

    void signInAndOut()
    {
        Fixture f;
        const AuthResponse response = fixtures::response(start.addSecs(900), QStringLiteral("a"));
        await(f.coordinator.signedIn(response));
        const std::optional<StoredSession> session = await(f.coordinator.session());
        QCOMPARE(session->accessToken, response.accessToken);
        QCOMPARE(session->user, response.user);
        QCOMPARE(session->accessExpiresAt, start.addSecs(900));
        await(f.coordinator.signOut());
        QCOMPARE(await(f.coordinator.session()), std::nullopt);
    }

    // The empty name stands for the complete session. The other rows each drop one key, and all
    // four are required.
    void storedSessionCoding_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("complete") << QString();
        for (const char *key : {"refreshToken", "accessToken", "accessExpiresAt", "user"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void storedSessionCoding()
    {
        QFETCH(QString, missing);
        const StoredSession session = fixtures::session(start, QStringLiteral("a"));
        QJsonObject json = session.toJson();
        // Pins the text form of the date: UTC with a Z and no fraction of a second.
        QCOMPARE(json.value(QStringLiteral("accessExpiresAt")).toString(), QStringLiteral("2026-03-01T10:00:00Z"));
        if (missing.isEmpty()) {
            QCOMPARE(decodeJson<StoredSession>(encodeJson(session)), session);
            return;
        }
        json.remove(missing);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<StoredSession>(QJsonDocument(json).toJson()));
    }

    // The distant past marks a token without a known expiry, so it has to come back from the file
    // as exactly the same value.
    void distantPastSurvivesCoding()
    {
        StoredSession session = fixtures::session(start, QStringLiteral("a"));
        session.accessExpiresAt = StoredSession::distantPast();
        QCOMPARE(decodeJson<StoredSession>(encodeJson(session)), session);
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_auth_session.moc"
