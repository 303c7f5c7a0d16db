// Sign-in, tokens and the process itself.
#include "StandIn.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

using namespace standin;

namespace {

QJsonObject jwtPayload(const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    // A token is header, payload and signature with dots between. Anything else gives an empty
    // object, so a malformed token fails the caller's claim checks instead of reading past the
    // list.
    if (parts.size() != 3)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
}

QString unsignedToken(const QJsonObject &claims)
{
    // Encodes one section the way JWT wants it: compact JSON in the URL-safe base64 alphabet,
    // without the "=" padding.
    const auto part = [](const QJsonObject &o) {
        return QJsonDocument(o)
            .toJson(QJsonDocument::Compact)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    };
    // The last dot matters: with an empty signature after it the token still splits into three
    // parts.
    return QString::fromLatin1(part({{QStringLiteral("alg"), QStringLiteral("none")}}) + '.' + part(claims) + '.');
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data is not a test: it
// fills the table from which its namesake runs once per row.
class StandinAuthTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLine_data();
    void commandLine();
    void emailCodeCreatesAccountOnlyWhenAsked();
    void wrongCodesAreCountedThenRateLimited();
    void emailLinkSignsInOnce();
    void refreshRotatesTokens();
    void identityTokens_data();
    void identityTokens();
    void expiredAccessTokenIsRefused();
    void requestLogListsRequestsWithoutSecrets();
    void deletedAccountIsGone();
    void databaseFileSurvivesRestart();
};

void StandinAuthTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // A piece of text that must occur somewhere in what the program prints, not the whole output.
    QTest::addColumn<QString>("output");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--read-polls");
    // Ports end at 65535, so 70000 is a number but not a port; the message must name the option at
    // fault.
    QTest::newRow("bad port") << QStringList{QStringLiteral("--port"), QStringLiteral("70000")} << 2
                              << QStringLiteral("--port");
    QTest::newRow("bad ttl") << QStringList{QStringLiteral("--access-ttl"), QStringLiteral("soon")} << 2
                             << QStringLiteral("--access-ttl");
    // The message has to name a seed that does exist, so that the user can correct the call.
    QTest::newRow("unknown seed") << QStringList{QStringLiteral("--seed"), QStringLiteral("big")} << 2
                                  << QStringLiteral("demo");
}

void StandinAuthTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QProcess process;
    process.start(binary(), args);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY(QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).contains(output));
}

void StandinAuthTest::emailCodeCreatesAccountOnlyWhenAsked()
{
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    QCOMPARE(standin.origin().host(), QStringLiteral("127.0.0.1"));
    Http http(standin.origin());
    // Mixed case on purpose: the account must come back with the address in lower case, while the
    // code is looked up with the address as typed.
    const QString email = QStringLiteral("Ana.Lopez@Example.com");

    QCOMPARE(http.post(QStringLiteral("v1/auth/email/start"), {{QStringLiteral("email"), email}}).status, 204);
    const QString code = standin.lastCode(email);
    QCOMPARE(code.size(), 6);
    QVERIFY(!standin.lastLinkToken(email).isEmpty());

    const QJsonObject verify{{QStringLiteral("email"), email},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("deviceId"), QStringLiteral("mac-1")}};
    // Leaving out "create" lets the service make an account, as the second call shows. Setting it
    // to false must give 404 with a reason and must not use up the code.
    QJsonObject noCreate = verify;
    noCreate.insert(QStringLiteral("create"), false);
    const Answer refused = http.post(QStringLiteral("v1/auth/email/verify"), noCreate);
    QCOMPARE(refused.status, 404);
    QCOMPARE(refused.errorCode(), QStringLiteral("NOT_FOUND"));
    QCOMPARE(refused.object()[QStringLiteral("error")][QStringLiteral("details")][QStringLiteral("reason")].toString(),
             QStringLiteral("no-account"));

    // The same code then creates the account.
    const Answer created = http.post(QStringLiteral("v1/auth/email/verify"), verify);
    QCOMPARE(created.status, 200);
    const QJsonObject auth = created.object();
    QCOMPARE(auth.value(QStringLiteral("isNew")).toBool(), true);
    const QJsonObject user = auth.value(QStringLiteral("user")).toObject();
    QCOMPARE(user.value(QStringLiteral("email")).toString(), email.toLower());
    // Passing the key as the message makes a failure name the field that is missing or not a
    // string.
    for (const char *key : {"id", "name", "provider", "timezone", "appearance"})
        QVERIFY2(user.value(QLatin1String(key)).isString(), key);
    const QJsonObject claims = jwtPayload(auth.value(QStringLiteral("accessToken")).toString());
    QCOMPARE(claims.value(QStringLiteral("sub")).toString(), user.value(QStringLiteral("id")).toString());
    // Fits a lifetime of 900 seconds. A token issued at second 1000 runs out at 1900; checked at
    // 1003 it has 897 left. The lower bound allows for a slow run, and the upper one leaves a
    // second for rounding.
    const double expiresIn = claims.value(QStringLiteral("exp")).toDouble() - QDateTime::currentSecsSinceEpoch();
    QVERIFY2(expiresIn > 880 && expiresIn <= 901, qPrintable(QString::number(expiresIn)));

    // A used code is spent; a new one signs the same account in.
    QCOMPARE(http.post(QStringLiteral("v1/auth/email/verify"), verify).status, 401);
    const AuthResponse again = standin.signIn(email);
    QCOMPARE(again.user.id, user.value(QStringLiteral("id")).toString());
    QVERIFY(!again.isNew);
    QCOMPARE(http.get(QStringLiteral("v1/me"), again.accessToken).value(QStringLiteral("email")).toString(),
             email.toLower());
}

