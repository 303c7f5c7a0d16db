// The profile's texts and choices from the user record, the autostart
// entry's Exec quoting, and what a refused account edit undoes.
#include "app/profile/ProfileRules.h"
#include "platform/LoginItem.h"
#include "store/LocalEdits.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Holds fixed values for the fields the label tests don't vary. The starting appearance "system"
// matters later: it is the value the refused edit has to bring back.
User user(const QString &name, const QString &email = u"ada@example.com"_s)
{
    User u;
    u.id = u"u1"_s;
    u.name = name;
    u.email = email;
    u.provider = u"email"_s;
    u.appearance = u"system"_s;
    return u;
}

// Weekday 2 and hour 18 are the source of "Tuesdays, 6:00 PM" in the digest rows; weekdays count
// from Sunday as 0.
Prefs prefs(const QString &nudges)
{
    Prefs p;
    p.digestWeekday = 2;
    p.digestHour = 18;
    p.nudges = nudges;
    return p;
}

} // namespace

// Most slots come in pairs: the slot ending in _data fills a table, and Qt Test runs its partner
// once for each row, reading the cells by column name. A new case is therefore usually just a new
// row. The functions under test are called directly with values built here, so no window or server
// takes part.
class TestProfileRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void darkModeLabel_data();
    void darkModeLabel();
    void appearanceChoice_data();
    void appearanceChoice();
    void nudgesAndDigest_data();
    void nudgesAndDigest();
    void headerAndRows_data();
    void headerAndRows();
    void freezes_data();
    void freezes();
    void execQuoting_data();
    void execQuoting();
    void entryRefusesPathsItCannotName();
    void refusedEditUndoesOnlyItsOwnFields();
};

// The desktop's look changes the text for "system" alone: dark gives "On, same as your computer",
// light gives "Same as your computer". "dark" and "light" read the same either way, and the match
// is case-sensitive, so "Dark" falls through to "Off" as an empty value does.
void TestProfileRules::darkModeLabel_data()
{
    QTest::addColumn<QString>("appearance");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("label");
    QTest::newRow("system, dark desktop") << u"system"_s << true << u"On, same as your computer"_s;
    QTest::newRow("system, light desktop") << u"system"_s << false << u"Same as your computer"_s;
    QTest::newRow("dark, window dark") << u"dark"_s << true << u"On"_s;
    QTest::newRow("dark, window light") << u"dark"_s << false << u"On"_s;
    QTest::newRow("light, window dark") << u"light"_s << true << u"Off"_s;
    QTest::newRow("light, window light") << u"light"_s << false << u"Off"_s;
    QTest::newRow("Dark in capitals reads Off") << u"Dark"_s << true << u"Off"_s;
    QTest::newRow("empty reads Off") << QString() << false << u"Off"_s;
}

void TestProfileRules::darkModeLabel()
{
    QFETCH(QString, appearance);
    QFETCH(bool, dark);
    QFETCH(QString, label);
    QCOMPARE(profile::darkModeLabel(appearance, dark), label);
}

void TestProfileRules::appearanceChoice_data()
{
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("sent");
    // The position that matches the desktop follows it again.
    QTest::newRow("light desktop, switch on") << false << true << u"dark"_s;
    QTest::newRow("light desktop, switch off") << false << false << u"system"_s;
    QTest::newRow("dark desktop, switch off") << true << false << u"light"_s;
    QTest::newRow("dark desktop, switch on") << true << true << u"system"_s;
}

void TestProfileRules::appearanceChoice()
{
    QFETCH(bool, systemDark);
    QFETCH(bool, on);
    QFETCH(QString, sent);
    // Both arguments are bool, so swapping them would still compile. The rows catch it: a dark
    // desktop with the switch off would then yield "dark" instead of "light".
    QCOMPARE(profile::appearanceChoice(on, systemDark), sent);
}

