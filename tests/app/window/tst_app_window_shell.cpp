// The main shell's decisions: the confirmations, the start on a manual
// clock, Escape, and what is shown over the window.
#include "AppRig.h"
#include "RunTask.h"

#include "app/window/qml/BurstList.h"
#include "app/window/qml/MainShellModel.h"
#include "app/window/qml/PicturePreview.h"

#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH handle column values through Qt's metatype system, so RouterConfirm
// is declared to it before the data tables use it. The macro specialises a Qt template and
// therefore stands at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(RouterConfirm)

namespace {

// A signed-in rig with project p1 and saves s1 and s2, plus a shell built on it. Member order
// matters: the shell is declared last, so it is destroyed first, while the router, clock and model
// it refers to still exist.
struct Shell
{
    AppRig rig;
    int captures = 0;
    // Held by pointer so that a test can destroy the shell early or replace it while the rig and
    // all its state stay.
    std::unique_ptr<MainShellModel> shell;

    Shell()
    {
        // Sign-in comes before make(), so the shell starts on a model that has already been
        // started with these fixtures.
        rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Trip"_s)},
                          {fixtures::save(u"s1"_s), fixtures::save(u"s2"_s)});
        make();
    }
    // When called again, the new shell is built completely before the assignment destroys the old
    // one, so for a moment both refer to the same rig. The callback keeps `this`, so a Shell must
    // stay where it was constructed.
    void make()
    {
        shell = std::make_unique<MainShellModel>(MainShellModel::Parts{*rig.model, rig.router, *rig.toaster, *rig.party,
                                                                       *rig.actions, rig.announcer, rig.clock,
                                                                       [this] { ++captures; }});
    }
    Defaults &defaults() { return rig.services->defaults(); }
    // A running total for the whole rig, which may already be above zero after sign-in. Tests take
    // it first and compare the difference.
    int suggestionLoads() const { return rig.api->count(u"suggestions"_s); }
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confirmationTexts_data();
    void confirmationTexts();
    void confirmationActions_data();
    void confirmationActions();
    void cancellingPerformsNothing();

    void pendingLinkOpensAfterAPauseOnce();
    void welcomeOnAFirstStart();
    void welcomeNotQueuedBehindAnotherSheet();
    void noWelcomeOnceShown();
    void leavingDuringThePauseRunsTheRestAtOnce();

    void escapeClosesDetailsOnlyWithNothingOver();
    void overlaysClearTheirRouterFields();
    void screenNamesFollowTheTab();
    void burstsKeepTheirRows();
    void previewDecodesOnlyLocalPictures();
};

void TestShell::confirmationTexts_data()
{
    QTest::addColumn<RouterConfirm>("confirm");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("button");

    // The full name is given so that the "remove member" row can show that the title takes only
    // the first word: "Grace Hopper" becomes "Remove Grace?".
    ProjectMember member;
    member.id = u"u2"_s;
    member.name = u"Grace Hopper"_s;
    QTest::newRow("delete save") << RouterConfirm::deleteSave(u"s1"_s) << u"Delete this save?"_s
                                 << u"This can’t be undone."_s << u"Delete"_s;
    // The last argument picks the message. True speaks of everyone's saves going back to their own
    // Library; false, in the next row, speaks only of the person's own saves staying.
    QTest::newRow("delete shared project")
        << RouterConfirm::deleteProject(u"p1"_s, u"Trip"_s, true) << u"Delete Trip?"_s
        << u"Everyone’s saves go back to their own Library."_s << u"Delete project"_s;
    QTest::newRow("delete own project") << RouterConfirm::deleteProject(u"p1"_s, u"Trip"_s, false) << u"Delete Trip?"_s
                                        << u"Its saves stay in your Library."_s << u"Delete project"_s;
    QTest::newRow("leave") << RouterConfirm::leaveProject(u"p1"_s, u"Trip"_s) << u"Leave Trip?"_s
                           << u"Your saves in it go back to your Library."_s << u"Leave"_s;
    QTest::newRow("remove member") << RouterConfirm::removeMember(u"p1"_s, member, u"Trip"_s) << u"Remove Grace?"_s
                                   << u"Their saves leave Trip with them."_s << u"Remove"_s;
    QTest::newRow("turn off link") << RouterConfirm::turnOffLink(u"p1"_s) << u"Turn off this link?"_s
                                   << u"People who joined stay. You can share a new link anytime."_s << u"Turn off"_s;
    QTest::newRow("sign out") << RouterConfirm::signOut() << u"Sign out of Lurra?"_s
                              << u"Your saves stay safe. Sign in again any time to pick up where you left off."_s
                              << u"Sign out"_s;
    QTest::newRow("delete account")
        << RouterConfirm::deleteAccount() << u"Delete account?"_s
        << u"We’ll delete your saves and projects after 30 days. Sign in again before then to keep them."_s
        << u"Delete"_s;
}

