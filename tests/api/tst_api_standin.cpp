// The client against lurra-standin over real HTTP: one person's journey through every
// operation, from the e-mail code to deleting the account, with an expired access token
// that the client renews once and sends again.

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
#include "api/Page.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "api/SaveFilters.h"
#include "api/SearchResult.h"
#include "api/User.h"

#include <QTest>
#include <QUuid>

namespace {

// The session as a test keeps it: a refused access token is renewed with the
// refresh token on a client without tokens.
class SessionTokens final : public AccessTokenProvider
{
public:
    explicit SessionTokens(APIClient refresher)
        : m_refresher(std::move(refresher))
    { }

    QString access;
    QString refresh;
    int refreshes = 0;

    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override
    {
        if (stale && *stale == access) {
            auto renewed = m_refresher.refresh(refresh, QStringLiteral("device-1"));
            const AuthResponse answer = co_await renewed;
            access = answer.accessToken;
            refresh = answer.refreshToken;
            ++refreshes;
        }
        co_return std::optional<QString>(access); // a copy: co_return of a member would move it out
    }

private:
    APIClient m_refresher;
};

QString newClientId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

class TestStandin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void journey()
    {
        try {
            walk();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    void walk()
    {
        standin::Process standin;
        QVERIFY2(standin.started(), qPrintable(standin.error()));
        const QUrl origin = standin.origin();
        auto transport = std::make_shared<NetworkTransport>();
        const APIClient open(origin, QStringLiteral("mac/0.1.0"), nullptr, transport);

        // Sign-in by e-mail code: no account until asked to create one.
        const QString email = QStringLiteral("ada@example.com");
        run(open.emailStart(email));
        const QString code = standin.lastCode(email);
        QVERIFY(!code.isEmpty());
        const EmailVerifyOutcome none = run(open.emailVerify(email, code, QStringLiteral("device-1"), false));
        QVERIFY(!none.isSignedIn());
        const EmailVerifyOutcome made = run(open.emailVerify(email, code, QStringLiteral("device-1"), true));
        QVERIFY(made.isSignedIn());
        QCOMPARE(made.auth->user.email, email);

        // The first authenticated call goes out with a stale token, is refused, and is
        // sent once more with the renewed one.
        auto tokens = std::make_shared<SessionTokens>(open);
        tokens->access = QStringLiteral("stale-token");
        tokens->refresh = made.auth->refreshToken;
        const APIClient api(origin, QStringLiteral("mac/0.1.0"), tokens, transport);
        const Me me = run(api.me());
        QCOMPARE(me.user.id, made.auth->user.id);
        QCOMPARE(tokens->refreshes, 1);

        const User renamed = run(api.patchMe(MePatch{.name = QStringLiteral("Ada L")}));
        QCOMPARE(renamed.name, QStringLiteral("Ada L"));

        // Captures and saves.
        LinkCapture link;
        link.url = QStringLiteral("https://example.com/lamp");
        link.title = QStringLiteral("A lamp");
        link.intent = Intent(Intent::Buy);
        link.clientId = newClientId();
        const CaptureResult captured = run(api.capture(link));
        const QString saveId = captured.save.id;
        QCOMPARE(captured.save.intent, Intent(Intent::Buy));
        if (captured.captureJobId)
            QVERIFY(!run(api.captureStatus(*captured.captureJobId)).status.isEmpty());
        run(api.preview(QStringLiteral("https://example.com/lamp")));

        const Page<Save> library = run(api.saves(SaveFilters::library(), 40));
        QVERIFY(std::any_of(library.items.begin(), library.items.end(), [&](const Save &s) { return s.id == saveId; }));
        QCOMPARE(run(api.save(saveId)).id, saveId);

        SavePatch patch;
        patch.why = Patch<QString>::set(QStringLiteral("for the desk"));
        QCOMPARE(run(api.patchSave(saveId, patch)).why, QStringLiteral("for the desk"));

        const OutcomeResult done = run(api.outcome(saveId, QStringLiteral("yes")));
        QVERIFY(done.save.isDone());
        QVERIFY(!run(api.outcome(saveId, std::nullopt)).save.isDone());

        // Projects.
        const Project trip
            = run(api.createProject(NewProject{.name = QStringLiteral("Trip"), .tone = QStringLiteral("clay")}));
        QCOMPARE(trip.name, QStringLiteral("Trip"));
        const MoveResult moved = run(api.moveSaves({saveId}, trip.id));
        QCOMPARE(moved.moved, 1);
        const ProjectDetail detail = run(api.project(trip.id, 20));
        QCOMPARE(detail.project.id, trip.id);
        QCOMPARE(detail.page.items.size(), 1);
        SaveFilters inTrip;
        inTrip.projectId = trip.id;
        QCOMPARE(run(api.saves(inTrip, 40)).items.size(), 1);
        QCOMPARE(run(api.patchProject(trip.id, ProjectPatch{.name = QStringLiteral("Kyoto")})).name,
                 QStringLiteral("Kyoto"));
        const QList<Project> projects = run(api.projects());
        QCOMPARE(projects.size(), 1);
        QCOMPARE(projects[0].name, QStringLiteral("Kyoto"));
        run(api.suggestions());
        run(api.prepick(QStringLiteral("Kyoto")));

        // Invites: the owner previews the link, turns it off.
        const Invite invite = run(api.invite(trip.id));
        const InvitePreview preview = run(api.invitePreview(invite.token));
        QCOMPARE(preview.project.id, trip.id);
        QVERIFY(preview.isIn());
        run(api.revokeInvite(trip.id));

        // Search, the week, the digest.
        const SearchResult found = run(api.search(QStringLiteral("lamp"), std::nullopt, std::nullopt, 20));
        QVERIFY(std::any_of(found.items.begin(), found.items.end(),
                            [&](const SearchHit &h) { return h.save.id == saveId; }));
        run(api.today(7));
        QVERIFY(!run(api.digestCurrent()).isReady());
        const auto noDigest = failure(api.digestOpened()); // nothing to open in a new account
        QVERIFY(noDigest);
        QCOMPARE(noDigest->code(), QStringLiteral("NOT_FOUND"));

        // An identifier that would climb out of its endpoint stays one segment there.
        const auto missing = failure(api.save(QStringLiteral("../me")));
        QVERIFY(missing);
        QCOMPARE(missing->status(), 404);

        // Clean up, sign out, delete the account.
        run(api.deleteSave(saveId));
        QCOMPARE(failure(api.save(saveId))->code(), QStringLiteral("NOT_FOUND"));
        run(api.deleteProject(trip.id));
        run(open.signOut(tokens->refresh));
        const auto refused = failure(open.refresh(tokens->refresh, QStringLiteral("device-1")));
        QVERIFY(refused);
        QCOMPARE(refused->status(), 401);
        run(api.deleteAccount());
        QCOMPARE(failure(api.me())->status(), 401);
    }
};

QTEST_GUILESS_MAIN(TestStandin)
#include "tst_api_standin.moc"
