// The browser extension's message vocabulary: what is accepted, what is
// refused and how replies are written back.
#include "api/APIError.h"
#include "extensions/safari/SafariMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The bytes are compact UTF-8 JSON. The captureId rows use this a second time, turned into a
// string, to make a body that is JSON text inside the outer message.
QByteArray object(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Builds an api message with no body key. The default client is one the checks accept, so a row
// that leaves it out tests its method and path alone. captureId() needs a body and builds its own
// object.
QByteArray api(const QString &method, const QString &path, const QString &client = QStringLiteral("safari/1.0"))
{
    return object({{"kind", "api"}, {"method", method}, {"path", path}, {"client", client}});
}

// Comparing parsed objects keeps the tests free of key order and spacing. A reply that is not a
// JSON object becomes an empty one here, and then fails against any expected object that has keys.
QJsonObject replyJson(const SafariReply &reply)
{
    return reply.json().toJson().toObject();
}

} // namespace

// Qt Test runs each slot once per row of the slot that shares its name with _data added, and slots
// without one run once. The rows hold plain input and expected values, so a new case usually needs
// just a new row.
class TestSafariMessage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kinds_data();
    void kinds();
    void routes_data();
    void routes();
    void requestFields();
    void query_data();
    void query();
    void captureId_data();
    void captureId();
    void replies();
    void errorReplies();
};

void TestSafariMessage::kinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // session | open | refused400 | openFalse | notAllowed

    QTest::newRow("session with extra keys") << object({{"kind", "session"}, {"extra", 1}}) << "session";
    // Kinds are matched exactly, unlike the scheme of an open message, where LURRA is as good as
    // lurra.
    QTest::newRow("kind in other case") << object({{"kind", "Session"}}) << "refused400";
    QTest::newRow("no kind") << object({{"url", "lurra://save/x"}}) << "refused400";
    QTest::newRow("kind not a string") << object({{"kind", 3}}) << "refused400";
    QTest::newRow("unknown kind") << object({{"kind", "close"}}) << "refused400";
    QTest::newRow("array") << QByteArray("[1,2]") << "refused400";
    QTest::newRow("not json") << QByteArray("{kind:") << "refused400";
    // Written by hand because a QJsonObject holds Unicode text and could not produce these invalid
    // bytes.
    QTest::newRow("not utf-8") << QByteArray("{\"kind\":\"\xff\xfe\"}") << "refused400";
    QTest::newRow("open lurra") << object({{"kind", "open"}, {"url", "lurra://save/abc"}}) << "open";
    QTest::newRow("open LURRA capitals") << object({{"kind", "open"}, {"url", "LURRA://library"}}) << "open";
    // From here on the kind is good and the url is not. The answer is then {"ok": false} and not a
    // 400, even when the url is missing or is a number.
    QTest::newRow("open https") << object({{"kind", "open"}, {"url", "https://example.com"}}) << "openFalse";
    QTest::newRow("open file") << object({{"kind", "open"}, {"url", "file:///etc/passwd"}}) << "openFalse";
    QTest::newRow("open not a url") << object({{"kind", "open"}, {"url", "::::"}}) << "openFalse";
    QTest::newRow("open no url") << object({{"kind", "open"}}) << "openFalse";
    QTest::newRow("open url number") << object({{"kind", "open"}, {"url", 5}}) << "openFalse";
    // Path and client would both pass with GET, so the method alone causes this refusal.
    QTest::newRow("api bad method") << api("PUT", "/v1/projects") << "notAllowed";
}

