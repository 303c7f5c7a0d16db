// Drains 1,000 queued captures to lurra-standin and compares the rate with
// 1,000 bare POSTs of the same kind of body through the same client.
// Target: the drain takes at most 1.5 times as long.
//
//   build/bench/outbox_drain/outbox_drain [count]

#include "auth/Storage.h"
#include "services/LurraServices.h"

#include "Await.h"
#include "StandIn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    // Never the user's own keyring or storage.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    standin::Process standIn({QStringLiteral("--db"), home.filePath(QStringLiteral("standin.sqlite"))});
    if (!standIn.started()) {
        std::fprintf(stderr, "outbox_drain: cannot start the stand-in: %s\n", qPrintable(standIn.error()));
        return 1;
    }
    LurraServices services(Config::fromInfo(QJsonObject{{QStringLiteral("LurraAPIOrigin"), standIn.origin().toString()}}));
    await(services.session->signedIn(standIn.signIn(QStringLiteral("bench@example.org"), services.deviceId)));

    // Warm up the connection, the token and the stand-in.
    for (int i = 0; i < 20; ++i)
        await(services.api.raw(HTTPMethod::Post, APIPath("v1/capture"), {}, RawJSON(linkBody(newId(), i)), true));

    // Queue the captures as entry files, due now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Storage::makeDirectory(services.outbox.directory());
    for (int i = 0; i < count; ++i) {
        const QString id = newId();
        const OutboxEntry entry{id, OutboxEntry::Kind::Link, linkBody(id, i), 0, now, now, std::nullopt, std::nullopt};
        Storage::writeAtomically(services.outbox.directory() + QLatin1Char('/') + id + QStringLiteral(".json"), entry.encode());
    }

    QElapsedTimer timer;
    timer.start();
    const qint64 sent = await(services.outbox.drain(false));
    const double drainSeconds = double(timer.nsecsElapsed()) / 1e9;

    QList<QByteArray> bodies;
    for (int i = 0; i < count; ++i)
        bodies.append(linkBody(newId(), i));
    timer.restart();
    for (const QByteArray &body : bodies)
        await(services.api.raw(HTTPMethod::Post, APIPath("v1/capture"), {}, RawJSON(body), true));
    const double bareSeconds = double(timer.nsecsElapsed()) / 1e9;

    std::printf("outbox drain: %lld of %d captures sent in %.3f s: %.0f captures/s\n", static_cast<long long>(sent),
                count, drainSeconds, double(sent) / drainSeconds);
    std::printf("bare POSTs:   %d in %.3f s: %.0f requests/s\n", count, bareSeconds, double(count) / bareSeconds);
    std::printf("ratio drain / bare: %.2f (target: at most 1.5)\n", drainSeconds / bareSeconds);
    return sent == count ? 0 : 1;
}
