// The sign-in screen in every step and the welcome sheet on every page, light
// and dark, drawn on a real X server: the PNGs are kept under the build tree
// (screenshots/signin) and checked for what each page puts where; and every
// control is found by its accessible role and name and reached with Tab.
#include "APIFixtures.h"
#include "ScreenshotRig.h"
#include "SignInQmlFixture.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Puts real models into each state a page can show, loads the matching QML view in a window and
// checks the result by item rectangles, colour counts and the accessibility tree. The models come
// from a SignInFixture built anew for each row, while one ScreenshotRig serves the whole run. A
// test picks the theme and queues the service's answers, moves the model, shows the view, and then
// grabs an image or walks the controls; answers have to be queued before the call that asks for
// them. The QML module is linked in as a static plugin, so it has to be imported here for the
// views to load.
Q_IMPORT_QML_PLUGIN(Lurra_SignInPlugin)

using namespace Qt::StringLiterals;

namespace {

struct Control
{
    QAccessible::Role role;
    QString name;
};

// Walks the tree depth first, a parent before its children. An invisible node is left out of the
// list, but its children are still visited. A null node ends its branch, and the depth limit of 64
// stops a tree that nests without end.
void collect(QAccessibleInterface *node, QList<Control> &out, int depth = 0)
{
    if (!node || depth > 64)
        return;
    if (!node->state().invisible)
        out.append({node->role(), node->text(QAccessible::Name)});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), out, depth + 1);
}

} // namespace

