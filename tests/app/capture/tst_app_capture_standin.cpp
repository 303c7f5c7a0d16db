// Captures through the sheet's model against lurra-standin, with the app
// model as host: a link and a picture go up and come back as saves; with the
// stand-in stopped a capture waits in the outbox and goes up once it is back.
#include "RunTask.h"
#include "StandIn.h"

#include "app/capture/qml/CaptureViewModel.h"
#include "api/Page.h"
#include "api/SaveFilters.h"
#include "app/core/AppModel.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture
{
    Fixture()
        : standIn({u"--db"_s, QDir(db.path()).filePath(u"standin.sqlite"_s)})
    {
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
        const Config config = Config::fromInfo(QJsonObject{{u"LurraAPIOrigin"_s, standIn.origin().toString()}});
        services = std::make_unique<LurraServices>(config);
        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        account = standIn.signIn(u"ada@example.org"_s, services->deviceId);
        run(model->signedIn(account));
    }

    // The person's saves on the stand-in, newest first (asked with the
    // container's session, which outlives a restart of the stand-in).
    QList<Save> saves() { return run(services->api.saves(SaveFilters{}, 50)).items; }

    QTemporaryDir home;
    QTemporaryDir db;
    standin::Process standIn;
    std::unique_ptr<LurraServices> services;
    std::unique_ptr<AppModel> model;
    AuthResponse account;
};

QByteArray picture()
{
    QImage image(2600, 1300, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x80, 0xc0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

} // namespace

class TestCaptureStandIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkAndPicture();
    void waitsInTheOutbox();
};

void TestCaptureStandIn::linkAndPicture()
{
    Fixture f;
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));

    std::unique_ptr<CaptureViewModel> sheet(CaptureViewModel::start(*f.model));
    sheet->setLinkText(u"  https://example.com/articles/lamps  "_s);
    sheet->submit();
    run(sheet->idle());
    QCOMPARE(sheet->phase(), u"saved"_s);
    QVERIFY(!sheet->existing());
    const Save save = *sheet->flow()->save();
    QCOMPARE(save.url, std::optional<QString>(u"https://example.com/articles/lamps"_s));

    // An edit goes up as a patch.
    sheet->setNote(u"for the hall"_s);
    sheet->commitNote();
    run(sheet->flow()->settle());
    QVERIFY(sheet->error().isEmpty());

    std::unique_ptr<CaptureViewModel> pictureSheet(CaptureViewModel::start(*f.model, Drop::image(picture())));
    run(pictureSheet->idle());
    QCOMPARE(pictureSheet->phase(), u"saved"_s);
    QVERIFY(pictureSheet->flow()->save()->isScreenshot());

    const QList<Save> saves = f.saves();
    QCOMPARE(saves.size(), 2);
    bool noted = false;
    for (const Save &s : saves) {
        if (s.id == save.id)
            noted = s.why == std::optional<QString>(u"for the hall"_s);
    }
    QVERIFY(noted);
    QCOMPARE(f.model->waiting(), 0);
}

void TestCaptureStandIn::waitsInTheOutbox()
{
    Fixture f;
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    f.standIn.stop();

    std::unique_ptr<CaptureViewModel> sheet(CaptureViewModel::start(*f.model));
    sheet->setLinkText(u"https://example.com/offline"_s);
    sheet->submit();
    run(sheet->idle());
    QCOMPARE(sheet->phase(), u"queued"_s);
    QCOMPARE(sheet->message(), u"It goes up as soon as Lurra is reachable."_s);
    QCOMPARE(f.services->outbox.entries().size(), 1);
    QCOMPARE(f.model->waiting(), 1);

    f.standIn.restart();
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    QVERIFY(f.saves().isEmpty());
    run(f.model->drain(true));
    QCOMPARE(f.services->outbox.entries().size(), 0);
    QCOMPARE(f.model->waiting(), 0);
    const QList<Save> saves = f.saves();
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().url, std::optional<QString>(u"https://example.com/offline"_s));
}

QTEST_MAIN(TestCaptureStandIn)
#include "tst_app_capture_standin.moc"
