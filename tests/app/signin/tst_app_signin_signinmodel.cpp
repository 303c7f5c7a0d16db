// The sign-in screen without a screen: its pages, the message line, the
// state of every control, the e-mail and code roads against a recorded
// service, and the two provider roads through a faked browser.
#include "app/signin/qml/SignInModel.h"

#include "app/signin/WebAuth.h"

#include "APIFixtures.h"
#include "Gate.h"
#include "ManualClock.h"
#include "RunTask.h"
#include "SignInFakes.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Runs SignInModel through its steps with each neighbour replaced: the service by a recording
// transport, the browser by a fake that can answer at once, the host by one that notes the
// sign-ins it is given. A test queues the service's answer, calls the model, and then compares the
// step, the message, the enabled flags and the requests sent. Roads are either awaited with run(),
// or started the way the screen does and followed through busy(). Closing the service's gate holds
// an answer back, so that the state in between can be looked at. This is the answer to a sign-in
// that succeeds.
const QByteArray authJson = R"({"accessToken":"at","refreshToken":"rt","isNew":false,
  "user":{"id":"u1","name":"Ada","email":"ada@example.com","provider":"email","timezone":"UTC","appearance":"system"}})";

// Builds the service's error envelope. Without a reason the "details" key is left out altogether,
// which is how the tests tell a plain 404 from one with the reason "no-account".
QByteArray errorJson(const char *code, const char *message, const char *reason = nullptr)
{
    QJsonObject error{{"code", code}, {"message", message}};
    if (reason)
        error.insert("details", QJsonObject{{"reason", reason}});
    return QJsonDocument(QJsonObject{{"error", error}}).toJson(QJsonDocument::Compact);
}

// The service: records every request at once, and answers when its gate is
// open (only requests to `gatedPath`, when one is named).
class Service final : public HTTPTransport
{
public:
    RecordingTransport recorder;
    Gate gate;
    QString gatedPath;

    // Returns the recorder's own list, so a test can clear() it and count from there.
    QList<HTTPRequest> &sent() { return recorder.sent; }
    // The index has to be in range and the request has to carry a body. A body that is not a JSON
    // object comes out as an empty one, which then fails the comparison.
    QJsonObject body(qsizetype i) { return QJsonDocument::fromJson(*recorder.sent.at(i).body).object(); }
    QString path(qsizetype i) { return recorder.sent.at(i).url.path(); }

    QCoro::Task<HTTPResponse> send(HTTPRequest request) override
    {
        // Decided before the request is moved away in the next line, as the path is read from it.
        const bool gated = gatedPath.isEmpty() || request.url.path() == gatedPath;
        // The recorder gets the request before any wait, so a test can count requests while the
        // gate is still closed.
        QCoro::Task<HTTPResponse> answer = recorder.send(std::move(request));
        // A loop and not a single check: if the gate has been closed again by the time this
        // resumes, the answer goes on waiting.
        while (gated && gate.closed)
            co_await qCoro(&gate, &Gate::opened);
        co_return co_await answer;
    }
};

struct Fixture
{
    std::shared_ptr<Service> service = std::make_shared<Service>();
    // A transport of its own for the exchange of Google's code, so that those requests do not
    // count among the service's.
    std::shared_ptr<RecordingTransport> tokenEndpoint = std::make_shared<RecordingTransport>();
    FakeBrowser browser; // the providers' pages
    FakeBrowser pages; // the service's web pages
    ManualClock clock;
    // Read through a lambda when a provider road asks for it, so a test can empty it after the
    // model is built. The Google identifier "a.b.c" comes back reversed as the scheme "c.b.a" of
    // its callback.
    QJsonObject info{{"LurraAppleServicesID", "app.lurra.signin"}, {"LurraGoogleClientID", "a.b.c"}};
    // These three are declared after what they refer to, and the model last. Destruction runs the
    // other way round: the model goes before the host and the WebAuth, and those before the
    // browsers and the clock.
    std::unique_ptr<WebAuth> web;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<SignInModel> model;

    // Wires everything to members of this object, and the info lambdas capture `this`, so a
    // fixture has to stay where it was built.
    Fixture()
    {
        web = std::make_unique<WebAuth>(browsing(browser, &clock));
        // The client gets the Service as its transport, so what the model asks of the API ends up
        // in service->sent().
        host = std::make_unique<FakeHost>(
            APIClient(QUrl(QStringLiteral("https://api.example/")), QStringLiteral("mac/test"), nullptr, service));
        SignInModel::Environment environment;
        environment.apple.info = [this] { return info; };
        environment.google.info = [this] { return info; };
        environment.google.transport = tokenEndpoint;
        // The links of the terms open here and the providers' pages in `browser`, so a test can
        // tell the two apart.
        environment.browser = &pages;
        environment.webOrigin = QUrl(QStringLiteral("https://lurra.example"));
        model = std::make_unique<SignInModel>(*host, *web, environment);
    }

