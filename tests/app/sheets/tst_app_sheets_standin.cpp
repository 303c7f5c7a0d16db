// The project date sheet against lurra-standin, in a window: Return sets the
// day the picker opens on, "Clear date" clears it, Escape changes nothing;
// each answer closes the sheet. The add-saves sheet moves 250 of 450 saves
// in two calls, lands in All by itself, and closes when its project goes.
#include "QuickItems.h"
#include "RunTask.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/ProjectDateModel.h"
#include "design/Appearance.h"
#include "design/LurraFonts.h"
#include "ui/Dates.h"

#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)
Q_IMPORT_QML_PLUGIN(Lurra_WindowPlugin)

using namespace Qt::StringLiterals;

namespace {

// A signed-in application against a fresh stand-in with one project, no date.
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
        projectId
            = http.post(u"v1/projects"_s, {{u"name"_s, u"Hallway"_s}, {u"tone"_s, u"sage"_s}}, account.accessToken)
                  .value(u"id"_s)
                  .toString();
        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        run(model->start());
        run(model->refresh());
        toaster = std::make_unique<Toaster>(ContinuousClock::system(), announcer);
        party = std::make_unique<Party>(ContinuousClock::system(), announcer);
        actions = std::make_unique<AppActions>(*model, router, *toaster, *party);
    }

    // The project as the service has it now.
    QJsonObject served() { return http.get(u"v1/projects/"_s + projectId, account.accessToken).object(); }
    QJsonValue servedDueAt()
    {
        const QJsonObject answer = served();
        return answer.contains(u"project"_s) ? answer.value(u"project"_s).toObject().value(u"dueAt"_s)
                                             : answer.value(u"dueAt"_s);
    }

    QTemporaryDir home;
    standin::Process standIn;
    standin::Http http{standIn.origin()};
    std::unique_ptr<LurraServices> services;
    AuthResponse account;
    QString projectId;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
};

} // namespace

class TestSheetsStandIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<ProjectDateModel> sheet;
    std::unique_ptr<AddSavesModel> adding;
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
    QPoint centreOf(QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }

    // The date sheet of the project, shown with the keyboard focus.
    void open()
    {
        close();
        f->router.setSheet(RouterSheet::projectDate(f->projectId));
        sheet = std::make_unique<ProjectDateModel>(ProjectDateModel::Parts{*f->model, f->router, *f->actions},
                                                   f->projectId);
        show("import Lurra.Sheets\nProjectDateSheet {}", sheet.get());
    }
    // The add-saves sheet of the project, shown with the keyboard focus.
    void openAddSaves()
    {
        close();
        f->router.setSheet(RouterSheet::addSaves(f->projectId));
        adding = std::make_unique<AddSavesModel>(
            AddSavesModel::Parts{*f->model, f->router, *f->toaster, ContinuousClock::system()}, f->projectId);
        show("import Lurra.Sheets\nAddSavesSheet {}", adding.get());
    }
    void show(const QByteArray &qml, QObject *model)
    {
        engine = std::make_unique<QQmlEngine>();
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(engine.get());
        component.setData(qml, QUrl(u"qrc:/sheet-standin.qml"_s));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(model)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParent(window.get());
        root->setParentItem(window->contentItem());
        window->resize(int(root->width()), int(root->height()));
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        root->forceActiveFocus();
    }
    void close()
    {
        window.reset();
        engine.reset();
        sheet.reset();
        adding.reset();
    }

