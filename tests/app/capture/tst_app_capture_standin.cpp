// Captures through the sheet's model against lurra-standin, with the app
// model as host: a link and a picture go up and come back as saves; with the
// stand-in stopped a capture waits in the outbox and goes up once it is back.
#include "ImageBytes.h"
#include "RunTask.h"
#include "StandInApp.h"

#include "app/capture/qml/CaptureViewModel.h"
#include "api/Page.h"
#include "api/SaveFilters.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : standin::AppFixture
{
    Fixture()
        : AppFixture(standin::Database::onDisk)
    {
        app.signInThroughModel(u"ada@example.org"_s);
    }

    // The person's saves on the stand-in, newest first (asked with the
    // container's session, which outlives a restart of the stand-in).
    QList<Save> saves() { return run(app.services->api.saves(SaveFilters{}, 50)).items; }
};

QByteArray picture()
{
    return imagebytes::png(QSize(2600, 1300), QColor(0x40, 0x80, 0xc0));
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

    std::unique_ptr<CaptureViewModel> sheet(CaptureViewModel::start(*f.app.model));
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

    std::unique_ptr<CaptureViewModel> pictureSheet(CaptureViewModel::start(*f.app.model, Drop::image(picture())));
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
    QCOMPARE(f.app.model->waiting(), 0);
}

void TestCaptureStandIn::waitsInTheOutbox()
{
    Fixture f;
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    f.standIn.stop();

    std::unique_ptr<CaptureViewModel> sheet(CaptureViewModel::start(*f.app.model));
    sheet->setLinkText(u"https://example.com/offline"_s);
    sheet->submit();
    run(sheet->idle());
    QCOMPARE(sheet->phase(), u"queued"_s);
    QCOMPARE(sheet->message(), u"It goes up as soon as Lurra is reachable."_s);
    QCOMPARE(f.app.services->outbox.entries().size(), 1);
    QCOMPARE(f.app.model->waiting(), 1);

    f.standIn.restart();
    QVERIFY2(f.standIn.started(), qPrintable(f.standIn.error()));
    QVERIFY(f.saves().isEmpty());
    run(f.app.model->drain(true));
    QCOMPARE(f.app.services->outbox.entries().size(), 0);
    QCOMPARE(f.app.model->waiting(), 0);
    const QList<Save> saves = f.saves();
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves.first().url, std::optional<QString>(u"https://example.com/offline"_s));
}

QTEST_MAIN(TestCaptureStandIn)
#include "tst_app_capture_standin.moc"
