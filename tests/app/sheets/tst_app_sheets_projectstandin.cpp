// The new project and name project sheets against lurra-standin, in a
// window: the new project sheet makes a project with the saves the service
// suggests and opens it, or an empty one; the name project sheet makes one
// project from a save, however quickly Return is pressed twice, and moves the
// save into it.
#include "QuickItems.h"
#include "RunTask.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/sheets/qml/NameProjectModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "app/sheets/qml/ProjectDateModel.h"
#include "design/Appearance.h"
#include "design/LurraFonts.h"
#include "ui/Dates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

// A signed-in application against a fresh stand-in with one project, no date,
// three saves about a tomato garden and one lamp, none in a project.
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
        for (int i = 1; i <= 3; ++i)
            gardenIds.append(standin::captureLink(http, account, u"https://seeds.example/tomato-garden-%1"_s.arg(i))
                                 .value(u"save"_s)
                                 .toObject()
                                 .value(u"id"_s)
                                 .toString());
        lampId = standin::captureLink(http, account, u"https://shop.example/brass-lamp"_s)
                     .value(u"save"_s)
                     .toObject()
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

    // The service's projects of that name.
    QJsonArray projectsNamed(const QString &name)
    {
        QJsonArray out;
        for (const QJsonValue &p : http.get(u"v1/projects"_s, account.accessToken).value(u"items"_s).toArray()) {
            if (p.toObject().value(u"name"_s).toString() == name)
                out.append(p);
        }
        return out;
    }
    QString servedProjectOf(const QString &saveId)
    {
        const QJsonObject save = http.get(u"v1/saves/"_s + saveId, account.accessToken).object();
        const QJsonObject inner = save.contains(u"save"_s) ? save.value(u"save"_s).toObject() : save;
        return inner.value(u"projectId"_s).toString();
    }

    QTemporaryDir home;
    standin::Process standIn;
    standin::Http http{standIn.origin()};
    std::unique_ptr<LurraServices> services;
    AuthResponse account;
    QString projectId;
    QStringList gardenIds;
    QString lampId;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    std::unique_ptr<AppActions> actions;
};

} // namespace

class TestProjectSheetsStandIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<QObject> sheetModel;
    ProjectDateModel *sheet = nullptr;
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

    // A sheet view of type `type` over `model` (which the test then owns).
    void show(const QByteArray &type, QObject *model)
    {
        close();
        sheetModel.reset(model);
        engine = std::make_unique<QQmlEngine>();
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(engine.get());
        component.setData("import Lurra.Sheets\n" + type + " {}", QUrl(u"qrc:/sheet-standin.qml"_s));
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
        sheetModel.reset();
        sheet = nullptr;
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
    // Return twice in the name field starts one load; the three suggested
    // saves are picked; the project is made with them and opened.
    void newProjectWithSuggestedSaves()
    {
        QTRY_VERIFY_WITH_TIMEOUT(f->model->store().save(f->gardenIds.first()), 10000);
        f->router.setSheet(RouterSheet::newProject(u"Tomato garden"_s, {}));
        auto *model = new NewProjectModel({*f->model, f->router, *f->actions}, u"Tomato garden"_s, {});
        show("NewProjectSheet", model);
        QQuickItem *field = item(u"nameField"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(model->step(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(model->prepickDone(), 10000);
        QStringList picked = model->selectedIds();
        QStringList garden = f->gardenIds;
        garden.sort();
        QCOMPARE(picked, garden);
        QCOMPARE(model->createLabel(), u"Create with 3 saves"_s);
        // The second Return created nothing.
        QCOMPARE(model->step(), 2);
        QCOMPARE(f->projectsNamed(u"Tomato garden"_s).size(), 0);

        QTest::qWait(400); // the step settles
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model->step(), 3, 10000);
        const QString id = model->created()->id;
        QCOMPARE(f->projectsNamed(u"Tomato garden"_s).size(), 1);
        for (const QString &saveId : std::as_const(f->gardenIds))
            QCOMPARE(f->servedProjectOf(saveId), id);
        QTRY_COMPARE(model->explanation(), u"3 saves moved in. Zib picks from here for your Sunday digest."_s);

        QQuickItem *openButton = item(u"openButton"_s);
        QVERIFY(openButton);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(openButton));
        QVERIFY(!f->router.sheet());
        QCOMPARE(f->router.projectId(), id);
        QCOMPARE(f->router.tab(), Router::Tab::projects);
    }

    // No name and nothing that fits: an empty "Garden".
    void newProjectEmpty()
    {
        f->router.setSheet(RouterSheet::newProject(std::nullopt, {}));
        auto *model = new NewProjectModel({*f->model, f->router, *f->actions}, std::nullopt, {});
        show("NewProjectSheet", model);
        QQuickItem *add = item(u"addButton"_s);
        QVERIFY(add);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(add));
        QTRY_VERIFY_WITH_TIMEOUT(model->prepickDone(), 10000);
        QCOMPARE(model->createLabel(), u"Create empty project"_s);
        QTest::qWait(400); // the step settles
        QQuickItem *focused = window->activeFocusItem();
        QVERIFY2(
            focused && focused->objectName() != u"nameField"_s,
            focused ? qPrintable(QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName())
                    : "none");
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY2(model->creating() || model->step() == 3, qPrintable(f->toaster->message()));
        QTRY_COMPARE_WITH_TIMEOUT(model->step(), 3, 10000);
        const QJsonArray made = f->projectsNamed(u"Garden"_s);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().toObject().value(u"saves"_s).toInt(), 0);
        QCOMPARE(model->explanation(), u"Empty for now. Zib picks from here for your Sunday digest."_s);
    }

    // Two quick Returns: one project, one move, the sheet closed.
    void nameProjectTwoQuickPresses()
    {
        QTRY_VERIFY_WITH_TIMEOUT(f->model->store().save(f->lampId), 10000);
        f->router.setSheet(RouterSheet::nameProject(f->lampId));
        auto *model = new NameProjectModel({*f->model, f->router, *f->actions}, f->lampId);
        show("NameProjectSheet", model);
        QQuickItem *field = item(u"nameField"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char c : QByteArrayLiteral("Reading corner"))
            QTest::keyClick(window.get(), c);
        QCOMPARE(model->createLabel(), u"Create “Reading corner”"_s);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->router.sheet(), 10000);
        const QJsonArray made = f->projectsNamed(u"Reading corner"_s);
        QCOMPARE(made.size(), 1);
        const QString id = made.first().toObject().value(u"id"_s).toString();
        QTRY_COMPARE_WITH_TIMEOUT(f->servedProjectOf(f->lampId), id, 10000);
        QTest::qWait(300);
        QCOMPARE(f->projectsNamed(u"Reading corner"_s).size(), 1);
    }
};

QTEST_MAIN(TestProjectSheetsStandIn)
#include "tst_app_sheets_projectstandin.moc"
