/*
 * Checks the navigation state that views bind to: which tab, project, inspected save, sheet,
 * confirmation and waiting link are current, and which signals tell of a change. A log connected
 * to the router records signal names in order, and the tests drain it after a step to prove both
 * what was notified and what stayed silent. Property writes go through the meta-object, as QML
 * does, while the navigation calls are made directly. The remaining tests cover the sheet and
 * confirmation values themselves, whose ids, equality and texts are fixed row by row.
 */
#include "app/core/Router.h"

#include <QMetaProperty>
#include <QTest>

namespace {

// The router's notifications, in the order they came.
class ChangeLog
{
public:
    // The connections keep a bare pointer to this log, so it must stay at one address and the
    // router must not emit once the log is gone. Create it after any setup whose signals should
    // not be recorded.
    explicit ChangeLog(Router &router)
    {
        // A signal is recorded only if it has a row here. A new router property needs one too, or
        // its notifications go unseen by the tests that compare the log.
        const std::pair<const char *, void (Router::*)()> notifiers[] = {
            {"tab", &Router::tabChanged},
            {"projectId", &Router::projectIdChanged},
            {"inspected", &Router::inspectedChanged},
            {"inspectedFrom", &Router::inspectedFromChanged},
            {"sheet", &Router::sheetChanged},
            {"confirm", &Router::confirmChanged},
            {"searchProjectId", &Router::searchProjectIdChanged},
            {"searchFocus", &Router::searchFocusChanged},
            {"pendingLink", &Router::pendingLinkChanged},
            {"lookingAt", &Router::lookingAtChanged},
        };
        for (const auto &[name, signal] : notifiers) {
            // The name is converted to a QString once, on connecting, and the lambda holds its own
            // copy. Direct delivery within the thread keeps the recorded order equal to the order
            // of emission.
            QObject::connect(&router, signal, &router,
                             [this, name = QString::fromLatin1(name)] { m_names.append(name); });
        }
    }

    // The notifications since the last call.
    QStringList take() { return std::exchange(m_names, {}); }

private:
    QStringList m_names;
};

} // namespace

class TestRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialState();
    void assignNotifiesOnlyOnChange_data();
    void assignNotifiesOnlyOnChange();
    void goSelectsTabs();
    void showProjectDismissesSheetFirst();
    void inspectAndClose();
    void pendingLinkKeptUntilTakenOnce();
    void sheets_data();
    void sheets();
    void sheetEquality();
    void confirmations_data();
    void confirmations();
};

// A fresh router shows the library with nothing open. Other tests count from this state, such as
// the first search raising searchFocus from 0 to 1.
void TestRouter::initialState()
{
    Router router;
    QCOMPARE(router.tab(), Router::Tab::library);
    QCOMPARE(router.tabName(), QStringLiteral("library"));
    QVERIFY(router.projectId().isEmpty());
    QVERIFY(router.inspected().isEmpty());
    QVERIFY(router.inspectedFrom().isEmpty());
    // The same emptiness is checked in both forms: the optional that C++ reads and the null
    // variant from sheetValue().
    QVERIFY(!router.sheet());
    QVERIFY(router.sheetValue().isNull());
    QVERIFY(!router.confirm());
    QVERIFY(router.searchProjectId().isEmpty());
    QCOMPARE(router.searchFocus(), 0);
    QVERIFY(!router.pendingLink());
    QVERIFY(!router.hasPendingLink());
    QVERIFY(router.lookingAt().isEmpty());
}