void StandinAuthTest::wrongCodesAreCountedThenRateLimited()
{
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    const QString email = QStringLiteral("guess@example.com");
    QCOMPARE(http.post(QStringLiteral("v1/auth/email/start"), {{QStringLiteral("email"), email}}).status, 204);
    const QString right = standin.lastCode(email);
    // The real code could happen to be 000000, and then the "wrong" one would sign in. In that
    // case 111111 is used.
    const QString wrong = right == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    const auto verify = [&](const QString &code) {
        return http.post(QStringLiteral("v1/auth/email/verify"),
                         {{QStringLiteral("email"), email},
                          {QStringLiteral("code"), code},
                          {QStringLiteral("deviceId"), QStringLiteral("d")}});
    };
    // Five wrong codes are each answered as a plain failure; the limit shows from the sixth
    // attempt on.
    for (int i = 0; i < 5; ++i) {
        const Answer a = verify(wrong);
        QCOMPARE(a.status, 401);
        QCOMPARE(a.errorCode(), QStringLiteral("UNAUTHENTICATED"));
    }
    // Sends the correct code, so the 429 can come only from the attempts already counted and not
    // from the code itself.
    const Answer limited = verify(right);
    QCOMPARE(limited.status, 429);
    QCOMPARE(limited.errorCode(), QStringLiteral("RATE_LIMITED"));
}

void StandinAuthTest::emailLinkSignsInOnce()
{
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    const QString email = QStringLiteral("link@example.com");
    QCOMPARE(http.post(QStringLiteral("v1/auth/email/start"), {{QStringLiteral("email"), email}}).status, 204);
    // The link uses the same endpoint as the code, but its token stands in for both address and
    // code.
    const QJsonObject body{{QStringLiteral("token"), standin.lastLinkToken(email)},
                           {QStringLiteral("deviceId"), QStringLiteral("d")}};
    const Answer first = http.post(QStringLiteral("v1/auth/email/verify"), body);
    QCOMPARE(first.status, 200);
    QCOMPARE(first.object()[QStringLiteral("user")][QStringLiteral("email")].toString(), email);
    // An identical second request: the link token was spent by the first one, so it is refused
    // like an unknown token.
    const Answer second = http.post(QStringLiteral("v1/auth/email/verify"), body);
    QCOMPARE(second.status, 401);
    QCOMPARE(second.errorCode(), QStringLiteral("UNAUTHENTICATED"));
}

void StandinAuthTest::refreshRotatesTokens()
{
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    const AuthResponse account = standin.signIn(QStringLiteral("rotate@example.com"));
    QVERIFY(!account.refreshToken.isEmpty());
    // Sends whichever refresh token it is given, so the same call can try the first token, the
    // spent one and the signed-out one.
    const auto refresh = [&](const QString &token) {
        return http.post(
            QStringLiteral("v1/auth/refresh"),
            {{QStringLiteral("refreshToken"), token}, {QStringLiteral("deviceId"), QStringLiteral("device-1")}});
    };
    const Answer renewed = refresh(account.refreshToken);
    QCOMPARE(renewed.status, 200);
    const QString newRefresh = renewed.value(QStringLiteral("refreshToken")).toString();
    const QString newAccess = renewed.value(QStringLiteral("accessToken")).toString();
    QVERIFY(newRefresh != account.refreshToken);
    QCOMPARE(renewed.value(QStringLiteral("isNew")).toBool(), false);
    // Shows that the new access token works, not just that one was returned.
    QCOMPARE(http.get(QStringLiteral("v1/me"), newAccess).status, 200);

    // Renewing spends the token it was given. A client therefore has to store the new one before
    // it refreshes again.
    const Answer old = refresh(account.refreshToken);
    QCOMPARE(old.status, 401);
    QCOMPARE(old.errorCode(), QStringLiteral("UNAUTHENTICATED"));

    // Signing out ends the new token too.
    QCOMPARE(http.post(QStringLiteral("v1/auth/signout"), {{QStringLiteral("refreshToken"), newRefresh}}).status, 204);
    QCOMPARE(refresh(newRefresh).status, 401);
}

