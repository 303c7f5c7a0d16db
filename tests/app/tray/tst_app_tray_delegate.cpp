// The application delegate's tray: made at launch when there is an engine to
// draw the popover, shown and hidden by "showInMenuBar" at once, its buttons
// reaching the delegate's commands; and no updater without an update key.
#include "AppRig.h"
#include "DelegateRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"
#include "app/preferences/TrayIconPreference.h"
#include "app/tray/qml/MenuBarModel.h"
#include "app/tray/qml/StatusItemController.h"

#include <QQmlEngine>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Launches a real AppDelegate on test services and checks that its tray item follows the stored
// preference and passes its commands on. The Rig adjusts the delegate's environment before
// construction, and the engine it is given decides whether a tray is made at all. Preferences and
// the session go in before launch(), which reads them; later preference changes must take effect
// at once.
struct Rig : DelegateRig
{
    explicit Rig(QQmlEngine *engine)
        : DelegateRig([engine](AppDelegate::Environment &env) {
            env.webDomain.reset();
            env.trayEngine = engine;
            env.info = QJsonObject{{u"LurraUpdatePublicKey"_s, u""_s}};
        })
    { }
};

} // namespace

class TestTrayDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A missing value means shown. A Boolean counts in its own form or as the text "true" or
    // "false".
    void shownFrom_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("unset") << QVariant() << true;
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        // What a Boolean reads back as from the preferences file.
        QTest::newRow("false, read back") << QVariant(u"false"_s) << false;
        QTest::newRow("true, read back") << QVariant(u"true"_s) << true;
        // A plain conversion of 0 to a Boolean would give false and hide the icon; a value of
        // another type has to count as unset instead.
        QTest::newRow("a number") << QVariant(0) << true;
    }
    void shownFrom()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, shown);
        QCOMPARE(trayicon::shownFrom(stored), shown);
    }

    void noEngineNoTray()
    {
        Rig rig(nullptr);
        run(rig.delegate->launch(false));
        QVERIFY(!rig.delegate->statusItem());
        QVERIFY(!rig.delegate->updates().controller());
    }

    void trayFollowsPreference()
    {
        // Declared before the rig, which keeps a pointer to it, so that it is destroyed after the
        // rig.
        QQmlEngine engine;
        Rig rig(&engine);
        Defaults &defaults = rig.app.services->defaults();
        defaults.setValue(QLatin1String(trayicon::defaultsKey), false);
        // The session and the refresh answer must be in place before launch, so that it finds this
        // user signed in.
        rig.app.tokens->session = AppRig::session(fixtures::me().user.id);
        rig.app.answerRefresh(fixtures::me());
        run(rig.delegate->launch(false));
        StatusItemController *tray = rig.delegate->statusItem();
        // The item exists although the preference is off: false hides it but does not stop it from
        // being made.
        QVERIFY(tray);
        QVERIFY(!tray->isShown());
        defaults.setValue(QLatin1String(trayicon::defaultsKey), true);
        QVERIFY(tray->isShown());
        // Removing the value goes back to the default, which is shown.
        defaults.remove(QLatin1String(trayicon::defaultsKey));
        QVERIFY(tray->isShown());
        defaults.setValue(QLatin1String(trayicon::defaultsKey), false);
        QVERIFY(!tray->isShown());
        // Still the same object after all the changes, so hiding and showing never replaced it and
        // the pointer stays valid.
        QCOMPARE(rig.delegate->statusItem(), tray);

        // The popover's buttons and the menu reach the delegate.
        rig.delegate->mainWindow()->hide();
        // The window was hidden just before, so its being visible now can be put down to this
        // call.
        tray->view().openMain();
        QVERIFY(rig.delegate->mainWindow() && rig.delegate->mainWindow()->isVisible());
        rig.delegate->mainWindow()->hide();
        QVERIFY(tray->trigger(u"settings"_s));
        QVERIFY(rig.delegate->mainWindow()->isVisible());
        QCOMPARE(rig.app.router.tab(), RouterTab::profile);
        tray->view().capture();
        QVERIFY(tray->trigger(u"quickCapture"_s));
        // One capture from the popover and one from the menu, both without a drop to start from.
        QCOMPARE(rig.captures, (QList<std::optional<Drop>>{std::nullopt, std::nullopt}));
        // Has to come before the call that warns. It also makes the test fail if the warning is
        // not given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"Unknown tray command"_s));
        QVERIFY(!tray->trigger(u"rm -rf"_s));
    }
};

// The delegate opens a real main window, so this test needs a GUI application, unlike one that
// drives a model alone.
QTEST_MAIN(TestTrayDelegate)
#include "tst_app_tray_delegate.moc"