// Every property, written as the views write it: a first value notifies, the
// same value again does not, another value does, and so does going back to none.
void TestRouter::assignNotifiesOnlyOnChange_data()
{
    // The values are variants so that one test body can write strings, numbers, URLs and gadgets
    // through the same meta-property call.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QVariant>("none");

    // A tab is never empty, so the initial library stands in for none.
    QTest::newRow("tab") << QByteArray("tab") << QVariant("digest") << QVariant("search") << QVariant("library");
    QTest::newRow("projectId") << QByteArray("projectId") << QVariant("p1") << QVariant("p2") << QVariant("");
    QTest::newRow("inspected") << QByteArray("inspected") << QVariant("s1") << QVariant("s2") << QVariant("");
    QTest::newRow("inspectedFrom") << QByteArray("inspectedFrom") << QVariant("p1") << QVariant("p2") << QVariant("");
    QTest::newRow("searchProjectId") << QByteArray("searchProjectId") << QVariant("p1") << QVariant("p2")
                                     << QVariant("");
    QTest::newRow("searchFocus") << QByteArray("searchFocus") << QVariant(1) << QVariant(2) << QVariant(0);
    QTest::newRow("lookingAt") << QByteArray("lookingAt") << QVariant(QUrl("file:///tmp/a.png"))
                               << QVariant(QUrl("file:///tmp/b.png")) << QVariant(QUrl());
    // Both values have the id "welcome" and differ in the flag alone. The second write must still
    // notify, so change detection cannot rest on the id.
    QTest::newRow("sheet welcome") << QByteArray("sheet") << QVariant::fromValue(RouterSheet::welcome(true))
                                   << QVariant::fromValue(RouterSheet::welcome(false)) << QVariant();
    // The save lists differ in their last entry, which must count as a change. This row clears the
    // sheet with a null pointer and the row above with an invalid variant, and both have to mean
    // no sheet.
    QTest::newRow("sheet new project")
        << QByteArray("sheet") << QVariant::fromValue(RouterSheet::newProject(QStringLiteral("Lisbon"), {"a", "b"}))
        << QVariant::fromValue(RouterSheet::newProject(QStringLiteral("Lisbon"), {"a", "c"}))
        << QVariant::fromValue(nullptr);
    // The two confirmations differ only in the member's role, which shows in neither the id nor
    // the title, yet the second write has to notify.
    QTest::newRow("confirm member")
        << QByteArray("confirm")
        << QVariant::fromValue(RouterConfirm::removeMember("p1", {"u1", "Ada", "member"}, "Trip"))
        << QVariant::fromValue(RouterConfirm::removeMember("p1", {"u1", "Ada", "owner"}, "Trip")) << QVariant();
    // Here the shared flag alone differs. It changes the message but not the id,
    // "delete-project-p1".
    QTest::newRow("confirm") << QByteArray("confirm")
                             << QVariant::fromValue(RouterConfirm::deleteProject("p1", "Trip", false))
                             << QVariant::fromValue(RouterConfirm::deleteProject("p1", "Trip", true)) << QVariant();
}

// Writes first, first, second, none, none and drains the log after each. The expected counts are
// 1, 0, 1, 1, 0, and a notification of any other property would fail the comparison too.
void TestRouter::assignNotifiesOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QVariant, none);

    Router router;
    ChangeLog log(router);
    const QString name = QString::fromLatin1(property);
    // An unknown name gives index -1 and so an invalid property. The check below catches a
    // misspelt row before the writes.
    const QMetaProperty meta = router.metaObject()->property(router.metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid() && meta.isWritable());

    QVERIFY(meta.write(&router, first));
    QCOMPARE(log.take(), QStringList{name});
    // Comparing variants that hold a sheet or confirmation uses the type's own equality, so the
    // whole value has to survive the round trip.
    QCOMPARE(meta.read(&router), first);
    QVERIFY(meta.write(&router, first));
    QCOMPARE(log.take(), QStringList());
    QVERIFY(meta.write(&router, second));
    QCOMPARE(log.take(), QStringList{name});
    QCOMPARE(meta.read(&router), second);
    // Going back to none is judged by the log: one notification for the change, then silence when
    // it is already none.
    meta.write(&router, none);
    QCOMPARE(log.take(), QStringList{name});
    meta.write(&router, none);
    QCOMPARE(log.take(), QStringList());
}