void TestSafariMessage::kinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The braces matter: with round brackets this line would declare a function taking a parameter
    // called bytes, not a message.
    const SafariMessage message{std::optional<QByteArray>(bytes)};
    const auto &v = message.value();
    if (expected == "session") {
        QVERIFY(std::holds_alternative<SafariMessage::Session>(v));
    } else if (expected == "open") {
        QVERIFY(std::holds_alternative<SafariMessage::Open>(v));
    } else {
        QVERIFY(std::holds_alternative<SafariMessage::Refused>(v));
        const SafariReply &reply = std::get<SafariMessage::Refused>(v).reply;
        if (expected == "openFalse") {
            // The whole object is compared, so an extra key in the reply would fail the row.
            QCOMPARE(replyJson(reply), QJsonObject({{"ok", false}}));
        } else if (expected == "notAllowed") {
            QCOMPARE(reply, SafariReply::notAllowed());
        } else {
            // Every label not tested above ends up here, so a misspelt one in the table demands a
            // 400. The body is checked for its code alone, leaving the message text free to
            // change.
            QCOMPARE(reply.api()->status, 400);
            const QJsonObject body = QJsonDocument::fromJson(*reply.api()->body).object();
            QCOMPARE(body["error"].toObject()["code"].toString(), QStringLiteral("VALIDATION_FAILED"));
        }
    }
    // A message that could not be supplied at all is refused too. This does not depend on the row
    // and simply runs again with each.
    QVERIFY(std::holds_alternative<SafariMessage::Refused>(SafariMessage(std::nullopt).value()));
}

void TestSafariMessage::routes_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("client");
    // An int rather than the route type, so that -1 can share the column with real routes.
    QTest::addColumn<int>("route"); // -1: refused

    const QString ok = QStringLiteral("safari/1.2.3");
    // The longest id that is accepted. The next row but one adds a single character to it and is
    // refused.
    const QString id64(64, QLatin1Char('a'));
    // Covers two things at once: the method may be in lower case, and an id may mix letters,
    // digits, underscore and hyphen.
    QTest::newRow("patch lower case") << "patch"
                                      << "/v1/saves/abc_12-Z" << ok << int(SafariRoute::EditSave);
    QTest::newRow("delete save") << "DELETE"
                                 << "/v1/saves/abc" << ok << int(SafariRoute::DeleteSave);
    QTest::newRow("capture") << "POST"
                             << "/v1/capture" << ok << int(SafariRoute::Capture);
    QTest::newRow("capture image") << "post"
                                   << "/v1/capture/image" << ok << int(SafariRoute::CaptureImage);
    // Shares its prefix with the image route above. The method and the last segment together
    // decide: POST with image is an upload route, GET with job-1 asks for a status.
    QTest::newRow("capture status") << "GET"
                                    << "/v1/capture/job-1" << ok << int(SafariRoute::CaptureStatus);
    // The query takes no part in matching the route; requestFields() and query() check where it
    // goes.
    QTest::newRow("projects with query") << "GET"
                                         << "/v1/projects?limit=5" << ok << int(SafariRoute::Projects);
    QTest::newRow("64-char id") << "PATCH"
                                << "/v1/saves/" + id64 << ok << int(SafariRoute::EditSave);
    QTest::newRow("65-char id") << "PATCH"
                                << "/v1/saves/" + id64 + "a" << ok << -1;
    QTest::newRow("two segments") << "PATCH"
                                  << "/v1/saves/abc/def" << ok << -1;
    QTest::newRow("trailing slash") << "PATCH"
                                    << "/v1/saves/" << ok << -1;
    QTest::newRow("doubled slash inside") << "PATCH"
                                          << "/v1/saves//abc" << ok << -1;
    QTest::newRow("doubled slash first") << "PATCH"
                                         << "//v1/saves/abc" << ok << -1;
    // Ends in a path that would be accepted by itself, so this shows that a scheme and host in
    // front are not stripped off.
    QTest::newRow("full address") << "PATCH"
                                  << "https://evil.example/v1/saves/abc" << ok << -1;
    QTest::newRow("no leading slash") << "GET"
                                      << "v1/projects" << ok << -1;
    QTest::newRow("post projects") << "POST"
                                   << "/v1/projects" << ok << -1;
    QTest::newRow("me") << "GET"
                        << "/v1/me" << ok << -1;
    // Decoded, a%2Fb would be a/b and so two segments. The encoded form has to be refused as the
    // plain one is, and the same goes for the dots below.
    QTest::newRow("encoded slash in id") << "PATCH"
                                         << "/v1/saves/a%2Fb" << ok << -1;
    QTest::newRow("dot dot") << "PATCH"
                             << "/v1/saves/.." << ok << -1;
    QTest::newRow("encoded dot dot") << "GET"
                                     << "/v1/capture/%2E%2E" << ok << -1;
    // What follows the prefix must be 1 to 24 characters long: none is refused here, 24 pass and
    // 25 are refused in the next two rows.
    QTest::newRow("client bare prefix") << "GET"
                                        << "/v1/projects"
                                        << "safari/" << -1;
    QTest::newRow("client 24") << "GET"
                               << "/v1/projects"
                               << "safari/" + QString(24, 'x') << int(SafariRoute::Projects);
    QTest::newRow("client 25") << "GET"
                               << "/v1/projects"
                               << "safari/" + QString(25, 'x') << -1;
    QTest::newRow("client blank") << "GET"
                                  << "/v1/projects"
                                  << "safari/a b" << -1;
    QTest::newRow("client slash") << "GET"
                                  << "/v1/projects"
                                  << "safari/a/b" << -1;
    QTest::newRow("client non-ascii") << "GET"
                                      << "/v1/projects" << QString::fromUtf8("safari/é") << -1;
    // The line break is at the very end, so a check that trimmed the text first would wrongly see
    // safari/a and accept it.
    QTest::newRow("client crlf") << "GET"
                                 << "/v1/projects"
                                 << "safari/a\r\n"
                                 << -1;
    QTest::newRow("client other prefix") << "GET"
                                         << "/v1/projects"
                                         << "mac/1.0" << -1;
}

