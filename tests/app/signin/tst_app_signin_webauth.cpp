// The web sign-in's wait for the browser: what ends it, what a callback must
// carry to be taken, one presentation at a time, and the random tokens.
#include "app/signin/WebAuth.h"

#include "ManualClock.h"
#include "SignInFakes.h"

#include <QRegularExpression>
#include <QtTest>

using Kind = WebAuth::Failure::Kind;

namespace {

// The state written in this address plays no part in matching. start() passes the expected state
// on its own, so a presentation begun with s2 still opens this same page.
const QUrl page(QStringLiteral("https://provider.example/authorize?state=s1"));

// Begins one presentation and returns at once with the record that present() fills in when the
// wait ends. Tests read completions, url and failure from it, after settle() has let the waiting
// coroutine run.
std::shared_ptr<Presented> start(WebAuth &web, const QString &scheme = QStringLiteral("lurra"),
                                 const QString &state = QStringLiteral("s1"))
{
    // Shared with the coroutine, so the record stays valid for whichever of the two lasts longer.
    auto out = std::make_shared<Presented>();
    // Dropping the task at the end of this function does not stop the coroutine. It runs on
    // detached and still reports into out.
    QCoro::Task<> task = present(web, page, scheme, state, out);
    Q_UNUSED(task);
    return out;
}

} // namespace

