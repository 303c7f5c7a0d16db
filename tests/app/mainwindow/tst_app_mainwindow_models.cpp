// The main window's models: the menus with their key sequences as read on
// this desktop, the commands they run, and the home view's face.
#include "AppRig.h"
#include "DelegateRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"
#include "app/mainwindow/qml/HomeModel.h"
#include "app/mainwindow/qml/MenuModel.h"
#include "app/tray/TrayMenu.h"

#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

namespace {

using Rig = DelegateRig;

// One line per item, title then keys with a space between, so an item without keys keeps its
// trailing space ("Profile "). A separator is told by its empty command, not by its title, and
// becomes a lone dash.
QStringList titles(const QList<MenuModel::Item> &items)
{
    QStringList out;
    for (const auto &item : items)
        out << (item.command.isEmpty() ? QStringLiteral("—") : item.title + QLatin1Char(' ') + item.sequence);
    return out;
}

} // namespace

class TestAppModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuBar();
    void shortcutText_data();
    void shortcutText();
    void everyCommandRuns();
    void faceOf_data();
    void faceOf();
    void homeFollowsTheModel();
};

void TestAppModels::menuBar()
{
    const auto menus = MenuModel::menuBar(false);
    QStringList names;
    for (const auto &menu : menus)
        names << menu.title;
    // QCOMPARE leaves the test on a mismatch, so the indexes 0 to 3 below are reached only when
    // all four menus are there.
    QCOMPARE(names, (QStringList{"File", "View", "Go", "Window"}));
    QCOMPARE(titles(menus[0].items),
             (QStringList{"Save a Link or Picture… Ctrl+N", "New Project… Ctrl+Shift+N", "—", "Settings… Ctrl+,", "—",
                          "Quit Lurra Ctrl+Q"}));
    QCOMPARE(titles(menus[1].items), QStringList{"Toggle Sidebar Ctrl+Meta+S"});
    QCOMPARE(titles(menus[2].items),
             (QStringList{"Library Ctrl+1", "Projects Ctrl+2", "Digest Ctrl+3", "Search Ctrl+F", "Profile ", "—",
                          "Refresh Ctrl+R"}));
    QCOMPARE(titles(menus[3].items), QStringList{"Lurra Ctrl+0"});
    // Without an updater there is no item for it; with one it follows Settings.
    QCOMPARE(titles(MenuModel::menuBar(true)[0].items)[4], QStringLiteral("Check for Updates… "));

    // Every shortcut is unique, and every item of the tray's menu is a menu
    // command with its title and keys.
    QSet<QString> sequences;
    QHash<QString, QString> commands; // command → "title keys"
    for (const auto &menu : menus) {
        for (const auto &item : menu.items) {
            // Separators and items such as Profile have no keys, so the empty sequence may repeat;
            // only real ones must be unique.
            QVERIFY2(item.sequence.isEmpty() || !sequences.contains(item.sequence), qPrintable(item.sequence));
            sequences.insert(item.sequence);
            // Separators all land under the empty command and overwrite one another; the tray loop
            // below skips that key.
            commands.insert(item.command, item.title + QLatin1Char(' ') + item.sequence);
        }
    }
    for (const auto &item : traymenu::items()) {
        if (item.command.isEmpty())
            continue;
        // Checked before the comparison because value() gives an empty string for a missing key;
        // this way the failure names the command.
        QVERIFY2(commands.contains(item.command), qPrintable(item.command));
        QCOMPARE(item.title + QLatin1Char(' ') + item.sequence, commands.value(item.command));
    }
}

void TestAppModels::shortcutText_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("text");
    QTest::newRow("command") << "Ctrl+N"
                             << "Ctrl+N";
    QTest::newRow("shift-command") << "Ctrl+Shift+N"
                                   << "Ctrl+Shift+N";
    // Meta is written Super, and the order of the input does not matter: "Meta+Ctrl+S" has to come
    // out with Ctrl first.
    QTest::newRow("control-command: Super after Ctrl") << "Meta+Ctrl+S"
                                                       << "Ctrl+Super+S";
    // The fixed order is Ctrl, Alt, Super, Shift, then the key, whatever order the sequence lists
    // them in.
    QTest::newRow("every modifier in order") << "Shift+Meta+Alt+Ctrl+K"
                                             << "Ctrl+Alt+Super+Shift+K";
    QTest::newRow("comma") << "Ctrl+,"
                           << "Ctrl+,";
    QTest::newRow("none") << ""
                          << "";
}

void TestAppModels::shortcutText()
{
    QFETCH(QString, sequence);
    QFETCH(QString, text);
    QCOMPARE(MenuModel::shortcutText(sequence), text);
}

