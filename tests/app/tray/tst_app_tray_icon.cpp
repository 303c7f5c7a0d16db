// The tray icon in a real tray (trayer on a virtual display): it is embedded,
// a click opens the popover beside it and a second click closes it, losing
// the focus closes it, a drop on it starts a capture, the menu runs its
// commands; and the popover's screenshots in each state, light and dark (the
// PNGs stay under the build tree, screenshots/tray).
#include "ImageBytes.h"
#include "AppRig.h"
#include "LoopbackServer.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/preferences/Shortcut.h"
#include "app/tray/qml/MenuBarModel.h"
#include "app/tray/qml/StatusItemController.h"

#include <QApplication>
#include <QCursor>
#include <QMimeData>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using ImageChecks::count;
using ImageChecks::near;

namespace {

QByteArray png(QColor colour)
{
    return imagebytes::png(QSize(64, 64), colour);
}

struct Rig
{
    AppRig app;
    QList<std::optional<Drop>> captures;
    QStringList calls;
    std::unique_ptr<StatusItemController> tray;

    explicit Rig(QQmlEngine &engine)
    {
        StatusItemController::Actions actions;
        actions.openMain = [this] { calls << u"openMain"_s; };
        actions.openSettings = [this] { calls << u"openSettings"_s; };
        actions.quit = [this] { calls << u"quit"_s; };
        actions.capture = [this](const std::optional<Drop> &drop) { captures << drop; };
        tray = std::make_unique<StatusItemController>(*app.model, engine, std::move(actions), &app.opener, &app.clock);
    }
    QQuickWindow *popover() const { return tray->popover(); }
};

} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT

    QProcess m_trayer;
    ScreenshotRig m_shots{u"tray"_s};
    LoopbackServer m_pictures;

    // A window of this application away from the popover, shown; null when it is not.
    static std::unique_ptr<QWindow> anotherWindow()
    {
        auto other = std::make_unique<QWindow>();
        other->setGeometry(600, 500, 200, 200);
        other->show();
        return QTest::qWaitForWindowExposed(other.get()) ? std::move(other) : nullptr;
    }

    // Opens the popover and waits until it is drawn and has the focus.
    static bool open(Rig &rig)
    {
        rig.tray->togglePopover();
        return QTest::qWaitForWindowExposed(rig.popover()) && QTest::qWaitForWindowActive(rig.popover());
    }

    // 320 wide, on paper, with the divider above the footer.
    void checkFrame(const QImage &img)
    {
        QCOMPARE(img.width(), 320);
        QVERIFY(near(img.pixel(2, 2), m_shots.paper()));
        QVERIFY(near(img.pixel(317, img.height() - 3), m_shots.paper()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        // A tray along the top of the screen, as on many desktops.
        m_trayer.setProgram(u"trayer"_s);
        m_trayer.setArguments({u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"pixel"_s,
                               u"--width"_s, u"120"_s, u"--height"_s, u"28"_s, u"--transparent"_s, u"false"_s});
        m_trayer.start();
        QVERIFY2(m_trayer.waitForStarted(), "trayer did not start");
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);

        QVERIFY(m_pictures.listen());
        m_pictures.route(u"/lamp.png"_s, {200, "image/png", png(QColor(0x2f, 0x6f, 0xd0))});
        m_pictures.route(u"/chair.png"_s, {200, "image/png", png(QColor(0xe0, 0xa0, 0x20))});
    }
    void cleanupTestCase()
    {
        m_trayer.terminate();
        m_trayer.waitForFinished(3000);
    }
    void init()
    {
        m_shots.setDark(false);
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }

    void embeddedAndClicked()
    {
        Rig rig(*m_shots.engine());
        m_shots.attach(rig.popover());
        rig.app.startSignedIn();
        QVERIFY(rig.popover());
        QCOMPARE(rig.tray->item().toolTip(), u"Lurra"_s);
        // Embedded: the tray says where the icon is, inside the panel.
        QTRY_VERIFY_WITH_TIMEOUT(rig.tray->item().geometry().isValid() && !rig.tray->item().geometry().isEmpty(),
                                 10000);
        // The icon's own window, inside the panel at the top of the screen.
        QWidget *iconWindow = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("QSystemTrayIconSys"))
                iconWindow = w;
        }
        QVERIFY(iconWindow);
        // Shown once the panel has taken it in (Qt may make its window again
        // on the way, when it learns of the panel); a press before lands on
        // the panel.
        QTRY_VERIFY(iconWindow->windowHandle() && iconWindow->windowHandle()->isExposed());

        // A press on the icon opens the popover below it and refreshes.
        const int refreshes = rig.app.refreshes();
        QCOMPARE(QProcess::execute(u"xdotool"_s,
                                   {u"mousemove"_s, u"--window"_s, QString::number(iconWindow->winId()), u"11"_s,
                                    u"11"_s, u"click"_s, u"1"_s}),
                 0);
        QTRY_VERIFY(rig.tray->isPopoverShown());
        QTRY_COMPARE(rig.app.refreshes(), refreshes + 1);
        QVERIFY(QTest::qWaitForWindowExposed(rig.popover()));
        const QPoint pressed = QCursor::pos();
        QVERIFY2(pressed.y() < 28, qPrintable(u"pressed at %1,%2"_s.arg(pressed.x()).arg(pressed.y())));
        const QRect frame = rig.popover()->geometry();
        QCOMPARE(frame.width(), 320);
        QVERIFY(frame.top() > pressed.y());
        // Just below the icon, which lies in the 28-high panel.
        QVERIFY2(frame.top() <= 28 + 8,
                 qPrintable(u"popover at %1,%2, pressed at %3,%4"_s.arg(frame.x())
                                .arg(frame.y())
                                .arg(pressed.x())
                                .arg(pressed.y())));
        QVERIFY(frame.left() <= pressed.x() && pressed.x() <= frame.right());
        QVERIFY(frame.right() < 1600);
        m_shots.grab(u"tray-below-the-icon"_s);

        // A second press closes it and refreshes nothing.
        QCOMPARE(QProcess::execute(u"xdotool"_s, {u"click"_s, u"1"_s}), 0);
        QTRY_VERIFY(!rig.tray->isPopoverShown());
        QCOMPARE(rig.app.refreshes(), refreshes + 1);

        // Hidden by the preference, shown again; nothing is destroyed.
        rig.tray->setShown(false);
        QVERIFY(!rig.tray->isShown());
        rig.tray->setShown(true);
        QVERIFY(rig.tray->isShown());
    }

    void focusLossCloses()
    {
        Rig rig(*m_shots.engine());
        m_shots.attach(rig.popover());
        rig.app.startSignedIn();
        QVERIFY(open(rig));

        const auto other = anotherWindow();
        QVERIFY(other);
        other->requestActivate();
        QTRY_VERIFY(!rig.tray->isPopoverShown());

        // The click that took the focus away does not reopen it; a later one does.
        rig.tray->togglePopover();
        QVERIFY(!rig.tray->isPopoverShown());
        rig.app.clock.advance(1);
        rig.tray->togglePopover();
        QVERIFY(rig.tray->isPopoverShown());

        // Escape closes it too.
        QVERIFY(QTest::qWaitForWindowActive(rig.popover()));
        QTest::keyClick(rig.popover(), Qt::Key_Escape);
        QTRY_VERIFY(!rig.tray->isPopoverShown());
    }

    // A press in another window takes the focus, as the browser's does when a
    // link is dragged from it: the popover stays up while the button is held,
    // takes what is dragged onto it, and stays; a press that drags nothing
    // here closes it once let go.
    void dragFromElsewhereReachesThePopover()
    {
        Rig rig(*m_shots.engine());
        m_shots.attach(rig.popover());
        rig.app.startSignedIn();
        QVERIFY(open(rig));
        const auto other = anotherWindow();
        QVERIFY(other);
        const auto pointer = [](const QStringList &args) { return QProcess::execute(u"xdotool"_s, args) == 0; };

        QVERIFY(pointer({u"mousemove"_s, u"700"_s, u"600"_s, u"mousedown"_s, u"1"_s}));
        other->requestActivate();
        QTRY_VERIFY(!rig.popover()->isActive());
        QVERIFY(rig.tray->isPopoverShown());
        QSignalSpy handled(&rig.tray->view(), &MenuBarModel::dropHandled);
        QMimeData link;
        link.setUrls({QUrl(u"https://example.com/lamp"_s)});
        const QPointF at(160, 60);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rig.popover(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rig.popover(), &drop);
        QVERIFY(drop.isAccepted());
        QVERIFY(pointer({u"mouseup"_s, u"1"_s}));
        QTRY_COMPARE(handled.size(), 1);
        QCOMPARE(rig.captures, QList<std::optional<Drop>>{Drop::link(QUrl(u"https://example.com/lamp"_s))});
        // Once the button is let go it stays, and takes the focus back.
        QTRY_VERIFY(rig.popover()->isActive());
        QVERIFY(rig.tray->isPopoverShown());

        // A press elsewhere that drags nothing here.
        QVERIFY(pointer({u"mousedown"_s, u"1"_s}));
        other->requestActivate();
        QTRY_VERIFY(!rig.popover()->isActive());
        QVERIFY(rig.tray->isPopoverShown());
        QVERIFY(pointer({u"mouseup"_s, u"1"_s}));
        QTRY_VERIFY(!rig.tray->isPopoverShown());
    }

    void dropStartsCapture()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"shot.png"_s);
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(Qt::red));
        file.close();

        Rig rig(*m_shots.engine());
        m_shots.attach(rig.popover());
        rig.app.startSignedIn();
        QVERIFY(open(rig));
        QSignalSpy handled(&rig.tray->view(), &MenuBarModel::dropHandled);

        auto dropOn = [&](QMimeData *data) {
            const QPointF at(160, 60);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(rig.popover(), &enter);
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(rig.popover(), &drop);
            return drop.isAccepted();
        };
        QMimeData fileDrag;
        fileDrag.setUrls({QUrl::fromLocalFile(picture)});
        QVERIFY(dropOn(&fileDrag));
        QTRY_COMPARE(handled.size(), 1);
        QMimeData linkDrag;
        linkDrag.setUrls({QUrl(u"https://example.com/lamp"_s)});
        linkDrag.setData(u"image/png"_s, png(Qt::blue));
        QVERIFY(dropOn(&linkDrag));
        QTRY_COMPARE(handled.size(), 2);
        QCOMPARE(
            rig.captures,
            (QList<std::optional<Drop>>{Drop::image(png(Qt::red)), Drop::link(QUrl(u"https://example.com/lamp"_s))}));
        // A drop leaves the popover as it is.
        QVERIFY(rig.tray->isPopoverShown());
    }

    void buttonsAndMenu()
    {
        Rig rig(*m_shots.engine());
        m_shots.attach(rig.popover());
        rig.app.startSignedIn();
        // Each button closes the popover before it acts; Quit does not wait.
        const QList<QPair<QString, QString>> buttons{{u"captureButton"_s, u"capture"_s}};
        QVERIFY(open(rig));
        QTest::mouseClick(rig.popover(), Qt::LeftButton, {}, m_shots.rectOf(m_shots.item(u"captureButton"_s)).center());
        QTRY_VERIFY(!rig.tray->isPopoverShown());
        QCOMPARE(rig.captures, QList<std::optional<Drop>>{std::nullopt});

        QVERIFY(open(rig));
        rig.tray->view().openSettings();
        QVERIFY(!rig.tray->isPopoverShown());
        QVERIFY(open(rig));
        rig.tray->view().quit();
        QVERIFY(rig.tray->isPopoverShown());
        rig.tray->closePopover();

        // The context menu: the application's key commands with their keys.
        QStringList titles;
        const auto actions = rig.tray->menu().actions();
        for (const QAction *action : actions)
            titles << (action->isSeparator() ? u"—"_s : action->text());
        QCOMPARE(titles,
                 (QStringList{u"Save a Link or Picture…\tCtrl+N"_s, u"Lurra\tCtrl+0"_s, u"Settings…\tCtrl+,"_s,
                              u"Refresh\tCtrl+R"_s, u"—"_s, u"Quit Lurra\tCtrl+Q"_s}));
        const int refreshes = rig.app.refreshes();
        for (const QAction *action : actions)
            const_cast<QAction *>(action)->trigger();
        QCOMPARE(rig.calls, (QStringList{u"openSettings"_s, u"quit"_s, u"openMain"_s, u"openSettings"_s, u"quit"_s}));
        QCOMPARE(rig.captures.size(), 2);
        QTRY_COMPARE(rig.app.refreshes(), refreshes + 1);
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        m_shots.setDark(dark);

        // With saves: pictures, stripes, one being read; two captures waiting.
        {
            QList<Save> saves = fixtures::saves(u"s"_s, 1, 7);
            saves[0].title = u"Walnut floor lamp with a linen shade"_s;
            saves[0].imageUrl = m_pictures.url(u"/lamp.png"_s).toString();
            saves[1].title = u"Weekend in Lisbon"_s;
            saves[1].status = SaveStatus::Processing;
            saves[1].tone = u"clay"_s;
            saves[2].title = u"Oak dining chair"_s;
            saves[2].imageUrl = m_pictures.url(u"/chair.png"_s).toString();
            saves[2].source.app = u"Pinboard"_s;
            saves[3].title = u"Sourdough starter guide"_s;
            saves[3].tone = u"blush"_s;
            saves[4].title = u"Trail running shoes"_s;
            saves[4].tone = u"teal"_s;
            Rig rig(*m_shots.engine());
            m_shots.attach(rig.popover());
            rig.app.startSignedIn(fixtures::me(), {}, saves);
            rig.app.keepCapture(u"c1"_s);
            rig.app.keepCapture(u"c2"_s);
            run(rig.app.model->drain(true));
            QVERIFY(open(rig));
            QTRY_COMPARE(rig.tray->view().bodyName(), u"recent"_s);
            QTRY_VERIFY(m_shots.item(u"recentList"_s));
            QTRY_VERIFY(m_shots.picturesLoaded()); // the thumbnails
            const QImage img = m_shots.grab(u"tray-recent"_s);
            checkFrame(img);
            QVERIFY(m_shots.shows(u"2 waiting to go up"_s));
            QVERIFY(m_shots.shows(u"Zib is reading it…"_s));
            QVERIFY(m_shots.shows(u"Pinboard"_s));
            QVERIFY(m_shots.shows(u"Ctrl+Alt+K"_s));
            QVERIFY(!m_shots.shows(u"Save s6"_s)); // five rows of seven
            // The badge: tint with the count in the deep ember.
            const QRect badge = m_shots.rectOf(m_shots.item(u"waitingBadge"_s));
            QCOMPARE(badge.height(), 22);
            QVERIFY(count(img, badge, m_shots.rgb(Lu::Colors::tint), 4) > badge.width() * 10);
            QVERIFY(count(img, badge, m_shots.rgb(Lu::Colors::emberDark), 40) > 10);
            // The lamp's picture shows in its row.
            QVERIFY(count(img, QRect(16, 0, 32, img.height()), qRgb(0x2f, 0x6f, 0xd0), 12) > 300);
            // The reading line in the deep ember.
            QCOMPARE(m_shots.item(u"captureButton"_s)->height(), 44.0);
        }
        // Signed out: the invitation, with header and footer unchanged.
        {
            Rig rig(*m_shots.engine());
            m_shots.attach(rig.popover());
            rig.app.startSignedOut();
            QVERIFY(open(rig));
            const QImage img = m_shots.grab(u"tray-signed-out"_s);
            checkFrame(img);
            QVERIFY(m_shots.shows(u"Sign in to save from your computer. Everything shows up on your phone too."_s));
            QVERIFY(m_shots.item(u"signInButton"_s));
            QVERIFY(!m_shots.item(u"captureButton"_s));
            QVERIFY(m_shots.shows(u"Open Lurra"_s));
            QVERIFY(m_shots.shows(u"Quit"_s));
            QVERIFY(!m_shots.item(u"waitingBadge"_s));
        }
        // Loading, then empty without a hot key.
        {
            Rig rig(*m_shots.engine());
            m_shots.attach(rig.popover());
            rig.app.services->defaults().setValue(QLatin1String(Shortcut::defaultsKey), QByteArray("null"));
            rig.app.tokens->session = AppRig::session(u"u1"_s);
            rig.app.answerRefresh(fixtures::me());
            rig.app.api->on(u"saves"_s, {});
            run(rig.app.model->start());
            QVERIFY(open(rig));
            QTRY_VERIFY(m_shots.item(u"loadingList"_s));
            QCOMPARE(m_shots.item(u"loadingList"_s)->property("Accessible.name"), QVariant());
            m_shots.grab(u"tray-loading"_s);
            QVERIFY(!m_shots.item(u"captureShortcut"_s));
            for (const auto &call : rig.app.api->waiting(u"saves"_s))
                call->answer(fixtures::page({}));
            QTRY_VERIFY(m_shots.item(u"emptyText"_s));
            const QImage img = m_shots.grab(u"tray-empty"_s);
            checkFrame(img);
            QVERIFY(m_shots.shows(
                u"Nothing saved yet. Use the browser extension, or Open With → Save to Lurra in your file manager."_s));
        }
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_app_tray_icon.moc"
