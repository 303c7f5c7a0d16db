// What the views read of the app core's objects through QML.
#include "AppRig.h"
#include "ManualClock.h"
#include "app/core/Announcer.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/qml/AppModelSingleton.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Pulls in the static plugin class of the Lurra.Core module, so the linker keeps it and the inline
// QML below can resolve its import.
Q_IMPORT_QML_PLUGIN(Lurra_CorePlugin)

class TestCoreQuick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function. The pattern matches any text, so a single warning fails the
    // test, including a QML binding error or the one that create() prints.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void alertSpeaksEveryAnnouncement();
    void viewsReadRouterAndParty();
    void viewsReadTheAppModel();

private:
    std::unique_ptr<QObject> create(const QByteArray &qml, const QVariantMap &properties);
    QQmlEngine m_engine;
};

// Builds an object from inline QML on the engine the tests share. The properties are set during
// creation, so bindings that read them find the C++ objects on first evaluation. The caller owns
// the result, which outlives the local component.
std::unique_ptr<QObject> TestCoreQuick::create(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(&m_engine);
    // No file is written here. The URL gives the source a name in error messages and a base for
    // relative ones.
    component.setData(qml, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("corequick.qml"))));
    std::unique_ptr<QObject> root(component.createWithInitialProperties(properties));
    // A null root means the QML did not compile or could not be created. The warning puts the
    // reason in the test output, and the caller still has to check the pointer.
    if (!root)
        qWarning().noquote() << component.errorString();
    return root;
}

void TestCoreQuick::alertSpeaksEveryAnnouncement()
{
    Announcer announcer;
    // The changes counter skips an empty name, so clearing the name between two messages is not
    // counted as speech.
    auto root = create(R"(
        import QtQuick
        import Lurra.Core
        AnnouncerAlert {
            property int changes: 0
            readonly property string spoken: Accessible.name
            readonly property int role: Accessible.role
            Accessible.onNameChanged: if (Accessible.name !== "") changes++
        }
    )",
                       {{"announcer", QVariant::fromValue(&announcer)}});
    QVERIFY(root);
    QCOMPARE(root->property("role").toInt(), int(QAccessible::AlertMessage));
    QCOMPARE(root->property("spoken").toString(), QString());

    announcer.post(QStringLiteral("Deleted"));
    QCOMPARE(root->property("spoken").toString(), QStringLiteral("Deleted"));
    QCOMPARE(root->property("changes").toInt(), 1);

    // The same words again must raise the counter from 1 to 2. Assigning an equal string to a
    // property would normally notify nobody, and the repeat would go unspoken.
    announcer.post(QStringLiteral("Deleted"));
    QCOMPARE(root->property("spoken").toString(), QStringLiteral("Deleted"));
    QCOMPARE(root->property("changes").toInt(), 2);

    announcer.post(QStringLiteral("4-week streak! A month of saves put to use."));
    QCOMPARE(root->property("spoken").toString(), QStringLiteral("4-week streak! A month of saves put to use."));
    QCOMPARE(root->property("changes").toInt(), 3);
}

void TestCoreQuick::viewsReadRouterAndParty()
{
    Router router;
    ManualClock clock;
    Announcer announcer;
    Party party(clock, announcer);
    // Sheet and confirm can be null, so each binding tests the object before reading a field. The
    // fallbacks "none" and -1 show that nothing is set.
    auto root = create(R"(
        import QtQml
        QtObject {
            property QtObject router
            property QtObject party
            readonly property string tab: router.tab
            readonly property string sheetId: router.sheet ? router.sheet.id : "none"
            readonly property bool guide: router.sheet ? router.sheet.guide : false
            readonly property string confirmTitle: router.confirm ? router.confirm.title : "none"
            readonly property int bursts: party.bursts.length
            readonly property int firstMilestone: party.bursts.length ? party.bursts[0].milestone : -1
            function dismiss() { router.sheet = null; router.confirm = null }
            function search() { router.go("search") }
        }
    )",
                       {{"router", QVariant::fromValue(&router)}, {"party", QVariant::fromValue(&party)}});
    QVERIFY(root);
    QCOMPARE(root->property("sheetId").toString(), QStringLiteral("none"));

    router.setSheet(RouterSheet::welcome(true));
    router.setConfirm(RouterConfirm::leaveProject("p1", "New flat"));
    QCOMPARE(root->property("sheetId").toString(), QStringLiteral("welcome"));
    QCOMPARE(root->property("guide").toBool(), true);
    QCOMPARE(root->property("confirmTitle").toString(), QStringLiteral("Leave New flat?"));

    // The function assigns null from JavaScript, which has to arrive in C++ as an empty optional
    // for both properties.
    QMetaObject::invokeMethod(root.get(), "dismiss");
    QVERIFY(!router.sheet());
    QVERIFY(!router.confirm());
    QCOMPARE(root->property("sheetId").toString(), QStringLiteral("none"));

    // Passes the tab as a string from QML, and must have the same effect as the enum call: search
    // is selected and the focus counter goes from 0 to 1.
    QMetaObject::invokeMethod(root.get(), "search");
    QCOMPARE(router.tab(), Router::Tab::search);
    QCOMPARE(router.searchFocus(), 1);
    QCOMPARE(root->property("tab").toString(), QStringLiteral("search"));

    party.fire(Party::Burst::make(std::nullopt, 12), Party::milestoneLifetime);
    QCOMPARE(root->property("bursts").toInt(), 1);
    QCOMPARE(root->property("firstMilestone").toInt(), 12);
    // Advancing by the exact lifetime is enough to remove the burst, and the binding has followed
    // by the next line without an event loop.
    clock.advance(Party::milestoneLifetime);
    QCOMPARE(root->property("bursts").toInt(), 0);
}

void TestCoreQuick::viewsReadTheAppModel()
{
    AppRig rig;
    // The QML below reaches the model by its singleton name and not through an initial property,
    // so the instance is set before the component is created.
    AppModelSingleton::setInstance(rig.model.get());
    // Locals are destroyed in reverse order, so this engine goes before rig. The shared m_engine
    // would outlive the model.
    QQmlEngine engine; // gone before the model
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Lurra.Core
        QtObject {
            readonly property bool loaded: AppModel.loaded
            readonly property bool signedIn: AppModel.isSignedIn
            readonly property int waiting: AppModel.waiting
            readonly property string notice: AppModel.notice
        }
    )",
                      QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("appmodel.qml"))));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("loaded").toBool(), false);
    QCOMPARE(root->property("signedIn").toBool(), false);

    rig.startSignedIn();
    QCOMPARE(root->property("loaded").toBool(), true);
    QCOMPARE(root->property("signedIn").toBool(), true);
    rig.model->setNotice(QStringLiteral("That sign-in link has expired. Ask for a new code."));
    QCOMPARE(root->property("notice").toString(), QStringLiteral("That sign-in link has expired. Ask for a new code."));
    // Runs the event loop until two sleeps are waiting on the rig's clock, so the teardown below
    // starts from a settled state.
    QTRY_COMPARE(rig.clock.pending(), 2);

    root.reset();
    // The rig holds the model, so exposing it to QML must not hand it to the JavaScript engine,
    // whose garbage collector could otherwise delete it.
    QCOMPARE(QJSEngine::objectOwnership(rig.model.get()), QJSEngine::CppOwnership);
}

// Qt Quick needs a GUI application object, which the guiless main of the other tests does not
// create.
QTEST_MAIN(TestCoreQuick)
#include "tst_app_core_quick.moc"