private Q_SLOTS:
    void initTestCase()
    {
        LurraFonts::registerFonts();
        Appearance::instance()->setReduceMotionOverride(true);
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QVERIFY(!f->projectId.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(f->model->store().project(f->projectId), 10000);
    }
    void cleanupTestCase()
    {
        close();
        f.reset();
    }

    void escapeChangesNothing()
    {
        open();
        QCOMPARE(sheet->picker()->secondLabel(), u"Cancel"_s);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!f->router.sheet());
        QTest::qWait(200);
        QVERIFY(f->servedDueAt().isNull() || f->servedDueAt().isUndefined());
    }

    void returnSetsTheDay()
    {
        open();
        const QString day = sheet->picker()->chosenDay();
        QCOMPARE(day, Dates::quickDays(QDateTime::currentDateTime(), Dates::calendar()).first().ymd);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(!f->router.sheet());
        QTRY_VERIFY_WITH_TIMEOUT(f->servedDueAt().isString(), 10000);
        const QDateTime due = QDateTime::fromString(f->servedDueAt().toString(), Qt::ISODateWithMs);
        QCOMPARE(due, *Dates::date(day, Dates::calendar()));
        QTRY_COMPARE_WITH_TIMEOUT(
            f->toaster->message(),
            u"Date set to "_s + Dates::shortDay(day, QDateTime::currentDateTime(), Dates::calendar()), 10000);
    }

    void clearDateClears()
    {
        QTRY_VERIFY_WITH_TIMEOUT(f->model->store().project(f->projectId)->dueAt, 10000);
        open();
        QCOMPARE(sheet->picker()->secondLabel(), u"Clear date"_s);
        QQuickItem *clear = item(u"secondButton"_s);
        QVERIFY(clear);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(clear));
        QVERIFY(!f->router.sheet());
        QTRY_VERIFY_WITH_TIMEOUT(f->servedDueAt().isNull() || f->servedDueAt().isUndefined(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->toaster->message(), u"Date cleared"_s, 10000);
        QTRY_VERIFY(!f->model->store().project(f->projectId)->dueAt);
    }

    // 450 saves, all in another project: nothing is unsorted, so the sheet
    // shows All by itself; 250 picks move in two calls and the toast counts
    // what the service moved.
    void addSavesMovesInBatches()
    {
        const QString den
            = f->http.post(u"v1/projects"_s, {{u"name"_s, u"Den"_s}, {u"tone"_s, u"clay"_s}}, f->account.accessToken)
                  .value(u"id"_s)
                  .toString();
        for (int i = 0; i < 450; ++i)
            standin::captureLink(f->http, f->account, u"https://example.com/pick/"_s + QString::number(i),
                                 {{u"projectId"_s, den}});
        run(f->model->store().loadProjects(true));
        openAddSaves();
        QTRY_COMPARE_WITH_TIMEOUT(adding->scope(), 1, 10000);
        QVERIFY(!adding->chosen());
        QTRY_COMPARE_WITH_TIMEOUT(adding->candidates().size(), 450, 20000);
        const QList<Save> saves = adding->candidateSaves();
        for (int i = 0; i < 250; ++i)
            adding->toggle(saves.at(i).id);
        QCOMPARE(adding->moveNote(), u"250 saves will move from Den"_s);
        QCOMPARE(adding->addLabel(), u"Add 250 saves"_s);
        const auto moves = [this] {
            int n = 0;
            for (const auto &request : f->standIn.requests())
                n += request.first.startsWith(u"POST /v1/saves/move"_s);
            return n;
        };
        const int before = moves();
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(adding->moving());
        QTRY_VERIFY_WITH_TIMEOUT(!f->router.sheet(), 20000);
        QCOMPARE(f->toaster->message(), u"Added 250 to Hallway"_s);
        QCOMPARE(moves() - before, 2);
    }

    // The project deleted while its sheet is open: the sheet closes.
    void addSavesClosesWhenTheProjectGoes()
    {
        openAddSaves();
        QVERIFY(f->router.sheet());
        QVERIFY(f->http.del(u"v1/projects/"_s + f->projectId, f->account.accessToken).status < 300);
        run(f->model->store().loadProjects(true));
        QTRY_VERIFY_WITH_TIMEOUT(!f->router.sheet(), 10000);
        QCOMPARE(f->toaster->message(), u"That project is gone"_s);
    }
};

QTEST_MAIN(TestSheetsStandIn)
#include "tst_app_sheets_standin.moc"