void TestSafariMessage::routes()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, client);
    QFETCH(int, route);
    const SafariMessage message{std::optional<QByteArray>(api(method, path, client))};
    if (route < 0) {
        QVERIFY(std::holds_alternative<SafariMessage::Refused>(message.value()));
        // A bad method, path or client all give this same reply, so the sender is not told which
        // of them was at fault.
        QCOMPARE(std::get<SafariMessage::Refused>(message.value()).reply, SafariReply::notAllowed());
    } else {
        QVERIFY(std::holds_alternative<SafariMessage::Api>(message.value()));
        QCOMPARE(int(std::get<SafariMessage::Api>(message.value()).request.route.value()), route);
    }
}

void TestSafariMessage::requestFields()
{
    const SafariMessage message{std::optional<QByteArray>(api("GET", "/v1/projects?limit=5"))};
    // The reference points into message, which therefore has to stay alive as a named local for as
    // long as r is used. std::get throws if the message was refused, which fails the test.
    const SafariRequest &r = std::get<SafariMessage::Api>(message.value()).request;
    // The leading slash and the query are gone from the path. query() passes it on in this form to
    // APIPath.
    QCOMPARE(r.path, QStringLiteral("v1/projects"));
    // The outer brackets are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(r.query, (QList<QueryItem>{{"limit", QStringLiteral("5")}}));
    QCOMPARE(r.client, QStringLiteral("safari/1.0"));
    QVERIFY(!r.body);

    // Each route must be found again from its own raw value, so two routes sharing one would be
    // noticed here.
    for (const auto &route : SafariRoute::allCases())
        QCOMPARE(SafariRoute::fromRawValue(route.rawValue()), route);
    // The look-up is case sensitive, although routes() shows that a message may write its method
    // in lower case.
    QVERIFY(!SafariRoute::fromRawValue(u"post v1/capture"));
}

