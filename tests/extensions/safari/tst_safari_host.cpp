// lurra-safari started as a browser starts it: the caller on the command
// line, frames on standard input, replies read back from standard output,
// against a local stand-in of the service.
#include "TestPaths.h"
#include "StandIn.h"

#include "api/AuthResponse.h"
#include "auth/StoredSession.h"
#include "extensions/safari/NativeMessaging.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <cstring>

using namespace nativemessaging;

namespace {

const QString firefoxId = QStringLiteral("extension@lurra.test");

// For well-formed messages only. The result of encodeFrame is dereferenced directly, so the
// message must be one it can encode.
QByteArray frame(const QJsonObject &o)
{
    return *encodeFrame(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Frames any bytes, bypassing the encoder, so that payloads which are not JSON can be sent. The
// header is the length as four bytes in the machine's own order: "[1,2,3]" is preceded by the
// number 7.
QByteArray rawFrame(const QByteArray &payload)
{
    QByteArray f(4, Qt::Uninitialized);
    const quint32 n = quint32(payload.size());
    std::memcpy(f.data(), &n, 4);
    return f + payload;
}

// An Undefined body leaves the key out altogether, which is how a request without a body is made.
// A body is passed as JSON text inside a string, not as a nested object.
QJsonObject apiMessage(const QString &method, const QString &path, const QJsonValue &body = QJsonValue::Undefined,
                       const QString &client = QStringLiteral("safari/2.0"))
{
    QJsonObject m{{"kind", "api"}, {"method", method}, {"path", path}, {"client", client}};
    if (!body.isUndefined())
        m.insert("body", body);
    return m;
}

// Returns text rather than an object because an api message carries its body as a string.
QString captureBody(const QString &url, const QString &clientId)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"url", url}, {"clientId", clientId}}).toJson(QJsonDocument::Compact));
}

// What one start of the host produced. If the program never started or had to be killed, exitCode
// stays at -1, so a test that expects 0 or 1 fails.
struct Run
{
    QList<QJsonObject> replies;
    int exitCode = -1;
    bool clean = true; // every byte of output was a whole frame
    QString diagnostics; // standard error
};

const QString builtHost = testpaths::build(QStringLiteral("src/extensions/safari/lurra-safari"));
const QString builtApiModule = testpaths::build(QStringLiteral("src/extensions/safari/lurra-safari-api.so"));

// Reply status and error code, read from an api reply.
int status(const QJsonObject &reply)
{
    // A missing or non-numeric status reads as 0, which matches none of the expected codes.
    return reply["status"].toInt();
}
// The body is itself JSON text and needs a second parse, down to error.code. A missing level gives
// an empty string instead of a crash.
QString errorCode(const QJsonObject &reply)
{
    return QJsonDocument::fromJson(reply["body"].toString().toUtf8()).object()["error"].toObject()["code"].toString();
}

} // namespace

class TestSafariHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusesUnknownCallers();
    void signedOut();
    void signedIn();
    void captures();
    void queuesCaptureWhileServiceIsDown();
    void refusedAccessTokenIsRepaired();
    void badInput_data();
    void badInput();
    void opener_data();
    void opener();
    void apiModuleWhereInstalled_data();
    void apiModuleWhereInstalled();
    void linksNoNetworkLibrary();

private:
    void writeOpener(const QString &body);
    Run run(const QByteArray &input, const QStringList &callerArgs = {});
    void writeInfo(const QUrl &origin);
    void signIn(bool spoilAccessToken = false);
    // Matches the XDG_DATA_HOME that run sets, so tests and host look at the same session.json and
    // outbox.
    QString storage() const { return m_dir->path() + "/data/Lurra"; }

    std::unique_ptr<QTemporaryDir> m_dir;
    // The program run starts. QtTest uses one object for all slots and init does not set this
    // again, so the copy chosen by apiModuleWhereInstalled stays in place for slots after it;
    // linksNoNetworkLibrary reads builtHost directly.
    QString m_host = builtHost;
    std::unique_ptr<standin::Process> m_standin;
    std::unique_ptr<standin::Http> m_http;
    // The account as the service issued it, filled by signIn. Its tokens are not updated when the
    // host refreshes its own, so tests can compare old with new.
    AuthResponse m_account;
};

