// The tray popover's model over the app model with a scripted service: which
// body it shows, its texts, its rows, what its buttons and drops do, and that
// it tells the popover when anything it reads changes.
#include "AppRig.h"
#include "RunTask.h"

#include "app/preferences/Shortcut.h"
#include "app/tray/qml/MenuBarModel.h"
#include "store/LoadPhase.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The data tables below carry these types as columns, and Qt Test stores column values by meta
// type.
Q_DECLARE_METATYPE(MenuBarModel::Body)
Q_DECLARE_METATYPE(MenuBarModel::Row)

namespace {

// The action lambdas hold this, so a rig has to stay where it was built. Each test builds its own
// on the stack, which keeps recorded calls and drops from leaking between tests.
struct Rig
{
    AppRig app;
    QStringList calls;
    QList<Drop> drops;
    // Declared last so that it is destroyed first, while the app model it was built over and the
    // lists its actions write to still exist.
    std::unique_ptr<MenuBarModel> view;

    Rig()
    {
        MenuBarModel::Actions actions;
        actions.quickCapture = [this] { calls << u"capture"_s; };
        actions.openMain = [this] { calls << u"openMain"_s; };
        actions.openSettings = [this] { calls << u"openSettings"_s; };
        actions.quit = [this] { calls << u"quit"_s; };
        actions.dismiss = [this] { calls << u"dismiss"_s; };
        actions.drop = [this](const Drop &drop) { drops << drop; };
        // The app rig's opener goes in by address, so a test can read afterwards which links were
        // opened.
        view = std::make_unique<MenuBarModel>(*app.model, std::move(actions), &app.opener);
    }
};

// Starts from the fixture's save and lets the caller change just the fields its case is about; the
// changed copy is returned by value.
Save saveWith(const QString &id, std::function<void(Save &)> change)
{
    Save save = fixtures::save(id);
    change(save);
    return save;
}

} // namespace

class TestTrayModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values are wrapped in LoadPhase(...) because a column takes exactly its declared type. The
    // cases fix the order of the decisions: sign-in first, then whether there are saves, then the
    // load phase.
    void choose_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("saves");
        QTest::addColumn<LoadPhase>("phase");
        QTest::addColumn<MenuBarModel::Body>("body");
        const auto failed = LoadPhase::failed(fixtures::error(503, u"UNAVAILABLE"_s));
        QTest::newRow("signed out, saves or not")
            << false << 3 << LoadPhase(LoadPhase::Loaded) << MenuBarModel::Body::signedOut;
        QTest::newRow("library idle") << true << 0 << LoadPhase(LoadPhase::Idle) << MenuBarModel::Body::loading;
        QTest::newRow("library loading") << true << 0 << LoadPhase(LoadPhase::Loading) << MenuBarModel::Body::loading;
        QTest::newRow("library loaded and empty")
            << true << 0 << LoadPhase(LoadPhase::Loaded) << MenuBarModel::Body::empty;
        // With no saves, a failed load gives the same body as an empty library, so the popover has
        // no error state to draw.
        QTest::newRow("library failed with nothing: empty, no error")
            << true << 0 << failed << MenuBarModel::Body::empty;
        // Two saves during a refresh still give the list: rows already there are not replaced by
        // the loading body.
        QTest::newRow("saves while refreshing")
            << true << 2 << LoadPhase(LoadPhase::Refreshing) << MenuBarModel::Body::recent;
    }
    void choose()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, saves);
        QFETCH(LoadPhase, phase);
        QFETCH(MenuBarModel::Body, body);
        QCOMPARE(MenuBarModel::choose(signedIn, saves, phase), body);
    }

    void waitingText_data()
    {
        QTest::addColumn<int>("waiting");
        QTest::addColumn<QString>("text");
        // A null and an empty QString compare equal, so this row accepts either.
        QTest::newRow("none: no badge") << 0 << QString();
        QTest::newRow("one reads like many") << 1 << u"1 waiting to go up"_s;
        QTest::newRow("many") << 12 << u"12 waiting to go up"_s;
    }
    void waitingText()
    {
        QFETCH(int, waiting);
        QFETCH(QString, text);
        QCOMPARE(MenuBarModel::waitingText(waiting), text);
    }

    void emptyText_data()
    {
        // The optional keeps two cases apart: nothing stored means the default key, while a stored
        // JSON null means that the user has no shortcut.
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing stored: the default key")
            << std::optional<QByteArray>() << u"Ctrl+Alt+K"_s
            << u"Nothing saved yet. Press Ctrl+Alt+K, use the browser extension, or Open With → Save to Lurra in your file manager."_s;
        // Without a shortcut the "Press …" part goes, and the sentence starts with a capital "Use"
        // instead.
        QTest::newRow("removed")
            << std::optional<QByteArray>("null") << QString()
            << u"Nothing saved yet. Use the browser extension, or Open With → Save to Lurra in your file manager."_s;
        // Cut-off JSON counts as no shortcut; it does not fall back to the default key.
        QTest::newRow("unreadable")
            << std::optional<QByteArray>("{\"keyCode\":") << QString()
            << u"Nothing saved yet. Use the browser extension, or Open With → Save to Lurra in your file manager."_s;
        // The text for a stored shortcut puts the modifiers before the key name, and the same text
        // appears inside the sentence.
        QTest::newRow("control, shift and F5")
            << std::optional<QByteArray>(R"({"keyCode":96,"modifiers":393216,"key":"F5"})") << u"Super+Shift+F5"_s
            << u"Nothing saved yet. Press Super+Shift+F5, use the browser extension, or Open With → Save to Lurra in your file manager."_s;
    }
    void emptyText()
    {
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(QString, shortcut);
        QFETCH(QString, text);
        Rig rig;
        // Written before sign-in, so the setting is in place when the texts are read. The first
        // row skips this and leaves the preference missing, which is not the same as storing an
        // empty value.
        if (stored)
            rig.app.services->defaults().setValue(QLatin1String(Shortcut::defaultsKey), *stored);
        rig.app.startSignedIn();
        // The library arrives asynchronously; the texts are compared once the empty body has been
        // reached.
        QTRY_COMPARE(rig.view->body(), MenuBarModel::Body::empty);
        QCOMPARE(rig.view->shortcutText(), shortcut);
        QCOMPARE(rig.view->emptyText(), text);
    }

    void row_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<MenuBarModel::Row>("row");
        // The id is fixed at s1, so the saves in this table use that id too. The remaining
        // arguments follow the order of Row's fields.
        const auto row = [](QString title, QUrl image, QString tone, QString status, bool reading) {
            return MenuBarModel::Row{u"s1"_s, title, image, tone, status, reading};
        };
        QTest::newRow("ready: the source as stored, not the host")
            << fixtures::save(u"s1"_s) << row(u"Save s1"_s, {}, u"sage"_s, u"Web"_s, false);
        // While a save is being processed, the reading text takes the place of the source's name
        // and the last flag turns true.
        QTest::newRow("being read") << saveWith(u"s1"_s, [](Save &s) { s.status = SaveStatus::Processing; })
                                    << row(u"Save s1"_s, {}, u"sage"_s, u"Zib is reading it…"_s, true);
        // The changed source name shows that the status text comes from the save itself: Pinboard
        // here, Web in the other rows. A failure is not mentioned and the flag stays false.
        QTest::newRow("failed: like a ready one") << saveWith(u"s1"_s, [](Save &s) {
            s.status = SaveStatus::Failed;
            s.source.app = u"Pinboard"_s;
        }) << row(u"Save s1"_s, {}, u"sage"_s, u"Pinboard"_s, false);
        // A tone outside the known set is replaced rather than passed on, so the popover gets a
        // name it can draw.
        QTest::newRow("unknown tone: sand") << saveWith(u"s1"_s, [](Save &s) { s.tone = u"teal"_s; })
                                            << row(u"Save s1"_s, {}, u"sand"_s, u"Web"_s, false);
        QTest::newRow("picture") << saveWith(u"s1"_s, [](Save &s) {
            s.imageUrl = u"https://img.example.com/a.jpg"_s;
        }) << row(u"Save s1"_s, QUrl(u"https://img.example.com/a.jpg"_s), u"sage"_s, u"Web"_s, false);
        // An address that does not parse becomes an empty QUrl, the same as a save with no picture
        // at all.
        QTest::newRow("picture address that is no URL: stripes only")
            << saveWith(u"s1"_s, [](Save &s) { s.imageUrl = u"not a url %%"_s; })
            << row(u"Save s1"_s, {}, u"sage"_s, u"Web"_s, false);
    }
    void row()
    {
        QFETCH(Save, save);
        QFETCH(MenuBarModel::Row, row);
        QCOMPARE(MenuBarModel::row(save), row);
    }

    // Eight saves are cut to five rows; three stay three, with no filler rows.
    void listsAtMostFive_data()
    {
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("rows");
        QTest::newRow("8 saves") << 8 << 5;
        QTest::newRow("3 saves") << 3 << 3;
    }
    void listsAtMostFive()
    {
        QFETCH(int, saves);
        QFETCH(int, rows);
        Rig rig;
        rig.app.startSignedIn(fixtures::me(), {}, fixtures::saves(u"s"_s, 1, saves));
        QTRY_COMPARE(rig.view->body(), MenuBarModel::Body::recent);
        QCOMPARE(rig.view->rows().size(), rows);
        QCOMPARE(rig.view->recent().size(), rows);
        // The fixture numbers its saves from s1, so this shows that the limit drops the end of the
        // list and not its start.
        QCOMPARE(rig.view->rows().first().id, u"s1"_s);
    }

    // The signed-out half has its own block, so its rig is gone before the second one is built.
    void signedOutAndLoading()
    {
        {
            Rig rig;
            rig.app.startSignedOut();
            QCOMPARE(rig.view->body(), MenuBarModel::Body::signedOut);
            QCOMPARE(rig.view->bodyName(), u"signedOut"_s);
        }
        // Signed in, the loading list shows until the library arrives.
        Rig rig;
        // Attached before the model starts, so that the signals sent during sign-in are counted.
        QSignalSpy changed(rig.view.get(), &MenuBarModel::changed);
        // Sign-in is set up by hand instead of through startSignedIn, so that the answer to the
        // saves request can be held back until the loading body has been checked.
        rig.app.tokens->session = AppRig::session(u"u1"_s);
        rig.app.answerRefresh(fixtures::me());
        rig.app.api->on(u"saves"_s, {});
        run(rig.app.model->start());
        QTRY_COMPARE(rig.view->bodyName(), u"loading"_s);
        QVERIFY(!changed.isEmpty());
        // The list comparison covers order and number as well: five placeholder widths.
        QCOMPARE(rig.view->skeletonWidths(), (QVariantList{190, 150, 210, 170, 130}));
        // Answering the held request with two saves takes the body from loading to recent.
        rig.app.api->next(u"saves"_s)->answer(fixtures::page(fixtures::saves(u"s"_s, 1, 2)));
        QTRY_COMPARE(rig.view->bodyName(), u"recent"_s);
    }

    void followsWaitingAndShortcut()
    {
        Rig rig;
        rig.app.startSignedIn();
        QSignalSpy changed(rig.view.get(), &MenuBarModel::changed);
        QCOMPARE(rig.view->waitingText(), QString());
        // One capture is kept on the device and then the queue is drained; the count reaches the
        // view asynchronously, hence the wait below.
        rig.app.keepCapture(u"c1"_s);
        run(rig.app.model->drain(true));
        QTRY_COMPARE(rig.view->waitingText(), u"1 waiting to go up"_s);
        QVERIFY(!changed.isEmpty());

        // The exact counts that follow need to start from zero.
        changed.clear();
        rig.app.services->defaults().setValue(QLatin1String(Shortcut::defaultsKey), QByteArray("null"));
        // There is no wait here: the signal has to come during setValue itself, and exactly once
        // for one changed preference.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(rig.view->shortcutText(), QString());
        // Other preferences do not redraw the popover.
        rig.app.services->defaults().setValue(u"sidebarCollapsed"_s, true);
        QCOMPARE(changed.size(), 1);
    }

    void buttons()
    {
        Rig rig;
        rig.view->capture();
        rig.view->openMain();
        rig.view->openSettings();
        rig.view->dismiss();
        rig.view->quit();
        // The whole list is compared, so a button that also ran a second action, such as
        // dismissing after opening the main window, would fail here.
        QCOMPARE(rig.calls, (QStringList{u"capture"_s, u"openMain"_s, u"openSettings"_s, u"dismiss"_s, u"quit"_s}));
    }

    void opensOnlyWebLinks()
    {
        Rig rig;
        // One save with an ordinary web address, two whose address has another scheme, and one
        // with no address.
        const QList<Save> saves{
            fixtures::save(u"web"_s),
            saveWith(u"script"_s, [](Save &s) { s.url = u"javascript:alert(1)"_s; }),
            saveWith(u"file"_s, [](Save &s) { s.url = u"file:///etc/passwd"_s; }),
            saveWith(u"none"_s,
                     [](Save &s) {
                         // All three address fields are cleared, so that open has nothing to fall
                         // back on.
                         s.url.reset();
                         s.extractedUrl.reset();
                         s.sourceUrl.reset();
                     }),
        };
        rig.app.startSignedIn(fixtures::me(), {}, saves);
        // Waiting for the four rows keeps the refusals below from passing merely because the
        // library had not arrived yet.
        QTRY_COMPARE(rig.view->rows().size(), 4);
        QVERIFY(rig.view->open(u"web"_s));
        QVERIFY(!rig.view->open(u"script"_s));
        QVERIFY(!rig.view->open(u"file"_s));
        QVERIFY(!rig.view->open(u"none"_s));
        QVERIFY(!rig.view->open(u"unknown"_s));
        // The refused ids must not reach the opener either: a false result alone would not show
        // that.
        QCOMPARE(rig.app.opener.opened, QList<QUrl>{QUrl(u"https://example.com/web"_s)});
    }

    // Runs three offers through the model: a picture file, a web link and an address of a kind it
    // refuses. dropHandled comes for all three, with its first argument telling whether the drop
    // was taken.
    void drops()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"shot.jpg"_s);
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes are no real JPEG. The drop carries the file's contents as they are, without
        // decoding them.
        file.write("jpeg bytes");
        // Closing flushes the bytes to disk before the model reads the file.
        file.close();

        Rig rig;
        QSignalSpy handled(rig.view.get(), &MenuBarModel::dropHandled);
        statusdrop::Offer offer;
        offer.firstUri = QUrl::fromLocalFile(picture).toString();
        rig.view->drop(offer);
        // Waiting for one drop before sending the next fixes the order of the recorded drops.
        QTRY_COMPARE(handled.size(), 1);
        offer.firstUri = u"https://example.com/lamp"_s;
        rig.view->drop(offer);
        QTRY_COMPARE(handled.size(), 2);
        offer.firstUri = u"ftp://example.com/"_s;
        rig.view->drop(offer);
        QTRY_COMPARE(handled.size(), 3);
        // The refused drop still reports back, with false, so the popover is told the outcome; the
        // list below shows that the drop action was not run for it.
        QCOMPARE(handled.at(2).at(0).toBool(), false);
        QCOMPARE(rig.drops, (QList<Drop>{Drop::image("jpeg bytes"), Drop::link(QUrl(u"https://example.com/lamp"_s))}));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestTrayModel)
#include "tst_app_tray_model.moc"