void StandinAuthTest::identityTokens_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tokenKey");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("status");
    const QString good = unsignedToken({{QStringLiteral("email"), QStringLiteral("apple@example.com")}});
    QTest::newRow("apple test token") << "v1/auth/apple"
                                      << "identityToken" << good << 200;
    QTest::newRow("google test token") << "v1/auth/google"
                                       << "idToken" << good << 200;
    QTest::newRow("no e-mail claim") << "v1/auth/google"
                                     << "idToken" << unsignedToken({{QStringLiteral("sub"), QStringLiteral("1")}})
                                     << 401;
    QTest::newRow("signed token") << "v1/auth/apple"
                                  << "identityToken"
                                  << QStringLiteral("eyJhbGciOiJSUzI1NiJ9.eyJlbWFpbCI6ImFAYi5jIn0.c2ln") << 401;
    // No dots at all, so there is no payload to read. It must end in the same 401 and not in a
    // server error.
    QTest::newRow("not a token") << "v1/auth/apple"
                                 << "identityToken" << QStringLiteral("hello") << 401;
}

void StandinAuthTest::identityTokens()
{
    QFETCH(QString, path);
    QFETCH(QString, tokenKey);
    QFETCH(QString, token);
    QFETCH(int, status);
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    // The two providers name the token differently in the body, "identityToken" and "idToken",
    // which is why the key is a column of the table.
    const Answer a = http.post(path, {{tokenKey, token}, {QStringLiteral("deviceId"), QStringLiteral("d")}});
    QCOMPARE(a.status, status);
    if (status == 200) {
        QCOMPARE(a.object()[QStringLiteral("user")][QStringLiteral("email")].toString(),
                 QStringLiteral("apple@example.com"));
        QCOMPARE(a.value(QStringLiteral("isNew")).toBool(), true);
    } else {
        QCOMPARE(a.errorCode(), QStringLiteral("UNAUTHENTICATED"));
    }
}

void StandinAuthTest::expiredAccessTokenIsRefused()
{
    Process standin({QStringLiteral("--access-ttl"), QStringLiteral("60")});
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    const AuthResponse account = standin.signIn(QStringLiteral("clock@example.com"));
    QCOMPARE(http.get(QStringLiteral("v1/me"), account.accessToken).status, 200);

    QString tampered = account.accessToken;
    // Changes the last character but one. The last character of a base64 text can carry bits that
    // decoding drops, so changing that one might leave the signature as it was. Choosing between A
    // and B makes sure that the character really differs.
    tampered[tampered.size() - 2]
        = tampered.at(tampered.size() - 2) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QCOMPARE(http.get(QStringLiteral("v1/me"), tampered).status, 401);

    QCOMPARE(http.post(QStringLiteral("_standin/clock"), {{QStringLiteral("advanceSeconds"), 61}}).status, 200);
    const Answer expired = http.get(QStringLiteral("v1/me"), account.accessToken);
    QCOMPARE(expired.status, 401);
    QCOMPARE(expired.errorCode(), QStringLiteral("UNAUTHENTICATED"));
    // A 401 for a bad access token must also name the scheme the client is to use.
    QCOMPARE(expired.header("WWW-Authenticate"), QByteArray("Bearer"));
    // The refresh token still renews the session.
    const Answer renewed = http.post(
        QStringLiteral("v1/auth/refresh"),
        {{QStringLiteral("refreshToken"), account.refreshToken}, {QStringLiteral("deviceId"), QStringLiteral("d")}});
    // Works only if the refresh succeeded and the new token's lifetime is reckoned from the moved
    // clock.
    QCOMPARE(http.get(QStringLiteral("v1/me"), renewed.value(QStringLiteral("accessToken")).toString()).status, 200);
}

