// lurra-share as a desktop starts it, against lurra-standin: a link, a
// picture file and picture bytes on standard input are saved; with the
// service gone the capture waits in the shared outbox with the share
// target's client string and goes up at the application's next drain; a
// running application is told of a save and shows it; what
// cannot be used is said on the sheet, and the process ends cleanly when
// its sheet is closed.
#include "ImageBytes.h"
#include "RunTask.h"
#include "StandInApp.h"
#include "TestPaths.h"

#include "api/SaveFilters.h"
#include "app/core/AppModel.h"
#include "services/LurraServices.h"
#include "services/SingleInstance.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString shareVersion = u"7.7.7"_s;

QByteArray pngBytes()
{
    return imagebytes::png(QSize(1200, 800), QColor(0x30, 0x90, 0x60));
}

// A person signed in on the stand-in, whose session and storage folder the
// share target finds as it would on the desktop.
struct Desk : standin::AppFixture
{
    Desk()
        : AppFixture(standin::Database::onDisk)
    {
        if (standIn.started())
            app.signInThroughModel(u"ada@example.org"_s);
    }

    // The share target's information keys: this stand-in, its own version.
    QString infoFile()
    {
        const QString path = app.home.filePath(u"share-info.json"_s);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{u"LurraAPIOrigin"_s, standIn.origin().toString()},
                                                 {u"CFBundleShortVersionString"_s, shareVersion}})
                           .toJson());
        return path;
    }

    QList<Save> saves() { return run(app.services->api.saves(SaveFilters{}, 50)).items; }

    // The client header of every capture request the stand-in received.
    QStringList captureClients()
    {
        QStringList clients;
        for (const auto &[request, client] : standIn.requests()) {
            if (request.startsWith(u"POST /v1/capture"_s))
                clients.append(client);
        }
        return clients;
    }

    QTemporaryDir runtime;
};

// One run of lurra-share: started with `arguments` (and `input` on standard
// input when given), left until its sheet reaches a phase other than input
// or saving, then closed as the desktop closes it.
struct Share
{
    Share(Desk &desk, const QStringList &arguments, const std::optional<QByteArray> &input = std::nullopt)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Where a running application would listen: the desk's own.
        env.insert(u"XDG_RUNTIME_DIR"_s, desk.runtime.path());
        env.insert(u"LURRA_INFO"_s, desk.infoFile());
        env.insert(u"QT_LOGGING_RULES"_s, u"lurra.share.debug=true"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(desk.app.home.path());
        if (!input)
            process.setStandardInputFile(QProcess::nullDevice());
        process.start(testpaths::build(u"src/extensions/share/lurra-share"_s), arguments);
        if (process.waitForStarted(20000) && input) {
            process.write(*input);
            process.closeWriteChannel();
        }
    }

    // The phase the sheet settled in ("saved", "queued", "failed"), with its
    // message; empty when it never did.
    QString settledPhase()
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            log += process.readAllStandardError();
            static const QRegularExpression phase(u"phase: (saved|queued|failed)([^\\n]*)"_s);
            const QRegularExpressionMatch match = phase.match(QString::fromUtf8(log));
            if (match.hasMatch()) {
                message = match.captured(2).trimmed();
                return match.captured(1);
            }
            if (process.state() == QProcess::NotRunning)
                return {};
            process.waitForReadyRead(200);
        }
        return {};
    }

    // Closes the sheet as the desktop does; whether the process then ended
    // by itself with status 0.
    bool closeCleanly()
    {
        process.terminate();
        const bool ended = process.waitForFinished(60000);
        log += process.readAllStandardError();
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QProcess process;
    QByteArray log;
    QString message;
};

} // namespace