// Checks each text as soon as the router's confirmation is set. No event loop runs in between, so
// confirmChanged has to be emitted from within setConfirm, and exactly once.
void TestShell::confirmationTexts()
{
    QFETCH(RouterConfirm, confirm);
    Shell s;
    QSignalSpy changes(s.shell.get(), &MainShellModel::confirmChanged);
    // With nothing pending the texts are empty strings, so they can be read at any time without
    // asking confirmShown first.
    QVERIFY(!s.shell->confirmShown());
    QCOMPARE(s.shell->confirmTitle(), QString());

    s.rig.router.setConfirm(confirm);
    QCOMPARE(changes.count(), 1);
    QVERIFY(s.shell->confirmShown());
    QTEST(s.shell->confirmTitle(), "title");
    QTEST(s.shell->confirmMessage(), "message");
    QTEST(s.shell->confirmButton(), "button");
    QCOMPARE(s.shell->cancelButton(), u"Cancel"_s);
}

void TestShell::confirmationActions_data()
{
    QTest::addColumn<RouterConfirm>("confirm");
    // The service operation the confirmation leads to; empty: none.
    QTest::addColumn<QString>("operation");

    ProjectMember member;
    member.id = u"u2"_s;
    member.name = u"Grace"_s;
    QTest::newRow("delete save") << RouterConfirm::deleteSave(u"s1"_s) << u"deleteSave(s1)"_s;
    QTest::newRow("delete project") << RouterConfirm::deleteProject(u"p1"_s, u"Trip"_s, false)
                                    << u"deleteProject(p1)"_s;
    // Leaving uses the same service operation as removing a member, but with the signed-in
    // person's id, u1, in place of the id carried by the confirmation. The "remove member" row
    // sends u2.
    QTest::newRow("leave") << RouterConfirm::leaveProject(u"p1"_s, u"Trip"_s) << u"removeMember(p1 u1)"_s;
    // The rig knows only p1, so p9 stands for a project that disappeared while its alert was open.
    // The confirmation still closes, but no call may go out.
    QTest::newRow("leave a project that is gone") << RouterConfirm::leaveProject(u"p9"_s, u"Old"_s) << QString();
    QTest::newRow("remove member") << RouterConfirm::removeMember(u"p1"_s, member, u"Trip"_s)
                                   << u"removeMember(p1 u2)"_s;
    QTest::newRow("remove from a project that is gone")
        << RouterConfirm::removeMember(u"p9"_s, member, u"Old"_s) << QString();
}

void TestShell::confirmationActions()
{
    QFETCH(RouterConfirm, confirm);
    QFETCH(QString, operation);
    Shell s;
    // Sign-in has already made calls. This count marks where the log entries belonging to the
    // confirmation begin.
    const qsizetype before = s.rig.api->calls().size();
    s.rig.router.setConfirm(confirm);
    s.shell->performConfirm();
    // The alert closes before the action goes on.
    QVERIFY(!s.rig.router.confirm());
    QVERIFY(!s.shell->confirmShown());
    // The call may be made later, from the event loop, so this waits for at least one new entry.
    // When no operation is expected the condition holds at once.
    QTRY_VERIFY(s.rig.api->calls().size() >= before + (operation.isEmpty() ? 0 : 1));
    QStringList made = s.rig.api->log().mid(before);
    // Suggestions can load alongside the action and would disturb the comparison, so they are
    // dropped. Of what remains only the first entry is compared, which lets the action be followed
    // by other calls, such as a reload.
    made.removeAll(u"suggestions"_s);
    if (operation.isEmpty())
        QVERIFY2(made.isEmpty(), qPrintable(made.join(u' ')));
    else
        QCOMPARE(made.value(0), operation);
}

void TestShell::cancellingPerformsNothing()
{
    Shell s;
    const qsizetype before = s.rig.api->calls().size();
    s.rig.router.setConfirm(RouterConfirm::deleteSave(u"s1"_s));
    s.shell->dismissConfirm();
    QVERIFY(!s.rig.router.confirm());
    // Gives anything the dismissal might have queued a chance to run before the calls are counted.
    QCoreApplication::processEvents();
    QCOMPARE(s.rig.api->calls().size(), before);
    // Performing with nothing pending does nothing either.
    s.shell->performConfirm();
    QCOMPARE(s.rig.api->calls().size(), before);
}

