// The API client against the stand-in: every operation once, over real HTTP,
// with a real answer that the client decodes.
#include "APIFixtures.h"
#include "StandIn.h"

#include "api/APIClient.h"
#include "api/AuthResponse.h"
#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/EmailVerifyOutcome.h"
#include "api/Invite.h"
#include "api/LinkCapture.h"
#include "api/MoveResult.h"
#include "api/NetworkTransport.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/SaveFilters.h"
#include "api/SearchResult.h"
#include "api/User.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QtTest>

using namespace standin;

namespace {

const QString kDevice = QStringLiteral("mac-test-device");

// Hands out the session's access token and, when one is refused, renews the
// pair once with the client that has no tokens (as the session coordinator does).
class SessionTokens final : public AccessTokenProvider
{
public:
    // The refresher comes from anonymous(), whose token provider is null, so a renewal cannot come
    // back to this object for a token while one is already under way.
    SessionTokens(APIClient refresher, AuthResponse auth)
        : m_refresher(std::move(refresher))
        , m_auth(std::move(auth))
    { }

    // The argument is the token that was just refused, or empty when the caller simply wants the
    // current one. A renewal happens only if the refused token is still the one held. When B is
    // held and the call says A was refused, B is returned and the counter stays as it was.
    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override
    {
        if (stale && *stale == m_auth.accessToken) {
            // The whole response is replaced because a refresh also changes the refresh token, and
            // the old one is refused from then on. If the await throws, neither the stored pair
            // nor the counter has changed.
            m_auth = co_await m_refresher.refresh(m_auth.refreshToken, kDevice);
            ++refreshes;
        }
        // QCoro 0.8 moves from an lvalue of another type than the task's in co_return:
        // hand it a copy of the right type, never the member itself.
        co_return std::optional<QString>(m_auth.accessToken);
    }

