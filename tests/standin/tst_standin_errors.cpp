// Bad input: every refusal is the error envelope, and nothing changes.
#include "StandIn.h"

#include <QJsonArray>
#include <QtTest>

using namespace standin;

class StandinErrorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the class, unlike init(), so the rows share its accounts and ids.
    void initTestCase();
    void cleanupTestCase();
    void badInputIsRefusedAndChangesNothing_data();
    void badInputIsRefusedAndChangesNothing();
    void missingOrBadTokens_data();
    void missingOrBadTokens();
    void malformedRequestsDoNotStopTheService();

private:
    // Reads over HTTP as the two accounts, so it sees just what the service would show them.
    QByteArray snapshot();
    QString expand(QString text) const;

    std::unique_ptr<Process> m_standin;
    std::unique_ptr<Http> m_http;
    // The account that sends the requests; m_other merely owns things it must not reach.
    AuthResponse m_me;
    AuthResponse m_other;
    // Maps a placeholder name such as "save" or "foreignSave" to the id the service gave out.
    QHash<QString, QString> m_ids;
};

void StandinErrorsTest::initTestCase()
{
    // Five read polls keep a job processing for several looks, which is why the setup below reads
    // each one to its end.
    m_standin = std::make_unique<Process>(QStringList{QStringLiteral("--read-polls"), QStringLiteral("5")});
    QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
    m_http = std::make_unique<Http>(m_standin->origin());
    m_me = m_standin->signIn(QStringLiteral("me@example.com"));
    m_other = m_standin->signIn(QStringLiteral("other@example.com"));
    // The flag picks the key: false stores "save", "job" and "project", true stores the same three
    // with the "foreign" prefix.
    for (const auto &[account, foreign] : {std::pair{&m_me, false}, {&m_other, true}}) {
        const QJsonObject capture = captureLink(*m_http, *account, QStringLiteral("https://example.com/x"));
        const QString project = m_http
                                    ->post(QStringLiteral("v1/projects"),
                                           {{QStringLiteral("name"), QStringLiteral("P")},
                                            {QStringLiteral("tone"), QStringLiteral("sage")}},
                                           account->accessToken)
                                    .value(QStringLiteral("id"))
                                    .toString();
        m_ids.insert(foreign ? QStringLiteral("foreignSave") : QStringLiteral("save"),
                     capture[QStringLiteral("save")][QStringLiteral("id")].toString());
        m_ids.insert(foreign ? QStringLiteral("foreignJob") : QStringLiteral("job"),
                     capture.value(QStringLiteral("captureJobId")).toString());
        m_ids.insert(foreign ? QStringLiteral("foreignProject") : QStringLiteral("project"), project);
        // The save read to its end (each look at the job as its owner reads
        // on): no request of a row can change it by reading on.
        const QString job = QStringLiteral("v1/capture/") + capture.value(QStringLiteral("captureJobId")).toString();
        QString status;
        // An empty status counts as not finished, which gets the loop started. The bound of ten
        // looks lies above the five polls set for the process, and turns a job that never ends
        // into a failed check instead of a hang.
        for (int look = 0; look < 10 && (status.isEmpty() || status == QStringLiteral("processing")); ++look)
            status = m_http->get(job, account->accessToken).object().value(QStringLiteral("status")).toString();
        QVERIFY2(!status.isEmpty() && status != QStringLiteral("processing"), qPrintable(status));
    }
    // Three keys for each of two accounts.
    QCOMPARE(m_ids.size(), 6);
}

void StandinErrorsTest::cleanupTestCase()
{
    // The HTTP client goes first, so it does not outlive the process it talks to.
    m_http.reset();
    m_standin.reset();
}

// Works on its own copy of the text. A name without an entry in the table stays as it is, and so
// do the braces of the JSON around it.
QString StandinErrorsTest::expand(QString text) const
{
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return text;
}

// What both accounts can read; equal before and after a refused request.
QByteArray StandinErrorsTest::snapshot()
{
    // Joins six response bodies, three for each account. They are compared byte for byte, so the
    // state must be at rest: a save still being read could differ between two snapshots with no
    // request to blame.
    QByteArray all;
    for (const AuthResponse *account : {&m_me, &m_other})
        for (const char *path : {"v1/saves?limit=50", "v1/projects", "v1/me"})
            all += m_http->get(QLatin1String(path), account->accessToken).body + '\n';
    return all;
}

