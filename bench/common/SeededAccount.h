#pragma once
// What the benchmarks against lurra-standin share: a client signed in with a
// fixed token, waiting for a task on a local event loop, and an account
// filled with link saves.

#include "api/APIClient.h"
#include "api/CaptureResult.h"
#include "api/LinkCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// The signed-in person's token, as the stand-in gave it.
class FixedToken final : public AccessTokenProvider
{
public:
    explicit FixedToken(QString token)
        : m_token(std::move(token))
    { }
    QCoro::Task<std::optional<QString>> accessToken(std::optional<QString> stale) override
    {
        if (stale)
            co_return std::nullopt;
        co_return std::optional<QString>(m_token);
    }

private:
    QString m_token;
};

inline void wait(QCoro::Task<> task)
{
    bool done = false;
    QEventLoop loop;
    auto wrap = [&]() -> QCoro::Task<> {
        try {
            co_await task;
        } catch (const APIError &e) {
            std::fprintf(stderr, "%s: %s %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(e.code()),
                         qPrintable(e.message()));
            std::exit(1);
        }
        done = true;
        loop.quit();
    };
    auto running = wrap();
    if (!done)
        loop.exec();
}

inline QCoro::Task<> capture(const APIClient &api, int from, int to)
{
    // Eight captures under way at a time.
    for (int i = from; i < to; i += 8) {
        std::vector<QCoro::Task<CaptureResult>> batch;
        for (int j = i; j < std::min(i + 8, to); ++j) {
            LinkCapture link;
            link.url = QStringLiteral("https://example.org/things/%1").arg(j);
            link.title = QStringLiteral("Thing %1 with a title of ordinary length").arg(j);
            link.why = QStringLiteral("for the new flat");
            link.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            batch.push_back(api.capture(std::move(link)));
        }
        for (auto &t : batch)
            co_await t;
    }
}

// Points `environment` at a storage folder of lurra's own under `home` (data,
// config and cache made there) and an info file naming `origin` as the
// service, and this process at the same folders, so a session it stores is
// the one lurra reads. False when the info file cannot be written.
inline bool prepareHome(const QString &home, const QUrl &origin, QProcessEnvironment &environment)
{
    const QDir dir(home);
    for (const char *folder : {"data", "config", "cache"}) {
        dir.mkpath(QLatin1String(folder));
        const QString key = QStringLiteral("XDG_%1_HOME").arg(QLatin1String(folder).toString().toUpper());
        environment.insert(key, dir.filePath(QLatin1String(folder)));
        qputenv(key.toUtf8().constData(), environment.value(key).toUtf8());
    }
    QFile info(dir.filePath(QStringLiteral("info.json")));
    if (!info.open(QIODevice::WriteOnly))
        return false;
    info.write(QJsonDocument(QJsonObject{{QStringLiteral("LurraAPIOrigin"), origin.toString()}}).toJson());
    environment.insert(QStringLiteral("LURRA_INFO"), info.fileName());
    return true;
}

} // namespace bench