// A user without preferences gets the gentle text and the slot Sunday at 9. The exact text "off"
// turns nudges off; "Off" reads as gentle.
void TestProfileRules::nudgesAndDigest_data()
{
    // Qt Test checks a cell's type against its column, so the rows wrap their Prefs in
    // std::optional rather than passing a bare Prefs.
    QTest::addColumn<std::optional<Prefs>>("userPrefs");
    QTest::addColumn<QString>("nudges");
    QTest::addColumn<QString>("digest");
    const QString gentle = u"Gentle · up to 3 a week"_s;
    QTest::newRow("no preferences") << std::optional<Prefs>() << gentle << u"Sundays, 9:00 AM"_s;
    QTest::newRow("off") << std::optional(prefs(u"off"_s)) << u"Off"_s << u"Tuesdays, 6:00 PM"_s;
    QTest::newRow("Off in capitals") << std::optional(prefs(u"Off"_s)) << gentle << u"Tuesdays, 6:00 PM"_s;
    QTest::newRow("gentle") << std::optional(prefs(u"gentle"_s)) << gentle << u"Tuesdays, 6:00 PM"_s;
}

void TestProfileRules::nudgesAndDigest()
{
    QFETCH(std::optional<Prefs>, userPrefs);
    QFETCH(QString, nudges);
    QFETCH(QString, digest);
    User u = user(u"Ada"_s);
    u.prefs = userPrefs;
    QCOMPARE(profile::nudgesLabel(u), nudges);
    QCOMPARE(profile::digestLabel(u), digest);
}

// The header line shows the first word of the name, or "You" when there is none; the name row
// shows the stored name unchanged and puts a dash only for an empty one. That is why three spaces
// give "You" in one place and three spaces in the other.
void TestProfileRules::headerAndRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<QString>>("joined");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("nameLine");
    QTest::addColumn<QString>("nameRow");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("mark");
    // A typed empty optional, because a bare std::nullopt would not match the column's type.
    const std::optional<QString> none;
    QTest::newRow("empty name") << QString() << none << u"email"_s << u"You"_s << u"—"_s << u"ada@example.com"_s
                                << false;
    QTest::newRow("name of spaces") << u"   "_s << none << u"email"_s << u"You"_s << u"   "_s << u"ada@example.com"_s
                                    << false;
    QTest::newRow("several words, joined")
        << u"Ada King Lovelace"_s << std::optional(u"March 2024"_s) << u"Apple"_s << u"Ada"_s << u"Ada King Lovelace"_s
        << u"ada@example.com · joined March 2024"_s << true;
    // The mark depends on exact spelling: "Apple" has one, "apple" has none.
    QTest::newRow("lower-case provider") << u"Ada"_s << none << u"apple"_s << u"Ada"_s << u"Ada"_s
                                         << u"ada@example.com"_s << false;
    QTest::newRow("markup stays text") << u"<b>Bo</b>"_s << std::optional(u"<i>x</i>"_s) << u"Google"_s
                                       << u"<b>Bo</b>"_s << u"<b>Bo</b>"_s << u"ada@example.com · joined <i>x</i>"_s
                                       << false;
}

void TestProfileRules::headerAndRows()
{
    QFETCH(QString, name);
    QFETCH(std::optional<QString>, joined);
    QFETCH(QString, provider);
    User u = user(name);
    u.joined = joined;
    u.provider = provider;
    // QTEST compares the result with the current row's cell in the named column, so these strings
    // must match the names given to addColumn.
    QTEST(profile::nameLine(u), "nameLine");
    QTEST(profile::nameRowValue(u), "nameRow");
    QTEST(profile::detailLine(u), "detail");
    QTEST(profile::providerHasMark(u.provider), "mark");
}

// The text needs three things at once: a streak, freezes on it, and at least one week. Each of the
// first three rows lacks one of them and expects an empty text.
void TestProfileRules::freezes_data()
{
    QTest::addColumn<bool>("hasStreak");
    QTest::addColumn<bool>("hasFreezes");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QString>("text");
    QTest::newRow("no streak") << false << false << 3 << QString();
    QTest::newRow("streak without freezes") << true << false << 3 << QString();
    QTest::newRow("freezes at 0 weeks") << true << true << 0 << QString();
    QTest::newRow("freezes at 1 week") << true << true << 1 << u"1 of 2 freezes left this month"_s;
}

void TestProfileRules::freezes()
{
    QFETCH(bool, hasStreak);
    QFETCH(bool, hasFreezes);
    QFETCH(int, weeks);
    QFETCH(QString, text);
    MeStats stats;
    // Without this 9, the "freezes at 0 weeks" row could not tell whether the rule reads the
    // streak's weeks or the total: falling back to 9 would show the text where none is expected.
    stats.streakWeeks = 9; // the streak's own weeks count when there is one
    if (hasStreak) {
        Streak s;
        s.weeks = weeks;
        // The pair {2, 1} is read as total and remaining, which gives "1 of 2 freezes left".
        if (hasFreezes)
            s.freezes = Streak::Freezes{2, 1};
        stats.streak = s;
    }
    // An empty expected text doubles as "row hidden", so visibility and text can't disagree in the
    // table.
    QCOMPARE(profile::freezesShown(stats), !text.isEmpty());
    QCOMPARE(profile::freezesText(stats), text);
}

