// Where the session goes when the keychain cannot keep it: the rule between
// the keychain and the session file, with a keychain that holds, refuses or
// breaks, and a Secret Service that is usable or not.

#include "auth/FallbackTokenStore.h"
#include "auth/InMemoryTokenStore.h"
#include "auth/KeychainTokenStore.h"

#include "Await.h"
#include "SessionFixtures.h"

#include <QtTest>

namespace {

enum class Keychain { Holds, Refuses, Broken };

// The keychain as the store sees it: holds a session, refuses every call
// (a locked or absent Secret Service, or a real failure: the probe tells
// which), or holds an item that is no session.
class FakeKeychain final : public TokenStore
{
public:
    explicit FakeKeychain(Keychain state)
        : state(state)
    { }

    QCoro::Task<std::optional<StoredSession>> load() override
    {
        if (state == Keychain::Refuses)
            throw KeychainError(4, QStringLiteral("Cannot create an item in a locked collection"));
        if (state == Keychain::Broken)
            throw DecodingError(QStringLiteral("missing"), QStringLiteral("refreshToken"));
        std::optional<StoredSession> copy = session;
        co_return copy;
    }

    QCoro::Task<> save(std::optional<StoredSession> s) override
    {
        if (state == Keychain::Refuses)
            throw KeychainError(4, QStringLiteral("Cannot create an item in a locked collection"));
        session = std::move(s);
        co_return;
    }

    Keychain state;
    std::optional<StoredSession> session;
};

// Sessions of one tag are equal: they share one expiry, taken once, however
// far apart they are made (the token counts whole seconds).
StoredSession sessionTagged(const char *tag)
{
    static const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(900);
    return fixtures::session(expiry, QString::fromLatin1(tag));
}

// "-" for no session, else the tag of one.
std::optional<StoredSession> maybe(const QByteArray &tag)
{
    return tag == "-" ? std::nullopt : std::optional(sessionTagged(tag.constData()));
}

struct Stores
{
    Stores(Keychain state, const QByteArray &inKeychain, const QByteArray &inFile, bool usable)
        : keychain(std::make_shared<FakeKeychain>(state))
        , file(std::make_shared<InMemoryTokenStore>(maybe(inFile)))
        , store(keychain, file, [this, usable] {
            ++probes;
            return usable;
        })
    {
        keychain->session = maybe(inKeychain);
    }

    std::shared_ptr<FakeKeychain> keychain;
    std::shared_ptr<InMemoryTokenStore> file;
    int probes = 0;
    FallbackTokenStore store;
};

} // namespace

Q_DECLARE_METATYPE(Keychain)

class FallbackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data()
    {
        QTest::addColumn<Keychain>("keychain");
        QTest::addColumn<QByteArray>("inKeychain"); // "-": no session there
        QTest::addColumn<bool>("usable"); // what the probe answers after a failure
        QTest::addColumn<QByteArray>("inFile");
        QTest::addColumn<QByteArray>("expected"); // "-" nothing, "!" a KeychainError, "?" a DecodingError
        QTest::newRow("keychain first") << Keychain::Holds << QByteArray("k") << true << QByteArray("f")
                                        << QByteArray("k");
        QTest::newRow("nothing in the keychain: the file")
            << Keychain::Holds << QByteArray("-") << true << QByteArray("f") << QByteArray("f");
        QTest::newRow("nothing anywhere")
            << Keychain::Holds << QByteArray("-") << true << QByteArray("-") << QByteArray("-");
        QTest::newRow("no usable Secret Service: the file")
            << Keychain::Refuses << QByteArray("k") << false << QByteArray("f") << QByteArray("f");
        QTest::newRow("no usable Secret Service, no file")
            << Keychain::Refuses << QByteArray("k") << false << QByteArray("-") << QByteArray("-");
        QTest::newRow("a real keychain failure")
            << Keychain::Refuses << QByteArray("k") << true << QByteArray("f") << QByteArray("!");
        QTest::newRow("a broken item") << Keychain::Broken << QByteArray("k") << true << QByteArray("f")
                                       << QByteArray("?");
    }

    void load()
    {
        QFETCH(Keychain, keychain);
        QFETCH(QByteArray, inKeychain);
        QFETCH(bool, usable);
        QFETCH(QByteArray, inFile);
        QFETCH(QByteArray, expected);
        Stores s(keychain, inKeychain, inFile, usable);
        if (expected == "!")
            QVERIFY_THROWS_EXCEPTION(KeychainError, await(s.store.load()));
        else if (expected == "?")
            QVERIFY_THROWS_EXCEPTION(DecodingError, await(s.store.load()));
        else
            QCOMPARE(await(s.store.load()), maybe(expected));
        // The Secret Service is asked about only after the keychain failed.
        QCOMPARE(s.probes, keychain == Keychain::Refuses ? 1 : 0);
    }

    void save_data()
    {
        QTest::addColumn<Keychain>("keychain");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QByteArray>("saved"); // "-": saving nothing (signing out)
        QTest::addColumn<bool>("fails"); // the save throws the KeychainError
        QTest::addColumn<QByteArray>("keychainAfter");
        QTest::addColumn<QByteArray>("fileAfter");
        // Before each row: "old" in the keychain and "left" in the file.
        QTest::newRow("keychain takes it and the file goes")
            << Keychain::Holds << true << QByteArray("new") << false << QByteArray("new") << QByteArray("-");
        QTest::newRow("refused for want of a Secret Service: into the file")
            << Keychain::Refuses << false << QByteArray("new") << false << QByteArray("old") << QByteArray("new");
        QTest::newRow("a real keychain failure: nothing written")
            << Keychain::Refuses << true << QByteArray("new") << true << QByteArray("old") << QByteArray("left");
        QTest::newRow("sign-out clears both")
            << Keychain::Holds << true << QByteArray("-") << false << QByteArray("-") << QByteArray("-");
        QTest::newRow("sign-out without a Secret Service clears the file")
            << Keychain::Refuses << false << QByteArray("-") << false << QByteArray("old") << QByteArray("-");
        QTest::newRow("sign-out with a real keychain failure still clears the file, then fails")
            << Keychain::Refuses << true << QByteArray("-") << true << QByteArray("old") << QByteArray("-");
    }

    void save()
    {
        QFETCH(Keychain, keychain);
        QFETCH(bool, usable);
        QFETCH(QByteArray, saved);
        QFETCH(bool, fails);
        QFETCH(QByteArray, keychainAfter);
        QFETCH(QByteArray, fileAfter);
        Stores s(keychain, "old", "left", usable);
        if (keychain == Keychain::Refuses && !usable && saved != "-")
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(QStringLiteral("keychain can’t keep the session \\(keychain error 4: "
                                                  "Cannot create an item in a locked collection\\)")));
        if (fails)
            QVERIFY_THROWS_EXCEPTION(KeychainError, await(s.store.save(maybe(saved))));
        else
            await(s.store.save(maybe(saved)));
        QCOMPARE(s.keychain->session, maybe(keychainAfter));
        QCOMPARE(await(s.file->load()), maybe(fileAfter));
    }
};

QTEST_GUILESS_MAIN(FallbackTest)
#include "tst_auth_fallback.moc"
