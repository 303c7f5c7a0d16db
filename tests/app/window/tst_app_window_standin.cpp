// Celebrations against lurra-standin, in the main window: answering a digest
// pick "yes" through the app's actions (as a digest card does) fires a save
// burst at the card's point that leaves after its 2 seconds; a second week in
// a row reaches a streak milestone, whose card comes and goes after its
// 3.2 s. Time moves on a manual clock.
#include "ManualClock.h"
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "StandInApp.h"

#include "app/window/qml/MainShellModel.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_WindowPlugin)

using namespace Qt::StringLiterals;

namespace {

// A signed-in application against a fresh stand-in with two link saves.
struct Fixture : standin::AppFixture
{
    Fixture()
        : AppFixture(standin::Database::inMemory, {}, Time::manual)
    {
        const AuthResponse &account = app.keepSession(u"ada@example.org"_s);
        for (const QString &url : {u"https://example.com/walnut-table"_s, u"https://example.com/oak-shelf"_s})
            saveIds.append(standin::saveLink(http, account, url));
        http.advanceClock(120);
        app.startLoaded();
        shell = std::make_unique<MainShellModel>(MainShellModel::Parts{*app.model, app.router, *app.toaster, *app.party,
                                                                       *app.actions, app.announcer, clock, [] {}});
    }

    std::optional<Save> save(int i) { return run(app.model->store().loadSave(saveIds.at(i))); }

    QStringList saveIds;
    std::unique_ptr<MainShellModel> shell;
};

} // namespace

class TestWindowStandIn : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"window"_s};
    std::unique_ptr<Fixture> f;

    QQuickItem *item(const QString &name) const { return m_shots.item(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start(false)); // the bursts move
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QVERIFY(f->save(0) && f->save(1));
        QVERIFY(m_shots.show("import Lurra.Window\nMainShell {}", {{u"model"_s, QVariant::fromValue(f->shell.get())}},
                             QSize(1100, 760)));
    }

    void cleanupTestCase()
    {
        m_shots.close();
        f.reset();
    }

    void answeringAPickFiresABurst()
    {
        f->app.actions->answer(*f->save(0), u"yes"_s, QPointF(520, 400));
        QTRY_VERIFY(item(u"saveParty"_s));
        QVERIFY(item(u"saveConfetti"_s));
        // The mascot pops out 60 above the point.
        QQuickItem *mascot = item(u"saveMascot"_s);
        QVERIFY(mascot);
        auto centre = [&] { return mascot->mapToScene(QPointF(mascot->width() / 2, mascot->height() / 2)); };
        QCOMPARE(centre().x(), 520.0);
        QTRY_COMPARE(centre().y(), 340.0);
        // The outcome reached the service; no milestone on a first week.
        QTRY_COMPARE(f->http.get(u"v1/saves/"_s + f->saveIds.at(0), f->app.account.accessToken)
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
        f->http.advanceClock(7 * 24 * 3600);
        f->app.actions->answer(*f->save(1), u"yes"_s, std::nullopt);
        QTRY_VERIFY(item(u"saveParty"_s));
        QVERIFY(!item(u"milestoneParty"_s));
        // The milestone comes a moment after the answer is recorded (its
        // delay is the app core's to keep): time moves on until it does.
        const auto milestoneFired = [this] {
            const auto &bursts = f->app.party->bursts();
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
