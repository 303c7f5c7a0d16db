// The application delegate over the app core's scripted rig: the launch and
// its window, opened files and links, the e-mail sign-in link, the selection,
// the menu commands' helpers and the window's frame.
#include "ImageBytes.h"
#include "AppRig.h"
#include "DelegateRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"
#include "app/preferences/TrayIconPreference.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <unistd.h>

// Drives an AppDelegate through launch, open, received and its menu commands, then checks what
// came out: captures, notices, beeps and windows made, beside the app rig's router, toaster and
// stored defaults. The cases other than placeWindow build a Rig of their own, whose hooks read and
// change its fields, so a test steers the delegate by setting a field before the call. Table cases
// fetch their columns by the names their _data function gave them. The metatype lets an optional
// frame be a column of the placeWindow table.
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// A rig with a delegate whose window is a bare QWindow and whose quick
// capture, selection and bell are recorded.
struct Rig : DelegateRig
{
    // The hooks capture this, but the fields they use are initialised only after the base class is
    // built. They may be handed over during that time and must not be called before it ends. They
    // also tie the Rig to its address: the hooks of a copy would still work on the first one.
    Rig()
        : DelegateRig([this](AppDelegate::Environment &env) {
            // Read at each call, so a test can change selectionLink after the delegate exists.
            env.selection = [this] { return selectionLink; };
            env.beep = [this] { ++beeps; };
            env.notify = [this](const QString &text) { notices.append(text); };
            // Only the exact URL in callback is taken. While callback is left empty, no URL a test
            // opens matches it and all of them go on to the delegate's own handling.
            env.takeCallback = [this](const QUrl &url) { return url == callback; };
            env.trayAvailable = [this] { return tray; };
        })
    { }

    // Without a value it plays a selection that holds no link.
    std::optional<QUrl> selectionLink;
    QUrl callback;
    int beeps = 0;
    // What is told on the desktop; messages inside the window go to the toaster instead, and the
    // tests tell the two apart.
    QStringList notices;
    // On by default, as a login launch keeps its window closed only when there is a tray for the
    // icon.
    bool tray = true;
};

// The same bytes serve as file content and as the expected capture, so a capture that was decoded
// and encoded again could show up as a difference.
QByteArray pngBytes()
{
    return imagebytes::png(QSize(4, 3), Qt::red);
}

// A file that cannot be opened or is written short ends the whole test program, so no case runs on
// half a file. The QFile closes on return, which flushes the bytes before the caller hands the
// path to the delegate.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestEntryDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launchShowsTheWindow_data();
    void launchShowsTheWindow();
    void openedFiles_data();
    void openedFiles();
    void openedLinkFiles_data();
    void openedLinkFiles();
    void openedWebLinks_data();
    void openedWebLinks();
    void deepLinkSignedIn();
    void deepLinkBeforeSignIn();
    void refusedDeepLinkOnlyShowsTheWindow();
    void emailLink();
    void callbackGoesToTheSignInFirst();
    void forwardedArguments();
    void selection();
    void refreshFromTheShareTarget();
    void commands();
    void closingHidesAndKeepsTheFrame();
    void placeWindow_data();
    void placeWindow();
};

void TestEntryDelegate::launchShowsTheWindow_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("loginItem");
    QTest::addColumn<bool>("tray");
    // A QVariant has three states here: invalid for a preference never stored, and a stored true
    // or false.
    QTest::addColumn<QVariant>("iconPreference");
    QTest::addColumn<bool>("shown");
    QTest::newRow("signed out") << false << false << true << QVariant() << true;
    QTest::newRow("signed out at login: the sign-in screen") << false << true << true << QVariant() << true;
    QTest::newRow("signed in") << true << false << true << QVariant() << true;
    QTest::newRow("signed in at login: no window") << true << true << true << QVariant() << false;
    // Without a tray icon nothing would be on screen: the window shows.
    QTest::newRow("signed in at login, no tray: the window") << true << true << false << QVariant() << true;
    // The tray is there, but the stored preference keeps the icon out of it, so the window has to
    // show just as without a tray.
    QTest::newRow("signed in at login, icon turned off: the window") << true << true << true << QVariant(false) << true;
}

