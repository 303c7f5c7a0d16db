// The keychain store against a real Secret Service: the test starts its own
// session bus (dbus-run-session) with an unlocked gnome-keyring in a
// throw-away data folder, then runs again inside it.

#include "auth/KeychainTokenStore.h"

#include "Await.h"
#include "PrivateKeyring.h"
#include "SessionFixtures.h"

#include <QProcess>
#include <QtTest>

namespace {

// Together with the account this is the key of the test's item, used both by the store and by
// secret-tool.
const QString service = QStringLiteral("com.quorvane.app.session.test");
const QString account = QStringLiteral("lurra");

// Looks past the store at what the service really holds. Both output streams are joined, so a
// check does not depend on which one the tool uses for which part of an item.
QByteArray secretToolLookup()
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("search"), QStringLiteral("--unlock"), QStringLiteral("server"), service,
                QStringLiteral("user"), account});
    tool.waitForFinished();
    return tool.readAllStandardOutput() + tool.readAllStandardError();
}

} // namespace

class KeychainTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(KeychainTokenStore::serviceAvailable()); }

    // Runs before each test and deletes the item, so one left by an earlier test, such as the
    // broken one, cannot leak into the next.
    void init() { await(KeychainTokenStore(service, account).save(std::nullopt)); }

    void emptyKeychain()
    {
        KeychainTokenStore store(service, account);
        QCOMPARE(await(store.load()), std::nullopt);
        await(store.save(std::nullopt)); // nothing to delete: fine
    }

    void saveTwiceThenLoadAndDelete()
    {
        // The group plays no part in finding the item: the lookup below gives just service and
        // user.
        KeychainTokenStore store(service, account, QStringLiteral("ignored.group"));
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(900);
        const StoredSession first = fixtures::session(now, QStringLiteral("first"));
        const StoredSession second = fixtures::session(now, QStringLiteral("second"));
        await(store.save(first));
        await(store.save(second));
        QCOMPARE(await(store.load()), second);
        // one item, holding the session's JSON
        QVERIFY(secretToolLookup().contains("refresh-second"));
        // The tool heads each item it finds with its object path in brackets, so one "[/" means
        // the second save replaced the first item instead of adding another.
        QCOMPARE(secretToolLookup().count("[/"), 1);
        await(store.save(std::nullopt));
        QCOMPARE(await(store.load()), std::nullopt);
    }

    void itemThatIsNoSessionFailsAndStays()
    {
        QProcess tool;
        // Stored under the same service and user as the store's own item, so load finds it and
        // fails on its content: valid JSON, but with a number as refreshToken.
        tool.start(QStringLiteral("secret-tool"),
                   {QStringLiteral("store"), QStringLiteral("--label=broken"), QStringLiteral("server"), service,
                    QStringLiteral("user"), account, QStringLiteral("type"), QStringLiteral("plaintext")});
        tool.waitForStarted();
        tool.write("{\"refreshToken\":1}");
        // The tool reads the secret from its input up to the end, so without this it would keep
        // waiting and never finish.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        KeychainTokenStore store(service, account);
        QVERIFY_THROWS_EXCEPTION(DecodingError, await(store.load()));
        // Had the first load deleted the item, this one would give no session instead of throwing.
        QVERIFY_THROWS_EXCEPTION(DecodingError, await(store.load())); // left in place
    }

    void errorText()
    {
        const KeychainError error(5, QStringLiteral("No keychain service available"));
        QCOMPARE(error.description(), QStringLiteral("keychain error 5: No keychain service available"));
        // An empty message is replaced by "unknown", so the text never ends at the colon.
        QCOMPARE(KeychainError(7, {}).description(), QStringLiteral("keychain error 7: unknown"));
    }
};

// The check comes before QCoreApplication is made, so the outer run only starts the inner one and
// passes on its result, while the tests run inside the private keyring.
int main(int argc, char **argv)
{
    if (!insidePrivateKeyring())
        return rerunInsidePrivateKeyring(argc, argv);
    QCoreApplication app(argc, argv);
    KeychainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_auth_keychain.moc"
