// The projects screen's rules: which state shows, the counts line, the
// column rule, every text a card derives from its project, the suggestion's
// words, and the empty state's templates, bubble, setting and press rule.
#include "StoreFixtures.h"

#include "app/projects/ProjectsRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace R = ProjectsRules;

namespace {

// The calendar handed to R::card() is fixed to UTC, so the day labels come out the same in
// whatever time zone the tests run.
const Calendar utc{QTimeZone::utc()};
// Mid-afternoon rather than midnight, so due labels have to count calendar days and not hours.
// Midnight of January 6 is just 8.5 hours away and still reads "Tomorrow"; midnight of January 5
// is 15.5 hours past and still reads "Today".
const QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(15, 30), QTimeZone::utc());

// Makes a project with the counts under test and no optional field set, so each test adds just the
// one it is about. The left count is derived here: 4 saves with 3 acted leave 1, which
// cardCounts() expects as "1 to go".
Project project(const QString &id, const QString &name, qint64 saves = 0, qint64 acted = 0)
{
    Project p = fixtures::project(id, name);
    p.tone = u"clay"_s;
    p.saves = saves;
    p.acted = acted;
    p.left = saves - acted;
    // Whatever the shared fixture puts in the optional fields is cleared. A row that leaves a
    // field out then tests the absent case, and a change to the fixture can't alter the texts
    // expected here.
    p.tones.reset();
    p.pct.reset();
    p.role.reset();
    p.shared.reset();
    p.members.reset();
    p.due.reset();
    p.dueAt.reset();
    p.hint.reset();
    p.urgent.reset();
    p.overdue.reset();
    return p;
}

// Each entry needs all three parts, because f[1] and f[2] are read without a length check. A name
// can hold spaces but no colon, which would push the role out of its place.
QList<ProjectMember> members(const QStringList &spec) // "id:Name:role"
{
    QList<ProjectMember> list;
    for (const QString &s : spec) {
        const QStringList f = s.split(u':');
        list.append(ProjectMember{f[0], f[1], f[2]});
    }
    return list;
}