// A link left on the router before the shell appears is opened 0.35 after appeared(). The clock
// stops at 0.34, where the tab is still Library, and then at 0.35, where it is Digest.
void TestShell::pendingLinkOpensAfterAPauseOnce()
{
    Shell s;
    s.rig.router.setPendingLink(DeepLink::tab(RouterTab::digest));
    const int loads = s.suggestionLoads();

    s.shell->appeared();
    // appeared() takes the link off the router straight away, before the pause has run, so nobody
    // else can pick it up in the meantime.
    QVERIFY(!s.rig.router.hasPendingLink());
    s.rig.clock.advance(0.34);
    QCOMPARE(s.rig.router.tab(), RouterTab::library);
    s.rig.clock.advance(0.01);
    QCOMPARE(s.rig.router.tab(), RouterTab::digest);
    // The link took the welcome's place, even on a first start; the suggestions come last.
    QVERIFY(!s.rig.router.sheet());
    QCOMPARE(s.suggestionLoads(), loads + 1);
    // Goes well past 0.6, the moment at which the welcome would have come on a start without a
    // link.
    s.rig.clock.advance(1);
    QVERIFY(!s.rig.router.sheet());

    // Coming on screen again opens nothing more.
    s.rig.router.setTab(RouterTab::library);
    // The tab was put back to Library just before, so a second opening of the link would show as a
    // change to Digest.
    s.shell->appeared();
    // A new shell remembers nothing of the first. The tab staying on Library therefore shows that
    // the link is really gone from the router, not just marked as opened by the old shell.
    s.make();
    s.shell->appeared();
    s.rig.clock.advance(1);
    QCOMPARE(s.rig.router.tab(), RouterTab::library);
}

// With no link pending and no flag in the defaults, the welcome sheet comes 0.6 after appeared(),
// longer than the 0.35 for a link. The suggestions wait for the same moment: at 0.59 neither has
// happened, at 0.60 both have.
void TestShell::welcomeOnAFirstStart()
{
    Shell s;
    const int loads = s.suggestionLoads();
    s.shell->appeared();
    s.rig.clock.advance(0.59);
    QVERIFY(!s.rig.router.sheet());
    QCOMPARE(s.suggestionLoads(), loads);
    s.rig.clock.advance(0.01);
    QVERIFY(s.rig.router.sheet());
    QCOMPARE(s.rig.router.sheet()->kind(), RouterSheet::Kind::welcome);
    QCOMPARE(s.rig.router.sheet()->guide(), false);
    QCOMPARE(s.shell->sheetKind(), u"welcome"_s);
    QCOMPARE(s.suggestionLoads(), loads + 1);
    // The flag is the welcome sheet's to write.
    QVERIFY(!s.defaults().contains(QLatin1String(MainShellModel::welcomeShownKey)));
}

// The choice is made when the pause ends, not when it starts. A reminder opened at 0.3 is still
// there at 0.6, and the welcome is given up for this start: closing the reminder and waiting
// another 5 brings nothing.
void TestShell::welcomeNotQueuedBehindAnotherSheet()
{
    Shell s;
    s.shell->appeared();
    s.rig.clock.advance(0.3);
    s.rig.router.setSheet(RouterSheet::reminder(u"s1"_s));
    s.rig.clock.advance(0.3);
    QCOMPARE(s.rig.router.sheet()->kind(), RouterSheet::Kind::reminder);
    s.rig.router.setSheet(std::nullopt);
    s.rig.clock.advance(5);
    QVERIFY(!s.rig.router.sheet());
}

void TestShell::noWelcomeOnceShown()
{
    Shell s;
    // Written after the shell was built and still respected, so the flag is not something the
    // shell reads once in its constructor.
    s.defaults().setValue(QLatin1String(MainShellModel::welcomeShownKey), true);
    const int loads = s.suggestionLoads();
    s.shell->appeared();
    // No pause: the suggestions load at once.
    QCOMPARE(s.suggestionLoads(), loads + 1);
    // An exact count, so a pause started needlessly by the shell would show here as a third timer.
    QCOMPARE(s.rig.clock.pending(), 2); // only the model's own timers
    s.rig.clock.advance(1);
    QVERIFY(!s.rig.router.sheet());
}

