// The service container against lurra-standin: the session (refresh, a
// refused refresh, no network, three processes at once) and captures
// (delivered, refused, queued while the service is down or nobody is
// signed in).

#include "auth/FallbackTokenStore.h"
#include "auth/Storage.h"
#include "services/LurraServices.h"

#include "Await.h"
#include "StandIn.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

Config configFor(const QUrl &origin)
{
    // The version given here comes back as the client string: "3.1" becomes "mac/3.1", which
    // containerWithoutSecretService checks.
    return Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), origin.toString()},
                                        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("3.1")}});
}

// Each call makes a new client id, so two captures of the same address still differ in their id.
LinkCapture link(const QString &url)
{
    LinkCapture capture;
    capture.url = url;
    capture.why = QStringLiteral("for the weekend");
    capture.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return capture;
}

// Whether process `pid` has the file open.
bool hasOpen(qint64 pid, const QString &path)
{
    // On Linux this directory holds one symbolic link for each open descriptor, and the link's
    // target is the file. If the process is gone the list is empty and the answer is false. The
    // comparison is by text, so `path` must be absolute and free of symbolic links.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    const QStringList names = fds.entryList(QDir::Files | QDir::System);
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString &fd) { return QFile::symLinkTarget(fds.filePath(fd)) == path; });
}

// A storage directory of its own, a fresh stand-in and the container.
struct Fixture
{
    QTemporaryDir home;
    standin::Process standIn;
    std::unique_ptr<LurraServices> services;

    explicit Fixture(QStringList standInArgs = {})
        : standIn(QStringList{QStringLiteral("--db"), home.filePath(QStringLiteral("standin.sqlite"))} + standInArgs)
    {
        if (!standIn.started())
            throw std::runtime_error(qPrintable(standIn.error()));
        // Has to be set before the container is built, because the storage directory is placed
        // below it, as data/Lurra. The variable belongs to the whole process, so each new fixture
        // replaces the value of the one before.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        services = std::make_unique<LurraServices>(configFor(standIn.origin()));
    }

    AuthResponse signIn(const QString &email = QStringLiteral("ada@example.org"))
    {
        const AuthResponse account = standIn.signIn(email, services->deviceId);
        await(services->session->signedIn(account));
        return account;
    }

    // Needs a stored session: the optional is dereferenced without a check, so call it after
    // signIn and not after a refused refresh.
    StoredSession stored() { return *await(services->tokenStore->load()); }

    // Makes the stored access token look run out, so the next use refreshes.
    StoredSession expire()
    {
        StoredSession session = stored();
        // Just the expiry changes. The refresh token stays good, so the refresh that follows can
        // succeed unless the test spoils it or stops the service.
        session.accessExpiresAt = StoredSession::distantPast();
        await(services->tokenStore->save(session));
        return session;
    }

    // Matches method and path exactly, so "POST /v1/capture" does not count posts to
    // /v1/capture/image.
    int count(const QString &request)
    {
        int n = 0;
        for (const auto &r : standIn.requests())
            n += r.first == request;
        return n;
    }
};

} // namespace

class ServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void containerWithoutSecretService()
    {
        Fixture f;
        QVERIFY(dynamic_cast<FallbackTokenStore *>(f.services->tokenStore.get()));
        QCOMPARE(f.services->storageDirectory, f.home.filePath(QStringLiteral("data/Lurra")));
        QVERIFY(f.services->deviceId.startsWith(QStringLiteral("mac-")));
        QCOMPARE(f.services->api.client(), QStringLiteral("mac/3.1"));
        f.signIn();
        // The session file is there once signIn has saved a session, so this check has to follow
        // it. File and directory must be open to their owner alone.
        QCOMPARE(Storage::permissions(f.services->storageDirectory + QStringLiteral("/session.json")), 0600);
        QCOMPARE(Storage::permissions(f.services->storageDirectory), 0700);
    }

    void sessionRefreshesAgainstService()
    {
        Fixture f;
        // With nobody signed in the answer is an empty optional, not an error, and the count below
        // shows that the service was not asked.
        QCOMPARE(await(f.services->session->accessToken(std::nullopt)), std::nullopt);
        QCOMPARE(f.count(QStringLiteral("POST /v1/auth/refresh")), 0);

        f.signIn();
        const StoredSession first = f.stored();
        QVERIFY(first.accessExpiresAt > QDateTime::currentDateTimeUtc());
        // A token that has not run out is handed back as it is, with no refresh.
        QCOMPARE(await(f.services->session->accessToken(std::nullopt)), first.accessToken);

        f.expire();
        const std::optional<QString> token = await(f.services->session->accessToken(std::nullopt));
        QCOMPARE(f.count(QStringLiteral("POST /v1/auth/refresh")), 1);
        const StoredSession second = f.stored();
        // The renewed session must already be in the store when the caller gets its token. The
        // refresh token changes too, so a process that kept the old one could not renew with it.
        QCOMPARE(token, second.accessToken);
        QVERIFY(second.refreshToken != first.refreshToken);
    }

    void refusedRefreshEndsSession()
    {
        Fixture f;
        f.signIn();
        StoredSession session = f.expire();
        // Takes the run-out session and swaps in a refresh token the service does not know. The
        // refusal must empty the store, unlike a missing network, which leaves it alone.
        session.refreshToken = QStringLiteral("not-a-refresh-token");
        await(f.services->tokenStore->save(session));
        QCOMPARE(await(f.services->session->accessToken(std::nullopt)), std::nullopt);
        QCOMPARE(await(f.services->tokenStore->load()), std::nullopt);
    }

    void refreshWithoutNetworkKeepsSession()
    {
        Fixture f;
        f.signIn();
        const StoredSession session = f.expire();
        f.standIn.stop();
        try {
            await(f.services->session->accessToken(std::nullopt));
            QFAIL("no network must be an error");
        } catch (const APIError &error) {
            // Status 0 stands for no HTTP answer at all. That says nothing about the refresh
            // token, so the stored session must stay exactly as expire left it.
            QCOMPARE(error.status(), 0);
        }
        QCOMPARE(f.stored(), session);
    }

    // Three processes with a run-out token at once: one refresh reaches the
    // service, and all three end with its token.
    void threeProcessesRefreshOnce()
    {
        Fixture f;
        f.signIn();
        f.expire();
        QList<QProcess *> children;
        for (int i = 0; i < 3; ++i) {
            auto *child = new QProcess(this);
            // Errors of a child go straight to this test's error output, which leaves its standard
            // output with nothing but the token line.
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--refresh-child"), f.standIn.origin().toString()});
            QVERIFY(child->waitForStarted());
            children.append(child);
        }
        // The lock is taken while they start, so all three meet at it with a
        // run-out token, whatever the timing of their start.
        const QString lockPath = f.services->storageDirectory + QStringLiteral("/session.lock");
        // The lock belongs to this opening of the file, so the children, which open it themselves,
        // have to wait for it. LOCK_NB makes the test fail at once, not hang, if someone already
        // holds it.
        const int held = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        for (QProcess *child : children)
            child->write("go\n");
        for (QProcess *child : children)
            QVERIFY(child->waitForBytesWritten());
        // A child that has the lock file open has got as far as the lock. Once that holds for all
        // three, closing `held` lets go of the lock and they pass one after another.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(children.cbegin(), children.cend(),
                                             [&](QProcess *child) { return hasOpen(child->processId(), lockPath); }),
                                 20000);
        ::close(held);
        QStringList tokens;
        for (QProcess *child : children) {
            QVERIFY(child->waitForFinished(30000));
            // refreshChild ends with 2 when the refresh throws and 3 when no line arrives.
            QCOMPARE(child->exitCode(), 0);
            tokens.append(QString::fromUtf8(child->readAllStandardOutput().trimmed()));
            delete child;
        }
        // The two children that come later must pick up the token the first one stored; had they
        // refreshed as well, this would be 2 or 3.
        QCOMPARE(f.count(QStringLiteral("POST /v1/auth/refresh")), 1);
        const QString stored = f.stored().accessToken;
        QCOMPARE(tokens, (QStringList{stored, stored, stored}));
    }

    void captureIsSaved()
    {
        Fixture f;
        f.signIn();
        const CaptureOutcome outcome = await(f.services->captureLink(link(QStringLiteral("https://example.org/lamp"))));
        QCOMPARE(outcome.kind, CaptureOutcome::Kind::Saved);
        QCOMPARE(outcome.result->save.url, std::optional<QString>(QStringLiteral("https://example.org/lamp")));
        QVERIFY(f.services->outbox.entries().isEmpty());
    }

    void refusedCaptureFailsWithServiceText()
    {
        Fixture f;
        f.signIn();
        const CaptureOutcome outcome = await(f.services->captureLink(link(QStringLiteral("ftp://example.org/file"))));
        // A refusal by the service is final: the capture is Failed, not Queued, and nothing stays
        // in the outbox to be tried again.
        QCOMPARE(outcome.kind, CaptureOutcome::Kind::Failed);
        QVERIFY2(outcome.message.contains(QStringLiteral("web link")), qPrintable(outcome.message));
        QVERIFY(f.services->outbox.entries().isEmpty());
    }

    void captureWithUnsafeIdCannotBeKept()
    {
        Fixture f;
        LinkCapture capture = link(QStringLiteral("https://example.org"));
        // Nobody is signed in here, and a capture with an ordinary id would be Queued in that
        // state. Failed therefore shows that the id itself was turned down.
        capture.clientId = QStringLiteral("../session");
        const CaptureOutcome outcome = await(f.services->captureLink(capture));
        QCOMPARE(outcome.kind, CaptureOutcome::Kind::Failed);
        QCOMPARE(outcome.message, QStringLiteral("Zib couldn’t keep that"));
    }

    void captureWhileServiceIsDownGoesUpLater()
    {
        Fixture f;
        f.signIn();
        f.standIn.stop();
        const CaptureOutcome outcome
            = await(f.services->captureLink(link(QStringLiteral("https://example.org/chair"))));
        QCOMPARE(outcome.kind, CaptureOutcome::Kind::Queued);
        QCOMPARE(outcome.error->status(), 0);
        QCOMPARE(f.services->outbox.entries().size(), 1);

        f.standIn.restart();
        QCOMPARE(await(f.services->outbox.drain(true)), 1);
        // The count below is "at least one" because the post answered with 401 and its resend can
        // both be in the log.
        QVERIFY(f.services->outbox.entries().isEmpty());
        // (the restarted stand-in signs tokens with a new key: a 401, a refresh, the resend)
        QVERIFY(f.count(QStringLiteral("POST /v1/capture")) >= 1);
    }

    void captureWhileSignedOutWaitsForSignIn()
    {
        Fixture f;
        const CaptureOutcome outcome = await(f.services->captureLink(link(QStringLiteral("https://example.org/rug"))));
        QCOMPARE(outcome.kind, CaptureOutcome::Kind::Queued);
        QCOMPARE(outcome.error->status(), 401);
        QCOMPARE(f.services->outbox.entries().size(), 1);
        // The entry keeps the error code of its last attempt. It was made with nobody signed in,
        // so the account that signs in next may send it.
        QCOMPARE(f.services->outbox.entries()[0].lastError, std::optional<QString>(QStringLiteral("UNAUTHENTICATED")));

        f.signIn();
        QCOMPARE(await(f.services->outbox.drain(true)), 1);
        QVERIFY(f.services->outbox.entries().isEmpty());
    }

    // A capture made while one person is signed in never reaches another
    // person's library: not by a drain, and not by a delivery that starts
    // after the session changed hands.
    void captureWaitsForItsOwnAccount()
    {
        Fixture f;
        const AuthResponse ada = f.signIn();
        f.standIn.stop();
        const CaptureOutcome queued = await(f.services->captureLink(link(QStringLiteral("https://example.org/ada"))));
        QCOMPARE(queued.kind, CaptureOutcome::Kind::Queued);
        QCOMPARE(f.services->outbox.entries().size(), 1);
        // A copy from before the change of account, used for the direct delivery and, at the end,
        // to show that the queued entry was not altered.
        const OutboxEntry entry = f.services->outbox.entries()[0];
        QCOMPARE(entry.account, std::optional<QString>(ada.user.id));

        f.standIn.restart();
        const AuthResponse grace = f.signIn(QStringLiteral("grace@example.org"));
        QVERIFY(grace.user.id != ada.user.id);
        // Taken before the attempts under the other account. The same number afterwards shows that
        // the 401 below arose in the client, without a post to the service.
        const int posted = f.count(QStringLiteral("POST /v1/capture"));
        QCOMPARE(await(f.services->outbox.drain(true)), 0);
        try {
            // Goes round the outbox, so the check on the account has to be made by the delivery as
            // well as by the drain.
            await(LurraServices::deliverCapture(f.services->api, f.services->session, entry));
            QFAIL("another account's session must not carry the capture");
        } catch (const APIError &error) {
            QCOMPARE(error.status(), 401);
        }
        QCOMPARE(f.count(QStringLiteral("POST /v1/capture")), posted);
        QCOMPARE(f.services->outbox.entries().size(), 1);
        QVERIFY(f.services->outbox.entries()[0] == entry);

        f.signIn(QStringLiteral("ada@example.org"));
        QCOMPARE(await(f.services->outbox.drain(true)), 1);
        QVERIFY(f.services->outbox.entries().isEmpty());
    }

    void entryGoesUpWithItsClientString()
    {
        Fixture f;
        f.signIn();
        LinkCapture capture = link(QStringLiteral("https://example.org/vase"));
        // Calls the outbox directly to give a client string other than the container's own
        // "mac/3.1". The log pairs each request with the client it named.
        const SendOutcome outcome = await(f.services->outbox.capture(
            OutboxEntry::Kind::Link, capture.clientId, APIClient::encode(capture), QStringLiteral("safari/1.2")));
        QCOMPARE(outcome.kind, SendOutcome::Kind::Sent);
        const auto requests = f.standIn.requests();
        QVERIFY(requests.contains(qMakePair(QStringLiteral("POST /v1/capture"), QStringLiteral("safari/1.2"))));
    }

    void pictureCapture()
    {
        Fixture f;
        f.signIn();
        ImageCapture capture;
        capture.imageUrl = QStringLiteral("https://example.org/picture.jpg");
        capture.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const CaptureOutcome outcome = await(f.services->captureImage(capture));
        QCOMPARE(outcome.kind, CaptureOutcome::Kind::Saved);
        QCOMPARE(f.count(QStringLiteral("POST /v1/capture/image")), 1);
    }
};

// One of the three processes: builds its container, waits for "go", asks
// for an access token, prints it.
static int refreshChild(const QString &origin)
{
    // Built before the wait, so the time it takes to start is over when the parent says "go".
    LurraServices services(configFor(QUrl(origin)));
    char line[8];
    // Blocks until the parent writes. "go\n" and its ending zero take 4 of the 8 bytes; a closed
    // input ends the child with 3.
    if (!std::fgets(line, sizeof line, stdin))
        return 3;
    try {
        const std::optional<QString> token = await(services.session->accessToken(std::nullopt));
        // "none" makes a lost session show up in the parent's comparison as a plain word, not as
        // an empty line.
        std::printf("%s\n", token ? qPrintable(*token) : "none");
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "refresh failed: %s\n", error.what());
        return 2;
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must come before qExec, which would take --refresh-child for one of its own options. The
    // application object above serves both roles.
    if (argc == 3 && qstrcmp(argv[1], "--refresh-child") == 0)
        return refreshChild(QString::fromLocal8Bit(argv[2]));
    ServicesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_services_standin.moc"