void TestEntryDelegate::launchShowsTheWindow()
{
    QFETCH(bool, signedIn);
    QFETCH(bool, loginItem);
    QFETCH(bool, tray);
    QFETCH(QVariant, iconPreference);
    QFETCH(bool, shown);
    Rig rig;
    rig.tray = tray;
    // Stored before the launch, because the launch decides whether to show the window. An invalid
    // value leaves the key absent instead of storing an empty one.
    if (iconPreference.isValid())
        rig.app.services->defaults().setValue(QLatin1String(trayicon::defaultsKey), iconPreference);
    if (signedIn)
        rig.launchSignedIn(loginItem);
    else
        run(rig.delegate->launch(loginItem));
    QVERIFY(rig.delegate->launched());
    QCOMPARE(rig.app.model->isSignedIn(), signedIn);
    QCOMPARE(rig.windowShown(), shown);
    // At a quiet login the window is not merely hidden: it was never made.
    QCOMPARE(rig.windowsMade, shown ? 1 : 0);
}

void TestEntryDelegate::openedFiles_data()
{
    const QString unreadable = QStringLiteral("Zib couldn’t open that picture.");
    const QString nothing = QStringLiteral("Lurra saves links and pictures, and there’s no link in this.");
    QTest::addColumn<QString>("name"); // in a folder of its own; empty: the folder itself
    // Null and empty differ: a null array makes the test skip writing the file, while an empty one
    // would create an empty file.
    QTest::addColumn<QByteArray>("bytes"); // null: the file is not there
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("windowOpen"); // the signed-in window is shown
    QTest::addColumn<bool>("captured"); // quick capture opens with the bytes
    QTest::addColumn<QString>("told"); // what the person is told; empty: nothing
    // Qt Test stores a plain string literal in a table row as a QString, so "" fits the told
    // column and means that nothing is told.
    QTest::newRow("a picture") << "picture.png" << pngBytes() << true << false << true << "";
    // The name decides, not the bytes.
    QTest::newRow("a misnamed file") << "holiday.jpg" << QByteArray("not a picture") << true << false << true << "";
    QTest::newRow("a missing picture") << "missing.png" << QByteArray() << true << false << false << unreadable;
    // The same missing file as above, but the message now belongs in the window's toast instead of
    // a desktop notice.
    QTest::newRow("a missing picture, the window open")
        << "missing.png" << QByteArray() << true << true << false << unreadable;
    QTest::newRow("an unreadable picture") << "locked.png" << pngBytes() << false << false << false << unreadable;
    QTest::newRow("a text file") << "notes.txt" << QByteArray("https://example.org/") << true << false << false
                                 << nothing;
    // The empty name makes the test open the temporary folder itself; there are no bytes to write.
    QTest::newRow("a folder") << "" << QByteArray() << true << true << false << nothing;
}

// A file given to the application opens quick capture with its picture; one
// that cannot be saved is told of, in the window when it is open.
void TestEntryDelegate::openedFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(bool, windowOpen);
    QFETCH(bool, captured);
    QFETCH(QString, told);
    // Permission bits do not stop root, so the locked picture would be read and captured and the
    // row would fail for no fault of the delegate.
    if (!readable && ::geteuid() == 0)
        QSKIP("root reads every file");
    Rig rig;
    QTemporaryDir dir;
    const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
    if (!bytes.isNull())
        write(dir, name, bytes);
    // Taken away only after the bytes are written, since writing needs the permission too.
    if (!readable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // The other rows open the file before any launch, when the delegate has no window to show a
    // toast in.
    if (windowOpen) {
        rig.launchSignedIn();
        QVERIFY(rig.windowShown());
    }

    rig.delegate->open(QUrl::fromLocalFile(path));
    // The captured bytes must equal the file's, also in the misnamed row, where they are no
    // picture: opening the file does not decode it. Comparing whole lists also catches a second
    // capture.
    QCOMPARE(rig.captures, captured ? QList<std::optional<Drop>>{Drop::image(bytes)} : QList<std::optional<Drop>>{});
    // The toast becomes a list of no or one text, so that it compares in the same way as the
    // recorded notices.
    const QStringList inWindow
        = rig.app.toaster->message().isEmpty() ? QStringList{} : QStringList{rig.app.toaster->message()};
    const QStringList expected = told.isEmpty() ? QStringList{} : QStringList{told};
    // The message appears in exactly one place: with the window open the toast has it and the
    // notices stay empty, otherwise the other way round.
    QCOMPARE(inWindow, windowOpen ? expected : QStringList{});
    QCOMPARE(rig.notices, windowOpen ? QStringList{} : expected);
    // Opening a file neither brings up the window nor hides one that is open.
    QCOMPARE(rig.windowShown(), windowOpen);
}

