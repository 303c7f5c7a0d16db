// The session store against a real Secret Service, first unlocked, then
// locked with nothing able to unlock it (no prompt can appear on the test's
// private bus): sign-in is kept in the session file, every store reads it
// back, and signing out clears it.

#include "auth/FallbackTokenStore.h"
#include "auth/KeychainTokenStore.h"
#include "auth/LocalFileTokenStore.h"
#include "auth/Storage.h"

#include "Await.h"
#include "PrivateKeyring.h"
#include "SessionFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString service = QStringLiteral("com.quorvane.app.session.test");
const QString account = QStringLiteral("lurra");

StoredSession sessionTagged(const QString &tag)
{
    return fixtures::session(QDateTime::currentDateTimeUtc().addSecs(900), tag);
}

} // namespace

class LockedKeychainTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_file;

    // A store as each process builds it.
    FallbackTokenStore store() const
    {
        return FallbackTokenStore(std::make_shared<KeychainTokenStore>(service, account),
                                  std::make_shared<LocalFileTokenStore>(m_file), &KeychainTokenStore::serviceUsable);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_file = m_root.filePath(QStringLiteral("Lurra/session.json"));
        QVERIFY(KeychainTokenStore::serviceUsable());
    }

    // Runs first: the keyring is still unlocked.
    void keychainWriteRemovesSessionFile()
    {
        // Left from a time the keychain refused.
        await(LocalFileTokenStore(m_file).save(sessionTagged(QStringLiteral("file"))));
        FallbackTokenStore s = store();
        const StoredSession session = sessionTagged(QStringLiteral("keychain"));
        await(s.save(session));
        QCOMPARE(await(KeychainTokenStore(service, account).load()), session);
        QVERIFY(!QFile::exists(m_file));
        QCOMPARE(await(s.load()), session);
    }

    void lockedKeyringKeepsSessionInFile()
    {
        QVERIFY(lockPrivateKeyring());
        QVERIFY(KeychainTokenStore::serviceAvailable());
        QVERIFY(!KeychainTokenStore::serviceUsable());
        // The keychain itself refuses the write.
        QVERIFY_THROWS_EXCEPTION(KeychainError,
                                 await(KeychainTokenStore(service, account).save(sessionTagged(QStringLiteral("x")))));

        const auto refused
            = QRegularExpression(QStringLiteral("keychain can’t keep the session \\(keychain error \\d+: .+\\)"));
        FallbackTokenStore s = store();
        const StoredSession signedIn = sessionTagged(QStringLiteral("signed-in"));
        QTest::ignoreMessage(QtWarningMsg, refused);
        await(s.save(signedIn));
        QCOMPARE(Storage::permissions(m_file), 0600);
        QCOMPARE(Storage::permissions(QFileInfo(m_file).absolutePath()), 0700);
        // The keychain's older session is out of reach while it is locked:
        // this store and any other process's read the file.
        QCOMPARE(await(s.load()), signedIn);
        QCOMPARE(await(store().load()), signedIn);

        const StoredSession refreshed = sessionTagged(QStringLiteral("refreshed"));
        QTest::ignoreMessage(QtWarningMsg, refused);
        await(store().save(refreshed));
        QCOMPARE(await(s.load()), refreshed);

        await(s.save(std::nullopt)); // signing out
        QVERIFY(!QFile::exists(m_file));
        QCOMPARE(await(store().load()), std::nullopt);
    }
};

int main(int argc, char **argv)
{
    if (!insidePrivateKeyring())
        return rerunInsidePrivateKeyring(argc, argv);
    QCoreApplication app(argc, argv);
    LockedKeychainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_auth_keychain_locked.moc"
