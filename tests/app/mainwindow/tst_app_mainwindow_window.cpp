// The main window on a real X server, light and dark: the page colour alone
// while the session is read, then the sign-in face or the signed-in face;
// the menu bar with its key sequences; the window shortcuts; the question
// before an e-mail link switches accounts; links and pictures dropped on the
// window; the window by keyboard: sheets and confirmations that hold the
// keys, focus that stays where the person is after each action, the menus
// from F10 and Alt, the project page's back keys. PNGs go to screenshots/app.
#include "AppRig.h"
#include "DelegateRig.h"
#include "QuickItems.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/entry/AppDelegate.h"
#include "app/mainwindow/qml/MainWindowFactory.h"
#include "app/signin/qml/SignInSession.h"

#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QQmlIncubationController>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

Q_IMPORT_QML_PLUGIN(Lurra_MainWindowPlugin)

using ImageChecks::count;
using ImageChecks::near;

namespace {

// The title of the menu bar's menu at `index` (null if none).
QQuickItem *titleAt(QObject *bar, int index)
{
    QQuickItem *title = nullptr;
    if (bar)
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, title), Q_ARG(int, index));
    return title;
}

struct Rig : DelegateRig
{
    Rig()
        : DelegateRig([this](AppDelegate::Environment &env) {
            env.makeWindow = [this] { return createMainWindow(engine, *delegate); };
        })
    {
        SignInSession::setInstance(&signIn);
    }
    ~Rig()
    {
        // The window loads its screens in the background; an engine that goes
        // while one is still being made says so (a warning, so a failure here).
        if (QQmlIncubationController *controller = engine.incubationController())
            (void)QTest::qWaitFor([controller] { return controller->incubatingObjectCount() == 0; }, 10000);
        delegate.reset();
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(delegate->mainWindow()); }

    // Signed in, the window on the screen and holding the keyboard (null if not).
    QQuickWindow *activeWindow()
    {
        launchSignedIn();
        QQuickWindow *shown = window();
        shown->requestActivate();
        return QTest::qWaitForWindowExposed(shown) && QTest::qWaitForWindowActive(shown) ? shown : nullptr;
    }

    // Signed in, the window holding the keyboard with its menu bar made and
    // no welcome sheet (it comes up a moment after the window and would take
    // the keys from an open menu): the first menu's title (null if not).
    QQuickItem *firstMenuTitle()
    {
        app.services->defaults().setValue(QStringLiteral("macWelcomeShown"), true);
        QQuickWindow *shown = activeWindow();
        if (!shown || !QTest::qWaitFor([shown] { return shown->property("menuBar").value<QObject *>() != nullptr; }))
            return nullptr;
        return titleAt(shown->property("menuBar").value<QObject *>(), 0);
    }

    // Signed in with `projects` and `library`, no welcome sheet, the window
    // holding the keyboard (null if not).
    // `answers` adds the service's answers the test needs from the start.
    QQuickWindow *activeWith(const QList<Project> &projects, const QList<Save> &library,
                             const std::function<void()> &answers = {})
    {
        app.services->defaults().setValue(QStringLiteral("macWelcomeShown"), true);
        app.tokens->session = AppRig::session(fixtures::me().user.id);
        app.answerRefresh(fixtures::me(), projects, library);
        // What the sheets ask the service for waits unanswered.
        for (const char *op : {"invitePreview", "search", "prepick"})
            app.api->on(QString::fromLatin1(op), {});
        if (answers)
            answers();
        run(delegate->launch(false));
        QQuickWindow *shown = window();
        shown->requestActivate();
        if (!QTest::qWaitForWindowExposed(shown) || !QTest::qWaitForWindowActive(shown)) {
            notReady = QStringLiteral("the window was not shown and active");
            return nullptr;
        }
        // The layers over the screens are made in the background once the
        // first frame is drawn, by the window's own incubation controller
        // (it takes over from the one that held them back until then): the
        // window is ready once they are made. The controller is asked for
        // each time, since the first one is gone after the first frame.
        int frames = 0;
        QMetaObject::Connection counting
            = QObject::connect(shown, &QQuickWindow::frameSwapped, shown, [&frames] { ++frames; });
        const auto making = [this]() -> int {
            QQmlIncubationController *controller = engine.incubationController();
            return controller && controller == window()->incubationController() ? controller->incubatingObjectCount()
                                                                                : -1;
        };
        const bool ready = QTest::qWaitFor(
            [this, &making] { return window()->property("menuBar").value<QObject *>() && making() == 0; });
        QObject::disconnect(counting);
        if (!ready)
            notReady = u"the window's menus and layers were not made after %1 frames (menu bar %2, pieces being "
                       u"made: %3)"_s.arg(frames)
                           .arg(window()->property("menuBar").value<QObject *>() ? u"made"_s : u"not made"_s)
                           .arg(making() < 0 ? u"not yet the window's"_s : QString::number(making()));
        return ready ? shown : nullptr;
    }
    // Why activeWith() gave no window.
    QString notReady;

    QQuickItem *focused() const { return window()->activeFocusItem(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }

    // The first visible item with this object name (null if none).
    QQuickItem *byName(const QString &objectName) const
    {
        QQuickItem *root = window()->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        const QList<QQuickItem *> all = allItems(root);
        for (QQuickItem *item : all) {
            if (item->objectName() == objectName && item->isVisible())
                return item;
        }
        return nullptr;
    }

    // The keys are inside the item named `objectName`.
    bool focusInside(const QString &objectName) const
    {
        QQuickItem *area = byName(objectName);
        return area && focused() && (area == focused() || area->isAncestorOf(focused()));
    }

    // Presses `key` `times` times: empty while the keys stay inside the item
    // named `area` after each press, else which press let them out and to what.
    QString pressStaysInside(Qt::Key key, Qt::KeyboardModifiers modifiers, int times, const QString &area)
    {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(window(), key, modifiers);
            if (!focusInside(area))
                return QStringLiteral("%1 %2: %3").arg(QKeySequence(key).toString()).arg(i + 1).arg(focusedName());
        }
        return {};
    }

    // Signed in with a project and a save, the window ready and holding the
    // keyboard on the library screen (null if not; `notReady` says why).
    QQuickWindow *readyOnTheLibrary()
    {
        QQuickWindow *shown = activeWith({fixtures::project(u"p1"_s, u"Hallway"_s)}, {fixtures::save(u"s1"_s)});
        if (shown && !QTest::qWaitFor([this] { return byName(u"tabRow-library"_s) != nullptr; })) {
            notReady = u"the library's row did not show"_s;
            return nullptr;
        }
        return shown;
    }

