// The memory of `lurra` with a large library: an account of 10,000 saves on
// lurra-standin, `lurra` started with the session stored, its library
// scrolled with the mouse wheel from the top to the oldest save (every page
// loaded on the way), then the resident memory of the real process read from
// /proc: its peak (VmHWM) and what it holds at the end (VmRSS).
//
// Scrolling is driven from outside, as a person would (scroll_to_end.py:
// the accessibility tree and xdotool), so it runs in a desktop session with
// the accessibility bus:
//
//   tests/e2e/session.sh build/bench/app_memory/app_memory [saves]

#include "StandIn.h"

#include "../common/SeededAccount.h"

#include "api/APIClient.h"
#include "api/NetworkTransport.h"
#include "auth/SessionCoordinator.h"
#include "services/Config.h"
#include "services/LurraServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

using bench::FixedToken;
using bench::wait;

// A field of /proc/PID/status in kB, or -1.
long statusKb(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double mb(long kb)
{
    return kb / 1024.0;
}

// Waits for `what` on the process's standard error.
bool waitForLine(QProcess &process, const QByteArray &what, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray seen;
    while (clock.elapsed() < ms && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        seen += process.readAllStandardError();
        if (seen.contains(what))
            return true;
    }
    std::fprintf(stderr, "app_memory: lurra did not show its window:\n%s\n", seen.constData());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("app_memory"));
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString lurra = QDir(dir).filePath(QStringLiteral("../../src/app/lurra"));
    const QString driver = QDir(dir).filePath(QStringLiteral("scroll_to_end.py"));
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "app_memory: run it in a desktop session: tests/e2e/session.sh %s\n", argv[0]);
        return 1;
    }

    standin::Process standin({QStringLiteral("--access-ttl"), QStringLiteral("86400")});
    if (!standin.started()) {
        std::fprintf(stderr, "app_memory: cannot start the stand-in: %s\n", qPrintable(standin.error()));
        return 1;
    }

    // A storage folder of its own; the session goes where lurra reads it.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!bench::prepareHome(home.path(), standin.origin(), environment))
        return 1;
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lurra.app.debug=true"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));

    QElapsedTimer seeding;
    seeding.start();
    {
        LurraServices services(
            Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standin.origin().toString()}}));
        const AuthResponse account = standin.signIn(QStringLiteral("bench@example.com"), services.deviceId);
        wait(services.session->signedIn(account));
        const APIClient api(standin.origin(), QStringLiteral("mac/0.1.0"),
                            std::make_shared<FixedToken>(account.accessToken), std::make_shared<NetworkTransport>());
        wait(bench::capture(api, 0, count));
        // Every capture read now, as a while after saving them would have:
        // lurra's first page is not the one that finishes 10,000 readings.
        standin::Http http(standin.origin());
        http.post(QStringLiteral("_standin/clock"), QJsonObject{{QStringLiteral("advanceSeconds"), 120}});
        bool read = false;
        for (int attempt = 0; attempt < 10 && !read; ++attempt)
            read = http.get(QStringLiteral("v1/saves?limit=1"), account.accessToken).status == 200;
        if (!read) {
            std::fprintf(stderr, "app_memory: the stand-in did not finish reading the captures\n");
            return 1;
        }
    }
    std::printf("seeded %d saves in %.1f s\n", count, seeding.elapsed() / 1000.0);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(lurra, {});
    if (!waitForLine(process, "first frame of the main window", 30000))
        return 1;
    const qint64 pid = process.processId();
    const long startKb = statusKb(pid, "VmRSS");

    // The oldest save is the last tile of the library.
    QElapsedTimer scrolling;
    scrolling.start();
    QProcess scroll;
    scroll.setProcessChannelMode(QProcess::ForwardedChannels);
    scroll.start(QStringLiteral("/usr/bin/python3"),
                 {driver, QString::number(pid), standin.origin().toString(), QStringLiteral("Thing 0 with a title"),
                  QStringLiteral("3600")});
    while (!scroll.waitForFinished(1000)) {
        process.readAllStandardError(); // keeps lurra's pipe from filling
        if (scroll.state() == QProcess::NotRunning)
            break;
    }
    const int outcome = scroll.exitStatus() == QProcess::NormalExit ? scroll.exitCode() : -1;
    // What a person leaves it with: a moment for the last pictures and pages.
    QThread::msleep(2000);
    const long peakKb = statusKb(pid, "VmHWM");
    const long endKb = statusKb(pid, "VmRSS");
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    // 2: lurra's regular refresh took the library back to its first page on
    // the way; the peak still covers every page loaded before that.
    if ((outcome != 0 && outcome != 2) || peakKb < 0) {
        std::fprintf(stderr, "app_memory: the library was not scrolled to its end; so far: peak %.1f MB, now %.1f MB\n",
                     mb(peakKb), mb(endKb));
        return 1;
    }

    std::printf("ratio peak memory of lurra / 150 MB: %.2f (target <= 1)\n", mb(peakKb) / 150.0);
    std::printf("peak (VmHWM): %.1f MB; at the end (VmRSS): %.1f MB; after the first frame: %.1f MB\n", mb(peakKb),
                mb(endKb), mb(startKb));
    if (outcome == 0)
        std::printf("scrolled %d saves to the end in %.1f s\n", count, scrolling.elapsed() / 1000.0);
    else
        std::printf("not at the end: the library went back to its first page after %.1f s of scrolling (see above)\n",
                    scrolling.elapsed() / 1000.0);
    return 0;
}