// Runs before each slot and again before each data row, so no row sees another's session, outbox
// or opened links. No session is written here: a test is signed out until it calls signIn.
void TestSafariHost::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath("bin");
    QDir(m_dir->path()).mkpath("home");
    writeOpener(QString());

    m_standin = std::make_unique<standin::Process>();
    QVERIFY2(m_standin->started(), qPrintable(m_standin->error()));
    m_http = std::make_unique<standin::Http>(m_standin->origin());
    writeInfo(m_standin->origin());
}

// xdg-open stand-in: records what it was asked to open, then runs `body`.
void TestSafariHost::writeOpener(const QString &body)
{
    // Truncate lets a test replace the script that init wrote.
    QFile opener(m_dir->path() + "/bin/xdg-open");
    QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The arguments are appended before body runs, one per line, so the link is on record even
    // when body fails or kills the shell. Passing both values in one arg call keeps a percent
    // marker inside body from being substituted.
    opener.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1/opened.txt'\n%2\n").arg(m_dir->path(), body).toUtf8());
    // Flushes the script and gives up the write handle; Linux can refuse to execute a file that is
    // still open for writing.
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestSafariHost::cleanup()
{
    // The client goes before the service it talks to, and the folder last, since removing it
    // deletes everything the test wrote.
    m_http.reset();
    m_standin.reset();
    m_dir.reset();
}

// Gives the host its service origin and the two extension ids it accepts as callers. The file is
// closed, and so flushed, when info goes out of scope.
void TestSafariHost::writeInfo(const QUrl &origin)
{
    QFile info(m_dir->path() + "/info.json");
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write(QJsonDocument(QJsonObject{{"LurraAPIOrigin", origin.toString()},
                                         {"LurraFirefoxExtensionID", firefoxId},
                                         {"LurraChromiumExtensionID", "abcdefghijklmnopabcdefghijklmnop"}})
                   .toJson());
}

void TestSafariHost::signIn(bool spoilAccessToken)
{
    m_account = m_standin->signIn(QStringLiteral("ada@example.com"));
    StoredSession session = StoredSession::from(m_account);
    // Only the access token is spoiled. The refresh token stays valid, so the host still has a way
    // to recover.
    if (spoilAccessToken)
        session.accessToken = QStringLiteral("refused.by.service"); // still within its stored lifetime
    // init does not create the data folder, so the first sign-in has to.
    QDir().mkpath(storage());
    QFile file(storage() + "/session.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encodeJson(session));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Each call is a new process, so anything carried from one run to the next has passed through the
// disk. Without callerArgs the host is started the way Firefox does it.
Run TestSafariHost::run(const QByteArray &input, const QStringList &callerArgs)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders all lead into the temporary folder, which keeps the tests away from
    // the real data of whoever runs them.
    env.insert("HOME", m_dir->path() + "/home");
    env.insert("XDG_DATA_HOME", m_dir->path() + "/data");
    env.insert("XDG_CONFIG_HOME", m_dir->path() + "/config");
    env.insert("LURRA_INFO", m_dir->path() + "/info.json");
    // The fake xdg-open must come first in the search path; the rest is kept so that ordinary
    // tools are still found.
    env.insert("PATH", m_dir->path() + "/bin:" + env.value("PATH"));
    // No Secret Service here: the session lives in session.json.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_dir->path() + "/no-bus");
    host.setProcessEnvironment(env);
    host.setProgram(m_host);
    // Firefox passes the manifest's path and the extension id, Chromium an origin. No manifest is
    // written at this path; it serves as an argument only.
    host.setArguments(callerArgs.isEmpty() ? QStringList{m_dir->path() + "/manifest.json", firefoxId} : callerArgs);
    host.start();
    Run result;
    if (!host.waitForStarted())
        return result;
    host.write(input);
    // Takes effect once the buffered frames are written, and tells the host that no more messages
    // will come. Without it the host could wait for input until the timeout.
    host.closeWriteChannel();
    // While waiting, QProcess also moves data through the pipes, so large input or output does not
    // block either side. A host that hangs is killed and reaped, and is reported as not clean with
    // exit code -1.
    if (!host.waitForFinished(30000)) {
        host.kill();
        host.waitForFinished();
        result.clean = false;
        return result;
    }
    result.exitCode = host.exitCode();
    // The host's diagnostics (and a sanitizer's report) show in the test's output.
    result.diagnostics = QString::fromUtf8(host.readAllStandardError());
    std::fputs(qPrintable(result.diagnostics), stderr);
    FrameDecoder decoder;
    const QByteArray out = host.readAllStandardOutput();
    // All output is decoded as frames, so stray text on standard output would be taken for a
    // length header. A payload that is not an object still counts, as an empty reply.
    for (const auto &event : decoder.feed(out))
        result.replies.append(QJsonDocument::fromJson(event.payload).object());
    result.clean = !decoder.midFrame();
    return result;
}

// Signs in first, so that a refusal can only be due to the caller: a wrong Firefox id, a wrong
// Chromium id and an argument of neither form.
void TestSafariHost::refusesUnknownCallers()
{
    signIn();
    const QByteArray session = frame({{"kind", "session"}});
    for (const QStringList &caller :
         {QStringList{"/m/manifest.json", "evil@example.com"},
          QStringList{"chrome-extension://zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz/"}, QStringList{"nothing"}}) {
        const Run r = run(session, caller);
        // A refused caller gets one 403 reply before the host exits with 1, so the browser has an
        // answer to show.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.replies.size(), 1);
        QCOMPARE(status(r.replies[0]), 403);
        QCOMPARE(errorCode(r.replies[0]), QStringLiteral("FORBIDDEN"));
    }
    // The counterpart: the same frame from the configured Chromium id is answered, so the refusals
    // above are not caused by the message.
    const Run chromium = run(session, {"chrome-extension://abcdefghijklmnopabcdefghijklmnop/"});
    QCOMPARE(chromium.exitCode, 0);
    QCOMPARE(chromium.replies.value(0)["signedIn"].toBool(), true);
}

void TestSafariHost::signedOut()
{
    const Run r = run(frame({{"kind", "session"}}) + frame(apiMessage("GET", "/v1/projects")));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.replies.size(), 2);
    // Comparing the whole object also shows that no user details are sent when signed out.
    QCOMPARE(r.replies[0], QJsonObject({{"signedIn", false}}));
    QCOMPARE(status(r.replies[1]), 401);
    QCOMPARE(errorCode(r.replies[1]), QStringLiteral("UNAUTHENTICATED"));
}

void TestSafariHost::signedIn()
{
    signIn();
    // The save is made directly at the service, so the messages below have a real id to work on.
    const auto save = standin::captureLink(*m_http, m_account, "https://example.com/lamp")["save"].toObject();
    const QString saveId = save["id"].toString();
    QVERIFY(!saveId.isEmpty());

    // Eight messages in one run; replies[0] to replies[7] below follow this order. The DELETE
    // names an unknown save, so it cannot interfere with the PATCH.
    const Run r = run(frame({{"kind", "session"}}) + frame({{"kind", "open"}, {"url", "lurra://save/" + saveId}})
                      + frame({{"kind", "open"}, {"url", "https://example.com/"}})
                      + frame(apiMessage("GET", "/v1/projects?limit=5"))
                      + frame(apiMessage("PATCH", "/v1/saves/" + saveId, "{\"why\":\"for the desk\"}"))
                      + frame(apiMessage("GET", "/v1/me"))
                      + frame(apiMessage("GET", "/v1/projects", QJsonValue::Undefined, "mac/1.0"))
                      + frame(apiMessage("DELETE", "/v1/saves/no-such-save")));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.clean);
    QCOMPARE(r.replies.size(), 8);

    QCOMPARE(r.replies[0]["signedIn"].toBool(), true);
    QCOMPARE(r.replies[0]["user"].toObject()["email"].toString(), QStringLiteral("ada@example.com"));

    QCOMPARE(r.replies[1], QJsonObject({{"ok", true}}));
    QFile opened(m_dir->path() + "/opened.txt");
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll().trimmed(), ("lurra://save/" + saveId).toUtf8()); // only the lurra: link
    QCOMPARE(r.replies[2], QJsonObject({{"ok", false}}));

    QCOMPARE(status(r.replies[3]), 200);
    QVERIFY(r.replies[3]["headers"].toObject()["content-type"].toString().startsWith("application/json"));
    QVERIFY(QJsonDocument::fromJson(r.replies[3]["body"].toString().toUtf8()).isObject()
            || QJsonDocument::fromJson(r.replies[3]["body"].toString().toUtf8()).isArray());

    QCOMPARE(status(r.replies[4]), 200);
    QCOMPARE(QJsonDocument::fromJson(r.replies[4]["body"].toString().toUtf8()).object()["why"].toString(),
             QStringLiteral("for the desk"));

    QCOMPARE(status(r.replies[5]), 403); // outside the six routes
    QCOMPARE(status(r.replies[6]), 403); // a client string that is not the extension's
    QCOMPARE(status(r.replies[7]), 404); // the service's own answer, relayed
    QCOMPARE(errorCode(r.replies[7]), QStringLiteral("NOT_FOUND"));

    // Messages are handled side by side; a delete goes in a run of its own.
    const Run deleted = run(frame(apiMessage("DELETE", "/v1/saves/" + saveId)));
    // Any 2xx will do: 200 and 204 both divide to 2.
    QCOMPARE(status(deleted.replies.value(0)) / 100, 2);
    // Asks the service directly, so the deletion is not taken on the host's word.
    QCOMPARE(m_http->get("v1/saves/" + saveId, m_account.accessToken).status, 404);
}

