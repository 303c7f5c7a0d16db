// The share request from the items to its end, over a scripted service: what
// it captures and with which client string, what it says about items it
// cannot use, the projects it offers, the window that follows the sheet, and
// how closing waits for the capture's attempt and every edit before the
// request completes.
#include "ShareRig.h"

#include "app/capture/CaptureFlow.h"
#include "app/capture/qml/CaptureViewModel.h"
#include "design/Appearance.h"
#include "extensions/share/ShareHost.h"
#include "extensions/share/ShareViewController.h"
#include "extensions/share/ShareWindow.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <qcorosignal.h>

Q_IMPORT_QML_PLUGIN(Lurra_CapturePlugin)

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(QList<ShareItem>)
Q_DECLARE_METATYPE(std::optional<QList<ShareItem>>)

class TestShareController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Appearance::instance()->setReduceMotionOverride(true); }

    void savesWhatWasShared_data()
    {
        QTest::addColumn<QList<ShareItem>>("items");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("title");
        QTest::newRow("a link with its title")
            << linkItems(u"https://shop.example/lamp"_s, u"The lamp "_s) << u"POST v1/capture"_s << u"The lamp "_s;
        QTest::newRow("a picture") << QList<ShareItem>{ShareItem{
            u"Ignored"_s, std::nullopt, {std::make_shared<Bytes>(pngBytes())}}}
                                   << u"POST v1/capture/image"_s << QString();
    }

    void savesWhatWasShared()
    {
        QFETCH(QList<ShareItem>, items);
        QFETCH(QString, route);
        QFETCH(QString, title);
        Request r(items);
        r.service->on(route, rig::Answer::json(result(u"s1"_s, false)));
        r.start();
        QCOMPARE(r.controller->model()->phase(), u"saved"_s);
        QCOMPARE(r.service->count(route), 1);
        const QJsonObject body = QJsonDocument::fromJson(r.service->bodies(route).first()).object();
        if (route.endsWith(u"image"_s)) {
            QCOMPARE(body.value(u"image"_s).toObject().value(u"mimeType"_s).toString(), u"image/jpeg"_s);
        } else {
            QCOMPARE(body.value(u"url"_s).toString(), u"https://shop.example/lamp"_s);
            QCOMPARE(body.value(u"title"_s).toString(), title);
            QCOMPARE(r.flow().linkText(), u"https://shop.example/lamp"_s);
        }
        QVERIFY(r.controller->services()->outbox.entries().isEmpty());
    }

    // A capture the service cannot take now waits in the shared outbox with
    // this program's own client string, for the application's drain.
    void keepsForLaterWithItsClient()
    {
        Request r(linkItems(u"https://a.example/offline"_s));
        r.service->on(u"POST v1/capture"_s, rig::Answer::none());
        r.start();
        QCOMPARE(r.controller->model()->phase(), u"queued"_s);
        const QList<OutboxEntry> entries = r.controller->services()->outbox.entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().client, std::optional<QString>(u"mac/4.5.6"_s));
    }

    void saysWhatIsWrong_data()
    {
        QTest::addColumn<std::optional<QList<ShareItem>>>("items");
        QTest::addColumn<QString>("message");
        const QString nothing = ShareViewController::nothingUsableText();
        QTest::newRow("a request that could not be read") << std::optional<QList<ShareItem>>() << nothing;
        QTest::newRow("no items") << std::optional(QList<ShareItem>{}) << nothing;
        QTest::newRow("a mail link") << std::optional(linkItems(u"mailto:ada@example.org"_s)) << nothing;
        QTest::newRow("bytes that are no picture")
            << std::optional(QList<ShareItem>{ShareItem{{}, {}, {std::make_shared<Bytes>("GIF89a but not")}}})
            << ShareViewController::unreadablePictureText();
    }

    void saysWhatIsWrong()
    {
        QFETCH(std::optional<QList<ShareItem>>, items);
        QFETCH(QString, message);
        Request r(items);
        r.start();
        QCOMPARE(r.controller->model()->phase(), u"failed"_s);
        QCOMPARE(r.controller->model()->message(), message);
        QCOMPARE(r.service->calls.size(), 0);
        QVERIFY(r.controller->services()->outbox.entries().isEmpty());
        // Done ends the request at once.
        QSignalSpy completed(r.controller.get(), &ShareViewController::completed);
        r.controller->model()->done();
        QVERIFY(completed.count() == 1 || completed.wait(5000));
        QCOMPARE(r.completions, 1);
    }

    void offersTheApplicationsProjects_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        const QList<Project> two{fixtures::project(u"p1"_s, u"Kitchen"_s), fixtures::project(u"p2"_s, u"Trip"_s)};
        QTest::newRow("the list the application wrote")
            << APIClient::encode(two) << QStringList{u"Kitchen"_s, u"Trip"_s};
        QTest::newRow("no file") << QByteArray() << QStringList{};
        QTest::newRow("not a list of projects") << QByteArray(R"({"items": []})") << QStringList{};
        QTest::newRow("not JSON") << QByteArray("[{") << QStringList{};
    }

    void offersTheApplicationsProjects()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        Request r(linkItems(u"https://a.example/"_s));
        if (!file.isNull())
            r.writeProjects(file);
        r.start();
        QStringList shown;
        for (const QVariant &p : r.controller->model()->projects())
            shown.append(p.toMap().value(u"name"_s).toString());
        QCOMPARE(shown, names);
    }

    // Closing completes the request only once every edit has had its answer,
    // an edit made while the others were on their way included.
    void closingSendsEveryEdit()
    {
        Request r(linkItems(u"https://a.example/"_s));
        r.service->on(u"POST v1/capture"_s, rig::Answer::json(result(u"s1"_s, false)));
        r.service->on(u"PATCH v1/saves/s1"_s, rig::Answer::json(rig::saveJson(fixtures::save(u"s1"_s))));
        r.service->held.insert(u"PATCH v1/saves/s1"_s);
        r.start();
        QCOMPARE(r.controller->model()->phase(), u"saved"_s);
        QCOMPARE(r.tellings, 1);
        r.controller->model()->setIntent(u"Buy"_s);
        r.controller->model()->setNote(u"for the hall"_s);
        QSignalSpy completed(r.controller.get(), &ShareViewController::completed);
        r.controller->model()->done(); // sends the note, then closes
        QVERIFY(r.controller->closing());
        for (int i = 0; i < 3; ++i) {
            QTRY_COMPARE(r.service->waiting().size(), 1);
            if (i == 1)
                r.flow().setWhen(u"2026-12-24"_s); // made after the way out began
            QCoreApplication::processEvents();
            QCOMPARE(completed.count(), 0);
            r.service->release(r.service->waiting().first());
        }
        QTRY_COMPARE(completed.count(), 1);
        QCOMPARE(r.service->count(u"PATCH v1/saves/s1"_s), 3);
        QCOMPARE(r.completions, 1);
        // The running application hears of the edits once, at the end.
        QCOMPARE(r.tellings, 2);
        // A second way out changes nothing.
        r.controller->close();
        QCoreApplication::processEvents();
        QCOMPARE(r.completions, 1);
    }

    void closingWithNothingOnItsWay()
    {
        Request r(linkItems(u"https://a.example/"_s));
        r.start();
        QSignalSpy completed(r.controller.get(), &ShareViewController::completed);
        r.controller->model()->close();
        QVERIFY(completed.count() == 1 || completed.wait(5000));
        QCOMPARE(r.completions, 1);
    }

    // Closed while saving: the capture's one attempt ends first; one that
    // fails stays in the outbox.
    void closingWhileSaving()
    {
        Request r(linkItems(u"https://a.example/slow"_s));
        r.service->on(u"POST v1/capture"_s, rig::Answer::none());
        r.service->held.insert(u"POST v1/capture"_s);
        r.controller->loadView();
        r.controller->viewDidLoad();
        QTRY_COMPARE(r.service->waiting().size(), 1);
        QCOMPARE(r.controller->model()->phase(), u"saving"_s);
        QSignalSpy completed(r.controller.get(), &ShareViewController::completed);
        r.controller->close();
        QCoreApplication::processEvents();
        QCOMPARE(completed.count(), 0);
        r.service->release(r.service->waiting().first());
        QVERIFY(completed.count() == 1 || completed.wait(5000));
        QCOMPARE(r.controller->services()->outbox.entries().size(), 1);
    }

    // The window is the sheet's size from the start and after each phase.
    void windowFollowsTheSheet()
    {
        QQmlEngine engine;
        Request r(linkItems(u"mailto:nobody@example.org"_s), &engine);
        r.controller->loadView();
        ShareWindow *window = r.controller->window();
        QVERIFY(window && window->sheet());
        QCOMPARE(window->size().width(), 440);
        QCOMPARE(window->size(), window->sheetSize());
        const int inputHeight = window->height();
        QSignalSpy received(r.controller.get(), &ShareViewController::itemsReceived);
        r.controller->viewDidLoad();
        QVERIFY(received.count() == 1 || received.wait(5000));
        QCOMPARE(r.controller->model()->phase(), u"failed"_s);
        QTRY_COMPARE(window->size(), window->sheetSize());
        QVERIFY(window->height() != inputHeight);
        QCOMPARE(window->minimumSize(), window->size());
        QCOMPARE(window->maximumSize(), window->size());

        // Closing from the desktop is the sheet's way out.
        window->show();
        QSignalSpy completed(r.controller.get(), &ShareViewController::completed);
        QVERIFY(!window->close());
        QVERIFY(completed.count() == 1 || completed.wait(5000));
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestShareController)
#include "tst_share_controller.moc"
