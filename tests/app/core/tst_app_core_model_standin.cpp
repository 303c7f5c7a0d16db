// The app model against lurra-standin: a start with a stored session on a
// slow network, a picture fetched and named, an e-mail sign-in link that
// arrives while someone is signed in, and captures that waited in the
// outbox (two people on one computer; the service's reading afterwards).
#include "ImageBytes.h"
#include "RunTask.h"
#include "StandInApp.h"

#include "app/core/EmailLinkSignIn.h"
#include "app/core/LinkHelpers.h"
#include "auth/Storage.h"
#include "ui/SavePicture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A stand-in and an application against it.
struct Fixture
{
    explicit Fixture(const QStringList &standInArgs = {})
        : standIn(standInArgs)
    { }

    standin::Process standIn;
    standin::App app{standIn};
};

LinkCapture linkCapture(const QString &url)
{
    LinkCapture capture;
    capture.url = url;
    capture.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return capture;
}

// The links of an account's library, as the service holds it.
QStringList libraryLinks(standin::Http &http, const AuthResponse &account)
{
    QStringList links;
    const QJsonArray items
        = http.get(QStringLiteral("v1/saves?limit=50"), account.accessToken).value(QStringLiteral("items")).toArray();
    for (const QJsonValue &item : items)
        links.append(item[QStringLiteral("url")].toString());
    return links;
}

} // namespace

class TestAppModelStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadedBeforeTheFirstAnswer();
    void picture();
    void emailLinkWhileSignedIn();
    void emailLinkWhileSignedOut_data();
    void emailLinkWhileSignedOut();
    void queuedCaptureStaysWithItsAccount();
    void captureFromTheOutboxIsRead();
};

void TestAppModelStandIn::loadedBeforeTheFirstAnswer()
{
    // Every answer of the service comes a second late.
    Fixture f({QStringLiteral("--delay-ms"), QStringLiteral("1000")});
    f.app.keepSession(QStringLiteral("ada@example.org"));
    QStringList order;
    QObject::connect(f.app.model.get(), &AppModel::loadedChanged, [&] { order.append(QStringLiteral("loaded")); });
    QObject::connect(&f.app.model->store(), &LibraryStore::meChanged, [&] { order.append(QStringLiteral("answer")); });

    run(f.app.model->start());
    // The window may show now: the session is read, the refresh still on its way.
    QCOMPARE(order, QStringList{QStringLiteral("loaded")});
    QVERIFY(f.app.model->isSignedIn());
    QCOMPARE(f.app.model->user()->email, QStringLiteral("ada@example.org"));
    QVERIFY(!f.app.model->store().me());

    QTRY_VERIFY_WITH_TIMEOUT(f.app.model->store().me().has_value(), 30000);
    QCOMPARE(order, (QStringList{QStringLiteral("loaded"), QStringLiteral("answer")}));
    QTRY_VERIFY_WITH_TIMEOUT(f.app.model->store().projects().has_value(), 30000);
}