void TestRouter::goSelectsTabs()
{
    Router router;
    ChangeLog log(router);

    // The library is already selected, so choosing it again is silent.
    router.go(Router::Tab::library);
    QCOMPARE(log.take(), QStringList());

    router.go(Router::Tab::projects);
    QCOMPARE(log.take(), QStringList{"tab"});
    QCOMPARE(router.searchFocus(), 0);

    router.go(Router::Tab::search);
    // The focus counter changes before the tab does. A view that reacts to the tab change already
    // reads the new count.
    QCOMPARE(log.take(), QStringList({"searchFocus", "tab"}));
    QCOMPARE(router.searchFocus(), 1);

    // Search again: the field takes the focus again, the tab stays.
    router.go(Router::Tab::search);
    QCOMPARE(log.take(), QStringList{"searchFocus"});
    QCOMPARE(router.searchFocus(), 2);

    router.go(QStringLiteral("profile"));
    QCOMPARE(router.tab(), Router::Tab::profile);
    // Names are matched exactly: "Library" with a capital and the unknown "settings" are both
    // ignored and leave the tab on profile. The single "tab" in the log below comes from the call
    // with "profile".
    router.go(QStringLiteral("Library"));
    router.setTabName(QStringLiteral("settings"));
    QCOMPARE(router.tab(), Router::Tab::profile);
    QCOMPARE(log.take(), QStringList{"tab"});
}

void TestRouter::showProjectDismissesSheetFirst()
{
    Router router;
    // Set before the log exists, so the opening of the sheet is not part of the recorded order.
    router.setSheet(RouterSheet::share("p0"));
    ChangeLog log(router);

    router.showProject("p1");
    // The sheet has to go first, then the project is set, and the tab switches last. By the time
    // the projects tab appears, its project is in place and no sheet covers it.
    QCOMPARE(log.take(), QStringList({"sheet", "projectId", "tab"}));
    QVERIFY(!router.sheet());
    QCOMPARE(router.projectId(), QStringLiteral("p1"));
    QCOMPARE(router.tab(), Router::Tab::projects);

    // Sheet, project and tab already have their target values, so the repeat changes nothing and
    // notifies nobody.
    router.showProject("p1");
    QCOMPARE(log.take(), QStringList());
}

void TestRouter::inspectAndClose()
{
    Router router;
    ChangeLog log(router);

    // Closing with nothing open must be harmless and silent.
    router.closeInspector();
    QCOMPARE(log.take(), QStringList());

    router.inspect("s1", "p1");
    // The origin is set before the save, so a handler of the inspected change can already read
    // where it was opened from.
    QCOMPARE(log.take(), QStringList({"inspectedFrom", "inspected"}));
    QCOMPARE(router.inspected(), QStringLiteral("s1"));
    QCOMPARE(router.inspectedFrom(), QStringLiteral("p1"));

    // Opened again from the library: no longer from a project page.
    router.inspect("s1");
    // The save is still "s1", so only the origin changes. Leaving out the second argument clears
    // "p1" and does not keep it.
    QCOMPARE(log.take(), QStringList{"inspectedFrom"});
    QVERIFY(router.inspectedFrom().isEmpty());

    router.closeInspector();
    // The origin was already empty after the previous step, hence one notification here and not
    // two.
    QCOMPARE(log.take(), QStringList{"inspected"});
    QVERIFY(router.inspected().isEmpty());
}

void TestRouter::pendingLinkKeptUntilTakenOnce()
{
    Router router;
    ChangeLog log(router);
    const DeepLink link = DeepLink::save("abc", QStringLiteral("yes"));

    // Arrives while nobody is signed in: it waits, whatever else happens.
    router.setPendingLink(link);
    QCOMPARE(log.take(), QStringList{"pendingLink"});
    QVERIFY(router.hasPendingLink());
    // A separately built but equal link is no change. Links are compared by value.
    router.setPendingLink(DeepLink::save("abc", QStringLiteral("yes")));
    QCOMPARE(log.take(), QStringList());
    router.go(Router::Tab::digest);
    router.setSheet(RouterSheet::welcome(true));
    router.setSheet(std::nullopt);
    // The tab change and the opening and closing of a sheet must leave the link alone. Those steps
    // filled the log, so the next line empties it unread.
    QCOMPARE(router.pendingLink(), std::optional(link));
    log.take();

    // A different link replaces it.
    router.setPendingLink(DeepLink::save("abc"));
    // The save id is the same and the second argument is missing, which is enough to make it a
    // different link.
    QCOMPARE(log.take(), QStringList{"pendingLink"});
    router.setPendingLink(link);
    log.take();

    // The window shell takes it once signed in; it is then gone.
    QCOMPARE(router.takePendingLink(), std::optional(link));
    // Taking returns the link and clears it in one step, with one notification, so the link cannot
    // be acted on twice.
    QCOMPARE(log.take(), QStringList{"pendingLink"});
    QVERIFY(!router.hasPendingLink());
    // With nothing waiting, taking gives an empty optional and stays silent.
    QCOMPARE(router.takePendingLink(), std::nullopt);
    QCOMPARE(log.take(), QStringList());
}

