// The welcome sheet without a screen: its steps in both modes, the footer,
// what it writes, the ways to save and the checklist from the stored hot key
// and tray setting, the digest slot, and the confetti's burst.
#include "app/signin/qml/WelcomeModel.h"

#include "app/preferences/Shortcut.h"
#include "app/preferences/TrayIconPreference.h"
#include "services/Defaults.h"

#include "ManualClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Step = WelcomeModel::Step;

namespace {

// Drives a WelcomeModel through its public calls and compares what it shows, stores and signals. A
// test builds its own Fixture, whose temporary preferences file, prefs value and hand-moved clock
// are the model's inputs, so nothing carries over from one row to the next. The tests then call
// primary(), move(), finish() or readyShown(), or change a stored preference, and read the getters
// and signal spies. The model works on the fixture's members by reference, pointer and captured
// this, so a Fixture has to be declared before its model and outlive it.
struct Fixture
{
    QTemporaryDir dir;
    // Initialised from dir, so dir must stay declared above it; members are also destroyed in
    // reverse, which lets the store go before its folder is removed.
    Defaults defaults{dir.filePath(QStringLiteral("prefs.ini"))};
    std::optional<Prefs> prefs;
    ManualClock clock;

    // With no step given the model picks the first of its list, Hello on a first run and How in
    // the guide. The lambda reads the prefs member at the moment it is called, so a test can still
    // set prefs after making the model.
    std::unique_ptr<WelcomeModel> make(bool guide, std::optional<Step> step = std::nullopt)
    {
        return std::make_unique<WelcomeModel>(
            guide, step, defaults, [this] { return prefs; }, &clock);
    }
    // Reads the store rather than the model, so it proves the flag was really written. With
    // nothing stored the variant converts to false.
    bool shown() const { return defaults.value(QString::fromLatin1(WelcomeModel::shownKey)).toBool(); }
};

// A key that is absent from the row gives an empty string, the same as a key with empty text.
QString field(const QVariant &row, const char *name)
{
    return row.toMap().value(QString::fromLatin1(name)).toString();
}

} // namespace

class TestWelcomeModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first run walks Hello, How, Digest, Ready; the guide walks How, Ready. The expected
    // label is forward + 1 over the length of the list, so two moves in the first run give "Step 3
    // of 4".
    void steps_data()
    {
        QTest::addColumn<bool>("guide");
        QTest::addColumn<int>("forward"); // moves forward from the first step
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("tryIt");
        QTest::newRow("first run: hello") << false << 0 << Step::Hello << "Step 1 of 4" << false << true << "Let’s go"
                                          << "primary" << false;
        QTest::newRow("first run: how") << false << 1 << Step::How << "Step 2 of 4" << true << true << "Continue"
                                        << "primary" << true;
        QTest::newRow("first run: digest") << false << 2 << Step::Digest << "Step 3 of 4" << true << true << "Continue"
                                           << "primary" << false;
        // The last step swaps its footer: Skip goes, and the primary button changes its text and
        // its kind from "primary" to "ember".
        QTest::newRow("first run: ready")
            << false << 3 << Step::Ready << "Step 4 of 4" << true << false << "Start saving"
            << "ember" << false;
        QTest::newRow("guide: how") << true << 0 << Step::How << "Step 1 of 2" << false << true << "Continue"
                                    << "primary" << true;
        QTest::newRow("guide: ready") << true << 1 << Step::Ready << "Step 2 of 2" << true << false << "Done"
                                      << "ember" << false;
    }
    void steps()
    {
        QFETCH(bool, guide);
        QFETCH(int, forward);
        QFETCH(Step, step);
        QFETCH(QString, progress);
        QFETCH(bool, back);
        QFETCH(bool, skip);
        QFETCH(QString, primary);
        QFETCH(QString, kind);
        QFETCH(bool, tryIt);
        Fixture f;
        auto model = f.make(guide);
        // Moves with the primary button, as a user would. The count stops at the last step, since
        // one more press there would finish the sheet instead of moving.
        for (int i = 0; i < forward; ++i)
            model->primary();
        QCOMPARE(model->step(), step);
        // Dots count from zero, so the current one equals the number of moves made.
        QCOMPARE(model->currentDot(), forward);
        QCOMPARE(model->progressLabel(), progress);
        QCOMPARE(model->backVisible(), back);
        QCOMPARE(model->skipVisible(), skip);
        QCOMPARE(model->primaryButton(), primary);
        QCOMPARE(model->primaryKind(), kind);
        QCOMPARE(model->tryItVisible(), tryIt);
        // Also holds in the rows with no moves: the direction starts out as forward.
        QVERIFY(model->forward());
    }

    void movesStayWithinTheList()
    {
        Fixture f;
        auto model = f.make(false);
        // Counts real changes of step, so the refused moves below must stay silent.
        QSignalSpy changed(model.get(), &WelcomeModel::stepChanged);
        model->move(-1);
        QCOMPARE(model->step(), Step::Hello);
        // The refused move back from Hello leaves the direction alone as well as the step.
        QVERIFY(model->forward());
        model->move(+1);
        model->move(+1);
        model->move(-1);
        QCOMPARE(model->step(), Step::How);
        QVERIFY(!model->forward());
        // From How at index 1, a jump of two lands on index 3, Ready, without stopping at Digest.
        model->move(+2);
        QCOMPARE(model->step(), Step::Ready);
        model->move(+1);
        QCOMPARE(model->step(), Step::Ready);
        QVERIFY(model->forward());
        // Six calls, four changes: Hello to How, to Digest, back to How, then to Ready. The move
        // before Hello and the one past Ready add none.
        QCOMPARE(changed.size(), 4);
    }

    // The guide's list has no Hello, yet the model can be opened on it. The position is then -1,
    // while the dot and the label fall back to the first place, so the sheet never shows "Step 0
    // of 2".
    void aStepOutsideTheList()
    {
        Fixture f;
        auto model = f.make(true, Step::Hello);
        QCOMPARE(model->position(), -1);
        QVERIFY(!model->backVisible());
        QCOMPARE(model->currentDot(), 0);
        QCOMPARE(model->progressLabel(), QStringLiteral("Step 1 of 2"));
        // Adding 1 to the position of -1 would give index 0, How; the expected Ready is index 1,
        // so the missing step counts as index 0 when moving.
        model->move(+1); // the delta is the target
        QCOMPARE(model->step(), Step::Ready);
    }

    // A first run sets the flag as soon as it is on screen, whereas the guide sets it on
    // finishing. The primary button finishes from the last step, so it takes two presses in the
    // guide and four in the first run; three presses merely reach Ready and write nothing.
    void whatTheSheetWrites_data()
    {
        QTest::addColumn<bool>("guide");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("first run comes on screen") << false << "shown" << true << false;
        QTest::newRow("guide comes on screen") << true << "shown" << false << false;
        QTest::newRow("first run: Skip") << false << "finish" << true << true;
        QTest::newRow("guide: Skip") << true << "finish" << true << true;
        QTest::newRow("guide: Done") << true << "primary,primary" << true << true;
        QTest::newRow("first run: Start saving") << false << "primary,primary,primary,primary" << true << true;
        // Asks for a quick capture and leaves the sheet open, with the flag unwritten.
        QTest::newRow("Try it now") << false << "try" << false << false;
        QTest::newRow("moving through") << false << "primary,primary,primary" << false << false;
    }
    void whatTheSheetWrites()
    {
        QFETCH(bool, guide);
        QFETCH(QString, action);
        QFETCH(bool, written);
        QFETCH(bool, dismissed);
        Fixture f;
        auto model = f.make(guide);
        QSignalSpy closed(model.get(), &WelcomeModel::dismissed);
        QSignalSpy capture(model.get(), &WelcomeModel::quickCaptureRequested);
        // Plays the comma-separated words in order. A word without a branch here does nothing, so
        // a new action needs one.
        for (const QString &a : action.split(QLatin1Char(','))) {
            if (a == QLatin1String("shown"))
                model->markShown();
            else if (a == QLatin1String("finish"))
                model->finish();
            else if (a == QLatin1String("primary"))
                model->primary();
            else if (a == QLatin1String("try"))
                model->tryItNow();
        }
        QCOMPARE(f.shown(), written);
        QCOMPARE(closed.size(), dismissed ? 1 : 0);
        // Compares the whole action text, so a request is expected in the row that is exactly
        // "try".
        QCOMPARE(capture.size(), action == QLatin1String("try") ? 1 : 0);
    }

    void theHotKeyAndTray_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<QVariant>("tray"); // invalid: nothing stored
        QTest::addColumn<QString>("keycap");
        QTest::addColumn<bool>("off");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("traySubtitle");
        QTest::addColumn<QString>("checked");
        const QString on = QStringLiteral("Links and pictures, from any app.");
        const QString off = QStringLiteral("Turn me on in Profile → On this computer first.");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << "Ctrl+Alt+K" << false
                                        << "Press Ctrl+Alt+K in any app"
                                        << "Paste a link or drop a picture, then tell me why."
                                        << "Ctrl+Alt+K, Press Ctrl+Alt+K in any app, Paste a link or drop a picture, "
                                           "then tell me why."
                                        << on << "Saving with Ctrl+Alt+K, from any app";
        // The stored bytes "null" mean the shortcut was taken away, which differs from nothing
        // stored, where the default Ctrl+Alt+K applies. The keycap still draws the default but is
        // marked off, and the spoken name says "No shortcut" in its place.
        QTest::newRow("removed") << QVariant(QByteArray("null")) << QVariant(true) << "Ctrl+Alt+K" << true
                                 << "Give me a shortcut"
                                 << "Profile → On this computer → Quick save."
                                 << "No shortcut, Give me a shortcut, Profile → On this computer → Quick save." << on
                                 << "Saving from the tray and the window";
        // The stored form uses macOS modifier bits: 1179648 is 131072 for Shift plus 1048576 for
        // Command. Command is shown as Ctrl here, hence Ctrl+Shift+S.
        QTest::newRow("Shift-Command-S, no tray")
            << QVariant(QByteArray(R"({"keyCode":1,"modifiers":1179648,"key":"S"})")) << QVariant(false)
            << "Ctrl+Shift+S" << false << "Press Ctrl+Shift+S in any app"
            << "Paste a link or drop a picture, then tell me why."
            << "Ctrl+Shift+S, Press Ctrl+Shift+S in any app, Paste a link or drop a picture, then tell me why." << off
            << "Saving with Ctrl+Shift+S, from any app";
    }
    void theHotKeyAndTray()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, tray);
        QFETCH(QString, keycap);
        QFETCH(bool, off);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, spoken);
        QFETCH(QString, traySubtitle);
        QFETCH(QString, checked);
        Fixture f;
        // Made before the preferences are written, so the rows below also prove that a live model
        // picks up a change.
        auto model = f.make(false);
        QSignalSpy inputs(model.get(), &WelcomeModel::inputsChanged);
        if (stored.isValid())
            f.defaults.setValue(QString::fromLatin1(Shortcut::defaultsKey), stored);
        if (tray.isValid())
            f.defaults.setValue(QString::fromLatin1(trayicon::defaultsKey), tray);
        // One signal for each value written: none when nothing is stored, one for a single value,
        // two for both.
        QCOMPARE(inputs.size(), int(stored.isValid()) + int(tray.isValid()));

        const QVariantList ways = model->ways();
        QCOMPARE(ways.size(), 4);
        QCOMPARE(field(ways[0], "keycap"), keycap);
        QCOMPARE(ways[0].toMap().value("keycapOff").toBool(), off);
        QCOMPARE(field(ways[0], "title"), title);
        QCOMPARE(field(ways[0], "subtitle"), subtitle);
        // The spoken name joins keycap, title and subtitle with commas, so a change to one of
        // those texts has to be repeated in the expected sentence.
        QCOMPARE(field(ways[0], "accessibleName"), spoken);
        QCOMPARE(field(ways[1], "title"), QStringLiteral("Drop it on me in the tray"));
        QCOMPARE(field(ways[1], "subtitle"), traySubtitle);
        QCOMPARE(field(ways[1], "keycap"), QString());
        QCOMPARE(field(ways[2], "title"), QStringLiteral("Or on the Lurra window"));
        QCOMPARE(field(ways[3], "icon"), QStringLiteral("contextualmenu.and.cursorarrow"));

        const QVariantList checklist = model->checklist();
        QCOMPARE(checklist.size(), 3);
        // The first line follows the hot key: with it on, it names the keys even when the tray is
        // hidden; with it removed, it names the tray and the window.
        QCOMPARE(field(checklist[0], "label"), checked);
        QCOMPARE(field(checklist[1], "label"), QStringLiteral("Your digest on the Digest tab, every week"));
        QCOMPARE(field(checklist[2], "label"), QStringLiteral("Your turn: save the next thing you want to keep"));
        QCOMPARE(checklist[2].toMap().value("done").toBool(), false);
    }

    // Without prefs the slot falls back to Sundays at 9 AM. The stored hour is on a 24-hour clock,
    // so 18 is shown as 6 PM.
    void theDigestSlot_data()
    {
        QTest::addColumn<std::optional<Prefs>>("prefs");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("no prefs")
            << std::optional<Prefs>() << "9 AM"
            << "They come Sundays at 9 AM, on the Digest tab here and on your phone. Plus a nudge "
               "on the day you said you’d get to something.";
        QTest::newRow("Wednesday 18") << std::optional<Prefs>(Prefs{3, 18, "gentle"}) << "6 PM"
                                      << "They come Wednesdays at 6 PM, on the Digest tab here and on your phone. Plus "
                                         "a nudge on the day you said you’d get to something.";
    }
    void theDigestSlot()
    {
        QFETCH(std::optional<Prefs>, prefs);
        QFETCH(QString, hour);
        QFETCH(QString, sentence);
        Fixture f;
        auto model = f.make(false, Step::Digest);
        // Set after the model exists, so the getters must ask for the prefs when read instead of
        // keeping a copy from construction.
        f.prefs = prefs;
        QCOMPARE(model->digestHour(), hour);
        QCOMPARE(model->digestSentence(), sentence);
    }

    // A burst lasts 2.6 seconds on the manual clock: still on at 2.59, off once the last 0.01 has
    // passed.
    void theConfettiBurst()
    {
        Fixture f;
        auto model = f.make(true, Step::Ready);
        QSignalSpy changed(model.get(), &WelcomeModel::confettiChanged);
        model->readyShown();
        QVERIFY(model->confetti());
        f.clock.advance(2.59);
        QVERIFY(model->confetti());
        f.clock.advance(0.01);
        QVERIFY(!model->confetti());
        // Leaving early stops it; coming back starts a new one.
        model->readyShown();
        f.clock.advance(1);
        model->readyHidden();
        QVERIFY(!model->confetti());
        model->readyShown();
        // The burst that was cut short had 1.6 seconds left. If its timer were still running it
        // would go off within these 2 seconds and end the new burst early.
        f.clock.advance(2);
        QVERIFY(model->confetti());
        f.clock.advance(0.6);
        QVERIFY(!model->confetti());
        // Three bursts, each signalling once when it starts and once when it stops.
        QCOMPARE(changed.size(), 6);
        model->readyShown();
        model.reset(); // a sheet closed with confetti in the air
        // Moves past the 2.6 seconds with the model gone: the pending timer must not reach into
        // the destroyed object.
        f.clock.advance(3);
    }
};

// The model is tested without a window, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestWelcomeModel)
#include "tst_app_signin_welcomemodel.moc"
