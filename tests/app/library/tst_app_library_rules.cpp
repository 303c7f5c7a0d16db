// The library's rules without a screen: the grid's columns, media heights
// (also from hostile sizes), placement and entrance, who added a save, the
// loading plan; a tile's lines, menu and accessible text; the screen's
// subtitles, empty boxes, streak and first-run words.
#include "StoreFixtures.h"

#include "app/library/LibraryRules.h"
#include "app/library/Masonry.h"
#include "app/library/TileRules.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Builds a save for the rows about image size. One side alone is enough to attach an image, so a
// half-known size can be tested; with neither side the fixture's own image field is left as it
// was. The hint is always written, even when it is nullopt, so a height from the fixture can't
// leak into a row that expects the fallback.
Save sized(std::optional<qint64> w, std::optional<qint64> h, std::optional<double> hint = std::nullopt)
{
    Save s = fixtures::save(u"s"_s);
    if (w || h)
        s.image = SaveImage{u"https://example.com/p.jpg"_s, w, h};
    s.h = hint;
    return s;
}

// Leaves the image as the fixture made it. The rows using this expect the hint to decide the
// height, so they hold only while a fixture save has no usable image size.
Save withHint(double h)
{
    Save s = fixtures::save(u"h"_s);
    s.h = h;
    return s;
}

// Flattens one level of a menu to text. Dividers become a dash, so comparing the lists also checks
// where the dividers stand. Children are not followed; a submenu needs its own call.
QStringList titles(const QList<TileRules::MenuItem> &items)
{
    QStringList out;
    for (const auto &i : items)
        out.append(i.kind == TileRules::MenuItem::Kind::divider ? u"—"_s : i.title);
    return out;
}

