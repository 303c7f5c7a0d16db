/*
 * Checks the projects list kept on disk: its content, the mode of its folder, and a write that
 * cannot succeed. Each test points XDG_DATA_HOME at a temporary folder of its own before it builds
 * a Config.
 */
#include "api/APIClient.h"
#include "auth/Storage.h"
#include "services/ProjectsCache.h"

#include <QTemporaryDir>
#include <QtTest>

class FilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        // Read back with the API's own decoder, so the file has to keep the form that decoder
        // takes.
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
        // The data folder's path is a plain file, so nothing can be created below it; the test
        // passes if no exception gets out.
        writeProjectsCache({}, Config::fromInfo({}));
    }
};

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