// Keeps the rig for the whole run and the fixture for one row. The rig is declared after the
// fixture, so it is also destroyed first, the same order cleanup() keeps between rows.
class TestSignInScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<SignInFixture> m_fixture;
    ScreenshotRig m_shots{QStringLiteral("signin")};

    // Shows `type` (a view of the module) with `model` in a window of `size`.
    bool show(const QString &type, QObject *model, QSize size)
    {
        // The source is a bare instance of the view: for "SignInView" it is the two imports and
        // then "SignInView {}". A type name that the module does not export fails here and makes
        // the calling test's QVERIFY fail.
        if (!m_shots.show(QStringLiteral("import QtQuick\nimport Lurra.SignIn\n%1 {}").arg(type).toUtf8(),
                          {{QStringLiteral("model"), QVariant::fromValue(model)}}, size))
            return false;
        // Without an accessibility bus nothing is active: tell the controls that a
        // reader is there, as the desktop's bridge does, so that they name themselves.
        QAccessible::setActive(true);
        return true;
    }

    // Finds an item by its objectName. The tests read an empty rectangle as "not shown", so a
    // renamed objectName in the QML looks the same as a hidden item.
    QRect rectOf(const char *objectName) const { return m_shots.rectOf(QString::fromLatin1(objectName)); }

    // Takes a snapshot that starts at the window itself. The names and roles are copied, so the
    // list does not follow the view; ask again after the model moves to another page.
    QList<Control> controls()
    {
        QList<Control> out;
        collect(QAccessible::queryAccessibleInterface(m_shots.window()), out);
        return out;
    }

    // Role and name both have to match exactly. A label that merely shows a button's text does not
    // count as that button.
    bool has(const QList<Control> &all, QAccessible::Role role, const QString &name)
    {
        return std::any_of(all.begin(), all.end(), [&](const Control &c) { return c.role == role && c.name == name; });
    }

    // The accessible names of the items Tab reaches, in order, from the first.
    QStringList tabOrder()
    {
        QStringList names;
        // The chain is a ring, so the walk ends when it comes back to the first item. The limit of
        // 40 ends it if the ring never closes on that item, and a null item ends it at once with
        // an empty list.
        QQuickItem *first = m_shots.root()->nextItemInFocusChain(true);
        QQuickItem *item = first;
        for (int i = 0; item && i < 40; ++i) {
            // An item without an accessible interface adds no name, but the walk goes on past it.
            if (auto *iface = QAccessible::queryAccessibleInterface(item))
                names << iface->text(QAccessible::Name);
            item = item->nextItemInFocusChain(true);
            if (item == first)
                break;
        }
        return names;
    }

    // Count of pixels of a colour inside a named item.
    int inside(const QImage &image, const char *objectName, QRgb colour, int tolerance = 6)
    {
        // Returns a number of pixels, not a share, so each caller's threshold depends on the size
        // of the item it looks at.
        return ImageChecks::count(image, rectOf(objectName), colour, tolerance);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every entrance shown at once: the pictures hold the finished pages.
        QVERIFY(m_shots.start());
        // A failure in this function keeps QtTest from running any of the tests, so a missing
        // display shows up once and not on each row.
        QAccessible::setActive(true);
    }

    void init()
    {
        // Makes a warning, such as a QML binding error, fail the test that caused it. QtTest
        // forgets the pattern when a test function ends, so it is set again here for each row.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        // A new fixture for each row, so that queued answers, stored defaults and a model's step
        // do not leak into the next one.
        m_fixture = std::make_unique<SignInFixture>();
    }

    void cleanup()
    {
        // The views and their engine go before the fixture they read.
        m_shots.newEngine();
        m_fixture.reset();
    }

    void signIn_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("dark");
        // Six steps in two themes give twelve rows. The row name ends in the theme, and the step
        // is passed on as the text signIn() branches on.
        for (const char *step : {"start", "notice", "browser", "email", "code", "noAccount"}) {
            QTest::addRow("%s-light", step) << QString::fromLatin1(step) << false;
            QTest::addRow("%s-dark", step) << QString::fromLatin1(step) << true;
        }
    }
    void signIn()
    {
        QFETCH(QString, step);
        QFETCH(bool, dark);
        // The theme is set before the view is shown, and the expected colours are asked from the
        // same rig, so one set of checks serves both themes.
        m_shots.setDark(dark);
        SignInModel &model = *m_fixture->signIn();
        // The "start" row matches no branch and shows the model as it was built. "notice" is the
        // same page with a message from the host.
        if (step == QLatin1String("notice")) {
            m_fixture->host->setNotice(QStringLiteral("That sign-in link has expired"));
        } else if (step == QLatin1String("browser")) {
            // The road is left waiting for the browser, which is the state the waiting line is
            // drawn for.
            model.startApple();
        } else if (step == QLatin1String("email")) {
            model.useEmail();
            // An address without a dot after the @ is turned down by the model itself, so no
            // answer is queued. The page stays on the e-mail step and gains a message line.
            model.setEmail(QStringLiteral("ada@example"));
            model.send();
        } else if (step == QLatin1String("code") || step == QLatin1String("noAccount")) {
            // The answer to the request for a code has to be queued before send() asks for it.
            // With 204 the model moves on to the code page.
            m_fixture->service->reply(204);
            model.useEmail();
            model.setEmail(QStringLiteral("ada@example.com"));
            model.send();
            if (step == QLatin1String("noAccount")) {
                m_fixture->service->reply(
                    404, R"({"error":{"code":"NOT_FOUND","message":"No account","details":{"reason":"no-account"}}})");
                // Six digits start the check by themselves, so the 404 is queued first. Its reason
                // "no-account" is what leads to the page that offers a new account.
                model.setCode(QStringLiteral("123456"));
            } else {
                m_fixture->service->reply(401, R"({"error":{"code":"UNAUTHENTICATED","message":"Wrong"}})");
                model.setCode(QStringLiteral("123456"));
                // The wrong code has left its message and an empty field. Two digits are too few
                // to start another check, so the message stays for the picture.
                model.setCode(QStringLiteral("12"));
            }
        }
        QVERIFY(show(QStringLiteral("SignInView"), &model, QSize(1240, 800)));
        const QImage image = m_shots.grab(QStringLiteral("signin-") + step, 0);

        using ImageChecks::near;
        // The reel on the dotted paper on the left; the card, 420 wide, on the right.
        QCOMPARE(rectOf("signInCard"), QRect(820, 0, 420, 800));
        // The window is 1240 wide and the card takes 420, which leaves 820 for the reel. Both run
        // the full height of 800.
        QCOMPARE(rectOf("desktopReel"), QRect(0, 0, 820, 800));
        QVERIFY(near(image.pixel(3, 3), m_shots.rgb(Lu::Colors::paper)));
        // Ten pixels in from the right edge and from the top, where the card has no content that
        // could hide its own colour.
        QVERIFY(near(image.pixel(1230, 10), m_shots.rgb(Lu::Colors::card)));
        // The message line, in the dark ember, when there is a message.
        const bool message
            = step == QLatin1String("notice") || step == QLatin1String("email") || step == QLatin1String("code");
        // Compared both ways: the line has to be there on the three steps with a message and gone
        // on "start", "browser" and "noAccount", the last although the service answered with an
        // error.
        QCOMPARE(!rectOf("messageLine").isEmpty(), message);
        if (message)
            QVERIFY2(inside(image, "messageLine", m_shots.rgb(Lu::Colors::emberDark), 30) > 20, "no message text");

        if (step == QLatin1String("start") || step == QLatin1String("notice") || step == QLatin1String("browser")) {
            QVERIFY2(inside(image, "underline", m_shots.rgb(Lu::Colors::ember)) > 200, "no underline");
            const QRect apple = rectOf("appleButton");
            QCOMPARE(apple.height(), 48);
            QCOMPARE(apple.width(), 348);
            // The button is black on the light theme and white on the dark one. The fill has to
            // cover more than 348 * 30 = 10440 of its 348 * 48 = 16704 pixels, which leaves room
            // for the label and the rounded corners.
            QVERIFY2(ImageChecks::count(image, apple, dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) > apple.width() * 30,
                     "the Apple button is not in its colours");
            // Two of the mark's colours are looked for, this blue and the red below, so a mark
            // drawn in a single colour does not pass. They are the same on both themes.
            QVERIFY2(inside(image, "googleButton", QColor::fromRgbF(0.26f, 0.52f, 0.96f).rgb(), 20) > 10,
                     "no Google mark");
            QVERIFY2(inside(image, "googleButton", QColor::fromRgbF(0.92f, 0.26f, 0.21f).rgb(), 20) > 10,
                     "no Google mark");
        }
        QCOMPARE(!rectOf("browserWaiting").isEmpty(), step == QLatin1String("browser"));
        if (step == QLatin1String("email") || step == QLatin1String("code")) {
            const char *field = step == QLatin1String("email") ? "emailField" : "codeField";
            // The field is filled with the colour of the page and not of the card it lies on. The
            // tolerance of 2 is tighter than the default 6 to keep close shades apart.
            QVERIFY2(inside(image, field, m_shots.rgb(Lu::Colors::paper), 2) > 1000,
                     "the field is not on the page colour");
        }
    }

    void signInControls_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("fields");
        // Holds the stops on the card alone; signInControls() adds the three of the reel, which
        // are the same on each step.
        QTest::addColumn<QStringList>("tab");
        QTest::newRow("start") << "start"
                               << QStringList{"Continue with Apple", "Continue with Google", "Use email instead"}
                               << QStringList{}
                               << QStringList{"Continue with Apple", "Continue with Google", "Use email instead",
                                              "Terms", "Privacy Policy"};
        QTest::newRow("email") << "email" << QStringList{"Send code"} << QStringList{"Email address"}
                               << QStringList{"Email address", "Send code", "Terms", "Privacy Policy"};
        QTest::newRow("code") << "code" << QStringList{"Use another email"} << QStringList{"Sign-in code"}
                              << QStringList{"Sign-in code", "Use another email", "Terms", "Privacy Policy"};
        QTest::newRow("noAccount") << "noAccount" << QStringList{"Create an account", "Back"} << QStringList{}
                                   << QStringList{"Create an account", "Back", "Terms", "Privacy Policy"};
    }
    void signInControls()
    {
        QFETCH(QString, step);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, tab);
        SignInModel &model = *m_fixture->signIn();
        if (step != QLatin1String("start")) {
            // Queued for send() below. The "email" row never sends, so there it stays unused.
            m_fixture->service->reply(204);
            model.useEmail();
            // Send code is disabled while the field is empty, and a disabled control drops out of
            // the Tab order, so the "email" row needs an address too.
            model.setEmail(QStringLiteral("ada@example.com"));
            if (step != QLatin1String("email"))
                model.send();
            if (step == QLatin1String("noAccount")) {
                m_fixture->service->reply(
                    404, R"({"error":{"code":"NOT_FOUND","message":"No account","details":{"reason":"no-account"}}})");
                // The sixth digit starts the check, which takes the 404 queued just above and ends
                // on the page without an account.
                model.setCode(QStringLiteral("123456"));
            }
        }
        QVERIFY(show(QStringLiteral("SignInView"), &model, QSize(1240, 800)));
        const QList<Control> all = controls();
        for (const QString &button : buttons)
            QVERIFY2(has(all, QAccessible::Button, button), qPrintable(button));
        for (const QString &field : fields)
            QVERIFY2(has(all, QAccessible::EditableText, field), qPrintable(field));
        QVERIFY(has(all, QAccessible::Link, QStringLiteral("Terms")));
        QVERIFY(has(all, QAccessible::Link, QStringLiteral("Privacy Policy")));
        // The reel's chapter buttons come after everything on the card.
        const QStringList reel{u"Show “Save from any app”"_s, u"Show “Zib brings it back”"_s,
                               u"Show “Plan it together”"_s};
        // The whole list is compared, so an extra stop, a missing one or a changed order each
        // fail. On "start" that is five stops on the card and then three on the reel.
        QCOMPARE(tabOrder(), tab + reel);
    }

    // The reel beside the card at the smallest window, the first size and a
    // large one: the card keeps its 420 and the reel's window sits in the
    // middle of the rest, scaled to it, over its dotted paper.
    void signInReel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        // Less the card's 420, these widths leave the reel 460, 820 and 1260.
        for (const QSize size : {QSize(880, 580), QSize(1240, 800), QSize(1680, 1050)}) {
            QTest::addRow("%dx%d-light", size.width(), size.height()) << size << false;
            QTest::addRow("%dx%d-dark", size.width(), size.height()) << size << true;
        }
    }
    void signInReel()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        m_shots.setDark(dark);
        QVERIFY(show(QStringLiteral("SignInView"), m_fixture->signIn(), size));
        const QImage image = m_shots.grab(QStringLiteral("signin-reel-%1x%2").arg(size.width()).arg(size.height()), 0);

        const int reelWidth = size.width() - 420;
        QCOMPARE(rectOf("signInCard"), QRect(reelWidth, 0, 420, size.height()));
        QCOMPARE(rectOf("desktopReel"), QRect(0, 0, reelWidth, size.height()));
        // The stage (the mock window with room for its shadow) is centred in the reel's width.
        const QRect stage = rectOf("reelStage");
        // Checked first, because an empty rectangle would make the centre below meaningless.
        QVERIFY(!stage.isEmpty());
        // Two pixels of play take up the rounding. QRect::center() rounds down: a stage from 0 to
        // 819 has its centre at 409, while 820 / 2 is 410.
        QVERIFY2(std::abs(stage.center().x() - reelWidth / 2) <= 2, qPrintable(QString::number(stage.center().x())));
        // The dots of the paper around it, and the dark puck of the mock sidebar on it.
        QVERIFY(ImageChecks::near(image.pixel(3, 3), m_shots.rgb(Lu::Colors::paper)));
        const QRect strip(0, 0, reelWidth, 40);
        // Counts what is not paper in the top 40 rows, where the dots show. The division is a
        // whole-number one: for a reel of 460, 460 / 22 is 20, so more than 40 such pixels are
        // needed; for 820 it is more than 74.
        QVERIFY2(strip.width() * strip.height() - ImageChecks::count(image, strip, m_shots.rgb(Lu::Colors::paper), 2)
                     > reelWidth / 22 * 2,
                 "no dotted paper");
        QVERIFY2(ImageChecks::count(image, stage, m_shots.rgb(Lu::Colors::ink), 4) > 500, "no mock window");
    }

    void welcome_data()
    {
        QTest::addColumn<bool>("guide");
        // How many times the primary button is pressed from the first page. The guide has its own
        // count: its page 0 is "how" and its page 1 is "ready".
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("plain"); // no hot key, no tray
        QTest::addColumn<bool>("dark");
        const struct
        {
            const char *name;
            bool guide;
            int page;
            bool plain;
        } pages[]
            = {{"hello", false, 0, false},          {"how", false, 1, false},      {"digest", false, 2, false},
               {"ready", false, 3, false},          {"guide-how", true, 0, false}, {"guide-how-plain", true, 0, true},
               {"guide-ready-plain", true, 1, true}};
        // Seven pages in two themes give fourteen rows.
        for (const auto &p : pages) {
            QTest::addRow("%s-light", p.name) << p.guide << p.page << p.plain << false;
            QTest::addRow("%s-dark", p.name) << p.guide << p.page << p.plain << true;
        }
    }
    void welcome()
    {
        QFETCH(bool, guide);
        QFETCH(int, page);
        QFETCH(bool, plain);
        QFETCH(bool, dark);
        m_shots.setDark(dark);
        // The defaults and the preferences are written before the fixture is asked for the model,
        // so that the model starts with them in place.
        if (plain) {
            m_fixture->defaults->setValue(QStringLiteral("quickCaptureShortcut"), QByteArray("null"));
            m_fixture->defaults->setValue(QStringLiteral("showInMenuBar"), false);
        }
        m_fixture->prefs = Prefs{3, 18, QStringLiteral("gentle")};
        WelcomeModel &model = guide ? *m_fixture->guide() : *m_fixture->welcome();
        QVERIFY(show(QStringLiteral("WelcomeSheet"), &model, QSize(540, 640)));
        // The sheet is already on screen when the model moves, so the pages change the way they do
        // in use. For page 2 that is hello, how, digest.
        for (int i = 0; i < page; ++i)
            model.primary();
        // The step area is busy while one page gives way to the next. A grab before it ends could
        // hold parts of both.
        QTRY_VERIFY(!m_shots.root()->findChild<QQuickItem *>(QStringLiteral("stepArea"))->property("busy").toBool());
        // In the guide, page * 2 + 1 turns 0 into 1, "how", and 1 into 3, "ready". A plain guide's
        // first page is therefore kept as "welcome-guide-how-plain".
        const QImage image
            = m_shots.grab(QStringLiteral("welcome-%1%2%3")
                               .arg(guide ? QStringLiteral("guide-") : QString(),
                                    QStringList{"hello", "how", "digest", "ready"}.at(guide ? page * 2 + 1 : page),
                                    plain ? QStringLiteral("-plain") : QString()),
                           0);

        using ImageChecks::near;
        QVERIFY(near(image.pixel(4, 4), m_shots.rgb(Lu::Colors::paper)));
        // The current dot, wide and ember.
        QVERIFY2(inside(image, "progressDots", m_shots.rgb(Lu::Colors::ember), 10) >= 40, "no current dot");
        // Six for each dot, six for each gap between two, and twelve more for the wide current
        // one. Four steps give 24 + 18 + 12 = 54.
        QCOMPARE(rectOf("progressDots").width(), model.stepCount() * 6 + (model.stepCount() - 1) * 6 + 12);
        // What should show is asked from the model, so these three lines check that the sheet
        // follows the model and not which pages have the buttons.
        QCOMPARE(!rectOf("backButton").isEmpty(), model.backVisible());
        QCOMPARE(!rectOf("skipButton").isEmpty(), model.skipVisible());
        QCOMPARE(!rectOf("tryItButton").isEmpty(), model.tryItVisible());
        // The primary button across the sheet: ink, or ember on the last step.
        const QRect primary = rectOf("primaryButton");
        QCOMPARE(primary.width(), 540 - 64);
        QCOMPARE(primary.height(), 52);
        const QRgb fill
            = model.step() == WelcomeModel::Ready ? m_shots.rgb(Lu::Colors::ember) : m_shots.rgb(Lu::Colors::ink);
        // The fill has to cover more than 476 * 20 = 9520 of the button's 476 * 52 = 24752 pixels;
        // the rest is left to the label and the corners.
        QVERIFY2(ImageChecks::count(image, primary, fill) > primary.width() * 20, "the primary button's fill");

        switch (model.step()) {
        case WelcomeModel::How:
            // The count is over the whole card, 1200 pixels for three tiles together, so it does
            // not tell which tile is missing.
            QVERIFY2(inside(image, "waysCard", m_shots.rgb(Lu::Colors::tint)) > 3 * 400, "no icon tiles");
            QVERIFY2(inside(image, "waysCard", m_shots.rgb(Lu::Colors::emberDark), 40) > 3 * 20, "no glyphs");
            break;
        case WelcomeModel::Digest:
            QVERIFY2(inside(image, "digestCard", m_shots.rgb(Lu::Colors::zibEmber)) > 100, "no mascot on the card");
            QVERIFY2(!rectOf("digestHour").isEmpty(), "no hour");
            break;
        case WelcomeModel::Ready:
            QVERIFY2(inside(image, "checklistCard", m_shots.rgb(Lu::Colors::ember)) > 2 * 200, "no check discs");
            break;
        // Hello has nothing beyond the checks above. It is listed so that the switch names each
        // step.
        case WelcomeModel::Hello: break;
        }
    }

    void welcomeControls()
    {
        WelcomeModel &model = *m_fixture->welcome();
        QVERIFY(show(QStringLiteral("WelcomeSheet"), &model, QSize(540, 640)));
        QList<Control> all = controls();
        QVERIFY(has(all, QAccessible::Button, QStringLiteral("Skip")));
        QVERIFY(has(all, QAccessible::Button, QStringLiteral("Let’s go")));
        QVERIFY(has(all, QAccessible::StaticText, QStringLiteral("Step 1 of 4")));
        QCOMPARE(tabOrder(), (QStringList{"Skip", "Let’s go"}));
        model.primary();
        // Until the change of page has ended, controls of the page that leaves could still be in
        // the list and in the Tab order.
        QTRY_VERIFY(!m_shots.root()->findChild<QQuickItem *>(QStringLiteral("stepArea"))->property("busy").toBool());
        all = controls();
        QVERIFY(has(all, QAccessible::Button, QStringLiteral("Back")));
        QVERIFY(has(all, QAccessible::Button, QStringLiteral("Try it now")));
        QVERIFY(has(all, QAccessible::StaticText, QStringLiteral("Step 2 of 4")));
        // A row of the card is read as one text: the keys, the title and the explanation, joined
        // with commas.
        QVERIFY(has(all, QAccessible::StaticText,
                    QStringLiteral("Ctrl+Alt+K, Press Ctrl+Alt+K in any app, Paste a link or drop a picture, then "
                                   "tell me why.")));
        // The primary button comes before "Try it now" in the Tab order.
        QCOMPARE(tabOrder(), (QStringList{"Back", "Skip", "Continue", "Try it now"}));
        // Return presses the first button.
        m_shots.window()->requestActivate();
        // An item gets active focus, and with it the keys, only in an active window, so the key
        // press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(m_shots.window()));
        // The test has given no button the focus: tabOrder() reads the chain without moving along
        // it. Return has to work from the sheet as it opened.
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        QCOMPARE(model.step(), WelcomeModel::Digest);
    }
};

// The views need a GUI application and a display, unlike the tests of the model, which run without
// one.
QTEST_MAIN(TestSignInScreens)
#include "tst_app_signin_screens.moc"
