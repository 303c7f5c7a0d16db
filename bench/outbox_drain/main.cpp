// Drains queued captures to lurra-standin and compares the time with as many
// bare POSTs of the same kind of body through the same client. The two run in
// interleaved rounds (each round queues fresh captures, then times the drain
// and the bare POSTs, alternating which goes first), so a machine that speeds
// up or slows down, or a database that grows, weighs on both alike; the
// headline is the median of the rounds' ratios. The stand-in keeps its
// database in memory (/dev/shm, where there is one), so a POST costs what the
// client and the stand-in's code cost, not the disk under its database; the
// outbox's files stay on disk, in the storage directory.
// Target: the drain takes at most 1.5 times as long.
//
//   build/bench/outbox_drain/outbox_drain [captures per round] [rounds]

#include "auth/Storage.h"
#include "services/LurraServices.h"

#include "Await.h"
#include "StandIn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

QByteArray linkBody(const QString &clientId, int i)
{
    LinkCapture capture;
    capture.url = QStringLiteral("https://example.org/things/%1").arg(i);
    capture.title = QStringLiteral("Thing %1").arg(i);
    capture.why = QStringLiteral("for the new flat");
    capture.clientId = clientId;
    return APIClient::encode(capture);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Round
{
    double drain = 0; // seconds
    double bare = 0;
    qint64 sent = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Never the user's own keyring or storage.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 6;
    if (count < 1 || rounds < 1) {
        std::fprintf(stderr, "usage: outbox_drain [captures per round] [rounds]\n");
        return 2;
    }

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    const QString memory = QStringLiteral("/dev/shm");
    const bool inMemory = QFileInfo(memory).isDir() && QFileInfo(memory).isWritable();
    QTemporaryDir database(inMemory ? memory + QStringLiteral("/outbox_drain-XXXXXX") : QString());
    standin::Process standIn({QStringLiteral("--db"), database.filePath(QStringLiteral("standin.sqlite"))});
    if (!standIn.started()) {
        std::fprintf(stderr, "outbox_drain: cannot start the stand-in: %s\n", qPrintable(standIn.error()));
        return 1;
    }
    LurraServices services(
        Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standIn.origin().toString()}}));
    await(services.session->signedIn(standIn.signIn(QStringLiteral("bench@example.org"), services.deviceId)));

    // Warm up the connection, the token and the stand-in.
    for (int i = 0; i < 20; ++i)
        await(services.api.raw(HTTPMethod::Post, APIPath("v1/capture"), {}, RawJSON(linkBody(newId(), i)), true));
    Storage::makeDirectory(services.outbox.directory());

    QList<Round> results;
    for (int r = 0; r < rounds; ++r) {
        // Fresh captures, queued as entry files due now, and as many bodies to
        // post bare; built before either is timed.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < count; ++i) {
            const QString id = newId();
            const OutboxEntry entry{
                id, OutboxEntry::Kind::Link, linkBody(id, i), 0, now, now, std::nullopt, std::nullopt, std::nullopt};
            Storage::writeAtomically(services.outbox.directory() + QLatin1Char('/') + id + QStringLiteral(".json"),
                                     entry.encode());
        }
        QList<QByteArray> bodies;
        for (int i = 0; i < count; ++i)
            bodies.append(linkBody(newId(), i));
        ::sync(); // what the queueing wrote reaches the disk before either is timed

        Round round;
        QElapsedTimer timer;
        const auto drain = [&] {
            timer.start();
            round.sent = await(services.outbox.drain(false));
            round.drain = double(timer.nsecsElapsed()) / 1e9;
        };
        const auto bare = [&] {
            timer.start();
            for (const QByteArray &body : std::as_const(bodies))
                await(services.api.raw(HTTPMethod::Post, APIPath("v1/capture"), {}, RawJSON(body), true));
            round.bare = double(timer.nsecsElapsed()) / 1e9;
        };
        if (r % 2 == 0) {
            drain();
            bare();
        } else {
            bare();
            drain();
        }
        results.append(round);
    }

    QList<double> ratios, drainRates, bareRates;
    bool allSent = true;
    for (const Round &round : std::as_const(results)) {
        ratios.append(round.drain / round.bare);
        drainRates.append(double(round.sent) / round.drain);
        bareRates.append(double(count) / round.bare);
        allSent = allSent && round.sent == count;
    }
    std::printf("ratio outbox drain / bare POSTs: %.2f (target <= 1.5)\n", median(ratios));
    std::printf("%d rounds of %d captures, drain and bare POSTs interleaved, stand-in database %s; medians:\n", rounds,
                count, inMemory ? "in memory" : "on disk");
    std::printf("  outbox drain: %.0f captures/s\n", median(drainRates));
    std::printf("  bare POSTs:   %.0f requests/s\n", median(bareRates));
    for (int r = 0; r < results.size(); ++r) {
        const Round &round = results[r];
        std::printf("  round %d (%s first): drain %lld in %.3f s, bare %.3f s, ratio %.2f\n", r + 1,
                    r % 2 == 0 ? "drain" : "bare", static_cast<long long>(round.sent), round.drain, round.bare,
                    round.drain / round.bare);
    }
    return allSent ? 0 : 1;
}