// Returns a pointer into the caller's list, or null when no title matches, so the list must
// outlive the pointer. The loop takes each item by reference; with a copy, the returned address
// would dangle.
const TileRules::MenuItem *find(const QList<TileRules::MenuItem> &items, const QString &title)
{
    for (const auto &i : items) {
        if (i.title == title)
            return &i;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot named with _data first to fill the
// rows for its partner. The column names there must match the QFETCH names, and the types must
// match too.
class TestLibraryRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected widths come from taking the 16-point gaps off and sharing the rest: at 300, (300 -
    // 16) / 2 = 142; at 1000, (1000 - 48) / 4 = 238.
    void metrics_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("column");
        QTest::newRow("300") << 300.0 << 2 << 142.0;
        QTest::newRow("420") << 420.0 << 2 << 202.0;
        // One point short of three columns. (661 - 16) / 2 is 322.5, and the expected 322 shows
        // that column widths are rounded down to whole points.
        QTest::newRow("661") << 661.0 << 2 << 322.0;
        // The first width where three columns fit: 3 × 210 + 2 × 16 = 662. The row for 1340 is the
        // same edge for six columns: 6 × 210 + 5 × 16.
        QTest::newRow("662") << 662.0 << 3 << 210.0;
        QTest::newRow("1000") << 1000.0 << 4 << 238.0;
        QTest::newRow("1340") << 1340.0 << 6 << 210.0;
        // Seven columns of 210 with six gaps need 1566, so a seventh would fit here. The count
        // stops at six and the columns grow instead: (2000 - 80) / 6 = 320.
        QTest::newRow("2000 never a seventh") << 2000.0 << 6 << 320.0;
        QTest::newRow("0: no negative column") << 0.0 << 2 << 0.0;
        QTest::newRow("negative") << -500.0 << 2 << 0.0;
        // NaN fails every ordered comparison, so a plain "less than zero" check would let it
        // through. It must end up like zero width: two columns of no width.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << 0.0;
    }
    void metrics()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(double, column);
        const Masonry::Metrics m = Masonry::metrics(width);
        QCOMPARE(m.columnCount, count);
        QCOMPARE(m.columnWidth, column);
        // Columns and gaps together may not be wider than the grid; at 661 they take 2 × 322 + 16
        // = 660. Widths of zero or less are left out because the two-column minimum still counts
        // one gap of 16, and NaN is left out because it is not greater than 0.
        if (width > 0)
            QVERIFY(m.columnCount * m.columnWidth + 16 * (m.columnCount - 1) <= width);
    }

    // The numbers fit a base column of 170, where an image's height is kept between 140 and 260
    // and a save with no size gets 180. A column of 238 is 1.4 times as wide, which turns these
    // into 196, 364 and 252.
    void mediaHeight_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("square") << sized(1000, 1000) << 238.0 << 238.0;
        // In proportion this image would be 714 high at 238 wide, so the upper limit of 364
        // applies.
        QTest::newRow("tall, clamped") << sized(1000, 3000) << 238.0 << 364.0;
        QTest::newRow("wide, raised") << sized(3000, 1000) << 238.0 << 196.0;
        // An ordinary landscape photo is affected too: 238 × 600 / 800 is 178.5, below the lower
        // limit of 196.
        QTest::newRow("800x600 raised") << sized(800, 600) << 238.0 << 196.0;
        QTest::newRow("no size, no h") << sized(std::nullopt, std::nullopt) << 238.0 << 252.0;
        // A zero side can't give a ratio, so the image size is ignored as a whole and the hint is
        // used, although the other side is valid.
        QTest::newRow("width 0 falls back to h") << sized(0, 500, 100.0) << 170.0 << 100.0;
        QTest::newRow("one side only") << sized(500, std::nullopt) << 170.0 << 180.0;
        // The limits apply to image sizes, not to hints: at the base width a hint of 5000 comes
        // back unchanged.
        QTest::newRow("large h unclamped") << withHint(5000) << 170.0 << 5000.0;
        // A negative hint is a number and gives 0, while the NaN and infinite hints below count as
        // no hint and give the default of 180.
        QTest::newRow("negative h") << withHint(-400) << 238.0 << 0.0;
        QTest::newRow("NaN h") << withHint(std::numeric_limits<double>::quiet_NaN()) << 170.0 << 180.0;
        QTest::newRow("infinite h") << withHint(std::numeric_limits<double>::infinity()) << 170.0 << 180.0;
        QTest::newRow("negative size") << sized(-100, -300, 50.0) << 170.0 << 50.0;
        // The largest 64-bit height over a width of 1 must reach the clamp without overflowing on
        // the way, so the result is the plain upper limit of 260.
        QTest::newRow("huge size") << sized(1, std::numeric_limits<qint64>::max()) << 170.0 << 260.0;
        QTest::newRow("negative column") << sized(1000, 1000) << -10.0 << 0.0;
    }
    void mediaHeight()
    {
        QFETCH(Save, save);
        QFETCH(double, width);
        QFETCH(double, height);
        QCOMPARE(Masonry::mediaHeight(save, width), height);
    }

    // Checks the greedy placement, which the layout also follows: each save goes to the column
    // with the lowest running total. In the second case column 0 holds 300 while column 1 goes
    // from 100 to 200 to 300, so the three later saves all land in column 1.
    void placement()
    {
        // Empty columns tie at 0: the first saves fill them from the left.
        QCOMPARE(Masonry::placeColumns({100, 100, 100, 100}, 3), (QList<int>{0, 1, 2, 0}));
        // The lowest running estimate wins; equals go left.
        QCOMPARE(Masonry::placeColumns({300, 100, 100, 100}, 2), (QList<int>{0, 1, 1, 1}));
        QCOMPARE(Masonry::placeColumns({100, 100, 100}, 2), (QList<int>{0, 1, 0}));
        // Nothing to place.
        const auto none = Masonry::columns({}, 1000);
        // With no saves the column count still follows from the width, so a caller gets four empty
        // lists and not an empty result.
        QCOMPARE(none.size(), 4);
        for (const auto &c : none)
            QVERIFY(c.isEmpty());
        // Each column keeps the saves' order; each save is in one column.
        const QList<Save> saves = fixtures::saves(u"s"_s, 1, 25);
        const auto cols = Masonry::columns(saves, 1000);
        qsizetype total = 0;
        for (const auto &c : cols) {
            total += c.size();
            QVERIFY(std::is_sorted(c.cbegin(), c.cend()));
        }
        // The sizes must add up to the 25 saves given, so a save that is dropped or placed one
        // time too many changes the sum.
        QCOMPARE(total, saves.size());
    }

    // Each tile is 60 higher than its media height, hence 160, 110 and 70. The second column
    // starts at 100 + 16 = 116. The third tile goes under the shorter column, at 110 + 16 = 126,
    // and the total height is 126 + 70 = 196, with no gap after the last tile.
    void layoutRects()
    {
        const Masonry::Metrics m{100, 2};
        const Masonry::Layout l = Masonry::layout(QList<double>{100, 50, 10}, m);
        QCOMPARE(l.column, (QList<int>{0, 1, 1}));
        QCOMPARE(l.row, (QList<int>{0, 0, 1}));
        QCOMPARE(l.rects[0], QRectF(0, 0, 100, 160));
        QCOMPARE(l.rects[1], QRectF(116, 0, 100, 110));
        QCOMPARE(l.rects[2], QRectF(116, 126, 100, 70));
        QCOMPARE(l.height, 196.0);
    }

    void riseDelay_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("delay");
        QTest::newRow("first") << 0 << 0 << 0.0;
        QTest::newRow("column 2 row 3") << 2 << 3 << 0.24;
        // The delay stops growing at 0.36, so tiles far down or far to the right don't come in
        // ever later.
        QTest::newRow("capped") << 5 << 4 << 0.36;
    }
    void riseDelay()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(double, delay);
        // qFuzzyCompare is relative and doesn't work when one side is zero. Adding 1 to both sides
        // makes the row that expects 0 comparable.
        QVERIFY(qFuzzyCompare(Masonry::riseDelay(column, row) + 1, delay + 1));
    }

    void addedBy()
    {
        Save other = fixtures::save(u"s"_s);
        other.userId = u"u2"_s;
        Save mine = other;
        mine.userId = u"u1"_s;
        Save nobody = other;
        nobody.userId.reset();
        // The current user is in the map as well, so the empty result for an own save must come
        // from comparing ids and not from a failed lookup.
        const QHash<QString, Person> people{{u"u2"_s, {u"u2"_s, u"Grace Hopper"_s}}, {u"u1"_s, {u"u1"_s, u"Me"_s}}};
        QCOMPARE(Masonry::addedBy(other, people, u"u1"_s), (Person{u"u2"_s, u"Grace Hopper"_s}));
        // An owner whose person isn't known gives no one, the same as the stranger at the end.
        QCOMPARE(Masonry::addedBy(other, {}, u"u1"_s), std::nullopt);
        QCOMPARE(Masonry::addedBy(mine, people, u"u1"_s), std::nullopt);
        QCOMPARE(Masonry::addedBy(nobody, people, u"u1"_s), std::nullopt);
        Save stranger = other;
        stranger.userId = u"u9"_s;
        QCOMPARE(Masonry::addedBy(stranger, people, u"u1"_s), std::nullopt);
    }

    void skeleton()
    {
        // The placeholders use the same column counts as the grid, four at 1000 and six at 2000.
        // The third height, 252, is also what mediaHeight gives a save with no size at this column
        // width.
        const auto plan = Masonry::skeleton(1000);
        QCOMPARE(plan.size(), 4);
        QCOMPARE(plan[0][0], (Masonry::SkeletonTile{266, u"sand"_s, 2}));
        QCOMPARE(plan[0][1].height, 294.0);
        QCOMPARE(plan[0][2].height, 252.0);
        QCOMPARE(Masonry::skeleton(2000).size(), 6);
        QCOMPARE(Masonry::skeletonBars(238, 1), (Masonry::SkeletonBars{1, 195, 167, 107}));
        QCOMPARE(Masonry::skeletonBars(238, 2), (Masonry::SkeletonBars{2, 195, 119, 107}));
        // Zero lines is raised to one, so a placeholder always has at least one title bar.
        QCOMPARE(Masonry::skeletonBars(238, 0).lines, 1);
    }

    void metaLine_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("line");
        QTest::newRow("ready") << u"link"_s << u"ready"_s << false << u"shop.example · $40"_s;
        // Being watched wins over the stored status: the line says the post is being read even
        // though the save is already ready.
        QTest::newRow("watched though ready") << u"link"_s << u"ready"_s << true << u"Reading the post…"_s;
        QTest::newRow("processing screenshot")
            << u"image"_s << u"processing"_s << false << u"Reading the screenshot…"_s;
        QTest::newRow("failed") << u"link"_s << u"failed"_s << false << u"Zib couldn’t read this"_s;
        // A status this code doesn't know falls back to the save's own meta line instead of an
        // error or a reading text.
        QTest::newRow("unknown status") << u"link"_s << u"archived"_s << false << u"shop.example · $40"_s;
    }
    void metaLine()
    {
        QFETCH(QString, origin);
        QFETCH(QString, status);
        QFETCH(bool, watched);
        QFETCH(QString, line);
        Save s = fixtures::save(u"s"_s);
        s.origin = origin;
        s.meta = u"shop.example · $40"_s;
        // A raw value that isn't recognised is wrapped as unknown rather than dropped, which is
        // how the "archived" row gets through to the rule.
        s.status = SaveStatus::fromRawValue(status).value_or(SaveStatus::unknown(status));
        QCOMPARE(TileRules::metaLine(s, TileRules::isReading(s, watched)), line);
    }

    void words_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("buy") << u"Buy"_s << false << u"Bought"_s;
        QTest::newRow("buy done") << u"Buy"_s << true << u"Undo bought"_s;
        QTest::newRow("inspire done") << u"Inspire"_s << true << u"Undo used it"_s;
        // An unknown intent keeps its raw name in intentName, but its toggle falls back to the
        // general word "Done".
        QTest::newRow("unknown") << u"Gift"_s << false << u"Done"_s;
    }
    void words()
    {
        QFETCH(QString, intent);
        QFETCH(bool, done);
        QFETCH(QString, toggle);
        Save s = fixtures::save(u"s"_s, std::nullopt, Intent::fromRawValue(intent).value_or(Intent::unknown(intent)));
        // Any outcome marks the save as done; there is no separate flag. The toggle then offers to
        // undo, with its word in lower case.
        if (done)
            s.outcome = u"yes"_s;
        QCOMPARE(TileRules::toggleTitle(s), toggle);
        QCOMPARE(TileRules::intentName(s), intent);
    }

    void accessibleText()
    {
        Save s = fixtures::save(u"s"_s);
        s.title = u"Linen sofa"_s;
        s.meta = u"shop.example"_s;
        QCOMPARE(TileRules::accessibleText(s, false, false, std::nullopt), u"Linen sofa, shop.example, Buy"_s);
        s.outcome = u"yes"_s;
        s.outcomeLabel = u"Got it"_s;
        s.media = u"video"_s;
        // The parts come in a fixed order: title, meta, intent, outcome label, media, then who
        // added it, by first name only. The third argument decides whether the outcome label is
        // read out.
        QCOMPARE(TileRules::accessibleText(s, false, true, Person{u"u2"_s, u"Grace Hopper"_s}),
                 u"Linen sofa, shop.example, Buy, Got it, video, added by Grace"_s);
        // On the library (outcomes hidden) a done save reads like any other.
        QCOMPARE(TileRules::accessibleText(s, false, false, std::nullopt), u"Linen sofa, shop.example, Buy, video"_s);
    }

    void menu_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hasProjects");
        QTest::addColumn<bool>("hasUrl");
        QTest::addColumn<QStringList>("titles");
        const QString open = u"Open shop.example"_s;
        QTest::newRow("mine, ready, projects")
            << true << u"ready"_s << true << true
            << QStringList{open,   u"Show Details"_s, u"—"_s, u"Bought"_s, u"Move to Project"_s, u"Copy Link"_s,
                           u"—"_s, u"Delete…"_s};
        // Two things are missing here for different reasons: the toggle because the save is still
        // being processed, and the move because this row passes no project list.
        QTest::newRow("processing: no toggle")
            << true << u"processing"_s << false << true
            << QStringList{open, u"Show Details"_s, u"—"_s, u"Copy Link"_s, u"—"_s, u"Delete…"_s};
        // Someone else's save can be marked and copied but not moved or deleted. The last divider
        // goes along with Delete, so the menu doesn't end in a divider.
        QTest::newRow("someone else's") << false << u"ready"_s << true << true
                                        << QStringList{open, u"Show Details"_s, u"—"_s, u"Bought"_s, u"Copy Link"_s};
        QTest::newRow("only a source link: no copy")
            << true << u"ready"_s << false << false
            << QStringList{u"View screenshot"_s, u"Show Details"_s, u"—"_s, u"Bought"_s, u"—"_s, u"Delete…"_s};
    }
    void menu()
    {
        QFETCH(bool, mine);
        QFETCH(QString, status);
        QFETCH(bool, hasProjects);
        QFETCH(bool, hasUrl);
        QFETCH(QStringList, titles);
        Save s = fixtures::save(u"s"_s);
        s.origin = u"link"_s;
        s.url = hasUrl ? std::optional(u"https://shop.example/sofa"_s) : std::nullopt;
        // The source link is set only when there is no url, to show that it alone doesn't bring
        // Copy Link or the "Open" title.
        if (!hasUrl)
            s.sourceUrl = u"https://shop.example/"_s;
        // Dereferenced without a check, so the rows of this test may only use statuses that
        // fromRawValue knows.
        s.status = *SaveStatus::fromRawValue(status);
        const std::optional<QList<Project>> projects
            = hasProjects ? std::optional(QList<Project>{fixtures::project(u"p1"_s, u"Trip"_s)}) : std::nullopt;
        // The fetched variable hides the helper of the same name, so the helper needs the leading
        // colons.
        QCOMPARE(::titles(TileRules::menu(s, mine, projects)), titles);
    }

    void moveSubmenu()
    {
        Save s = fixtures::save(u"s"_s, u"p1"_s);
        s.status = SaveStatus::Ready;
        // The project with the tmp- id is still pending and stands first on purpose: it must be
        // skipped without shifting the others out of order.
        QList<Project> projects{fixtures::project(u"tmp-1"_s, u"Pending"_s), fixtures::project(u"p1"_s, u"Trip"_s),
                                fixtures::project(u"p2"_s, u"Home"_s)};
        // Kept in a variable because the pointer found below points into this list and is used
        // until the submenu checks are done.
        const auto items = TileRules::menu(s, true, projects);
        const auto *move = find(items, u"Move to Project"_s);
        QVERIFY(move);
        QCOMPARE(::titles(move->children), (QStringList{u"No project"_s, u"—"_s, u"Trip"_s, u"Home"_s}));
        QVERIFY(move->children[0].enabled); // it is in a project
        QVERIFY(!move->children[2].enabled); // the one it is in
        QVERIFY(move->children[3].enabled);
        QCOMPARE(move->children[3].projectId, u"p2"_s);

        // No project: "No project" is disabled; only pending projects: nothing but it.
        s.projectId.reset();
        const auto pending = TileRules::menu(s, true, QList<Project>{fixtures::project(u"tmp-1"_s)});
        const auto *only = find(pending, u"Move to Project"_s);
        QVERIFY(only);
        QCOMPARE(::titles(only->children), (QStringList{u"No project"_s, u"—"_s}));
        QVERIFY(!only->children[0].enabled);
        // An empty project list offers no move.
        QVERIFY(!find(TileRules::menu(s, true, QList<Project>{}), u"Move to Project"_s));
    }

    // Only two known ids that differ make a save someone else's. When the current user isn't known
    // yet, or the save has no owner, it counts as mine.
    void isMine()
    {
        Save s = fixtures::save(u"s"_s);
        s.userId = u"u2"_s;
        QVERIFY(!TileRules::isMine(s, u"u1"_s));
        QVERIFY(TileRules::isMine(s, u"u2"_s));
        QVERIFY(TileRules::isMine(s, std::nullopt));
        s.userId.reset();
        QVERIFY(TileRules::isMine(s, u"u1"_s));
    }

    // Without a filter the subtitle comes from the user's stats; with one it counts the saves held
    // so far, and a plus sign says that more pages follow.
    void title_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("meLoaded");
        QTest::addColumn<bool>("meFailed");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("loading");
        QTest::newRow("all, 10 of which 3 done")
            << false << 0 << false << true << false << u"10 saves · 3 done"_s << false;
        // While the stats are missing the subtitle is a single space, not an empty string. Loading
        // is true only while they may still come; the next row has them failed, so it is false.
        QTest::newRow("me not loaded") << false << 0 << false << false << false << u" "_s << true;
        QTest::newRow("me failed") << false << 0 << false << false << true << u" "_s << false;
        QTest::newRow("filtered with more") << true << 40 << true << true << false << u"40 saves+"_s << false;
        QTest::newRow("filtered, last page") << true << 41 << false << true << false << u"41 saves"_s << false;
        QTest::newRow("filtered, loading") << true << 0 << false << true << false << u"0 saves"_s << true;
    }
    void title()
    {
        QFETCH(bool, filtered);
        QFETCH(int, held);
        QFETCH(bool, more);
        QFETCH(bool, meLoaded);
        QFETCH(bool, meFailed);
        QFETCH(QString, subtitle);
        QFETCH(bool, loading);
        SaveList list;
        list.items = fixtures::saves(u"s"_s, 1, held);
        if (more)
            list.nextCursor = u"c"_s;
        // The unfiltered rows hold no saves, so their list is in the Loading phase. The first row
        // still expects loading to be false, which shows that the list's phase counts only under a
        // filter.
        list.phase = held > 0 ? LoadPhase::Loaded : LoadPhase::Loading;
        std::optional<Me> me;
        if (meLoaded) {
            me = fixtures::me();
            me->stats.saves = 10;
            me->stats.actedOn = 3;
        }
        // The phase stays Loading even in rows where the user is present, so those rows also check
        // that stats already held are enough to stop the loading state.
        const LoadPhase mePhase = meFailed ? LoadPhase::failed(fixtures::error(0, u"NETWORK"_s)) : LoadPhase::Loading;
        const auto t = LibraryRules::title(filtered, list, me, mePhase);
        QCOMPARE(t.subtitle, subtitle);
        QCOMPARE(t.loading, loading);
    }

    // Walks one list through its phases, so the order of the assignments matters: each check
    // builds on the state left by the one before.
    void faces()
    {
        Me me = fixtures::me();
        // An unknown user doesn't get the first-run face; it needs a user who is known to have
        // fewer than three saves.
        QVERIFY(!LibraryRules::showsFirstRun(std::nullopt));
        for (qint64 n : {0, 1, 2}) {
            me.stats.saves = n;
            QVERIFY(LibraryRules::showsFirstRun(me));
        }
        me.stats.saves = 3;
        QVERIFY(!LibraryRules::showsFirstRun(me));

        SaveList list;
        QCOMPARE(LibraryRules::results(list), LibraryRules::Results::skeleton);
        list.phase = LoadPhase::failed(fixtures::error(500, u"X"_s));
        QCOMPARE(LibraryRules::results(list), LibraryRules::Results::error);
        list.phase = LoadPhase::Loaded;
        QCOMPARE(LibraryRules::results(list), LibraryRules::Results::empty);
        // Saves already held win over a failed phase: the grid stays up, and the error face is
        // only for a list with nothing to show.
        list.items = fixtures::saves(u"s"_s, 1, 2);
        list.nextCursor = u"c"_s;
        list.phase = LoadPhase::failed(fixtures::error(0, u"NETWORK"_s));
        QCOMPARE(LibraryRules::results(list), LibraryRules::Results::grid);
        QVERIFY(!LibraryRules::pageFailed(list)); // a failed refresh
        list.pageFailed = true;
        QVERIFY(LibraryRules::pageFailed(list));
        // The flag is still set here, but a refresh under way hides the page failure.
        list.phase = LoadPhase::Refreshing;
        QVERIFY(!LibraryRules::pageFailed(list));

        QVERIFY(LibraryRules::filtersSideBySide(720));
        QVERIFY(!LibraryRules::filtersSideBySide(719));
        // Only pending projects: once loaded, no project row.
        const QList<Project> pending{fixtures::project(u"tmp-a"_s), fixtures::project(u"tmp-b"_s)};
        QVERIFY(!LibraryRules::projectRowShown(pending, LoadPhase::Loaded));
        // With no project list yet, the row is shown while loading and goes away if loading fails.
        QVERIFY(LibraryRules::projectRowShown(std::nullopt, LoadPhase::Loading));
        QVERIFY(!LibraryRules::projectRowShown(std::nullopt, LoadPhase::failed(fixtures::error(0, u"NETWORK"_s))));
    }

    void emptyFilter_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("illustration");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("action");
        QTest::newRow("nothing") << false << QString() << u"noMatch"_s << u"Nothing here yet"_s
                                 << u"Try another filter."_s << QString();
        QTest::newRow("intent") << false << u"Visit"_s << u"noMatch"_s << u"No places to visit yet"_s
                                << u"Zib marks a save Visit when it’s a place you could go."_s << u"Show all"_s;
        QTest::newRow("project") << true << QString() << u"emptyProject"_s << u"Trip is empty"_s
                                 << u"Add saves from your Library, or share a post straight into it."_s
                                 << u"Add saves"_s;
        QTest::newRow("both") << true << u"Buy"_s << u"noMatch"_s << u"Nothing to buy in Trip"_s
                              << u"Trip has 4 saves, none marked Buy."_s << u"Show all of Trip"_s;
    }
    void emptyFilter()
    {
        QFETCH(bool, project);
        QFETCH(QString, intent);
        QFETCH(QString, illustration);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, action);
        Project trip = fixtures::project(u"p1"_s, u"Trip"_s);
        // The count appears in the message for a project and an intent together: "Trip has 4
        // saves, none marked Buy."
        trip.saves = 4;
        const auto box = LibraryRules::emptyFilter(project ? std::optional(trip) : std::nullopt,
                                                   intent.isEmpty() ? std::nullopt : Intent::fromRawValue(intent));
        QCOMPARE(box.illustration, illustration);
        QCOMPARE(box.title, title);
        QCOMPARE(box.message, message);
        QCOMPARE(box.actionText, action);
        // Every box expects the outline except the empty project, whose action adds saves rather
        // than widening the filter.
        QCOMPARE(box.outline, action != u"Add saves"_s);
    }

    void streakAndFirstRun()
    {
        Me me = fixtures::me();
        me.stats.streakWeeks = 0;
        // A streak of zero weeks is reported as no value, so nothing has to be shown for it; one
        // week is the first that counts.
        QCOMPARE(LibraryRules::streakWeeks(me), std::nullopt);
        me.stats.streakWeeks = 1;
        QCOMPARE(LibraryRules::streakWeeks(me), 1);
        QCOMPARE(LibraryRules::streakText(1), u"1 wk streak"_s);
        QCOMPARE(LibraryRules::streakName(4), u"4 week streak, open profile"_s);

        QCOMPARE(LibraryRules::headline(0, false), u"Zib is waiting for your first save"_s);
        QCOMPARE(LibraryRules::headline(0, true), u"Zib is ready when you are"_s);
        QCOMPARE(LibraryRules::headline(2, false), u"Good start"_s);
        QCOMPARE(
            LibraryRules::firstRunMessage(0, u"Ctrl+Shift+Space"_s),
            u"Save a link with the browser extension, or press Ctrl+Shift+Space. Zib pulls out the price, place or recipe."_s);
        // Only the ways this desktop has: no share menu.
        QCOMPARE(
            LibraryRules::firstRunMessage(2, u"Ctrl+Alt+K"_s),
            u"To save your own, press Ctrl+Alt+K, use the browser extension or Open With → Save to Lurra in your file manager, or drop a link on Zib in the tray."_s);
        // Counts down to three saves, the same number at which the first-run face goes away: 3 - 2
        // = 1. Beyond three it stays at 0, and the dots label likewise stops at 3 of 3.
        QCOMPARE(LibraryRules::countdown(2), u"1 more until your first digest"_s);
        QCOMPARE(LibraryRules::countdown(5), u"0 more until your first digest"_s);
        QCOMPARE(LibraryRules::dotsLabel(7), u"3 of 3 saves"_s);

        QCOMPARE(LibraryRules::samples().size(), 6);
        for (const QUrl &u : LibraryRules::samples())
            QCOMPARE(u.scheme(), u"https"_s);
        // The valid indexes are 0 to 5 for the six samples. Both neighbours, 6 and -1, must give
        // an empty result instead of reading outside the list.
        QVERIFY(LibraryRules::sampleAt(0));
        QVERIFY(LibraryRules::sampleAt(5));
        QVERIFY(!LibraryRules::sampleAt(6));
        QVERIFY(!LibraryRules::sampleAt(-1));
    }
};

// Runs on a QCoreApplication, so these tests need no display. Anything that needs a window or a
// GUI application can't be tested here.
QTEST_GUILESS_MAIN(TestLibraryRules)
#include "tst_app_library_rules.moc"
