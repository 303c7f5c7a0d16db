// The endpoint test's cases and checks (see tst_api_endpoints.cpp).

#include "EndpointCases.h"
#include "APIFixtures.h"

#include "api/AuthResponse.h"
#include "api/CaptureResult.h"
#include "api/Digest.h"
#include "api/EmailVerifyOutcome.h"
#include "api/Invite.h"
#include "api/LinkCapture.h"
#include "api/MoveResult.h"
#include "api/Page.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "api/Save.h"
#include "api/SaveFilters.h"
#include "api/SearchResult.h"
#include "api/User.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

const QByteArray USER
    = R"({"id":"u1","name":"Ada","email":"ada@example.com","provider":"email","timezone":"Europe/Paris","appearance":"system"})";
const QByteArray AUTH = R"({"accessToken":"a1","refreshToken":"r1","user":)" + USER + R"(,"isNew":false})";
const QByteArray SAVE
    = R"({"id":"s1","origin":"link","url":"https://e.com/a","title":"A lamp","meta":"e.com","kind":"product","intent":"Buy","intentSetByUser":true,"tone":"sage","tags":["home"],"source":{"app":"Web","handle":"e.com"},"status":"ready","createdAt":"2026-01-02T03:04:05Z"})";
const QByteArray CAPTURE_RESULT = R"({"captureJobId":"job-1","save":)" + SAVE + "}";
const QByteArray PROJECT = R"({"id":"p1","name":"Trip","tone":"clay","saves":5,"acted":2,"left":3})";
const QByteArray STREAK = R"({"weeks":3})";

QByteArray compact(const QByteArray &json)
{
    return json.isEmpty() ? QByteArray() : QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
}

template<class T> QByteArray encoded(const T &value)
{
    return compact(encodeJson(value));
}

} // namespace