void StandinErrorsTest::badInputIsRefusedAndChangesNothing_data()
{
    // The column types must match the values streamed in by each row and the types fetched by the
    // test; QtTest checks this at run time.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body"); // "-" sends none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("field");

    const QString invalid = QStringLiteral("VALIDATION_FAILED");
    const QString missing = QStringLiteral("NOT_FOUND");
    // Turns plain literals into the column types, so that a row stays readable. An empty field
    // name means that the error should point at no input.
    const auto row = [&](const char *name, const char *method, const char *path, const char *body, int status,
                         const QString &code, const char *field) {
        QTest::newRow(name) << QByteArray(method) << QString::fromLatin1(path) << QByteArray(body) << status << code
                            << QString::fromLatin1(field);
    };
    // Missing or malformed bodies
    row("capture without body", "POST", "v1/capture", "-", 400, invalid, "body");
    // Cut off after the colon, so parsing fails. The next row parses well but is not an object;
    // both are reported against "body" and not against a field.
    row("capture malformed JSON", "POST", "v1/capture", "{\"url\": ", 400, invalid, "body");
    row("capture body is a list", "POST", "v1/capture", "[1]", 400, invalid, "body");
    row("patch without body", "PATCH", "v1/saves/{save}", "-", 400, invalid, "body");
    row("verify without body", "POST", "v1/auth/email/verify", "-", 400, invalid, "body");
    // Wrong types and values
    row("capture url is a number", "POST", "v1/capture", R"({"url": 5, "clientId": "c"})", 400, invalid, "url");
    row("capture url not a web link", "POST", "v1/capture", R"({"url": "ftp://x.org/a", "clientId": "c"})", 400,
        invalid, "url");
    row("capture without clientId", "POST", "v1/capture", R"({"url": "https://a.org"})", 400, invalid, "clientId");
    row("capture unknown intent", "POST", "v1/capture",
        R"({"url": "https://a.org", "clientId": "c", "intent": "Later"})", 400, invalid, "intent");
    row("capture hints not an object", "POST", "v1/capture",
        R"({"url": "https://a.org", "clientId": "c", "hints": "x"})", 400, invalid, "hints");
    row("picture without picture", "POST", "v1/capture/image", R"({"clientId": "c"})", 400, invalid, "image");
    row("picture not Base64", "POST", "v1/capture/image",
        R"({"clientId": "c", "image": {"data": "***", "mimeType": "image/png", "width": 1, "height": 1}})", 400,
        invalid, "image.data");
    // From here the picture data is well-formed Base64, so the one remaining mistake decides the
    // answer. The field is given as a dotted path into the body.
    row("picture of another type", "POST", "v1/capture/image",
        R"({"clientId": "c", "image": {"data": "aGk=", "mimeType": "text/html", "width": 1, "height": 1}})", 400,
        invalid, "image.mimeType");
    row("picture width a fraction", "POST", "v1/capture/image",
        R"({"clientId": "c", "image": {"data": "aGk=", "mimeType": "image/png", "width": 1.5, "height": 1}})", 400,
        invalid, "image.width");
    row("why a number", "PATCH", "v1/saves/{save}", R"({"why": 3})", 400, invalid, "why");
    row("tags not a list", "PATCH", "v1/saves/{save}", R"({"tags": "a,b"})", 400, invalid, "tags");
    // Two spaces count as empty. The reason beside the title is valid, and the snapshot shows that
    // it is not stored: one bad field stops the whole patch.
    row("empty title", "PATCH", "v1/saves/{save}", R"({"title": "  ", "why": "kept?"})", 400, invalid, "title");
    row("outcome maybe", "POST", "v1/saves/{save}/outcome", R"({"outcome": "maybe"})", 400, invalid, "outcome");
    // An empty object is a body, unlike "-", so the complaint is about the missing field.
    row("outcome missing", "POST", "v1/saves/{save}/outcome", "{}", 400, invalid, "outcome");
    // The placeholder becomes a real id of the sender, leaving the missing list as the mistake.
    row("move ids not a list", "POST", "v1/saves/move", R"({"ids": "{save}", "projectId": null})", 400, invalid, "ids");
    row("project without name", "POST", "v1/projects", R"({"tone": "sage"})", 400, invalid, "name");
    row("project tone unknown", "POST", "v1/projects", R"({"name": "N", "tone": "purple"})", 400, invalid, "tone");
    row("project due not a day", "POST", "v1/projects", R"({"name": "N", "tone": "sage", "dueAt": "soon"})", 400,
        invalid, "dueAt");
    // The new name is acceptable by itself and must still not be applied, as with the title above.
    row("time zone unknown", "PATCH", "v1/me", R"({"name": "New", "timezone": "Mars/Base"})", 400, invalid, "timezone");
    row("digest hour 25", "PATCH", "v1/me", R"({"prefs": {"digestHour": 25}})", 400, invalid, "prefs.digestHour");
    row("appearance a number", "PATCH", "v1/me", R"({"appearance": 1})", 400, invalid, "appearance");
    row("notify not a bool", "PATCH", "v1/me", R"({"prefs": {"notify": {"email": "yes"}}})", 400, invalid,
        "prefs.notify.email");
    // Zero is refused rather than read as "no limit" or replaced by a default.
    row("limit zero", "GET", "v1/saves?limit=0", "-", 400, invalid, "limit");
    row("cursor not ours", "GET", "v1/saves?cursor=abc", "-", 400, invalid, "cursor");
    row("unsorted maybe", "GET", "v1/saves?unsorted=maybe", "-", 400, invalid, "unsorted");
    row("search without q", "GET", "v1/search?limit=5", "-", 400, invalid, "q");
    row("today days a word", "GET", "v1/me/today?days=week", "-", 400, invalid, "days");
    row("e-mail not an address", "POST", "v1/auth/email/start", R"({"email": "not-an-address"})", 400, invalid,
        "email");
    // The code is made up as well, but the error names deviceId: the form of the request is judged
    // before the code.
    row("verify without device", "POST", "v1/auth/email/verify", R"({"email": "me@example.com", "code": "1"})", 400,
        invalid, "deviceId");
    // Unknown and foreign identifiers
    row("unknown save", "GET", "v1/saves/s000", "-", 404, missing, "");
    // The same answer as for an id that does not exist, so the sender cannot tell that someone
    // else has such a save.
    row("foreign save", "GET", "v1/saves/{foreignSave}", "-", 404, missing, "");
    row("patch foreign save", "PATCH", "v1/saves/{foreignSave}", R"({"why": "mine now"})", 404, missing, "");
    row("delete foreign save", "DELETE", "v1/saves/{foreignSave}", "-", 404, missing, "");
    row("outcome of foreign save", "POST", "v1/saves/{foreignSave}/outcome", R"({"outcome": "yes"})", 404, missing, "");
    row("re-read foreign save", "POST", "v1/saves/{foreignSave}/refresh", "-", 404, missing, "");
    // The sender's own save comes first in the list. It must not be moved before the foreign one
    // is noticed, and the snapshot would show it in the project if it were.
    row("move a foreign save along", "POST", "v1/saves/move",
        R"({"ids": ["{save}", "{foreignSave}"], "projectId": "{project}"})", 404, missing, "");
    row("move into a foreign project", "POST", "v1/saves/move",
        R"({"ids": ["{save}"], "projectId": "{foreignProject}"})", 404, missing, "");
    row("capture into a foreign project", "POST", "v1/capture",
        R"({"url": "https://a.org", "clientId": "c", "projectId": "{foreignProject}"})", 404, missing, "");
    row("patch into a foreign project", "PATCH", "v1/saves/{save}", R"({"projectId": "{foreignProject}"})", 404,
        missing, "");
    // The other fields are valid, so the snapshot also proves that no project was created before
    // the save was looked up.
    row("new project with a foreign save", "POST", "v1/projects",
        R"({"name": "N", "tone": "sage", "saveIds": ["{foreignSave}"]})", 404, missing, "");
    row("foreign capture job", "GET", "v1/capture/{foreignJob}", "-", 404, missing, "");
    row("foreign project", "GET", "v1/projects/{foreignProject}", "-", 404, missing, "");
    row("rename foreign project", "PATCH", "v1/projects/{foreignProject}", R"({"name": "Mine"})", 404, missing, "");
    row("invite to foreign project", "POST", "v1/projects/{foreignProject}/invite", "-", 404, missing, "");
    row("list of a foreign project", "GET", "v1/saves?projectId={foreignProject}", "-", 404, missing, "");
    row("unknown invite", "GET", "v1/invites/abcdefgh", "-", 404, missing, "");
    // The project belongs to the sender, which leaves the member as the unknown part.
    row("unknown member", "DELETE", "v1/projects/{project}/members/u000", "-", 404, missing, "");
    row("unknown route", "GET", "v1/nothing/here", "-", 404, missing, "");
    // A known path with an unsupported method gets the same 404 as an unknown route.
    row("wrong method", "PUT", "v1/saves", "-", 404, missing, "");
    // The trailing slash is not taken for the list of saves.
    row("empty identifier", "GET", "v1/saves/", "-", 404, missing, "");
    // Refused sign-ins
    row("refresh with a made-up token", "POST", "v1/auth/refresh", R"({"refreshToken": "nope", "deviceId": "d"})", 401,
        QStringLiteral("UNAUTHENTICATED"), "");
    // The form is complete, device included, so it is the token itself that is refused, with 401
    // rather than 400.
    row("verify a made-up link", "POST", "v1/auth/email/verify", R"({"token": "nope", "deviceId": "d"})", 401,
        QStringLiteral("UNAUTHENTICATED"), "");
}

void StandinErrorsTest::badInputIsRefusedAndChangesNothing()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, field);
    const QByteArray before = snapshot();
    // Placeholders are filled in for both path and body, because rows use them in either. The lone
    // "-" becomes an empty body.
    const Answer a = m_http->send(
        method, expand(path), body == "-" ? QByteArray() : expand(QString::fromUtf8(body)).toUtf8(), m_me.accessToken);
    QCOMPARE(a.status, status);
    QCOMPARE(a.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(a.errorCode(), code);
    QCOMPARE(a.errorField(), field);
    // Covers the second account too, so a refused request that still touched foreign data would be
    // caught.
    QCOMPARE(snapshot(), before);
}

void StandinErrorsTest::missingOrBadTokens_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("token");
    for (const char *path : {"v1/me", "v1/saves", "v1/projects", "v1/search?q=a", "v1/digest/current"}) {
        // The empty string stands for sending no token. Five paths with two rows each and the two
        // rows below make twelve.
        QTest::addRow("%s without token", path) << QByteArray("GET") << QString::fromLatin1(path) << QString();
        QTest::addRow("%s with a made-up token", path) << QByteArray("GET") << QString::fromLatin1(path)
                                                       << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ4In0.c2ln");
    }
    // A genuine token of a live session, but of the wrong kind. If it were accepted, the account
    // would be gone and the snapshot would differ. The test puts in the real value for the
    // placeholder.
    QTest::newRow("delete account with refresh token")
        << QByteArray("DELETE") << QStringLiteral("v1/me") << QStringLiteral("{refresh}");
    QTest::newRow("capture with a broken token")
        << QByteArray("POST") << QStringLiteral("v1/capture") << QStringLiteral("a.b");
}

void StandinErrorsTest::missingOrBadTokens()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QString, token);
    token.replace(QStringLiteral("{refresh}"), m_me.refreshToken);
    const QByteArray before = snapshot();
    // An empty object would earn a 400 from the capture route with a valid token, so the expected
    // 401 shows that the token is judged before the body.
    const Answer a = m_http->send(method, path, method == "GET" ? QByteArray() : QByteArray("{}"), token);
    QCOMPARE(a.status, 401);
    QCOMPARE(a.errorCode(), QStringLiteral("UNAUTHENTICATED"));
    // Snapshots use the valid access tokens, so this also shows that the refused attempts did not
    // end the real sessions.
    QCOMPARE(snapshot(), before);
}