    // Every visible item of the window whose accessible name is `name`.
    QList<QQuickItem *> named(const QString &name) const
    {
        QList<QQuickItem *> found;
        QQuickItem *root = window()->contentItem();
        while (root->parentItem())
            root = root->parentItem();
        collect(root, name, found);
        return found;
    }

    static void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
    {
        if (!item->isVisible())
            return;
        if (item->property("text").toString() == name)
            found.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            collect(child, name, found);
    }

    SignInSession signIn{*app.model};
    QQmlEngine engine;
};

} // namespace

// Calls `run` on a notify signal of a property declared in QML.
class OnChange : public QObject
{
    Q_OBJECT
public:
    OnChange(QObject *object, const char *property, std::function<void()> run)
        : m_run(std::move(run))
    {
        const QMetaObject *meta = object->metaObject();
        QObject::connect(object, meta->property(meta->indexOfProperty(property)).notifySignal(), this,
                         metaObject()->method(metaObject()->indexOfSlot("changed()")));
    }

public Q_SLOTS:
    void changed() { m_run(); }

private:
    std::function<void()> m_run;
};

class TestAppWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init()
    {
        m_shots.useAppearance();
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void faces();
    void menus();
    void menuEscape();
    void menuGivesWayToASheet();
    void aPressBeforeTheBarIsMade();
    void shortcuts();
    void closedDetailsAnswerNoKey();
    void switchAccountQuestion();
    void welcomeSheet();
    void projectDateSheet();
    void settingsSheets_data();
    void settingsSheets();
    void dropsOnTheWindow();
    void sheetsHoldTheKeys_data();
    void sheetsHoldTheKeys();
    void confirmationsOpenOnCancel_data();
    void confirmationsOpenOnCancel();
    void focusAfterActions_data();
    void focusAfterActions();
    void menusFromTheKeyboard_data();
    void menusFromTheKeyboard();
    void projectPageBackKeys_data();
    void projectPageBackKeys();
    void sheetsFollowTheirIdentity();
    void clickBesideASheet_data();
    void clickBesideASheet();
    void cleanup() { m_shots.close(); }

private:
    // The window the delegate made, grabbed as it is.
    QImage grab(QQuickWindow *window, const QString &name)
    {
        m_shots.attach(window);
        return m_shots.grab(name, 0);
    }

    ScreenshotRig m_shots{QStringLiteral("app")};
};

void TestAppWindow::faces()
{
    Rig rig;
    // Before the stored session is read: the page colour and nothing else.
    rig.delegate->showMainWindow();
    QQuickWindow *window = rig.window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), QStringLiteral("Lurra"));
    QCOMPARE(window->minimumSize(), QSize(960, 620));
    QCOMPARE(window->size(), QSize(1240, 800));
    QImage img = grab(window, QStringLiteral("blank"));
    const QRect content(0, 40, img.width(), img.height() - 40);
    QCOMPARE(count(img, content, m_shots.paper()), content.width() * content.height());

    // Signed out: the sign-in face.
    rig.app.tokens->session.reset();
    run(rig.delegate->launch(false));
    QTRY_VERIFY(!rig.named(QStringLiteral("Use email instead")).isEmpty());
    img = grab(window, QStringLiteral("signed-out"));
    // The sign-in card at the right: its headline and buttons in ink.
    const QRect card(img.width() - 420, 40, 420, img.height() - 40);
    QVERIFY(count(img, card, m_shots.rgb(Lu::Colors::ink), 40) > 50);
    // The card's shadow stays below the bar.
    QCOMPARE(count(img, QRect(img.width() - 460, 2, 460, 20), m_shots.paper()), 460 * 20);

    // Signed in, then a link to the projects tab.
    // No welcome sheet over the screens (it has a test of its own).
    Rig signedIn;
    signedIn.app.services->defaults().setValue(QStringLiteral("macWelcomeShown"), true);
    signedIn.launchSignedIn();
    QQuickWindow *shell = signedIn.window();
    QVERIFY(QTest::qWaitForWindowExposed(shell));
    QTRY_VERIFY(!signedIn.named(QStringLiteral("Library")).isEmpty());
    signedIn.delegate->open(QUrl(QStringLiteral("lurra://projects")));
    QTRY_COMPARE(signedIn.delegate->router().tab(), RouterTab::projects);
    // An account without projects: the projects screen's empty state.
    // Once it is laid out and has faded in (found, it may not be laid out yet).
    const auto headingRect = [&signedIn] {
        const QList<QQuickItem *> found = signedIn.named(QStringLiteral("Group your saves"));
        if (found.isEmpty())
            return QRect();
        QQuickItem *heading = found.first();
        return heading->mapRectToScene(QRectF(0, 0, heading->width(), heading->height())).toRect();
    };
    QTRY_VERIFY(
        !headingRect().isEmpty()
        && count(img = grab(shell, QStringLiteral("signed-in")), headingRect(), m_shots.rgb(Lu::Colors::ink), 40) > 50);

    // The digest tab: its screen, not a placeholder (the account has no
    // digest yet).
    signedIn.delegate->open(QUrl(QStringLiteral("lurra://digest")));
    QTRY_VERIFY(!signedIn.named(QStringLiteral("3 more saves to go")).isEmpty());
}

