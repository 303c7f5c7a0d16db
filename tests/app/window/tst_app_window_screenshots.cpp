// The main window drawn on a real X server, light and dark: the sidebar
// unfolded and folded, a toast, the details open, a confirmation and a
// sheet. The PNGs stay under the build tree (screenshots/window); the checks
// look for what each part puts where.
#include "AppRig.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/window/qml/MainShellModel.h"
#include "design/Appearance.h"
#include "ui/Confetti.h"
#include "app/window/qml/SidebarModel.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_WindowPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;
using ImageChecks::near;

namespace { } // namespace

class TestWindowScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"window"_s};
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<MainShellModel> m_shell;
    int m_captures = 0;

    void makeShell()
    {
        m_shell = std::make_unique<MainShellModel>(
            MainShellModel::Parts{*m_rig->model, m_rig->router, *m_rig->toaster, *m_rig->party, *m_rig->actions,
                                  m_rig->announcer, m_rig->clock, [this] { ++m_captures; }});
    }

    bool show()
    {
        return m_shots.show("import Lurra.Window\nMainShell {}", {{u"model"_s, QVariant::fromValue(m_shell.get())}},
                            QSize(1200, 760), true);
    }

    // Confetti pieces in the picture: pixels of the burst's own colours.
    int confettiPixels(const QImage &img, const QRect &region) const
    {
        int n = 0;
        for (const QColor &c : Confetti::palette())
            n += count(img, region, c.rgb(), 2);
        return n;
    }

    // Holds a burst's pieces still at `t` seconds in, with a fixed seed.
    void holdBurst(const QString &confetti, double t)
    {
        QQuickItem *pieces = m_shots.item(confetti);
        QVERIFY(pieces);
        pieces->setProperty("running", false);
        pieces->setProperty("seed", 512.5);
        pieces->setProperty("time", t);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Still pictures: every transition lands at once.
        QVERIFY(m_shots.start());
    }

    void initTestCase_data() { ScreenshotRig::addAppearances(); }

    void init()
    {
        m_shots.useAppearance();
        m_captures = 0;
        m_rig = std::make_unique<AppRig>();
        Me me = fixtures::me();
        me.user.name = u"Ada Lovelace"_s;
        me.stats.streakWeeks = 3;
        m_rig->startSignedIn(me, {fixtures::project(u"p1"_s, u"Trip"_s)}, {fixtures::save(u"s1"_s)});
        m_rig->api->always(u"digest"_s, fixtures::readyDigest({fixtures::save(u"d1"_s), fixtures::save(u"d2"_s)}));
        run(m_rig->model->store().loadDigest(true));
        m_rig->keepCapture(u"c1"_s);
        run(m_rig->model->drain(true));
        QTRY_COMPARE(m_rig->model->waiting(), 1);
        m_rig->services->defaults().setValue(QLatin1String(MainShellModel::welcomeShownKey), true);
        makeShell();
    }

    void cleanup()
    {
        // Still pictures again (the celebrations' pictures are taken in motion).
        Appearance::instance()->setReduceMotionOverride(true);
        m_shots.close();
        m_shell.reset();
        m_rig.reset();
    }

    void sidebarUnfoldedAndFolded()
    {
        QVERIFY(show());
        QQuickItem *sidebar = m_shots.item(u"sidebar"_s);
        QVERIFY(sidebar);
        QCOMPARE(sidebar->width(), 232.0);
        QQuickItem *content = m_shots.item(u"tabContent"_s);
        QCOMPARE(content->x(), 233.0);
        // The first screen is made in the background after the first frame.
        QTRY_VERIFY(m_shots.item(u"libraryScreen"_s));

        // The pointer over Projects shows its key; the Digest row carries its count.
        QTest::mouseMove(m_shots.window(), QPoint(600, 400));
        QTest::mouseMove(m_shots.window(), ScreenshotRig::centreOf(m_shots.item(u"tabRow-projects"_s)));
        QTRY_VERIFY(m_shots.item(u"keyHint"_s));
        QVERIFY(m_shots.item(u"countPill"_s));
        QVERIFY(m_shots.item(u"waitingPill"_s));
        // What assistive technologies read of the rows.
        QAccessibleInterface *digest = QAccessible::queryAccessibleInterface(m_shots.item(u"tabRow-digest"_s));
        QCOMPARE(digest->role(), QAccessible::Button);
        QCOMPARE(digest->text(QAccessible::Name), u"Digest, 2 new"_s);
        QVERIFY(!digest->state().selected);
        QVERIFY(QAccessible::queryAccessibleInterface(m_shots.item(u"tabRow-library"_s))->state().selected);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_shots.item(u"saveButton"_s))->text(QAccessible::Name),
                 u"Save a link or a picture"_s);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_shots.item(u"profileRow"_s))->text(QAccessible::Name),
                 u"Profile and settings, 3 week streak"_s);
        QImage img = m_shots.grab(u"shell-unfolded"_s);

        // The selection capsule sits under Library: ink at its left end.
        const QRect library = m_shots.rectOf(m_shots.item(u"tabRow-library"_s));
        QCOMPARE(library.width(), 198);
        QVERIFY(near(img.pixel(library.left() + 30, library.top() + 4), m_shots.rgb(Lu::Colors::ink), 6)
                || count(img, library, m_shots.rgb(Lu::Colors::ink), 6) > library.width() * library.height() / 2);
        // The 1-point rule beside the column.
        QVERIFY(count(img, QRect(232, 0, 1, 760), m_shots.rgb(Lu::Colors::paper), 0) < 760);
        // The Digest count pill is ember.
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"countPill"_s)), m_shots.rgb(Lu::Colors::ember), 8) > 100);

        // Fold with the button: the column narrows to the rail and stays so.
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(m_shots.item(u"foldButton"_s)));
        QTRY_COMPARE(sidebar->width(), 78.0);
        QVERIFY(m_shell->sidebar()->collapsed());
        QCOMPARE(m_shots.item(u"tabContent"_s)->x(), 79.0);
        QTRY_VERIFY(m_shots.item(u"badgeDot"_s));
        QVERIFY(m_shots.item(u"saveBadge"_s));
        QVERIFY(!m_shots.item(u"waitingPill"_s));
        QVERIFY(!m_shots.item(u"foldButton"_s));
        QTest::mouseMove(m_shots.window(), QPoint(600, 400));
        img = m_shots.grab(u"shell-folded"_s);
        QCOMPARE(count(img, QRect(78, 0, 1, 760), m_shots.rgb(Lu::Colors::paper), 0) < 760, true);
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"badgeDot"_s)), m_shots.rgb(Lu::Colors::ember), 8) > 20);

        // Folded, a row under the pointer names itself in a tooltip after a
        // moment; Space on the focused row selects its section.
        QTest::mouseMove(m_shots.window(), ScreenshotRig::centreOf(m_shots.item(u"tabRow-search"_s)));
        const auto tipShown = [this] {
            const QList<QQuickItem *> everything = allItems(m_shots.window()->contentItem());
            return std::any_of(everything.begin(), everything.end(), [](QQuickItem *i) {
                return i->isVisible() && i->property("text").toString() == u"Search (Ctrl+F)"_s;
            });
        };
        QTRY_VERIFY(tipShown());
        // The tooltip in the application's colours (the card, inside its
        // hairline), in dark as in light.
        img = m_shots.grab(u"shell-tooltip"_s);
        for (QQuickItem *i : allItems(m_shots.window()->contentItem())) {
            if (i->isVisible() && i->inherits("QQuickText") && i->property("text").toString() == u"Search (Ctrl+F)"_s) {
                const QRect text = m_shots.rectOf(i);
                QVERIFY(near(img.pixel(text.left() - 5, text.center().y()), m_shots.rgb(Lu::Colors::card), 3));
            }
        }
        QTest::mouseMove(m_shots.window(), QPoint(600, 400));
        QTRY_VERIFY(!tipShown());
        // The keyboard's focus shows the ring around the row; a click's does not.
        const auto ringed = [this](const QImage &shot, QQuickItem *row) {
            const QRect r = m_shots.rectOf(row);
            for (int x = r.left() - 4; x <= r.left(); ++x) {
                if (near(shot.pixel(x, r.center().y()), m_shots.rgb(Lu::Colors::ember), 12))
                    return true;
            }
            return false;
        };
        QQuickItem *projects = m_shots.item(u"tabRow-projects"_s);
        projects->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(ringed(m_shots.grab(u"shell-focus"_s), projects));
        QTest::keyClick(m_shots.window(), Qt::Key_Space);
        QTRY_COMPARE(m_shell->sidebar()->selectedIndex(), 1);
        QQuickItem *search = m_shots.item(u"tabRow-search"_s);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(search));
        QTRY_VERIFY(search->hasActiveFocus());
        QTest::mouseMove(m_shots.window(), QPoint(600, 400));
        QVERIFY(!ringed(m_shots.grab(u"shell-clicked"_s), search));
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(projects));

        // The fold is kept: a new window after a restart comes up folded.
        m_rig->services->defaults().sync();
        m_shots.close();
        m_shell.reset();
        Defaults reread(m_rig->home.filePath(u"defaults.ini"_s));
        QCOMPARE(reread.value(QLatin1String(SidebarModel::collapsedKey)).toBool(), true);
        makeShell();
        QVERIFY(show());
        QCOMPARE(m_shots.item(u"sidebar"_s)->width(), 78.0);

        // Folded, the mascot unfolds it.
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {},
                          ScreenshotRig::centreOf(m_shots.item(u"mascotButton"_s)));
        QTRY_COMPARE(m_shots.item(u"sidebar"_s)->width(), 232.0);
        QVERIFY(!m_shell->sidebar()->collapsed());
    }

    // The hot key beside "Save a link", or under it when it is too long to
    // sit beside it; whole either way, inside the button.
    void saveButtonHotKey_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: the default
        QTest::addColumn<bool>("under");
        QTest::newRow("the default key") << QByteArray() << false;
        // Ctrl+Alt+Shift+Space.
        QTest::newRow("a long key") << QByteArray(R"({"keyCode":49,"modifiers":1703936,"key":"Space"})") << true;
    }
    void saveButtonHotKey()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, under);
        if (!stored.isEmpty())
            m_rig->services->defaults().setValue(u"quickCaptureShortcut"_s, stored);
        QVERIFY(show());
        QTest::mouseMove(m_shots.window(), QPoint(600, 400));
        m_shots.grab(u"shell-save-"_s + (under ? u"long"_s : u"short"_s));
        QQuickItem *key = m_shots.item(u"hotKey"_s);
        const QRect button = m_shots.rectOf(m_shots.item(u"saveButton"_s));
        const QRect title = m_shots.rectOf(m_shots.item(u"saveTitle"_s)), hotKey = m_shots.rectOf(key);
        QVERIFY(!key->property("truncated").toBool());
        QVERIFY(button.contains(title) && button.contains(hotKey));
        if (under) {
            QVERIFY(hotKey.top() > title.bottom());
        } else {
            QVERIFY(hotKey.left() >= title.right() + 4);
            QVERIFY(qAbs(hotKey.center().y() - title.center().y()) <= 1);
        }
    }

    void profileSelected()
    {
        QVERIFY(show());
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(m_shots.item(u"profileRow"_s)));
        QCOMPARE(m_rig->router.tab(), RouterTab::profile);
        QTRY_VERIFY(m_shots.item(u"profileScreen"_s));
        QQuickItem *capsule = m_shots.item(u"selectionCapsule"_s);
        QTRY_COMPARE(m_shots.rectOf(capsule), m_shots.rectOf(m_shots.item(u"profileRow"_s)));
        QCOMPARE(capsule->height(), 52.0);
        QTest::mouseMove(m_shots.window(), QPoint(600, 400));
        const QImage img = m_shots.grab(u"shell-profile"_s);
        QVERIFY(count(img, m_shots.rectOf(capsule), m_shots.rgb(Lu::Colors::ink), 6) > 198 * 52 / 2);
        // Clicking the save button asks for the quick-capture panel.
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(m_shots.item(u"saveButton"_s)));
        QCOMPARE(m_captures, 1);
    }

    void toastShowing()
    {
        QVERIFY(show());
        m_rig->toaster->show(u"Moved to Trip"_s);
        QTRY_VERIFY(m_shots.item(u"toast"_s));
        QQuickItem *toast = m_shots.item(u"toast"_s);
        QTRY_COMPARE(toast->opacity(), 1.0);
        const QImage img = m_shots.grab(u"shell-toast"_s);
        const QRect r = m_shots.rectOf(toast);
        QCOMPARE(760 - r.bottom() - 1, 28);
        QVERIFY(qAbs(r.center().x() - 600) <= 1);
        QVERIFY(count(img, r.adjusted(r.height() / 2, 2, -r.height() / 2, -2), m_shots.rgb(Lu::Colors::card), 2) > 100);
        // The toast itself is silent; the window's alert element speaks it.
        QAccessibleInterface *alert = QAccessible::queryAccessibleInterface(m_shots.item(u"announcerAlert"_s));
        QVERIFY(alert);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), u"Moved to Trip"_s);

        // A long text wraps to two lines and no further; the first toast has left.
        const QString longText = QString(u"Something rather long happened here, "_s).repeated(8);
        m_rig->toaster->show(longText);
        const auto toasts = [this] {
            const QList<QQuickItem *> items = allItems(m_shots.window()->contentItem());
            return std::count_if(items.begin(), items.end(),
                                 [](QQuickItem *i) { return i->objectName() == u"toast"_s; });
        };
        QTRY_VERIFY(m_shots.item(u"toastText"_s)
                    && m_shots.item(u"toastText"_s)->property("text").toString() == longText);
        QTRY_COMPARE(toasts(), 1);
        QPointer<QQuickItem> text = m_shots.item(u"toastText"_s);
        m_shots.grab(u"shell-toast-long"_s);
        QCOMPARE(text->property("lineCount").toInt(), 2);
        QVERIFY(text->property("truncated").toBool());

        // The toaster's time runs out: the toast goes.
        m_rig->clock.advance(3);
        QTRY_VERIFY(!m_shots.item(u"toast"_s));
    }

    void saveBurstMidFlight()
    {
        Appearance::instance()->setReduceMotionOverride(false);
        QVERIFY(show());
        m_rig->party->fire(PartyBurst::make(QPointF(700, 420)), Party::saveBurstLifetime);
        QTRY_VERIFY(m_shots.item(u"saveConfetti"_s));
        holdBurst(u"saveConfetti"_s, 0.45);
        m_rig->clock.advance(0.3); // popped in and flipped
        QQuickItem *mascot = m_shots.item(u"saveMascot"_s);
        QTRY_COMPARE(mascot->opacity(), 1.0);
        QTRY_COMPARE(mascot->scale(), 1.0);
        const QImage img = m_shots.grab(u"party-save"_s);
        // Pieces around the point, the mascot 60 above it.
        QVERIFY(confettiPixels(img, QRect(400, 100, 600, 500)) > 300);
        const QRect r = m_shots.rectOf(mascot);
        QVERIFY(qAbs(r.center().x() - 700) <= 1);
        QVERIFY(qAbs(r.center().y() - 360) <= 1);
        m_rig->clock.advance(2);
        QTRY_VERIFY(!m_shots.item(u"saveParty"_s));
    }

    void milestoneCardMidFlight()
    {
        Appearance::instance()->setReduceMotionOverride(false);
        QVERIFY(show());
        m_rig->party->fire(PartyBurst::make(std::nullopt, 12), Party::milestoneLifetime);
        QTRY_VERIFY(m_shots.item(u"milestoneConfetti"_s));
        holdBurst(u"milestoneConfetti"_s, 0.55);
        m_rig->clock.advance(1.1); // card in, every square popped, flipped twice
        QQuickItem *card = m_shots.item(u"milestoneCard"_s);
        QVERIFY(card);
        QTRY_COMPARE(card->opacity(), 1.0);
        QTRY_COMPARE(card->scale(), 1.0);
        const QImage img = m_shots.grab(u"party-milestone"_s);
        QVERIFY(m_shots.shows(u"12-week streak!"_s));
        QVERIFY(m_shots.shows(u"Three months running. Zib is impressed."_s));
        const QRect c = m_shots.rectOf(card);
        // The overlay is the shell's whole window: the card 124 below 0.28 of its height.
        QVERIFY(qAbs(c.top() - qRound(0.28 * 760 + 124)) <= 1);
        QVERIFY(qAbs(c.center().x() - 600) <= 1);
        QVERIFY(c.width() <= 360);
        QVERIFY(count(img, c.adjusted(24, 4, -24, -4), m_shots.rgb(Lu::Colors::card), 2) > 1000);
        // Six lit squares.
        const QRect squares = m_shots.rectOf(u"milestoneSquares"_s);
        QVERIFY(qAbs(squares.width() - (6 * 12 + 5 * 5)) <= 1);
        QVERIFY(count(img, squares, m_shots.rgb(Lu::Colors::ember), 4) > 6 * 100);
        QVERIFY(confettiPixels(img, QRect(0, 0, 1200, 760)) > 300);
        m_rig->clock.advance(2.2);
        QTRY_VERIFY(!m_shots.item(u"milestoneParty"_s));
    }

    void milestoneWithReduceMotion()
    {
        QVERIFY(show());
        m_rig->party->fire(PartyBurst::make(std::nullopt, 4), Party::milestoneLifetime);
        QTRY_VERIFY(m_shots.item(u"milestoneParty"_s));
        m_rig->clock.advance(0.5);
        QQuickItem *card = m_shots.item(u"milestoneCard"_s);
        QTRY_COMPARE(card->opacity(), 1.0);
        // Four lit squares (once a frame shows them: a loaded machine can be
        // late with it), two unlit.
        QImage img;
        QRect squares;
        const auto fourLit = [&] {
            img = m_shots.grab(u"party-milestone-reduced"_s, 0);
            squares = m_shots.rectOf(u"milestoneSquares"_s);
            return count(img, squares.adjusted(0, 0, -(2 * 17), 0), m_shots.rgb(Lu::Colors::ember), 4) > 4 * 100;
        };
        QTRY_VERIFY(fourLit());
        QCOMPARE(count(img, squares.adjusted(4 * 17, 0, 0, 0), m_shots.rgb(Lu::Colors::ember), 4), 0);
        // No pieces, no large mascot; the small one on the card, 24 below H.
        QVERIFY(!m_shots.item(u"milestoneConfetti"_s));
        QVERIFY(!m_shots.item(u"milestoneMascot"_s));
        QVERIFY(m_shots.item(u"milestoneSmallMascot"_s));
        QVERIFY(qAbs(m_shots.rectOf(card).top() - qRound(0.28 * 760 + 24)) <= 1);
    }

    void inspectorOpen()
    {
        QVERIFY(show());
        m_rig->router.inspect(u"s1"_s);
        QQuickItem *panel = m_shots.item(u"detailsPanel"_s);
        QTRY_COMPARE(panel->width(), 401.0);
        QQuickItem *content = m_shots.item(u"tabContent"_s);
        QCOMPARE(content->width(), 1200.0 - 233 - 401);
        QVERIFY(m_shots.item(u"saveDetails"_s));
        QQuickItem *first = m_shots.item(u"saveDetails"_s);
        const QImage img = m_shots.grab(u"shell-inspector"_s);
        QVERIFY(count(img, QRect(1200 - 401, 0, 1, 760), m_shots.rgb(Lu::Colors::paper), 0) < 760);

        // Another save: new details in the same open panel.
        QPointer<QQuickItem> old(first);
        m_rig->router.inspect(u"s2"_s);
        QTRY_VERIFY(!old);
        QCOMPARE(panel->width(), 401.0);

        // Escape with a sheet up closes only the sheet; then the details.
        m_rig->router.setSheet(RouterSheet::reminder(u"s2"_s));
        QTRY_VERIFY(m_shots.item(u"sheet-reminder"_s));
        m_shots.grab(u"shell-sheet"_s);
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_rig->router.sheet());
        QCOMPARE(m_rig->router.inspected(), u"s2"_s);
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QTRY_COMPARE(m_rig->router.inspected(), QString());
        QTRY_COMPARE(panel->width(), 0.0);
        QCOMPARE(content->width(), 1200.0 - 233);
    }

    void confirmation()
    {
        QVERIFY(show());
        m_rig->router.setConfirm(RouterConfirm::deleteProject(u"p1"_s, u"Trip"_s, true));
        QTRY_VERIFY(m_shots.item(u"confirmAlert"_s));
        m_shots.grab(u"shell-confirm"_s);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {},
                          ScreenshotRig::centreOf(m_shots.item(u"cancelButton"_s)));
        QTRY_VERIFY(!m_rig->router.confirm());
        QVERIFY(!m_shots.item(u"confirmAlert"_s));
    }

    // The layers over the window are made in the background once it is up.
    // One made while something else holds the keys (an open menu, a field)
    // leaves them there; one made while its own content is already asked for
    // takes them.
    void layersMadeInTheBackground_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<bool>("shown");
        for (const QString &layer : {u"SheetLayer"_s, u"ConfirmAlert"_s, u"PreviewOverlay"_s}) {
            QTest::addRow("%s, nothing up", qPrintable(layer)) << layer << false;
            QTest::addRow("%s, asked for", qPrintable(layer)) << layer << true;
        }
    }

    void layersMadeInTheBackground()
    {
        if (m_shots.dark())
            QSKIP("the same in dark");
        QFETCH(QString, layer);
        QFETCH(bool, shown);
        QVERIFY(m_shots.show(
            u"import QtQuick\nimport Lurra.Window\n"
            u"Item {\n"
            u"    id: root\n"
            u"    required property MainShellModel model\n"
            u"    TextInput { objectName: \"field\"; focus: true; width: 200; height: 24 }\n"
            u"    Component { id: made; %1 { model: root.model } }\n"
            u"    Loader { id: loader; objectName: \"layerLoader\"; anchors.fill: parent; asynchronous: true }\n"
            u"    function make() { loader.sourceComponent = made }\n"
            u"}\n"_s.arg(layer)
                .toUtf8(),
            {{u"model"_s, QVariant::fromValue(m_shell.get())}}, QSize(800, 600), true));
        QQuickItem *field = m_shots.item(u"field"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        if (shown) {
            if (layer == u"SheetLayer"_s)
                m_rig->router.setSheet(RouterSheet::notifications());
            else if (layer == u"ConfirmAlert"_s)
                m_rig->router.setConfirm(RouterConfirm::signOut());
            else
                m_rig->router.setLookingAt(QUrl(u"file:///nowhere/picture.png"_s));
        }
        QMetaObject::invokeMethod(m_shots.root(), "make");
        QQuickItem *loader = m_shots.item(u"layerLoader"_s);
        QVERIFY(loader);
        QTRY_COMPARE(loader->property("status").toInt(), 1); // Loader.Ready
        auto *made = loader->property("item").value<QQuickItem *>();
        QVERIFY(made);
        if (shown) {
            QTRY_VERIFY(made->hasActiveFocus());
        } else {
            QVERIFY(field->hasActiveFocus());
            QVERIFY(!made->hasActiveFocus());
        }
    }

    void buildingBlocks()
    {
        // A screen area 1000 wide with a 640 column: an empty state in its
        // dashed box, and a failed load retrying.
        QVERIFY(m_shots.show(R"(
            import QtQuick
            import Lurra.UI
            import Lurra.Window
            ScreenScroll {
                id: scroll
                width: 1000
                height: 760
                maxWidth: 640
                EmptyBox {
                    objectName: "emptyBox"
                    width: scroll.columnWidth
                    illustration: "noResults"
                    title: "Nothing here yet"
                    message: "Saves you make show up here."
                    boxed: true
                    LuButton { text: "Save a link"; kind: "primary" }
                }
                Item { width: 1; height: 24 }
                ErrorBox {
                    objectName: "errorBox"
                    width: scroll.columnWidth
                    hasError: true
                    code: "NETWORK"
                    retrying: true
                }
            }
        )"));

        QCOMPARE(m_shots.root()->property("columnWidth").toDouble(), 640.0);
        QQuickItem *empty = m_shots.item(u"emptyBox"_s);
        QCOMPARE(m_shots.rectOf(empty).left(), 180);
        QCOMPARE(m_shots.rectOf(empty).top(), 52);
        QQuickItem *retry = m_shots.item(u"retryButton"_s);
        QVERIFY(retry);
        QCOMPARE(retry->property("text").toString(), u"Trying…"_s);
        QVERIFY(!retry->isEnabled());
        const QImage img = m_shots.grab(u"blocks"_s);
        // The dashed box is drawn along the column's edge.
        QVERIFY(count(img, QRect(180, 60, 2, 200), m_shots.rgb(Lu::Colors::paper), 2) < 200);
        QVERIFY(m_shots.item(u"emptyBoxActions"_s)->isVisible());
    }
};

QTEST_MAIN(TestWindowScreens)
#include "tst_app_window_screenshots.moc"
