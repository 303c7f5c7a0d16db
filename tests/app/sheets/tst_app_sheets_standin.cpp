// The project date sheet against lurra-standin, in a window: Return sets the
// day the picker opens on, "Clear date" clears it, Escape changes nothing;
// each answer closes the sheet. The add-saves sheet moves 250 of 450 saves
// in two calls, lands in All by itself, and closes when its project goes.
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "StandInApp.h"

#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/ProjectDateModel.h"
#include "ui/Dates.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)
Q_IMPORT_QML_PLUGIN(Lurra_WindowPlugin)

using namespace Qt::StringLiterals;

namespace {

// A signed-in application against a fresh stand-in with one project, no date.
struct Fixture : standin::AppFixture
{
    Fixture()
    {
        projectId = http.createProject(app.keepSession(u"ada@example.org"_s), u"Hallway"_s);
        app.startLoaded();
    }

    // The project as the service has it now.
    QJsonObject served() { return http.get(u"v1/projects/"_s + projectId, app.account.accessToken).object(); }
    QJsonValue servedDueAt()
    {
        const QJsonObject answer = served();
        return answer.contains(u"project"_s) ? answer.value(u"project"_s).toObject().value(u"dueAt"_s)
                                             : answer.value(u"dueAt"_s);
    }

    QString projectId;
};

} // namespace

class TestSheetsStandIn : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"sheets"_s};
    std::unique_ptr<Fixture> f;
    std::unique_ptr<ProjectDateModel> sheet;
    std::unique_ptr<AddSavesModel> adding;

    QQuickWindow *window() const { return m_shots.window(); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }

    // The date sheet of the project, shown with the keyboard focus.
    void open()
    {
        close();
        f->app.router.setSheet(RouterSheet::projectDate(f->projectId));
        sheet = std::make_unique<ProjectDateModel>(
            ProjectDateModel::Parts{*f->app.model, f->app.router, *f->app.actions}, f->projectId);
        show("import Lurra.Sheets\nProjectDateSheet {}", sheet.get());
    }
    // The add-saves sheet of the project, shown with the keyboard focus.
    void openAddSaves()
    {
        close();
        f->app.router.setSheet(RouterSheet::addSaves(f->projectId));
        adding = std::make_unique<AddSavesModel>(
            AddSavesModel::Parts{*f->app.model, f->app.router, *f->app.toaster, ContinuousClock::system()},
            f->projectId);
        show("import Lurra.Sheets\nAddSavesSheet {}", adding.get());
    }
    void show(const QByteArray &qml, QObject *model)
    {
        QVERIFY(m_shots.show(qml, {{u"model"_s, QVariant::fromValue(model)}}, {}, true));
        m_shots.root()->forceActiveFocus();
    }
    void close()
    {
        m_shots.newEngine();
        sheet.reset();
        adding.reset();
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

    void escapeChangesNothing()
    {
        open();
        QCOMPARE(sheet->picker()->secondLabel(), u"Cancel"_s);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!f->app.router.sheet());
        QTest::qWait(200); // nothing to await: no day reaches the service
        QVERIFY(f->servedDueAt().isNull() || f->servedDueAt().isUndefined());
    }

    void returnSetsTheDay()
    {
        open();
        const QString day = sheet->picker()->chosenDay();
        QCOMPARE(day, Dates::quickDays(QDateTime::currentDateTime(), Dates::calendar()).first().ymd);
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(!f->app.router.sheet());
        QTRY_VERIFY_WITH_TIMEOUT(f->servedDueAt().isString(), 10000);
        const QDateTime due = QDateTime::fromString(f->servedDueAt().toString(), Qt::ISODateWithMs);
        QCOMPARE(due, *Dates::date(day, Dates::calendar()));
        QTRY_COMPARE_WITH_TIMEOUT(
            f->app.toaster->message(),
            u"Date set to "_s + Dates::shortDay(day, QDateTime::currentDateTime(), Dates::calendar()), 10000);
    }

    void clearDateClears()
    {
        QTRY_VERIFY_WITH_TIMEOUT(f->app.model->store().project(f->projectId)->dueAt, 10000);
        open();
        QCOMPARE(sheet->picker()->secondLabel(), u"Clear date"_s);
        QQuickItem *clear = item(u"secondButton"_s);
        QVERIFY(clear);
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(clear));
        QVERIFY(!f->app.router.sheet());
        QTRY_VERIFY_WITH_TIMEOUT(f->servedDueAt().isNull() || f->servedDueAt().isUndefined(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->app.toaster->message(), u"Date cleared"_s, 10000);
        QTRY_VERIFY(!f->app.model->store().project(f->projectId)->dueAt);
    }

    // 450 saves, all in another project: nothing is unsorted, so the sheet
    // shows All by itself; 250 picks move in two calls and the toast counts
    // what the service moved.
    void addSavesMovesInBatches()
    {
        const QString den = f->http.createProject(f->app.account, u"Den"_s, u"clay"_s);
        for (int i = 0; i < 450; ++i)
            standin::captureLink(f->http, f->app.account, u"https://example.com/pick/"_s + QString::number(i),
                                 {{u"projectId"_s, den}});
        run(f->app.model->store().loadProjects(true));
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
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(adding->moving());
        QTRY_VERIFY_WITH_TIMEOUT(!f->app.router.sheet(), 20000);
        QCOMPARE(f->app.toaster->message(), u"Added 250 to Hallway"_s);
        QCOMPARE(moves() - before, 2);
    }

    // The project deleted while its sheet is open: the sheet closes.
    void addSavesClosesWhenTheProjectGoes()
    {
        openAddSaves();
        QVERIFY(f->app.router.sheet());
        QVERIFY(f->http.del(u"v1/projects/"_s + f->projectId, f->app.account.accessToken).status < 300);
        run(f->app.model->store().loadProjects(true));
        QTRY_VERIFY_WITH_TIMEOUT(!f->app.router.sheet(), 10000);
        QCOMPARE(f->app.toaster->message(), u"That project is gone"_s);
    }
};

QTEST_MAIN(TestSheetsStandIn)
#include "tst_app_sheets_standin.moc"