void TestAppWindow::menus()
{
    Rig rig;
    rig.launchSignedIn();
    QQuickWindow *window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The working bar, its menus and their items are made once the first
    // frame is on the screen, which draws the bar's titles alone.
    QTRY_VERIFY(window->property("drawn").toBool());
    QTRY_VERIFY(window->property("menuBar").value<QObject *>());
    QObject *bar = window->property("menuBar").value<QObject *>();
    QCOMPARE(bar->property("count").toInt(), 4);

    // The bar across the top, the page colour with a line below.
    QImage img = grab(window, QStringLiteral("menubar"));
    const auto barItem = qobject_cast<QQuickItem *>(bar);
    QVERIFY(barItem->height() >= 24 && barItem->height() <= 40);
    QVERIFY(count(img, QRect(300, 2, 600, 10), m_shots.paper()) == 600 * 10);

    // The Go menu, open, with its key sequences.
    QObject *go = nullptr;
    const auto children = bar->findChildren<QObject *>();
    for (QObject *child : children) {
        if (child->inherits("QQuickMenu") && child->property("title").toString() == QLatin1String("Go"))
            go = child;
    }
    QVERIFY(go);
    QCOMPARE(go->property("title").toString(), QStringLiteral("Go"));
    QMetaObject::invokeMethod(go, "open");
    QTRY_VERIFY(go->property("opened").toBool());
    QVERIFY(!rig.named(QStringLiteral("Ctrl+2")).isEmpty());
    img = grab(window, QStringLiteral("menu-go"));
    // The open menu on the card colour, in light and dark alike.
    auto *background = go->property("background").value<QQuickItem *>();
    QVERIFY(background);
    const QRect menuRect
        = background->mapRectToScene(QRectF(0, 0, background->width(), background->height())).toAlignedRect();
    QVERIFY(near(img.pixel(menuRect.topLeft() + QPoint(3, menuRect.height() / 2)), m_shots.rgb(Lu::Colors::card), 3));
    QMetaObject::invokeMethod(go, "close");
    QTRY_VERIFY(!go->property("visible").toBool());
}

void TestAppWindow::menuEscape()
{
    Rig rig;
    QQuickItem *title = rig.firstMenuTitle();
    QVERIFY(title);
    QQuickWindow *window = rig.window();
    auto *menu = title->property("menu").value<QObject *>();
    const QPoint onTitle = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();

    // A click opens the menu; Escape closes it and leaves no title lit,
    // with the pointer still on it; the next click opens it again.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseMove(window, onTitle);
        QTest::mouseClick(window, Qt::LeftButton, {}, onTitle);
        QTRY_VERIFY2(menu->property("opened").toBool(), qPrintable(QStringLiteral("round %1").arg(round)));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_VERIFY(!title->property("highlighted").toBool());
    }
    grab(window, QStringLiteral("menu-escaped"));
    // The same after a click on the title closes it.
    QTest::mouseClick(window, Qt::LeftButton, {}, onTitle);
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::mouseClick(window, Qt::LeftButton, {}, onTitle);
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTest::mouseClick(window, Qt::LeftButton, {}, onTitle);
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
}

// The titles drawn until the working bar is made keep a press: its menu
// opens once the bar is there. The bar's titles stand side by side from the
// moment it is made (a press that came before its first frame opened the
// last menu, whose title lay over the first).
void TestAppWindow::aPressBeforeTheBarIsMade()
{
    Rig rig;
    rig.app.services->defaults().setValue(QStringLiteral("macWelcomeShown"), true);
    rig.launchSignedIn();
    QQuickWindow *window = rig.window();
    window->requestActivate();
    bool barThere = true;
    bool pressed = false;
    // The moment the first frame is on the screen, the bar's making starts.
    OnChange onDrawn(window, "drawn", [&] {
        barThere = window->property("menuBar").value<QObject *>() != nullptr;
        QQuickItem *titles = rig.byName(QStringLiteral("menuTitlesFirst"));
        const QList<QQuickItem *> shown = titles ? allItems(titles) : QList<QQuickItem *>();
        for (QQuickItem *item : shown) {
            if (QString::fromLatin1(item->metaObject()->className()).startsWith(u"MenuTitle"_s)) {
                const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
                pressed = true;
                break;
            }
        }
    });
    QList<double> xs;
    OnChange onBar(window, "menuBar", [&] {
        auto *bar = window->property("menuBar").value<QObject *>();
        for (int i = 0; bar && i < bar->property("count").toInt(); ++i) {
            QQuickItem *item = titleAt(bar, i);
            xs << (item ? item->mapToScene(QPointF()).x() : -1);
        }
    });
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(window->property("menuBar").value<QObject *>());
    QVERIFY2(!barThere, "the bar was made before the first frame");
    QVERIFY(pressed);
    QVERIFY(xs.size() > 2);
    for (qsizetype i = 1; i < xs.size(); ++i)
        QVERIFY2(xs[i] > xs[i - 1],
                 qPrintable(u"title %1 at %2, the one before at %3"_s.arg(i).arg(xs[i]).arg(xs[i - 1])));
    QQuickItem *first = titleAt(window->property("menuBar").value<QObject *>(), 0);
    QVERIFY(first);
    auto *menu = first->property("menu").value<QObject *>();
    QTRY_VERIFY(menu->property("opened").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!menu->property("visible").toBool());
}

// A sheet that comes up while a menu is open (the welcome sheet, a moment
// after the first window) takes the keys: the menu closes, the bar is at
// rest, and Escape reaches the sheet.
void TestAppWindow::menuGivesWayToASheet()
{
    Rig rig;
    QQuickItem *title = rig.firstMenuTitle();
    QVERIFY(title);
    QQuickWindow *window = rig.window();
    auto *menu = title->property("menu").value<QObject *>();
    const QPoint onTitle = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, onTitle);
    QTRY_VERIFY(menu->property("opened").toBool());
    QTRY_VERIFY(menu->property("activeFocus").toBool());

    rig.app.router.setSheet(RouterSheet::welcome(true));
    QTRY_VERIFY(!rig.named(QStringLiteral("Continue")).isEmpty());
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTRY_VERIFY(!title->property("highlighted").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!rig.app.router.sheet());
}

void TestAppWindow::shortcuts()
{
    Rig rig;
    QQuickWindow *window = rig.activeWindow();
    QVERIFY(window);

    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(rig.app.router.tab(), RouterTab::projects);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(rig.app.router.tab(), RouterTab::search);
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(rig.app.router.tab(), RouterTab::profile);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier);
    QVERIFY(rig.app.services->defaults().value(QStringLiteral("sidebarCollapsed")).toBool());
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(rig.captures, QList<std::optional<Drop>>{std::nullopt});
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(rig.app.router.sheet());
}

