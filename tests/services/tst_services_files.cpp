/*
 * Checks what the services leave on disk: the mode of the storage folder once LurraServices has
 * been constructed, and the projects list written through writeProjectsCache(). Each test sets
 * XDG_DATA_HOME before Config::fromInfo() and works in its own temporary folder, so no state
 * passes between them.
 */
#include "api/APIClient.h"
#include "auth/Storage.h"
#include "services/LurraServices.h"
#include "services/ProjectsCache.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class FilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storageDirectoryIsOwnerOnlyAtStart_data()
    {
        QTest::addColumn<int>("mode"); // of the folder before the start; -1: none yet
        QTest::newRow("none yet") << -1;
        QTest::newRow("open to all") << 0755;
        QTest::newRow("open to the group") << 0770;
        QTest::newRow("open to others") << 0707;
        // Others cannot list a folder with 0711 but can still open a file in it whose name they
        // know, so this mode has to be tightened too.
        QTest::newRow("searchable by others") << 0711;
        QTest::newRow("already owner-only") << 0700;
    }

    void storageDirectoryIsOwnerOnlyAtStart()
    {
        QFETCH(int, mode);
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        const QString dir = home.filePath(QStringLiteral("data/Lurra"));
        // With -1 even the parent folder data is missing, and the constructor has to create the
        // whole path.
        if (mode >= 0) {
            QVERIFY(QDir().mkpath(dir));
            // The mode mkpath() gives depends on the process's umask; chmod() sets exactly the
            // row's value.
            QCOMPARE(::chmod(QFile::encodeName(dir).constData(), mode_t(mode)), 0);
            Storage::writeAtomically(dir + QStringLiteral("/device-id"), "mac-1");
        }
        // Construction alone is under test: no other call is made before the mode is read.
        const LurraServices services(Config::fromInfo({}));
        QCOMPARE(services.storageDirectory, dir);
        QCOMPARE(Storage::permissions(dir), 0700);
    }

    void projectsList()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        const Config config = Config::fromInfo({});
        Project trip;
        trip.id = QStringLiteral("p1");
        trip.name = QStringLiteral("Lisbon in May");
        trip.tone = QStringLiteral("sea");
        writeProjectsCache({trip}, config);
        const QString path = config.storageDirectory() + QStringLiteral("/projects.json");
        QCOMPARE(APIClient::decode<QList<Project>>(Storage::readAll(path)), QList<Project>{trip});
        QCOMPARE(Storage::permissions(config.storageDirectory()), 0700);

        writeProjectsCache({}, config); // at sign-out
        QCOMPARE(Storage::readAll(path), QByteArray("[]"));
    }

    void projectsListFailureIsIgnored()
    {
        QTemporaryDir home;
        Storage::writeAtomically(home.filePath(QStringLiteral("data")), "not a folder");
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        // There is nothing to compare: the write fails below a plain file, and an exception that
        // got out would fail the test.
        writeProjectsCache({}, Config::fromInfo({}));
    }
};

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_services_files.moc"
