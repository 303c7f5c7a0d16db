// With a Secret Service on the bus, the container keeps the session in the
// keychain and never writes session.json; once that keyring is locked for
// good, sign-in is kept in session.json and the session still works. Runs on
// a private bus with a keyring of its own.

#include "auth/FallbackTokenStore.h"
#include "auth/KeychainTokenStore.h"
#include "auth/Storage.h"
#include "services/LurraServices.h"

#include "Await.h"
#include "PrivateKeyring.h"
#include "StandIn.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

class KeychainContainerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionLivesInKeychain()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        standin::Process standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error()));
        LurraServices services(
            Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standIn.origin().toString()}}));

        // The casts prove which stores were chosen: a fallback store with a keychain store inside
        // it. The service and account checked here are used again below to open the same entry
        // separately.
        const auto *store = dynamic_cast<FallbackTokenStore *>(services.tokenStore.get());
        QVERIFY(store);
        const auto *keychain = dynamic_cast<KeychainTokenStore *>(store->keychain().get());
        QVERIFY(keychain);
        QCOMPARE(keychain->service(), QStringLiteral("com.quorvane.app.session"));
        QCOMPARE(keychain->account(), QStringLiteral("lurra"));

        await(services.session->signedIn(standIn.signIn(QStringLiteral("ada@example.org"), services.deviceId)));
        StoredSession session = *await(services.tokenStore->load());
        // An expiry in the distant past forces accessToken() to refresh, so the token it returns
        // has to differ from the saved one.
        session.accessExpiresAt = StoredSession::distantPast();
        await(services.tokenStore->save(session));

        const std::optional<QString> token = await(services.session->accessToken(std::nullopt));
        QVERIFY(token && *token != session.accessToken);
        // A store made afresh with the same service and account has nothing in memory, so the new
        // token must come from the keyring itself.
        QCOMPARE(await(KeychainTokenStore(QStringLiteral("com.quorvane.app.session"), QStringLiteral("lurra")).load())
                     ->accessToken,
                 *token);
        // Checked after both a sign-in and a refresh, so neither of them may have written the
        // file.
        QVERIFY(!QFile::exists(services.storageDirectory + QStringLiteral("/session.json")));

        await(services.session->signOut());
        QCOMPARE(await(services.tokenStore->load()), std::nullopt);
    }

    // Runs after the test above: the keyring stays locked from here on.
    void lockedKeyringKeepsSessionInFile()
    {
        QVERIFY(lockPrivateKeyring());
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        standin::Process standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error()));
        LurraServices services(
            Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standIn.origin().toString()}}));
        const QString file = services.storageDirectory + QStringLiteral("/session.json");

        const auto refused = QRegularExpression(QStringLiteral("keychain can’t keep the session"));
        // Each ignoreMessage() call covers one warning and fails the test if it doesn't come.
        // Three saves are refused by the keychain, at sign-in, at the save of the expired session
        // and at the refresh, so the call is made before each.
        QTest::ignoreMessage(QtWarningMsg, refused);
        await(services.session->signedIn(standIn.signIn(QStringLiteral("ada@example.org"), services.deviceId)));
        // The session file holds tokens, so its owner alone may read or write it.
        QCOMPARE(Storage::permissions(file), 0600);
        const StoredSession first = *await(services.tokenStore->load());

        // A refresh goes through the same way, and another process sees it.
        StoredSession expired = first;
        expired.accessExpiresAt = StoredSession::distantPast();
        QTest::ignoreMessage(QtWarningMsg, refused);
        await(services.tokenStore->save(expired));
        QTest::ignoreMessage(QtWarningMsg, refused);
        const std::optional<QString> token = await(services.session->accessToken(std::nullopt));
        QVERIFY(token && *token != first.accessToken);
        // A second store chosen for the same folder plays the other process: it shares only what
        // is on disk with the first.
        QCOMPARE(await(LurraServices::chooseTokenStore(services.storageDirectory)->load())->accessToken, *token);

        await(services.session->signOut());
        // Signing out has to remove the file, not merely empty it.
        QVERIFY(!QFile::exists(file));
        QCOMPARE(await(services.tokenStore->load()), std::nullopt);
    }
};

// Takes the place of a QTEST macro because the choice comes before any application object exists.
// Outside the private keyring the program only passes on the result of
// rerunInsidePrivateKeyring(); the tests run when insidePrivateKeyring() holds, so locking the
// keyring for good cannot touch the desktop's own.
int main(int argc, char **argv)
{
    if (!insidePrivateKeyring())
        return rerunInsidePrivateKeyring(argc, argv);
    QCoreApplication app(argc, argv);
    KeychainContainerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_services_keychain.moc"