void TestSafariHost::captures()
{
    signIn();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // One valid capture, one whose clientId is not a UUID and one without a body. The two bad ones
    // must be refused without holding up the first.
    const Run r = run(frame(apiMessage("POST", "/v1/capture", captureBody("https://example.com/chair", id)))
                      + frame(apiMessage("POST", "/v1/capture", captureBody("https://example.com/x", "not-a-uuid")))
                      + frame(apiMessage("POST", "/v1/capture")));
    QCOMPARE(r.replies.size(), 3);
    QVERIFY(status(r.replies[0]) == 200 || status(r.replies[0]) == 202);
    const QJsonObject result = QJsonDocument::fromJson(r.replies[0]["body"].toString().toUtf8()).object();
    QCOMPARE(result["save"].toObject()["url"].toString(), QStringLiteral("https://example.com/chair"));
    // Ties the two together both ways: 202 exactly when a capture job was started, 200 exactly
    // when there is none.
    QCOMPARE(status(r.replies[0]) == 202, result.contains("captureJobId"));
    for (int i : {1, 2}) {
        QCOMPARE(status(r.replies[i]), 400);
        QCOMPARE(errorCode(r.replies[i]), QStringLiteral("VALIDATION_FAILED"));
    }
    // Delivered: nothing left in the outbox, and the service has it under the page's client string.
    QCOMPARE(QDir(storage() + "/outbox").entryList(QDir::Files).size(), 0);
    const auto saved = m_http->get("v1/saves/" + result["save"].toObject()["id"].toString(), m_account.accessToken);
    QCOMPARE(saved.status, 200);
}