void StandinErrorsTest::malformedRequestsDoNotStopTheService()
{
    // Odd bodies and paths in a row; the service keeps answering.
    const QList<QByteArray> bodies
        = {QByteArray("\xff\xfe\x00", 3), "null", "\"text\"", "{\"url\": {\"a\": [1, 2]}}", QByteArray(200000, '[')};
    // The first body is built with an explicit length, since its last byte is zero and would
    // otherwise end it early. The last one opens 200000 lists and closes none, which must end in a
    // refusal and not in exhausted recursion. The ones between are JSON, but not a usable capture.
    for (const QByteArray &body : bodies)
        QCOMPARE(m_http->send("POST", QStringLiteral("v1/capture"), body, m_me.accessToken).status, 400);
    // "%2e%2e" is ".." and "%2F" is "/" in percent-encoding. Neither may lead to another resource.
    QCOMPARE(m_http->get(QStringLiteral("v1/saves/%2e%2e"), m_me.accessToken).status, 404);
    QCOMPARE(m_http->get(QStringLiteral("v1/invites/a%2Fb"), m_me.accessToken).status, 404);
    // An ordinary request last: the same process and session still work after everything above.
    QCOMPARE(m_http->get(QStringLiteral("v1/me"), m_me.accessToken).status, 200);
}

// The tests need an event loop and networking but no windows, so the main function without a GUI
// is enough.
QTEST_GUILESS_MAIN(StandinErrorsTest)
#include "tst_standin_errors.moc"