// An id is the kind in lower case with hyphens, followed by the project, save or token it is
// about: addSaves for "p1" gives "add-saves-p1". Kinds without such a subject use the bare name.
void TestRouter::sheets_data()
{
    QTest::addColumn<RouterSheet>("sheet");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("kind");

    // The starting saves are not part of the id, so new-project sheets share one id whatever they
    // contain.
    QTest::newRow("newProject") << RouterSheet::newProject(std::nullopt, {"s1"}) << "new-project"
                                << "newProject";
    QTest::newRow("addSaves") << RouterSheet::addSaves("p1") << "add-saves-p1"
                              << "addSaves";
    QTest::newRow("share") << RouterSheet::share("p1") << "share-p1"
                           << "share";
    QTest::newRow("reminder") << RouterSheet::reminder("s1") << "reminder-s1"
                              << "reminder";
    QTest::newRow("projectDate") << RouterSheet::projectDate("p1") << "project-date-p1"
                                 << "projectDate";
    QTest::newRow("nameProject") << RouterSheet::nameProject("s1") << "name-project-s1"
                                 << "nameProject";
    QTest::newRow("invite") << RouterSheet::invite("tok-en_12") << "invite-tok-en_12"
                            << "invite";
    QTest::newRow("welcome") << RouterSheet::welcome(true) << "welcome"
                             << "welcome";
    QTest::newRow("notifications") << RouterSheet::notifications() << "notifications"
                                   << "notifications";
    QTest::newRow("digestSlot") << RouterSheet::digestSlot() << "digest-slot"
                                << "digestSlot";
}

void TestRouter::sheets()
{
    QFETCH(RouterSheet, sheet);
    QFETCH(QString, id);
    QFETCH(QString, kind);
    QCOMPARE(sheet.id(), id);
    QCOMPARE(sheet.kindName(), kind);

    // What the sheet host reads through the router.
    Router router;
    router.setSheet(sheet);
    // The property yields a variant holding a gadget, not a QObject. Its fields are therefore read
    // through the static meta-object, and the variant must stay alive while they are.
    const QVariant value = router.property("sheet");
    const QMetaObject &meta = RouterSheet::staticMetaObject;
    QCOMPARE(meta.property(meta.indexOfProperty("id")).readOnGadget(value.constData()).toString(), id);
    QCOMPARE(meta.property(meta.indexOfProperty("kind")).readOnGadget(value.constData()).toString(), kind);
}

void TestRouter::sheetEquality()
{
    QVERIFY(RouterSheet::welcome(true) != RouterSheet::welcome(false));
    // Equal ids do not mean equal sheets. Compare the values to detect a change.
    QCOMPARE(RouterSheet::welcome(true).id(), RouterSheet::welcome(false).id());
    QVERIFY(RouterSheet::newProject(QStringLiteral("A"), {"1"}) == RouterSheet::newProject(QStringLiteral("A"), {"1"}));
    QVERIFY(RouterSheet::newProject(QStringLiteral("A"), {"1"}) != RouterSheet::newProject(std::nullopt, {"1"}));
    // The order of the saves counts: {"1", "2"} and {"2", "1"} are different sheets.
    QVERIFY(RouterSheet::newProject(std::nullopt, {"1", "2"}) != RouterSheet::newProject(std::nullopt, {"2", "1"}));
    // The same subject under another kind is another sheet, as is the same kind with another
    // subject.
    QVERIFY(RouterSheet::share("p1") != RouterSheet::addSaves("p1"));
    QVERIFY(RouterSheet::share("p1") != RouterSheet::share("p2"));
    QCOMPARE(RouterSheet::share("p1").projectId(), QStringLiteral("p1"));
    QCOMPARE(RouterSheet::reminder("s1").saveId(), QStringLiteral("s1"));
    // The project and save ids are kept apart, so a sheet about a save reports no project.
    QVERIFY(RouterSheet::reminder("s1").projectId().isEmpty());
}