void TestSafariHost::queuesCaptureWhileServiceIsDown()
{
    signIn();
    // Must follow signIn, which needs the service. info.json still names the old origin, so the
    // host's request finds nobody there.
    m_standin->stop();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Run r = run(frame(apiMessage("POST", "/v1/capture/image", captureBody("https://example.com/p.png", id))));
    QCOMPARE(r.replies.size(), 1);
    // The page is told of the network failure although the capture has been kept for later, as the
    // outbox checks below show.
    QCOMPARE(status(r.replies[0]), 503);
    QCOMPARE(errorCode(r.replies[0]), QStringLiteral("NETWORK"));
    const QStringList entries = QDir(storage() + "/outbox").entryList(QDir::Files);
    QCOMPARE(entries.size(), 1);
    // The entry's file name starts with the capture's clientId, so it can be traced back to its
    // request.
    QVERIFY(entries[0].startsWith(id));
    QFile entry(storage() + "/outbox/" + entries[0]);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(entry.readAll()).object();
    // The kind has to be stored because the request path, here /v1/capture/image, decides how the
    // entry is to be sent.
    QCOMPARE(stored["kind"].toString(), QStringLiteral("image"));
    QCOMPARE(stored["client"].toString(), QStringLiteral("safari/2.0"));
    // It belongs to the person signed in: it goes up with their session alone.
    QCOMPARE(stored["account"].toString(), m_account.user.id);
}

