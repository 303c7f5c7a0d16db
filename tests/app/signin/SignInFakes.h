#pragma once

// What the sign-in tests put in place of the person's browser and of the
// application: a browser that records the pages it is asked to open and may
// come back with a callback, and a host that records the sign-ins it gets.

#include "app/signin/SignInHost.h"
#include "app/signin/WebAuth.h"
#include "platform/SystemBrowser.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <memory>

class FakeBrowser final : public SystemBrowser
{
public:
    QList<QUrl> opened;
    // Refuses to open anything (as a desktop without a browser would).
    bool refuse = false;
    // What happens once a page is open, from the event loop: nothing by default.
    std::function<void(const QUrl &)> then;

    bool open(const QUrl &url) override
    {
        opened.append(url);
        if (refuse)
            return false;
        if (then)
            QTimer::singleShot(0, [f = then, url] { f(url); });
        return true;
    }
};

class FakeHost final : public SignInHost
{
public:
    explicit FakeHost(APIClient api)
        : m_api(std::move(api))
    { }

    QList<AuthResponse> signIns;
    QString noticeText;
    // The notice a sign-in leaves when the session cannot be kept; empty: kept.
    QString notKept;

    APIClient api() const override { return m_api; }
    QString deviceId() const override { return QStringLiteral("device-7"); }
    QString notice() const override { return noticeText; }
    QCoro::Task<> signedIn(AuthResponse response) override
    {
        signIns.append(response);
        noticeText = notKept;
        Q_EMIT noticeChanged();
        co_return;
    }
    void setNotice(const QString &notice)
    {
        noticeText = notice;
        Q_EMIT noticeChanged();
    }

private:
    APIClient m_api;
};

inline WebAuth::Environment browsing(SystemBrowser &browser, ContinuousClock *clock = nullptr)
{
    WebAuth::Environment environment;
    environment.browser = &browser;
    environment.clock = clock;
    return environment;
}

// Runs what the event loop has waiting (resumptions, zero timers).
inline void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The outcome of one presentation, recorded by present().
struct Presented
{
    int completions = 0;
    std::optional<QUrl> url;
    std::optional<WebAuth::Failure::Kind> failure;
};

inline QCoro::Task<> present(WebAuth &web, QUrl url, QString scheme, QString state, std::shared_ptr<Presented> out)
{
    try {
        out->url = co_await web.present(url, scheme, state);
    } catch (const WebAuth::Failure &f) {
        out->failure = f.kind();
    }
    ++out->completions;
}
