// The invite sheet's words: the buttons and message by status, members and
// member limit; "you" among the names; the meta line; the mosaic's tones; the
// header's label; and the token shapes the link parser lets through to it.
#include "app/core/DeepLink.h"
#include "app/projects/InviteRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace R = InviteRules;

// Calls the InviteRules functions directly, with no model or window, and compares the text, action
// or list each one returns with the exact expected value. The status, names and header tests share
// preview(), so their expected words come from its fixed inviter Ana Souza and project "Lisbon
// trip"; the meta and tones tests fill a bare InvitePreview::Project instead. The token test takes
// another path and sends whole links through DeepLink::fromUrl. The tests share no changing state,
// so they can run alone or in any order. The metatype declaration lets R::Actions be a data
// column.
Q_DECLARE_METATYPE(InviteRules::Actions)

namespace {

// Calendar and clock are both pinned to UTC, so a label such as "Tomorrow" depends neither on the
// machine's zone nor on the day the test runs.
const Calendar utc{QTimeZone::utc()};
const QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(15, 30), QTimeZone::utc());

// Members as "id:Full Name", in order.
InvitePreview preview(const QString &status, const QStringList &members, qint64 limit = 5)
{
    InvitePreview p;
    p.status = status;
    p.project.id = u"p1"_s;
    p.project.name = u"Lisbon trip"_s;
    p.project.tone = u"clay"_s;
    p.invitedBy.id = u"u1"_s;
    p.invitedBy.name = u"Ana Souza"_s;
    p.memberLimit = limit;
    // Each entry needs its colon, because parts[1] is read without a check. "u1:Ana Souza" gives
    // the id u1 and the name Ana Souza; ":Ana Souza" gives an empty id, which names() relies on.
    for (const QString &m : members) {
        const QStringList parts = m.split(u':');
        p.members.append(InvitePreview::Member{parts[0], parts[1]});
    }
    return p;
}

} // namespace

class TestInviteRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byStatus_data();
    void byStatus();
    void names();
    void meta_data();
    void meta();
    void tones_data();
    void tones();
    void header();
    void tokens_data();
    void tokens();
};

// The first three columns build the preview and the last three are what the rules must return for
// it. The id "me" in the member lists is the one byStatus() passes as the signed-in person.
void TestInviteRules::byStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<R::Actions>("actions");
    QTest::addColumn<QString>("eyebrow");
    QTest::addColumn<QString>("message");

    // Starts with a space and lacks its subject and verb, so that a row can put "Ana is" or "Ana
    // and Bo are" in front. The row with nobody to name cuts the first words off again and begins
    // at "Join".
    const QString join = u" planning it. Join to see everything saved to it and add your own. The rest of your Lurra "
                         u"stays yours."_s;
    const QString own = u"This is your own invite link. Send it to the people you’re planning with."_s;
    const QStringList one{u"u1:Ana Souza"_s};
    const QStringList two{u"u1:Ana Souza"_s, u"u2:Bo Lind"_s};
    const QStringList four{u"u1:Ana Souza"_s, u"u2:Bo Lind"_s, u"u3:Cy Park"_s, u"u4:Di Ho"_s};
    const QStringList withMe{u"u1:Ana Souza"_s, u"me:Mia Stone"_s, u"u2:Bo Lind"_s};
    const QStringList meAlone{u"me:Mia Stone"_s};

    // The owner's message names nobody, so this row and the next expect the same words from
    // different member lists.
    QTest::newRow("owner") << u"owner"_s << withMe << 5ll << R::Actions::open << u"Your project"_s << own;
    QTest::newRow("owner alone") << u"owner"_s << meAlone << 5ll << R::Actions::open << u"Your project"_s << own;
    // The list holds Ana, the person and Bo; the person drops out of the sentence and the other
    // two keep their order.
    QTest::newRow("member, you left out") << u"member"_s << withMe << 5ll << R::Actions::open << u"Ana invited you"_s
                                          << u"You’re already planning it with Ana and Bo."_s;
    // Nobody but the person: the sentence still ends well.
    QTest::newRow("member alone") << u"member"_s << meAlone << 5ll << R::Actions::open << u"Ana invited you"_s
                                  << u"You’re already planning it."_s;
    // The number comes from the limit and not from the list: four members are given, yet a limit
    // of 5 reads as 5 + 1 = 6 people.
    QTest::newRow("full, limit 5") << u"full"_s << four << 5ll << R::Actions::close << u"Ana invited you"_s
                                   << u"Lisbon trip is full: 6 people already share it. Ask Ana to make room."_s;
    // The smallest limit used here: 1 + 1 = 2 people.
    QTest::newRow("full, limit 1") << u"full"_s << one << 1ll << R::Actions::close << u"Ana invited you"_s
                                   << u"Lisbon trip is full: 2 people already share it. Ask Ana to make room."_s;
    QTest::newRow("open, one") << u"open"_s << one << 5ll << R::Actions::join << u"Ana invited you"_s
                               << u"Ana is"_s + join;
    QTest::newRow("open, two") << u"open"_s << two << 5ll << R::Actions::join << u"Ana invited you"_s
                               << u"Ana and Bo are"_s + join;
    // The message names two people and counts the others: 4 - 2 = 2 more.
    QTest::newRow("open, four") << u"open"_s << four << 5ll << R::Actions::join << u"Ana invited you"_s
                                << u"Ana, Bo and 2 more are"_s + join;
    // The verb counts "you" too.
    QTest::newRow("open, you among them") << u""_s << QStringList{u"me:Mia Stone"_s, u"u1:Ana Souza"_s} << 5ll
                                          << R::Actions::join << u"Ana invited you"_s << u"you and Ana are"_s + join;
    // Nobody to name: the invitation alone.
    QTest::newRow("open, nobody") << u"open"_s << QStringList{} << 5ll << R::Actions::join << u"Ana invited you"_s
                                  << join.mid(u" planning it. "_s.size());
    // Compared exactly: any other word is an open invitation.
    QTest::newRow("Owner, capital O, one member")
        << u"Owner"_s << one << 5ll << R::Actions::join << u"Ana invited you"_s << u"Ana is"_s + join;
    QTest::newRow("FULL") << u"FULL"_s << two << 5ll << R::Actions::join << u"Ana invited you"_s
                          << u"Ana and Bo are"_s + join;
    // The status isn't trimmed either: a trailing space turns "member" into an open invitation.
    QTest::newRow("member with a space") << u"member "_s << one << 5ll << R::Actions::join << u"Ana invited you"_s
                                         << u"Ana is"_s + join;
}

