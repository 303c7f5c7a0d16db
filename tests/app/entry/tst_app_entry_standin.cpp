// The application against lurra-standin on a real X server: an e-mail
// sign-in link opened signed out signs in, and signed in asks first; the real
// `lurra` started at login with a stored session maps no window, and a second
// `lurra` brings it up and ends with status 0.
#include "RunTask.h"
#include "StandInApp.h"
#include "XWindows.h"

#include "app/entry/AppDelegate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

struct Fixture : standin::AppFixture
{
    Fixture()
    {
        AppDelegate::Environment env;
        env.makeWindow = [] { return new QWindow; };
        env.capture = [](const std::optional<Drop> &) {};
        env.keepsRunning = [] { return true; };
        env.webDomain = QStringLiteral("lurra.app");
        delegate = std::make_unique<AppDelegate>(*app.model, app.router, *app.toaster, *app.party, *app.actions,
                                                 std::move(env));
    }

    QString linkToken(const QString &email)
    {
        run(app.services->api.emailStart(email));
        return standIn.lastLinkToken(email);
    }

    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

class TestEntryStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emailLinkSignsIn();
    void loginItemThenSecondLurra();
};

void TestEntryStandIn::emailLinkSignsIn()
{
    Fixture f;
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    run(f.delegate->launch(false));
    QVERIFY(!f.app.model->isSignedIn());

    QSignalSpy finished(&f.delegate->emailLink(), &EmailLinkSignIn::finished);
    f.delegate->open(
        QUrl(QStringLiteral("lurra://auth/email?token=") + f.linkToken(QStringLiteral("ada@example.org"))));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QVERIFY(f.app.model->isSignedIn());
    QCOMPARE(f.app.model->user()->email, QStringLiteral("ada@example.org"));

    // Signed in, a link for another account waits for the answer.
    f.delegate->open(
        QUrl(QStringLiteral("lurra://auth/email?token=") + f.linkToken(QStringLiteral("grace@example.org"))));
    QVERIFY(f.delegate->emailLink().asking());
    QCOMPARE(f.app.model->user()->email, QStringLiteral("ada@example.org"));
    f.delegate->emailLink().answer(true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 30000);
    QCOMPARE(f.app.model->user()->email, QStringLiteral("grace@example.org"));

    // A link that was never sent leaves the notice on the sign-in screen.
    run(f.app.model->signOut());
    f.delegate->open(QUrl(QStringLiteral("lurra://auth/email?token=never-sent-token")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 30000);
    QVERIFY(!f.app.model->isSignedIn());
    QVERIFY(!f.app.model->noticeText().isEmpty());
}

void TestEntryStandIn::loginItemThenSecondLurra()
{
    Fixture f;
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    f.app.keepSession(QStringLiteral("ada@example.org"));

    QTemporaryDir runtime;
    const QString info = f.app.home.filePath(QStringLiteral("info.json"));
    QFile infoFile(info);
    QVERIFY(infoFile.open(QIODevice::WriteOnly));
    infoFile.write(
        QJsonDocument(QJsonObject{{QStringLiteral("LurraAPIOrigin"), f.standIn.origin().toString()}}).toJson());
    infoFile.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("LURRA_INFO"), info);

    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QStringLiteral(LURRA_APP), {QStringLiteral("--login-item")});
    QVERIFY(first.waitForStarted());
    const QString socket = runtime.filePath(QStringLiteral("lurra/instance"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 10000);

    const auto second = [&](const QStringList &args) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LURRA_APP), args);
        if (!process.waitForFinished(10000))
            return -2;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    // Another login launch changes nothing. This desktop has no tray, so the
    // first one showed its window: an application at login is never out of reach.
    QCOMPARE(second({QStringLiteral("--login-item")}), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(QStringLiteral("Lurra")), 1, 10000);

    QCOMPARE(second({QStringLiteral("lurra://projects")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(xwindows::visible(QStringLiteral("Lurra")), 1, 10000);
    QCOMPARE(first.state(), QProcess::Running);

    // Log out (SIGTERM) ends it through its event loop: a clean exit, and
    // the instance's socket gone with it.
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(socket));
}

QTEST_MAIN(TestEntryStandIn)
#include "tst_app_entry_standin.moc"
