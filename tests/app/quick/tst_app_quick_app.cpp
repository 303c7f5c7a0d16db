// The real `lurra` on a real X server: a later `lurra --quick-capture` opens
// the quick-capture panel in the running one (and ends with status 0), and
// the hot key typed while another client's window has the keyboard opens it
// again after Escape hid it.
#include "XClient.h"
#include "XWindows.h"

#include "services/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestQuickApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelFromSecondLurraAndFromTheHotKey()
    {
        QTemporaryDir home;
        QTemporaryDir runtime;
        const QProcessEnvironment environment = TestQuickApp::environment(home, runtime);

        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QStringLiteral(LURRA_APP), {u"--login-item"_s});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(runtime.filePath(u"lurra/instance"_s)), 10000);
        // Nobody is signed in: the window shows once the start is over.
        QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(u"Lurra"_s), 1, 30000);
        QCOMPARE(xwindows::visible(u"Quick capture"_s), 0);
        // A second lurra waits only a moment for the answer; on a loaded
        // machine the first may still be busy starting. A login launch,
        // which changes nothing, waits for it patiently.
        QVERIFY(SingleInstance::forward(runtime.filePath(u"lurra/instance"_s), {u"--login-item"_s}, QDir::currentPath(),
                                        30000));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(LURRA_APP), {u"--quick-capture"_s});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(u"Quick capture"_s), 1, 10000);
        QCOMPARE(first.state(), QProcess::Running);

        // The panel has the keyboard: Escape hides it.
        QVERIFY(xdotool(
            {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quick capture$"_s, u"windowfocus"_s, u"--sync"_s}));
        QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(u"Quick capture"_s), 0, 10000);

        // The hot key, pressed in another application.
        XClient other;
        other.focus();
        QTRY_VERIFY(other.focused());
        QVERIFY(xdotool({u"key"_s, u"ctrl+alt+k"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(u"Quick capture"_s), 1, 10000);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // A first `lurra --quick-capture` (the key bound in the desktop's
    // settings, nothing running yet) opens the panel alone, as the hot key
    // does: no main window with it.
    void coldQuickCaptureOpensOnlyThePanel()
    {
        QTemporaryDir home;
        QTemporaryDir runtime;
        QProcess first;
        first.setProcessEnvironment(environment(home, runtime));
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QStringLiteral(LURRA_APP), {u"--quick-capture"_s});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(u"Quick capture"_s), 1, 30000);
        // The instance answers (a login launch changes nothing); a window
        // the start would show comes well within the second after.
        QVERIFY(SingleInstance::forward(runtime.filePath(u"lurra/instance"_s), {u"--login-item"_s}, QDir::currentPath(),
                                        30000));
        QTest::qWait(1000); // nothing to await: no main window comes
        QCOMPARE(xwindows::visible(u"Lurra"_s), 0);
        QCOMPARE(xwindows::visible(u"Quick capture"_s), 1);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

private:
    static QProcessEnvironment environment(const QTemporaryDir &home, const QTemporaryDir &runtime)
    {
        const QString info = home.filePath(u"info.json"_s);
        QFile infoFile(info);
        if (!infoFile.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(info));
        // Nobody signs in: nothing is asked of the service.
        infoFile.write(QJsonDocument(QJsonObject{{u"LurraAPIOrigin"_s, u"http://127.0.0.1:9"_s}}).toJson());
        infoFile.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
        environment.insert(u"LURRA_INFO"_s, info);
        // Still pictures: the sign-in screen's reel would keep a loaded
        // machine's first lurra too busy to answer the second in time.
        environment.insert(u"LURRA_REDUCE_MOTION"_s, u"1"_s);
        return environment;
    }
};

QTEST_GUILESS_MAIN(TestQuickApp)
#include "tst_app_quick_app.moc"
