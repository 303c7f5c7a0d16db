// The capture sheet in the share target's window, light and dark, on a real
// X server: the window is exactly the sheet, 440 wide and as tall as its
// phase; the PNGs stay under the build tree (screenshots/share).
#include "ScreenshotRig.h"
#include "ShareRig.h"

#include "app/capture/qml/CaptureViewModel.h"
#include "extensions/share/ShareWindow.h"

#include <QtQml/qqmlextensionplugin.h>

// Puts the capture sheet through three outcomes of a share (saved, queued, nothing usable) and
// checks both the window's geometry and the words on it. Each test builds a Request on the rig's
// engine, sets the service's answer where one is needed, then lets shot() show and grab the window
// before checkFrame() measures it. The rig starts once, takes its appearance before each test and
// closes after it.
Q_IMPORT_QML_PLUGIN(Lurra_CapturePlugin)

using namespace Qt::StringLiterals;
using ImageChecks::near;

class TestShareScreenshots : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"share"_s};

    // Shows the request's window once its items are received and grabs it.
    QImage shot(Request &r, const QString &name)
    {
        r.controller->loadView();
        ShareWindow *window = r.controller->window();
        // A null image stands for every failed step, so the tests check it before checkFrame()
        // uses the window and its sheet.
        if (!window || !window->sheet())
            return {};
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return {};
        // The spy is in place before viewDidLoad(), since the items may arrive during that call;
        // wait() only sees later signals, hence the look at the spy first.
        QSignalSpy received(r.controller.get(), &ShareViewController::itemsReceived);
        r.controller->viewDidLoad();
        if (received.isEmpty() && !received.wait(10000))
            return {};
        m_shots.attach(window);
        return m_shots.grab(u"share-"_s + name);
    }

    // The window is the sheet: 440 wide, as tall as the sheet, paper to its edges.
    void checkFrame(ShareWindow *window, const QImage &img)
    {
        QCOMPARE(img.width(), 440);
        // The sheet's height is fractional, the image's is not: 300.2 must give 301 rows.
        QCOMPARE(img.height(), int(std::ceil(window->sheet()->height())));
        QCOMPARE(window->size(), window->sheetSize());
        QVERIFY(near(img.pixel(2, 2), m_shots.paper()));
        // Mirrors the first sample: 437 is 440 - 3, so both points lie two pixels inside their
        // corner.
        QVERIFY(near(img.pixel(437, img.height() - 3), m_shots.paper()));
    }

private Q_SLOTS:
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void initTestCase() { QVERIFY(m_shots.start()); }
    void init() { m_shots.useAppearance(); }
    void cleanup() { m_shots.close(); }

    void savedLink()
    {
        Request r(linkItems(u"https://shop.example/brass-lamp"_s, u"A lamp with a brass arm"_s), m_shots.engine());
        r.writeProjects(APIClient::encode(
            QList<Project>{fixtures::project(u"p1"_s, u"Kitchen"_s), fixtures::project(u"p2"_s, u"Trip"_s)}));
        CaptureResult result = rig::reading();
        result.save.title = u"A lamp with a brass arm"_s;
        // Answers are registered before shot(), because the capture goes out while the view loads.
        r.service->on(u"POST v1/capture"_s, rig::Answer::json(APIClient::encode(result)));
        const QImage img = shot(r, u"saved"_s);
        QVERIFY(!img.isNull());
        checkFrame(r.controller->window(), img);
        QVERIFY(m_shots.shows(u"Saved to Lurra"_s));
        QVERIFY(m_shots.shows(u"Zib is reading it…"_s));
        QVERIFY(m_shots.shows(u"A lamp with a brass arm"_s));
        QVERIFY(m_shots.shows(u"Add to a project"_s));
    }

    void queuedLink()
    {
        Request r(linkItems(u"https://shop.example/brass-lamp"_s), m_shots.engine());
        r.service->on(u"POST v1/capture"_s, rig::Answer::none());
        const QImage img = shot(r, u"queued"_s);
        QVERIFY(!img.isNull());
        checkFrame(r.controller->window(), img);
        QVERIFY(m_shots.shows(u"Saved for later"_s));
        QVERIFY(m_shots.shows(u"It goes up as soon as Lurra is reachable."_s));
    }

    void nothingUsable()
    {
        // The text holds no link and the other fields are empty, so no service answer is set up.
        Request r(QList<ShareItem>{ShareItem{u"Notes"_s, std::nullopt, {}}}, m_shots.engine());
        const QImage img = shot(r, u"nothing"_s);
        QVERIFY(!img.isNull());
        checkFrame(r.controller->window(), img);
        QVERIFY(m_shots.shows(u"Zib couldn’t save that"_s));
        QVERIFY(m_shots.shows(ShareViewController::nothingUsableText()));
    }
};

QTEST_MAIN(TestShareScreenshots)
#include "tst_share_screenshots.moc"
