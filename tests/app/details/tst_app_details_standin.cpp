// The save details against lurra-standin, shown in a window: the intent, the
// note typed with the keyboard, the moment and the project reach the service;
// Ctrl+O, Ctrl+D and Ctrl+Delete do their work; "Copy link" in the share menu
// puts the link on the clipboard.
#include "RunTask.h"
#include "ScreenshotRig.h"
#include "StandInApp.h"

#include "app/core/LinkHelpers.h"
#include "app/details/qml/SaveDetailsModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_DetailsPlugin)

using namespace Qt::StringLiterals;

namespace {

// The service leaves a cleared field out, or sends it as null.
bool absent(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined();
}

// A signed-in application against a fresh stand-in, with one link save
// (its moment the free text "payday") and one project.
struct Fixture : standin::AppFixture
{
    Fixture()
    {
        const AuthResponse &account = app.keepSession(u"ada@example.org"_s);
        saveId = standin::saveLink(http, account, u"https://example.com/walnut-table"_s, {{u"when"_s, u"payday"_s}});
        // The stand-in finishes reading it.
        http.advanceClock(120);
        projectId = http.createProject(account, u"Hallway"_s);
        app.startLoaded();
    }

    // The save as the service has it now.
    QJsonObject served() { return http.get(u"v1/saves/"_s + saveId, app.account.accessToken).object(); }

    QString saveId;
    QString projectId;
};

} // namespace

class TestDetailsStandIn : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"details"_s};
    std::unique_ptr<Fixture> f;
    std::unique_ptr<SaveDetailsModel> details;

    QQuickWindow *window() const { return m_shots.window(); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    static QPoint centreOf(QQuickItem *i) { return ScreenshotRig::centreOf(i); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shots.start());
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QVERIFY(!f->saveId.isEmpty());
        QVERIFY(!f->projectId.isEmpty());
        f->app.router.inspect(f->saveId);
        details = std::make_unique<SaveDetailsModel>(
            SaveDetailsModel::Parts{*f->app.model, f->app.router, *f->app.toaster, *f->app.actions, &f->opener, {}},
            f->saveId, QString());
        details->start();
        QTRY_VERIFY_WITH_TIMEOUT(details->loaded() && details->doneShown(), 20000);
        QVERIFY(m_shots.show("import Lurra.Details\nSaveDetailsView {}",
                             {{u"model"_s, QVariant::fromValue(details.get())}}, QSize(400, 1100), true));
    }

    void cleanupTestCase()
    {
        m_shots.close();
        details.reset();
        f.reset();
    }

    void intent()
    {
        details->tapIntent(2);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"intent"_s).toString(), u"Try"_s, 10000);
        QTRY_VERIFY(details->intents().at(2).toMap().value(u"selected"_s).toBool());
    }

    void noteTyped()
    {
        QQuickItem *note = item(u"noteField"_s);
        QVERIFY(note);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(note));
        QTRY_VERIFY(note->hasActiveFocus());
        type(u"For  the hall"_s);
        QCOMPARE(details->whyDraft(), u"For  the hall"_s);
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(!details->whyDraft());
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"why"_s).toString(), u"For the hall"_s, 10000);
    }

    void titleCommittedByLeavingIt()
    {
        QQuickItem *title = item(u"titleField"_s);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(title));
        QTRY_VERIFY(title->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_End, Qt::ControlModifier);
        type(u" in walnut"_s);
        // Into the note: the title goes at once.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item(u"noteField"_s)));
        QVERIFY(!details->titleDraft());
        QTRY_VERIFY_WITH_TIMEOUT(f->served().value(u"title"_s).toString().endsWith(u" in walnut"_s), 10000);
    }

    void momentCleared()
    {
        QCOMPARE(f->served().value(u"when"_s).toString(), u"payday"_s);
        QVERIFY(item(u"momentChip"_s));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item(u"momentChip"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(absent(f->served().value(u"when"_s)), 10000);
        QTRY_VERIFY(!item(u"momentChip"_s));
        QVERIFY(item(u"remindMe"_s));
    }

    void project()
    {
        details->pickProject(f->projectId);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"projectId"_s).toString(), f->projectId, 10000);
        // The chosen one pressed again: out of the project.
        QTRY_VERIFY(details->projectChips().at(1).toMap().value(u"selected"_s).toBool());
        details->pickProject(f->projectId);
        QTRY_VERIFY_WITH_TIMEOUT(absent(f->served().value(u"projectId"_s)), 10000);
    }

    void copyLink()
    {
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item(u"shareAction"_s)));
        QTRY_VERIFY(item(u"copyLink"_s));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item(u"copyLink"_s)));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"https://example.com/walnut-table"_s);
    }

    void keys()
    {
        // Out of the text fields first: the keys belong to the pane.
        window()->contentItem()->forceActiveFocus();
        QTest::keyClick(window(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f->opener.opened, QList<QUrl>{QUrl(u"https://example.com/walnut-table"_s)});

        QTest::keyClick(window(), Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"outcome"_s).toString(), u"yes"_s, 10000);
        QTRY_COMPARE(details->doneLabel(), u"Undo made it"_s);

        QTest::keyClick(window(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f->app.router.confirm(), RouterConfirm::deleteSave(f->saveId));
        // While the confirmation is up the pane's keys rest.
        QTest::keyClick(window(), Qt::Key_D, Qt::ControlModifier);
        QTest::qWait(50); // nothing to await: the save stays done
        QCOMPARE(f->served().value(u"outcome"_s).toString(), u"yes"_s);
        f->app.router.setConfirm(std::nullopt);
    }

    // Full at 80, the fields take no further key or pasted letter, wherever
    // the cursor is; the note, once committed, shows its beginning.
    void fullFieldsTakeNoMore()
    {
        QQuickItem *title = item(u"titleField"_s);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(title));
        QTRY_VERIFY(title->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(QString(80, u't') + u'x');
        QCOMPARE(title->property("text").toString(), QString(80, u't'));

        QQuickItem *note = item(u"noteField"_s);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(note));
        QTRY_VERIFY(note->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        type(QString(78, u'n'));
        QGuiApplication::clipboard()->setText(u"pasted"_s);
        QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
        const QString full = QString(78, u'n') + u"pa"_s;
        QCOMPARE(note->property("text").toString(), full);
        type(u"x"_s);
        QTest::keyClick(window(), Qt::Key_Home);
        type(u"y"_s);
        QCOMPARE(note->property("text").toString(), full);
        QCOMPARE(note->property("cursorPosition").toInt(), 0);
        QCOMPARE(item(u"noteCounter"_s)->property("text").toString(), u"80/80"_s);

        QTest::keyClick(window(), Qt::Key_End);
        QTest::keyClick(window(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"why"_s).toString(), full, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"title"_s).toString(), QString(80, u't'), 10000);
        QRectF first;
        QMetaObject::invokeMethod(note, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
        QCOMPARE(first.x(), 0.0);
    }
};

QTEST_MAIN(TestDetailsStandIn)
#include "tst_app_details_standin.moc"