void TestShell::leavingDuringThePauseRunsTheRestAtOnce()
{
    Shell s;
    s.rig.router.setPendingLink(DeepLink::tab(RouterTab::search));
    s.shell->appeared();
    s.rig.clock.advance(0.1);
    // Taken after appeared() and just before the reset, so the one extra load can only come from
    // the destruction.
    const int loads = s.suggestionLoads();
    s.shell.reset();
    QCOMPARE(s.rig.router.tab(), RouterTab::search);
    QCOMPARE(s.suggestionLoads(), loads + 1);
    s.rig.clock.advance(1); // the cancelled pause wakes nothing
    QCOMPARE(s.suggestionLoads(), loads + 1);
}

// Escape may close the details only when an item is inspected and no sheet, confirmation or
// preview lies over it. Each overlay is closed before the next one opens, so every refusal has a
// single cause.
void TestShell::escapeClosesDetailsOnlyWithNothingOver()
{
    Shell s;
    QVERIFY(!s.shell->escapeClosesDetails());
    s.shell->closeDetails(); // nothing open: nothing happens
    QCOMPARE(s.rig.router.inspected(), QString());

    s.rig.router.inspect(u"s1"_s);
    QVERIFY(s.shell->escapeClosesDetails());
    s.rig.router.setSheet(RouterSheet::reminder(u"s1"_s));
    QVERIFY(!s.shell->escapeClosesDetails());
    // closeDetails() checks the same condition itself. Called under a sheet it leaves s1
    // inspected, so a caller that skips escapeClosesDetails() cannot close what lies beneath.
    s.shell->closeDetails();
    QCOMPARE(s.rig.router.inspected(), u"s1"_s);
    s.shell->dismissSheet();
    s.rig.router.setConfirm(RouterConfirm::deleteSave(u"s1"_s));
    QVERIFY(!s.shell->escapeClosesDetails());
    s.shell->dismissConfirm();
    s.rig.router.setLookingAt(QUrl::fromLocalFile(u"/tmp/x.png"_s));
    QVERIFY(!s.shell->escapeClosesDetails());
    s.shell->closePreview();

    // Created only now, so that the count covers the closing alone and not the inspect() above.
    QSignalSpy inspected(s.shell.get(), &MainShellModel::inspectedChanged);
    QVERIFY(s.shell->escapeClosesDetails());
    s.shell->closeDetails();
    QCOMPARE(s.rig.router.inspected(), QString());
    QCOMPARE(inspected.count(), 1);
    QVERIFY(!s.shell->escapeClosesDetails());
}

// The router holds what is shown and the shell reads it from there. Dismissing through the shell
// must therefore clear the router's own field, or the overlay would stay up.
void TestShell::overlaysClearTheirRouterFields()
{
    Shell s;
    s.rig.router.setSheet(RouterSheet::addSaves(u"p1"_s));
    QVERIFY(s.shell->sheetShown());
    QCOMPARE(s.shell->sheetName(), u"Add saves"_s);
    s.shell->dismissSheet();
    QVERIFY(!s.rig.router.sheet());
    QVERIFY(!s.shell->sheetShown());

    const QUrl file = QUrl::fromLocalFile(u"/tmp/picture.png"_s);
    s.rig.router.setLookingAt(file);
    QCOMPARE(s.shell->lookingAt(), file);
    s.shell->closePreview();
    QVERIFY(s.rig.router.lookingAt().isEmpty());

    // Switching tabs keeps the details open.
    s.rig.router.inspect(u"s2"_s);
    s.rig.router.go(RouterTab::projects);
    QCOMPARE(s.shell->inspected(), u"s2"_s);

    s.shell->capture();
    QCOMPARE(s.captures, 1);
    // The sidebar owned by the shell runs the same callback as capture(), so the one counter goes
    // from 1 to 2.
    s.shell->sidebar()->save();
    QCOMPARE(s.captures, 2);

    s.rig.toaster->show(u"Deleted"_s);
    QCOMPARE(s.shell->toastMessage(), u"Deleted"_s);
    const int serial = s.shell->toastSerial();
    s.rig.toaster->show(u"Deleted"_s);
    // The same message shown twice leaves the text unchanged. The serial still goes up by one,
    // which is how a repeated toast can be told from the first.
    QCOMPARE(s.shell->toastSerial(), serial + 1);
    s.rig.clock.advance(3);
    QCOMPARE(s.shell->toastMessage(), QString());
}