void TestRouter::confirmations_data()
{
    QTest::addColumn<RouterConfirm>("confirm");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("button");

    QTest::newRow("deleteSave") << RouterConfirm::deleteSave("s1") << "delete-save-s1"
                                << "Delete this save?"
                                << "This can’t be undone."
                                << "Delete";
    QTest::newRow("deleteProject") << RouterConfirm::deleteProject("p1", "Lisbon trip", false) << "delete-project-p1"
                                   << "Delete Lisbon trip?"
                                   << "Its saves stay in your Library."
                                   << "Delete project";
    // The shared flag picks another message, while id, title and button stay as in the row above.
    QTest::newRow("deleteProject shared")
        << RouterConfirm::deleteProject("p1", "Lisbon trip", true) << "delete-project-p1"
        << "Delete Lisbon trip?"
        << "Everyone’s saves go back to their own Library."
        << "Delete project";
    QTest::newRow("leaveProject") << RouterConfirm::leaveProject("p2", "New flat") << "leave-p2"
                                  << "Leave New flat?"
                                  << "Your saves in it go back to your Library."
                                  << "Leave";
    // The padding and the three names test the shortening: "  Ada Lovelace King " becomes "Ada" in
    // the title. The id uses the project first and then the member, "remove-p2-u7".
    const ProjectMember member{"u7", "  Ada Lovelace King ", "member"};
    QTest::newRow("removeMember") << RouterConfirm::removeMember("p2", member, "New flat") << "remove-p2-u7"
                                  << "Remove Ada?"
                                  << "Their saves leave New flat with them."
                                  << "Remove";
    QTest::newRow("turnOffLink") << RouterConfirm::turnOffLink("p3") << "link-p3"
                                 << "Turn off this link?"
                                 << "People who joined stay. You can share a new link anytime."
                                 << "Turn off";
    QTest::newRow("signOut") << RouterConfirm::signOut() << "sign-out"
                             << "Sign out of Lurra?"
                             << "Your saves stay safe. Sign in again any time to pick up where you left off."
                             << "Sign out";
    // One waiting capture takes the singular wording and two take the plural. With none waiting,
    // the reassuring text of the row above is used. The id stays "sign-out" in all three.
    QTest::newRow("signOut, one capture waiting")
        << RouterConfirm::signOut(1) << "sign-out"
        << "Sign out of Lurra?"
        << "1 capture is still waiting to go up. It goes up when you sign in again."
        << "Sign out";
    QTest::newRow("signOut, captures waiting")
        << RouterConfirm::signOut(2) << "sign-out"
        << "Sign out of Lurra?"
        << "2 captures are still waiting to go up. They go up when you sign in again."
        << "Sign out";
    QTest::newRow("deleteAccount")
        << RouterConfirm::deleteAccount() << "delete-account"
        << "Delete account?"
        << "We’ll delete your saves and projects after 30 days. Sign in again before then to keep them."
        << "Delete";
}

void TestRouter::confirmations()
{
    QFETCH(RouterConfirm, confirm);
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, button);
    QCOMPARE(confirm.id(), id);
    QCOMPARE(confirm.title(), title);
    QCOMPARE(confirm.message(), message);
    QCOMPARE(confirm.button(), button);
}

// These are plain values and signals without any view, so a core application is enough and no
// display is needed.
QTEST_GUILESS_MAIN(TestRouter)
#include "tst_app_core_router.moc"
