/*
 * Checks how Config is filled from a JSON object, where its storage folder lies, and how
 * deviceId() keeps an identifier there. Two tables drive most of it: each row of keys_data() goes
 * through keys(), and each row of deviceIdentifier_data() through deviceIdentifier(). The tests
 * that touch the disk work in temporary folders of their own.
 */
#include "auth/Storage.h"
#include "services/Config.h"
#include "services/DeviceId.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// JSON text written with ' for " (keeps the table readable).
QByteArray info(const char *text)
{
    // Replaces each ' in the text, so a value in the table cannot hold an apostrophe itself.
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class ConfigTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keys_data()
    {
        // The first column is the input and the other four are the expected fields; each row has
        // to stream its values in this order.
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("appGroup");
        QTest::addColumn<QString>("keychainGroup");
        QTest::addColumn<QString>("version");

        const QString prod = QStringLiteral("https://api.lurra.app");
        const QString group = QStringLiteral("com.quorvane.app"), shared = QStringLiteral("com.quorvane.app.shared");
        QTest::newRow("no keys") << info("{}") << prod << group << shared << QStringLiteral("0");
        QTest::newRow("all keys") << info("{'LurraAPIOrigin':'https://"
                                          "api.example.org','LurraAppGroup':'T3AM.com.quorvane.app','"
                                          "LurraKeychainGroup':'T3AM.shared','CFBundleShortVersionString':'2.4.1'}")
                                  << QStringLiteral("https://api.example.org")
                                  << QStringLiteral("T3AM.com.quorvane.app") << QStringLiteral("T3AM.shared")
                                  << QStringLiteral("2.4.1");
        QTest::newRow("origin a number") << info("{'LurraAPIOrigin':443}") << prod << group << shared
                                         << QStringLiteral("0");
        // An empty origin falls back to the default, unlike the empty keychain group further down,
        // which is kept.
        QTest::newRow("origin empty") << info("{'LurraAPIOrigin':''}") << prod << group << shared
                                      << QStringLiteral("0");
        // The bracket of the IPv6 host is never closed, so this is no valid URL.
        QTest::newRow("origin not a URL")
            << info("{'LurraAPIOrigin':'http://[::1'}") << prod << group << shared << QStringLiteral("0");
        // Plain http is refused for this host, while the next row shows it accepted, port
        // included, for 127.0.0.1.
        QTest::newRow("plain http elsewhere")
            << info("{'LurraAPIOrigin':'http://api.example.org'}") << prod << group << shared << QStringLiteral("0");
        QTest::newRow("loopback stand-in")
            << info("{'LurraAPIOrigin':'http://127.0.0.1:8123'}") << QStringLiteral("http://127.0.0.1:8123") << group
            << shared << QStringLiteral("0");
        // Nothing is trimmed and an empty string counts as a value. QString() as the expected
        // group matches it, since QString compares null and empty as equal.
        QTest::newRow("strings taken as they are") << info(
            "{'LurraAppGroup':' com.quorvane.beta ','LurraKeychainGroup':'','CFBundleShortVersionString':'1.0 '}")
                                                   << prod << QStringLiteral(" com.quorvane.beta ") << QString()
                                                   << QStringLiteral("1.0 ");
        // A number, a null and an array each give the default, just as a missing key does.
        QTest::newRow("wrong kinds") << info(
            "{'LurraAppGroup':1,'LurraKeychainGroup':null,'CFBundleShortVersionString':[2]}")
                                     << prod << group << shared << QStringLiteral("0");
    }

    void keys()
    {
        QFETCH(QByteArray, info);
        QFETCH(QString, origin);
        QFETCH(QString, appGroup);
        QFETCH(QString, keychainGroup);
        QFETCH(QString, version);
        // ignoreMessage() also demands the message: the test fails if the warning never comes.
        // These are the two rows whose origin is a non-empty string and is still refused.
        if (QTest::currentDataTag() == QLatin1String("origin not a URL")
            || QTest::currentDataTag() == QLatin1String("plain http elsewhere"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignoring the API origin")));
        // Text that doesn't parse would give an empty object and pass for "no keys", so a new row
        // needs well-formed JSON.
        const Config config = Config::fromInfo(QJsonDocument::fromJson(info).object());
        QCOMPARE(config.apiOrigin, QUrl(origin));
        QCOMPARE(config.appGroup, appGroup);
        QCOMPARE(config.keychainGroup, keychainGroup);
        QCOMPARE(config.version, version);
    }

    void storageDirectoryFollowsXdgDataHome()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        QCOMPARE(Config::fromInfo({}).storageDirectory(), home.path() + QStringLiteral("/Lurra"));
        // The app group has no part in the path: with another group the folder is still Lurra.
        QCOMPARE(Config::fromInfo(QJsonObject{{QStringLiteral("LurraAppGroup"), QStringLiteral("T3AM.group")}})
                     .storageDirectory(),
                 home.path() + QStringLiteral("/Lurra"));
    }

    void deviceIdentifier_data()
    {
        QTest::addColumn<QByteArray>("stored"); // "-" for no file
        QTest::addColumn<QString>("expected"); // "" for a new identifier
        QTest::newRow("no file") << QByteArray("-") << QString();
        // The stored text comes back unchanged, with its line break, so deviceId() must not trim
        // it.
        QTest::newRow("as it stands") << QByteArray("mac-1234\n") << QStringLiteral("mac-1234\n");
        QTest::newRow("any text") << QByteArray(" other ") << QStringLiteral(" other ");
        QTest::newRow("empty") << QByteArray() << QString();
        // The bytes ff and fe never occur in UTF-8; such a file counts as holding no identifier,
        // and a new one takes its place.
        QTest::newRow("not UTF-8") << QByteArray("mac-\xff\xfe") << QString();
    }

    void deviceIdentifier()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        QTemporaryDir root;
        // Without a stored file neither deep nor Lurra exists yet, so deviceId() has to make both
        // folders.
        const QString dir = root.filePath(QStringLiteral("deep/Lurra"));
        if (stored != "-") {
            Storage::makeDirectory(dir);
            Storage::writeAtomically(dir + QStringLiteral("/device-id"), stored);
        }
        const QString id = deviceId(dir);
        // Rows with a usable identifier end here; the checks below are for a newly made one.
        if (!expected.isEmpty()) {
            QCOMPARE(id, expected);
            return;
        }
        QVERIFY(QRegularExpression(QStringLiteral("^mac-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch());
        // The new identifier is written without a line break, and the second call has to find it
        // instead of making another.
        QCOMPARE(Storage::readAll(dir + QStringLiteral("/device-id")), id.toUtf8());
        QCOMPARE(deviceId(dir), id);
        QCOMPARE(Storage::permissions(dir), 0700);
    }

    void deviceIdentifierWithoutStorage()
    {
        QTemporaryDir root;
        // A plain file stands where a parent folder is needed, so file/Lurra cannot be created
        // under any user, which a folder with its permissions taken away would not ensure.
        QFile blocker(root.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString dir = root.filePath(QStringLiteral("file/Lurra"));
        const QString first = deviceId(dir);
        QVERIFY(first.startsWith(QStringLiteral("mac-")));
        QVERIFY(deviceId(dir) != first); // nothing kept: a new one each time
    }
};

QTEST_GUILESS_MAIN(ConfigTest)
#include "tst_services_config.moc"