void TestAppModels::everyCommandRuns()
{
    Rig rig;
    // The stored session and the answer to the refresh are in place before launch, which reads
    // them to come up signed in.
    rig.app.tokens->session = AppRig::session(fixtures::me().user.id);
    rig.app.answerRefresh(fixtures::me());
    run(rig.delegate->launch(false));
    MenuModel menu(*rig.delegate);

    // Library comes a second time just before settings: settings also ends on the profile tab, so
    // starting from profile it would pass without switching anything.
    const QList<QPair<QString, RouterTab>> tabs{{"library", RouterTab::library}, {"projects", RouterTab::projects},
                                                {"digest", RouterTab::digest},   {"search", RouterTab::search},
                                                {"profile", RouterTab::profile}, {"library", RouterTab::library},
                                                {"settings", RouterTab::profile}};
    for (const auto &[command, tab] : tabs) {
        // Hidden before each command, so the visibility check below shows that the command itself
        // brought the window back.
        rig.delegate->mainWindow()->hide();
        QVERIFY(menu.trigger(command));
        QCOMPARE(rig.app.router.tab(), tab);
        QVERIFY(rig.delegate->mainWindow()->isVisible());
    }
    QVERIFY(menu.trigger(QStringLiteral("quickCapture")));
    // The whole list is compared: one capture, carrying no drop, and none caused by the tab
    // commands before it.
    QCOMPARE(rig.captures, QList<std::optional<Drop>>{std::nullopt});
    QVERIFY(menu.trigger(QStringLiteral("newProject")));
    QCOMPARE(rig.app.router.sheet()->kind(), RouterSheet::Kind::newProject);
    QVERIFY(menu.trigger(QStringLiteral("toggleSidebar")));
    QVERIFY(rig.app.services->defaults().value(QStringLiteral("sidebarCollapsed")).toBool());
    // Counted here because earlier steps may already have refreshed; only the rise by one matters,
    // and it may arrive after trigger() has returned.
    const int refreshes = rig.app.refreshes();
    QVERIFY(menu.trigger(QStringLiteral("refresh")));
    QTRY_COMPARE(rig.app.refreshes(), refreshes + 1);
    rig.delegate->mainWindow()->hide();
    QVERIFY(menu.trigger(QStringLiteral("showMainWindow")));
    QVERIFY(rig.delegate->mainWindow()->isVisible());
    // Has to be set before the call that warns. It also makes the warning required: Qt Test fails
    // the function if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unknown menu command")));
    QVERIFY(!menu.trigger(QStringLiteral("rm -rf")));
}

void TestAppModels::faceOf_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<HomeModel::Face>("face");
    // Until the session has been read the face stays blank, so the signed-out face is not expected
    // yet.
    QTest::newRow("reading the session") << false << false << HomeModel::Face::Blank;
    QTest::newRow("signed out") << true << false << HomeModel::Face::SignedOut;
    QTest::newRow("signed in") << true << true << HomeModel::Face::SignedIn;
}

void TestAppModels::faceOf()
{
    QFETCH(bool, loaded);
    QFETCH(bool, signedIn);
    QFETCH(HomeModel::Face, face);
    QCOMPARE(HomeModel::faceOf(loaded, signedIn), face);
}

void TestAppModels::homeFollowsTheModel()
{
    Rig rig;
    // Made before launch, so the model starts blank and has to follow the sign-in through its
    // signals.
    HomeModel home(*rig.delegate);
    QSignalSpy faces(&home, &HomeModel::faceChanged);
    QSignalSpy sidebar(&home, &HomeModel::sidebarCollapsedChanged);
    QCOMPARE(home.face(), HomeModel::Face::Blank);
    rig.app.tokens->session = AppRig::session(fixtures::me().user.id);
    rig.app.answerRefresh(fixtures::me());
    run(rig.delegate->launch(false));
    QCOMPARE(home.face(), HomeModel::Face::SignedIn);
    // At least one, since the number of changes on the way to the signed-in face is not fixed
    // here.
    QVERIFY(faces.size() >= 1);
    QCOMPARE(home.email(), fixtures::me().user.email);

    QVERIFY(!home.sidebarCollapsed());
    rig.delegate->toggleSidebar();
    QCOMPARE(sidebar.size(), 1);
    QVERIFY(home.sidebarCollapsed());
    // Another key written to the same settings must not be reported as a sidebar change: the count
    // stays at 1.
    rig.app.services->defaults().setValue(QStringLiteral("unrelated"), 1);
    QCOMPARE(sidebar.size(), 1);

    run(rig.app.model->signOut());
    QCOMPARE(home.face(), HomeModel::Face::SignedOut);
}

// The commands show and hide a real window, which needs the GUI application object this macro
// creates.
QTEST_MAIN(TestAppModels)
#include "tst_app_mainwindow_models.moc"
