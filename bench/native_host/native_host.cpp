// Start-up cost of lurra-safari: from process start to the reply of one
// "session" message (median of 50 runs), against a minimal Qt program that
// reads one frame and echoes it.
//
//   build/bench/native_host/bench_native_host
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

QByteArray frame(const QByteArray &payload)
{
    QByteArray f(4, Qt::Uninitialized);
    const quint32 n = quint32(payload.size());
    std::memcpy(f.data(), &n, 4);
    return f + payload;
}

// Milliseconds from start to the first complete reply frame.
double once(const QString &program, const QStringList &args, const QProcessEnvironment &env, const QByteArray &input)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    p.waitForStarted();
    p.write(input);
    QByteArray out;
    while (true) {
        if (out.size() >= 4) {
            quint32 n = 0;
            std::memcpy(&n, out.constData(), 4);
            if (out.size() >= qsizetype(4 + n))
                break;
        }
        if (!p.waitForReadyRead(5000))
            return -1;
        out += p.readAllStandardOutput();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    p.closeWriteChannel();
    p.waitForFinished();
    return ms;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = 50;
    QTemporaryDir dir;
    QFile info(dir.path() + "/info.json");
    info.open(QIODevice::WriteOnly);
    info.write(QJsonDocument(QJsonObject{{"LurraAPIOrigin", "http://127.0.0.1:9"},
                                         {"LurraFirefoxExtensionID", "bench@lurra.test"}})
                   .toJson());
    info.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.path() + "/data");
    env.insert("LURRA_INFO", info.fileName());
    // Without a session bus in the environment, the bus library would try to
    // launch one (about half a second); a desktop session always has one. Here
    // the Secret Service probe then fails at once and the session file is read.
    if (!env.contains("DBUS_SESSION_BUS_ADDRESS"))
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.path() + "/no-bus");

    const QByteArray input = frame(R"({"kind":"session"})");
    const QString host = QStringLiteral(LURRA_BINARY_DIR "/src/extensions/safari/lurra-safari");
    const QString echo = QStringLiteral(LURRA_BINARY_DIR "/bench/native_host/bench_echo_host");
    const QStringList hostArgs{dir.path() + "/manifest.json", "bench@lurra.test"};

    QList<double> hostTimes, echoTimes;
    for (int i = 0; i < runs; ++i) {
        hostTimes.append(once(host, hostArgs, env, input));
        echoTimes.append(once(echo, {}, env, input));
    }
    if (std::count(hostTimes.begin(), hostTimes.end(), -1.0) || std::count(echoTimes.begin(), echoTimes.end(), -1.0)) {
        std::fprintf(stderr, "a run gave no reply\n");
        return 1;
    }
    const double h = median(hostTimes), e = median(echoTimes);
    std::printf("ratio lurra-safari session reply / minimal echo host: %.2f (target <= 2.0; under 50 ms)\n", h / e);
    std::printf("lurra-safari, start to session reply: median %.1f ms over %d runs\n", h, runs);
    std::printf("minimal Qt echo host:                 median %.1f ms over %d runs\n", e, runs);
    return 0;
}
