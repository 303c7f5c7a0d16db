// The profile screen drawn on a real X server, light and dark: the page of a
// signed-in person with freezes, the loading page, and the error box of a
// first load that failed; the three settings sheets, with their keys. The PNGs stay under the build tree
// (screenshots/profile); the checks look for what each part puts where.
#include "ProfileRig.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include "app/profile/qml/SettingsModels.h"

// Pulls the statically linked QML plugin into this program; without it "import Lurra.Profile"
// could fail to resolve when the tests load their QML. The macro has to stand outside any
// namespace.
Q_IMPORT_QML_PLUGIN(Lurra_ProfilePlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

// The checks below quote these values as text: weekday 3 and hour 18 become "Wednesdays, 6:00 PM",
// and freezes {2, 1} become "1 of 2 freezes left this month". Changing a value here means changing
// those strings too.
Me person()
{
    Me me = fixtures::me();
    me.user.name = u"Ada King Lovelace"_s;
    me.user.joined = u"March 2024"_s;
    me.user.provider = u"Apple"_s;
    me.user.prefs = Prefs{3, 18, u"gentle"_s, std::nullopt};
    me.stats.saves = 128;
    me.stats.actedOn = 12;
    Streak streak;
    streak.weeks = 6;
    streak.freezes = Streak::Freezes{2, 1};
    me.stats.streak = streak;
    return me;
}

} // namespace

// Each test runs once for every appearance row. init() applies the appearance and builds a fresh
// rig, the test scripts the server's answers and shows a page or sheet, then grabs an image and
// checks items by object name. Text is checked through accessible names, while layout and colour
// are checked through item rectangles and pixel counts.
class TestProfileScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"profile"_s};
    // Owns the profile model that the shown page is bound to, so it has to outlive the window.
    std::unique_ptr<ProfileRig> m_rig;

    // Needs the rig from init(), since it hands the rig's profile model to the page. The default
    // width of 900 is what puts the expected centre at 450 in the layout checks.
    bool show(QSize size = QSize(900, 1500))
    {
        return m_shots.show("import Lurra.Profile\nProfileView {}",
                            {{u"model"_s, QVariant::fromValue(m_rig->profile.get())}}, size);
    }