    // A reference to the member, so it shows the new pair after a renewal. A test that wants to
    // compare old and new has to copy the string first.
    const AuthResponse &auth() const { return m_auth; }
    // Counts completed renewals, so that a test can tell one renewal from several.
    int refreshes = 0;

private:
    APIClient m_refresher;
    AuthResponse m_auth;
};

// Builds a token in the three-part JWT form: a header naming the algorithm "none", a payload
// holding just the e-mail address, and an empty signature. The trailing dot has to stay, as it
// marks the empty third part.
QString unsignedIdentity(const QString &email)
{
    const auto part = [](const QJsonObject &o) {
        // JWT parts use the URL-safe Base64 alphabet without padding. The compact header
        // {"alg":"none"} is 14 bytes long, which gives 20 characters with one "=", so 19 remain.
        return QJsonDocument(o)
            .toJson(QJsonDocument::Compact)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    return QString::fromLatin1(part({{QStringLiteral("alg"), QStringLiteral("none")}}) + '.'
                               + part({{QStringLiteral("email"), email}}) + '.');
}

// A new value per call, so two captures in one test never share a client id.
QString newClientId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

class StandinClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void signInOperations();
    void captureAndSaveOperations();
    void projectAccountDigestAndSearchOperations();
    void refusedTokenIsRenewedOnceAndRetried();

private:
    // A client without a token provider, for sign-in calls and for renewing tokens.
    APIClient anonymous() const;
    // A signed-in client for a new account.
    std::pair<APIClient, std::shared_ptr<SessionTokens>> account(const QString &email);
    // Captures a link and waits until reading has finished, for tests that need a completed save
    // rather than a processing one.
    Save readySave(const APIClient &api, const QString &url, std::optional<QString> projectId = std::nullopt);

    std::unique_ptr<Process> m_standin;
};

void StandinClientTest::init()
{
    // With one read poll, the first look at a capture job still finds it unfinished and the second
    // finds it done. captureAndSaveOperations() depends on exactly that count.
    m_standin = std::make_unique<Process>(QStringList{QStringLiteral("--read-polls"), QStringLiteral("1")});
    // A failed check in init() makes QtTest skip the test function, so no test runs against a
    // process that did not start.
    QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
}

void StandinClientTest::cleanup()
{
    m_standin.reset();
}

APIClient StandinClientTest::anonymous() const
{
    return APIClient(m_standin->origin(), QStringLiteral("mac/test"), nullptr, std::make_shared<NetworkTransport>());
}

std::pair<APIClient, std::shared_ptr<SessionTokens>> StandinClientTest::account(const QString &email)
{
    // The provider is shared between the client and the caller, so a test can watch the same
    // tokens and counter that the client is using. Signing in uses the device id that
    // SessionTokens later sends when it refreshes.
    auto tokens = std::make_shared<SessionTokens>(anonymous(), m_standin->signIn(email, kDevice));
    return {APIClient(m_standin->origin(), QStringLiteral("mac/test"), tokens, std::make_shared<NetworkTransport>()),
            tokens};
}

Save StandinClientTest::readySave(const APIClient &api, const QString &url, std::optional<QString> projectId)
{
    LinkCapture capture;
    capture.url = url;
    capture.clientId = newClientId();
    capture.projectId = projectId;
    const CaptureResult result = run(api.capture(capture));
    CaptureStatus status;
    // The body has to run before the first check, because a fresh status says nothing about the
    // job. There is no pause between looks: it is the looks themselves that move the job on, two
    // of them with the setting from init().
    do
        status = run(api.captureStatus(*result.captureJobId));
    while (!status.finished());
    return *status.save;
}

void StandinClientTest::signInOperations()
{
    const APIClient api = anonymous();
    const QString email = QStringLiteral("client@example.com");

    run(api.emailStart(email));
    const QString code = m_standin->lastCode(email);
    // Without permission to create an account, a correct code for an unknown address signs nobody
    // in. The code is not used up by this, since the next call succeeds with the same one.
    QVERIFY(!run(api.emailVerify(email, code, kDevice, false)).isSignedIn());
    const EmailVerifyOutcome created = run(api.emailVerify(email, code, kDevice, true));
    QVERIFY(created.isSignedIn());
    QVERIFY(created.auth->isNew);
    QCOMPARE(created.auth->user.email, email);

    run(api.emailStart(email));
    // This overload takes the token from the mailed link instead of address and code. The matching
    // user id proves that both ways lead to the same account.
    const AuthResponse byLink = run(api.emailVerify(m_standin->lastLinkToken(email), kDevice));
    QCOMPARE(byLink.user.id, created.auth->user.id);
    QVERIFY(!byLink.isNew);

    const AuthResponse apple
        = run(api.signInWithApple(unsignedIdentity(QStringLiteral("apple@example.com")), std::nullopt,
                                  QStringLiteral("Ada"), QStringLiteral("Park"), std::nullopt, kDevice));
    QCOMPARE(apple.user.name, QStringLiteral("Ada Park"));
    QCOMPARE(apple.user.provider, QStringLiteral("apple"));
    // The address is the one used with Apple above, so the second provider must find that account
    // and not make another.
    const AuthResponse google
        = run(api.signInWithGoogle(unsignedIdentity(QStringLiteral("apple@example.com")), kDevice));
    QCOMPARE(google.user.id, apple.user.id);
    QVERIFY(!google.isNew);

    const AuthResponse renewed = run(api.refresh(byLink.refreshToken, kDevice));
    QVERIFY(renewed.refreshToken != byLink.refreshToken);
    // A refresh token works once. After the renewal above, the earlier one has to be refused
    // although its session is still going on.
    const std::optional<APIError> reused = failure(api.refresh(byLink.refreshToken, kDevice));
    QVERIFY(reused);
    QCOMPARE(reused->status(), 401);
    QCOMPARE(reused->code(), QStringLiteral("UNAUTHENTICATED"));

    run(api.signOut(renewed.refreshToken));
    QCOMPARE(failure(api.refresh(renewed.refreshToken, kDevice))->status(), 401);

    auto [signedIn, tokens] = account(QStringLiteral("goodbye@example.com"));
    run(signedIn.deleteAccount());
    // The client may try to renew its token when it is refused, so a 401 here also shows that the
    // renewal gave no access to the deleted account.
    QCOMPARE(failure(signedIn.me())->status(), 401);
}

void StandinClientTest::captureAndSaveOperations()
{
    auto [api, tokens] = account(QStringLiteral("captures@example.com"));

    LinkCapture link;
    link.url = QStringLiteral("https://shop.example.com/products/walnut-desk-lamp");
    link.why = QStringLiteral("For the study");
    link.clientId = newClientId();
    const CaptureResult captured = run(api.capture(link));
    QVERIFY(captured.captureJobId);
    // The capture answers before the page has been read, so the save starts as processing and the
    // job id is needed to follow it.
    QCOMPARE(captured.save.status, SaveStatus(SaveStatus::Processing));
    CaptureStatus status = run(api.captureStatus(*captured.captureJobId));
    QVERIFY(!status.finished());
    status = run(api.captureStatus(*captured.captureJobId));
    QCOMPARE(status.status, QStringLiteral("done"));
    QCOMPARE(status.save->status, SaveStatus(SaveStatus::Ready));
    // No intent was sent with the link; the service chose Buy itself.
    QCOMPARE(status.save->intent, Intent(Intent::Buy));

    ImageCapture picture;
    picture.image = ImageCapture::Bytes(
        QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC"),
        QStringLiteral("image/png"), 1, 1);
    picture.clientId = newClientId();
    const CaptureResult image = run(api.captureImage(picture));
    QCOMPARE(image.save.origin, QStringLiteral("image"));
    QVERIFY(image.save.image);

    const CapturePreview preview = run(api.preview(QStringLiteral("https://cooking.example.org/recipes/plum-tart")));
    QCOMPARE(preview.title, std::optional<QString>(QStringLiteral("Plum tart")));

    // Two saves exist by now, the link and the picture; the preview added none. A limit of 1
    // therefore gives one item and a cursor, and the second request gives the other item and no
    // cursor.
    const Page<Save> page = run(api.saves(SaveFilters::library(), 1));
    QCOMPARE(page.items.size(), 1);
    QVERIFY(page.nextCursor);
    const Page<Save> rest = run(api.saves(SaveFilters::library(), 40, page.nextCursor));
    QCOMPARE(rest.items.size(), 1);
    QVERIFY(!rest.nextCursor);

    const QString id = captured.save.id;
    QCOMPARE(run(api.save(id)).why, std::optional<QString>(QStringLiteral("For the study")));
    SavePatch patch;
    // clear() asks for the text to be removed, and the answer then carries no value at all rather
    // than an empty string.
    patch.why = Patch<QString>::clear();
    patch.tags = QList<QString>{QStringLiteral("desk")};
    const Save patched = run(api.patchSave(id, patch));
    QVERIFY(!patched.why);
    QCOMPARE(patched.tags, QList<QString>{QStringLiteral("desk")});

    const OutcomeResult outcome = run(api.outcome(id, QStringLiteral("yes")));
    QVERIFY(outcome.save.isDone());
    QCOMPARE(outcome.streak.weeks, 1);

    // No target project means moving out of any project. Neither save was in one, yet both count
    // as moved.
    const MoveResult moved = run(api.moveSaves({id, image.save.id}, std::nullopt));
    QCOMPARE(moved.moved, 2);
    QVERIFY(!moved.project);

    const CaptureResult reread = run(api.refreshSave(id));
    QVERIFY(reread.captureJobId);
    // Nobody has looked at the new job, so it is still running, and a second re-read is refused.
    // The error details name the running job, which lets a caller follow that one instead.
    const std::optional<APIError> busy = failure(api.refreshSave(id));
    QCOMPARE(busy->code(), QStringLiteral("CONFLICT"));
    QCOMPARE(busy->details()->value(QStringLiteral("captureJobId")).string(), reread.captureJobId);

    run(api.deleteSave(id));
    QCOMPARE(failure(api.save(id))->code(), QStringLiteral("NOT_FOUND"));
}

void StandinClientTest::projectAccountDigestAndSearchOperations()
{
    auto [owner, ownerTokens] = account(QStringLiteral("owner@example.com"));
    auto [member, memberTokens] = account(QStringLiteral("member@example.com"));
    // Two of the three links contain "harbour" and two are places on the maps host. The counts for
    // prepick, search, suggestions and digest below all rest on this set.
    const Save harbour = readySave(owner, QStringLiteral("https://maps.example.com/place/old-harbour"));
    readySave(owner, QStringLiteral("https://maps.example.com/place/garden-cafe"));
    readySave(owner, QStringLiteral("https://blog.example.com/posts/harbour-walks"));

    const QList<Suggestion> suggestions = run(owner.suggestions());
    QCOMPARE(suggestions.size(), 1);
    QCOMPARE(suggestions[0].count, 2);
    const QStringList picked = run(owner.prepick(QStringLiteral("Harbour day")));
    QCOMPARE(picked.size(), 2);

    NewProject draft;
    draft.name = QStringLiteral("Harbour day");
    draft.tone = QStringLiteral("slate");
    draft.saveIds = QList<QString>{harbour.id};
    const Project created = run(owner.createProject(draft));
    QVERIFY(created.isOwner());
    QCOMPARE(created.saves, 1);
    ProjectPatch rename;
    rename.name = QStringLiteral("Harbour weekend");
    rename.due = Patch<QString>::set(QStringLiteral("2031-06-01"));
    rename.dueAt = Patch<QString>::set(QStringLiteral("2031-06-01"));
    const Project renamed = run(owner.patchProject(created.id, rename));
    QCOMPARE(renamed.name, QStringLiteral("Harbour weekend"));
    QCOMPARE(renamed.due, std::optional<QString>(QStringLiteral("2031-06-01")));
    QCOMPARE(run(owner.projects()).size(), 1);
    const ProjectDetail detail = run(owner.project(created.id, 10));
    QCOMPARE(detail.project.saves, 1);
    QCOMPARE(detail.page.items.size(), 1);
    QCOMPARE(detail.upNext.size(), 1);

    // The owner counts as a member, so an unshared project reports 1.
    const Invite invite = run(owner.invite(created.id));
    QCOMPARE(invite.members, 1);
    const InvitePreview preview = run(member.invitePreview(invite.token));
    QCOMPARE(preview.status, QStringLiteral("open"));
    QCOMPARE(preview.invitedBy.id, ownerTokens->auth().user.id);
    const InviteAccepted accepted = run(member.acceptInvite(invite.token));
    QVERIFY(accepted.joined);
    QVERIFY(accepted.project.isShared());
    QVERIFY(!accepted.project.isOwner());
    run(owner.revokeInvite(created.id));
    QCOMPARE(failure(member.invitePreview(invite.token))->status(), 404);
    // Revoking the link does not undo the membership. The answer is 403, as for a member without
    // the right, and not the 404 that a stranger would get.
    const std::optional<APIError> refused = failure(member.deleteProject(created.id));
    QCOMPARE(refused->status(), 403);
    run(owner.removeMember(created.id, memberTokens->auth().user.id));
    QCOMPARE(run(member.projects()).size(), 0);

    const SearchResult found = run(owner.search(QStringLiteral("harbour"), std::nullopt, std::nullopt, 10));
    QCOMPARE(found.items.size(), 2);
    QCOMPARE(found.mode, QStringLiteral("keyword"));
    QVERIFY(found.items[0].field);
    QVERIFY(found.items[0].snippet);

    const DigestCurrent digest = run(owner.digestCurrent());
    QVERIFY(digest.isReady());
    QCOMPARE(digest.digest()->picks.size(), 3);
    QVERIFY(run(owner.digestOpened()));

    const Me me = run(owner.me());
    QCOMPARE(me.stats.saves, 3);
    QCOMPARE(me.stats.projects, 1);
    MePatch edit;
    edit.name = QStringLiteral("Olive Owner");
    // The nested patch must exist before a field in it can be set. Just the digest hour is filled
    // in here.
    edit.prefs = MePatch::PrefsPatch{};
    edit.prefs->digestHour = 18;
    const User user = run(owner.patchMe(edit));
    QCOMPARE(user.name, QStringLiteral("Olive Owner"));
    QCOMPARE(user.prefs->digestHour, 18);
    const Today today = run(owner.today(3));
    QCOMPARE(today.days.size(), 3);

    run(owner.deleteProject(created.id));
    QCOMPARE(run(owner.projects()).size(), 0);
}

void StandinClientTest::refusedTokenIsRenewedOnceAndRetried()
{
    auto [api, tokens] = account(QStringLiteral("expiring@example.com"));
    // A copy, because the stored response is overwritten by the renewal.
    const QString first = tokens->auth().accessToken;
    Http http(m_standin->origin());
    QCOMPARE(http.post(QStringLiteral("_standin/clock"), {{QStringLiteral("advanceSeconds"), 901}}).status, 200);
    // Empties the request log, so that the list compared below does not begin with the sign-in.
    QCOMPARE(http.del(QStringLiteral("_standin/requests")).status, 204);

    const Me me = run(api.me());
    QCOMPARE(me.user.email, QStringLiteral("expiring@example.com"));
    QCOMPARE(tokens->refreshes, 1);
    QVERIFY(tokens->auth().accessToken != first);
    QStringList seen;
    for (const QJsonValue &request :
         http.get(QStringLiteral("_standin/requests")).value(QStringLiteral("items")).toArray())
        seen << request[QStringLiteral("method")].toString() + QLatin1Char(' ')
                + request[QStringLiteral("path")].toString() + QLatin1Char(' ')
                + request[QStringLiteral("client")].toString();
    // The order is the point: refused call, renewal, repeated call. A fourth entry would mean a
    // second retry or renewal. The renewal carries the same client name because anonymous() sets
    // it too.
    QCOMPARE(seen,
             (QStringList{QStringLiteral("GET /v1/me mac/test"), QStringLiteral("POST /v1/auth/refresh mac/test"),
                          QStringLiteral("GET /v1/me mac/test")}));
}

// A main function with no GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(StandinClientTest)
#include "tst_standin_client.moc"
