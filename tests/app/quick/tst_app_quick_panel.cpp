// The quick-capture panel on a real X server: the hot key typed while
// another client's window has the keyboard maps it and gives it the
// keyboard; each opening shows a new sheet in the same panel, placed on the
// screen under the pointer; what arrived with the opening is captured;
// Escape hides it. Screenshots of the panel (with its rounded shape) and of the
// shortcut recorder in its states, light and dark, stay under the build tree
// (screenshots/quick).
#include "FakeShortcutsPortal.h"
#include "FlowRig.h"
#include "ScreenshotRig.h"
#include "XClient.h"

#include "app/capture/qml/CaptureViewModel.h"
#include "app/quick/PanelPlacement.h"
#include "app/quick/qml/QuickCapture.h"
#include "app/quick/qml/ShortcutRecorderModel.h"
#include "platform/GlobalHotKey.h"

#include <QCursor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_QuickPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::near;

namespace {

// Where the panel of `size` opens with the pointer at `pointer` on this display.
QPoint expectedPlace(QPoint pointer, QSize size)
{
    QList<panelplacement::Screen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    return *panelplacement::place(screens, 0, pointer, size);
}

} // namespace

class TestQuickPanel : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"quick"_s};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        QVERIFY(XClient().connected());
    }

    void hotKeyInAnotherApplicationOpensThePanel()
    {
        rig::Host host;
        QuickCapture capture(host);
        GlobalHotKey hotKey;
        hotKey.setAction([&capture] { capture.show(); });
        hotKey.setShortcut(Shortcut::defaultShortcut().combination());
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Registered);

        XClient other;
        other.focus();
        QTRY_VERIFY(other.focused());
        QVERIFY(xdotool({u"key"_s, u"ctrl+alt+k"_s}));
        QTRY_VERIFY(capture.panel() && capture.panel()->isExposed());
        QQuickWindow *panel = capture.panel();
        QCOMPARE(panel->title(), u"Quick capture"_s);
        QVERIFY(panel->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(panel->flags() & Qt::FramelessWindowHint);
        // The keyboard goes to the panel's link field.
        QTRY_VERIFY(!other.focused());
        QTRY_VERIFY(panel->isActive());
        QVERIFY(xdotool({u"type"_s, u"--delay"_s, u"5"_s, u"https://example.org/x"_s}));
        QTRY_COMPARE(capture.sheet()->linkText(), u"https://example.org/x"_s);

        // Escape hides it.
        QVERIFY(xdotool({u"key"_s, u"Escape"_s}));
        QTRY_VERIFY(!panel->isVisible());

        // The key again: the same panel with a new, empty sheet.
        other.focus();
        CaptureViewModel *before = capture.sheet();
        QVERIFY(xdotool({u"key"_s, u"ctrl+alt+k"_s}));
        QTRY_VERIFY(panel->isExposed());
        QCOMPARE(capture.panel(), panel);
        QVERIFY(capture.sheet() != before);
        QCOMPARE(capture.sheet()->linkText(), QString());
    }

    // On Wayland the desktop's portal holds the key: its press opens the
    // panel the same way; a shortcut the desktop does not give is explained.
    void portalShortcutOpensThePanel()
    {
        PrivateBus bus;
        QVERIFY(!bus.address().isEmpty());
        FakeShortcutsPortal portal(bus.connect(u"portal"_s));
        rig::Host host;
        QuickCapture capture(host);
        GlobalHotKey hotKey(bus.connect(u"app"_s));
        hotKey.setAction([&capture] { capture.show(); });
        hotKey.setShortcut(Shortcut::defaultShortcut().combination());
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Registered);

        XClient other;
        other.focus();
        QTRY_VERIFY(other.focused());
        portal.activate(u"quick-capture"_s, portal.session);
        QTRY_VERIFY(capture.panel() && capture.panel()->isExposed());
        QTRY_VERIFY(capture.panel()->isActive());
        capture.sheet()->close();
        QTRY_VERIFY(!capture.panel()->isVisible());

        std::optional<Shortcut> value = Shortcut{97, 0, u"F6"_s};
        ShortcutRecorderModel model(
            {[&value] { return value; }, [&value](const std::optional<Shortcut> &s) { value = s; }}, hotKey, [] {});
        portal.bindResponse = 1;
        QTest::ignoreMessage(QtWarningMsg, "The desktop did not give the quick-capture shortcut");
        hotKey.setShortcut(value->combination());
        QTRY_COMPARE(hotKey.state(), GlobalHotKey::State::Declined);
        QVERIFY(model.note().startsWith(u"The desktop did not give this shortcut."_s));
        QVERIFY(model.note().endsWith(u"keyboard settings:\nlurra --quick-capture"_s));
    }

    // The panel opens on whichever workspace the person is: a window
    // manager finds it marked for every one before it is mapped, each time.
    void panelOnEveryWorkspace()
    {
        rig::Host host;
        QuickCapture capture(host);
        XClient wm;
        for (int opening = 0; opening < 2; ++opening) {
            capture.show();
            QQuickWindow *panel = capture.panel();
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            const auto id = xcb_window_t(panel->winId());
            QCOMPARE(wm.property(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL), QList<quint32>{0xFFFFFFFF});
            const QList<quint32> states = wm.property(id, "_NET_WM_STATE", XCB_ATOM_ATOM);
            QVERIFY(states.contains(wm.atom("_NET_WM_STATE_STICKY")));
            // Qt's own state for a window on top is kept beside it.
            QVERIFY(states.contains(wm.atom("_NET_WM_STATE_ABOVE")));
            QCOMPARE(states.count(wm.atom("_NET_WM_STATE_STICKY")), 1);

            // Withdrawn, the window manager drops what it knew of the window.
            capture.sheet()->close();
            QTRY_VERIFY(!panel->isVisible());
            wm.deleteProperty(id, "_NET_WM_STATE");
            wm.deleteProperty(id, "_NET_WM_DESKTOP");
        }
    }

    void eachOpeningPlacedOnTheScreenUnderThePointer()
    {
        rig::Host host;
        QuickCapture capture(host);
        QCursor::setPos(120, 90);
        capture.show();
        QQuickWindow *panel = capture.panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(panel->width(), 440);
        // As tall as the sheet.
        QQuickItem *content = nullptr;
        for (QQuickItem *item : allItems(panel->contentItem()))
            if (item->objectName() == u"panelContent"_s)
                content = item;
        QVERIFY(content && content->height() >= 100);
        QTRY_COMPARE(panel->height(), int(content->height()));
        QCOMPARE(panel->position(), expectedPlace(QPoint(120, 90), panel->size()));

        // Moved away and closed, it comes back at its place, the same panel.
        panel->setPosition(0, 0);
        capture.sheet()->close();
        QTRY_VERIFY(!panel->isVisible());
        capture.show();
        QCOMPARE(capture.panel(), panel);
        QCOMPARE(panel->position(), expectedPlace(QPoint(120, 90), panel->size()));
    }

    // Made ahead, hidden, with its first sheet: the first opening only shows it.
    void madeAhead()
    {
        rig::Host host;
        QuickCapture capture(host);
        QSignalSpy preloaded(&capture, &QuickCapture::preloaded);
        capture.preload();
        QVERIFY(preloaded.count() == 1 || preloaded.wait(20000));
        QQuickWindow *panel = capture.panel();
        QVERIFY(panel);
        QVERIFY(!panel->isVisible());
        QVERIFY(!capture.sheet());
        const QQuickItem *content = panel->findChild<QQuickItem *>(u"panelContent"_s);
        QVERIFY(content);
        QCOMPARE(content->childItems().size(), 1);
        const QQuickItem *ready = content->childItems().first();
        QVERIFY(!ready->isVisible());

        capture.show();
        QCOMPARE(capture.panel(), panel);
        QCOMPARE(content->childItems().size(), 1);
        QCOMPARE(content->childItems().first(), ready);
        QVERIFY(ready->isVisible());
        QTRY_VERIFY(panel->isExposed());
        // Asked again, it is there already.
        capture.preload();
        QCOMPARE(preloaded.count(), 2);
    }

    void whatArrivedIsCaptured()
    {
        rig::Host host;
        QuickCapture capture(host);
        host.hold = true;
        capture.show(Drop::link(QUrl(u"https://example.org/a"_s)));
        QCOMPARE(capture.sheet()->linkText(), u"https://example.org/a"_s);
        QTRY_COMPARE(host.links.size(), 1);
        CaptureViewModel *saving = capture.sheet();
        QCOMPARE(saving->phase(), u"saving"_s);

        // Opened again while that capture runs: a fresh sheet; the running
        // capture is not cancelled.
        capture.show();
        QCOMPARE(capture.sheet()->phase(), u"input"_s);
        QCOMPARE(capture.sheet()->linkText(), QString());
        host.releaseCapture();
        QTRY_VERIFY(host.links.size() == 1 && !host.hold);

        // A link that is no web link: in the field with the refusal, nothing sent.
        capture.show(Drop::link(QUrl(u"ftp://example.org/file"_s)));
        QTRY_VERIFY(!capture.sheet()->error().isEmpty());
        QCOMPARE(capture.sheet()->linkText(), u"ftp://example.org/file"_s);
        // Bytes that are no picture: the empty sheet.
        capture.show(Drop::image("not a picture"));
        QTRY_COMPARE(capture.sheet()->phase(), u"input"_s);
        QCOMPARE(host.links.size(), 1);
        QCOMPARE(host.images.size(), 0);
    }

    // However the panel goes (Escape, Done, the window closed, or the sheet
    // replaced by a new opening), a note typed after the save goes up once,
    // as Done sends it.
    void closingSendsTheNote_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Escape") << u"escape"_s;
        QTest::newRow("Done") << u"done"_s;
        QTest::newRow("the window closed") << u"window"_s;
        QTest::newRow("opened again") << u"again"_s;
    }
    void closingSendsTheNote()
    {
        QFETCH(QString, way);
        const QString patch = u"PATCH v1/saves/s1"_s;
        rig::Host host;
        Save answer = fixtures::save(u"s1"_s);
        answer.why = u"for the hall"_s;
        host.service->on(patch, rig::Answer::json(rig::saveJson(answer)));
        QuickCapture capture(host);
        capture.show(Drop::link(QUrl(u"https://example.org/a"_s)));
        QQuickWindow *panel = capture.panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QTRY_COMPARE(capture.sheet()->phase(), u"saved"_s);
        const auto shown = [panel](const QString &name) -> QQuickItem * {
            for (QQuickItem *item : allItems(panel->contentItem())) {
                if (item->objectName() == name && item->isVisible())
                    return item;
            }
            return nullptr;
        };
        QTRY_VERIFY(shown(u"noteField"_s));
        QTest::mouseClick(panel, Qt::LeftButton, {}, ScreenshotRig::centreOf(shown(u"noteField"_s)));
        QTRY_VERIFY(shown(u"noteField"_s)->hasActiveFocus());
        typeInto(panel, u"for the hall"_s);
        QCOMPARE(capture.sheet()->note(), u"for the hall"_s);
        QCOMPARE(host.service->count(patch), 0);

        if (way == u"escape"_s)
            QTest::keyClick(panel, Qt::Key_Escape);
        else if (way == u"done"_s)
            QTest::mouseClick(panel, Qt::LeftButton, {}, ScreenshotRig::centreOf(shown(u"doneButton"_s)));
        else if (way == u"window"_s)
            panel->close();
        else
            capture.show();
        if (way != u"again"_s)
            QTRY_VERIFY(!panel->isVisible());
        QTRY_COMPARE(host.service->count(patch), 1);
        QCOMPARE(QJsonDocument::fromJson(host.service->bodies(patch).first()).object(),
                 (QJsonObject{{u"why"_s, u"for the hall"_s}}));
        // Once on its way (and kept), it is not sent again.
        QTRY_VERIFY(!host.changed.isEmpty() && host.changed.last().why == answer.why);
        QCoreApplication::processEvents();
        QCOMPARE(host.service->count(patch), 1);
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
        const QRgb paper = m_shots.paper();

        rig::Host host;
        QuickCapture capture(host);
        capture.show();
        QQuickWindow *panel = capture.panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // The picture as the screen shows it, once the panel has come to its
        // height: nothing outside the window's shape.
        m_shots.attach(panel);
        QTRY_VERIFY(m_shots.settled());
        QImage shot = panel->grabWindow().convertToFormat(QImage::Format_ARGB32);
        const QRegion shape = panel->mask();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (!shape.contains(QPoint(x, y)))
                    shot.setPixel(x, y, 0);
        m_shots.keep(shot, u"quick-panel"_s + (dark ? u"-dark"_s : u"-light"_s));
        QCOMPARE(shot.width(), 440);
        QVERIFY(shot.height() >= 100);
        QCOMPARE(shape.boundingRect(), QRect(QPoint(0, 0), panel->size()));
        // Corners of radius 20 cut off; the edges between them kept.
        for (const QPoint corner :
             {QPoint(1, 1), QPoint(438, 1), QPoint(1, shot.height() - 2), QPoint(438, shot.height() - 2), QPoint(5, 2)})
            QVERIFY2(!shape.contains(corner), qPrintable(u"%1,%2"_s.arg(corner.x()).arg(corner.y())));
        for (const QPoint edge : {QPoint(220, 0), QPoint(0, shot.height() / 2), QPoint(439, shot.height() / 2),
                                  QPoint(220, shot.height() - 1), QPoint(20, 1), QPoint(6, 6)})
            QVERIFY2(shape.contains(edge), qPrintable(u"%1,%2"_s.arg(edge.x()).arg(edge.y())));
        QVERIFY(near(shot.pixel(220, 2), paper));
        QVERIFY(near(shot.pixel(2, shot.height() / 2), paper));
        // No compositor draws a shadow on this display: the panel draws its
        // own hairline along its edges, so it stands apart from what lies under it.
        QVERIFY(panel->property("bordered").toBool());
        for (const QPoint edge : {QPoint(220, 0), QPoint(0, shot.height() / 2), QPoint(439, shot.height() / 2),
                                  QPoint(220, shot.height() - 1)})
            QVERIFY2(!near(shot.pixel(edge), paper, 6), qPrintable(u"%1,%2"_s.arg(edge.x()).arg(edge.y())));
        capture.sheet()->close();

        // The recorder in its states.
        std::optional<Shortcut> value = Shortcut::defaultShortcut();
        GlobalHotKey hotKey;
        ShortcutRecorderModel model(
            {[&value] { return value; }, [&value](const std::optional<Shortcut> &s) { value = s; }}, hotKey, [] {});
        const auto closing = qScopeGuard([this] { m_shots.close(); });
        QVERIFY(m_shots.show("import QtQuick\nimport Lurra.Design\nimport Lurra.Quick\n"
                             "Rectangle { required property ShortcutRecorderModel model; width: 320; height: 130;"
                             " color: Lu.colors.paper;"
                             " ShortcutRecorder { objectName: \"recorder\"; x: 12; y: 12; model: parent.model } }\n",
                             {{u"model"_s, QVariant::fromValue(&model)}}));
        QQuickItem *root = m_shots.root();
        const auto named = [this](const QString &name) { return m_shots.item(name, false); };

        m_shots.grab(u"quick-recorder-idle"_s);
        QVERIFY(named(u"removeButton"_s)->isVisible());
        QVERIFY(named(u"recordButton"_s)->width() >= 110);
        QVERIFY(!named(u"note"_s)->isVisible());

        model.start();
        m_shots.grab(u"quick-recorder-recording"_s);
        QVERIFY(!named(u"removeButton"_s)->isVisible());
        model.stop();

        // Another application holds the key: the note says what to do.
        XClient other;
        QVERIFY(other.grabKey('l', 0x4 | 0x8));
        value = Shortcut{37, 0x180000, u"L"_s};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Another application holds"_s));
        hotKey.setShortcut(value->combination());
        QCOMPARE(hotKey.state(), GlobalHotKey::State::Taken);
        QVERIFY(named(u"note"_s)->isVisible());
        QVERIFY(model.note().startsWith(u"Another application already uses this shortcut."_s));
        m_shots.grab(u"quick-recorder-taken"_s);

        // The desktop's portal did not give it (Wayland).
        {
            PrivateBus bus;
            FakeShortcutsPortal portal(bus.connect(u"portal-shot"_s + (dark ? u"-dark"_s : u"-light"_s)));
            portal.bindResponse = 1;
            GlobalHotKey portalKey(bus.connect(u"app-shot"_s + (dark ? u"-dark"_s : u"-light"_s)));
            ShortcutRecorderModel declined(
                {[&value] { return value; }, [&value](const std::optional<Shortcut> &s) { value = s; }}, portalKey,
                [] {});
            root->setProperty("model", QVariant::fromValue(&declined));
            QTest::ignoreMessage(QtWarningMsg, "The desktop did not give the quick-capture shortcut");
            portalKey.setShortcut(value->combination());
            QTRY_COMPARE(portalKey.state(), GlobalHotKey::State::Declined);
            QVERIFY(named(u"note"_s)->isVisible());
            const QImage shot = m_shots.grab(u"quick-recorder-declined"_s);
            // The whole note fits above the window's bottom edge.
            QVERIFY(named(u"note"_s)->mapToScene(QPointF(0, named(u"note"_s)->height())).y() <= shot.height());
            root->setProperty("model", QVariant::fromValue(&model));
        }

        model.remove();
        m_shots.grab(u"quick-recorder-none"_s);
        QVERIFY(!named(u"removeButton"_s)->isVisible());
    }
};

QTEST_MAIN(TestQuickPanel)
#include "tst_app_quick_panel.moc"