void TestEntryDelegate::openedLinkFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("link"); // empty: nothing captured

    // Gives an empty array when the sample cannot be read. The test refuses empty bytes first, as
    // otherwise the rows that expect no link would pass without their sample.
    const auto corpus = [](const char *name) {
        QFile file(QStringLiteral(LURRA_WEBLOC_DIR "/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTest::newRow("XML form") << "Saved.webloc" << corpus("xml_link.webloc")
                              << "https://example.com/saved?from=desktop&x=1";
    QTest::newRow("binary form") << "Saved.webloc" << corpus("binary_link.webloc")
                                 << "https://example.com/saved?from=desktop";
    // A binary property list ends in a trailer that tells where its objects are, so the first 40
    // bytes cannot be read as one.
    QTest::newRow("cut short") << "Saved.webloc" << corpus("binary_link.webloc").left(40) << "";
    QTest::newRow("not a property list") << "Saved.webloc" << QByteArray("https://example.org/") << "";
    QTest::newRow("no URL entry") << "Saved.webloc"
                                  << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Name</key>"
                                                "<string>x</string></dict></plist>")
                                  << "";
    // The URL entry holds only a reference to an entity declared in the document itself. Expanding
    // it would give a web link; the expected result is no link at all.
    QTest::newRow("entities are not expanded")
        << "Saved.webloc"
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"https://evil.example/\">]>"
                      "<plist version=\"1.0\"><dict><key>URL</key><string>&e;</string></dict></plist>")
        << "";
    QTest::newRow("over a MiB") << "Big.webloc" << QByteArray(2 * 1024 * 1024, ' ') << "";
    // The same bytes as in the first row, which do give a link there: only the ending of the name
    // differs.
    QTest::newRow("the name decides") << "Saved.plist" << corpus("xml_link.webloc") << "";
}

void TestEntryDelegate::openedLinkFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, link);
    QVERIFY(!bytes.isEmpty());
    Rig rig;
    QTemporaryDir dir;
    // Nothing was launched, so there is no window and a refusal must come as a notice.
    rig.delegate->open(QUrl::fromLocalFile(write(dir, name, bytes)));
    QCOMPARE(rig.captures,
             link.isEmpty() ? QList<std::optional<Drop>>{} : QList<std::optional<Drop>>{Drop::link(QUrl(link))});
    // A link file without a link to save is told of.
    QCOMPARE(rig.notices,
             link.isEmpty()
                 ? QStringList{QStringLiteral("Lurra saves links and pictures, and there’s no link in this.")}
                 : QStringList{});
}

void TestEntryDelegate::openedWebLinks_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("captured");
    QTest::newRow("a web page") << QUrl("https://example.org/page") << true;
    QTest::newRow("another page of the web domain") << QUrl("https://lurra.app/about") << true;
    // Same host as the row above, but the path is an invite, which the application follows itself
    // instead of saving it.
    QTest::newRow("an invite of the web domain") << QUrl("https://lurra.app/invite/abcdefgh12") << false;
    // Neither a web page nor a link of the application, so nothing is captured.
    QTest::newRow("an unknown scheme") << QUrl("mailto:ada@example.org") << false;
}

void TestEntryDelegate::openedWebLinks()
{
    QFETCH(QUrl, url);
    QFETCH(bool, captured);
    Rig rig;
    rig.delegate->open(url);
    QCOMPARE(rig.captures, captured ? QList<std::optional<Drop>>{Drop::link(url)} : QList<std::optional<Drop>>{});
}

void TestEntryDelegate::deepLinkSignedIn()
{
    Rig rig;
    rig.launchSignedIn();
    // Hidden first, so that the check below proves that the link brings the window back.
    rig.delegate->mainWindow()->hide();
    rig.delegate->open(QUrl("lurra://projects"));
    QCOMPARE(rig.app.router.tab(), RouterTab::projects);
    QVERIFY(rig.windowShown());
    // Signed in, the link is followed at once and does not stay behind to be followed a second
    // time.
    QVERIFY(!rig.app.router.hasPendingLink());

    rig.delegate->open(QUrl("https://lurra.app/i/abcdefgh12"));
    QVERIFY(rig.app.router.sheet());
    QCOMPARE(rig.app.router.sheet()->kind(), RouterSheet::Kind::invite);
    // Both links use the window made at the launch; showing it again must not make another.
    QCOMPARE(rig.windowsMade, 1);
}

