// A full refresh of an account with 10,000 saves from lurra-standin, followed by
// every page of the library, through the library store; compared with fetching
// and decoding the same pages with the bare client. Reports the wall time of
// each (median of several rounds), their ratio (target: at most 1.3) and the
// peak memory above an empty store (target: under 40 MB).
//
//   build/bench/store_refresh/store_refresh [saves] [rounds]

#include "StandIn.h"

#include "../common/SeededAccount.h"

#include "api/APIClient.h"
#include "api/CaptureResult.h"
#include "api/LinkCapture.h"
#include "api/NetworkTransport.h"
#include "store/LibraryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QUuid>

#include <malloc.h>

#include <algorithm>
#include <vector>
#include <cstdio>

namespace {

using bench::capture;
using bench::FixedToken;
using bench::wait;

// The same requests the store makes, answers decoded and dropped.
QCoro::Task<> bareRefresh(const APIClient &api)
{
    auto me = api.me();
    auto projects = api.projects();
    auto digest = api.digestCurrent();
    auto first = api.saves(SaveFilters::library(), LibraryStore::pageSize);
    co_await me;
    co_await projects;
    co_await digest;
    co_await first;
    std::optional<QString> cursor;
    do {
        auto page = api.saves(SaveFilters::library(), LibraryStore::bulkPageSize, cursor);
        cursor = (co_await page).nextCursor;
    } while (cursor);
}

QCoro::Task<> storeRefresh(LibraryStore &store, qint64 saves)
{
    auto refresh = store.refreshAll();
    co_await refresh;
    auto all = store.loadAll(SaveFilters::library(), saves);
    co_await all;
}

// A field of /proc/self/status in KiB.
qint64 status(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Forgets the peak so far (Linux: "5" to clear_refs resets VmHWM).
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    standin::Process standin({QStringLiteral("--access-ttl"), QStringLiteral("86400")});
    if (!standin.started()) {
        std::fprintf(stderr, "store_refresh: cannot start the stand-in: %s\n", qPrintable(standin.error()));
        return 1;
    }
    const AuthResponse account = standin.signIn(QStringLiteral("bench@example.com"));
    const APIClient api(standin.origin(), QStringLiteral("mac/0.1.0"),
                        std::make_shared<FixedToken>(account.accessToken), std::make_shared<NetworkTransport>());

    QElapsedTimer seeding;
    seeding.start();
    wait(capture(api, 0, count));
    std::printf("seeded %d saves in %.1f s\n", count, seeding.elapsed() / 1000.0);

    // Memory: an empty store first, then the peak while it fills.
    malloc_trim(0);
    {
        LibraryStore store(api, &QDateTime::currentDateTimeUtc);
        malloc_trim(0);
        resetPeak();
        const qint64 empty = status("VmRSS:");
        wait(storeRefresh(store, count));
        const qint64 peak = status("VmHWM:");
        const qint64 held = status("VmRSS:");
        std::printf("store holds %lld saves\n",
                    static_cast<long long>(store.list(SaveFilters::library()).items.size()));
        std::printf("peak memory above the empty store: %.1f MiB (target < 40 MB); held after: %.1f MiB\n",
                    (peak - empty) / 1024.0, (held - empty) / 1024.0);
    }

    // Time: rounds of each, alternating, after one warm-up of each.
    QList<double> bare, stored;
    for (int round = -1; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        wait(bareRefresh(api));
        const double bareMs = t.nsecsElapsed() / 1e6;
        LibraryStore store(api, &QDateTime::currentDateTimeUtc);
        t.restart();
        wait(storeRefresh(store, count));
        const double storeMs = t.nsecsElapsed() / 1e6;
        if (round >= 0) {
            bare.append(bareMs);
            stored.append(storeMs);
        }
    }
    const double b = median(bare), s = median(stored);
    std::printf("bare fetch and decode: %.1f ms (median of %d)\n", b, rounds);
    std::printf("store refresh:         %.1f ms (median of %d)\n", s, rounds);
    std::printf("ratio store / bare:    %.3f (target <= 1.3)\n", s / b);
    return 0;
}
