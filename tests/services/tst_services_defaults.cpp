// The person's preferences: every write is announced, values outlive the
// object, each executable keeps its own file under the config folder, and the
// companions read the application's look from the application's file.
#include "services/Defaults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestDefaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Qt reads the config folder once, at the first preferences of the process.
        qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    }

    void everyWriteIsAnnounced()
    {
        QTemporaryDir dir;
        Defaults defaults(dir.filePath("prefs.conf"));
        QSignalSpy changed(&defaults, &Defaults::changed);
        QVERIFY(!defaults.contains("showInMenuBar"));
        QCOMPARE(defaults.value("showInMenuBar", true).toBool(), true);

        defaults.setValue("showInMenuBar", false);
        defaults.setValue("showInMenuBar", false); // the same value is still a write
        defaults.remove("showInMenuBar");
        QCOMPARE(changed.size(), 3);
        for (const auto &call : changed)
            QCOMPARE(call.at(0).toString(), QStringLiteral("showInMenuBar"));
        QVERIFY(!defaults.contains("showInMenuBar"));
    }

    void valuesOutliveTheObject()
    {
        QTemporaryDir dir;
        {
            Defaults defaults(dir.filePath("prefs.conf"));
            defaults.setValue("showInMenuBar", false);
            defaults.setValue("recentSearches", QStringList{"lamp", "chair"});
            defaults.setValue("quickCaptureShortcut", QByteArray(R"({"keyCode":40,"modifiers":1572864})"));
        }
        Defaults again(dir.filePath("prefs.conf"));
        QCOMPARE(again.value("showInMenuBar", true).toBool(), false);
        QCOMPARE(again.value("recentSearches").toStringList(), (QStringList{"lamp", "chair"}));
        QCOMPARE(again.value("quickCaptureShortcut").toByteArray(),
                 QByteArray(R"({"keyCode":40,"modifiers":1572864})"));
    }

    void eachExecutableHasItsOwnFile()
    {
        QCoreApplication::setApplicationName("lurra-share");
        Defaults defaults;
        defaults.setValue("sidebarCollapsed", true);
        defaults.sync();
        QVERIFY(QFileInfo::exists(m_home.filePath("Lurra/lurra-share.ini")));
    }

    // The share target follows the look the application keeps, whatever its own file says.
    void companionsReadTheApplicationsLook()
    {
        QCoreApplication::setApplicationName("lurra-share");
        QCOMPARE(Defaults::applicationAppearance(), QStringLiteral("system"));
        {
            QCoreApplication::setApplicationName("lurra");
            Defaults application;
            application.setValue(Defaults::appearanceKey, QStringLiteral("dark"));
            application.sync();
        }
        QCoreApplication::setApplicationName("lurra-share");
        Defaults own;
        own.setValue(Defaults::appearanceKey, QStringLiteral("light"));
        own.sync();
        QCOMPARE(Defaults::applicationAppearance(), QStringLiteral("dark"));
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestDefaults)
#include "tst_services_defaults.moc"
