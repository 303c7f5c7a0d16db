// Celebrations against lurra-standin, in the main window: answering a digest
// pick "yes" through the app's actions (as a digest card does) fires a save
// burst at the card's point that leaves after its 2 seconds; a second week in
// a row reaches a streak milestone, whose card comes and goes after its
// 3.2 s. Time moves on a manual clock.
#include "ManualClock.h"
#include "QuickItems.h"
#include "RunTask.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/window/qml/MainShellModel.h"
#include "design/Appearance.h"
#include "design/LurraFonts.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_WindowPlugin)

using namespace Qt::StringLiterals;

namespace {

// A signed-in application against a fresh stand-in with two link saves.
struct Fixture
{
    Fixture()
    {
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(u"cache"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
        services = std::make_unique<LurraServices>(
            Config::fromInfo(QJsonObject{{u"LurraAPIOrigin"_s, standIn.origin().toString()}}));
        account = standIn.signIn(u"ada@example.org"_s, services->deviceId);
        run(services->session->signedIn(account));
        for (const QString &url : {u"https://example.com/walnut-table"_s, u"https://example.com/oak-shelf"_s}) {
            saveIds.append(
                standin::captureLink(http, account, url).value(u"save"_s).toObject().value(u"id"_s).toString());
        }
        http.post(u"_standin/clock"_s, {{u"advanceSeconds"_s, 120}});

        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        run(model->start());
        run(model->refresh());
        toaster = std::make_unique<Toaster>(clock, announcer);
        party = std::make_unique<Party>(clock, announcer);
        actions = std::make_unique<AppActions>(*model, router, *toaster, *party, AppActions::Environment{});
        shell = std::make_unique<MainShellModel>(
            MainShellModel::Parts{*model, router, *toaster, *party, *actions, announcer, clock, [] {}});
    }

    std::optional<Save> save(int i) { return run(model->store().loadSave(saveIds.at(i))); }

    QTemporaryDir home;
    standin::Process standIn;
    standin::Http http{standIn.origin()};
    std::unique_ptr<LurraServices> services;
    AuthResponse account;
    QStringList saveIds;
    ManualClock clock;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
    std::unique_ptr<MainShellModel> shell;
};

} // namespace

class TestWindowStandIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    QQuickItem *item(const QString &name)
    {
        for (QQuickItem *i : allItems(window->contentItem())) {
            if (i->objectName() == name && i->isVisible())
                return i;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        LurraFonts::registerFonts();
        Appearance::instance()->setReduceMotionOverride(false);
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QVERIFY(f->save(0) && f->save(1));

        engine = std::make_unique<QQmlEngine>();
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(engine.get());
        component.setData("import Lurra.Window\nMainShell {}", QUrl(u"qrc:/window-standin.qml"_s));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(f->shell.get())}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParent(window.get());
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(1100, 760));
        window->resize(1100, 760);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanupTestCase()
    {
        window.reset();
        engine.reset();
        f.reset();
    }

    void answeringAPickFiresABurst()
    {
        f->actions->answer(*f->save(0), u"yes"_s, QPointF(520, 400));
        QTRY_VERIFY(item(u"saveParty"_s));
        QVERIFY(item(u"saveConfetti"_s));
        // The mascot pops out 60 above the point.
        QQuickItem *mascot = item(u"saveMascot"_s);
        QVERIFY(mascot);
        auto centre = [&] { return mascot->mapToScene(QPointF(mascot->width() / 2, mascot->height() / 2)); };
        QCOMPARE(centre().x(), 520.0);
        QTRY_COMPARE(centre().y(), 340.0);
        // The outcome reached the service; no milestone on a first week.
        QTRY_COMPARE(f->http.get(u"v1/saves/"_s + f->saveIds.at(0), f->account.accessToken)
                         .object()
                         .value(u"outcome"_s)
                         .toString(),
                     u"yes"_s);
        f->clock.advance(1.99);
        QVERIFY(item(u"saveParty"_s));
        f->clock.advance(0.02);
        QTRY_VERIFY(!item(u"saveParty"_s));
        QVERIFY(!item(u"saveConfetti"_s));
        f->clock.advance(2);
        QVERIFY(!item(u"milestoneParty"_s));
    }

    void aSecondWeekIsAMilestone()
    {
        f->http.post(u"_standin/clock"_s, {{u"advanceSeconds"_s, 7 * 24 * 3600}});
        f->actions->answer(*f->save(1), u"yes"_s, std::nullopt);
        QTRY_VERIFY(item(u"saveParty"_s));
        QVERIFY(!item(u"milestoneParty"_s));
        // The milestone comes a moment after the answer is recorded (its
        // delay is the app core's to keep): time moves on until it does.
        const auto milestoneFired = [this] {
            const auto &bursts = f->party->bursts();
            return std::any_of(bursts.begin(), bursts.end(), [](const PartyBurst &b) { return b.isMilestone(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT((f->clock.advance(0.01), milestoneFired()), 20000);
        QTRY_VERIFY(item(u"milestoneParty"_s));
        f->clock.advance(1);
        QVERIFY(item(u"milestoneCard"_s));
        QQuickItem *title = item(u"milestoneTitle"_s);
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), u"2-week streak!"_s);
        f->clock.advance(2.1);
        QVERIFY(item(u"milestoneParty"_s));
        f->clock.advance(0.15);
        QTRY_VERIFY(!item(u"milestoneParty"_s));
        QVERIFY(!item(u"milestoneCard"_s));
    }
};

QTEST_MAIN(TestWindowStandIn)
#include "tst_app_window_standin.moc"