void TestAppModelStandIn::picture()
{
    Fixture f;
    f.app.keepSession(QStringLiteral("grace@example.org"));
    const QByteArray png = imagebytes::png(QSize(8, 6), Qt::darkGreen);
    ImageCapture capture;
    capture.image = ImageCapture::Bytes(png, QStringLiteral("image/png"), 8, 6);
    capture.clientId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const CaptureOutcome outcome = run(f.app.model->captureImage(capture));
    QCOMPARE(outcome.kind, CaptureOutcome::Kind::Saved);
    SavePatch rename;
    rename.title = QStringLiteral("  Kitchen / ideas: green ");
    const Save save = run(f.app.services->api.patchSave(outcome.result->save.id, rename));
    const std::optional<QUrl> picture = pictureURL(save);
    QVERIFY(picture);
    QCOMPARE(picture->scheme(), QStringLiteral("http")); // the stand-in, on this computer

    const QUrl file = run(downloadPicture(save, *picture));
    QCOMPARE(file, QUrl::fromLocalFile(pictureFolder() + QStringLiteral("/Kitchen - ideas- green.png")));
    QCOMPARE(Storage::permissions(pictureFolder()), 0700);
    QFile written(file.toLocalFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), png);

    // A picture the service does not have: nothing is written.
    QUrl missing = *picture;
    missing.setPath(QStringLiteral("/media/no-such-picture"));
    QVERIFY_THROWS_EXCEPTION(PictureError, run(downloadPicture(save, missing)));
    QCOMPARE(QDir(pictureFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestAppModelStandIn::emailLinkWhileSignedIn()
{
    Fixture f;
    f.app.keepSession(QStringLiteral("ada@example.org"));
    run(f.app.model->start());
    QTRY_VERIFY_WITH_TIMEOUT(f.app.model->store().me().has_value(), 30000);
    run(f.app.services->api.emailStart(QStringLiteral("mallory@example.org")));
    const QString token = f.standIn.lastLinkToken(QStringLiteral("mallory@example.org"));
    QVERIFY(!token.isEmpty());

    EmailLinkSignIn link(*f.app.model);
    QSignalSpy finished(&link, &EmailLinkSignIn::finished);
    link.open(token);
    // Nothing moves before the person answers.
    QVERIFY(link.asking());
    QVERIFY(link.message().contains(QStringLiteral("ada@example.org")));
    QCOMPARE(f.app.model->user()->email, QStringLiteral("ada@example.org"));
    link.answer(false);
    QVERIFY(!link.asking());
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(f.app.model->user()->email, QStringLiteral("ada@example.org"));
    QCOMPARE(run(f.app.services->session->session())->user.email, QStringLiteral("ada@example.org"));

    // Asked again and accepted: the link (still unused) signs in the other account.
    link.open(token);
    QVERIFY(link.asking());
    link.answer(true);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(f.app.model->user()->email, QStringLiteral("mallory@example.org"));
    QCOMPARE(run(f.app.services->session->session())->user.email, QStringLiteral("mallory@example.org"));
    QVERIFY(!f.app.model->notice());
}

void TestAppModelStandIn::emailLinkWhileSignedOut_data()
{
    QTest::addColumn<bool>("valid");
    QTest::newRow("a fresh link") << true;
    QTest::newRow("an unknown link") << false;
}

void TestAppModelStandIn::emailLinkWhileSignedOut()
{
    QFETCH(bool, valid);
    Fixture f;
    EmailLinkSignIn link(*f.app.model);
    QSignalSpy finished(&link, &EmailLinkSignIn::finished);
    run(f.app.services->api.emailStart(QStringLiteral("ada@example.org")));
    const QString token
        = valid ? f.standIn.lastLinkToken(QStringLiteral("ada@example.org")) : QStringLiteral("not-a-token-we-sent");
    // Before the stored session is read, the link waits.
    link.open(token);
    QVERIFY(!link.asking());
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);

    run(f.app.model->start());
    QVERIFY(!link.asking());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QCOMPARE(f.app.model->isSignedIn(), valid);
    QCOMPARE(f.app.model->noticeText(), valid ? QString() : EmailLinkSignIn::expiredText());
}

// Ada queues a link while the service is away and signs out; Grace signs
// in on the same computer once the service is back: the link waits for Ada
// and goes up into her library when she signs in again.
void TestAppModelStandIn::queuedCaptureStaysWithItsAccount()
{
    standin::Process standIn(standin::Database::onDisk);
    QVERIFY2(standIn.started(), qPrintable(standIn.error()));
    standin::Http http(standIn.origin());
    standin::App app(standIn);
    const QString link = QStringLiteral("https://example.com/ada-only");
    app.signInThroughModel(QStringLiteral("ada@example.org"));
    standIn.stop();
    QCOMPARE(run(app.model->captureLink(linkCapture(link))).kind, CaptureOutcome::Kind::Queued);
    QCOMPARE(app.model->waiting(), 1);
    QCOMPARE(app.model->waitingOfAccount(), 1);
    run(app.model->signOut());

    standIn.restart();
    QVERIFY2(standIn.started(), qPrintable(standIn.error()));
    const AuthResponse grace = app.signInThroughModel(QStringLiteral("grace@example.org"));
    run(app.model->drain(true));
    QVERIFY(libraryLinks(http, grace).isEmpty());
    QCOMPARE(app.services->outbox.entries().size(), 1);
    QCOMPARE(app.model->waiting(), 0);
    QCOMPARE(app.model->waitingOfAccount(), 0);
    run(app.model->signOut());

    const AuthResponse ada = app.signInThroughModel(QStringLiteral("ada@example.org"));
    QVERIFY(app.services->outbox.entries().isEmpty());
    QCOMPARE(libraryLinks(http, ada), QStringList{link});
    QVERIFY(libraryLinks(http, grace).isEmpty());
}

// A capture that went up from the outbox is followed while the service
// reads it, as one saved at once is: its reading arrives without a reload.
void TestAppModelStandIn::captureFromTheOutboxIsRead()
{
    standin::Process standIn(standin::Database::onDisk);
    QVERIFY2(standIn.started(), qPrintable(standIn.error()));
    standin::App app(standIn);
    const QString link = QStringLiteral("https://example.com/read-later");
    app.signInThroughModel(QStringLiteral("ada@example.org"));
    standIn.stop();
    QCOMPARE(run(app.model->captureLink(linkCapture(link))).kind, CaptureOutcome::Kind::Queued);

    standIn.restart();
    QVERIFY2(standIn.started(), qPrintable(standIn.error()));
    run(app.model->drain(true));
    QVERIFY(app.services->outbox.entries().isEmpty());
    const auto held = [&]() -> std::optional<Save> {
        for (const Save &save : app.model->recentSaves()) {
            if (save.url == link)
                return save;
        }
        return std::nullopt;
    };
    QTRY_VERIFY_WITH_TIMEOUT(held() && held()->status == SaveStatus::Ready, 20000);
    QVERIFY(!app.model->store().reading().contains(held()->id));
}

QTEST_MAIN(TestAppModelStandIn)
#include "tst_app_core_model_standin.moc"
