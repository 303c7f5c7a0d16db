// What lurra costs while nothing but its own loops move: on each screen whose
// motion never ends (the streak's pulsing dot, the sleeping Zib, the empty
// project's picture, the sign-in screen with its reel), the processor time of
// the whole process over 10 seconds at rest, against a bare Qt Quick window
// of the same size in which items of the same sizes move at the same rate
// (bench_moving_window), in rounds in which the two run in turns (which goes
// first alternating; the median of the rounds' ratios); and, on the library
// with reduce motion on, where nothing moves at all once it has settled, the
// process's wake-ups (context switches of all its threads) over the same 10
// seconds, which should be none; with motion on, the same library's wake-ups
// come only with the sidebar mascot's blinks (every 4.5 s, a third of a
// second of frames), which the benchmark shows by counting the twentieths of
// a second in which lurra woke at all.
//
// lurra runs against lurra-standin with accounts made for each screen, its
// session stored where it reads it, on the display of the benchmark (run it
// under xvfb-run); a screen other than the library is reached with a lurra:
// link handed to the running lurra by a second start.
//
//   xvfb-run -a build/bench/idle_cpu/idle_cpu [seconds measured] [seconds to settle first] [screen…]
//
// IDLE_CPU_ROUNDS sets the rounds (3 by default); IDLE_CPU_LURRA=PATH measures
// that lurra instead of the one built beside the benchmark.

#include "StandIn.h"

#include "../common/Measure.h"
#include "../common/SeededAccount.h"

#include "api/APIClient.h"
#include "api/AuthResponse.h"
#include "api/Digest.h"
#include "api/NetworkTransport.h"
#include "api/Patch.h"
#include "api/Project.h"
#include "auth/SessionCoordinator.h"
#include "services/Config.h"
#include "services/LurraServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using bench::FixedToken;
using bench::wait;

// A process's processor time (all its threads, in ns) and its wake-ups (the
// context switches of all its threads, voluntary or not).
struct Usage
{
    double cpuNs = 0;
    qint64 switches = 0;
    // Per thread (by its name and id): processor time and wake-ups.
    QMap<QString, QPair<double, qint64>> threads;

    Usage operator-(const Usage &before) const
    {
        Usage d{cpuNs - before.cpuNs, switches - before.switches, {}};
        for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
            const auto was = before.threads.value(it.key());
            d.threads.insert(it.key(), {it->first - was.first, it->second - was.second});
        }
        return d;
    }
    // The threads that woke, the busiest first.
    QString busiest(int n) const
    {
        QList<QPair<qint64, QString>> order;
        for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
            if (it->second > 0 || it->first > 0)
                order.append({it->second, it.key()});
        }
        std::sort(order.begin(), order.end(), std::greater<>());
        QStringList out;
        for (const auto &[wakes, name] : order.mid(0, n))
            out << QStringLiteral("%1 %2 (%3 ms)").arg(name).arg(wakes).arg(threads.value(name).first / 1e6, 0, 'f', 1);
        return out.join(QStringLiteral(", "));
    }
};

Usage usageOf(qint64 pid)
{
    Usage u;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        double ns = 0;
        qint64 wakes = 0;
        QFile sched(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (sched.open(QIODevice::ReadOnly))
            ns = sched.readAll().split(' ').value(0).toDouble();
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        QString name = task;
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                    wakes += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
                else if (line.startsWith("Name:"))
                    name = QString::fromUtf8(line.mid(5).trimmed()) + u'/' + task;
            }
        }
        u.cpuNs += ns;
        u.switches += wakes;
        u.threads.insert(name, {ns, wakes});
    }
    return u;
}

// Keeps reading a process's standard error (so it never blocks on a full
// pipe) for `ms`, or until `until` is in what it wrote.
bool pump(QProcess &process, QByteArray &seen, int ms, const QByteArray &until = {},
          const std::function<void()> &every50ms = {})
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        seen += process.readAllStandardError();
        if (!until.isEmpty() && seen.contains(until))
            return true;
        if (every50ms)
            every50ms();
    }
    return until.isEmpty();
}