void TestSafariMessage::query_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<QueryItem>>("expected");
    QTest::addColumn<QString>("forwarded"); // the query of the call made with them

    // Takes an optional so that rows can tell "flag" (no value) from "flag=" (an empty value). The
    // two must stay apart, since each is forwarded as it came.
    const auto item = [](const char *name, std::optional<QString> value) {
        return QueryItem{QString::fromUtf8(name), value};
    };
    QTest::newRow("none") << "/v1/projects" << QList<QueryItem>{} << "";
    QTest::newRow("empty query") << "/v1/projects?" << QList<QueryItem>{} << "";
    QTest::newRow("item without a value")
        << "/v1/projects?flag" << QList<QueryItem>{item("flag", std::nullopt)} << "flag";
    QTest::newRow("item with an empty value")
        << "/v1/projects?flag=" << QList<QueryItem>{item("flag", u""_s)} << "flag=";
    QTest::newRow("mixed, in order") << "/v1/projects?limit=5&flag&cursor=a%20b"
                                     << QList<QueryItem>{item("limit", u"5"_s), item("flag", std::nullopt),
                                                         item("cursor", u"a b"_s)}
                                     << "limit=5&flag&cursor=a%20b";
    // The item is split at its first equals sign, giving q and a=b. The second sign is then
    // encoded on the way out, so the forwarded text differs from the input but means the same.
    QTest::newRow("equals inside a value")
        << "/v1/projects?q=a=b" << QList<QueryItem>{item("q", u"a=b"_s)} << "q=a%3Db";
    // Splitting has to come before decoding. Decoded first, this would read a&b=c=d and turn into
    // two items, a and b.
    QTest::newRow("encoded separators") << "/v1/projects?a%26b=c%3Dd" << QList<QueryItem>{item("a&b", u"c=d"_s)}
                                        << "a%26b=c%3Dd";
}

void TestSafariMessage::query()
{
    QFETCH(QString, path);
    QFETCH(QList<QueryItem>, expected);
    QFETCH(QString, forwarded);
    const SafariMessage message{std::optional<QByteArray>(api("GET", path))};
    QVERIFY(std::holds_alternative<SafariMessage::Api>(message.value()));
    const SafariRequest &r = std::get<SafariMessage::Api>(message.value()).request;
    QCOMPARE(r.query, expected);
    // Made just to build an address from the parsed parts; no request is sent.
    const APIClient client(QUrl(u"https://api.example.com"_s), u"safari/1"_s, nullptr, nullptr);
    // The default form of query() would decode %20 to a space and hide whether the encoding is
    // right.
    QCOMPARE(client.url(APIPath(r.path), r.query).query(QUrl::FullyEncoded), forwarded);
}

void TestSafariMessage::captureId_data()
{
    QTest::addColumn<QString>("path");
    // A QJsonValue, not a string, so that one row can send an object as the body.
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("expected"); // empty: absent

    const QString uuid = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    QTest::newRow("upper") << "/v1/capture" << QJsonValue(QString::fromUtf8(object({{"clientId", uuid}}))) << uuid;
    // The id comes back in the letter case it was sent in, not normalised.
    QTest::newRow("lower, image") << "/v1/capture/image"
                                  << QJsonValue(QString::fromUtf8(object({{"clientId", uuid.toLower()}})))
                                  << uuid.toLower();
    // The nil id and the all-f one below count as valid: the shape is checked, not the version or
    // variant digits.
    QTest::newRow("nil") << "/v1/capture"
                         << QJsonValue(
                                QString::fromUtf8(object({{"clientId", "00000000-0000-0000-0000-000000000000"}})))
                         << "00000000-0000-0000-0000-000000000000";
    QTest::newRow("all f, mixed case") << "/v1/capture"
                                       << QJsonValue(QString::fromUtf8(
                                              object({{"clientId", "FFFFFFFF-ffff-FFFF-ffff-FFFFFFFFFFFF"}})))
                                       << "FFFFFFFF-ffff-FFFF-ffff-FFFFFFFFFFFF";
    // Still 36 characters, but the first hyphen comes after nine digits instead of eight, so a
    // check of length and characters alone would miss it.
    QTest::newRow("hyphen misplaced") << "/v1/capture"
                                      << QJsonValue(QString::fromUtf8(
                                             object({{"clientId", "3F2504E04-F89-11D3-9A0C-0305E82C3301"}})))
                                      << QString();
    QTest::newRow("not hex") << "/v1/capture"
                             << QJsonValue(
                                    QString::fromUtf8(object({{"clientId", "3F2504E0-4F89-11D3-9A0C-0305E82C330G"}})))
                             << QString();
    // QUuid would parse the braced form, so that parser alone is not a strict enough check.
    QTest::newRow("braced") << "/v1/capture" << QJsonValue(QString::fromUtf8(object({{"clientId", "{" + uuid + "}"}})))
                            << QString();
    QTest::newRow("word") << "/v1/capture" << QJsonValue(QString::fromUtf8(object({{"clientId", "hello"}})))
                          << QString();
    QTest::newRow("missing") << "/v1/capture" << QJsonValue(QString::fromUtf8(object({{"url", "https://x"}})))
                             << QString();
    QTest::newRow("body not a string") << "/v1/capture" << QJsonValue(QJsonObject{{"clientId", uuid}}) << QString();
    QTest::newRow("body not json") << "/v1/capture" << QJsonValue("nope") << QString();
}