// The details' keys act on the save shown; once Escape has closed the pane
// they reach nothing: no opener, no request, no question.
void TestAppWindow::closedDetailsAnswerNoKey()
{
    Rig rig;
    // No welcome sheet over the window.
    rig.app.services->defaults().setValue(QStringLiteral("macWelcomeShown"), true);
    rig.app.tokens->session = AppRig::session(fixtures::me().user.id);
    rig.app.answerRefresh(fixtures::me(), {}, {fixtures::save(QStringLiteral("s1"))});
    run(rig.delegate->launch(false));
    QQuickWindow *window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));

    rig.app.router.inspect(QStringLiteral("s1"));
    const auto details = [window]() -> QQuickItem * {
        QList<QQuickItem *> todo{window->contentItem()};
        while (!todo.isEmpty()) {
            QQuickItem *item = todo.takeFirst();
            if (item->objectName() == QLatin1String("saveDetails"))
                return item;
            todo.append(item->childItems());
        }
        return nullptr;
    };

    QTRY_VERIFY_WITH_TIMEOUT(details() && details()->property("keysOn").toBool(), 10000);
    window->contentItem()->forceActiveFocus();
    // Open, Ctrl+D marks the save done.
    const qsizetype before = rig.app.api->calls().size();
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(rig.app.api->calls().size() > before);

    // The keys come at once after Escape, as a person's may.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE(rig.app.router.inspected(), QString());
    const qsizetype calls = rig.app.api->calls().size();
    const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_D),
                                   QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Backspace)};
    for (const QKeySequence &key : keys)
        QTest::keySequence(window, key);
    QTest::qWait(50); // nothing to await: no link opened, no request, no question
    QVERIFY(rig.app.opener.opened.isEmpty());
    QCOMPARE(rig.app.api->calls().size(), calls);
    QVERIFY(!rig.app.router.confirm());
}

void TestAppWindow::switchAccountQuestion()
{
    Rig rig;
    rig.launchSignedIn();
    QQuickWindow *window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    rig.delegate->open(QUrl(QStringLiteral("lurra://auth/email?token=abc")));
    QTRY_COMPARE(rig.named(QStringLiteral("Switch accounts?")).size(), 1);
    QList<QQuickItem *> stay = rig.named(QStringLiteral("Stay Signed In"));
    stay.removeIf([](QQuickItem *item) { return !item->inherits("QQuickAbstractButton"); });
    QCOMPARE(stay.size(), 1);
    QTest::qWait(0);
    const QImage img = grab(window, QStringLiteral("switch-account"));
    // The card of the question over the middle of the window.
    QVERIFY(count(img, QRect(img.width() / 2 - 150, img.height() / 2 - 40, 300, 80), m_shots.rgb(Lu::Colors::card))
            > 1000);

    QMetaObject::invokeMethod(stay.first(), "clicked");
    QTRY_VERIFY(rig.named(QStringLiteral("Switch accounts?")).isEmpty());
    QVERIFY(!rig.delegate->emailLink().asking());
    QVERIFY(rig.app.model->isSignedIn());
}

// The welcome sheet is the sign-in's own, shown by the shell's sheet layer
// over the window; its buttons reach the capture action and close it.
void TestAppWindow::welcomeSheet()
{
    Rig rig;
    rig.launchSignedIn();
    QQuickWindow *window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    rig.app.router.setSheet(RouterSheet::welcome(true));
    // With the guide it opens on the ways of saving.
    QTRY_VERIFY(!rig.named(QStringLiteral("Continue")).isEmpty());
    QVERIFY(rig.named(QStringLiteral("Close")).isEmpty());
    QTest::qWait(0);
    const QImage img = grab(window, QStringLiteral("welcome"));
    // The sheet's own paper between its list and its buttons, undimmed.
    QCOMPARE(count(img, QRect(img.width() / 2 - 100, img.height() / 2 + 170, 200, 20), m_shots.paper()), 200 * 20);

    // "Try it now" opens quick capture, empty, and the sheet stays.
    const auto button = [&rig](const QString &name) {
        QList<QQuickItem *> found = rig.named(name);
        found.removeIf([](QQuickItem *item) { return !item->inherits("QQuickAbstractButton"); });
        return found;
    };
    QList<QQuickItem *> tryIt = button(QStringLiteral("Try it now"));
    QCOMPARE(tryIt.size(), 1);
    QMetaObject::invokeMethod(tryIt.first(), "clicked");
    QCOMPARE(rig.captures, QList<std::optional<Drop>>{std::nullopt});
    QVERIFY(rig.app.router.sheet());

    QList<QQuickItem *> skip = button(QStringLiteral("Skip"));
    QCOMPARE(skip.size(), 1);
    QMetaObject::invokeMethod(skip.first(), "clicked");
    QTRY_VERIFY(!rig.app.router.sheet());
    QTRY_VERIFY(rig.named(QStringLiteral("Continue")).isEmpty());
}

// The sheet host shows the project date sheet for its kind, in place of the
// placeholder, on the paper colour; Escape closes it unanswered.
void TestAppWindow::projectDateSheet()
{
    Rig rig;
    // No welcome sheet first, which this one would replace.
    rig.app.services->defaults().setValue(QStringLiteral("macWelcomeShown"), true);
    rig.app.tokens->session = AppRig::session(fixtures::me().user.id);
    rig.app.answerRefresh(fixtures::me(), {fixtures::project(QStringLiteral("p1"), QStringLiteral("Hallway"))});
    run(rig.delegate->launch(false));
    QQuickWindow *window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The keys go to the sheet of an active window.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    rig.app.router.setSheet(RouterSheet::projectDate(QStringLiteral("p1")));
    QTRY_VERIFY(!rig.named(QStringLiteral("When is it for?")).isEmpty());
    QVERIFY(rig.named(QStringLiteral("Close")).isEmpty());
    QList<QQuickItem *> cancel = rig.named(QStringLiteral("Cancel"));
    cancel.removeIf([](QQuickItem *item) { return !item->inherits("QQuickAbstractButton"); });
    QCOMPARE(cancel.size(), 1);
    // The picker's paper at the card's top, undimmed, once the card has
    // settled: each look takes the title where the frame drew it.
    const auto paperAboveTitle = [&] {
        const QImage img = grab(window, QStringLiteral("project-date"));
        const QQuickItem *title = rig.named(QStringLiteral("When is it for?")).first();
        const QRect above = title->mapRectToScene(QRectF(0, -14, title->width(), 10)).toAlignedRect();
        return count(img, above, m_shots.paper()) == above.width() * above.height();
    };
    QTRY_VERIFY(paperAboveTitle());

    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!rig.app.router.sheet());
    QCOMPARE(rig.app.api->count(QStringLiteral("patchProject")), 0);
}