void TestSafariHost::refusedAccessTokenIsRepaired()
{
    signIn(/*spoilAccessToken=*/true);
    // The page sees a single 200; the refusal and the refresh stay inside the host.
    const Run r = run(frame(apiMessage("GET", "/v1/projects")));
    QCOMPARE(r.replies.size(), 1);
    QCOMPARE(status(r.replies[0]), 200);
    // The refresh rotated the tokens and stored the new pair.
    QFile file(storage() + "/session.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const StoredSession stored = decodeJson<StoredSession>(file.readAll());
    QVERIFY(stored.refreshToken != m_account.refreshToken);
    QVERIFY(stored.accessToken != QStringLiteral("refused.by.service"));
}

void TestSafariHost::badInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("replies");
    QTest::addColumn<int>("status"); // of the first reply; 0 = none

    QByteArray oversized(4, Qt::Uninitialized);
    // One byte over the largest frame allowed, the smallest length that must be refused.
    const quint32 big = kMaxFrameBytes + 1;
    std::memcpy(oversized.data(), &big, 4);

    // The explicit size is needed because the second byte is zero, where a plain C string would
    // end.
    QTest::newRow("truncated header") << QByteArray("\x10\x00", 2) << 0 << 0;
    // Ten bytes are the header and 6 of the 18 payload bytes it announces. An incomplete message
    // gets no reply.
    QTest::newRow("truncated payload") << rawFrame("{\"kind\":\"session\"}").left(10) << 0 << 0;
    // The host must skip exactly the announced bytes to find the next header. The second reply
    // proves that it did, as the frame after the oversized one is still answered.
    QTest::newRow("over the limit, then a message")
        << oversized + QByteArray(int(big), ' ') + frame({{"kind", "open"}}) << 2 << 413;
    // The header alone is enough to refuse, so the 413 comes even though the payload never arrives
    // in full.
    QTest::newRow("over the limit, cut short") << oversized + QByteArray(1000, ' ') << 1 << 413;
    QTest::newRow("not utf-8") << rawFrame("{\"kind\":\"\xff\xfe\"}") << 1 << 400;
    QTest::newRow("not an object") << rawFrame("[1,2,3]") << 1 << 400;
    QTest::newRow("not json") << rawFrame("kind=session") << 1 << 400;
    // A length of zero is a complete frame with nothing in it and gets an answer, unlike a
    // truncated one.
    QTest::newRow("empty frame") << rawFrame("") << 1 << 400;
    QTest::newRow("unknown kind") << frame({{"kind", "launch"}}) << 1 << 400;
    QTest::newRow("api missing fields") << frame({{"kind", "api"}}) << 1 << 403;
    QTest::newRow("no input") << QByteArray() << 0 << 0;
}

void TestSafariHost::badInput()
{
    QFETCH(QByteArray, input);
    QFETCH(int, replies);
    QFETCH(int, status);
    const Run r = run(input);
    // Bad input is not a failure of the host: it answers what it can and still ends with 0.
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.clean);
    QCOMPARE(r.replies.size(), replies);
    // Rows with status 0 expect no reply, so there is nothing to index. The fetched variable hides
    // the helper of the same name, hence the leading colons.
    if (status)
        QCOMPARE(::status(r.replies[0]), status);
}

// "ok" is what the opener says; whatever it prints never reaches the frame stream.
void TestSafariHost::opener_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("ok");
    QTest::newRow("succeeds") << "exit 0" << true;
    // The printf bytes form a valid frame: length 1, then x. If they leaked into the host's output
    // they would be counted as an extra reply.
    QTest::newRow("prints, succeeds") << "echo 'Opening in existing session'; printf '\\001\\000\\000\\000x'; exit 0"
                                      << true;
    QTest::newRow("fails") << "exit 4" << false;
    QTest::newRow("prints, fails") << "echo 'no handler for lurra'; echo 'to stderr' >&2; exit 3" << false;
    // The shell kills itself, so it ends by a signal without an exit code of its own; that too has
    // to count as a failure.
    QTest::newRow("killed") << "kill -9 $$" << false;
}

