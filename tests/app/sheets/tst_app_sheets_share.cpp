// The share sheet's model over scripted invite answers held open by the test:
// the link's states, when the project is full, the count, the member's face,
// the people rows, the confirmations it asks for, overlapping link requests,
// a turned-off link, and the e-mail it writes.
#include "ShareFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace share;

namespace {

// Reads one field from each row, in row order, as text, so that flags compare as "true" and
// "false" in the same kind of list as names. A row without the field gives an empty string, which
// keeps the result as long as the rows.
QStringList people(const QVariantList &rows, const char *field)
{
    QStringList out;
    for (const QVariant &row : rows)
        out.append(row.toMap().value(QString::fromLatin1(field)).toString());
    return out;
}

} // namespace

// Each test builds its own Sheet, so requests, router and toaster start fresh; only the clipboard
// is shared by the whole process. The usual path is open(), a wait until the request shows up in
// `invites.calls`, an answer or failure given by the request's index, then a look at the model.
// The wait has to come first, since an index means nothing before its request has arrived.
class TestShareSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs no further test when this one fails, so a platform without a clipboard is
    // reported here rather than in the middle of the copy test.
    void initTestCase() { QVERIFY(QGuiApplication::clipboard()); }

    // The owner's sheet by the number of members and the first link request's
    // outcome ("waiting": not answered yet).
    void linkStates_data()
    {
        // Members besides the owner, so the count text starts at one more: 1 gives "2 of 6".
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("outcome"); // waiting, link, failed, bad url
        // The limit leaves the owner out too: 8 reads as "of 9". In rows where no invite arrives
        // it is 0 and unused.
        QTest::addColumn<int>("limit"); // of the answered invite
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("linkLine");
        QTest::addColumn<bool>("failure");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("count");

        QTest::newRow("waiting") << 1 << u"waiting"_s << 0 << u"waiting"_s << true << false << false << false
                                 << u"2 of 6"_s;
        QTest::newRow("ready") << 1 << u"link"_s << 8 << u"share"_s << false << true << false << false << u"2 of 9"_s;
        // A failure leaves the state at "waiting", as before the answer; only the loading flag and
        // the failure line tell the two apart.
        QTest::newRow("failed") << 1 << u"failed"_s << 0 << u"waiting"_s << false << false << true << false
                                << u"2 of 6"_s;
        // The invite did arrive, so its line is shown and nothing counts as failed, but an address
        // with the wrong scheme cannot be shared and the state stays at "waiting".
        QTest::newRow("not a web address")
            << 1 << u"bad url"_s << 5 << u"waiting"_s << false << true << false << false << u"2 of 6"_s;
        // Limit 5 until the invite arrives: five members fill it before.
        QTest::newRow("full before the invite")
            << 5 << u"waiting"_s << 0 << u"full"_s << true << false << false << true << u"6 of 6"_s;
        // The invite's limit decides once it is there, both ways.
        QTest::newRow("room after the invite")
            << 5 << u"link"_s << 6 << u"share"_s << false << true << false << false << u"6 of 7"_s;
        // Three others at a limit of 3 leave no seat. The link line goes away although the invite
        // is there.
        QTest::newRow("full after the invite")
            << 3 << u"link"_s << 3 << u"full"_s << false << false << false << true << u"4 of 4"_s;
        // Full means at or above the limit, not just equal to it, and the count shows the real
        // numbers, 7 of 6, without capping them.
        QTest::newRow("limit 5 + 1 members")
            << 6 << u"link"_s << 5 << u"full"_s << false << false << false << true << u"7 of 6"_s;
    }
    void linkStates()
    {
        QFETCH(int, others);
        QFETCH(QString, outcome);
        QFETCH(int, limit);
        Sheet sheet(trip(others));
        ShareProjectModel &m = *sheet.model;

        m.open();
        m.open(); // once per sheet
        // The request arrives through the event loop, so it is waited for rather than expected
        // straight after open().
        QTRY_COMPARE(sheet.invites.calls.size(), 1);
        // The outcome "waiting" matches no branch, which leaves the request open while the checks
        // below run.
        if (outcome == u"link"_s)
            sheet.invites.answer(0, invite(limit));
        else if (outcome == u"bad url"_s)
            sheet.invites.answer(0, invite(limit, u"javascript:alert(1)"_s));
        else if (outcome == u"failed"_s)
            sheet.invites.fail(0);

        QTEST(m.shareState(), "state");
        QTEST(m.loadingLink(), "loading");
        QTEST(m.linkLineShown(), "linkLine");
        QTEST(m.failureShown(), "failure");
        QTEST(m.isFull(), "full");
        QTEST(m.countText(), "count");
        // For the owner, the free seat is shown exactly as long as the project has room.
        QCOMPARE(m.seatShown(), !m.isFull());
        QVERIFY(m.isOwner());
        QCOMPARE(m.heading(), u"Plan Trip together"_s);
        // Checked again at the end: neither the second open() nor a failed answer may have sent
        // another request.
        QCOMPARE(sheet.invites.calls.size(), 1);
    }

    void linkLineText_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("expires");
        QTest::addColumn<QString>("text");
        // The year is left out when it is the current one. The trailing separator belongs to the
        // text.
        QTest::newRow("this year") << std::optional(QDateTime(QDate(2026, 1, 12), QTime(9, 0), zone))
                                   << u"Link works until Jan 12 · "_s;
        QTest::newRow("next year") << std::optional(QDateTime(QDate(2027, 1, 2), QTime(9, 0), zone))
                                   << u"Link works until Jan 2, 2027 · "_s;
        // Late on the 11th in New York is the 12th in Berlin.
        QTest::newRow("the local day") << std::optional(
            QDateTime(QDate(2026, 1, 11), QTime(23, 30), QTimeZone("America/New_York")))
                                       << u"Link works until Jan 12 · "_s;
        // Without an expiry the word "soon" takes the date's place, so the line keeps its shape.
        QTest::newRow("no expiry") << std::optional<QDateTime>() << u"Link works until soon · "_s;
    }
    void linkLineText()
    {
        QFETCH(std::optional<QDateTime>, expires);
        Sheet sheet(trip(1));
        sheet.model->open();
        QTRY_COMPARE(sheet.invites.calls.size(), 1);
        sheet.invites.answer(0, invite(5, u"https://lurra.example/i/tok1"_s, expires));
        QTEST(sheet.model->linkLineText(), "text");
    }

    // A failed retry keeps the link held before: still shareable, no failure line.
    void failedRetryKeepsTheLink()
    {
        Sheet sheet(trip(1));
        ShareProjectModel &m = *sheet.model;
        m.open();
        QTRY_COMPARE(sheet.invites.calls.size(), 1);
        sheet.invites.answer(0, invite(5));
        m.retry();
        QTRY_COMPARE(sheet.invites.calls.size(), 2);
        // Loading and holding a link are independent: the old link is still there while the new
        // request runs.
        QVERIFY(m.loadingLink());
        sheet.invites.fail(1);
        // The failure is recorded, but its line is shown only when there is no link to fall back
        // on.
        QVERIFY(m.linkFailed());
        QCOMPARE(m.shareState(), u"share"_s);
        QVERIFY(m.linkLineShown());
        QVERIFY(!m.failureShown());
    }

    // Overlapping requests: whatever order they finish in, the newest writes.
    void newestRequestWrites_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older answers first") << true;
        QTest::newRow("older answers last") << false;
    }
    void newestRequestWrites()
    {
        QFETCH(bool, olderFirst);
        Sheet sheet(trip(1));
        ShareProjectModel &m = *sheet.model;
        m.open();
        QTRY_COMPARE(sheet.invites.calls.size(), 1);
        // The first request fails so that the failure flag is already set; the test can then see
        // whether an outdated answer clears it.
        sheet.invites.fail(0);
        // Two retries in a row leave requests 1 and 2 open together, and only request 2 may change
        // the model.
        m.retry();
        m.retry();
        QTRY_COMPARE(sheet.invites.calls.size(), 3);
        if (olderFirst) {
            sheet.invites.answer(1, invite(5, u"https://lurra.example/i/old"_s));
            // The older answer is dropped whole: no link, still loading, and the earlier failure
            // still standing.
            QVERIFY(!m.invite());
            QVERIFY(m.loadingLink());
            QVERIFY(m.linkFailed());
        }
        sheet.invites.answer(2, invite(5, u"https://lurra.example/i/new"_s));
        // The other order: the outdated answer comes after the newest one and must not replace its
        // link.
        if (!olderFirst)
            sheet.invites.answer(1, invite(5, u"https://lurra.example/i/old"_s));
        QCOMPARE(m.invite()->url, u"https://lurra.example/i/new"_s);
        QVERIFY(!m.loadingLink());
        QVERIFY(!m.linkFailed());
    }

    // A link turned off anywhere drops the held one at once and asks again.
    void turnedOffLinkIsReplaced()
    {
        Sheet sheet(trip(1));
        ShareProjectModel &m = *sheet.model;
        // The answer to the DELETE is set up beforehand, as it is sent as soon as the confirmation
        // goes through.
        sheet.rig.transport->on(u"DELETE v1/projects/p1/invite"_s, {204, {}});
        m.open();
        QTRY_COMPARE(sheet.invites.calls.size(), 1);
        sheet.invites.answer(0, invite(5, u"https://lurra.example/i/one"_s));

        // Turning off only puts a question to the router; the link is not touched until the answer
        // is yes.
        m.turnOff();
        QVERIFY(sheet.rig.router.confirm());
        QCOMPARE(sheet.rig.router.confirm()->kind(), RouterConfirm::Kind::turnOffLink);
        QCOMPARE(sheet.rig.router.confirm()->projectId(), u"p1"_s);
        QVERIFY(m.invite()); // asking changes nothing

        // Takes the place of the user's press on the confirmation, and this call is what sends the
        // DELETE.
        sheet.rig.actions->confirmed(*sheet.rig.router.confirm());
        QTRY_COMPARE(sheet.rig.actions->inviteRevoked(), 1);
        // The old link is gone before its replacement has been answered, so nobody can share a
        // dead one in between.
        QVERIFY(!m.invite());
        // The second request comes from the model itself, with no retry() by the test.
        QTRY_COMPARE(sheet.invites.calls.size(), 2);
        QVERIFY(m.loadingLink());
        QCOMPARE(sheet.rig.toaster->message(), u"Link turned off"_s);
        sheet.invites.answer(1, invite(5, u"https://lurra.example/i/two"_s));
        QCOMPARE(m.invite()->url, u"https://lurra.example/i/two"_s);
    }

    // A member never asks for a link and can only leave.
    void memberFace_data()
    {
        QTest::addColumn<QList<ProjectMember>>("members");
        QTest::addColumn<QString>("text");
        const QString rest = u". Everyone here sees what’s saved to it, adds their own and checks things off."_s;
        // Only the first word of the owner's name is used: "Grace Hopper" becomes "Grace".
        QTest::newRow("owner first named")
            << QList<ProjectMember>{member(u"o1"_s, u"Grace Hopper"_s, u"owner"_s), member(u"u1"_s, u"Ada"_s)}
            << u"Shared by Grace"_s + rest;
        QTest::newRow("no owner listed") << QList<ProjectMember>{member(u"u1"_s, u"Ada"_s)}
                                         << u"Shared by the owner"_s + rest;
    }
    void memberFace()
    {
        QFETCH(QList<ProjectMember>, members);
        Project p = trip(0, u"member"_s);
        // Replaces the list that trip() made, so the row alone decides whether an owner is listed.
        // The member's role stays as set above.
        p.members = members;
        Sheet sheet(p);
        ShareProjectModel &m = *sheet.model;
        m.open();
        // A request that must not come cannot be waited for, so the pending events are run once
        // before counting.
        QCoreApplication::processEvents();
        QCOMPARE(sheet.invites.calls.size(), 0);
        QVERIFY(!m.isOwner());
        QVERIFY(!m.seatShown());
        QTEST(m.memberText(), "text");
        QCOMPARE(m.leaveLabel(), u"Leave Trip"_s);
        // Builds one "false" per member: not even the member's own row can be removed, leaving
        // being a separate action.
        QCOMPARE(people(m.people(), "removable"), QStringList(members.size(), u"false"_s));

        // Both actions are the owner's, so for a member they do nothing and no confirmation
        // appears.
        m.remove(u"u1"_s);
        m.turnOff();
        QVERIFY(!sheet.rig.router.confirm());
        m.leave();
        QVERIFY(sheet.rig.router.confirm());
        QCOMPARE(sheet.rig.router.confirm()->kind(), RouterConfirm::Kind::leaveProject);
        // Asking to leave closes the sheet, unlike asking to remove a member, which keeps it open.
        QVERIFY(!sheet.rig.router.sheet());
    }

    // The people rows as the signed-in user u1 sees them.
    void peopleRows_data()
    {
        QTest::addColumn<std::optional<Project>>("project");
        QTest::addColumn<QString>("myName");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("seconds");
        QTest::addColumn<QStringList>("removable");
        QTest::addColumn<QStringList>("dividers");
        QTest::addColumn<QString>("count");

        Project owned = trip(0);
        // Half past eleven at night UTC on January 3 is already January 4 in Berlin, and the row
        // shows the local day.
        owned.members->append(member(u"m1"_s, u"Grace Hopper"_s, u"member"_s,
                                     QDateTime(QDate(2026, 1, 3), QTime(23, 30), QTimeZone::utc())));
        // Markup in a name is passed on as plain characters. With no join date given, the second
        // line is just "Joined " with nothing after it.
        owned.members->append(member(u"m2"_s, u"<b>Lin</b>"_s));
        // A divider follows each row except the last, and the owner's own row is the one that
        // cannot be removed.
        QTest::newRow("owner with members")
            << std::optional(owned) << u"Ada"_s << QStringList{u"Ada (you)"_s, u"Grace Hopper"_s, u"<b>Lin</b>"_s}
            << QStringList{u"Owner"_s, u"Joined Jan 4"_s, u"Joined "_s} << QStringList{u"false"_s, u"true"_s, u"true"_s}
            << QStringList{u"true"_s, u"true"_s, u"false"_s} << u"3 of 6"_s;
        // Without a member list the signed-in user is the only row, built from the account, and
        // counts as one of six.
        Project bare = fixtures::project(u"p1"_s, u"Trip"_s);
        QTest::newRow("no member list") << std::optional(bare) << u"Ada"_s << QStringList{u"Ada (you)"_s}
                                        << QStringList{u"Owner"_s} << QStringList{u"false"_s} << QStringList{u"false"_s}
                                        << u"1 of 6"_s;
        QTest::newRow("no member list, no name")
            << std::optional(bare) << QString() << QStringList{u"You (you)"_s} << QStringList{u"Owner"_s}
            << QStringList{u"false"_s} << QStringList{u"false"_s} << u"1 of 6"_s;
        // The first member is the user. The name in the member list is used even when it is empty,
        // so the row says "You" although the account has the name Ada.
        Project unnamed = trip(1);
        (*unnamed.members)[0].name.clear();
        QTest::newRow("own name empty") << std::optional(unnamed) << u"Ada"_s
                                        << QStringList{u"You (you)"_s, u"Member 0"_s}
                                        << QStringList{u"Owner"_s, u"Joined Dec 20, 2025"_s}
                                        << QStringList{u"false"_s, u"true"_s} << QStringList{u"true"_s, u"false"_s}
                                        << u"2 of 6"_s;
    }
    void peopleRows()
    {
        QFETCH(std::optional<Project>, project);
        QFETCH(QString, myName);
        Me me = fixtures::me();
        me.user.name = myName;
        Sheet sheet(project, me);
        // The rows are read without open(), since they depend on the project and the account but
        // not on the link.
        const QVariantList rows = sheet.model->people();
        QTEST(people(rows, "nameLine"), "names");
        QTEST(people(rows, "secondLine"), "seconds");
        QTEST(people(rows, "removable"), "removable");
        QTEST(people(rows, "divider"), "dividers");
        QTEST(sheet.model->countText(), "count");
    }

    // Without the project: the owner's face for anyone, the user alone, nothing to remove, no request.
    void projectNotHeld()
    {
        Sheet sheet(std::nullopt);
        // Should the model try to fetch the project, it gets a 404, so the project stays absent
        // for the whole test.
        sheet.rig.api->alwaysFail(u"project"_s, fixtures::error(404, u"not_found"_s));
        ShareProjectModel &m = *sheet.model;
        m.open();
        QCoreApplication::processEvents();
        QCOMPARE(sheet.invites.calls.size(), 0);
        QVERIFY(m.isOwner());
        // The owner's face alone does not mean a project is there; this flag tells the difference.
        QVERIFY(!m.projectShown());
        QCOMPARE(m.shareState(), u"waiting"_s);
        QCOMPARE(people(m.people(), "nameLine"), QStringList{u"Ada (you)"_s});
        QCOMPARE(people(m.people(), "removable"), QStringList{u"false"_s});
        m.remove(u"u1"_s);
        m.turnOff();
        QVERIFY(!sheet.rig.router.confirm());
    }

    void removeAsksOnlyForMembers()
    {
        Sheet sheet(trip(2));
        ShareProjectModel &m = *sheet.model;
        // The owner's own id and an id that is in no row are both ignored, without a confirmation.
        m.remove(u"u1"_s); // the owner
        m.remove(u"nobody"_s);
        QVERIFY(!sheet.rig.router.confirm());
        m.remove(u"m1"_s);
        QVERIFY(sheet.rig.router.confirm());
        QCOMPARE(sheet.rig.router.confirm()->kind(), RouterConfirm::Kind::removeMember);
        // The confirmation carries the member it asks about, so the one later removed is the one
        // named.
        QCOMPARE(sheet.rig.router.confirm()->member().id, u"m1"_s);
        QVERIFY(sheet.rig.router.sheet()); // the sheet stays
    }

    // The link leaves the sheet only on a click: the clipboard, or an e-mail.
    void handingTheLinkOn()
    {
        Sheet sheet(trip(1));
        ShareProjectModel &m = *sheet.model;
        // A marker text: if the link were copied on its own when it arrives, the check after the
        // answer would no longer find it.
        QGuiApplication::clipboard()->setText(u"before"_s);
        // Without a link, copying reports false, so a caller can tell that nothing was copied.
        QVERIFY(!m.copyLink()); // no link yet
        m.open();
        QTRY_COMPARE(sheet.invites.calls.size(), 1);
        sheet.invites.answer(0, invite(5));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
        QVERIFY(m.copyLink());
        QCOMPARE(QGuiApplication::clipboard()->text(), u"https://lurra.example/i/tok1"_s);
        QCOMPARE(sheet.rig.toaster->message(), u"Link copied"_s);
        m.emailLink();
        // The test's opener records the address instead of starting a mail program.
        QCOMPARE(sheet.opener.opened.size(), 1);
        QCOMPARE(sheet.opener.opened.at(0).scheme(), u"mailto"_s);
    }

    // The project's name cannot add a header or a recipient to the e-mail.
    void mailLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        // The link has an "&" of its own, which must come back as part of the body and not split
        // it into another field.
        const QString url = u"\r\n\r\nhttps://lurra.example/i/tok1?x=1&y=2"_s;
        QTest::newRow("plain") << u"Trip"_s << u"Join Trip on Lurra"_s << u"Plan “Trip” with me on Lurra"_s + url;
        // Unless they are escaped, the "&" and "=" in this name would start cc and bcc fields of
        // their own.
        QTest::newRow("query in the name")
            << u"Trip&cc=eve@example.org&bcc=x@y.z"_s << u"Join Trip&cc=eve@example.org&bcc=x@y.z on Lurra"_s
            << u"Plan “Trip&cc=eve@example.org&bcc=x@y.z” with me on Lurra"_s + url;
        // A line break becomes a single space, whether it is a pair as after "Trip" or a lone line
        // feed as before "#x". The "#" has to be escaped, or it would end the query and cut off
        // the rest.
        QTest::newRow("line breaks") << u"Trip\r\nBcc: eve@example.org\n#x"_s
                                     << u"Join Trip Bcc: eve@example.org #x on Lurra"_s
                                     << u"Plan “Trip Bcc: eve@example.org #x” with me on Lurra"_s + url;
        // A bare "%" could be read as the start of an escape, and some readers turn a bare "+"
        // into a space.
        QTest::newRow("percent and plus")
            << u"50% + more"_s << u"Join 50% + more on Lurra"_s << u"Plan “50% + more” with me on Lurra"_s + url;
    }
    void mailLink()
    {
        QFETCH(QString, name);
        const QUrl mail = ShareProjectModel::mailLink(name, QUrl(u"https://lurra.example/i/tok1?x=1&y=2"_s));
        QCOMPARE(mail.scheme(), u"mailto"_s);
        // In a mailto address the path holds the recipient; it is left empty for the user to fill
        // in.
        QVERIFY(mail.path().isEmpty());
        const QUrlQuery query(mail);
        QStringList keys;
        for (const auto &item : query.queryItems())
            keys.append(item.first);
        // The finished address is parsed again, as a mail program would do it, and must hold these
        // two fields in this order and no third.
        QCOMPARE(keys, (QStringList{u"subject"_s, u"body"_s}));
        QTEST(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), "subject");
        QTEST(query.queryItemValue(u"body"_s, QUrl::FullyDecoded), "body");
        // Checked on the encoded form, the text that is handed over: the body's line breaks may
        // appear there only as escapes.
        QVERIFY(!mail.toString(QUrl::FullyEncoded).contains(u'\n'));
    }
};

// Unlike the tests of the plain rules, these need an application object, for the clipboard and for
// the event loop that delivers requests.
QTEST_MAIN(TestShareSheet)
#include "tst_app_sheets_share.moc"
