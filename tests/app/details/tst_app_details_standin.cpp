// The save details against lurra-standin, shown in a window: the intent, the
// note typed with the keyboard, the moment and the project reach the service;
// Ctrl+O, Ctrl+D and Ctrl+Delete do their work; "Copy link" in the share menu
// puts the link on the clipboard.
#include "QuickItems.h"
#include "RunTask.h"
#include "StandIn.h"

#include "app/core/Announcer.h"
#include "app/core/AppActions.h"
#include "app/core/AppModel.h"
#include "app/core/LinkHelpers.h"
#include "app/core/Party.h"
#include "app/core/Router.h"
#include "app/core/Toaster.h"
#include "app/details/qml/SaveDetailsModel.h"
#include "design/Appearance.h"
#include "design/LurraFonts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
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

class Opener final : public LinkOpener
{
public:
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened.append(url); }
};

// A signed-in application against a fresh stand-in, with one link save
// (its moment the free text "payday") and one project.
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

        const QJsonObject captured
            = standin::captureLink(http, account, u"https://example.com/walnut-table"_s, {{u"when"_s, u"payday"_s}});
        saveId = captured.value(u"save"_s).toObject().value(u"id"_s).toString();
        // The stand-in finishes reading it.
        http.post(u"_standin/clock"_s, {{u"advanceSeconds"_s, 120}});
        projectId
            = http.post(u"v1/projects"_s, {{u"name"_s, u"Hallway"_s}, {u"tone"_s, u"sage"_s}}, account.accessToken)
                  .value(u"id"_s)
                  .toString();

        model = std::make_unique<AppModel>(*services, AppModel::Environment{});
        run(model->start());
        run(model->refresh());
        toaster = std::make_unique<Toaster>(ContinuousClock::system(), announcer);
        party = std::make_unique<Party>(ContinuousClock::system(), announcer);
        AppActions::Environment env;
        env.opener = &opener;
        actions = std::make_unique<AppActions>(*model, router, *toaster, *party, env);
    }

    // The save as the service has it now.
    QJsonObject served() { return http.get(u"v1/saves/"_s + saveId, account.accessToken).object(); }

    QTemporaryDir home;
    standin::Process standIn;
    standin::Http http{standIn.origin()};
    std::unique_ptr<LurraServices> services;
    AuthResponse account;
    QString saveId;
    QString projectId;
    std::unique_ptr<AppModel> model;
    Announcer announcer;
    Router router;
    std::unique_ptr<Toaster> toaster;
    std::unique_ptr<Party> party;
    Opener opener;
    std::unique_ptr<AppActions> actions;
};

} // namespace

class TestDetailsStandIn : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> f;
    std::unique_ptr<SaveDetailsModel> details;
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
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QPoint centreOf(QQuickItem *i) { return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint(); }

private Q_SLOTS:
    void initTestCase()
    {
        LurraFonts::registerFonts();
        Appearance::instance()->setReduceMotionOverride(true);
        f = std::make_unique<Fixture>();
        QVERIFY(f->standIn.started());
        QVERIFY(!f->saveId.isEmpty());
        QVERIFY(!f->projectId.isEmpty());
        f->router.inspect(f->saveId);
        details = std::make_unique<SaveDetailsModel>(
            SaveDetailsModel::Parts{*f->model, f->router, *f->toaster, *f->actions, &f->opener, {}}, f->saveId,
            QString());
        details->start();
        QTRY_VERIFY_WITH_TIMEOUT(details->loaded() && details->doneShown(), 20000);

        engine = std::make_unique<QQmlEngine>();
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(engine.get());
        component.setData("import Lurra.Details\nSaveDetailsView {}", QUrl(u"qrc:/details-standin.qml"_s));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(details.get())}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParent(window.get());
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(400, 1100));
        window->resize(400, 1100);
        window->show();
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanupTestCase()
    {
        window.reset();
        engine.reset();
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
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(note));
        QTRY_VERIFY(note->hasActiveFocus());
        type(u"For  the hall"_s);
        QCOMPARE(details->whyDraft(), u"For  the hall"_s);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(!details->whyDraft());
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"why"_s).toString(), u"For the hall"_s, 10000);
    }

    void titleCommittedByLeavingIt()
    {
        QQuickItem *title = item(u"titleField"_s);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(title));
        QTRY_VERIFY(title->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
        type(u" in walnut"_s);
        // Into the note: the title goes at once.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(u"noteField"_s)));
        QVERIFY(!details->titleDraft());
        QTRY_VERIFY_WITH_TIMEOUT(f->served().value(u"title"_s).toString().endsWith(u" in walnut"_s), 10000);
    }

    void momentCleared()
    {
        QCOMPARE(f->served().value(u"when"_s).toString(), u"payday"_s);
        QVERIFY(item(u"momentChip"_s));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(u"momentChip"_s)));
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
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(u"shareAction"_s)));
        QTRY_VERIFY(item(u"copyLink"_s));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(u"copyLink"_s)));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"https://example.com/walnut-table"_s);
    }

    void keys()
    {
        // Out of the text fields first: the keys belong to the pane.
        window->contentItem()->forceActiveFocus();
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f->opener.opened, QList<QUrl>{QUrl(u"https://example.com/walnut-table"_s)});

        QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"outcome"_s).toString(), u"yes"_s, 10000);
        QTRY_COMPARE(details->doneLabel(), u"Undo made it"_s);

        QTest::keyClick(window.get(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f->router.confirm(), RouterConfirm::deleteSave(f->saveId));
        // While the confirmation is up the pane's keys rest.
        QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(f->served().value(u"outcome"_s).toString(), u"yes"_s);
        f->router.setConfirm(std::nullopt);
    }

    // Full at 80, the fields take no further key or pasted letter, wherever
    // the cursor is; the note, once committed, shows its beginning.
    void fullFieldsTakeNoMore()
    {
        QQuickItem *title = item(u"titleField"_s);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(title));
        QTRY_VERIFY(title->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        type(QString(80, u't') + u'x');
        QCOMPARE(title->property("text").toString(), QString(80, u't'));

        QQuickItem *note = item(u"noteField"_s);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(note));
        QTRY_VERIFY(note->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        type(QString(78, u'n'));
        QGuiApplication::clipboard()->setText(u"pasted"_s);
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        const QString full = QString(78, u'n') + u"pa"_s;
        QCOMPARE(note->property("text").toString(), full);
        type(u"x"_s);
        QTest::keyClick(window.get(), Qt::Key_Home);
        type(u"y"_s);
        QCOMPARE(note->property("text").toString(), full);
        QCOMPARE(note->property("cursorPosition").toInt(), 0);
        QCOMPARE(item(u"noteCounter"_s)->property("text").toString(), u"80/80"_s);

        QTest::keyClick(window.get(), Qt::Key_End);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"why"_s).toString(), full, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(f->served().value(u"title"_s).toString(), QString(80, u't'), 10000);
        QRectF first;
        QMetaObject::invokeMethod(note, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
        QCOMPARE(first.x(), 0.0);
    }
};

QTEST_MAIN(TestDetailsStandIn)
#include "tst_app_details_standin.moc"
