// The new project and name project sheets against lurra-standin, in a
// window: the new project sheet makes a project with the saves the service
// suggests and opens it, or an empty one; the name project sheet makes one
// project from a save, however quickly Return is pressed twice, and moves the
// save into it.
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "StandInApp.h"

#include "app/sheets/qml/NameProjectModel.h"
#include "app/sheets/qml/NewProjectModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

// A signed-in application against a fresh stand-in with one project, no date,
// three saves about a tomato garden and one lamp, none in a project.
struct Fixture : standin::AppFixture
{
    Fixture()
    {
        const AuthResponse &account = app.keepSession(u"ada@example.org"_s);
        projectId = http.createProject(account, u"Hallway"_s);
        for (int i = 1; i <= 3; ++i)
            gardenIds.append(standin::saveLink(http, account, u"https://seeds.example/tomato-garden-%1"_s.arg(i)));
        lampId = standin::saveLink(http, account, u"https://shop.example/brass-lamp"_s);
        app.startLoaded();
    }

    // The service's projects of that name.
    QJsonArray projectsNamed(const QString &name)
    {
        QJsonArray out;
        for (const QJsonValue &p : http.get(u"v1/projects"_s, app.account.accessToken).value(u"items"_s).toArray()) {
            if (p.toObject().value(u"name"_s).toString() == name)
                out.append(p);
        }
        return out;
    }
    QString servedProjectOf(const QString &saveId)
    {
        const QJsonObject save = http.get(u"v1/saves/"_s + saveId, app.account.accessToken).object();
        const QJsonObject inner = save.contains(u"save"_s) ? save.value(u"save"_s).toObject() : save;
        return inner.value(u"projectId"_s).toString();
    }

    QString projectId;
    QStringList gardenIds;
    QString lampId;
};

} // namespace

class TestProjectSheetsStandIn : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"sheets"_s};
    std::unique_ptr<Fixture> f;
    std::unique_ptr<QObject> sheetModel;

    QQuickWindow *window() const { return m_shots.window(); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    static QPoint centreOf(QQuickItem *i) { return ScreenshotRig::centreOf(i); }

    // A sheet view of type `type` over `model` (which the test then owns).
    void show(const QByteArray &type, QObject *model)
    {
        close();
        sheetModel.reset(model);
        QVERIFY(
            m_shots.show("import Lurra.Sheets\n" + type + " {}", {{u"model"_s, QVariant::fromValue(model)}}, {}, true));
        m_shots.root()->forceActiveFocus();
    }
    // Return acts only once the step on screen has settled; a fixed wait is
    // not enough on a loaded machine, where one long frame can outlast it.
    void waitSettled() { QTRY_VERIFY_WITH_TIMEOUT(m_shots.root()->property("settled").toBool(), 5000); }
    void close()
    {
        m_shots.newEngine();
        sheetModel.reset();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QVERIFY(!f->projectId.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(f->app.model->store().project(f->projectId), 10000);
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
        QTRY_VERIFY_WITH_TIMEOUT(f->app.model->store().save(f->gardenIds.first()), 10000);
        f->app.router.setSheet(RouterSheet::newProject(u"Tomato garden"_s, {}));
        auto *model = new NewProjectModel({*f->app.model, f->app.router, *f->app.actions}, u"Tomato garden"_s, {});
        show("NewProjectSheet", model);
        QQuickItem *field = item(u"nameField"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(model->step(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(model->prepickDone(), 10000);
        QStringList picked(model->selected().begin(), model->selected().end());
        picked.sort();
        QStringList garden = f->gardenIds;
        garden.sort();
        QCOMPARE(picked, garden);
        QCOMPARE(model->createLabel(), u"Create with 3 saves"_s);
        // The second Return created nothing.
        QCOMPARE(model->step(), 2);
        QCOMPARE(f->projectsNamed(u"Tomato garden"_s).size(), 0);

        waitSettled();
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(model->step(), 3, 10000);
        const QString id = model->created()->id;
        QCOMPARE(f->projectsNamed(u"Tomato garden"_s).size(), 1);
        for (const QString &saveId : std::as_const(f->gardenIds))
            QCOMPARE(f->servedProjectOf(saveId), id);
        QTRY_COMPARE(model->explanation(), u"3 saves moved in. Zib picks from here for your Sunday digest."_s);

        QQuickItem *openButton = item(u"openButton"_s);
        QVERIFY(openButton);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(openButton));
        QVERIFY(!f->app.router.sheet());
        QCOMPARE(f->app.router.projectId(), id);
        QCOMPARE(f->app.router.tab(), Router::Tab::projects);
    }

    // No name and nothing that fits: an empty "Garden".
    void newProjectEmpty()
    {
        f->app.router.setSheet(RouterSheet::newProject(std::nullopt, {}));
        auto *model = new NewProjectModel({*f->app.model, f->app.router, *f->app.actions}, std::nullopt, {});
        show("NewProjectSheet", model);
        QQuickItem *add = item(u"addButton"_s);
        QVERIFY(add);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(add));
        QTRY_VERIFY_WITH_TIMEOUT(model->prepickDone(), 10000);
        QCOMPARE(model->createLabel(), u"Create empty project"_s);
        waitSettled();
        QQuickItem *focused = window()->activeFocusItem();
        QVERIFY2(
            focused && focused->objectName() != u"nameField"_s,
            focused ? qPrintable(QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName())
                    : "none");
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY2(model->creating() || model->step() == 3, qPrintable(f->app.toaster->message()));
        QTRY_COMPARE_WITH_TIMEOUT(model->step(), 3, 10000);
        const QJsonArray made = f->projectsNamed(u"Garden"_s);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.first().toObject().value(u"saves"_s).toInt(), 0);
        QCOMPARE(model->explanation(), u"Empty for now. Zib picks from here for your Sunday digest."_s);
    }

    // Two quick Returns: one project, one move, the sheet closed.
    void nameProjectTwoQuickPresses()
    {
        QTRY_VERIFY_WITH_TIMEOUT(f->app.model->store().save(f->lampId), 10000);
        f->app.router.setSheet(RouterSheet::nameProject(f->lampId));
        auto *model = new NameProjectModel({*f->app.model, f->app.router, *f->app.actions}, f->lampId);
        show("NameProjectSheet", model);
        QQuickItem *field = item(u"nameField"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char c : QByteArrayLiteral("Reading corner"))
            QTest::keyClick(window(), c);
        QCOMPARE(model->createLabel(), u"Create “Reading corner”"_s);
        QTest::keyClick(window(), Qt::Key_Return);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!f->app.router.sheet(), 10000);
        const QJsonArray made = f->projectsNamed(u"Reading corner"_s);
        QCOMPARE(made.size(), 1);
        const QString id = made.first().toObject().value(u"id"_s).toString();
        QTRY_COMPARE_WITH_TIMEOUT(f->servedProjectOf(f->lampId), id, 10000);
        QTest::qWait(300); // nothing to await: the second Return makes no second project
        QCOMPARE(f->projectsNamed(u"Reading corner"_s).size(), 1);
    }
};

QTEST_MAIN(TestProjectSheetsStandIn)
#include "tst_app_sheets_projectstandin.moc"