// The tests of the wait follow one pattern: start() opens a presentation, something ends it or
// fails to, settle() lets the caller resume, and the record shows how often and with what. The
// fake browser and the clock are declared before the WebAuth that uses them, so they are destroyed
// after it.
class TestWebAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokensAreLongRandomBase64Url()
    {
        const QString a = WebAuth::randomToken(WebAuth::RandomSource(&WebAuth::systemRandom));
        const QString b = WebAuth::randomToken(WebAuth::RandomSource(&WebAuth::systemRandom));
        // 32 bytes are 256 bits, and at six bits a character that takes 43 characters without
        // padding.
        static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
        QVERIFY2(shape.match(a).hasMatch(), qPrintable(a));
        QVERIFY2(shape.match(b).hasMatch(), qPrintable(b));
        QVERIFY(a != b);
        // 32 bytes of 0xFB 0xFF … give the two characters that standard Base64 writes as "+" and "/".
        const QString high = WebAuth::randomToken([](std::span<unsigned char> bytes) {
            // With the second byte changed below, the first three bytes FB FF FB split into the
            // six-bit values 62, 63, 63 and 59, which this alphabet writes as "-__7".
            std::fill(bytes.begin(), bytes.end(), 0xFB);
            bytes[1] = 0xFF;
            return true;
        });
        QCOMPARE(high.size(), 43);
        QVERIFY(high.contains(QLatin1Char('-')) && high.contains(QLatin1Char('_')));
    }

    // The return value and the buffer must both be good. The second row fills the buffer but
    // returns false, and the third returns true but leaves the buffer untouched.
    void aFailingRandomSourceGivesNoToken_data()
    {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("fills");
        QTest::newRow("reports a failure") << false << false;
        QTest::newRow("reports a failure after filling") << false << true;
        QTest::newRow("claims success, fills nothing") << true << false;
    }
    void aFailingRandomSourceGivesNoToken()
    {
        QFETCH(bool, reports);
        QFETCH(bool, fills);
        FakeBrowser browser;
        WebAuth::Environment environment = browsing(browser);
        environment.random = [&](std::span<unsigned char> bytes) {
            if (fills)
                std::fill(bytes.begin(), bytes.end(), 7);
            return reports;
        };
        WebAuth web(environment);
        try {
            const QString token = web.randomToken();
            // Reached only if no exception was thrown. QFAIL records the failure and leaves the
            // test function.
            QFAIL(qPrintable(QStringLiteral("a token came out: ") + token));
        } catch (const WebAuth::Failure &f) {
            QCOMPARE(f.kind(), Kind::failed);
        }
        QVERIFY(browser.opened.isEmpty());
    }

    void queryValues_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        // An optional keeps two cases apart: V() means that no value was found, V(QString()) that
        // the name is there with an empty value.
        QTest::addColumn<std::optional<QString>>("value");
        using V = std::optional<QString>;
        QTest::newRow("plain") << "lurra://x?state=abc&code=1"
                               << "code" << V(QStringLiteral("1"));
        QTest::newRow("first of two wins") << "lurra://x?state=a&state=b"
                                           << "state" << V(QStringLiteral("a"));
        // The search stops at the first matching name even when it has no "=", so the later b is
        // not used as a fallback.
        QTest::newRow("first without value hides the second") << "lurra://x?state&state=b"
                                                              << "state" << V();
        QTest::newRow("empty value is a value") << "lurra://x?state="
                                                << "state" << V(QString());
        QTest::newRow("percent-decoded") << "lurra://x?user=%7B%22a%22%3A1%7D"
                                         << "user" << V(QStringLiteral("{\"a\":1}"));
        // Only percent escapes are decoded: "a+b%20c" becomes "a+b c", without the form-encoding
        // rule that turns a plus into a space.
        QTest::newRow("plus stays a plus") << "lurra://x?code=a+b%20c"
                                           << "code" << V(QStringLiteral("a+b c"));
        QTest::newRow("names match exactly") << "lurra://x?State=a&state_x=b"
                                             << "state" << V();
        QTest::newRow("no query") << "lurra://auth/apple"
                                  << "state" << V();
        QTest::newRow("path form of Google") << "c.b.a:/oauth2redirect?code=4%2F0A&state=s"
                                             << "code" << V(QStringLiteral("4/0A"));
    }
    void queryValues()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, value);
        QCOMPARE(WebAuth::queryValue(QUrl(url), name), value);
    }

    void theCallbackEndsThePresentation()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        const QUrl callback(QStringLiteral("lurra://auth/apple?state=s1&id_token=t%2Bx&code=c"));
        // A QVERIFY that fails in here returns from the lambda only. The test is marked as failed,
        // but the code after start() still runs.
        browser.then = [&](const QUrl &) { QVERIFY(web.handleCallback(callback)); };
        QSignalSpy presenting(&web, &WebAuth::presentingChanged);
        auto out = start(web);
        // Still true when start() returns, because the browser's answer is expected only while
        // settle() runs.
        QVERIFY(web.presenting());
        QCOMPARE(browser.opened, QList<QUrl>{page});
        settle();
        QCOMPARE(out->completions, 1);
        // The whole URL is handed over with its escapes intact, so "t%2Bx" is still encoded.
        QCOMPARE(out->url, std::optional<QUrl>(callback));
        QVERIFY(!web.presenting());
        // One change when the wait begins and one when it ends.
        QCOMPARE(presenting.size(), 2);
    }

    // URLs any program could open while a sign-in waits: only the one that
    // names the presentation's scheme and state is taken.
    void onlyThePresentationsOwnCallbackIsTaken_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("another scheme") << "https://evil.example/?state=s1&id_token=x";
        QTest::newRow("no state") << "lurra://auth/apple?id_token=x";
        QTest::newRow("another state") << "lurra://auth/apple?state=s2&id_token=x";
        // The first state counts, as in queryValues(), so a matching one further on does not help.
        QTest::newRow("state second") << "lurra://auth/apple?state=s2&state=s1&id_token=x";
        QTest::newRow("an ordinary deep link") << "lurra://auth/email?token=abc";
    }
    void onlyThePresentationsOwnCallbackIsTaken()
    {
        QFETCH(QString, url);
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        auto out = start(web);
        // A refused URL must also leave the wait untouched, which the checks up to the accepted
        // callback show.
        QVERIFY(!web.handleCallback(QUrl(url)));
        settle();
        QCOMPARE(out->completions, 0);
        QVERIFY(web.presenting());
        // QUrl lowercases the scheme when it parses, so the capitals still match "lurra".
        QVERIFY(web.handleCallback(QUrl(QStringLiteral("LURRA://auth/apple?state=s1&id_token=x"))));
        settle();
        QCOMPARE(out->completions, 1);
        QVERIFY(out->url);
    }

    void nothingIsTakenWithoutAPresentation()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        QVERIFY(!web.handleCallback(QUrl(QStringLiteral("lurra://auth/apple?state=s1&id_token=x"))));
    }

    void aSecondCallbackIsNotTaken()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        const QUrl first(QStringLiteral("lurra://auth/apple?state=s1&id_token=first"));
        const QUrl second(QStringLiteral("lurra://auth/apple?state=s1&id_token=second"));
        QList<bool> taken;
        browser.then = [&](const QUrl &) {
            taken << web.handleCallback(first);
            // This follows the first call with no return to the event loop, so the presentation
            // must already be closed when handleCallback() returns, not just when the caller
            // resumes.
            taken << web.handleCallback(second);
        };
        auto out = start(web);
        settle();
        QCOMPARE(taken, (QList<bool>{true, false}));
        QCOMPARE(out->completions, 1);
        QCOMPARE(out->url, std::optional<QUrl>(first));
        QVERIFY(!web.handleCallback(second));
    }

    void aBrowserThatNeverComesBackTimesOut()
    {
        FakeBrowser browser;
        ManualClock clock;
        WebAuth web(browsing(browser, &clock));
        auto out = start(web);
        // The limit is exact: at 599 the wait is still held, and one more step to 600 ends it.
        clock.advance(599);
        settle();
        QCOMPARE(out->completions, 0);
        QVERIFY(web.presenting());
        clock.advance(1);
        QVERIFY(!web.presenting());
        settle();
        QCOMPARE(out->completions, 1);
        // A time-out is reported like cancel(), whereas a browser that refuses to start gives
        // failed.
        QCOMPARE(out->failure, std::optional<Kind>(Kind::cancelled));
        // A late callback finds nothing to end.
        QVERIFY(!web.handleCallback(QUrl(QStringLiteral("lurra://x?state=s1&id_token=x"))));
    }

    void cancelEndsTheWaitAsCancelled()
    {
        FakeBrowser browser;
        ManualClock clock;
        WebAuth web(browsing(browser, &clock));
        auto out = start(web);
        web.cancel();
        settle();
        QCOMPARE(out->completions, 1);
        QCOMPARE(out->failure, std::optional<Kind>(Kind::cancelled));
        QVERIFY(!web.presenting());
        // The time-out of that presentation is gone with it.
        clock.advance(WebAuth::defaultTimeout);
        settle();
        // A timer left running would have raised this to 2.
        QCOMPARE(out->completions, 1);
    }

    void aRefusedStartFailsAtOnce()
    {
        FakeBrowser browser;
        browser.refuse = true;
        WebAuth web(browsing(browser));
        auto out = start(web);
        settle();
        QCOMPARE(out->completions, 1);
        QCOMPARE(out->failure, std::optional<Kind>(Kind::failed));
        QVERIFY(!web.presenting());
    }

    // A second sign-in while the first waits: the first caller resumes once,
    // cancelled, and leaves the second one held.
    void aNewPresentationEndsTheOldOne()
    {
        FakeBrowser browser;
        WebAuth web(browsing(browser));
        auto first = start(web, QStringLiteral("lurra"), QStringLiteral("s1"));
        // Begun without settle() in between, so the first caller has not yet resumed when its
        // presentation is replaced.
        auto second = start(web, QStringLiteral("c.b.a"), QStringLiteral("s2"));
        settle();
        QCOMPARE(first->completions, 1);
        QCOMPARE(first->failure, std::optional<Kind>(Kind::cancelled));
        QCOMPARE(second->completions, 0);
        QVERIFY(web.presenting());
        // The first presentation's callback no longer ends anything.
        QVERIFY(!web.handleCallback(QUrl(QStringLiteral("lurra://x?state=s1&id_token=x"))));
        QVERIFY(web.handleCallback(QUrl(QStringLiteral("c.b.a:/oauth2redirect?state=s2&code=c"))));
        settle();
        QCOMPARE(second->completions, 1);
        QVERIFY(second->url);
        // Ending the second presentation must not resume the first caller again.
        QCOMPARE(first->completions, 1);
        QVERIFY(!web.presenting());
    }

    void goingAwayEndsTheWait()
    {
        FakeBrowser browser;
        auto web = std::make_unique<WebAuth>(browsing(browser));
        auto out = start(*web);
        // Destroying the object must end the pending wait, or the detached coroutine would never
        // finish and completions would stay at 0.
        web.reset();
        settle();
        QCOMPARE(out->completions, 1);
        QCOMPARE(out->failure, std::optional<Kind>(Kind::cancelled));
    }
};

// Provides the event loop that the waits need without a GUI application, since the browser is
// faked.
QTEST_GUILESS_MAIN(TestWebAuth)
#include "tst_app_signin_webauth.moc"