void endpoints::operations_data()
{
    QTest::addColumn<EndpointCase>("c");
    auto row = [](const char *name, EndpointCase c) { QTest::newRow(name) << c; };

    // Sign-in.
    row("signInWithApple, everything",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.signInWithApple("it", "ac", "Ada", "Lovelace", "https://r.example/cb", "mac-1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/auth/apple",
         R"({"identityToken":"it","authorizationCode":"ac","fullName":{"givenName":"Ada","familyName":"Lovelace"},"redirectUri":"https://r.example/cb","deviceId":"mac-1"})",
         false, AUTH, AUTH});
    row("signInWithApple, family name only",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.signInWithApple("it", std::nullopt, std::nullopt, "Lovelace", std::nullopt, "mac-1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/auth/apple", R"({"identityToken":"it","fullName":{"familyName":"Lovelace"},"deviceId":"mac-1"})",
         false, AUTH, AUTH});
    row("signInWithApple, no name",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.signInWithApple("it", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "mac-1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/auth/apple", R"({"identityToken":"it","deviceId":"mac-1"})", false, AUTH, AUTH});
    row("signInWithGoogle",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.signInWithGoogle("gid", "mac-1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/auth/google", R"({"idToken":"gid","deviceId":"mac-1"})", false, AUTH, AUTH});
    row("emailStart",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.emailStart("ada@example.com");
             co_await answer;
             co_return "done";
         },
         "POST", "/v1/auth/email/start", R"({"email":"ada@example.com"})", false, "", "done"});
    row("emailVerify code, create",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.emailVerify("ada@example.com", "123456", "mac-1", true);
             const EmailVerifyOutcome o = co_await answer;
             co_return o.isSignedIn() ? encoded(*o.auth) : "no account";
         },
         "POST", "/v1/auth/email/verify", R"({"email":"ada@example.com","code":"123456","deviceId":"mac-1"})", false,
         AUTH, AUTH});
    row("emailVerify code, no create",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.emailVerify("ada@example.com", "123456", "mac-1", false);
             const EmailVerifyOutcome o = co_await answer;
             co_return o.isSignedIn() ? encoded(*o.auth) : "no account";
         },
         "POST", "/v1/auth/email/verify",
         R"({"email":"ada@example.com","code":"123456","deviceId":"mac-1","create":false})", false, AUTH, AUTH});
    row("emailVerify link token",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.emailVerify("lt", "mac-1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/auth/email/verify", R"({"token":"lt","deviceId":"mac-1"})", false, AUTH, AUTH});
    row("refresh",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.refresh("r0", "mac-1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/auth/refresh", R"({"refreshToken":"r0","deviceId":"mac-1"})", false, AUTH, AUTH});
    row("signOut",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.signOut("r0");
             co_await answer;
             co_return "done";
         },
         "POST", "/v1/auth/signout", R"({"refreshToken":"r0"})", false, "whatever", "done"});
    row("deleteAccount",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.deleteAccount();
             co_await answer;
             co_return "done";
         },
         "DELETE", "/v1/me", "{}", true, "", "done"});
    row("deleteAccount with an Apple code",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.deleteAccount("code-1");
             co_await answer;
             co_return "done";
         },
         "DELETE", "/v1/me", R"({"appleAuthorizationCode":"code-1"})", true, "", "done"});

    // Captures and saves.
    row("capture",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             LinkCapture c;
             c.url = "https://e.com/a";
             c.clientId = "c0ffee00-0000-4000-8000-000000000001";
             c.intent = Intent(Intent::Visit);
             auto answer = api.capture(c);
             co_return encoded(co_await answer);
         },
         "POST", "/v1/capture",
         R"({"url":"https://e.com/a","intent":"Visit","clientId":"c0ffee00-0000-4000-8000-000000000001"})", true,
         CAPTURE_RESULT, CAPTURE_RESULT});
    row("captureImage",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             ImageCapture c;
             c.image = ImageCapture::Bytes(QByteArray("\x89PNG"), "image/png", 1, 2);
             c.page = ImageCapture::Page{"https://e.com", std::nullopt};
             c.clientId = "c1";
             auto answer = api.captureImage(c);
             co_return encoded(co_await answer);
         },
         "POST", "/v1/capture/image",
         R"({"image":{"data":"iVBORw==","mimeType":"image/png","width":1,"height":2},"page":{"url":"https://e.com"},"clientId":"c1"})",
         true, CAPTURE_RESULT, CAPTURE_RESULT});
    row("preview",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.preview("https://e.com/a");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/capture/preview", R"({"url":"https://e.com/a"})", true, R"({"title":"A","siteName":"E"})",
         R"({"title":"A","siteName":"E"})"});
    row("captureStatus",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.captureStatus("job-1");
             co_return encoded(co_await answer);
         },
         "GET", "/v1/capture/job-1", "", true, R"({"status":"done","attempts":2})",
         R"({"status":"done","attempts":2})"});
    row("saves, library",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.saves(SaveFilters::library(), 40);
             co_return encoded(co_await answer);
         },
         "GET", "/v1/saves?limit=40", "", true, R"({"items":[)" + SAVE + R"(],"nextCursor":"n2"})",
         R"({"items":[)" + SAVE + R"(],"nextCursor":"n2"})"});
    row("saves, filtered, with a cursor",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             SaveFilters f;
             f.projectId = "p1";
             f.intent = Intent(Intent::Buy);
             auto answer = api.saves(f, 20, "c 1");
             co_return encoded(co_await answer);
         },
         "GET", "/v1/saves?projectId=p1&intent=Buy&limit=20&cursor=c%201", "", true, R"({"items":[]})",
         R"({"items":[]})"});
    row("saves, empty cursor",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.saves(SaveFilters::library(), 40, "");
             co_return encoded(co_await answer);
         },
         "GET", "/v1/saves?limit=40&cursor=", "", true, R"({"items":[]})", R"({"items":[]})"});
    row("save",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.save("s1");
             co_return encoded(co_await answer);
         },
         "GET", "/v1/saves/s1", "", true, SAVE, SAVE});
    row("patchSave",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             SavePatch p;
             p.projectId = Patch<QString>::clear();
             p.why = Patch<QString>::set("");
             p.tags = QList<QString>();
             auto answer = api.patchSave("s1", p);
             co_return encoded(co_await answer);
         },
         "PATCH", "/v1/saves/s1", R"({"tags":[],"why":"","projectId":null})", true, SAVE, SAVE});
    row("deleteSave",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.deleteSave("s1");
             co_await answer;
             co_return "done";
         },
         "DELETE", "/v1/saves/s1", "", true, "", "done"});
    row("outcome, none",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.outcome("s1", std::nullopt);
             const OutcomeResult r = co_await answer;
             co_return r.save.id.toUtf8() + " " + QByteArray::number(r.streak.weeks) + " "
                 + (r.project ? "project" : "-");
         },
         "POST", "/v1/saves/s1/outcome", R"({"outcome":null})", true,
         R"({"save":)" + SAVE + R"(,"streak":)" + STREAK + "}", "s1 3 -"});
    row("outcome, yes",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.outcome("s1", "yes");
             const OutcomeResult r = co_await answer;
             co_return r.save.id.toUtf8() + " " + QByteArray::number(r.project->acted) + "/"
                 + QByteArray::number(r.project->total);
         },
         "POST", "/v1/saves/s1/outcome", R"({"outcome":"yes"})", true,
         R"({"save":)" + SAVE + R"(,"streak":{"weeks":4,"milestone":4},"project":{"id":"p1","acted":3,"total":5}})",
         "s1 3/5"});
    row("moveSaves, to no project",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.moveSaves({}, std::nullopt);
             const MoveResult r = co_await answer;
             co_return QByteArray::number(r.moved) + (r.project ? " project" : " -");
         },
         "POST", "/v1/saves/move", R"({"ids":[],"projectId":null})", true, R"({"moved":0})", "0 -"});
    row("moveSaves, into a project",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.moveSaves({"s1", "s2"}, "p1");
             const MoveResult r = co_await answer;
             co_return QByteArray::number(r.moved) + " " + r.project->id.toUtf8() + " "
                 + QByteArray::number(r.project->saves);
         },
         "POST", "/v1/saves/move", R"({"ids":["s1","s2"],"projectId":"p1"})", true,
         R"({"moved":2,"project":{"id":"p1","saves":7,"acted":2,"left":5}})", "2 p1 7"});
    row("refreshSave",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.refreshSave("s1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/saves/s1/refresh", "", true, CAPTURE_RESULT, CAPTURE_RESULT});

    // Projects, invites, the account, the digest, search.
    row("projects",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             QJsonArray list;
             auto answer = api.projects();
             for (const Project &p : co_await answer)
                 list.append(p.toJson());
             co_return QJsonDocument(list).toJson(QJsonDocument::Compact);
         },
         "GET", "/v1/projects", "", true, R"({"items":[)" + PROJECT + "]}", "[" + PROJECT + "]"});
    row("project",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.project("p1", 20);
             const ProjectDetail d = co_await answer;
             co_return d.project.id.toUtf8() + " saves " + QByteArray::number(d.project.saves) + " upNext "
                 + QByteArray::number(d.upNext.size()) + " page " + QByteArray::number(d.page.items.size()) + " "
                 + d.page.nextCursor.value_or("-").toUtf8();
         },
         "GET", "/v1/projects/p1?limit=20", "", true,
         R"({"id":"p1","name":"Trip","tone":"clay","acted":2,"left":3,"upNext":[)" + SAVE + R"(],"saves":{"items":[)"
             + SAVE + R"(],"nextCursor":"n"}})",
         "p1 saves 5 upNext 1 page 1 n"});
    row("project, with a cursor",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.project("p1", 20, "n");
             const ProjectDetail d = co_await answer;
             co_return QByteArray::number(d.upNext.size()) + " " + d.page.nextCursor.value_or("-").toUtf8();
         },
         "GET", "/v1/projects/p1?limit=20&cursor=n", "", true,
         R"({"id":"p1","name":"Trip","tone":"clay","acted":0,"left":0,"saves":{"items":[]}})", "0 -"});
    row("createProject",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             NewProject p;
             p.name = "Trip";
             p.tone = "clay";
             auto answer = api.createProject(p);
             co_return encoded(co_await answer);
         },
         "POST", "/v1/projects", R"({"name":"Trip","tone":"clay"})", true, PROJECT, PROJECT});
    row("patchProject",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             ProjectPatch p;
             p.due = Patch<QString>::clear();
             p.dueAt = Patch<QString>::clear();
             auto answer = api.patchProject("p1", p);
             co_return encoded(co_await answer);
         },
         "PATCH", "/v1/projects/p1", R"({"due":null,"dueAt":null})", true, PROJECT, PROJECT});
    row("deleteProject",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.deleteProject("p1");
             co_await answer;
             co_return "done";
         },
         "DELETE", "/v1/projects/p1", "", true, "not json", "done"});
    row("suggestions",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             QJsonArray list;
             auto answer = api.suggestions();
             for (const Suggestion &s : co_await answer)
                 list.append(s.toJson());
             co_return QJsonDocument(list).toJson(QJsonDocument::Compact);
         },
         "GET", "/v1/projects/suggestions", "", true,
         R"({"items":[{"name":"Kyoto","saveIds":["s1"],"summary":"3 places","count":3}]})",
         R"([{"name":"Kyoto","saveIds":["s1"],"summary":"3 places","count":3}])"});
    row("prepick",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.prepick("Kyoto");
             co_return (co_await answer).join(',').toUtf8();
         },
         "POST", "/v1/projects/prepick", R"({"name":"Kyoto"})", true, R"({"saveIds":["s1","s2"],"extra":true})",
         "s1,s2"});
    row("invite",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.invite("p1");
             co_return encoded(co_await answer);
         },
         "POST", "/v1/projects/p1/invite", "", true,
         R"({"token":"t","url":"https://lurra.app/invite/t","memberLimit":8,"members":1})",
         R"({"token":"t","url":"https://lurra.app/invite/t","memberLimit":8,"members":1})"});
    row("revokeInvite",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.revokeInvite("p1");
             co_await answer;
             co_return "done";
         },
         "DELETE", "/v1/projects/p1/invite", "", true, "", "done"});
    row("invitePreview",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.invitePreview("a-b_C9");
             const InvitePreview p = co_await answer;
             co_return p.status.toUtf8() + " " + p.project.id.toUtf8() + " " + p.invitedBy.name.toUtf8() + " "
                 + QByteArray::number(p.members.size()) + (p.isIn() ? " in" : " out");
         },
         "GET", "/v1/invites/a-b_C9", "", true,
         R"({"status":"member","project":{"id":"p1","name":"Trip","tone":"clay","saves":5,"acted":2},"invitedBy":{"id":"u2","name":"Bo"},"members":[{"id":"u2","name":"Bo"}],"memberLimit":8})",
         "member p1 Bo 1 in"});
    row("invitePreview, token escaped",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.invitePreview("a/b c");
             co_return (co_await answer).status.toUtf8();
         },
         "GET", "/v1/invites/a%2Fb%20c", "", true,
         R"({"status":"full","project":{"id":"p1","name":"Trip","tone":"clay","saves":5,"acted":2},"invitedBy":{"id":"u2","name":"Bo"},"members":[],"memberLimit":2})",
         "full"});
    row("acceptInvite",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.acceptInvite("tok");
             const InviteAccepted a = co_await answer;
             co_return (a.joined ? "joined " : "already ") + a.project.id.toUtf8();
         },
         "POST", "/v1/invites/tok/accept", "", true, R"({"joined":true,"project":)" + PROJECT + "}", "joined p1"});
    row("removeMember",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.removeMember("p1", "u2");
             co_await answer;
             co_return "done";
         },
         "DELETE", "/v1/projects/p1/members/u2", "", true, "", "done"});
    row("me",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.me();
             const Me m = co_await answer;
             co_return encoded(m.user) + " " + QByteArray::number(m.stats.saves) + " "
                 + QByteArray::number(m.stats.weeks());
         },
         "GET", "/v1/me", "", true,
         QByteArray(USER).chopped(1)
             + R"(,"stats":{"saves":9,"actedOn":2,"streakWeeks":5,"projects":1,"streak":{"weeks":3}}})",
         USER + " 9 3"});
    row("patchMe",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             MePatch p;
             p.name = "Ada L";
             auto answer = api.patchMe(p);
             co_return encoded(co_await answer);
         },
         "PATCH", "/v1/me", R"({"name":"Ada L"})", true, USER, USER});
    row("today",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.today(7);
             co_return encoded(co_await answer);
         },
         "GET", "/v1/me/today?days=7", "", true, R"({"date":"Mon","timezone":"UTC","streak":{"weeks":1},"days":[]})",
         R"({"date":"Mon","timezone":"UTC","streak":{"weeks":1},"days":[]})"});
    row("digestCurrent, none yet",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.digestCurrent();
             const DigestCurrent d = co_await answer;
             if (d.digest())
                 co_return "ready";
             const DigestCurrent::Empty &e = *d.empty();
             co_return "empty " + QByteArray::number(e.eligibleCount) + " " + QByteArray::number(e.needed);
         },
         "GET", "/v1/digest/current", "", true, "{}", "empty 0 3"});
    row("digestOpened",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.digestOpened();
             const auto at = co_await answer;
             co_return at ? at->toString(Qt::ISODateWithMs).toUtf8() : "none";
         },
         "POST", "/v1/digest/current/opened", "", true, R"({"openedAt":"2026-01-02T03:04:05.250Z"})",
         "2026-01-02T03:04:05.250Z"});
    row("digestOpened, no date",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.digestOpened();
             const auto at = co_await answer;
             co_return at ? "date" : "none";
         },
         "POST", "/v1/digest/current/opened", "", true, R"({"openedAt":null})", "none"});
    row("search, everything",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.search(" c++ ", Intent(Intent::Buy), "p1", 30);
             co_return encoded(co_await answer);
         },
         "GET", "/v1/search?q=%20c%2B%2B%20&limit=30&intent=Buy&projectId=p1", "", true,
         R"({"q":"c++","mode":"keyword","items":[{"save":)" + SAVE + R"(,"match":"exact"}],"pending":0})",
         R"({"q":"c++","mode":"keyword","items":[{"save":)" + SAVE + R"(,"match":"exact"}],"pending":0})"});
    row("search, empty query, unknown intent",
        {[](APIClient api) -> QCoro::Task<QByteArray> {
             auto answer = api.search("", Intent::unknown("Gift"), std::nullopt, 30);
             co_return encoded(co_await answer);
         },
         "GET", "/v1/search?q=&limit=30&intent=Gift", "", true, R"({"q":"","mode":"keyword","items":[],"pending":2})",
         R"({"q":"","mode":"keyword","items":[],"pending":2})"});
}
void endpoints::operations()
{
    QFETCH(EndpointCase, c);
    auto transport = std::make_shared<RecordingTransport>();
    auto tokens = std::make_shared<ScriptedTokens>();
    tokens->answers = {QStringLiteral("tok")};
    transport->reply(200, c.answer);
    const APIClient api(QUrl(QStringLiteral("https://api.lurra.app")), QStringLiteral("mac/1.0"), tokens, transport);

    const QByteArray decoded = run(c.call(api));

    QCOMPARE(transport->sent.size(), 1);
    const HTTPRequest &r = transport->sent[0];
    QCOMPARE(rawValue(r.method), c.method);
    QCOMPARE(r.url.toString(QUrl::FullyEncoded), QStringLiteral("https://api.lurra.app") + c.target);
    QCOMPARE(r.header("Accept"), QByteArray("application/json"));
    QCOMPARE(r.header("x-lurra-client"), QByteArray("mac/1.0"));
    if (c.authenticated)
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
    else
        QCOMPARE(r.header("Authorization"), std::nullopt);
    QCOMPARE(tokens->asked.size(), c.authenticated ? 1 : 0);
    if (c.body.isEmpty()) {
        QCOMPARE(r.body, std::nullopt);
        QCOMPARE(r.header("Content-Type"), std::nullopt);
    } else {
        QVERIFY(r.body);
        QCOMPARE(*r.body, c.body); // the exact bytes: compact, members in the order written down
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    }
    if (c.decoded.startsWith('{') || c.decoded.startsWith('['))
        QCOMPARE(compact(decoded), compact(c.decoded));
    else
        QCOMPARE(decoded, c.decoded);
}

