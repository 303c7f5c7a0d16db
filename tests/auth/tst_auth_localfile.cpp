// The session kept in a file: owner-only from its first byte, replaced
// atomically, and what each state of the file gives.

#include "auth/LocalFileTokenStore.h"
#include "auth/Storage.h"

#include "Await.h"
#include "SessionFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Every name in a folder, hidden ones included.
QStringList allNames(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs with a wide-open umask, so only our own modes protect the files.
struct OpenUmask
{
    OpenUmask()
        : old(::umask(0))
    { }
    ~OpenUmask() { ::umask(old); }
    mode_t old;
};

} // namespace

class LocalFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sessionFileIsOwnerOnly()
    {
        const OpenUmask umask;
        QTemporaryDir root;
        const QString dir = root.filePath(QStringLiteral("data/Lurra"));
        LocalFileTokenStore store(dir + QStringLiteral("/session.json"));
        const StoredSession session = fixtures::session(QDateTime::currentDateTimeUtc(), QStringLiteral("a"));
        await(store.save(session));
        QCOMPARE(Storage::permissions(dir), 0700);
        QCOMPARE(Storage::permissions(store.path()), 0600);
        QCOMPARE(allNames(dir), QStringList{QStringLiteral("session.json")}); // no temporary left
        QCOMPARE(await(store.load()), session);

        // replaced, not rewritten in place: still owner-only, never another mode in between
        const StoredSession next = fixtures::session(QDateTime::currentDateTimeUtc(), QStringLiteral("b"));
        await(store.save(next));
        QCOMPARE(Storage::permissions(store.path()), 0600);
        QCOMPARE(await(store.load()), next);
    }

    void sessionFileStates_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-": no file
        QTest::addColumn<int>("result"); // 0 nothing, 1 a session, 2 a failure
        QTest::newRow("missing") << QByteArray("-") << 0;
        QTest::newRow("not JSON") << QByteArray("{\"refreshToken\":") << 2;
        QTest::newRow("not a session") << QByteArray("{\"refreshToken\":\"r\"}") << 2;
        QTest::newRow("a session") << QByteArray() << 1;
    }

    void sessionFileStates()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QTemporaryDir root;
        LocalFileTokenStore store(root.filePath(QStringLiteral("session.json")));
        const StoredSession session = fixtures::session(QDateTime::currentDateTimeUtc(), QStringLiteral("a"));
        if (content.isEmpty())
            await(store.save(session));
        else if (content != "-")
            Storage::writeAtomically(store.path(), content);

        if (result == 2) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("session file .* can’t be read")));
            QVERIFY_THROWS_EXCEPTION(DecodingError, await(store.load()));
            QVERIFY(QFile::exists(store.path())); // reported, left on disk
        } else {
            QCOMPARE(await(store.load()), result == 1 ? std::optional(session) : std::nullopt);
        }
        await(store.save(std::nullopt)); // deleting works whether or not a file is there
        QVERIFY(!QFile::exists(store.path()));
        await(store.save(std::nullopt));
    }

    void sessionFileThatCannotBeWritten()
    {
        QTemporaryDir root;
        Storage::writeAtomically(root.filePath(QStringLiteral("file")), "x");
        LocalFileTokenStore store(root.filePath(QStringLiteral("file/session.json")));
        QVERIFY_THROWS_EXCEPTION(
            std::system_error,
            await(store.save(fixtures::session(QDateTime::currentDateTimeUtc(), QStringLiteral("a")))));
    }
};

QTEST_GUILESS_MAIN(LocalFileTest)
#include "tst_auth_localfile.moc"
