#pragma once

// A sign-in page of another provider (Apple, Google), shown in the person's
// own browser as RFC 8252 asks of a native application, and the wait for the
// browser to come back to us.
//
// The provider sends the browser on to a URL of a scheme the desktop hands to
// this application (`lurra:`, or Google's reversed client identifier); the
// running instance passes every such URL to handleCallback(). Since any other
// program or web page can open such a URL too, a callback ends a presentation
// only while that presentation is in flight, only with its scheme and only
// with its state; anything else is left to the caller of handleCallback().
// The browser gives no word when the person closes it, so a visible Cancel
// (cancel()) and a time-out end the wait instead, as a cancellation.
//
// One presentation at a time: a new one ends the one in flight, whose caller
// then resumes once, with `cancelled`.
//
// Callback URLs carry tokens: nothing here logs or shows them.

#include "app/core/ContinuousClock.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class SystemBrowser;

class WebAuth : public QObject
{
    Q_OBJECT
    // A presentation waits for the browser.
    Q_PROPERTY(bool presenting READ presenting NOTIFY presentingChanged)

public:
    // Why a web sign-in ended without a result.
    class Failure : public std::exception
    {
    public:
        enum Kind {
            cancelled, // the person closed or cancelled it, or declined at the provider
            notConfigured, // this build names no identifier for the provider
            failed, // anything else
        };

        explicit Failure(Kind kind)
            : m_kind(kind)
        { }
        Kind kind() const { return m_kind; }
        const char *what() const noexcept override;
        friend bool operator==(const Failure &a, const Failure &b) { return a.m_kind == b.m_kind; }

    private:
        Kind m_kind;
    };

    // Fills the span with secure random bytes; false when it could not.
    using RandomSource = std::function<bool(std::span<unsigned char>)>;

    // How long a presentation waits for the browser, in seconds.
    static constexpr double defaultTimeout = 600;

    struct Environment
    {
        SystemBrowser *browser = nullptr; // else the desktop's browser
        ContinuousClock *clock = nullptr; // the time-out's clock; else real time
        RandomSource random; // else the kernel's (getrandom)
        double timeout = defaultTimeout;
    };

    explicit WebAuth(QObject *parent = nullptr);
    explicit WebAuth(Environment environment, QObject *parent = nullptr);
    ~WebAuth() override;

    // Opens `url` in the browser and waits for the callback: the first URL
    // of `scheme` (without the colon) whose first "state" item equals `state`
    // (any, when `state` is empty). Gives that URL as it came. Throws
    // Failure::cancelled (cancel(), the time-out, a newer presentation) or
    // Failure::failed (the desktop would not open the browser).
    QCoro::Task<QUrl> present(QUrl url, QString scheme, QString state = {});

    // An incoming URL of one of the sign-in schemes; true when it ended the
    // presentation in flight. The caller handles every other URL itself.
    bool handleCallback(const QUrl &url);

    // Ends the presentation in flight as cancelled; nothing when none is.
    Q_INVOKABLE void cancel();

    bool presenting() const { return m_presenting; }

    // 43 characters of base64url (no padding) over 32 random bytes from this
    // session's source: an OAuth state or a PKCE code verifier. Throws
    // Failure::failed when the source fails.
    QString randomToken() const;
    static QString randomToken(const RandomSource &source);
    // The kernel's random bytes (getrandom, waiting for its pool once at boot).
    static bool systemRandom(std::span<unsigned char> bytes);

    // The value of the first query item of `url` named exactly `name`,
    // percent-decoded ("+" stays a plus sign); none when there is no such
    // item or the first one has no value.
    static std::optional<QString> queryValue(const QUrl &url, QStringView name);

Q_SIGNALS:
    void presentingChanged();

private:
    struct Presentation;

    void finish(Presentation &presentation, std::optional<QUrl> url, Failure::Kind failure);
    void updatePresenting();

    SystemBrowser &m_browser;
    ContinuousClock &m_clock;
    RandomSource m_random;
    double m_timeout;
    std::shared_ptr<Presentation> m_current;
    bool m_presenting = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