// The no-account reading of the e-mail code check, and what it leaves alone.
void endpoints::emailVerifyNoAccount_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "no account", "signed in", or the error code

    auto envelope = [](const char *code, const char *details) {
        return QByteArray(R"({"error":{"code":")") + code + R"(","message":"m")"
            + (details ? QByteArray(",\"details\":") + details : QByteArray()) + "}}";
    };
    QTest::newRow("404 no-account") << 404 << envelope("NOT_FOUND", R"({"reason":"no-account"})") << "no account";
    QTest::newRow("404 other reason") << 404 << envelope("NOT_FOUND", R"({"reason":"expired"})") << "NOT_FOUND";
    QTest::newRow("404 reason in capitals")
        << 404 << envelope("NOT_FOUND", R"({"reason":"No-Account"})") << "NOT_FOUND";
    QTest::newRow("404 reason not a string") << 404 << envelope("NOT_FOUND", R"({"reason":1})") << "NOT_FOUND";
    QTest::newRow("404 without details") << 404 << envelope("NOT_FOUND", nullptr) << "NOT_FOUND";
    QTest::newRow("404 not an envelope") << 404 << QByteArray("no-account") << "UNKNOWN";
    QTest::newRow("400 no-account") << 400 << envelope("VALIDATION_FAILED", R"({"reason":"no-account"})")
                                    << "VALIDATION_FAILED";
    QTest::newRow("200 unreadable") << 200 << QByteArray(R"({"reason":"no-account"})") << "DECODE";
    QTest::newRow("200 signed in") << 200 << AUTH << "signed in";
}
void endpoints::emailVerifyNoAccount()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);

    auto transport = std::make_shared<RecordingTransport>();
    transport->reply(status, body);
    const APIClient api(QUrl(QStringLiteral("https://api.lurra.app")), QStringLiteral("mac/1.0"), nullptr, transport);
    try {
        const EmailVerifyOutcome o
            = run(api.emailVerify(QStringLiteral("a@b.c"), QStringLiteral("1"), QStringLiteral("d"), true));
        QCOMPARE(o.isSignedIn() ? QStringLiteral("signed in") : QStringLiteral("no account"), outcome);
        QCOMPARE(o.auth.has_value(), o.isSignedIn());
    } catch (const APIError &e) {
        QCOMPARE(e.code(), outcome);
        QCOMPARE(e.status(), qint64(status == 200 ? 200 : status));
    }
}

