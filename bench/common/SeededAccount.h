#pragma once
// What the benchmarks against lurra-standin share: a client signed in with a
// fixed token, waiting for a task on a local event loop, and an account
// filled with link saves.

#include "api/APIClient.h"
#include "api/CaptureResult.h"
#include "api/LinkCapture.h"

#include <QCoreApplication>
#include <QEventLoop>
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

} // namespace bench