void TestEntryDelegate::deepLinkBeforeSignIn()
{
    // Before the stored session is read, and signed out after: the link waits.
    Rig rig;
    // Nothing has been launched yet, so the delegate cannot know whether someone is signed in. It
    // shows the window and leaves the link with the router.
    rig.delegate->open(QUrl("lurra://project/p1"));
    QVERIFY(rig.windowShown());
    QCOMPARE(rig.app.router.pendingLink(), DeepLink::project(QStringLiteral("p1")));
    // This launch finds no session, so the link must outlast it and still wait for a sign-in.
    run(rig.delegate->launch(false));
    QCOMPARE(rig.app.router.pendingLink(), DeepLink::project(QStringLiteral("p1")));
}

void TestEntryDelegate::refusedDeepLinkOnlyShowsTheWindow()
{
    Rig rig;
    rig.launchSignedIn();
    rig.delegate->mainWindow()->hide();
    // %2F is an encoded slash, so the id would read bad/id once decoded. The link is refused as a
    // whole: no tab change, no sheet, nothing pending and nothing captured, only the window.
    rig.delegate->open(QUrl("lurra://save/bad%2Fid"));
    QVERIFY(rig.windowShown());
    QCOMPARE(rig.app.router.tab(), RouterTab::library);
    QVERIFY(!rig.app.router.hasPendingLink());
    QVERIFY(!rig.app.router.sheet());
    QVERIFY(rig.captures.isEmpty());
}

void TestEntryDelegate::emailLink()
{
    // Signed out: verified with the service at once.
    {
        Rig rig;
        run(rig.delegate->launch(false));
        // The spy is set up before the link is opened, so the signal cannot be missed.
        QSignalSpy finished(&rig.delegate->emailLink(), &EmailLinkSignIn::finished);
        // The answer is scripted ahead of the request. A 401 with this code must end in the notice
        // about an expired link.
        rig.app.transport->on(QStringLiteral("POST v1/auth/email/verify"),
                              {401, R"({"error":{"code":"INVALID_TOKEN","message":"expired"}})"});
        rig.delegate->open(QUrl("lurra://auth/email?token=tok-123"));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(rig.app.transport->count(QStringLiteral("POST v1/auth/email/verify")), 1);
        QCOMPARE(rig.app.model->noticeText(), EmailLinkSignIn::expiredText());
    }
    // Signed in: asked first, and nothing is sent before the answer.
    {
        Rig rig;
        rig.launchSignedIn();
        rig.delegate->open(QUrl("lurra://auth/email?token=tok-123"));
        QVERIFY(rig.delegate->emailLink().asking());
        // Verifying would use the link for another sign-in, so no request may leave while the
        // question is open.
        QCOMPARE(rig.app.transport->count(QStringLiteral("POST v1/auth/email/verify")), 0);
        // Declining keeps the present session and still sends nothing.
        rig.delegate->emailLink().answer(false);
        QVERIFY(rig.app.model->isSignedIn());
        QCOMPARE(rig.app.transport->count(QStringLiteral("POST v1/auth/email/verify")), 0);
    }
}

void TestEntryDelegate::callbackGoesToTheSignInFirst()
{
    Rig rig;
    rig.callback = QUrl("lurra://auth/apple?state=s&code=c");
    rig.delegate->open(rig.callback);
    // A URL taken by the sign-in goes no further: it makes no window and is not kept as a pending
    // link.
    QVERIFY(!rig.delegate->mainWindow());
    QVERIFY(!rig.app.router.hasPendingLink());
    // Another URL of the same scheme goes on to the deep links.
    rig.delegate->open(QUrl("lurra://projects"));
    QVERIFY(rig.windowShown());
}