// Empty answers take any 2xx body; a record answer must decode; failures keep the
// envelope's status, code, message and details.
void endpoints::answers()
{
    auto transport = std::make_shared<RecordingTransport>();
    const APIClient api(QUrl(QStringLiteral("https://api.lurra.app")), QStringLiteral("mac/1.0"), nullptr, transport);

    transport->reply(204);
    run(api.deleteSave(QStringLiteral("s1")));
    transport->reply(200, "<html>fine</html>");
    run(api.deleteSave(QStringLiteral("s1")));
    transport->reply(204);
    run(api.emailStart(QStringLiteral("a@b.c")));

    transport->reply(200, R"({"id":"s1"})");
    auto error = failure(api.save(QStringLiteral("s1")));
    QVERIFY(error);
    QCOMPARE(error->status(), 200);
    QCOMPARE(error->code(), QStringLiteral("DECODE"));

    transport->reply(404, R"({"error":{"code":"NOT_FOUND","message":"No save","details":{"id":"s1"}}})");
    error = failure(api.save(QStringLiteral("s1")));
    QVERIFY(error);
    QCOMPARE(*error,
             APIError(404, QStringLiteral("NOT_FOUND"), QStringLiteral("No save"),
                      APIError::Details{{QStringLiteral("id"), JSONValue(QStringLiteral("s1"))}}));

    transport->reply(200, R"({"items":[]})");
    error = failure(api.prepick(QStringLiteral("x")));
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("DECODE"));

    transport->reply(200, R"({"openedAt":"Monday"})");
    error = failure(api.digestOpened());
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("DECODE"));

    transport->reply(409, R"({"error":{"code":"CONFLICT","message":"Reading","details":{"captureJobId":"job-9"}}})");
    error = failure(api.refreshSave(QStringLiteral("s1")));
    QVERIFY(error);
    QCOMPARE(error->status(), 409);
    QCOMPARE(error->details()->value(QStringLiteral("captureJobId")), JSONValue(QStringLiteral("job-9")));
}