void TestShell::screenNamesFollowTheTab()
{
    Shell s;
    QSignalSpy screens(s.shell.get(), &MainShellModel::screenChanged);
    QCOMPARE(s.shell->screenName(), u"Library"_s);
    s.rig.router.go(RouterTab::projects);
    QCOMPARE(s.shell->screenName(), u"Projects"_s);
    // On the Projects tab the name depends on the project id as well: with p1 set it is "Project
    // page", and clearing the id brings back "Projects" without a change of tab.
    s.rig.router.showProject(u"p1"_s);
    QCOMPARE(s.shell->screenName(), u"Project page"_s);
    QCOMPARE(s.shell->projectId(), u"p1"_s);
    s.rig.router.setProjectId(QString());
    QCOMPARE(s.shell->screenName(), u"Projects"_s);
    s.rig.router.go(RouterTab::profile);
    QCOMPARE(s.shell->screenName(), u"Profile"_s);
    // One signal for each step: to Projects, into p1, back out of it, and to Profile.
    QCOMPARE(screens.count(), 4);
}

void TestShell::burstsKeepTheirRows()
{
    Shell s;
    BurstList *list = s.shell->bursts();
    // The list has to report single rows coming and going. A model reset emits neither signal, so
    // these counts would not add up if the list were rebuilt on each change.
    QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);
    s.rig.party->fire(PartyBurst::make(QPointF(40, 50)), Party::saveBurstLifetime);
    // Sets the bursts one unit apart. The first is gone at 2 and the second is still there then,
    // but gone by 5.
    s.rig.clock.advance(1);
    s.rig.party->fire(PartyBurst::make(QPointF(1, 2), 4), Party::milestoneLifetime);
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(list->data(list->index(0), BurstList::PointRole).toPointF(), QPointF(40, 50));
    QCOMPARE(list->data(list->index(1), BurstList::IsMilestoneRole).toBool(), true);
    QCOMPARE(list->data(list->index(1), BurstList::MilestoneRole).toInt(), 4);
    // Each row carries its own celebration, the kind its burst is.
    QPointer<Celebration> save = list->data(list->index(0), BurstList::CelebrationRole).value<Celebration *>();
    const auto *milestone = list->data(list->index(1), BurstList::CelebrationRole).value<Celebration *>();
    QVERIFY(save && milestone);
    QVERIFY(!save->milestone());
    QVERIFY(milestone->milestone());
    QCOMPARE(milestone->weeks(), 4);

    // The first leaves alone, and its celebration with it; the second keeps its row.
    s.rig.clock.advance(1);
    // An object released with deleteLater() is destroyed only when its deferred-delete event is
    // delivered. No event loop is running here, so the event is sent by hand; without it `save`
    // could still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!save);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row, so it was row 0, the older burst, that
    // left.
    QCOMPARE(removed.first().at(1).toInt(), 0);
    // Still 2: the milestone moved from row 1 to row 0 without being taken out and inserted again.
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(list->data(list->index(0), BurstList::MilestoneRole).toInt(), 4);
    s.rig.clock.advance(3);
    QCOMPARE(list->rowCount(), 0);
}

void TestShell::previewDecodesOnlyLocalPictures()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"p.png"_s);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(png));
    const QString text = dir.filePath(u"not-a-picture.png"_s);
    // A picture's name with plain text inside, so a decoder that went by the suffix alone would be
    // caught.
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();

    const auto shown = PicturePreview::decode(QUrl::fromLocalFile(png));
    QVERIFY(shown);
    QCOMPARE(shown->size(), QSize(300, 200));
    QVERIFY(!PicturePreview::decode(QUrl::fromLocalFile(text)));
    QVERIFY(!PicturePreview::decode(QUrl::fromLocalFile(dir.filePath(u"missing.png"_s))));
    QVERIFY(!PicturePreview::decode(QUrl(u"https://example.com/p.png"_s)));

    // Decoding stays within the allocation limit: under a 1 MB limit a
    // 1000 × 1000 picture (4 MB decoded) is refused.
    const QString big = dir.filePath(u"big.png"_s);
    QImage large(1000, 1000, QImage::Format_RGB32);
    large.fill(Qt::blue);
    QVERIFY(large.save(big));
    // The limit belongs to the whole process. It is put back directly after the decode and before
    // the QVERIFY, because a failing QVERIFY returns from the function and would leave later
    // decodes under 1 MB.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    // Qt warns when it refuses the allocation. Announcing the message keeps it out of the output,
    // and the test fails if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"allocation limit"_s));
    const auto refused = PicturePreview::decode(QUrl::fromLocalFile(big));
    QImageReader::setAllocationLimit(limit);
    QVERIFY(!refused);
    // The same file decodes under the restored limit, so the refusal came from the limit and not
    // from the file.
    QVERIFY(PicturePreview::decode(QUrl::fromLocalFile(big)));
}

QTEST_MAIN(TestShell)
#include "tst_app_window_shell.moc"