void TestEntryDelegate::forwardedArguments()
{
    Rig rig;
    QTemporaryDir dir;
    const QByteArray png = pngBytes();
    write(dir, QStringLiteral("picture.png"), png);
    // Launched as a login item, so the window starts closed and each later step shows whether it
    // opens it.
    rig.launchSignedIn(true);
    QVERIFY(!rig.windowShown());

    // A later `lurra` with a relative file, started in `dir`.
    rig.delegate->received({QStringLiteral("picture.png")}, dir.path());
    // The relative name was resolved against the folder sent along with it, not the test's own
    // working folder.
    QCOMPARE(rig.captures, QList<std::optional<Drop>>{Drop::image(png)});
    QVERIFY(!rig.windowShown());

    // `lurra` alone brings the window; --login-item alone does nothing.
    rig.delegate->received({QStringLiteral("--login-item")}, dir.path());
    QVERIFY(!rig.windowShown());
    rig.delegate->received({}, dir.path());
    QVERIFY(rig.windowShown());

    rig.delegate->received({QStringLiteral("--quick-capture")}, dir.path());
    // An entry without a value means that quick capture opened with nothing in it, which differs
    // from no entry at all.
    QCOMPARE(rig.captures.last(), std::nullopt);
}

void TestEntryDelegate::selection()
{
    const QString noLink = QStringLiteral("There’s no link in what you selected.");
    Rig rig;
    // No window (the key pressed in another application): a desktop notice.
    rig.delegate->saveSelection();
    QCOMPARE(rig.beeps, 1);
    QCOMPARE(rig.notices, QStringList{noLink});
    QVERIFY(rig.app.toaster->message().isEmpty());
    QVERIFY(rig.captures.isEmpty());

    // The signed-in window has the keyboard: its toast.
    rig.launchSignedIn();
    // The toast is used only when the window has the keyboard, and the platform activates a window
    // some time after it is shown, so the test waits for it.
    QTRY_VERIFY(rig.delegate->mainWindow()->isActive());
    rig.delegate->saveSelection();
    QCOMPARE(rig.beeps, 2);
    QCOMPARE(rig.app.toaster->message(), noLink);
    // Still the one notice from before: the toast took its place and did not come on top of it.
    QCOMPARE(rig.notices.size(), 1);

    // The window closed again: the notice.
    rig.delegate->mainWindow()->hide();
    rig.delegate->saveSelection();
    QCOMPARE(rig.notices.size(), 2);

    rig.selectionLink = QUrl("https://example.org/sel");
    rig.delegate->received({QStringLiteral("--save-selection")}, QString());
    // The third beep came from the call with the window hidden. A selection with a link is
    // captured and does not beep.
    QCOMPARE(rig.beeps, 3);
    QCOMPARE(rig.captures, QList<std::optional<Drop>>{Drop::link(QUrl("https://example.org/sel"))});
}

// The share target's `lurra --refresh` after a save: the application counts
// again what waits in the shared outbox and loads the library anew.
void TestEntryDelegate::refreshFromTheShareTarget()
{
    Rig rig;
    rig.launchSignedIn();
    QTRY_VERIFY(rig.app.model->store().me());
    // The launch loads the library by itself. Waiting for that load keeps it from being counted as
    // the refresh asked for below.
    QTRY_VERIFY(rig.app.refreshes() > 0); // the launch's own
    const int refreshes = rig.app.refreshes();
    const int waiting = rig.app.model->waiting();
    // What the share target left behind: a capture kept for later.
    rig.app.keepCapture(QStringLiteral("shared-1"));
    // The number waiting is a stored count, so a capture added from outside does not show until
    // the application counts again.
    QCOMPARE(rig.app.model->waiting(), waiting);
    rig.delegate->received({QStringLiteral("--refresh")}, QString());
    // The count is right as soon as the call returns, while the load runs through the event loop
    // and has to be waited for.
    QCOMPARE(rig.app.model->waiting(), waiting + 1);
    QTRY_COMPARE(rig.app.refreshes(), refreshes + 1);
}

void TestEntryDelegate::commands()
{
    Rig rig;
    run(rig.delegate->launch(false));
    Defaults &defaults = rig.app.services->defaults();

    // Signed out, New Project only brings the window.
    rig.delegate->mainWindow()->hide();
    rig.delegate->newProject();
    QVERIFY(rig.windowShown());
    QVERIFY(!rig.app.router.sheet());

    // A go-to command sets the tab even while signed out.
    rig.delegate->mainWindow()->hide();
    rig.delegate->goTo(RouterTab::profile);
    QVERIFY(rig.windowShown());
    QCOMPARE(rig.app.router.tab(), RouterTab::profile);

    // Nothing is stored until the first toggle. A missing key counts as not true, so that toggle
    // stores true and the next one false.
    QVERIFY(!defaults.contains(QLatin1String(AppDelegate::sidebarKey)));
    rig.delegate->toggleSidebar();
    QCOMPARE(defaults.value(QLatin1String(AppDelegate::sidebarKey)).toBool(), true);
    rig.delegate->toggleSidebar();
    QCOMPARE(defaults.value(QLatin1String(AppDelegate::sidebarKey)).toBool(), false);

    // A second rig, because the sheet for a new project opens only for someone signed in.
    Rig signedIn;
    signedIn.launchSignedIn();
    signedIn.delegate->newProject();
    QVERIFY(signedIn.app.router.sheet());
    QCOMPARE(*signedIn.app.router.sheet(), RouterSheet::newProject(std::nullopt, {}));
    QCOMPARE(signedIn.windowsMade, 1);
}

