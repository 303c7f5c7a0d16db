// The main window on a real X server, light and dark: the page colour alone
// while the session is read, then the sign-in face or the signed-in face;
// the menu bar with its key sequences; the window shortcuts; the question
// before an e-mail link switches accounts; links and pictures dropped on the
// window. PNGs go to screenshots/app.
#include "AppRig.h"
#include "DelegateRig.h"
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
        auto *bar = shown->property("menuBar").value<QQuickItem *>();
        QQuickItem *title = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, title), Q_ARG(int, 0));
        return title;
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
    void shortcuts();
    void closedDetailsAnswerNoKey();
    void switchAccountQuestion();
    void welcomeSheet();
    void projectDateSheet();
    void settingsSheets_data();
    void settingsSheets();
    void dropsOnTheWindow();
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

    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE(rig.app.router.inspected(), QString());
    QTest::qWait(50);
    const qsizetype calls = rig.app.api->calls().size();
    const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_D),
                                   QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Backspace)};
    for (const QKeySequence &key : keys)
        QTest::keySequence(window, key);
    QTest::qWait(50);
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

QTEST_MAIN(TestAppWindow)
#include "tst_app_mainwindow_window.moc"