void TestSafariMessage::captureId()
{
    QFETCH(QString, path);
    QFETCH(QJsonValue, body);
    QFETCH(QString, expected);
    QJsonObject m{{"kind", "api"}, {"method", "POST"}, {"path", path}, {"client", "safari/1"}, {"body", body}};
    const SafariMessage message{std::optional<QByteArray>(object(m))};
    const SafariRequest &r = std::get<SafariMessage::Api>(message.value()).request;
    // A bad or missing id does not refuse the message: std::get above still finds an Api request,
    // and just the id is absent.
    QCOMPARE(r.captureId().value_or(QString()), expected);
    // A body that is not a string is dropped, leaving the request as if it had none.
    if (!body.isString())
        QVERIFY(!r.body);
}

void TestSafariMessage::replies()
{
    QCOMPARE(replyJson(SafariReply::session(std::nullopt)), QJsonObject({{"signedIn", false}}));

    const SafariReply empty(SafariReply::Api{204, QByteArray(), std::nullopt});
    // With no bytes and no content type, both the headers and body keys are left out rather than
    // sent empty.
    QCOMPARE(replyJson(empty), QJsonObject({{"status", 204}}));

    // The body travels as text inside the reply, even when it is JSON itself, and the content type
    // becomes a header with a lower-case name.
    const SafariReply withBody(SafariReply::Api{200, QByteArray("{\"a\":1}"), QStringLiteral("application/json")});
    QCOMPARE(
        replyJson(withBody),
        QJsonObject(
            {{"status", 200}, {"headers", QJsonObject{{"content-type", "application/json"}}}, {"body", "{\"a\":1}"}}));

    // A lone 0xff is not valid UTF-8. It becomes one replacement character, and the reply is still
    // written.
    const SafariReply badUtf8(SafariReply::Api{200, QByteArray("\xff"), std::nullopt});
    QCOMPARE(replyJson(badUtf8)["body"].toString(), QString(QChar::ReplacementCharacter));
}

void TestSafariMessage::errorReplies()
{
    // An error with no answer from a server still gets a status and a JSON body, in the same error
    // shape as the 404 below.
    const SafariReply network(APIError::networkFailure());
    QCOMPARE(network.api()->status, 503);
    QJsonObject error = QJsonDocument::fromJson(*network.api()->body).object()["error"].toObject();
    QCOMPARE(error["code"].toString(), QStringLiteral("NETWORK"));
    // The key is missing altogether when the error carries no details, not present and empty.
    QVERIFY(!error.contains("details"));

    const SafariReply notFound(
        APIError(404, "NOT_FOUND", "Not here", APIError::Details{{"id", JSONValue::fromJson(QJsonValue("x"))}}));
    QCOMPARE(notFound.api()->status, 404);
    error = QJsonDocument::fromJson(*notFound.api()->body).object()["error"].toObject();
    QCOMPARE(error["message"].toString(), QStringLiteral("Not here"));
    QCOMPARE(error["details"].toObject()["id"].toString(), QStringLiteral("x"));

    // Signed out is a reply with a status of its own, distinct from the signedIn false that
    // answers a session message.
    QCOMPARE(SafariReply::signedOut().api()->status, 401);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSafariMessage)
#include "tst_safari_message.moc"