class TestShareStandIn : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QFile png(m_files.filePath(u"lamp.png"_s));
        QVERIFY(png.open(QIODevice::WriteOnly) && png.write(pngBytes()) > 0);
        QFile text(m_files.filePath(u"notes.txt"_s));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("just some words\n") > 0);
        QFile locked(m_files.filePath(u"locked.png"_s));
        QVERIFY(locked.open(QIODevice::WriteOnly) && locked.write(pngBytes()) > 0);
        locked.close();
        QVERIFY(locked.setPermissions(QFileDevice::Permissions()));
    }

    void saves_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onInput");
        QTest::addColumn<QString>("url");
        QTest::newRow("a link") << QStringList{u"--title"_s, u"Lamps"_s, u"https://example.com/articles/lamps"_s}
                                << false << u"https://example.com/articles/lamps"_s;
        QTest::newRow("a picture file") << QStringList{m_files.filePath(u"lamp.png"_s)} << false << QString();
        QTest::newRow("picture bytes on standard input") << QStringList{} << true << QString();
    }

    void saves()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onInput);
        QFETCH(QString, url);
        Desk desk;
        QVERIFY2(desk.standIn.started(), qPrintable(desk.standIn.error()));
        Share share(desk, arguments, onInput ? std::optional(pngBytes()) : std::nullopt);
        QCOMPARE(share.settledPhase(), u"saved"_s);
        QVERIFY2(share.closeCleanly(), share.log.constData());

        const QList<Save> saves = desk.saves();
        QCOMPARE(saves.size(), 1);
        if (url.isEmpty()) {
            QVERIFY(saves.first().isScreenshot());
        } else {
            QCOMPARE(saves.first().url, std::optional<QString>(url));
        }
        QCOMPARE(desk.captureClients(), QStringList{u"mac/"_s + shareVersion});
        QVERIFY(desk.app.services->outbox.entries().isEmpty());
    }

    // The application runs: it hears of the save through its single
    // instance, and its library shows the save without a refresh by hand.
    void tellsTheRunningApplication()
    {
        Desk desk;
        QVERIFY2(desk.standIn.started(), qPrintable(desk.standIn.error()));
        SingleInstance instance(QDir(desk.runtime.path()).filePath(u"lurra"_s));
        QCOMPARE(instance.claim({}, QString()), SingleInstance::Role::primary);
        QList<QStringList> received;
        connect(&instance, &SingleInstance::received, this, [&](const QStringList &arguments) {
            received.append(arguments);
            desk.app.model->savedElsewhere();
        });
        QVERIFY(desk.app.model->recentSaves().isEmpty());

        Share share(desk, {u"https://example.com/told"_s});
        QCOMPARE(share.settledPhase(), u"saved"_s);
        QTRY_COMPARE_WITH_TIMEOUT(received, QList<QStringList>{QStringList{u"--refresh"_s}}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(desk.app.model->recentSaves().size(), 1, 20000);
        QCOMPARE(desk.app.model->recentSaves().first().url, std::optional<QString>(u"https://example.com/told"_s));
        // Nothing was edited since: closing tells nothing more.
        QVERIFY2(share.closeCleanly(), share.log.constData());
        QCoreApplication::processEvents();
        QCOMPARE(received.size(), 1);
    }

    void waitsForTheApplication()
    {
        Desk desk;
        QVERIFY2(desk.standIn.started(), qPrintable(desk.standIn.error()));
        desk.standIn.stop();

        Share share(desk, {u"https://example.com/offline"_s});
        QCOMPARE(share.settledPhase(), u"queued"_s);
        QVERIFY2(share.closeCleanly(), share.log.constData());
        const QList<OutboxEntry> entries = desk.app.services->outbox.entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().client, std::optional<QString>(u"mac/"_s + shareVersion));
        // It belongs to the person signed in: it goes up with their session alone.
        QCOMPARE(entries.first().account, std::optional<QString>(desk.app.account.user.id));

        // The application's drain, under its own version, sends it with the
        // share target's client string.
        desk.standIn.restart();
        QVERIFY2(desk.standIn.started(), qPrintable(desk.standIn.error()));
        run(desk.app.model->drain(true));
        QVERIFY(desk.app.services->outbox.entries().isEmpty());
        const QList<Save> saves = desk.saves();
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().url, std::optional<QString>(u"https://example.com/offline"_s));
        const QStringList clients = desk.captureClients();
        QVERIFY(!clients.isEmpty());
        for (const QString &client : clients)
            QCOMPARE(client, u"mac/"_s + shareVersion);
    }

    void nothingUsable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString nothing = u"Lurra saves links and pictures, and there’s no link in this."_s;
        QTest::newRow("an empty call") << QStringList{} << nothing;
        QTest::newRow("an unreadable file") << QStringList{m_files.filePath(u"locked.png"_s)} << nothing;
        QTest::newRow("a file that is no picture") << QStringList{m_files.filePath(u"notes.txt"_s)} << nothing;
        QTest::newRow("a missing file") << QStringList{u"nowhere/gone.png"_s} << nothing;
        QTest::newRow("an unknown option") << QStringList{u"--frobnicate"_s} << nothing;
    }

    void nothingUsable()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        if (QTest::currentDataTag() == QByteArray("an unreadable file") && ::geteuid() == 0)
            QSKIP("root reads every file");
        Desk desk;
        QVERIFY2(desk.standIn.started(), qPrintable(desk.standIn.error()));
        Share share(desk, arguments);
        QCOMPARE(share.settledPhase(), u"failed"_s);
        QCOMPARE(share.message, message);
        QVERIFY2(share.closeCleanly(), share.log.constData());
        QVERIFY(desk.captureClients().isEmpty());
        QVERIFY(desk.app.services->outbox.entries().isEmpty());
    }

    void notAPicture()
    {
        Desk desk;
        QVERIFY2(desk.standIn.started(), qPrintable(desk.standIn.error()));
        Share share(desk, {}, QByteArray("these are no picture bytes"));
        QCOMPARE(share.settledPhase(), u"failed"_s);
        QCOMPARE(share.message, u"Zib couldn’t open that picture."_s);
        QVERIFY2(share.closeCleanly(), share.log.constData());
    }

    void help()
    {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(testpaths::build(u"src/extensions/share/lurra-share"_s), {u"--help"_s});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardOutput().startsWith("usage: lurra-share"));
    }
};

QTEST_GUILESS_MAIN(TestShareStandIn)
#include "tst_share_standin.moc"