void StandinAuthTest::requestLogListsRequestsWithoutSecrets()
{
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    const AuthResponse account = standin.signIn(QStringLiteral("log@example.com"));
    // Drops the requests made by signIn. The calls to _standin are left out of the log as well, so
    // exactly the two requests that follow are expected.
    QCOMPARE(http.del(QStringLiteral("_standin/requests")).status, 204);
    // Uses send because this request needs a client string of its own, next to a query that the
    // log must list apart from the path.
    http.send("GET", QStringLiteral("v1/saves?limit=5"), QByteArray(), account.accessToken, "mac/1.2");
    http.post(
        QStringLiteral("v1/auth/refresh"),
        {{QStringLiteral("refreshToken"), account.refreshToken}, {QStringLiteral("deviceId"), QStringLiteral("d")}});
    const Answer log = http.get(QStringLiteral("_standin/requests"));
    QCOMPARE(log.status, 200);
    const QJsonArray items = log.value(QStringLiteral("items")).toArray();
    QCOMPARE(items.size(), 2);
    // Entries come in the order the requests were made, oldest first.
    QCOMPARE(items[0][QStringLiteral("method")].toString(), QStringLiteral("GET"));
    QCOMPARE(items[0][QStringLiteral("path")].toString(), QStringLiteral("/v1/saves"));
    QCOMPARE(items[0][QStringLiteral("query")].toString(), QStringLiteral("limit=5"));
    QCOMPARE(items[0][QStringLiteral("client")].toString(), QStringLiteral("mac/1.2"));
    QCOMPARE(items[1][QStringLiteral("path")].toString(), QStringLiteral("/v1/auth/refresh"));
    // Both tokens were really sent, one as the access token of the first request and one in the
    // body of the second, so a log that kept headers or bodies would be caught here.
    QVERIFY(!log.body.contains(account.accessToken.toLatin1()));
    QVERIFY(!log.body.contains(account.refreshToken.toLatin1()));
}

void StandinAuthTest::deletedAccountIsGone()
{
    Process standin;
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    Http http(standin.origin());
    const AuthResponse account = standin.signIn(QStringLiteral("leaving@example.com"));
    // Gives the account something to lose; without it the empty list at the end would prove
    // nothing.
    captureLink(http, account, QStringLiteral("https://example.com/a"));
    QCOMPARE(http.send("DELETE", QStringLiteral("v1/me"), "{}", account.accessToken).status, 204);
    // The access token has not run out and its signature is still good, so the refusal means that
    // the service also looks for the account.
    QCOMPARE(http.get(QStringLiteral("v1/me"), account.accessToken).status, 401);
    QCOMPARE(http.post(QStringLiteral("v1/auth/refresh"),
                       {{QStringLiteral("refreshToken"), account.refreshToken},
                        {QStringLiteral("deviceId"), QStringLiteral("d")}})
                 .status,
             401);
    // The same address must give a new account and not bring back the old one with its saves.
    const AuthResponse fresh = standin.signIn(QStringLiteral("leaving@example.com"));
    QVERIFY(fresh.isNew);
    QCOMPARE(http.get(QStringLiteral("v1/saves"), fresh.accessToken).value(QStringLiteral("items")).toArray().size(),
             0);
}

void StandinAuthTest::databaseFileSurvivesRestart()
{
    // Declared outside the block so that the directory, and the database in it, is still there for
    // the second process.
    QTemporaryDir dir;
    const QStringList args{QStringLiteral("--db"), dir.filePath(QStringLiteral("standin.sqlite"))};
    QString refreshToken;
    {
        Process standin(args);
        QVERIFY2(standin.started(), qPrintable(standin.error()));
        Http http(standin.origin());
        const AuthResponse account = standin.signIn(QStringLiteral("kept@example.com"));
        captureLink(http, account, QStringLiteral("https://example.com/kept"));
        refreshToken = account.refreshToken;
    }
    Process standin(args);
    QVERIFY2(standin.started(), qPrintable(standin.error()));
    // Needs a new Http, since the second process has an origin of its own.
    Http http(standin.origin());
    const Answer renewed = http.post(
        QStringLiteral("v1/auth/refresh"),
        {{QStringLiteral("refreshToken"), refreshToken}, {QStringLiteral("deviceId"), QStringLiteral("d")}});
    QCOMPARE(renewed.status, 200);
    const Answer saves = http.get(QStringLiteral("v1/saves"), renewed.value(QStringLiteral("accessToken")).toString());
    // The save came back together with the session, so accounts and their content are both in the
    // file.
    QCOMPARE(saves.value(QStringLiteral("items")).toArray().size(), 1);
}

// Supplies a main with a QCoreApplication and no GUI, so the tests have an event loop and run
// without a display.
QTEST_GUILESS_MAIN(StandinAuthTest)
#include "tst_standin_auth.moc"