// An identifier is one path segment whatever it holds; one that is empty, "." or
// ".." is refused before anything is sent.
void endpoints::identifiersStayOneSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("refused");
    QTest::newRow("traversal") << "x/../../me" << false;
    QTest::newRow("query mark") << "a?b" << false;
    QTest::newRow("fragment") << "a#b" << false;
    QTest::newRow("escaped slash") << "a%2Fb" << false;
    QTest::newRow("backslash") << "a\\..\\b" << false;
    QTest::newRow("parent") << ".." << true;
    QTest::newRow("current") << "." << true;
    QTest::newRow("empty") << "" << true;
}
void endpoints::identifiersStayOneSegment()
{
    QFETCH(QString, id);
    QFETCH(bool, refused);

    using Operation = std::function<QCoro::Task<>(const APIClient &)>;
    struct Probe
    {
        Operation run;
        QStringList before; // the segments in front of the identifier
        QStringList after; // the segments after it
    };
    const QList<Probe> probes{
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.save(id); }, {"v1", "saves"}, {}},
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.deleteSave(id); }, {"v1", "saves"}, {}},
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.outcome(id, std::nullopt); },
         {"v1", "saves"},
         {"outcome"}},
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.captureStatus(id); }, {"v1", "capture"}, {}},
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.deleteProject(id); }, {"v1", "projects"}, {}},
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.revokeInvite(id); }, {"v1", "projects"}, {"invite"}},
        {[id](const APIClient &a) -> QCoro::Task<> { co_await a.acceptInvite(id); }, {"v1", "invites"}, {"accept"}},
        {[id](const APIClient &a) -> QCoro::Task<> {
             auto answer = a.removeMember(QStringLiteral("p1"), id);
             co_await answer;
         },
         {"v1", "projects", "p1", "members"},
         {}},
    };
    for (const Probe &probe : probes) {
        auto transport = std::make_shared<RecordingTransport>();
        transport->otherwise = answer(500);
        const APIClient api(QUrl(QStringLiteral("https://api.lurra.app")), QStringLiteral("mac/1.0"), nullptr,
                            transport);
        const auto error = failure(probe.run(api));
        QVERIFY(error);
        if (refused) {
            QCOMPARE(error->code(), QStringLiteral("VALIDATION_FAILED"));
            QVERIFY(transport->sent.isEmpty());
            continue;
        }
        QCOMPARE(transport->sent.size(), 1);
        const QUrl &url = transport->sent[0].url;
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        const QStringList segments = url.path(QUrl::FullyEncoded).mid(1).split(QLatin1Char('/'));
        QCOMPARE(segments, probe.before + QStringList{QString::fromLatin1(QUrl::toPercentEncoding(id))} + probe.after);
        QCOMPARE(QUrl::fromPercentEncoding(segments[probe.before.size()].toLatin1()), id);
    }
}