void TestInviteRules::byStatus()
{
    QFETCH(QString, status);
    QFETCH(QStringList, members);
    QFETCH(qint64, limit);
    QFETCH(R::Actions, actions);
    QFETCH(QString, eyebrow);
    QFETCH(QString, message);

    const InvitePreview p = preview(status, members, limit);
    // The action follows from the status alone, while the message also needs the person's id to
    // tell "you" from the others.
    QCOMPARE(R::actions(status), actions);
    QCOMPARE(R::eyebrow(p), eyebrow);
    QCOMPARE(R::message(p, u"me"_s), message);
}

void TestInviteRules::names()
{
    const InvitePreview p = preview(u"member"_s, {u"u1:Ana Souza"_s, u"me:Mia Stone"_s});
    // Names are cut to the first word, in member order. The extra parentheses keep the macro from
    // splitting its arguments at the comma inside the braces.
    QCOMPARE(R::names(p, u"me"_s), (QStringList{u"Ana"_s, u"you"_s}));
    // Without a signed-in id nobody is "you", and nobody is left out.
    QCOMPARE(R::names(p, std::nullopt), (QStringList{u"Ana"_s, u"Mia"_s}));
    QCOMPARE(R::message(p, std::nullopt), u"You’re already planning it with Ana and Mia."_s);
    // An empty member id is not the person either.
    InvitePreview blank = preview(u"open"_s, {u":Ana Souza"_s});
    QCOMPARE(R::names(blank, std::nullopt), QStringList{u"Ana"_s});
}

// A null QDateTime or null QString in a row means that the project has no such field; meta() then
// leaves it unset.
void TestInviteRules::meta_data()
{
    QTest::addColumn<qint64>("saves");
    QTest::addColumn<qint64>("acted");
    QTest::addColumn<QDateTime>("dueAt");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("meta");

    // Zero saves are still written out, but zero done adds no part to the line.
    QTest::newRow("empty project") << 0ll << 0ll << QDateTime() << QString() << u"0 saves"_s;
    QTest::newRow("one save, none done") << 1ll << 0ll << QDateTime() << QString() << u"1 save"_s;
    QTest::newRow("done") << 4ll << 2ll << QDateTime() << QString() << u"4 saves · 2 done"_s;
    QTest::newRow("service's due text") << 3ll << 0ll << QDateTime() << u"Next week"_s << u"3 saves · Next week"_s;
    // Midnight on 6 January is just eight and a half hours after the fixed clock, yet it reads
    // "Tomorrow": the calendar day counts, not 24 hours.
    QTest::newRow("due date over text") << 3ll << 1ll << QDateTime(QDate(2026, 1, 6), QTime(0, 0), QTimeZone::utc())
                                        << u"Next week"_s << u"3 saves · 1 done · Tomorrow"_s;
}