// Three layers of escaping meet here. For $ the quoting adds one backslash, the entry file's
// string rule doubles it to two, and the C++ literal doubles it again to the four seen in the
// source.
void TestProfileRules::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << u"/usr/bin/lurra"_s << u"\"/usr/bin/lurra\""_s;
    QTest::newRow("space") << u"/opt/my apps/lurra"_s << u"\"/opt/my apps/lurra\""_s;
    // A backslash inside quotes is escaped, then doubled as strings require.
    QTest::newRow("dollar") << u"/opt/$HOME/lurra"_s << u"\"/opt/\\\\$HOME/lurra\""_s;
    QTest::newRow("quote") << u"/opt/a\"b/lurra"_s << u"\"/opt/a\\\\\"b/lurra\""_s;
    // One backslash in the path becomes two by quoting and four by the string rule, which takes
    // eight in this literal.
    QTest::newRow("backslash") << u"/opt/a\\b/lurra"_s << u"\"/opt/a\\\\\\\\b/lurra\""_s;
    QTest::newRow("backquote") << u"/opt/a`id`/lurra"_s << u"\"/opt/a\\\\`id\\\\`/lurra\""_s;
    // In an Exec line %u would be replaced by a URL at launch; doubling the percent sign keeps it
    // as plain text.
    QTest::newRow("percent is no field code") << u"/opt/100%u/lurra"_s << u"\"/opt/100%%u/lurra\""_s;
}

void TestProfileRules::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, quoted);
    QCOMPARE(LoginItem::quotedArgument(path), quoted);
    const QString entry = QString::fromUtf8(LoginItem::entryFor(path));
    // The newlines on both sides prove that the path and the --login-item argument fill one whole
    // line, with nothing added before or after.
    QVERIFY(entry.contains(u"\nExec="_s + quoted + u" --login-item\n"_s));
    QVERIFY(entry.startsWith(u"[Desktop Entry]\n"_s));
}

// An entry comes back empty for a relative path and for a path with a line break, which would
// otherwise start a second Exec line of its own. enable() reports the relative path as a failure
// by returning false.
void TestProfileRules::entryRefusesPathsItCannotName()
{
    QVERIFY(LoginItem::entryFor(u"lurra"_s).isEmpty());
    QVERIFY(LoginItem::entryFor(u"/opt/a\nExec=/bin/sh/lurra"_s).isEmpty());
    QVERIFY(!LoginItem(u"/nonexistent-folder"_s, u"relative/lurra"_s).enable());
}

// Undoing takes three records: before the edit, right after it, and now. A field goes back to its
// old value if it still holds what the edit put there. Appearance is still "dark", so it returns
// to "system"; the hour is 20 and no longer 7, so it stays.
void TestProfileRules::refusedEditUndoesOnlyItsOwnFields()
{
    User before = user(u"Ada"_s);
    before.prefs = prefs(u"gentle"_s);
    MePatch first;
    first.appearance = u"dark"_s;
    // The nested patch must exist before its hour is set, since writing through an empty optional
    // is undefined.
    first.prefs = MePatch::PrefsPatch{};
    first.prefs->digestHour = 7;
    const User applied = LocalEdits::applying(before, first);

    // A later edit changed the hour again and the name: both stay.
    User now = applied;
    now.prefs->digestHour = 20;
    now.name = u"Ada L"_s;
    const User after = LocalEdits::reverting(now, before, applied);
    QCOMPARE(after.appearance, u"system"_s);
    QCOMPARE(after.prefs->digestHour, 20);
    QCOMPARE(after.name, u"Ada L"_s);
    // The edit never touched the weekday, so it passes through the undo unchanged.
    QCOMPARE(after.prefs->digestWeekday, 2);

    // Alone, the refusal gives back the record as it was.
    QCOMPARE(LocalEdits::reverting(applied, before, applied), before);
}

// No GUI application is created, so tests added here can't open windows. The moc include has to
// stay below the class, because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestProfileRules)
#include "tst_app_profile_rules.moc"