// Gives midnight UTC of a day counted from the date of now. Negative counts lie in the past: -3 is
// January 2, and 30 is February 4, the "Feb 4" of the far-off row.
QDateTime midnightIn(int days)
{
    return QDateTime(now.date().addDays(days), QTime(0, 0), QTimeZone::utc());
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads it with QFETCH, so column names and types
// must agree between the two.
class TestProjectsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix what takes precedence. Without a list the phase decides between skeleton and
    // error; with one, the phase no longer matters and the ghost flag and the list's length
    // decide.
    void state_data()
    {
        QTest::addColumn<int>("held"); // -1 none, else how many projects
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("ghost"); // -1 unset, 0 false, 1 true
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing, idle") << -1 << "idle" << -1 << "skeleton";
        QTest::newRow("nothing, loading") << -1 << "loading" << -1 << "skeleton";
        QTest::newRow("nothing, failed") << -1 << "failed" << -1 << "error";
        QTest::newRow("empty list") << 0 << "loaded" << 0 << "empty";
        // A failed reload doesn't replace a list already held with the error state, even when that
        // list is empty. The row with two projects below checks the same for the grid.
        QTest::newRow("empty list, reload failed") << 0 << "failed" << 0 << "empty";
        QTest::newRow("projects") << 2 << "loaded" << 0 << "grid";
        QTest::newRow("projects, unset ghost") << 2 << "refreshing" << -1 << "grid";
        QTest::newRow("projects, reload failed") << 2 << "failed" << 0 << "grid";
        // The one row where projects are held and the grid still doesn't show: ghost mode keeps
        // the empty state, so its templates stay in view once projects have been made from them.
        QTest::newRow("projects in ghost mode") << 2 << "loaded" << 1 << "empty";
    }
    void state()
    {
        QFETCH(int, held);
        QFETCH(QString, phase);
        QFETCH(int, ghost);
        QFETCH(QString, expected);
        // Unset and empty are different inputs: -1 leaves the optional unset and leads to skeleton
        // or error, while 0 stores an empty list and leads to the empty state.
        std::optional<QList<Project>> projects;
        if (held >= 0) {
            projects = QList<Project>();
            for (int i = 0; i < held; ++i)
                projects->append(project(u"p"_s + QString::number(i), u"P"_s));
        }
        // Turns the row's word into a phase. Words without a branch, "idle" among them, end as a
        // default-constructed phase, so a row with a new phase needs its own branch here.
        LoadPhase p = phase == u"failed"_s ? LoadPhase::failed(fixtures::error(503, u"UNAVAILABLE"_s))
            : phase == u"loading"_s        ? LoadPhase(LoadPhase::Loading)
            : phase == u"refreshing"_s     ? LoadPhase(LoadPhase::Refreshing)
            : phase == u"loaded"_s         ? LoadPhase(LoadPhase::Loaded)
                                           : LoadPhase();
        // Keeps unset apart from false: -1 gives no value, 1 gives true and 0 gives false.
        const std::optional<bool> g = ghost < 0 ? std::nullopt : std::optional<bool>(ghost == 1);
        QCOMPARE(R::stateName(R::state(projects, p, g)), expected);
    }

    void ghostModeIsDecidedOnceFromTheFirstList()
    {
        // The negation asks whether the optional is set, not what bool it holds, so a decided
        // false would fail here too. Before the first list arrives there must be no decision at
        // all.
        QVERIFY(!R::decideGhostMode(std::nullopt, std::nullopt));
        QCOMPARE(R::decideGhostMode(std::nullopt, QList<Project>()), std::optional<bool>(true));
        QCOMPARE(R::decideGhostMode(std::nullopt, QList<Project>{project(u"p1"_s, u"A"_s)}),
                 std::optional<bool>(false));
        // Once set it stays, whatever the list does.
        QCOMPARE(R::decideGhostMode(true, QList<Project>{project(u"p1"_s, u"A"_s)}), std::optional<bool>(true));
        // The other direction: an account that began with projects keeps the grid's mode after its
        // last project goes, although the same empty list would decide true if nothing had been
        // set.
        QCOMPARE(R::decideGhostMode(false, QList<Project>()), std::optional<bool>(false));
    }

    void subtitle_data()
    {
        QTest::addColumn<QList<Project>>("projects");
        QTest::addColumn<QString>("expected");
        // Zero takes the plural for projects and saves, while "done" has one form for every count.
        QTest::newRow("none") << QList<Project>() << u"0 projects · 0 saves · 0 done"_s;
        QTest::newRow("singulars") << QList<Project>{project(u"p1"_s, u"A"_s, 1, 0)}
                                   << u"1 project · 1 save · 0 done"_s;
        // The sums are 5 + 7 + 0 = 12 saves and 1 + 3 + 0 = 4 done. The project with the tmp- id
        // has no saves but still counts as the third project.
        QTest::newRow("sums, optimistic counted")
            << QList<Project>{project(u"p1"_s, u"A"_s, 5, 1), project(u"p2"_s, u"B"_s, 7, 3),
                              project(u"tmp-1"_s, u"C"_s, 0, 0)}
            << u"3 projects · 12 saves · 4 done"_s;
    }
    void subtitle()
    {
        QFETCH(QList<Project>, projects);
        QFETCH(QString, expected);
        QCOMPARE(R::subtitle(projects), expected);
    }

    // The second column starts at exactly 820. The 819.5 row catches a rule that rounds the width
    // before comparing, since rounding would lift it to 820 and give two columns.
    void columns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("expected");
        QTest::newRow("820") << 820.0 << 2;
        QTest::newRow("819.5") << 819.5 << 1;
        QTest::newRow("819") << 819.0 << 1;
        QTest::newRow("1180") << 1180.0 << 2;
        QTest::newRow("280") << 280.0 << 1;
    }
    void columns()
    {
        QFETCH(double, width);
        QFETCH(int, expected);
        QCOMPARE(R::columns(width), expected);
    }

    void skeletonGridIsThreeCardsInTheColumns()
    {
        const double h = R::cardHeight();
        QCOMPARE(h, 14 + 85.0 + 14); // the text column (85) outgrows the mosaic (84)
        // One column stacks three cards with two gaps: 3 * 113 + 2 * 12 = 363. The gaps lie
        // between cards, with none after the last.
        QCOMPARE(R::gridHeight(3, R::columns(819)), 3 * h + 2 * 12);
        // Two columns need two rows for three cards, so the height is 2 * 113 + 12 = 238.
        QCOMPARE(R::gridHeight(3, R::columns(820)), 2 * h + 12); // two cards, then one
        // No cards must give zero, not the -12 that counting one gap fewer than the rows would
        // produce.
        QCOMPARE(R::gridHeight(0, 2), 0.0);
    }

    // Each row gives the role, flag, members and hint of one project and the three texts that
    // follow from them. The shared line and the hint compete: when the shared line shows, the
    // count line holds the saves alone.
    void sharing_data()
    {
        QTest::addColumn<QString>("role"); // "" for none
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("sharedLine");
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<QString>("label");
        const QStringList two{u"u2:Maya Lind:owner"_s, u"u1:Jonas Berg:member"_s};
        // "Maya Lind" is cut to her first name, and the spoken label has it in lower case. The
        // hint "3 picked" appears nowhere, because the project counts as shared.
        QTest::newRow("member sees the owner's first name")
            << u"member"_s << true << two << u"3 picked"_s << u"Shared by Maya · "_s << u"4 saves"_s
            << u"Kitchen, shared by maya, 4 saves, 1 done"_s;
        QTest::newRow("owner") << u"owner"_s << true << two << QString() << u"Shared · "_s << u"4 saves"_s
                               << u"Kitchen, shared, 4 saves, 1 done"_s;
        QTest::newRow("no role") << QString() << true << two << QString() << u"Shared · "_s << u"4 saves"_s
                                 << u"Kitchen, shared, 4 saves, 1 done"_s;
        // A member's card names the owner, so with no owner among the members it falls back to the
        // plain "Shared".
        QTest::newRow("member, no owner listed")
            << u"member"_s << true << QStringList{u"u3:Ana:member"_s, u"u1:Jonas:member"_s} << QString()
            << u"Shared · "_s << u"4 saves"_s << u"Kitchen, shared, 4 saves, 1 done"_s;
        // The shared flag alone isn't enough: with a single member the card is treated as
        // unshared, and the hint moves back onto the count line.
        QTest::newRow("shared with one member is not shared")
            << u"member"_s << true << QStringList{u"u2:Maya Lind:owner"_s} << u"3 picked"_s << QString()
            << u"4 saves · 3 picked"_s << u"Kitchen, 4 saves, 1 done"_s;
        // The hint "new" is held back from the count line, while "2 this week" in the next row is
        // shown there. Neither enters the spoken label.
        QTest::newRow("not shared, hint new") << QString() << false << QStringList() << u"new"_s << QString()
                                              << u"4 saves"_s << u"Kitchen, 4 saves, 1 done"_s;
        QTest::newRow("not shared, hint") << QString() << false << QStringList() << u"2 this week"_s << QString()
                                          << u"4 saves · 2 this week"_s << u"Kitchen, 4 saves, 1 done"_s;
    }
    void sharing()
    {
        QFETCH(QString, role);
        QFETCH(bool, shared);
        QFETCH(QStringList, members);
        QFETCH(QString, hint);
        QFETCH(QString, sharedLine);
        QFETCH(QString, countLine);
        QFETCH(QString, label);
        Project p = project(u"p1"_s, u"Kitchen"_s, 4, 1);
        if (!role.isEmpty())
            p.role = role;
        p.shared = shared;
        // The leading :: is needed because the fetched variable members hides the helper function
        // of that name. An empty list leaves the field unset, so no row tests a present but empty
        // member list.
        if (!members.isEmpty())
            p.members = ::members(members);
        // Rows without a hint pass a null QString, so the test is isNull(). An empty but non-null
        // hint would be set on the project.
        if (!hint.isNull())
            p.hint = hint;
        const R::Card c = R::card(p, now, utc);
        QCOMPARE(c.sharedLine, sharedLine);
        QCOMPARE(c.countLine, countLine);
        QCOMPARE(c.accessibleLabel, label);
        // The card's own flag must agree with its line, not with the project's flag. In the
        // single-member row the project says shared and the card must not.
        QCOMPARE(c.shared, !sharedLine.isEmpty());
    }

    // The label comes from the date when there is one, then from the service's text, then falls to
    // "No date". Hot is checked apart from the label, as it can come from a near or past date or
    // from the urgent flag.
    void due_data()
    {
        QTest::addColumn<int>("days"); // from today; INT_MIN for no dueAt
        QTest::addColumn<QString>("serviceDue");
        QTest::addColumn<bool>("urgent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("hot");
        QTest::addColumn<QString>("accessibleTail");
        // The smallest int marks a missing date, because -1 and other negative numbers are real
        // inputs here, meaning days past.
        const int none = std::numeric_limits<int>::min();
        QTest::newRow("today") << 0 << QString() << false << u"Today"_s << true << u", Today"_s;
        QTest::newRow("tomorrow") << 1 << QString() << false << u"Tomorrow"_s << true << u", Tomorrow"_s;
        QTest::newRow("in 5 days") << 5 << QString() << false << u"In 5 days"_s << true << u", In 5 days"_s;
        QTest::newRow("far off") << 30 << QString() << false << u"Feb 4"_s << false << u", Feb 4"_s;
        QTest::newRow("overdue") << -3 << QString() << false << u"3 days ago"_s << true << u", 3 days ago"_s;
        // The service's own text is used as it stands when there is no date to count from, and
        // doesn't make the card hot by itself.
        QTest::newRow("the service's text") << none << u"Spring"_s << false << u"Spring"_s << false << u", Spring"_s;
        QTest::newRow("no date") << none << QString() << false << u"No date"_s << false << QString();
        // Urgent makes the card hot even without a date. "No date" is shown on the card but left
        // out of the spoken label, so the tail is empty in this row and the one before.
        QTest::newRow("no date, urgent") << none << QString() << true << u"No date"_s << true << QString();
    }
    void due()
    {
        QFETCH(int, days);
        QFETCH(QString, serviceDue);
        QFETCH(bool, urgent);
        QFETCH(QString, label);
        QFETCH(bool, hot);
        QFETCH(QString, accessibleTail);
        Project p = project(u"p1"_s, u"Trip"_s, 2, 0);
        if (days != std::numeric_limits<int>::min())
            p.dueAt = midnightIn(days);
        if (!serviceDue.isNull())
            p.due = serviceDue;
        if (urgent)
            p.urgent = true;
        const R::Card c = R::card(p, now, utc);
        QCOMPARE(c.dueLabel, label);
        QCOMPARE(c.hot, hot);
        // The project always has 2 saves and none done, so the start of the label is constant and
        // only the due tail varies.
        QCOMPARE(c.accessibleLabel, u"Trip, 2 saves, 0 done"_s + accessibleTail);
    }

    // The result must stay between 0 and 1 whatever the counts or percentage are: 5 acted of 2
    // saves would be 2.5 and is held at 1, and -1 of 4 would be -0.25 and is held at 0.
    void fraction_data()
    {
        QTest::addColumn<double>("pct"); // NaN for none
        QTest::addColumn<qint64>("saves");
        QTest::addColumn<qint64>("acted");
        QTest::addColumn<double>("expected");
        const double none = qQNaN();
        QTest::newRow("no saves") << none << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("3 of 4") << none << qint64(4) << qint64(3) << 0.75;
        // A percentage from the project takes precedence over the counts: 40 gives 0.4, although 3
        // of 4 would give 0.75.
        QTest::newRow("pct wins") << 40.0 << qint64(4) << qint64(3) << 0.4;
        QTest::newRow("pct over 100") << 250.0 << qint64(4) << qint64(3) << 1.0;
        QTest::newRow("negative pct") << -20.0 << qint64(4) << qint64(3) << 0.0;
        QTest::newRow("more acted than saves") << none << qint64(2) << qint64(5) << 1.0;
        QTest::newRow("negative acted") << none << qint64(4) << qint64(-1) << 0.0;
        // Negative saves are an input of their own: 2 divided by -4 must not come out as a
        // negative fraction.
        QTest::newRow("negative saves") << none << qint64(-4) << qint64(2) << 0.0;
    }
    void fraction()
    {
        QFETCH(double, pct);
        QFETCH(qint64, saves);
        QFETCH(qint64, acted);
        QFETCH(double, expected);
        Project p = project(u"p1"_s, u"A"_s, saves, acted);
        // NaN compares unequal even to itself, so the marker for "no percentage" has to be tested
        // with qIsNaN().
        if (!qIsNaN(pct))
            p.pct = pct;
        QCOMPARE(R::fraction(p), expected);
    }

    void cardCounts()
    {
        Project p = project(u"p1"_s, u"A"_s, 4, 3);
        const R::Card c = R::card(p, now, utc);
        QCOMPARE(c.doneText, u"3 done"_s);
        QCOMPARE(c.leftText, u"1 to go"_s);
        QVERIFY(c.enabled);
        // A project whose id starts with tmp- is still optimistic, so its card can't be pressed
        // yet.
        QVERIFY(!R::card(project(u"tmp-123"_s, u"A"_s), now, utc).enabled);
    }

    void mosaicTones_data()
    {
        QTest::addColumn<QStringList>("tones"); // a null list for none
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QStringList() << QStringList{u"clay"_s, u"clay"_s, u"clay"_s};
        // Taking everything after the first entry of a one-entry list leaves an empty list.
        // Present but empty must give the same result as absent: the project's own tone three
        // times.
        QTest::newRow("present but empty") << QStringList{u""_s}.mid(1) << QStringList{u"clay"_s, u"clay"_s, u"clay"_s};
        // Fewer than three tones are dropped as a whole, not padded: sage and sand don't appear at
        // all.
        QTest::newRow("two") << QStringList{u"sage"_s, u"sand"_s} << QStringList{u"clay"_s, u"clay"_s, u"clay"_s};
        QTest::newRow("three") << QStringList{u"sage"_s, u"sand"_s, u"slate"_s}
                               << QStringList{u"sage"_s, u"sand"_s, u"slate"_s};
    }
    void mosaicTones()
    {
        QFETCH(QStringList, tones);
        QFETCH(QStringList, expected);
        Project p = project(u"p1"_s, u"A"_s);
        // The first two rows both fetch an empty list, so the row's name decides whether the field
        // is set. Renaming "none" would quietly turn it into a second "present but empty" case.
        if (QTest::currentDataTag() != QByteArray("none"))
            p.tones = QList<QString>(tones);
        QCOMPARE(R::mosaicTones(p), expected);
    }

    void article_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("article");
        QTest::newRow("consonant") << u"Garden"_s << u"a"_s;
        QTest::newRow("capital vowel") << u"Ideas"_s << u"an"_s;
        QTest::newRow("small vowel") << u"umbrellas"_s << u"an"_s;
        QTest::newRow("accented vowel") << u"Été"_s << u"an"_s;
        // Leading spaces and quotation marks are skipped, so the O of Orchard decides.
        QTest::newRow("leading space and quote") << u" \u201cOrchard\u201d"_s << u"an"_s;
        QTest::newRow("digit") << u"8 rooms"_s << u"a"_s;
        QTest::newRow("empty") << QString() << u"a"_s;
    }
    void article()
    {
        QFETCH(QString, name);
        QFETCH(QString, article);
        QCOMPARE(R::article(name), article);
    }

    void suggestion()
    {
        const Suggestion s{u"Garden"_s, {u"s1"_s}, u"Seeds and tools"_s, 1};
        QCOMPARE(R::suggestionTitle(s), u"Zib found 1 saves for a Garden project"_s);
        QCOMPARE(R::suggestionCreateLabel(s), u"Create Garden project"_s);
        // The article in the title follows the name, "a Garden" but "an Ideas". The third field,
        // the suggestion's reason text, appears in neither the title nor the button label.
        const Suggestion vowel{u"Ideas"_s, {u"s1"_s, u"s2"_s, u"s3"_s}, u"Notes"_s, 3};
        QCOMPARE(R::suggestionTitle(vowel), u"Zib found 3 saves for an Ideas project"_s);
    }

    void templates()
    {
        QCOMPARE(R::templates(), (QStringList{u"Apartment"_s, u"Trip"_s, u"Wardrobe"_s}));
        QCOMPARE(R::templateTone(u"Apartment"_s), u"sage"_s);
        QCOMPARE(R::templateTone(u"Trip"_s), u"clay"_s);
        QCOMPARE(R::templateTone(u"Wardrobe"_s), u"sand"_s);
        // Two near misses for "Trip", one in lower case and one with a trailing space, and two
        // exact matches for "Apartment" with different save counts, so the caption shows which of
        // them was taken.
        const QList<Project> held{project(u"p1"_s, u"trip"_s, 2), project(u"p2"_s, u"Trip "_s),
                                  project(u"p3"_s, u"Apartment"_s, 1), project(u"p4"_s, u"Apartment"_s, 5)};
        QVERIFY(!R::match(u"Trip"_s, held)); // case and spacing count
        QCOMPARE(R::match(u"Apartment"_s, held)->id, u"p3"_s); // the first
        // The first Apartment has 1 save and the second 5, so "1 save" confirms the choice as well
        // as the singular.
        QCOMPARE(R::templateCaption(R::match(u"Apartment"_s, held)), u"1 save"_s);
        QCOMPARE(R::templateCaption(std::nullopt), u"Click to create"_s);
        QCOMPARE(R::templateAccessibleLabel(u"Trip"_s, false), u"Trip project, click to create"_s);
        QCOMPARE(R::templateAccessibleLabel(u"Trip"_s, true), u"Trip project, created"_s);
    }

    void bubble_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << u"Pick one to start. I’ll suggest it when a save fits."_s;
        QTest::newRow("1") << 1 << u"One is plenty for now. I’ll suggest more as you save."_s;
        QTest::newRow("2") << 2 << u"Anything that fits neither stays in your Library."_s;
        QTest::newRow("3") << 3 << u"All three. Every save has a home now."_s;
        // More than three projects can match no further text, so counts above 3 keep the last one.
        QTest::newRow("7") << 7 << u"All three. Every save has a home now."_s;
    }
    void bubble()
    {
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(R::bubbleText(count), expected);
    }

    // The stored value may be absent, a comma-separated string, either kind of list or a number,
    // and each must read as a set of ids without empty entries: "p1,,p2," gives p1 and p2.
    void ghostsSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("absent") << QVariant() << QStringList();
        QTest::newRow("empty string") << QVariant(u""_s) << QStringList();
        QTest::newRow("one") << QVariant(u"p1"_s) << QStringList{u"p1"_s};
        QTest::newRow("string") << QVariant(u"p1,,p2,"_s) << QStringList{u"p1"_s, u"p2"_s};
        QTest::newRow("string list") << QVariant(QStringList{u"p1"_s, u""_s, u"p2"_s}) << QStringList{u"p1"_s, u"p2"_s};
        // Stored as p2, p1 but expected as p1, p2: reading goes into a set, which has no order,
        // and writing has to sort.
        QTest::newRow("variant list") << QVariant(QVariantList{u"p2"_s, u"p1"_s}) << QStringList{u"p1"_s, u"p2"_s};
        QTest::newRow("a number") << QVariant(42) << QStringList{u"42"_s};
    }
    void ghostsSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, expected);
        const QSet<QString> ids = R::readGhosts(stored);
        // The expected lists are kept sorted, because the same list is joined below and compared
        // with the written text.
        QCOMPARE(ids, QSet<QString>(expected.begin(), expected.end()));
        // Written back joined by "," and read the same again.
        QCOMPARE(R::writeGhosts(ids), expected.join(u','));
        QCOMPARE(R::readGhosts(R::writeGhosts(ids)), ids);
    }

    // Removal needs everything at once: a match with no saves, its id among the ghosts, and an id
    // that isn't optimistic. The last three rows break one condition each and must do nothing.
    void press_data()
    {
        QTest::addColumn<QString>("matchId"); // "" for no match
        QTest::addColumn<qint64>("saves");
        QTest::addColumn<QStringList>("ghosts");
        QTest::addColumn<int>("expected");
        const int create = int(R::Press::create), remove = int(R::Press::remove), nothing = int(R::Press::nothing);
        QTest::newRow("no match creates") << QString() << qint64(0) << QStringList() << create;
        QTest::newRow("empty, made here: deleted") << u"p1"_s << qint64(0) << QStringList{u"p1"_s} << remove;
        QTest::newRow("holds a save") << u"p1"_s << qint64(1) << QStringList{u"p1"_s} << nothing;
        QTest::newRow("made elsewhere") << u"p1"_s << qint64(0) << QStringList{u"p9"_s} << nothing;
        QTest::newRow("still optimistic") << u"tmp-1"_s << qint64(0) << QStringList{u"tmp-1"_s} << nothing;
    }
    void press()
    {
        QFETCH(QString, matchId);
        QFETCH(qint64, saves);
        QFETCH(QStringList, ghosts);
        QFETCH(int, expected);
        std::optional<Project> match;
        // An empty id leaves the match unset, which is the case that creates.
        if (!matchId.isEmpty())
            match = project(matchId, u"Trip"_s, saves);
        QCOMPARE(int(R::press(match, QSet<QString>(ghosts.begin(), ghosts.end()))), expected);
    }
};

QTEST_MAIN(TestProjectsRules)
#include "tst_app_projects_rules.moc"
