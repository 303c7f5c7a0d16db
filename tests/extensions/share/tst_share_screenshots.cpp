// The capture sheet in the share target's window, light and dark, on a real
// X server: the window is exactly the sheet, 440 wide and as tall as its
// phase; the PNGs stay under the build tree (screenshots/share).
#include "QuickItems.h"
#include "ShareRig.h"
#include "TestPaths.h"

#include "ImageChecks.h"
#include "app/capture/qml/CaptureViewModel.h"
#include "design/Appearance.h"
#include "design/Lu.h"
#include "extensions/share/ShareWindow.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Lurra_CapturePlugin)

using namespace Qt::StringLiterals;
using ImageChecks::near;

class TestShareScreenshots : public QObject
{
    Q_OBJECT

    bool m_dark = false;
    QQmlEngine *m_engine = nullptr;

    QString outputDir() const { return testpaths::build(u"screenshots/share"_s); }

    // Shows the request's window once its items are received and grabs it.
    QImage shot(Request &r, const QString &name)
    {
        r.controller->loadView();
        ShareWindow *window = r.controller->window();
        if (!window || !window->sheet())
            return {};
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return {};
        QSignalSpy received(r.controller.get(), &ShareViewController::itemsReceived);
        r.controller->viewDidLoad();
        if (received.isEmpty() && !received.wait(10000))
            return {};
        QTest::qWait(150);
        QImage img = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        img.save(QDir(outputDir()).filePath(u"share-"_s + name + (m_dark ? u"-dark"_s : u"-light"_s) + u".png"_s));
        return img;
    }

    bool shows(ShareWindow *window, const QString &text)
    {
        for (QQuickItem *i : allItems(window->contentItem())) {
            if (i->isVisible() && i->inherits("QQuickText") && i->property("text").toString() == text)
                return true;
        }
        return false;
    }

    // The window is the sheet: 440 wide, as tall as the sheet, paper to its edges.
    void checkFrame(ShareWindow *window, const QImage &img)
    {
        QCOMPARE(img.width(), 440);
        QCOMPARE(img.height(), int(std::ceil(window->sheet()->height())));
        QCOMPARE(window->size(), window->sheetSize());
        const QRgb paper = Lu::Colors::paper.color(m_dark).rgb();
        QVERIFY(near(img.pixel(2, 2), paper));
        QVERIFY(near(img.pixel(437, img.height() - 3), paper));
    }

private Q_SLOTS:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(outputDir()));
        qInfo("screenshots: %s", qPrintable(outputDir()));
        Appearance::instance()->setReduceMotionOverride(true);
        m_engine = new QQmlEngine(this);
    }
    void init()
    {
        QFETCH_GLOBAL(bool, dark);
        m_dark = dark;
        Appearance::instance()->setAppearance(dark ? u"dark"_s : u"light"_s);
    }

    void savedLink()
    {
        Request r(linkItems(u"https://shop.example/brass-lamp"_s, u"A lamp with a brass arm"_s), m_engine);
        r.writeProjects(APIClient::encode(
            QList<Project>{fixtures::project(u"p1"_s, u"Kitchen"_s), fixtures::project(u"p2"_s, u"Trip"_s)}));
        CaptureResult result = rig::reading();
        result.save.title = u"A lamp with a brass arm"_s;
        r.service->on(u"POST v1/capture"_s, rig::Answer::json(APIClient::encode(result)));
        const QImage img = shot(r, u"saved"_s);
        QVERIFY(!img.isNull());
        checkFrame(r.controller->window(), img);
        QVERIFY(shows(r.controller->window(), u"Saved to Lurra"_s));
        QVERIFY(shows(r.controller->window(), u"Zib is reading it…"_s));
        QVERIFY(shows(r.controller->window(), u"A lamp with a brass arm"_s));
        QVERIFY(shows(r.controller->window(), u"Add to a project"_s));
    }

    void queuedLink()
    {
        Request r(linkItems(u"https://shop.example/brass-lamp"_s), m_engine);
        r.service->on(u"POST v1/capture"_s, rig::Answer::none());
        const QImage img = shot(r, u"queued"_s);
        QVERIFY(!img.isNull());
        checkFrame(r.controller->window(), img);
        QVERIFY(shows(r.controller->window(), u"Saved for later"_s));
        QVERIFY(shows(r.controller->window(), u"It goes up as soon as Lurra is reachable."_s));
    }

    void nothingUsable()
    {
        Request r(QList<ShareItem>{ShareItem{u"Notes"_s, std::nullopt, {}}}, m_engine);
        const QImage img = shot(r, u"nothing"_s);
        QVERIFY(!img.isNull());
        checkFrame(r.controller->window(), img);
        QVERIFY(shows(r.controller->window(), u"Zib couldn’t save that"_s));
        QVERIFY(shows(r.controller->window(), ShareViewController::nothingUsableText()));
    }
};

QTEST_MAIN(TestShareScreenshots)
#include "tst_share_screenshots.moc"