// The sheet host shows each settings sheet for its kind on the paper
// colour, holding the keyboard: the sheet's own Return and Escape answer in
// the real window, not only the layer's Escape.
void TestAppWindow::settingsSheets_data()
{
    // The sheet, its title, the key pressed once it is up, and what that key
    // sends: the sheet's own keys, not only the layer's Escape.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("sent");
    QTest::newRow("notifications, Return is Done")
        << u"notifications"_s << u"Notifications"_s << int(Qt::Key_Return) << QString();
    QTest::newRow("notifications, Escape")
        << u"notifications"_s << u"Notifications"_s << int(Qt::Key_Escape) << QString();
    QTest::newRow("digest slot, Escape cancels")
        << u"digestSlot"_s << u"Your digest"_s << int(Qt::Key_Escape) << QString();
    QTest::newRow("reminder, Return reminds")
        << u"reminder"_s << u"Remind me"_s << int(Qt::Key_Return) << u"patchSave"_s;
    QTest::newRow("reminder with a moment, Escape clears it")
        << u"reminder"_s << u"Remind me"_s << int(Qt::Key_Escape) << u"patchSave"_s;
}

void TestAppWindow::settingsSheets()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(int, key);
    QFETCH(QString, sent);
    Rig rig;
    // No welcome sheet: it comes up a moment after the window when no sheet
    // is up then, and on a slow machine that moment can follow the key that
    // closed the sheet under test.
    rig.app.services->defaults().setValue(u"macWelcomeShown"_s, true);
    Save save = fixtures::save(u"s1"_s);
    save.when = QDateTime::currentDateTimeUtc().addDays(2).toString(u"yyyy-MM-ddTHH:mm:00+00:00"_s);
    rig.app.tokens->session = AppRig::session(fixtures::me().user.id);
    rig.app.answerRefresh(fixtures::me(), {}, {save});
    rig.app.api->always(u"patchSave"_s, fixtures::save(u"s1"_s));
    run(rig.delegate->launch(false));
    QQuickWindow *window = rig.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    rig.app.router.setSheet(kind == u"notifications"_s    ? RouterSheet::notifications()
                                : kind == u"digestSlot"_s ? RouterSheet::digestSlot()
                                                          : RouterSheet::reminder(u"s1"_s));
    QTRY_VERIFY(!rig.named(title).isEmpty());
    // Once drawn: the page beside the sheet dimmed (a frame grabbed before the
    // sheet's first shows the page alone).
    QImage img;
    const QRect beside(240, 600, 40, 40);
    QTRY_VERIFY(count(img = grab(window, u"sheet-"_s + kind), beside, m_shots.paper()) == 0);
    const QQuickItem *heading = rig.named(title).first();
    const QRect above = heading->mapRectToScene(QRectF(0, -12, heading->width(), 8)).toAlignedRect();
    QVERIFY(count(img, above, m_shots.paper()) > above.width() * above.height() * 95 / 100);

    // The sheet holds the keyboard, so its own Return and Escape answer.
    const QString sheetName = kind + u"Sheet"_s;
    QQuickItem *sheet = m_shots.item(sheetName);
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->hasActiveFocus());
    QTest::keyClick(window, Qt::Key(key));
    QTRY_VERIFY(!rig.app.router.sheet());
    if (!sent.isEmpty())
        QTRY_COMPARE(rig.app.api->count(sent), 1);
    QCOMPARE(rig.app.api->count(u"patchMe"_s), 0);
}

// A link or a picture dropped anywhere on the window opens quick capture
// with it, as the welcome sheet promises; a drag with nothing to capture is
// refused.
void TestAppWindow::dropsOnTheWindow()
{
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    rig.launchSignedIn();
    QQuickWindow *window = rig.window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(!rig.named(QStringLiteral("Library")).isEmpty());

    const auto dropOn = [window](QMimeData *data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        return enter.isAccepted() && drop.isAccepted();
    };
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.com/lamp"))});
    QVERIFY(dropOn(&link, QPoint(window->width() / 2, window->height() / 2)));
    QTRY_COMPARE(rig.captures.size(), 1);
    QCOMPARE(rig.captures[0], std::optional(Drop::link(QUrl(QStringLiteral("https://example.com/lamp")))));

    // A picture file from the file manager, over the sidebar.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(dropOn(&files, QPoint(60, window->height() - 80)));
    QTRY_COMPARE(rig.captures.size(), 2);
    QCOMPARE(rig.captures[1], std::optional(Drop::image(bytes)));

    // Plain text is nothing quick capture takes.
    QMimeData text;
    text.setText(QStringLiteral("a lamp I liked"));
    QVERIFY(!dropOn(&text, QPoint(window->width() / 2, window->height() / 2)));
    QCOMPARE(rig.captures.size(), 2);
}

namespace {

RouterSheet sheetOf(const QString &kind)
{
    if (kind == u"welcome"_s)
        return RouterSheet::welcome(false);
    if (kind == u"newProject"_s)
        return RouterSheet::newProject(std::nullopt, {});
    if (kind == u"projectDate"_s)
        return RouterSheet::projectDate(u"p1"_s);
    if (kind == u"addSaves"_s)
        return RouterSheet::addSaves(u"p1"_s);
    if (kind == u"share"_s)
        return RouterSheet::share(u"p1"_s);
    if (kind == u"reminder"_s)
        return RouterSheet::reminder(u"s1"_s);
    if (kind == u"nameProject"_s)
        return RouterSheet::nameProject(u"s1"_s);
    if (kind == u"invite"_s)
        return RouterSheet::invite(u"t1"_s);
    if (kind == u"digestSlot"_s)
        return RouterSheet::digestSlot();
    return RouterSheet::notifications();
}

Project dated(Project project)
{
    project.dueAt = QDateTime::currentDateTimeUtc().addDays(9);
    return project;
}

} // namespace