struct Measured
{
    Usage usage;
    // Of the twentieths of a second measured, those in which the process woke.
    int slices = 0;
    int awakeSlices = 0;
    bool ok = false;
};

// Starts `program`, waits for its first frame, runs `then` (a link handed on),
// lets it settle and measures it for `seconds`.
// The baseline's path (never profiled).
QString bareProgram;

Measured measureProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                        int seconds, int settleMs, const std::function<void()> &then = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments);
    QByteArray seen;
    Measured m;
    if (!pump(process, seen, 30000, "first frame of the main window")) {
        std::fprintf(stderr, "idle_cpu: %s showed no window:\n%s\n", qPrintable(program), seen.constData());
        return m;
    }
    if (then)
        then();
    // The entrances, the first loads and the pictures settle.
    pump(process, seen, settleMs);
    // IDLE_CPU_PROFILE=COMMAND runs COMMAND with lurra's process id at the
    // end (perf record -p …) while it is measured.
    QProcess profiler;
    if (const QString command = qEnvironmentVariable("IDLE_CPU_PROFILE"); !command.isEmpty() && program != bareProgram)
        profiler.startCommand(command + u' ' + QString::number(process.processId()));
    const Usage before = usageOf(process.processId());
    qint64 lastSwitches = before.switches;
    QElapsedTimer slice;
    slice.start();
    pump(process, seen, seconds * 1000, {}, [&] {
        if (slice.elapsed() < 50)
            return;
        slice.restart();
        const qint64 now = usageOf(process.processId()).switches;
        ++m.slices;
        m.awakeSlices += now != lastSwitches;
        lastSwitches = now;
    });
    m.usage = usageOf(process.processId()) - before;
    m.ok = process.state() == QProcess::Running;
    if (profiler.state() != QProcess::NotRunning) {
        profiler.terminate();
        profiler.waitForFinished(10000);
    }
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    return m;
}

// A home of lurra's own, its session that of `email` on the stand-in (none
// for an empty email), the account prepared by `seed`.
struct Home
{
    QTemporaryDir dir;
    QProcessEnvironment environment;
};

std::unique_ptr<Home> makeHome(standin::Process &standin, const QString &email,
                               const std::function<QCoro::Task<>(const APIClient &)> &seed, bool reduceMotion = false)
{
    auto home = std::make_unique<Home>();
    QDir(home->dir.path()).mkpath(QStringLiteral("runtime"));
    QFile(home->dir.filePath(QStringLiteral("runtime")))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    home->environment = QProcessEnvironment::systemEnvironment();
    if (!bench::prepareHome(home->dir.path(), standin.origin(), home->environment))
        return nullptr;
    home->environment.insert(QStringLiteral("HOME"), home->dir.path());
    home->environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->dir.filePath(QStringLiteral("runtime")));
    home->environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    home->environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lurra.app.debug=true"));
    home->environment.insert(QStringLiteral("LURRA_REDUCE_MOTION"),
                             reduceMotion ? QStringLiteral("1") : QStringLiteral("0"));
    for (const QString &key : {QStringLiteral("HOME"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS")})
        qputenv(key.toUtf8().constData(), home->environment.value(key).toUtf8());
    // The welcome sheet was seen on an earlier day: the screens show as they
    // do from then on.
    {
        QDir(home->dir.path()).mkpath(QStringLiteral("config/Lurra"));
        QFile preferences(home->dir.filePath(QStringLiteral("config/Lurra/lurra.ini")));
        if (!preferences.open(QIODevice::WriteOnly))
            return nullptr;
        preferences.write("[General]\nmacWelcomeShown=true\n");
    }
    if (email.isEmpty())
        return home;
    LurraServices services(
        Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standin.origin().toString()}}));
    const AuthResponse account = standin.signIn(email, services.deviceId);
    wait(services.session->signedIn(account));
    const APIClient api(standin.origin(), QStringLiteral("mac/0.1.0"),
                        std::make_shared<FixedToken>(account.accessToken), std::make_shared<NetworkTransport>());
    if (seed)
        wait(seed(api));
    return home;
}