private Q_SLOTS:
    // If the start fails, Qt Test runs none of the test functions, so they need not check for a
    // display themselves.
    void initTestCase() { QVERIFY(m_shots.start()); }
    // Data given to initTestCase is global: Qt Test repeats all test functions for each of its
    // rows.
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init()
    {
        m_shots.useAppearance();
        m_rig = std::make_unique<ProfileRig>();
    }
    // The window closes before the rig goes, because its QML still reads the rig's model; the
    // other order would leave bindings on a destroyed object.
    void cleanup()
    {
        m_shots.close();
        m_rig.reset();
    }

    void signedIn()
    {
        m_rig->app.startSignedIn(person());
        // Later requests for the record get the same person, so a refresh can't replace the values
        // being checked.
        m_rig->app.api->always(u"me"_s, person());
        m_rig->app.appearance->setAppearance(m_shots.dark() ? u"dark"_s : u"light"_s);
        m_rig->open();
        QVERIFY(show());
        // Waits while events are processed, because the item may not exist yet when show()
        // returns.
        QTRY_VERIFY(m_shots.item(u"nameLine"_s));
        const QImage img = m_shots.grab(u"profile"_s);

        // The header takes the first word of the name, while the name row further down shows all
        // three.
        QCOMPARE(m_shots.accessibleName(u"nameLine"_s), u"Ada"_s);
        QCOMPARE(m_shots.accessibleName(u"detailLine"_s), u"ada@example.com · joined March 2024"_s);
        QCOMPARE(m_shots.accessibleName(u"statTile1"_s), u"128 saves"_s);
        QCOMPARE(m_shots.accessibleName(u"statTile0"_s), u"6 week streak"_s);
        QCOMPARE(m_shots.accessibleName(u"nameRow"_s), u"Name, Ada King Lovelace"_s);
        QCOMPARE(m_shots.accessibleName(u"digestRow"_s), u"Digest, Wednesdays, 6:00 PM"_s);
        QCOMPARE(m_shots.accessibleName(u"nudgesRow"_s), u"Nudges, Gentle · up to 3 a week"_s);
        QVERIFY(m_shots.item(u"freezesRow"_s));
        QVERIFY(m_shots.shows(u"1 of 2 freezes left this month"_s));
        QCOMPARE(m_shots.accessibleName(u"extensionButton"_s), u"Turn on"_s);
        QCOMPARE(m_shots.accessibleName(u"providerRow"_s), u"Sign in with, Apple"_s);
        QVERIFY(m_shots.item(u"providerMark"_s));
        QCOMPARE(m_shots.item(u"extensionButton"_s)->height(), 36);

        // The cards are drawn on the card colour; the dark-mode switch's
        // track is ember exactly in the dark look.
        QVERIFY(count(img, m_shots.rectOf(u"statTile1"_s), m_shots.rgb(Lu::Colors::card), 6) > 2000);
        // The dark look needs over 300 ember pixels and the light look under 50. The wide gap
        // leaves room for differences in edge smoothing, and the count is printed on failure.
        const int ember = count(img, m_shots.rectOf(u"darkModeRow"_s), m_shots.rgb(Lu::Colors::ember), 12);
        QVERIFY2(m_shots.dark() ? ember > 300 : ember < 50, qPrintable(QString::number(ember)));
        // The page is 640 wide at most, centred.
        const QRect header = m_shots.rectOf(u"profileHeader"_s);
        QCOMPARE(header.width(), 640);
        // One pixel of slack is needed because QRect works in whole pixels: 640 wide from x = 130
        // ends at 769, and its centre comes out as 449, not 450.
        QVERIFY(qAbs(header.center().x() - 450) <= 1);
    }

    // A session is stored but no answer for the record is scripted, so the page has to show its
    // loading state.
    void loading()
    {
        m_rig->app.tokens->session = AppRig::session();
        run(m_rig->app.model->start());
        m_rig->open();
        QVERIFY(show(QSize(900, 900)));
        m_shots.grab(u"profile-loading"_s);
        QVERIFY(!m_shots.item(u"nameLine"_s));
        QVERIFY(!m_shots.item(u"freezesRow"_s));
        // The header stays in place while loading, and its accessible name tells a screen reader
        // what is going on.
        QCOMPARE(m_shots.accessibleName(u"profileHeader"_s), u"Loading your profile"_s);
    }

    void notificationsSheet()
    {
        Me me = person();
        // Reaching through prefs is fine here because person() sets them; notify is the part it
        // leaves empty.
        me.user.prefs->notify = NotifyPrefs{true, true, false, true, false};
        m_rig->app.startSignedIn(me);
        m_rig->app.router.setSheet(RouterSheet::notifications());
        NotificationsModel model({*m_rig->app.model, m_rig->app.router, *m_rig->app.actions});
        QVERIFY(m_shots.show("import Lurra.Profile\nNotificationsSheet {}", {{u"model"_s, QVariant::fromValue(&model)}},
                             {}, true));
        // Rows are numbered from 0, so channel4 is the fifth and last switch; once it exists the
        // list is complete.
        QTRY_VERIFY(m_shots.item(u"channel4"_s));
        const QImage img = m_shots.grab(u"sheet-notifications"_s);
        QCOMPARE(m_shots.root()->width(), 480);
        // The same slot is worded without minutes here, "6 PM", while the page's digest row says
        // "6:00 PM".
        QVERIFY(m_shots.shows(u"Your three picks, Wednesdays at 6 PM"_s));
        QVERIFY(count(img, m_shots.rectOf(u"notificationsNote"_s), m_shots.rgb(Lu::Colors::tint), 4) > 2000);
        // Return is "Done".
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        QVERIFY(!m_rig->app.router.sheet());
    }

    void digestSlotSheet()
    {
        m_rig->app.startSignedIn(person());
        m_rig->app.router.setSheet(RouterSheet::digestSlot());
        DigestSlotModel model({*m_rig->app.model, m_rig->app.router, *m_rig->app.actions});
        QVERIFY(m_shots.show("import Lurra.Profile\nDigestSlotSheet {}", {{u"model"_s, QVariant::fromValue(&model)}},
                             {}, true));
        // The hours run from 6 to 22, so hour22 is the last chip to wait for.
        QTRY_VERIFY(m_shots.item(u"hour22"_s));
        m_shots.grab(u"sheet-digest-slot"_s);
        QCOMPARE(m_shots.root()->width(), 480);
        QVERIFY(m_shots.shows(u"Zib brings your three picks on Wednesdays at 6 PM"_s));
        QCOMPARE(m_shots.accessibleName(u"confirmSlot"_s), u"Set Wednesdays, 6:00 PM"_s);
        // The evening chips are as wide as those above.
        QCOMPARE(m_shots.rectOf(u"hour22"_s).width(), m_shots.rectOf(u"hour6"_s).width());
        // The evening row holds five chips against six above. Equal widths and a shared left edge
        // show that it neither stretches nor centres itself.
        QCOMPARE(m_shots.rectOf(u"hour18"_s).left(), m_shots.rectOf(u"hour6"_s).left());
        // Escape cancels without sending.
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, m_shots.centreOf(m_shots.item(u"weekday5"_s)));
        // Proves that the click did change the choice, so the missing request below is down to
        // Escape and not to a missed click.
        QCOMPARE(model.weekday(), 5);
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QVERIFY(!m_rig->app.router.sheet());
        QCOMPARE(m_rig->app.api->count(u"patchMe"_s), 0);
    }

    void reminderSheet()
    {
        Save save = fixtures::save(u"s1"_s);
        save.when = u"2026-07-08T18:30:00+02:00"_s;
        m_rig->app.startSignedIn(person(), {}, {save});
        m_rig->app.api->always(u"patchSave"_s, fixtures::save(u"s1"_s));
        m_rig->app.router.setSheet(RouterSheet::reminder(u"s1"_s));
        const QTimeZone berlin("Europe/Berlin");
        // A fixed clock, zone and locale keep the labels the same on any machine and day. The
        // save's moment is two days ahead of it, so the sheet opens on that moment.
        const QDateTime now(QDate(2026, 7, 6), QTime(10, 15, 20), berlin);
        ReminderModel model({*m_rig->app.model, m_rig->app.router, *m_rig->app.actions}, u"s1"_s,
                            {[now] { return now; }, [berlin] { return Calendar(berlin); },
                             MonthGrid(berlin, QLocale(QLocale::English, QLocale::UnitedStates))});
        QVERIFY(m_shots.show("import Lurra.Profile\nReminderSheet {}", {{u"model"_s, QVariant::fromValue(&model)}}, {},
                             true));
        QTRY_VERIFY(m_shots.item(u"monthCalendar"_s));
        m_shots.grab(u"sheet-reminder"_s);
        QCOMPARE(m_shots.root()->width(), 412);
        QCOMPARE(m_shots.accessibleName(u"remindButton"_s), u"Remind me on Wed, Jul 8 at 6:30 PM"_s);
        QCOMPARE(m_shots.accessibleName(u"secondButton"_s), u"Clear reminder"_s);
        QVERIFY(m_shots.item(u"distancePill"_s));

        // A time before the clock: past, no pill, the main button disabled.
        model.setTime(6, 0);
        // The time alone is not enough: 6:00 on July 8 still lies ahead. Moving the day to July 6
        // puts it before the clock's 10:15:20.
        model.calendar()->setDay(QDateTime(QDate(2026, 7, 6), QTime(6, 0), berlin));
        QTRY_VERIFY(!m_shots.item(u"distancePill"_s));
        QVERIFY(!m_shots.item(u"remindButton"_s)->isEnabled());
        m_shots.grab(u"sheet-reminder-past"_s);
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        // Return must not get round the disabled button. The zero also proves that the body read
        // below comes from Escape.
        QCOMPARE(m_rig->app.api->count(u"patchSave"_s), 0);

        // Escape on a save with a moment clears it.
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QVERIFY(!m_rig->app.router.sheet());
        // Clearing sends an explicit null; an empty body would not say which field to clear.
        QCOMPARE(m_rig->app.api->lastBody(u"patchSave"_s), QByteArray(R"({"when":null})"));
    }

    void failedFirstLoad()
    {
        m_rig->app.tokens->session = AppRig::session();
        // All requests for the record fail, so a repeated attempt can't bring the page up during
        // the test.
        m_rig->app.api->alwaysFail(u"me"_s, APIError(0, u"offline"_s, u"no connection"_s));
        run(m_rig->app.model->start());
        m_rig->open();
        QVERIFY(show(QSize(900, 700)));
        QTRY_VERIFY(m_shots.item(u"profileError"_s));
        m_shots.grab(u"profile-error"_s);
        QVERIFY(!m_shots.item(u"profileScroll"_s));
        // The boxed error fills the page's column, centred in the window.
        QQuickItem *box = m_shots.item(u"profileError"_s);
        QVERIFY(box->property("boxed").toBool());
        const QRect rect = m_shots.rectOf(box);
        // The expected width is read from the page itself and rounded, because QML sizes are
        // fractional while the rectangle is in whole pixels.
        QCOMPARE(rect.width(), qRound(m_shots.item(u"profileErrorScroll"_s)->property("columnWidth").toDouble()));
        // Guards the comparison above, which would also pass if both widths had collapsed to zero.
        QVERIFY(rect.width() > 400);
        QVERIFY(qAbs(rect.center().x() - 450) <= 1);
    }
};

// These tests need windows and key events, so this main creates a GUI application.
QTEST_MAIN(TestProfileScreens)
#include "tst_app_profile_screenshots.moc"