// Every sheet takes the keys when it comes up and holds them: 25 Tabs stay
// inside it, and a key typed reaches nothing behind it. When it goes, the
// keys go back to the control that had them before it came.
void TestAppWindow::sheetsHoldTheKeys_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"welcome", "newProject", "projectDate", "addSaves", "share", "reminder", "nameProject",
                             "invite", "notifications", "digestSlot"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestAppWindow::sheetsHoldTheKeys()
{
    QFETCH(QString, kind);
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    QVERIFY2(rig.readyOnTheLibrary(), qPrintable(rig.notReady));
    QQuickItem *opener = rig.byName(u"tabRow-library"_s);
    opener->forceActiveFocus(Qt::TabFocusReason);
    const RouterTab tab = rig.app.router.tab();

    rig.app.router.setSheet(sheetOf(kind));
    const QString card = u"sheet-"_s + kind;
    QTRY_VERIFY(rig.focusInside(card));
    QCOMPARE(rig.pressStaysInside(Qt::Key_Tab, {}, 25, card), QString());
    QCOMPARE(rig.pressStaysInside(Qt::Key_Backtab, Qt::ShiftModifier, 25, card), QString());
    // Nothing behind the sheet moved.
    QCOMPARE(rig.app.router.tab(), tab);
    QVERIFY(!rig.app.services->defaults().value(u"sidebarCollapsed"_s).toBool());
    QVERIFY(rig.app.router.sheet());

    rig.app.router.setSheet(std::nullopt);
    QTRY_COMPARE(rig.focused(), opener);
}

// A confirmation of a destructive step opens with Cancel focused: Return
// there cancels and nothing is done.
void TestAppWindow::confirmationsOpenOnCancel_data()
{
    QTest::addColumn<RouterConfirm>("confirm");
    const ProjectMember grace{u"m2"_s, u"Grace"_s, u"member"_s};
    QTest::newRow("delete project") << RouterConfirm::deleteProject(u"p1"_s, u"Hallway"_s, false);
    QTest::newRow("remove member") << RouterConfirm::removeMember(u"p1"_s, grace, u"Hallway"_s);
    QTest::newRow("turn off link") << RouterConfirm::turnOffLink(u"p1"_s);
    QTest::newRow("sign out") << RouterConfirm::signOut();
    QTest::newRow("delete account") << RouterConfirm::deleteAccount();
    QTest::newRow("delete save") << RouterConfirm::deleteSave(u"s1"_s);
}

void TestAppWindow::confirmationsOpenOnCancel()
{
    QFETCH(RouterConfirm, confirm);
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    QQuickWindow *window = rig.readyOnTheLibrary();
    QVERIFY2(window, qPrintable(rig.notReady));
    const qsizetype calls = rig.app.api->calls().size();
    rig.app.router.setConfirm(confirm);
    QTRY_COMPARE(rig.focusedName(), u"cancelButton"_s);
    QVERIFY(rig.focusInside(u"confirmAlert"_s));
    QCOMPARE(rig.pressStaysInside(Qt::Key_Tab, {}, 25, u"confirmAlert"_s), QString());
    QTRY_COMPARE(rig.focusedName(), u"confirmButton"_s);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(rig.focusedName(), u"cancelButton"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(!rig.app.router.confirm());
    QCOMPARE(rig.app.api->calls().size(), calls);
    QVERIFY(rig.app.model->isSignedIn());
}

// After an action the keys stay on its control (its new copy when the
// action made the rows anew) or go to what it shows; a popup, menu or
// confirmation over a sheet gives them back to the control that opened it.
void TestAppWindow::focusAfterActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("a switch in the notifications sheet") << u"switch"_s;
    QTest::newRow("a reminder chip") << u"reminderChip"_s;
    QTest::newRow("a digest answer and its Undo") << u"digest"_s;
    QTest::newRow("an intent chip in the details") << u"intent"_s;
    QTest::newRow("the day popup over the new project sheet") << u"dayPopup"_s;
    QTest::newRow("a confirmation over a sheet") << u"confirmOverSheet"_s;
    QTest::newRow("the project page's menu") << u"projectMenu"_s;
    QTest::newRow("a template card") << u"template"_s;
    QTest::newRow("Return on a sheet's other button") << u"otherButton"_s;
}

