// Cold start of `lurra` with a stored session and an account of 500 saves on
// lurra-standin, from starting the process to the first frame of its main
// window on the screen; against a bare Qt Quick window with one text
// (bench_bare_window), started the same way. Also the time to the first tiles
// of the library on the screen (fetched from the stand-in after the start).
//
// The two start round by round, in turns (which goes first alternates too),
// so both see the same load on the machine; a round before the measured ones
// warms the disk cache. The ratio is that of the medians. With the path of
// another build's `lurra`, that one starts in the same rounds too (its
// medians beside ours: a before and after under the same load).
//
//   xvfb-run -a build/bench/app_start/app_start [saves] [rounds] [other lurra]
//
// With APP_START_HOLD=FILE it measures nothing: once the account is seeded it
// writes the environment the starts get to FILE as shell `export` lines and
// waits (Ctrl+C or a TERM ends it), so that a start can be run and profiled
// by hand: `. FILE; perf record -g build/src/app/lurra`.

#include "StandIn.h"

#include "../common/SeededAccount.h"

#include "api/APIClient.h"
#include "api/CaptureResult.h"
#include "api/LinkCapture.h"
#include "api/NetworkTransport.h"
#include "services/Config.h"
#include "services/LurraServices.h"
#include "auth/SessionCoordinator.h"
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using bench::FixedToken;
using bench::wait;

struct Times
{
    double firstFrame = -1; // ms from the start to the window's first frame
    double firstTiles = -1; // ms to the first tiles of the library drawn; -1 when not asked or not seen
};

// Starts `program` and waits for its first-frame line on standard error and,
// with `tiles`, for its first-tiles line too.
Times startUp(const QString &program, const QProcessEnvironment &environment, bool tiles)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    // The lines come on standard error: waiting on the default channel
    // (standard output) would always wait the whole 20 ms.
    process.setReadChannel(QProcess::StandardError);
    QByteArray seen;
    Times times;
    while (clock.elapsed() < 20000 && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(20);
        seen += process.readAllStandardError();
        if (times.firstFrame < 0 && seen.contains("first frame of the main window"))
            times.firstFrame = clock.nsecsElapsed() / 1e6;
        if (tiles && times.firstTiles < 0 && seen.contains("first tiles drawn in the main window"))
            times.firstTiles = clock.nsecsElapsed() / 1e6;
        if (times.firstFrame >= 0 && (!tiles || times.firstTiles >= 0))
            break;
    }
    if (times.firstFrame < 0 || (tiles && times.firstTiles < 0))
        std::fprintf(stderr, "app_start: %s showed no %s:\n%s\n", qPrintable(program),
                     times.firstFrame < 0 ? "frame" : "tiles", seen.constData());
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The spread of a series: its lower and upper quartiles.
std::pair<double, double> quartiles(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) { return values[size_t(q * double(values.size() - 1) + 0.5)]; };
    return {at(0.25), at(0.75)};
}

// The machine's load averages, as /proc/loadavg gives them.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("?");
    return file.readLine().split(' ').mid(0, 3).join(' ');
}

void printSeries(const char *what, const std::vector<double> &values)
{
    const auto [low, high] = quartiles(values);
    std::printf("%-32s %.1f ms (median of %zu; quartiles %.1f-%.1f)\n", what, median(values), values.size(), low, high);
}