// Saves, read through by the service, of which some were acted on this week
// (a streak of one week).
QCoro::Task<> savesActedOn(const APIClient &api, int count, int acted)
{
    for (int i = 0; i < count; ++i) {
        LinkCapture link;
        link.url = QStringLiteral("https://example.org/things/%1").arg(i);
        link.title = QStringLiteral("Thing %1 with a title of ordinary length").arg(i);
        link.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const CaptureResult made = co_await api.capture(std::move(link));
        // Read through, so that no tile waits on a save still being read.
        if (made.captureJobId) {
            for (int poll = 0; poll < 50; ++poll) {
                const CaptureStatus status = co_await api.captureStatus(*made.captureJobId);
                if (status.finished())
                    break;
            }
        }
        if (i < acted)
            co_await api.outcome(made.save.id, QStringLiteral("yes"));
    }
}

struct Screen
{
    const char *name;
    const char *what;
    QString email;
    // The account's saves and projects; the link to open, if any, from them.
    std::function<QCoro::Task<>(const APIClient &, QString &link)> seed;
    // The sizes of what moves on it, for the baseline.
    QStringList moving;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    const int settleMs = (argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5) * 1000;
    // Only the screens named after that (streak, zib, project, signin, still); all without.
    QStringList only;
    for (int i = 3; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    const auto measured = [&only](const QString &name) { return only.isEmpty() || only.contains(name); };
    const QString dir = QCoreApplication::applicationDirPath();
    // IDLE_CPU_LURRA names another build's lurra to measure (a before and after).
    const QString lurra = qEnvironmentVariableIsSet("IDLE_CPU_LURRA")
        ? qEnvironmentVariable("IDLE_CPU_LURRA")
        : QDir(dir).filePath(QStringLiteral("../../src/app/lurra"));
    const QString bare = QDir(dir).filePath(QStringLiteral("bench_moving_window"));
    bareProgram = bare;

    standin::Process standin({QStringLiteral("--access-ttl"), QStringLiteral("86400")});
    if (!standin.started()) {
        std::fprintf(stderr, "idle_cpu: cannot start the stand-in: %s\n", qPrintable(standin.error()));
        return 1;
    }

    const QList<Screen> screens{
        {"streak",
         "the library with a week's streak (its pill's and the sidebar's pulsing dots)",
         QStringLiteral("streak@example.com"),
         [](const APIClient &api, QString &) -> QCoro::Task<> { co_await savesActedOn(api, 6, 1); },
         {QStringLiteral("15x15"), QStringLiteral("15x15")}},
        {"zib",
         "the library of a first day (Zib asleep)",
         QStringLiteral("new@example.com"),
         {},
         {QStringLiteral("72x72")}},
        {"project",
         "an empty project's page (its picture's loop)",
         QStringLiteral("planner@example.com"),
         [](const APIClient &api, QString &link) -> QCoro::Task<> {
             NewProject p;
             p.name = QStringLiteral("Garden");
             p.tone = QStringLiteral("sage");
             const Project made = co_await api.createProject(std::move(p));
             link = QStringLiteral("lurra://project/") + made.id;
         },
         {QStringLiteral("220x165")}},
        {"signin",
         "the sign-in screen (the reel and Zib)",
         QString(),
         {},
         {QStringLiteral("820x800"), QStringLiteral("64x64")}},
    };

    const int rounds = std::max(
        1, qEnvironmentVariableIntValue("IDLE_CPU_ROUNDS") ? qEnvironmentVariableIntValue("IDLE_CPU_ROUNDS") : 3);
    std::printf("lurra at rest for %d s on each screen, against a bare window moving items of the same sizes; "
                "%d rounds in turns\n",
                seconds, rounds);
    using measure::median;
    bool allOk = true;
    for (const Screen &screen : screens) {
        if (!measured(QLatin1String(screen.name)))
            continue;
        QString link;
        const auto home = makeHome(standin, screen.email, [&](const APIClient &api) -> QCoro::Task<> {
            if (screen.seed)
                co_await screen.seed(api, link);
        });
        if (!home)
            return 1;
        const auto runApp = [&] {
            return measureProgram(lurra, {}, home->environment, seconds, settleMs, [&] {
                if (link.isEmpty())
                    return;
                QProcess second;
                second.setProcessEnvironment(home->environment);
                second.start(lurra, {link});
                second.waitForFinished(20000);
            });
        };
        const auto runBare = [&] { return measureProgram(bare, screen.moving, home->environment, seconds, settleMs); };
        QList<double> ratios, appShares, baseShares, appWakes, baseWakes;
        Measured lastApp;
        for (int round = 0; round < rounds && allOk; ++round) {
            Measured app, base;
            if (round % 2) {
                base = runBare();
                app = runApp();
            } else {
                app = runApp();
                base = runBare();
            }
            if (!app.ok || !base.ok) {
                allOk = false;
                break;
            }
            ratios.append(app.usage.cpuNs / base.usage.cpuNs);
            appShares.append(app.usage.cpuNs / (seconds * 1e9) * 100);
            baseShares.append(base.usage.cpuNs / (seconds * 1e9) * 100);
            appWakes.append(double(app.usage.switches));
            baseWakes.append(double(base.usage.switches));
            lastApp = app;
        }
        if (!allOk)
            break;
        std::printf("ratio idle cpu %s: %.2f (target <= 1.5)\n", screen.name, median(ratios));
        QStringList each;
        for (double r : ratios)
            each << QString::number(r, 'f', 2);
        std::printf("  %s: lurra %.2f %% of a core, %.0f wake-ups; bare window %.2f %%, %.0f wake-ups (medians; the "
                    "rounds' ratios %s)\n",
                    screen.what, median(appShares), median(appWakes), median(baseShares), median(baseWakes),
                    qPrintable(each.join(QStringLiteral(", "))));
        std::printf("  lurra's threads that woke (last round): %s\n", qPrintable(lastApp.usage.busiest(4)));
    }

    // Nothing moving: saves and no streak, reduce motion on (the sidebar's
    // mascot does not blink); then the same library with motion on.
    if (measured(QStringLiteral("still")) && allOk) {
        const auto seedStill = [](const APIClient &api) -> QCoro::Task<> { co_await savesActedOn(api, 6, 0); };
        const auto home = makeHome(standin, QStringLiteral("still@example.com"), seedStill, true);
        if (!home)
            return 1;
        const Measured still = measureProgram(lurra, {}, home->environment, seconds, settleMs);
        if (!still.ok)
            return 1;
        std::printf("ratio idle wake-ups still library: %lld (target <= 0)\n", qint64(still.usage.switches));
        std::printf("  the library with reduce motion on, nothing moving: %.2f %% of a core; threads that woke: %s\n",
                    still.usage.cpuNs / (seconds * 1e9) * 100, qPrintable(still.usage.busiest(4)));
        home->environment.insert(QStringLiteral("LURRA_REDUCE_MOTION"), QStringLiteral("0"));
        const Measured blinking = measureProgram(lurra, {}, home->environment, seconds, settleMs);
        if (!blinking.ok)
            return 1;
        std::printf("  with motion on (the sidebar's mascot blinking every 4.5 s, a third of a second of frames "
                    "each): %lld wake-ups, %.2f %% of a core; awake in %d of %d twentieths of a second\n",
                    qint64(blinking.usage.switches), blinking.usage.cpuNs / (seconds * 1e9) * 100, blinking.awakeSlices,
                    blinking.slices);
    }
    return allOk ? 0 : 1;
}