void TestAppWindow::focusAfterActions()
{
    QFETCH(QString, action);
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    // No welcome sheet: it comes up a moment after the window when no sheet
    // is up then, and on a slow machine that moment can follow the key that
    // closed the sheet under test.
    rig.app.services->defaults().setValue(u"macWelcomeShown"_s, true);
    Save save = fixtures::save(u"s1"_s);
    save.when = QDateTime::currentDateTimeUtc().addDays(2).toString(u"yyyy-MM-ddTHH:mm:00+00:00"_s);
    const QList<Project> projects
        = action == u"template"_s ? QList<Project>{} : QList<Project>{dated(fixtures::project(u"p1"_s, u"Hallway"_s))};
    QQuickWindow *window = rig.activeWith(projects, {save}, [&] {
        rig.app.api->always(u"patchSave"_s, save);
        rig.app.api->always(u"patchMe"_s, fixtures::me().user);
        rig.app.api->always(u"outcome"_s, OutcomeResult{});
        if (action == u"digest"_s)
            rig.app.api->always(u"digest"_s, fixtures::readyDigest({save}));
    });
    QVERIFY2(window, qPrintable(rig.notReady));
    const auto focus = [&rig](const QString &objectName) {
        QQuickItem *item = rig.byName(objectName);
        if (item)
            item->forceActiveFocus(Qt::TabFocusReason);
        return item != nullptr;
    };
    const auto keys = [window](Qt::Key key) { QTest::keyClick(window, key); };

    if (action == u"switch"_s) {
        rig.app.router.setSheet(RouterSheet::notifications());
        QTRY_VERIFY(rig.byName(u"channel3"_s));
        QQuickItem *toggle = rig.byName(u"channel3"_s)->findChild<QQuickItem *>(u"toggle"_s);
        QVERIFY(toggle);
        toggle->forceActiveFocus(Qt::TabFocusReason);
        keys(Qt::Key_Space);
        QTRY_COMPARE(rig.app.api->count(u"patchMe"_s), 1);
        QTRY_VERIFY(rig.focused() && ScreenshotRig::accessibleName(rig.focused()) == u"Streak nudge"_s);
        // Return flips it back, from the same place.
        keys(Qt::Key_Return);
        QTRY_COMPARE(rig.app.api->count(u"patchMe"_s), 2);
        QTRY_VERIFY(rig.focused() && ScreenshotRig::accessibleName(rig.focused()) == u"Streak nudge"_s);
    } else if (action == u"reminderChip"_s) {
        rig.app.router.setSheet(RouterSheet::reminder(u"s1"_s));
        QTRY_VERIFY(focus(u"quickMoment2"_s));
        keys(Qt::Key_Space);
        QTRY_VERIFY2(rig.focusedName() == u"quickMoment2"_s && rig.focused()->property("selected").toBool(),
                     qPrintable(rig.focusedName()));
        QVERIFY(rig.focusInside(u"sheet-reminder"_s));
    } else if (action == u"digest"_s) {
        rig.delegate->open(QUrl(u"lurra://digest"_s));
        QTRY_VERIFY(focus(u"yesButton"_s));
        // The service has the answer from now on, as it will after it.
        Save used = save;
        used.outcome = u"yes"_s;
        rig.app.api->always(u"digest"_s, fixtures::readyDigest({used}));
        keys(Qt::Key_Return);
        QTRY_COMPARE(rig.app.api->count(u"outcome"_s), 1);
        QTRY_COMPARE(rig.focusedName(), u"undoButton"_s);
        QVERIFY2(rig.focused()->property("visualFocus").toBool(),
                 qPrintable(rig.focused()->property("focusReason").toString()));
        rig.app.api->always(u"digest"_s, fixtures::readyDigest({save}));
        keys(Qt::Key_Return);
        QTRY_COMPARE(rig.focusedName(), u"yesButton"_s);
    } else if (action == u"intent"_s) {
        rig.app.router.inspect(u"s1"_s);
        QTRY_VERIFY(rig.byName(u"intentRow"_s));
        QQuickItem *row = rig.byName(u"intentRow"_s);
        QQuickItem *visit = nullptr;
        QTRY_VERIFY((visit = [row] {
            for (QQuickItem *chip : row->childItems()) {
                if (ScreenshotRig::accessibleName(chip) == u"Visit"_s)
                    return chip;
            }
            return static_cast<QQuickItem *>(nullptr);
        }()));
        visit->forceActiveFocus(Qt::TabFocusReason);
        keys(Qt::Key_Space);
        QTRY_COMPARE(rig.app.api->count(u"patchSave"_s), 1);
        QTRY_VERIFY(rig.focused() && ScreenshotRig::accessibleName(rig.focused()) == u"Visit"_s);
        QVERIFY(row->isAncestorOf(rig.focused()));
    } else if (action == u"dayPopup"_s) {
        rig.app.router.setSheet(RouterSheet::newProject(std::nullopt, {}));
        QTRY_VERIFY(focus(u"pickChip"_s));
        keys(Qt::Key_Return);
        QTRY_VERIFY(rig.focusInside(u"dayPicker"_s));
        keys(Qt::Key_Escape);
        QTRY_COMPARE(rig.focusedName(), u"pickChip"_s);
        QVERIFY(rig.app.router.sheet());
        // The sheet's own keys answer again: Escape presses its Cancel.
        keys(Qt::Key_Escape);
        QTRY_VERIFY(!rig.app.router.sheet());
    } else if (action == u"confirmOverSheet"_s) {
        rig.app.router.setSheet(RouterSheet::projectDate(u"p1"_s));
        QTRY_VERIFY(focus(u"secondButton"_s));
        rig.app.router.setConfirm(RouterConfirm::turnOffLink(u"p1"_s));
        QTRY_COMPARE(rig.focusedName(), u"cancelButton"_s);
        keys(Qt::Key_Escape);
        QTRY_VERIFY(!rig.app.router.confirm());
        QTRY_COMPARE(rig.focusedName(), u"secondButton"_s);
        QVERIFY(rig.focusInside(u"sheet-projectDate"_s));
    } else if (action == u"projectMenu"_s) {
        rig.app.router.showProject(u"p1"_s);
        QTRY_VERIFY(focus(u"moreButton"_s));
        keys(Qt::Key_Return);
        QObject *menu = nullptr;
        QTRY_VERIFY((menu = rig.window()->findChild<QObject *>(u"moreMenu"_s)) && menu->property("opened").toBool());
        keys(Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(rig.focusedName(), u"moreButton"_s);
    } else if (action == u"template"_s) {
        rig.app.api->always(u"createProject"_s, fixtures::project(u"p9"_s, u"Trip"_s));
        rig.delegate->open(QUrl(u"lurra://projects"_s));
        QTRY_VERIFY(focus(u"templateTrip"_s));
        keys(Qt::Key_Return);
        QTRY_COMPARE(rig.app.api->count(u"createProject"_s), 1);
        QTRY_VERIFY(rig.focusedName() == u"templateTrip"_s
                    && ScreenshotRig::accessibleName(rig.focused()).contains(u"created"_s));
    } else if (action == u"otherButton"_s) {
        // The date sheet's second button reads "Clear date": Return on it
        // clears the date, not the sheet's default Set.
        rig.app.router.setSheet(RouterSheet::projectDate(u"p1"_s));
        rig.app.api->always(u"patchProject"_s, fixtures::project(u"p1"_s, u"Hallway"_s));
        QTRY_VERIFY(focus(u"secondButton"_s));
        QCOMPARE(ScreenshotRig::accessibleName(rig.focused()), u"Clear date"_s);
        keys(Qt::Key_Return);
        QTRY_VERIFY(!rig.app.router.sheet());
        QTRY_COMPARE(rig.app.api->count(u"patchProject"_s), 1);
        QVERIFY(rig.app.api->lastBody(u"patchProject"_s).contains("null"));
    }
}

// F10 opens the first menu, Alt and a title's underlined letter that menu;
// the arrows go on to the next menu; Escape closes and the keys go back.
void TestAppWindow::menusFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("right");
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << u"File"_s << u"View"_s;
    QTest::newRow("Alt+G") << int(Qt::Key_G) << int(Qt::AltModifier) << u"Go"_s << u"Window"_s;
    QTest::newRow("Alt+W") << int(Qt::Key_W) << int(Qt::AltModifier) << u"Window"_s << u"File"_s;
}