    // The providers come back with a token for whatever state they were given.
    void providersAnswer()
    {
        // Google's callback brings just a code, which this endpoint turns into the identity token.
        // Apple's brings the token itself.
        tokenEndpoint->otherwise = answer(200, R"({"id_token":"google.token"})");
        browser.then = [this](const QUrl &url) {
            // The state is new for each road, so it is taken from the address that was opened; a
            // callback has to carry it to be matched with the road that waits.
            const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"));
            const bool apple = url.host() == QLatin1String("appleid.apple.com");
            // Called from within the opening of the browser, so a road has its answer without the
            // test doing anything more.
            web->handleCallback(
                QUrl(apple ? QStringLiteral("lurra://auth/apple?state=%1&id_token=apple.token&code=ac").arg(state)
                           : QStringLiteral("c.b.a:/oauth2redirect?state=%1&code=gc").arg(state)));
        };
    }

    // To the code page for ada@example.com.
    void toCodePage()
    {
        model->useEmail();
        model->setEmail(QStringLiteral("ada@example.com"));
        // Queued before the model asks. The request for the code stays in service->sent(), so a
        // test that counts requests clears the list after this.
        service->recorder.reply(204);
        // Awaited, so on return the model has taken the answer and is on the code page.
        run(model->sendCode(QStringLiteral("ada@example.com")));
    }
};

} // namespace

class TestSignInModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theScreenStartsOnTheStartPage()
    {
        Fixture f;
        QCOMPARE(f.model->step(), SignInModel::Start);
        QCOMPARE(f.model->message(), QString());
        QVERIFY(f.model->startEnabled());
        QVERIFY(!f.model->browserPending());
    }

    // The message line: the local message, else the notice, else nothing.
    void theMessageLine()
    {
        Fixture f;
        // Counts the changes of the line that is shown, whichever of its two sources they come
        // from.
        QSignalSpy changed(f.model.get(), &SignInModel::messageChanged);
        f.host->setNotice(QStringLiteral("That sign-in link has expired"));
        QCOMPARE(f.model->message(), QStringLiteral("That sign-in link has expired"));
        f.model->useEmail();
        // There is no @ in it, so the model turns it down without asking the service.
        f.model->setEmail(QStringLiteral("nobody"));
        f.model->send();
        QCOMPARE(f.model->message(), SignInModel::badEmailText());
        // "Use another email" style moves keep the message.
        f.model->back();
        QCOMPARE(f.model->message(), SignInModel::badEmailText());
        // A provider road clears the local message when it starts: the notice shows again.
        f.browser.then = [&](const QUrl &) { f.web->cancel(); };
        // The browser is cancelled the moment it opens. Cancelling leaves no message of its own,
        // so the notice is no longer covered.
        run(f.model->continueWithApple());
        QCOMPARE(f.model->message(), QStringLiteral("That sign-in link has expired"));
        f.host->setNotice(QString());
        QCOMPARE(f.model->message(), QString());
        // The four are the notice set, the bad address over it, the notice back again, and the
        // notice cleared. Going back changed nothing and gave no signal.
        QCOMPARE(changed.size(), 4);
    }

    void pages_data()
    {
        // A small script, the moves joined with commas and made in that order on one model.
        QTest::addColumn<QString>("moves");
        QTest::addColumn<SignInModel::Step>("step");
        QTest::newRow("use email") << "email" << SignInModel::Email;
        // Going back from the e-mail page ends on the start page.
        QTest::newRow("back from e-mail is not a move") << "email,back" << SignInModel::Start;
        QTest::newRow("use another email") << "code,another" << SignInModel::Email;
        QTest::newRow("no account, back") << "code,noAccount,back" << SignInModel::Start;
    }
    void pages()
    {
        QFETCH(QString, moves);
        QFETCH(SignInModel::Step, step);
        Fixture f;
        for (const QString &move : moves.split(QLatin1Char(','))) {
            if (move == QLatin1String("email"))
                f.model->useEmail();
            else if (move == QLatin1String("back"))
                f.model->back();
            else if (move == QLatin1String("code"))
                f.toCodePage();
            else if (move == QLatin1String("another"))
                f.model->useAnotherEmail();
            else if (move == QLatin1String("noAccount")) {
                // The reason "no-account" is needed to reach that page; a 404 without it stays on
                // the code page. The road is awaited so that the next move finds the new step.
                f.service->recorder.reply(404, errorJson("NOT_FOUND", "No account", "no-account"));
                run(f.model->verify(QStringLiteral("ada@example.com"), QStringLiteral("123456"), false));
            }
        }
        QCOMPARE(f.model->step(), step);
    }

    void sendingTheAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status"); // the service's answer; 0: none asked
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<SignInModel::Step>("step");
        // The spaces around the address are cut and the capitals made small before it is sent.
        QTest::newRow("capitals and spaces")
            << " Ada@Example.com " << 204 << QByteArray() << "ada@example.com" << QString() << SignInModel::Code;
        // The button can be pressed with only spaces in the field; it is the model's check of the
        // address that stops it, before any request.
        QTest::newRow("only spaces") << "   " << 0 << QByteArray() << QString() << SignInModel::badEmailText()
                                     << SignInModel::Email;
        QTest::newRow("no at") << "ada.example.com" << 0 << QByteArray() << QString() << SignInModel::badEmailText()
                               << SignInModel::Email;
        QTest::newRow("no dot") << "ada@example" << 0 << QByteArray() << QString() << SignInModel::badEmailText()
                                << SignInModel::Email;
        // For a rate limit the model shows its own words, not the service's.
        QTest::newRow("too many codes") << "ada@example.com" << 429
                                        << errorJson("RATE_LIMITED", "Too many codes asked for this address")
                                        << "ada@example.com"
                                        << "Slow down a little, then try again" << SignInModel::Email;
        // For a refused address the service's message is shown as it came.
        QTest::newRow("refused") << "ada@example.com" << 400
                                 << errorJson("VALIDATION_FAILED", "That doesn’t look like an e-mail address")
                                 << "ada@example.com"
                                 << "That doesn’t look like an e-mail address" << SignInModel::Email;
    }
    void sendingTheAddress()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, sent);
        QFETCH(QString, message);
        QFETCH(SignInModel::Step, step);
        Fixture f;
        f.model->useEmail();
        f.model->setEmail(typed);
        // Holds on each row, the bad addresses included: the button asks for some text, not for a
        // valid address.
        QVERIFY(f.model->canSend());
        if (status)
            f.service->recorder.reply(status, answer);
        f.model->send();
        // send() starts the road and returns. A road that stops at the address check is never seen
        // busy, so the queue is given a turn before the wait.
        settle();
        QTRY_VERIFY(!f.model->busy());
        QCOMPARE(f.service->sent().size(), status ? 1 : 0);
        if (status) {
            QCOMPARE(f.service->path(0), QStringLiteral("/v1/auth/email/start"));
            QCOMPARE(f.service->body(0), (QJsonObject{{"email", sent}}));
        }
        QCOMPARE(f.model->message(), message);
        QCOMPARE(f.model->step(), step);
        if (step == SignInModel::Code) {
            // The code page keeps the cleaned address, the one the code went to, and not what was
            // typed.
            QCOMPARE(f.model->stepEmail(), sent);
            QCOMPARE(f.model->codeSubtitle(),
                     "We sent a code to " + sent + ". Or open the link in the email on this computer.");
        } else {
            QCOMPARE(f.model->email(), typed); // the field keeps what was typed
        }
    }

    void aSentCodeClearsAnOlderMessage()
    {
        Fixture f;
        f.model->useEmail();
        f.model->setEmail(QStringLiteral("nobody"));
        f.model->send();
        QCOMPARE(f.model->message(), SignInModel::badEmailText());
        // The answer to a good address clears the complaint about the bad one, although the step
        // had not changed in between.
        f.toCodePage();
        QCOMPARE(f.model->message(), QString());
        QCOMPARE(f.model->step(), SignInModel::Code);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<bool>("othersEnabled");
        QTest::newRow("empty") << "" << false << false << true;
        // Two spaces are enough for canSend(), which looks at whether the field is empty and not
        // at what is in it.
        QTest::newRow("spaces") << "  " << false << true << true;
        QTest::newRow("an address") << "a@b.c" << false << true << true;
        QTest::newRow("an address, busy") << "a@b.c" << true << false << false;
    }
    void controls()
    {
        QFETCH(QString, email);
        QFETCH(bool, busy);
        QFETCH(bool, canSend);
        QFETCH(bool, othersEnabled);
        Fixture f;
        f.model->useEmail();
        if (busy) {
            // Closed before send(), so that the road stays under way while the flags are compared.
            // No answer is queued, because the test needs the road to end and not how it ends.
            f.service->gate.closed = true;
            f.model->setEmail(QStringLiteral("first@b.c"));
            f.model->send();
        }
        // Typed again after the send, so on the busy row canSend() is false because of the road
        // and not because of an empty field.
        f.model->setEmail(email);
        QCOMPARE(f.model->busy(), busy);
        QCOMPARE(f.model->canSend(), canSend);
        QCOMPARE(f.model->startEnabled(), othersEnabled);
        QCOMPARE(f.model->codeEnabled(), othersEnabled);
        // On the rows that sent nothing this changes nothing, and the wait below passes at once.
        f.service->gate.open();
        QTRY_VERIFY(!f.model->busy());
        QVERIFY(f.model->startEnabled());
    }

    void theCodeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("verified"); // empty: no verification
        // What is not a digit is dropped: "12a3" leaves "123", too few for a check.
        QTest::newRow("a letter between digits") << "12a3"
                                                 << "123" << QString();
        QTest::newRow("five digits") << "12345"
                                     << "12345" << QString();
        QTest::newRow("two groups pasted") << "123 456"
                                           << ""
                                           << "123456";
        // The text is cut after six digits, and those six are checked.
        QTest::newRow("eight digits pasted") << "12345678"
                                             << ""
                                             << "123456";
        // Other scripts' digits count as well and are sent as the ASCII ones: U+0661 to U+0666
        // become 123456.
        QTest::newRow("Arabic-Indic digits") << "\u0661\u0662\u0663\u0664\u0665\u0666"
                                             << ""
                                             << "123456";
    }
    void theCodeField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, verified);
        Fixture f;
        f.toCodePage();
        // Drops the request toCodePage() made, so that the counts below are of verifications
        // alone.
        f.service->sent().clear();
        // Queued for each row. Where the digits are too few it is never asked for.
        f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "That code isn’t right", "wrong-code"));
        f.model->setCode(typed);
        QTRY_VERIFY(!f.model->busy());
        // Gives a check that should not have been started the chance to show itself before the
        // requests are counted.
        settle();
        // After a check the field is empty, as the wrong code is cleared for the next try; without
        // one it holds the digits that were kept.
        QCOMPARE(f.model->code(), field);
        if (verified.isEmpty()) {
            QVERIFY(f.service->sent().isEmpty());
            QCOMPARE(f.model->message(), QString());
            return;
        }
        QCOMPARE(f.service->sent().size(), 1);
        QCOMPARE(f.service->path(0), QStringLiteral("/v1/auth/email/verify"));
        // "create" is sent as false, so that a typed code for an unknown address is answered with
        // a 404 and makes no account.
        QCOMPARE(f.service->body(0),
                 (QJsonObject{
                     {"email", "ada@example.com"}, {"code", verified}, {"deviceId", "device-7"}, {"create", false}}));
        QCOMPARE(f.model->message(), SignInModel::wrongCodeText());
        QCOMPARE(f.model->step(), SignInModel::Code);
        QVERIFY(f.model->codeEnabled());
    }

    void verificationOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<SignInModel::Step>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("signIns");
        QTest::addColumn<bool>("afterWrongCode"); // a wrong code was tried first
        // Success leaves the model on the code page. It hands the session to the host and does not
        // move on by itself.
        QTest::newRow("signed in") << 200 << authJson << SignInModel::Code << QString() << 1 << false;
        QTest::newRow("wrong code") << 401 << errorJson("UNAUTHENTICATED", "That code isn’t right") << SignInModel::Code
                                    << SignInModel::wrongCodeText() << 0 << false;
        // An expired code reads the same as a wrong one; the reason makes no difference for a 401.
        QTest::newRow("expired code") << 401 << errorJson("UNAUTHENTICATED", "That code has expired", "expired")
                                      << SignInModel::Code << SignInModel::wrongCodeText() << 0 << false;
        // For a 404 the reason does matter: with "no-account" it is a page of its own and no
        // message, and without it, as in the next row, a message on the code page.
        QTest::newRow("no account") << 404 << errorJson("NOT_FOUND", "No account uses this address", "no-account")
                                    << SignInModel::NoAccount << QString() << 0 << false;
        QTest::newRow("another 404") << 404 << errorJson("NOT_FOUND", "Gone") << SignInModel::Code << "That’s gone" << 0
                                     << false;
        QTest::newRow("too many tries") << 429 << errorJson("RATE_LIMITED", "Too many tries") << SignInModel::Code
                                        << "Slow down a little, then try again" << 0 << false;
        QTest::newRow("our side") << 503 << errorJson("UNAVAILABLE", "Down") << SignInModel::Code
                                  << SignInModel::ourSideText() << 0 << false;
        // A 200 that cannot be parsed is a failure and signs no one in.
        QTest::newRow("unreadable answer") << 200 << QByteArray("{") << SignInModel::Code
                                           << "Lurra sent something this version can’t read" << 0 << false;
        // The right code after a wrong one: the message about the wrong one goes.
        QTest::newRow("signed in after a wrong code") << 200 << authJson << SignInModel::Code << QString() << 1 << true;
        QTest::newRow("no account after a wrong code")
            << 404 << errorJson("NOT_FOUND", "No account uses this address", "no-account") << SignInModel::NoAccount
            << QString() << 0 << true;
        QTest::newRow("wrong again") << 401 << errorJson("UNAUTHENTICATED", "That code isn’t right")
                                     << SignInModel::Code << SignInModel::wrongCodeText() << 0 << true;
    }

    void verificationOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(SignInModel::Step, step);
        QFETCH(QString, message);
        QFETCH(int, signIns);
        QFETCH(bool, afterWrongCode);
        Fixture f;
        // Reached before the gate is closed; otherwise the request for the code would be held as
        // well and run() would have nothing to return with.
        f.toCodePage();
        if (afterWrongCode) {
            f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "That code isn’t right"));
            // The first wrong code is awaited to its end, so its message is already up when the
            // second check starts.
            run(f.model->verifyTyped(QStringLiteral("ada@example.com"), QStringLiteral("000000")));
            QCOMPARE(f.model->message(), SignInModel::wrongCodeText());
        }
        f.service->gate.closed = true;
        f.service->recorder.reply(status, answer);
        f.model->setCode(QStringLiteral("123456"));
        // The answer is still held, so this sees the check under way: busy, with the code field
        // disabled.
        QVERIFY(f.model->busy());
        QVERIFY(!f.model->codeEnabled());
        f.service->gate.open();
        QTRY_VERIFY(!f.model->busy());
        settle();
        QCOMPARE(f.model->step(), step);
        QCOMPARE(f.model->message(), message);
        QCOMPARE(f.host->signIns.size(), signIns);
        // The field is emptied whichever way the check ends, a sign-in included.
        QCOMPARE(f.model->code(), QString());
        if (step == SignInModel::NoAccount) {
            QCOMPARE(f.model->noAccountTitle(), QStringLiteral("No Lurra account uses ada@example.com yet"));
            // The code is kept apart from the field, which is empty by now, because creating the
            // account sends it once more.
            QCOMPARE(f.model->stepCode(), QStringLiteral("123456"));
        }
    }

    // A session the host could not keep leaves its notice, which no older
    // message (the wrong code before) hides.
    void aSessionNotKeptIsToldOverAnOlderMessage()
    {
        Fixture f;
        f.toCodePage();
        f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "That code isn’t right"));
        run(f.model->verifyTyped(QStringLiteral("ada@example.com"), QStringLiteral("123456")));
        QCOMPARE(f.model->message(), SignInModel::wrongCodeText());

        // The host's reason reaches the line as a notice, and a local message comes before a
        // notice. The wrong-code text therefore has to be gone once this sign-in is made.
        f.host->notKept = QStringLiteral("Lurra couldn’t keep you signed in on this computer. Try again.");
        f.service->recorder.reply(200, authJson);
        run(f.model->verifyTyped(QStringLiteral("ada@example.com"), QStringLiteral("654321")));
        // The host was given the session, even though it could not keep it.
        QCOMPARE(f.host->signIns.size(), 1);
        QCOMPARE(f.model->message(), f.host->notKept);
    }

    void aNetworkFailureIsTold()
    {
        Fixture f;
        f.toCodePage();
        // The request fails without any answer, unlike the 503 above, and has a text of its own.
        f.service->recorder.fail(TransportError(TransportError::Kind::Failed));
        run(f.model->verifyTyped(QStringLiteral("ada@example.com"), QStringLiteral("123456")));
        QCOMPARE(f.model->message(), QStringLiteral("Can’t reach Lurra right now"));
        QVERIFY(!f.model->busy());
    }

    // Six digits start one verification: not again while it runs, not for the
    // field's own write-back, not for the same digits on a new code page.
    void aCodeIsVerifiedOnce()
    {
        Fixture f;
        f.toCodePage();
        f.service->sent().clear();
        // Only the verification is held. The request for a new code further down has to get
        // through while the first check still waits.
        f.service->gatedPath = QStringLiteral("/v1/auth/email/verify");
        f.service->gate.closed = true;
        f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "Wrong"));
        f.model->setCode(QStringLiteral("123 456"));
        // The request is counted without a turn of the event loop, because the service records it
        // before it waits.
        QCOMPARE(f.service->sent().size(), 1);
        QVERIFY(f.model->busy());
        f.model->setCode(QStringLiteral("123456")); // the field writing back its cleaned text
        f.model->setCode(QStringLiteral("654321")); // typed while the field is disabled
        QCOMPARE(f.service->sent().size(), 1);

        // Back to the e-mail page, where Return sends a new code while the check runs.
        f.model->useAnotherEmail();
        f.model->setEmail(QStringLiteral("ada@example.com"));
        f.service->recorder.reply(204);
        f.model->send();
        QCOMPARE(f.model->step(), SignInModel::Code);
        // The first check is still held at the gate, but the new code page does not count as busy
        // for it, so its field can be used.
        QVERIFY(!f.model->busy());
        QCOMPARE(f.service->sent().size(), 2);
        f.model->setCode(QStringLiteral("123456")); // still being checked
        // The two are the first check and the request for a new code. The same digits are passed
        // over without a message as long as their check runs.
        QCOMPARE(f.service->sent().size(), 2);
        f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "Wrong"));
        f.model->setCode(QStringLiteral("111111"));
        // Other digits are not held back by the check that still runs, so two are now under way
        // side by side.
        QCOMPARE(f.service->sent().size(), 3);

        // Lets both held checks end, each with a 401.
        f.service->gate.open();
        QTRY_VERIFY(!f.model->busy());
        settle();
        QCOMPARE(f.model->message(), SignInModel::wrongCodeText());
        QCOMPARE(f.model->code(), QString());
        // Once its check has ended, the same digits may be tried again.
        f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "Wrong"));
        f.model->setCode(QStringLiteral("123456"));
        QTRY_VERIFY(!f.model->busy());
        QCOMPARE(f.service->sent().size(), 4);
    }

    void aVerificationStillEndsAfterGoingBack()
    {
        Fixture f;
        f.toCodePage();
        f.service->gate.closed = true;
        f.service->recorder.reply(404, errorJson("NOT_FOUND", "No account", "no-account"));
        f.model->setCode(QStringLiteral("123456"));
        // Leaving the page does not call the check off.
        f.model->useAnotherEmail();
        QCOMPARE(f.model->step(), SignInModel::Email);
        f.service->gate.open();
        QTRY_VERIFY(!f.model->busy());
        // The answer still decides the step: the model goes from the e-mail page to the one
        // without an account.
        QCOMPARE(f.model->step(), SignInModel::NoAccount);
    }

    void creatingTheAccount()
    {
        Fixture f;
        f.toCodePage();
        f.service->sent().clear();
        f.service->recorder.reply(404, errorJson("NOT_FOUND", "No account", "no-account"));
        run(f.model->verifyTyped(QStringLiteral("ada@example.com"), QStringLiteral("123456")));
        QCOMPARE(f.model->step(), SignInModel::NoAccount);
        f.service->recorder.reply(200, authJson);
        // Closed so that the second press falls into the time the first one is still under way.
        f.service->gate.closed = true;
        f.model->createAccount();
        QVERIFY(f.model->busy());
        f.model->createAccount(); // pressed again while the account is made
        f.service->gate.open();
        QTRY_VERIFY(!f.model->busy());
        // One for the refused check and one for the account; the second press added none.
        QCOMPARE(f.service->sent().size(), 2);
        // The same address and code as before, but without the "create" key that a typed code
        // sends as false.
        QCOMPARE(f.service->body(1),
                 (QJsonObject{{"email", "ada@example.com"}, {"code", "123456"}, {"deviceId", "device-7"}}));
        QCOMPARE(f.host->signIns.size(), 1);
    }

    void providerRoads_data()
    {
        QTest::addColumn<bool>("apple");
        QTest::addColumn<QString>("happening");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("signIns");
        for (bool apple : {true, false}) {
            const char *name = apple ? "Apple" : "Google";
            // The provider's own failure text is expected where the road breaks before the service
            // is asked. Once the service has answered or could not be reached, the message tells
            // of that instead.
            const QString failed = apple ? SignInModel::appleFailedText() : SignInModel::googleFailedText();
            QTest::addRow("%s: signed in", name) << apple << "answers" << QString() << 1;
            QTest::addRow("%s: browser closed", name) << apple << "cancel" << QString() << 0;
            QTest::addRow("%s: no identifier", name) << apple << "notConfigured" << failed << 0;
            QTest::addRow("%s: no browser", name) << apple << "refuse" << failed << 0;
            QTest::addRow("%s: service refuses", name) << apple << "401"
                                                       << "Sign in to Lurra again" << 0;
            QTest::addRow("%s: service unreachable", name)
                << apple << "network" << QStringLiteral("Can’t reach Lurra right now") << 0;
        }
        // A row for Google alone, as Apple's road has no code to exchange.
        QTest::newRow("Google: token endpoint refuses")
            << false << "tokenRefused" << SignInModel::googleFailedText() << 0;
    }
    void providerRoads()
    {
        QFETCH(bool, apple);
        QFETCH(QString, happening);
        QFETCH(QString, message);
        QFETCH(int, signIns);
        Fixture f;
        // Sets up a road that succeeds; the branches below then replace just the part that goes
        // wrong.
        f.providersAnswer();
        if (happening == QLatin1String("cancel"))
            f.browser.then = [&](const QUrl &) { f.web->cancel(); };
        else if (happening == QLatin1String("notConfigured"))
            f.info = {};
        else if (happening == QLatin1String("refuse"))
            f.browser.refuse = true;
        else if (happening == QLatin1String("401"))
            f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "That sign-in can’t be used here"));
        else if (happening == QLatin1String("network"))
            f.service->recorder.fail(TransportError(TransportError::Kind::Failed));
        else if (happening == QLatin1String("tokenRefused"))
            f.tokenEndpoint->otherwise = answer(400, R"({"error":"invalid_grant"})");
        else
            f.service->recorder.reply(200, authJson);
        // An older message goes when a provider road starts.
        f.model->useEmail();
        // The address field is empty, which leaves a message on the line, and back() returns to
        // the start page with the message still up.
        f.model->send();
        f.model->back();
        QVERIFY(!f.model->message().isEmpty());

        // Awaited to the end, so nothing is left under way when the flags are compared. Only the
        // road of the chosen provider is started.
        run(apple ? f.model->continueWithApple() : f.model->continueWithGoogle());

        QCOMPARE(f.model->message(), message);
        QCOMPARE(f.host->signIns.size(), signIns);
        QVERIFY(!f.model->busy());
        QVERIFY(f.model->startEnabled());
        QVERIFY(!f.model->browserPending());
        QCOMPARE(f.model->step(), SignInModel::Start);
        // In the other cases the road ends before it has a token to send, at the browser, at the
        // missing identifier or at Google's token endpoint.
        const bool called = happening == QLatin1String("answers") || happening == QLatin1String("401")
            || happening == QLatin1String("network");
        QCOMPARE(f.service->sent().size(), called ? 1 : 0);
        if (called && apple) {
            QCOMPARE(f.service->path(0), QStringLiteral("/v1/auth/apple"));
            // Apple's road also passes on the authorization code and the redirect address, which
            // is the web origin from the environment with /connect/apple.
            QCOMPARE(f.service->body(0),
                     (QJsonObject{{"identityToken", "apple.token"},
                                  {"authorizationCode", "ac"},
                                  {"redirectUri", "https://lurra.example/connect/apple"},
                                  {"deviceId", "device-7"}}));
        } else if (called) {
            QCOMPARE(f.service->path(0), QStringLiteral("/v1/auth/google"));
            QCOMPARE(f.service->body(0), (QJsonObject{{"idToken", "google.token"}, {"deviceId", "device-7"}}));
        }
    }

    void busyDuringTheSignInCallOnly()
    {
        Fixture f;
        f.providersAnswer();
        // The browser opens and nothing comes back, so the test can look at the wait and answer by
        // hand.
        f.browser.then = {};
        f.service->gate.closed = true;
        f.service->recorder.reply(200, authJson);
        f.model->startApple();
        // While the browser is out, the buttons stay usable and Cancel shows.
        QVERIFY(f.model->browserPending());
        QVERIFY(f.model->startEnabled());
        // The state is read back from the address the browser was sent to, as a made-up one would
        // not match the waiting road.
        QVERIFY(
            f.web->handleCallback(QUrl("lurra://x?id_token=apple.token&state="
                                       + QUrlQuery(f.browser.opened.last()).queryItemValue(QStringLiteral("state")))));
        QTRY_VERIFY(f.model->busy());
        // The wait for the browser ends where the call to the service begins: browserPending() and
        // busy() hand over to each other.
        QVERIFY(!f.model->browserPending());
        QVERIFY(!f.model->startEnabled());
        f.service->gate.open();
        QTRY_VERIFY(!f.model->busy());
        QCOMPARE(f.host->signIns.size(), 1);
    }

    // Google pressed while Apple's page still waits: Apple's road ends in
    // silence and Google's goes on.
    void aSecondProviderEndsTheFirst()
    {
        Fixture f;
        f.providersAnswer();
        // A copy, because the member is replaced in the next line and the new function still calls
        // the old one.
        auto answerGoogleOnly = f.browser.then;
        f.browser.then = [&](const QUrl &url) {
            if (url.host() != QLatin1String("appleid.apple.com"))
                answerGoogleOnly(url);
        };
        // One answer is enough, as Apple's road ends before it asks the service.
        f.service->recorder.reply(200, authJson);
        f.model->startApple();
        QVERIFY(f.model->browserPending());
        run(f.model->continueWithGoogle());
        // Lets the end of Apple's road run as well, so that a message from it would show in the
        // next line.
        settle();
        QCOMPARE(f.model->message(), QString());
        QCOMPARE(f.host->signIns.size(), 1);
        QCOMPARE(f.service->path(0), QStringLiteral("/v1/auth/google"));
    }

    void cancelWhileTheBrowserIsOut()
    {
        Fixture f;
        f.model->startGoogle();
        QVERIFY(f.model->browserPending());
        f.model->cancelBrowser();
        // The flag falls with the call itself, before the event loop has had a turn.
        QVERIFY(!f.model->browserPending());
        settle();
        QCOMPARE(f.model->message(), QString());
        QVERIFY(f.service->sent().isEmpty());
    }

    void aRoadThatEndsAfterTheScreenWentWritesNothing()
    {
        Fixture f;
        f.toCodePage();
        f.service->gate.closed = true;
        f.service->recorder.reply(401, errorJson("UNAUTHENTICATED", "Wrong"));
        f.model->setCode(QStringLiteral("123456"));
        // The road is suspended in the service at this point and has to resume without its model.
        // The gate and the recorder belong to the service, so they are still there.
        f.model.reset();
        f.service->gate.open();
        settle();
        QCOMPARE(f.host->signIns.size(), 0);
    }

    // The screen goes while Google's page is open: the road still redeems
    // the code when the browser comes back, and signs no one in.
    void aProviderRoadOutlivesItsScreen()
    {
        Fixture f;
        f.tokenEndpoint->otherwise = answer(200, R"({"id_token":"google.token"})");
        f.model->startGoogle();
        QVERIFY(f.web->presenting());
        // Read while the road waits; the callback below needs it after the model is gone.
        const QString state = QUrlQuery(f.browser.opened.last()).queryItemValue(QStringLiteral("state"));
        f.model.reset();
        // The WebAuth belongs to the fixture and not to the model, so it still knows the road and
        // takes the callback.
        QVERIFY(f.web->handleCallback(QUrl(QStringLiteral("c.b.a:/oauth2redirect?code=gc&state=") + state)));
        settle();
        // The exchange with Google is made, but the service is not asked, so no session comes of
        // it.
        QCOMPARE(f.tokenEndpoint->sent.size(), 1);
        QCOMPARE(f.host->signIns.size(), 0);
        QVERIFY(f.service->sent().isEmpty());
    }

    void theTermsLine()
    {
        Fixture f;
        QStringList links;
        QStringList words;
        for (const QVariant &word : f.model->termsWords()) {
            QString text;
            // A word is made of pieces, so that a link can cover part of it and leave the
            // punctuation next to it plain.
            for (const QVariant &piece : word.toMap().value(QStringLiteral("pieces")).toList()) {
                text += piece.toMap().value(QStringLiteral("text")).toString();
                const QString link = piece.toMap().value(QStringLiteral("link")).toString();
                if (!link.isEmpty())
                    links << link;
            }
            words << text;
        }
        // The words joined with single spaces have to give the plain sentence, so the text that is
        // drawn and the text that is read out cannot drift apart.
        QCOMPARE(words.join(QLatin1Char(' ')), f.model->termsText());
        // Two entries mean that each link sits on exactly one piece, with the terms before the
        // privacy policy.
        QCOMPARE(links, (QStringList{"https://lurra.example/terms", "https://lurra.example/privacy"}));
        QVERIFY(f.model->openLink(QUrl(links.first())));
        // The app's own scheme and a local file are refused, and so is an https address that has
        // no host, the last of the three.
        QVERIFY(!f.model->openLink(QUrl(QStringLiteral("lurra://auth/email?token=x"))));
        QVERIFY(!f.model->openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(!f.model->openLink(QUrl(QStringLiteral("https:relative"))));
        // The refused addresses did not reach the browser; the first link is the single one it was
        // given.
        QCOMPARE(f.pages.opened, QList<QUrl>{QUrl(links.first())});
    }
};

// A core application is enough: the roads need an event loop, but no window or display.
QTEST_GUILESS_MAIN(TestSignInModel)
#include "tst_app_signin_signinmodel.moc"
