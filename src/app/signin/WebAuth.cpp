/*
 * Turns a trip through the browser into one awaitable call. present() records the wait in a
 * Presentation, opens the page and suspends; a matching callback, cancel(), the time-out, a newer
 * presentation, a browser that will not open and the destructor all end it through finish(). The
 * first ending wins, and the suspended caller is resumed by a zero timer, so an event loop must be
 * running. m_current holds the latest presentation until its caller has resumed.
 */
#include "app/signin/WebAuth.h"

#include "platform/SystemBrowser.h"

#include <QByteArray>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <coroutine>

#include <sys/random.h>

// Shared by the waiting coroutine and m_current. done goes from false to true once; failure counts
// only while url is empty, and waiter is set only while a caller is suspended.
struct WebAuth::Presentation
{
    QString scheme;
    QString state;
    bool done = false;
    std::optional<QUrl> url;
    Failure::Kind failure = Failure::failed;
    std::coroutine_handle<> waiter;
    ContinuousClock::Handle timer;
};

namespace {

// Suspends until the presentation is done. It owns nothing: an awaiter with
// owning members, made as a temporary inside co_await, loses a reference
// with the compiler we build with.
struct Outcome
{
    // Both point into the Presentation, which the shared pointer in present()'s frame keeps alive
    // during the wait.
    bool *done;
    std::coroutine_handle<> *waiter;

    // When the browser would not open, the presentation is done before the wait begins. Suspending
    // then would leave a caller that nothing resumes.
    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> caller) noexcept { *waiter = caller; }
    void await_resume() const noexcept { }
};

} // namespace

const char *WebAuth::Failure::what() const noexcept
{
    switch (m_kind) {
    case cancelled: return "web sign-in cancelled";
    case notConfigured: return "web sign-in not configured";
    case failed: break;
    }
    return "web sign-in failed";
}

WebAuth::WebAuth(QObject *parent)
    : WebAuth(Environment{}, parent)
{ }

WebAuth::WebAuth(Environment environment, QObject *parent)
    : QObject(parent)
    , m_browser(environment.browser ? *environment.browser : SystemBrowser::desktop())
    , m_clock(environment.clock ? *environment.clock : ContinuousClock::system())
    , m_random(environment.random ? std::move(environment.random) : RandomSource(&WebAuth::systemRandom))
    , m_timeout(environment.timeout)
{ }

// The waiting caller resumes only after this object is gone, which is why present() checks m_alive
// before touching a member.
WebAuth::~WebAuth()
{
    if (m_current)
        finish(*m_current, std::nullopt, Failure::cancelled);
}

QCoro::Task<QUrl> WebAuth::present(QUrl url, QString scheme, QString state)
{
    auto presentation = std::make_shared<Presentation>();
    presentation->scheme = scheme;
    presentation->state = state;
    // The new presentation is installed before the old one is finished, so updatePresenting()
    // inside finish() already sees it in flight and the property does not flicker to false.
    const std::shared_ptr<Presentation> previous = std::exchange(m_current, presentation);
    if (previous)
        finish(*previous, std::nullopt, Failure::cancelled);
    updatePresenting();

    std::weak_ptr<Presentation> weak = presentation;
    // The weak pointer keeps the clock's callback from prolonging the presentation's life. The
    // callback also uses this, so finish() cancels the timer at every ending, the destructor's
    // included.
    presentation->timer = m_clock.sleep(m_timeout, [this, weak] {
        if (const auto p = weak.lock())
            finish(*p, std::nullopt, Failure::cancelled);
    });
    if (!m_browser.open(url))
        finish(*presentation, std::nullopt, Failure::failed);

    // Taken before suspending, because m_alive itself cannot be read once the object may have been
    // destroyed.
    const std::weak_ptr<int> alive = m_alive;
    Outcome outcome{&presentation->done, &presentation->waiter};
    co_await outcome;

    // Only the caller of the presentation still held lets it go: a newer one
    // has taken its place otherwise.
    if (!alive.expired() && m_current == presentation) {
        m_current.reset();
        updatePresenting();
    }
    if (presentation->url)
        co_return *presentation->url;
    throw Failure(presentation->failure);
}

// A callback that arrives twice is taken only once, since done is already set the second time.
bool WebAuth::handleCallback(const QUrl &url)
{
    if (!m_current || m_current->done)
        return false;
    // QUrl lower-cases the scheme it parses, while the expected one may hold capitals from a
    // client identifier.
    if (url.scheme().compare(m_current->scheme, Qt::CaseInsensitive) != 0)
        return false;
    // A URL without a state gives no value, which differs from every expected string and is
    // refused.
    if (!m_current->state.isEmpty() && queryValue(url, u"state") != m_current->state)
        return false;
    // The failure passed here is not read, because present() looks at the URL first.
    finish(*m_current, url, Failure::failed);
    return true;
}

void WebAuth::cancel()
{
    if (m_current)
        finish(*m_current, std::nullopt, Failure::cancelled);
}

void WebAuth::finish(Presentation &presentation, std::optional<QUrl> url, Failure::Kind failure)
{
    if (presentation.done)
        return;
    // Set before anything below runs, so a second ending returns early and updatePresenting() sees
    // the presentation as over.
    presentation.done = true;
    presentation.url = std::move(url);
    presentation.failure = failure;
    if (presentation.timer)
        presentation.timer->cancel();
    // The caller goes on from the event loop, never inside the call that
    // ended its wait (a callback, a newer presentation, a destructor).
    if (const std::coroutine_handle<> waiter = std::exchange(presentation.waiter, {}))
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
    updatePresenting();
}

void WebAuth::updatePresenting()
{
    const bool presenting = m_current && !m_current->done;
    if (presenting == m_presenting)
        return;
    // Stored before the signal, so a slot that reads presenting() or starts another presentation
    // finds the new value.
    m_presenting = presenting;
    Q_EMIT presentingChanged();
}

QString WebAuth::randomToken() const
{
    return randomToken(m_random);
}

QString WebAuth::randomToken(const RandomSource &source)
{
    std::array<unsigned char, 32> bytes{};
    // An empty std::function would throw std::bad_function_call when called, so it is tested first
    // and counts as a failed source.
    const bool filled = source && source(bytes);
    // A source that claims success but leaves the buffer as it was is as
    // broken as one that reports its failure: never hand out a known token.
    const bool zero = std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
    if (!filled || zero)
        throw Failure(Failure::failed);
    const QByteArray raw(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    std::fill(bytes.begin(), bytes.end(), 0);
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool WebAuth::systemRandom(std::span<unsigned char> bytes)
{
    size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked: after 20 of 32, the next round asks for 12
        // at offset 20. A signal that interrupts it before any byte arrives only repeats the call.
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += size_t(n);
    }
    return true;
}

// The first item with the name decides alone: "?state&state=x" gives no value, and
// "?state=&state=x" gives an empty string.
std::optional<QString> WebAuth::queryValue(const QUrl &url, QStringView name)
{
    if (!url.hasQuery())
        return std::nullopt;
    // Split while still encoded, so that an escaped separator stays inside its value:
    // "code=a%26b&state=x" gives the code "a&b".
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray &item : query.split('&')) {
        // Only the first "=" separates, so "code=ab==" keeps "ab==" as its value.
        const qsizetype equals = item.indexOf('=');
        const QByteArray rawName = equals < 0 ? item : item.left(equals);
        if (QUrl::fromPercentEncoding(rawName) != name)
            continue;
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1));
    }
    return std::nullopt;
}

#include "moc_WebAuth.cpp"