void TestAppWindow::menusFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opens);
    QFETCH(QString, right);
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    QQuickItem *first = rig.firstMenuTitle();
    QVERIFY(first);
    QQuickWindow *window = rig.window();
    QObject *bar = window->property("menuBar").value<QObject *>();
    const auto menuTitled = [bar](const QString &title) -> QObject * {
        const auto children = bar->findChildren<QObject *>();
        for (QObject *child : children) {
            if (child->inherits("QQuickMenu") && child->property("title").toString() == title)
                return child;
        }
        return nullptr;
    };
    QQuickItem *opener = rig.byName(u"tabRow-projects"_s);
    QVERIFY(opener);
    opener->forceActiveFocus(Qt::TabFocusReason);

    // As a keyboard sends them: Alt down, the letter, Alt up.
    const bool alt = modifiers & Qt::AltModifier;
    if (alt)
        QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (alt)
        QTest::keyRelease(window, Qt::Key_Alt);
    QObject *menu = menuTitled(opens);
    QTRY_VERIFY(menu->property("opened").toBool());
    QTRY_VERIFY(menu->property("activeFocus").toBool());
    QCOMPARE(menu->property("currentIndex").toInt(), 0);
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(menu->property("currentIndex").toInt(), opens == u"Window"_s ? 0 : 1);
    QTest::keyClick(window, Qt::Key_Right);
    QObject *next = menuTitled(right);
    QTRY_VERIFY(next->property("opened").toBool());
    QTRY_VERIFY(!menu->property("visible").toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!next->property("visible").toBool());
    QTRY_COMPARE(rig.focused(), opener);
    const auto children = bar->findChildren<QQuickItem *>();
    for (QQuickItem *child : children)
        QTRY_VERIFY(!child->inherits("QQuickMenuBarItem") || !child->property("highlighted").toBool());
}

// On a project page, Ctrl+2, the sidebar's Projects row, Alt+Left and Ctrl+[
// go back to the list; none of them acts while a sheet covers the page.
void TestAppWindow::projectPageBackKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("covered");
    for (const char *how : {"Ctrl+2", "sidebar", "Alt+Left", "Ctrl+["}) {
        QTest::addRow("%s", how) << QString::fromLatin1(how) << false;
        QTest::addRow("%s under a sheet", how) << QString::fromLatin1(how) << true;
    }
}

void TestAppWindow::projectPageBackKeys()
{
    QFETCH(QString, how);
    QFETCH(bool, covered);
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    QQuickWindow *window = rig.activeWith({fixtures::project(u"p1"_s, u"Hallway"_s)}, {});
    QVERIFY2(window, qPrintable(rig.notReady));
    rig.app.router.showProject(u"p1"_s);
    QTRY_VERIFY(rig.byName(u"projectPageScreen"_s));
    if (covered) {
        rig.app.router.setSheet(RouterSheet::addSaves(u"p1"_s));
        QTRY_VERIFY(rig.focusInside(u"sheet-addSaves"_s));
    }
    if (how == u"Ctrl+2"_s)
        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    else if (how == u"Alt+Left"_s)
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    else if (how == u"Ctrl+["_s)
        QTest::keyClick(window, Qt::Key_BracketLeft, Qt::ControlModifier);
    else if (!covered)
        QMetaObject::invokeMethod(rig.byName(u"tabRow-projects"_s), "clicked");
    else
        return; // the sidebar lies under the sheet's dimmed backdrop
    if (covered) {
        QCOMPARE(rig.app.router.projectId(), u"p1"_s);
        QVERIFY(rig.app.router.sheet());
    } else {
        QTRY_COMPARE(rig.app.router.projectId(), QString());
        QCOMPARE(rig.app.router.tab(), RouterTab::projects);
    }
}

// A sheet of another identity, or the same sheet with other arguments,
// replaces the one that is up: a second invite shows the second invite, a
// new project sheet starts afresh.
void TestAppWindow::sheetsFollowTheirIdentity()
{
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    QQuickWindow *window = rig.activeWith({}, {fixtures::save(u"s1"_s)});
    QVERIFY2(window, qPrintable(rig.notReady));
    rig.app.router.setSheet(RouterSheet::newProject(u"Garden"_s, {u"s1"_s}));
    QTRY_VERIFY(rig.byName(u"nameField"_s));
    QPointer<QQuickItem> field = rig.byName(u"nameField"_s);
    QCOMPARE(field->property("text").toString(), u"Garden"_s);
    rig.app.router.setSheet(RouterSheet::newProject(std::nullopt, {}));
    QTRY_VERIFY(!field);
    QTRY_VERIFY(rig.byName(u"nameField"_s));
    QCOMPARE(rig.byName(u"nameField"_s)->property("text").toString(), QString());
    QTRY_VERIFY(rig.focusInside(u"sheet-newProject"_s));

    rig.app.router.setSheet(RouterSheet::invite(u"first"_s));
    QTRY_VERIFY(rig.byName(u"inviteSheet"_s));
    QPointer<QQuickItem> invite = rig.byName(u"inviteSheet"_s);
    rig.app.router.setSheet(RouterSheet::invite(u"second"_s));
    QTRY_VERIFY(!invite);
    QTRY_VERIFY(rig.byName(u"inviteSheet"_s));
    QTRY_VERIFY(rig.focusInside(u"sheet-invite"_s));
}

// A click beside a sheet that holds picks or typed text keeps it; beside
// one that holds nothing, it closes it.
void TestAppWindow::clickBesideASheet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("kept");
    QTest::newRow("new project, nothing typed") << u"newProject"_s << QString() << false;
    QTest::newRow("new project, a name typed") << u"newProject"_s << u"Garden"_s << true;
    QTest::newRow("add saves, a search typed") << u"addSaves"_s << u"lamp"_s << true;
    QTest::newRow("add saves, nothing typed") << u"addSaves"_s << QString() << false;
    QTest::newRow("notifications") << u"notifications"_s << QString() << false;
}

void TestAppWindow::clickBesideASheet()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, kept);
    if (m_shots.dark())
        QSKIP("the same in dark");
    Rig rig;
    QQuickWindow *window = rig.activeWith({fixtures::project(u"p1"_s, u"Hallway"_s)}, {fixtures::save(u"s1"_s)});
    QVERIFY2(window, qPrintable(rig.notReady));
    rig.app.router.setSheet(sheetOf(kind));
    QTRY_VERIFY(rig.focusInside(u"sheet-"_s + kind));
    if (!typed.isEmpty()) {
        QQuickItem *field = rig.byName(kind == u"addSaves"_s ? u"searchField"_s : u"nameField"_s);
        QVERIFY(field);
        field->forceActiveFocus();
        for (const QChar c : typed)
            QTest::keyClick(window, c.toLatin1());
        QTRY_COMPARE(field->property("text").toString(), typed);
    }
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, window->height() - 20));
    if (kept) {
        QVERIFY(rig.app.router.sheet());
    } else {
        QTRY_VERIFY(!rig.app.router.sheet());
    }
}

QTEST_MAIN(TestAppWindow)
#include "tst_app_mainwindow_window.moc"