void TestSafariHost::opener()
{
    QFETCH(QString, body);
    QFETCH(bool, ok);
    writeOpener(body);
    // The session message comes second to show that the host goes on answering after the opener
    // has failed or printed something.
    const Run r = run(frame({{"kind", "open"}, {"url", "lurra://save/abc"}}) + frame({{"kind", "session"}}));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.clean);
    QCOMPARE(r.replies.size(), 2);
    QCOMPARE(r.replies[0], QJsonObject({{"ok", ok}}));
    QCOMPARE(r.replies[1], QJsonObject({{"signedIn", false}}));
    QFile opened(m_dir->path() + "/opened.txt");
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll().trimmed(), QByteArray("lurra://save/abc"));
}

// The program as installed elsewhere: it finds its API calls' module at the
// installed place relative to itself, and answers an API message with an
// error (and a session message as always) when the module is missing or
// broken.
void TestSafariHost::apiModuleWhereInstalled_data()
{
    QTest::addColumn<QString>("module"); // relative to the program's folder; empty: none
    QTest::addColumn<QByteArray>("contents"); // empty: the built module
    QTest::addColumn<int>("status");
    QTest::newRow("installed") << QStringLiteral(LURRA_SAFARI_API_DIR "/lurra-safari-api.so") << QByteArray() << 200;
    QTest::newRow("missing") << QString() << QByteArray() << 500;
    // The literal is split because a hex escape takes in every hex digit after it, and E is one:
    // joined, it would no longer be the byte 7f followed by ELF.
    QTest::newRow("not a library") << "lurra-safari-api.so"
                                   << QByteArray("\x7f"
                                                 "ELF but not really")
                                   << 500;
}

void TestSafariHost::apiModuleWhereInstalled()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, contents);
    QFETCH(int, status);
    const QString bin = m_dir->path() + "/prefix/bin";
    QVERIFY(QDir().mkpath(bin));
    // The host is copied out of the build tree so that a lookup relative to itself ends up in this
    // folder. QFile::copy keeps the permissions, so the copy can be executed.
    m_host = bin + "/lurra-safari";
    QVERIFY(QFile::copy(builtHost, m_host));
    if (!module.isEmpty()) {
        // Resolves any ".." in the module's relative path before its folder is created.
        const QString path = QDir::cleanPath(bin + "/" + module);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (contents.isEmpty()) {
            QVERIFY(QFile::copy(builtApiModule, path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
    }
    signIn();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Run r = run(frame({{"kind", "session"}})
                      + frame(apiMessage("POST", "/v1/capture", captureBody("https://example.com/desk", id)))
                      + frame(apiMessage("GET", "/v1/projects")));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.clean);
    QCOMPARE(r.replies.size(), 3);
    // Holds in all rows, since a session message does not need the module.
    QCOMPARE(r.replies[0]["signedIn"].toBool(), true);
    for (const QJsonObject &reply : {r.replies[1], r.replies[2]}) {
        if (status == 200) {
            // The capture may answer 200 or 202, so a working module is checked for any 2xx.
            QCOMPARE(::status(reply) / 100, 2);
        } else {
            QCOMPARE(::status(reply), status);
            QCOMPARE(errorCode(reply), QStringLiteral("INTERNAL"));
        }
    }
    // Said once, however many messages it refused.
    QCOMPARE(r.diagnostics.count("API calls' module"), status == 200 ? 0 : 1);
}

// The program itself maps no network library: a browser starts it for every
// message, and most (`session`, `open`) never use the network.
void TestSafariHost::linksNoNetworkLibrary()
{
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    QVERIFY2(!readelf.isEmpty(), "readelf (binutils) is needed");
    QProcess tool;
    tool.start(readelf, {QStringLiteral("-d"), builtHost});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    QStringList needed;
    // Takes the name in brackets from each NEEDED line, for example libQt6Core.so.6. These are the
    // program's direct dependencies, not those of its libraries.
    static const QRegularExpression line(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    for (const QString &text : QString::fromUtf8(tool.readAllStandardOutput()).split('\n')) {
        if (const auto match = line.match(text); match.hasMatch())
            needed.append(match.captured(1));
    }
    // Guards the loop below: if the output were empty or its format had changed, no library would
    // be listed and the check would pass for nothing.
    QVERIFY2(needed.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(needed.join(' ')));
    for (const QString &library : needed)
        QVERIFY2(!library.contains(QLatin1String("Network")), qPrintable(library));
}

// A QCoreApplication is enough, so the suite runs without a display.
QTEST_GUILESS_MAIN(TestSafariHost)
#include "tst_safari_host.moc"
