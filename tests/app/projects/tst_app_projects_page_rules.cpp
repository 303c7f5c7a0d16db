// The project page's rules: the body it shows, when it closes itself, the
// menu by role, the counts line, the progress lines and hint, the up-next
// heading and who a row names, the rename's cut and what it sends, and the
// first-steps texts.
#include "StoreFixtures.h"

#include "app/projects/ProjectPageRules.h"
#include "ui/Glyphs.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace R = ProjectPageRules;

namespace {

// Passed with the fixed moment below to each date helper, so the expected day words don't depend
// on the zone or clock of the machine running the tests.
const Calendar utc{QTimeZone::utc()};
// The expected texts are worked out from this day: 10 days ahead is "Mar 11" in the progress and
// up-next rows. Moving it means rewriting those texts.
const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(15, 30), QTimeZone::utc());

// Clears the optional fields the fixture may have filled, so a test sees only what it sets itself.
// The counts are kept in step because progressLine() is given left: 8 saves with 3 acted leave 5.
Project project(qint64 saves = 5, qint64 acted = 0)
{
    Project p = fixtures::project(u"p1"_s, u"Garden"_s);
    p.saves = saves;
    p.acted = acted;
    p.left = saves - acted;
    p.role.reset();
    p.shared.reset();
    p.members.reset();
    p.due.reset();
    p.dueAt.reset();
    p.hint.reset();
    p.overdue.reset();
    return p;
}

// Counts calendar days from the date of now and drops its time. midnightIn(1) is only eight and a
// half hours after 15:30, yet must read "tomorrow", so a rule that counted spans of 24 hours would
// fail.
QDateTime midnightIn(int days)
{
    return QDateTime(now.date().addDays(days), QTime(0, 0), QTimeZone::utc());
}

// The phase and the loaded flag are set separately, because a failed phase alone can't tell a
// first load from a reload. Its project has 5 saves unless the caller changes it.
ProjectPage page(LoadPhase phase, QList<Save> items = {}, bool loaded = false)
{
    ProjectPage pg;
    pg.project = project();
    pg.items = std::move(items);
    pg.phase = std::move(phase);
    // A failed page without this time stands for a first load that failed; with it, for a failed
    // reload over content already held.
    if (loaded)
        pg.loadedAt = now;
    return pg;
}

// Sets or clears the label explicitly, so the number of bought items is exactly what the caller
// asked for, whatever the fixture holds.
Save withOutcome(const QString &id, bool isBought)
{
    Save s = fixtures::save(id, u"p1"_s);
    if (isBought)
        s.outcomeLabel = u"Bought"_s;
    else
        s.outcomeLabel.reset();
    return s;
}

// The order counts: members() expects "Grace and Alan" in this sequence. The id "me" is the one
// the tests pass as the person looking at the page.
QList<ProjectMember> team()
{
    return {{u"me"_s, u"Ada Lovelace"_s, u"owner"_s},
            {u"u2"_s, u"Grace Hopper"_s, u"member"_s},
            {u"u3"_s, u"Alan Turing"_s, u"member"_s}};
}

} // namespace

class TestProjectPageRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows pair what is known of the project with the state of its page. Having a project is not
    // enough to be ready: a listed one with no page, or with one still loading, shows "main"
    // unready.
    void body_data()
    {
        QTest::addColumn<bool>("hasProject");
        QTest::addColumn<qint64>("saves");
        QTest::addColumn<int>("pageKind"); // 0 none, 1 loading, 2 failed first load, 3 loaded, 4 failed reload, 5 items
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("body");
        QTest::newRow("nothing yet") << false << qint64(5) << 0 << false << u"main"_s;
        QTest::newRow("listed, page on its way") << true << qint64(5) << 1 << false << u"main"_s;
        QTest::newRow("listed, no page") << true << qint64(5) << 0 << false << u"main"_s;
        // The listed project doesn't hide the error, since nothing was ever loaded. The failed
        // reload below has the same phase but a load time, and keeps its content.
        QTest::newRow("first load failed") << true << qint64(5) << 2 << false << u"error"_s;
        QTest::newRow("no project, load failed") << false << qint64(5) << 2 << false << u"error"_s;
        QTest::newRow("loaded") << true << qint64(5) << 3 << true << u"main"_s;
        QTest::newRow("reload failed keeps content") << true << qint64(5) << 4 << true << u"main"_s;
        QTest::newRow("page holds saves") << true << qint64(5) << 5 << true << u"main"_s;
        // With a count of 0 there is nothing to wait for, so the page is ready and "empty" before
        // any page exists.
        QTest::newRow("no saves, at once") << true << qint64(0) << 0 << true << u"empty"_s;
        QTest::newRow("no saves, loaded") << true << qint64(0) << 3 << true << u"empty"_s;
    }
    // Runs the rules in the order they depend on each other: the project is picked from page and
    // list, readiness is judged from it, and the body from both.
    void body()
    {
        QFETCH(bool, hasProject);
        QFETCH(qint64, saves);
        QFETCH(int, pageKind);
        std::optional<ProjectPage> pg;
        const APIError failure = fixtures::error(500, u"INTERNAL"_s);
        switch (pageKind) {
        case 1: pg = page(LoadPhase::Loading); break;
        case 2:
            pg = page(LoadPhase::failed(failure));
            // A first load that failed brought no project, so R::project() has only the listed one
            // to go by, or none at all in the "no project, load failed" row.
            pg->project.reset();
            break;
        case 3: pg = page(LoadPhase::Loaded, {}, true); break;
        case 4: pg = page(LoadPhase::failed(failure), {}, true); break;
        // No load time here: the save it holds is what makes this page ready, while the empty
        // loading page of case 1 is not.
        case 5: pg = page(LoadPhase::Loading, {fixtures::save(u"s1"_s, u"p1"_s)}); break;
        default: break;
        }
        // The page's own project must carry the row's count too; otherwise a loaded page would say
        // 5 while the list says 0. The failed first load has no project to change.
        if (pg && pg->project)
            pg->project->saves = saves;
        const std::optional<Project> listed = hasProject ? std::optional(project(saves)) : std::nullopt;
        const auto p = R::project(pg, listed);
        const bool ready = R::ready(p, pg);
        QTEST(ready, "ready");
        QTEST(R::bodyName(R::body(ready, p, pg)), "body");
    }

    // The two rules part only when no list is held: without a page, or with NOT_FOUND, closes()
    // waits while closesAfterLoad() closes. With a list held they agree in each row.
    void closes_data()
    {
        QTest::addColumn<int>("inList"); // -1 no list, 0 not in it, 1 in it
        QTest::addColumn<int>("pageKind"); // 0 none, 1 loaded, 2 NOT_FOUND, 3 other failure, 4 FORBIDDEN
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("closesAfterLoad");
        QTest::newRow("gone from the list, page dropped") << 0 << 0 << true << true;
        QTest::newRow("gone from the list, NOT_FOUND") << 0 << 2 << true << true;
        // Missing from the list is not enough by itself: a page that is loaded, or failed for
        // another reason, stays open.
        QTest::newRow("gone from the list, page still loaded") << 0 << 1 << false << false;
        QTest::newRow("gone from the list, other failure") << 0 << 3 << false << false;
        QTest::newRow("still listed") << 1 << 0 << false << false;
        QTest::newRow("no list held") << -1 << 0 << false << true;
        // The list outweighs NOT_FOUND, but not FORBIDDEN, as the last rows show.
        QTest::newRow("still listed, NOT_FOUND") << 1 << 2 << false << false;
        QTest::newRow("no list held, NOT_FOUND") << -1 << 2 << false << true;
        // Refused: the person is no longer in the project, whatever the list says.
        QTest::newRow("gone from the list, FORBIDDEN") << 0 << 4 << true << true;
        QTest::newRow("still listed, FORBIDDEN") << 1 << 4 << true << true;
        QTest::newRow("no list held, FORBIDDEN") << -1 << 4 << true << true;
    }
    void closes()
    {
        QFETCH(int, inList);
        QFETCH(int, pageKind);
        std::optional<ProjectPage> pg;
        if (pageKind == 1)
            pg = page(LoadPhase::Loaded, {}, true);
        else if (pageKind == 2)
            pg = page(LoadPhase::failed(fixtures::error(404, u"NOT_FOUND"_s)));
        else if (pageKind == 3)
            pg = page(LoadPhase::failed(fixtures::error(500, u"INTERNAL"_s)));
        else if (pageKind == 4)
            pg = page(LoadPhase::failed(fixtures::error(403, u"FORBIDDEN"_s)));
        // Keeps "no list" apart from "not in the list". If -1 became false, closes() would shut a
        // page whose list simply hasn't arrived.
        const std::optional<bool> in = inList < 0 ? std::nullopt : std::optional<bool>(inList == 1);
        QTEST(R::closes(in, pg), "closes");
        QTEST(R::closesAfterLoad(in, pg), "closesAfterLoad");
    }

    // Each menu is written as one list of strings, so the order of items is tested as well as
    // their presence. "-" stands for a separator and a trailing "!" for a destructive item.
    void menu_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("shareButton");
        const QStringList owner{u"Change date"_s,       u"Rename"_s, u"Share project"_s,
                                u"Search in project"_s, u"-"_s,      u"Delete project!"_s};
        QStringList ownerShared = owner;
        // Index 2 is "Share project" in the owner's list, so this must move if the items above are
        // reordered.
        ownerShared[2] = u"People"_s;
        const QStringList member{u"People"_s, u"Search in project"_s, u"-"_s, u"Leave project!"_s};
        QTest::newRow("owner") << u"owner"_s << false << owner << true;
        QTest::newRow("no role counts as owner") << QString() << false << owner << true;
        QTest::newRow("owner, shared") << u"owner"_s << true << ownerShared << false;
        QTest::newRow("member") << u"member"_s << true << member << false;
    }
    void menu()
    {
        QFETCH(QString, role);
        QFETCH(bool, shared);
        Project p = project();
        // An empty role leaves the field unset, as project() made it, so that row tests a missing
        // role and not an empty string.
        if (!role.isEmpty())
            p.role = role;
        if (shared) {
            p.shared = true;
            p.members = team();
        }
        QStringList texts;
        for (const R::MenuItem &item : R::menu(p.isOwner(), p.isShared())) {
            // A separator is known by its empty action, which is also why the symbol check below
            // passes over it.
            texts << (item.action.isEmpty() ? u"-"_s : item.text + (item.destructive ? u"!"_s : QString()));
            // Every item shows its symbol: one the glyph set draws.
            if (!item.action.isEmpty())
                QVERIFY2(Glyphs::symbolNames().contains(item.symbol), qPrintable(item.symbol));
        }
        QTEST(texts, "texts");
        QTEST(R::shareButtonShown(p), "shareButton");
        // With no project known yet the button counts as shown.
        QVERIFY(R::shareButtonShown(std::nullopt));
    }

    // Only an owner's overdue date is split: the lead then ends in its separator and the emphasis
    // carries the date and "change date". A member gets the same date inside the lead. The
    // accessible name uses commas and leaves out "change date".
    void countsLine_data()
    {
        QTest::addColumn<qint64>("saves");
        QTest::addColumn<int>("dueIn"); // days from today; 999 no date
        QTest::addColumn<QString>("freeDue");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("emphasis");
        QTest::addColumn<QString>("name");
        QTest::newRow("owner, overdue") << qint64(3) << -2 << QString() << true << u"3 saves · "_s
                                        << u"2 days ago · change date"_s << u"3 saves, 2 days ago"_s;
        QTest::newRow("member, overdue") << qint64(3) << -2 << QString() << false << u"3 saves · 2 days ago"_s
                                         << QString() << u"3 saves, 2 days ago"_s;
        QTest::newRow("owner, due tomorrow")
            << qint64(3) << 1 << QString() << true << u"3 saves · tomorrow"_s << QString() << u"3 saves, tomorrow"_s;
        QTest::newRow("no date") << qint64(0) << 999 << QString() << true << u"0 saves · no date"_s << QString()
                                 << u"0 saves, no date"_s;
        // Covers two wordings at once: the singular "1 save", and free text whose first letter
        // alone is lowered, "Next Summer" to "next Summer".
        QTest::newRow("one save, free-text date") << qint64(1) << 999 << u"Next Summer"_s << false
                                                  << u"1 save · next Summer"_s << QString() << u"1 save, next Summer"_s;
    }
    void countsLine()
    {
        QFETCH(qint64, saves);
        QFETCH(int, dueIn);
        QFETCH(QString, freeDue);
        QFETCH(bool, owner);
        Project p = project(saves);
        if (dueIn != 999)
            p.dueAt = midnightIn(dueIn);
        if (!freeDue.isEmpty())
            p.due = freeDue;
        // In the free-text row dueAt is unset, so those words can reach the line only through
        // R::phrase().
        const auto line = R::countsLine(Dates::dueText(p.dueAt, now, utc), owner, saves, R::phrase(p, now, utc));
        QTEST(line.lead, "lead");
        QTEST(line.emphasis, "emphasis");
        QTEST(line.accessibleLabel, "name");
    }

    // The title counts everything acted on, while the line splits it: 5 acted with 2 bought gives
    // "Bought 2 · Done 3". With 2 of 2 bought the remainder is 0 and "Done" is dropped.
    void progress_data()
    {
        QTest::addColumn<qint64>("saves");
        QTest::addColumn<qint64>("acted");
        QTest::addColumn<int>("bought"); // of the loaded items
        QTest::addColumn<int>("upNext");
        QTest::addColumn<int>("dueIn"); // 999 no date
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::newRow("bought and done") << qint64(8) << qint64(5) << 2 << 0 << 999 << u"5 done"_s
                                         << u"Bought 2 · Done 3"_s;
        QTest::newRow("only bought") << qint64(8) << qint64(2) << 2 << 0 << 999 << u"2 done"_s << u"Bought 2"_s;
        QTest::newRow("up next, due ahead")
            << qint64(8) << qint64(3) << 0 << 2 << 10 << u"3 done"_s << u"Done 3 · 2 due before Mar 11"_s;
        // A date already past is not named: the line says "due soon", just as it does without a
        // date.
        QTest::newRow("up next, overdue") << qint64(8) << qint64(0) << 0 << 1 << -2 << u"0 done"_s << u"1 due soon"_s;
        QTest::newRow("up next, no date") << qint64(8) << qint64(0) << 0 << 3 << 999 << u"0 done"_s << u"3 due soon"_s;
        // With nothing bought, done or up next, the line falls back to what is left, 5 - 0.
        QTest::newRow("nothing to say") << qint64(5) << qint64(0) << 0 << 0 << 999 << u"0 done"_s << u"5 to go"_s;
        // Having no saves wins over the hint, even with two up-next items passed in.
        QTest::newRow("0 saves") << qint64(0) << qint64(0) << 0 << 2 << 999 << u"Nothing done yet"_s
                                 << u"No saves yet"_s;
    }
    void progress()
    {
        QFETCH(qint64, saves);
        QFETCH(qint64, acted);
        QFETCH(int, bought);
        QFETCH(int, upNext);
        QFETCH(int, dueIn);
        Project p = project(saves, acted);
        if (dueIn != 999)
            p.dueAt = midnightIn(dueIn);
        QList<Save> items;
        // Four items in each row, the first ones bought, so a row can ask for at most 4. The rest
        // check that unlabelled items aren't counted.
        for (int i = 0; i < 4; ++i)
            items << withOutcome(u"s"_s + QString::number(i), i < bought);
        // The bounds are first and last number, so starting at 1 makes the last number the count;
        // a row with 0 needs an empty list.
        const QList<Save> next = fixtures::saves(u"n"_s, 1, upNext, u"p1"_s);
        const QString hint = R::hint(p, items, next, R::shortDate(p, now, utc));
        QTEST(R::progressTitle(saves, acted), "title");
        QTEST(R::progressLine(saves, hint, p.left), "line");
    }

    void upNext_data()
    {
        QTest::addColumn<int>("dueIn");
        QTest::addColumn<QString>("title");
        QTest::newRow("due in 10 days") << 10 << u"Before Mar 11"_s;
        QTest::newRow("overdue") << -2 << u"Up next"_s;
        QTest::newRow("no date") << 999 << u"Up next"_s;
    }
    // The heading is given only the short date, so a past date must come out of R::shortDate() in
    // a form that yields "Up next", as no date does.
    void upNext()
    {
        QFETCH(int, dueIn);
        Project p = project();
        if (dueIn != 999)
            p.dueAt = midnightIn(dueIn);
        QTEST(R::upNextTitle(R::shortDate(p, now, utc)), "title");
    }

    // A row names someone only if the project is shared and the save belongs to a member other
    // than the viewer. Failing any of these, the label ends after the source.
    void by_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("name");
        QTest::newRow("another member") << true << u"u2"_s << u"Grace Hopper"_s
                                        << u"Lamp, shop.example, added by Grace Hopper"_s;
        QTest::newRow("my own") << true << u"me"_s << QString() << u"Lamp, shop.example"_s;
        QTest::newRow("not a member") << true << u"u9"_s << QString() << u"Lamp, shop.example"_s;
        QTest::newRow("not shared") << false << u"u2"_s << QString() << u"Lamp, shop.example"_s;
        QTest::newRow("nobody") << true << QString() << QString() << u"Lamp, shop.example"_s;
    }
    void by()
    {
        QFETCH(bool, shared);
        QFETCH(QString, userId);
        Project p = project();
        // Members are set even when the project isn't shared, so in that row the flag alone must
        // keep Grace's name out.
        p.members = team();
        p.shared = shared;
        Save s = fixtures::save(u"s1"_s, u"p1"_s);
        s.title = u"Lamp"_s;
        s.meta = u"shop.example"_s;
        if (userId.isEmpty())
            s.userId.reset();
        else
            s.userId = userId;
        const auto person = R::by(s, p, R::people(p), u"me"_s);
        QTEST(person ? person->name : QString(), "by");
        QTEST(R::upNextAccessibleLabel(s, std::nullopt, person), "name");
        QCOMPARE(R::upNextAccessibleLabel(s, u"Tomorrow"_s, std::nullopt), u"Lamp, shop.example, Tomorrow"_s);
        // The grid names people only in a shared project.
        QCOMPARE(R::gridPeople(p).size(), shared ? 3 : 0);
    }

    // The visible text uses first names and the accessible label full ones. When the viewer's id
    // is unknown nobody can be left out, so all 3 remain.
    void members()
    {
        const auto others = R::others(team(), u"me"_s);
        QCOMPARE(others.size(), 2);
        QCOMPARE(R::membersText(others), u"Grace and Alan"_s);
        QCOMPARE(R::membersAccessibleLabel(others), u"Shared with Grace Hopper and Alan Turing"_s);
        QCOMPARE(R::others(team(), std::nullopt).size(), 3);
    }

    // What a rename sends: tst_app_projects_page_model.
    void clampDraft_data()
    {
        // 61 of these are 488 code units and must be cut to 480. A cut at 60 code units would keep
        // seven and split the eighth.
        const QString emoji = u"👩‍👩‍👧"_s; // one character of eight code units
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("clamped");
        // The clamp only shortens: blanks and line breaks at the ends survive it, even in a draft
        // with nothing else.
        QTest::newRow("spaces kept") << u"  Yard \n"_s << u"  Yard \n"_s;
        QTest::newRow("blank") << u"   \t"_s << u"   \t"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("61 characters") << QString(61, u'a') << QString(60, u'a');
        QTest::newRow("61 emoji") << emoji.repeated(61) << emoji.repeated(60);
        QTest::newRow("60 emoji stay") << emoji.repeated(60) << emoji.repeated(60);
    }
    void clampDraft()
    {
        QFETCH(QString, draft);
        QTEST(R::clampDraft(draft), "clamped");
    }

    // Steps are numbered from 0 here but from 1 in the label, so index 2 reads "Step 3 of 3".
    // Index 3 wraps round to the first text.
    void steps()
    {
        QCOMPARE(R::stepText(0, u"Garden"_s), u"Find a post in any app"_s);
        QCOMPARE(R::stepText(1, u"Garden"_s), u"Use the hot key or the browser extension, or drop it on Zib"_s);
        QCOMPARE(R::stepText(2, u"Garden"_s), u"Pick Garden when Zib asks"_s);
        QCOMPARE(R::stepAccessibleLabel(2, u"Garden"_s), u"Step 3 of 3. Pick Garden when Zib asks"_s);
        QCOMPARE(R::stepText(3, u"Garden"_s), R::stepText(0, u"Garden"_s));
    }
};

// Creates no application object, which suits rules called as plain functions. A test needing an
// event loop or the GUI would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestProjectPageRules)
#include "tst_app_projects_page_rules.moc"