void TestEntryDelegate::closingHidesAndKeepsTheFrame()
{
    Rig rig;
    run(rig.delegate->launch(false));
    QWindow *window = rig.delegate->mainWindow();
    QCOMPARE(window->minimumSize(), QSize(960, 620));
    // Larger than the minimum of 960 by 620, so the frame is kept as set.
    window->setGeometry(QRect(40, 50, 1000, 700));
    // QWindow::close() returns false when the close event is not accepted. The delegate hides the
    // window instead, so the same object can be shown again later.
    QVERIFY(!window->close());
    QVERIFY(!window->isVisible());
    QCOMPARE(rig.delegate->mainWindow(), window);
    // The frame is stored by the time close() returns, not only when the application ends.
    QCOMPARE(rig.app.services->defaults().value(QLatin1String(AppDelegate::geometryKey)).toRect(),
             QRect(40, 50, 1000, 700));

    rig.delegate->reopen();
    QVERIFY(window->isVisible());
    QCOMPARE(rig.windowsMade, 1);

    // The next process starts with that frame.
    Rig next;
    // Stored before the window is first shown, because the frame is applied when the window is
    // made.
    next.app.services->defaults().setValue(QLatin1String(AppDelegate::geometryKey), QRect(40, 50, 1000, 700));
    next.delegate->showMainWindow();
    QCOMPARE(next.delegate->mainWindow()->geometry(), QRect(40, 50, 1000, 700));
}

void TestEntryDelegate::placeWindow_data()
{
    QTest::addColumn<std::optional<QRect>>("stored");
    QTest::addColumn<QRect>("placed");
    // Centred on the first screen at 1240 by 800: (1600 - 1240) / 2 = 180 from the left and (1200
    // - 800) / 2 = 200 from the top.
    const QRect centred(QRect(0, 0, 1240, 800).translated(180, 200));
    QTest::newRow("nothing stored: centred") << std::optional<QRect>() << centred;
    QTest::newRow("stored frame") << std::optional<QRect>(QRect(10, 20, 1000, 700)) << QRect(10, 20, 1000, 700);
    // The second screen covers x from 1600 to 3519, and this frame runs from 1700 to 2699, so it
    // is kept.
    QTest::newRow("on the second screen")
        << std::optional<QRect>(QRect(1700, 100, 1000, 700)) << QRect(1700, 100, 1000, 700);
    // 900 is less than the minimum width of 960. The whole frame is dropped, position included,
    // rather than widened.
    QTest::newRow("below the minimum") << std::optional<QRect>(QRect(10, 20, 900, 700)) << centred;
    QTest::newRow("off every screen") << std::optional<QRect>(QRect(5000, 5000, 1000, 700)) << centred;
    // From y -600 a height of 700 leaves the lowest 100 rows on the screen, but the title bar is
    // out of reach, so touching a screen is not enough.
    QTest::newRow("title bar above the screen") << std::optional<QRect>(QRect(10, -600, 1000, 700)) << centred;
}

void TestEntryDelegate::placeWindow()
{
    QFETCH(std::optional<QRect>, stored);
    QFETCH(QRect, placed);
    const QList<QRect> screens{QRect(0, 0, 1600, 1200), QRect(1600, 0, 1920, 1080)};
    // A static function of its two arguments, so it is tested with made-up screens and needs no
    // rig.
    QCOMPARE(AppDelegate::placeWindow(stored, screens), placed);
}

// The cases show real QWindow objects, so they need the application object with a GUI that this
// macro creates.
QTEST_MAIN(TestEntryDelegate)
#include "tst_app_entry_delegate.moc"
