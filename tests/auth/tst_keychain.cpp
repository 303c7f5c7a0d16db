// The keychain store against a real Secret Service: the test starts its own
// session bus (dbus-run-session) with an unlocked gnome-keyring in a
// throw-away data folder, then runs again inside it.

#include "auth/KeychainTokenStore.h"

#include "Await.h"
#include "SessionFixtures.h"

#include <QProcess>
#include <QtTest>

#include <unistd.h>

namespace {

// Together these two name the single item the tests work on. The secret-tool calls pass the same
// values as the attributes "server" and "user", which is how both sides reach the same item.
const QString service = QStringLiteral("com.quorvane.app.session.test");
const QString account = QStringLiteral("lurra");

// Looks at the keyring from outside the store under test. Both output streams are joined because
// secret-tool spreads the details of an item over the two.
QByteArray secretToolLookup()
{
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--unlock"), QStringLiteral("server"),
                                               service, QStringLiteral("user"), account});
    tool.waitForFinished();
    return tool.readAllStandardOutput() + tool.readAllStandardError();
}

} // namespace

class KeychainTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failure here makes Qt Test skip all the test functions, so a missing service shows up as
    // one clear failure.
    void initTestCase() { QVERIFY(KeychainTokenStore::serviceAvailable()); }

    // Runs before each test function and deletes the item, since itemThatIsNoSessionFailsAndStays
    // leaves one behind.
    void init() { await(KeychainTokenStore(service, account).save(std::nullopt)); }

    void emptyKeychain()
    {
        KeychainTokenStore store(service, account);
        QCOMPARE(await(store.load()), std::nullopt);
        await(store.save(std::nullopt)); // nothing to delete: fine
    }

    void saveTwiceThenLoadAndDelete()
    {
        // The third argument names a group; saving, loading and deleting must work the same with
        // it here.
        KeychainTokenStore store(service, account, QStringLiteral("ignored.group"));
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(900);
        const StoredSession first = fixtures::session(now, QStringLiteral("first"));
        const StoredSession second = fixtures::session(now, QStringLiteral("second"));
        await(store.save(first));
        await(store.save(second));
        QCOMPARE(await(store.load()), second);
        // one item, holding the session's JSON
        QVERIFY(secretToolLookup().contains("refresh-second"));
        QCOMPARE(secretToolLookup().count("[/"), 1);
        await(store.save(std::nullopt));
        QCOMPARE(await(store.load()), std::nullopt);
    }

    void itemThatIsNoSessionFailsAndStays()
    {
        QProcess tool;
        // Stores valid JSON that is no session: its refresh token is a number and the other keys
        // are missing.
        tool.start(QStringLiteral("secret-tool"), {QStringLiteral("store"), QStringLiteral("--label=broken"), QStringLiteral("server"),
                                                   service, QStringLiteral("user"), account, QStringLiteral("type"),
                                                   QStringLiteral("plaintext")});
        tool.waitForStarted();
        tool.write("{\"refreshToken\":1}");
        // secret-tool reads the secret up to the end of its input, so without this it would never
        // finish.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished());
        KeychainTokenStore store(service, account);
        QVERIFY_THROWS_EXCEPTION(DecodingError, await(store.load()));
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

int main(int argc, char **argv)
{
    // The script sets this variable for the second run, which stops the program from starting
    // itself over and over. That run is the script's last command, after "set +e", so its exit
    // status becomes the script's and the folder is still removed.
    if (!qEnvironmentVariableIsSet("LURRA_KEYRING_READY")) {
        // Run again on a private bus with an unlocked keyring of our own.
        static const char script[] =
            "set -e\n"
            "dir=$(mktemp -d)\n"
            "trap 'rm -rf \"$dir\"' EXIT\n"
            "mkdir -m 700 \"$dir/data\" \"$dir/run\"\n"
            "export XDG_DATA_HOME=\"$dir/data\" XDG_RUNTIME_DIR=\"$dir/run\" XDG_CURRENT_DESKTOP=\n"
            "printf 'test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null\n"
            "set +e\n"
            "LURRA_KEYRING_READY=1 \"$@\"\n";
        // With "sh -c", the first word after the script becomes $0. The extra "sh" fills that
        // place, so "$@" holds this program and its arguments unchanged.
        std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--"),
                                 const_cast<char *>("sh"), const_cast<char *>("-c"), const_cast<char *>(script),
                                 const_cast<char *>("sh")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("dbus-run-session", args.data());
        // Reached only if execvp failed, for example because dbus-run-session is not installed; on
        // success the process has been replaced.
        std::perror("dbus-run-session");
        return 1;
    }
    QCoreApplication app(argc, argv);
    KeychainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain.moc"