void TestInviteRules::meta()
{
    QFETCH(qint64, saves);
    QFETCH(qint64, acted);
    QFETCH(QDateTime, dueAt);
    QFETCH(QString, due);
    QFETCH(QString, meta);

    InvitePreview::Project project;
    project.saves = saves;
    project.acted = acted;
    if (dueAt.isValid())
        project.dueAt = dueAt;
    // Tests for null and not for empty, so a row could still pass an empty text as a given one.
    if (!due.isNull())
        project.due = due;
    QCOMPARE(R::metaLine(project, now, utc), meta);
}

void TestInviteRules::tones_data()
{
    QTest::addColumn<std::optional<QStringList>>("tones");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("absent") << std::optional<QStringList>() << QStringList{u"clay"_s};
    // An empty list draws the one-tone mosaic too.
    QTest::newRow("empty") << std::optional<QStringList>(QStringList{}) << QStringList{u"clay"_s};
    QTest::newRow("three") << std::optional<QStringList>(QStringList{u"sky"_s, u"sage"_s, u"ember"_s})
                           << QStringList{u"sky"_s, u"sage"_s, u"ember"_s};
}

void TestInviteRules::tones()
{
    QFETCH(std::optional<QStringList>, tones);
    QFETCH(QStringList, shown);
    InvitePreview::Project project;
    // The tone that the absent and empty rows fall back to. The row with three tones shows that it
    // isn't mixed into a list that has its own.
    project.tone = u"clay"_s;
    project.tones = tones;
    QCOMPARE(R::tones(project), shown);
}

void TestInviteRules::header()
{
    // Everybody by their first name, the person included (not "you").
    const InvitePreview p
        = preview(u"open"_s, {u"u1:Ana Souza"_s, u"me:Mia Stone"_s, u"u2:Bo Lind"_s, u"u3:Cy Park"_s});
    // The header names three people before it counts, one more than the message does: 4 - 3 = 1
    // more.
    QCOMPARE(R::headerLabel(p), u"Lisbon trip, with Ana, Mia, Bo and 1 more"_s);
    // Without members the ", with" part goes too.
    QCOMPARE(R::headerLabel(preview(u"open"_s, {})), u"Lisbon trip"_s);
}

void TestInviteRules::tokens_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("token"); // empty: not an invite

    QTest::newRow("app link") << u"lurra://invite/abcDEF12_-"_s << u"abcDEF12_-"_s;
    // Eight characters, the shortest token accepted here; the seven of "abc1234" below are
    // refused.
    QTest::newRow("web link /i/") << u"https://lurra.test/i/abcdefgh"_s << u"abcdefgh"_s;
    QTest::newRow("web link /invite/") << u"https://lurra.test/invite/ABCDEFGH12"_s << u"ABCDEFGH12"_s;
    QTest::newRow("too short") << u"lurra://invite/abc1234"_s << QString();
    // One character over the longest accepted token, which the next row holds at 100.
    QTest::newRow("too long") << u"lurra://invite/"_s + QString(101, u'a') << QString();
    QTest::newRow("longest") << u"lurra://invite/"_s + QString(100, u'a') << QString(100, u'a');
    QTest::newRow("dot segments") << u"lurra://invite/x/../../me"_s << QString();
    QTest::newRow("escaped slash") << u"lurra://invite/abcdefgh%2F..%2Fme"_s << QString();
    // Decoded, this is "../../me12", ten characters long, so its length alone would not rule it
    // out.
    QTest::newRow("escaped dots") << u"https://lurra.test/i/%2E%2E%2F%2E%2E%2Fme12"_s << QString();
    QTest::newRow("query") << u"lurra://invite/abcdefgh?x=1"_s << u"abcdefgh"_s;
    // The token is well formed; the link fails on its host, which isn't the web domain passed to
    // the parser.
    QTest::newRow("other web domain") << u"https://other.test/i/abcdefgh"_s << QString();
    // Eight characters again, so it is the letter that is refused and not the length.
    QTest::newRow("non-ASCII letter") << u"lurra://invite/abcdéfgh"_s << QString();
}

void TestInviteRules::tokens()
{
    QFETCH(QString, link);
    QFETCH(QString, token);
    const std::optional<DeepLink> parsed = DeepLink::fromUrl(QUrl(link), u"lurra.test"_s);
    // A refused token may give no link at all or a link of another kind; both pass. The return
    // keeps such rows from the checks below, which read the parsed link.
    if (token.isEmpty()) {
        QVERIFY(!parsed || parsed->kind() != DeepLink::Kind::invite);
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(parsed->kind(), DeepLink::Kind::invite);
    QCOMPARE(parsed->token(), token);
    // The separate token check has to agree with what the parser let through.
    QVERIFY(DeepLink::isInviteToken(parsed->token()));
}

// No application object is made, which is enough while the tests neither need an event loop nor
// open a window.
QTEST_APPLESS_MAIN(TestInviteRules)
#include "tst_app_projects_invite_rules.moc"