// Writes the starts' environment to `path` as shell lines and waits for a
// quit signal, the stand-in and the home kept until then.
int holdFor(const QString &path, const QProcessEnvironment &environment)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "app_start: cannot write %s\n", qPrintable(path));
        return 1;
    }
    for (const QString &key : environment.keys()) {
        QByteArray value = environment.value(key).toLocal8Bit();
        value.replace('\'', "'\\''");
        file.write("export " + key.toLocal8Bit() + "='" + value + "'\n");
    }
    file.close();
    std::printf("the environment is in %s; waiting (Ctrl+C ends)\n", qPrintable(path));
    std::fflush(stdout);
    QuitSignals quit;
    QObject::connect(&quit, &QuitSignals::requested, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int rounds = std::max(1, argc > 2 ? QByteArray(argv[2]).toInt() : 15);
    const QString other = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString dir = QCoreApplication::applicationDirPath();
    const QString lurra = QDir(dir).filePath(QStringLiteral("../../src/app/lurra"));
    const QString bare = QDir(dir).filePath(QStringLiteral("bench_bare_window"));

    standin::Process standin({QStringLiteral("--access-ttl"), QStringLiteral("86400")});
    if (!standin.started()) {
        std::fprintf(stderr, "app_start: cannot start the stand-in: %s\n", qPrintable(standin.error()));
        return 1;
    }

    // A home of its own with the session stored where lurra reads it (the
    // file store: no session bus, so no keyring).
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile(home.filePath(QStringLiteral("runtime")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!bench::prepareHome(home.path(), standin.origin(), environment))
        return 1;
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                       QStringLiteral("lurra.app.debug=true;lurra.app.tiles.debug=true"));
    for (const QString &key : {QStringLiteral("HOME"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")})
        qputenv(key.toUtf8().constData(), environment.value(key).toUtf8());

    {
        LurraServices services(
            Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standin.origin().toString()}}));
        const AuthResponse account = standin.signIn(QStringLiteral("bench@example.com"), services.deviceId);
        wait(services.session->signedIn(account));
        const APIClient api(standin.origin(), QStringLiteral("mac/0.1.0"),
                            std::make_shared<FixedToken>(account.accessToken), std::make_shared<NetworkTransport>());
        wait(bench::capture(api, 0, count));
    }
    std::printf("seeded %d saves\n", count);
    if (const QString hold = qEnvironmentVariable("APP_START_HOLD"); !hold.isEmpty())
        return holdFor(hold, environment);

    const QByteArray loadBefore = loadAverage();
    std::vector<double> bareMs, lurraMs, tilesMs, otherMs, otherTilesMs;
    for (int round = -1; round < rounds; ++round) {
        // The programs of this round, in turns: each goes first as often.
        std::vector<int> order{0, 1};
        if (!other.isEmpty())
            order.push_back(2);
        std::rotate(order.begin(), order.begin() + (round + 1) % int(order.size()), order.end());
        for (const int which : order) {
            const QString &program = which == 0 ? bare : which == 1 ? lurra : other;
            const Times t = startUp(program, environment, which != 0);
            if (t.firstFrame < 0 || (which != 0 && t.firstTiles < 0))
                return 1;
            if (round < 0)
                continue;
            (which == 0 ? bareMs : which == 1 ? lurraMs : otherMs).push_back(t.firstFrame);
            if (which != 0)
                (which == 1 ? tilesMs : otherTilesMs).push_back(t.firstTiles);
        }
    }
    const double b = median(bareMs), l = median(lurraMs);
    std::vector<double> roundRatios;
    for (size_t i = 0; i < lurraMs.size(); ++i)
        roundRatios.push_back(lurraMs[i] / bareMs[i]);
    std::printf("ratio app start / bare window: %.2f (target <= 1.5)\n", l / b);
    printSeries("lurra to its first frame:", lurraMs);
    printSeries("lurra to its first tiles drawn:", tilesMs);
    printSeries("bare window to its first frame:", bareMs);
    std::printf("%-32s %.2f\n", "median of the rounds' ratios:", median(roundRatios));
    if (!other.isEmpty()) {
        std::printf("other lurra (%s):\n", qPrintable(other));
        std::printf("%-32s %.2f\n", "  ratio to the bare window:", median(otherMs) / b);
        printSeries("  to its first frame:", otherMs);
        printSeries("  to its first tiles drawn:", otherTilesMs);
    }
    std::printf("load average before and after: %s / %s\n", loadBefore.constData(), loadAverage().constData());
    return 0;
}
