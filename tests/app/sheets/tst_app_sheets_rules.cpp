// The sheets' shared rules: the pick grid's columns, the placeholder cells,
// what a pick tile shows, and the day the day picker opens on.
#include "StoreFixtures.h"

#include "app/sheets/SheetRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The text carries its own UTC offset, so "2026-01-21T10:00:00-05:00" names the same instant
// whatever zone the test machine runs in. Text that does not parse gives an invalid QDateTime
// without an error.
QDateTime at(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

} // namespace

// Qt Test pairs each slot with the `_data` slot of the same name and runs it once per row. QFETCH
// and QTEST find columns by name, so a column and its reader must agree on both name and type. The
// slots share no state and can run alone or in any order.
class TestSheetRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected values follow from cells at least 150 wide with gaps of 12: two columns need 2
    // * 150 + 12 = 312, so 311 still gives one. The cells then share what the gaps leave: 400
    // gives (400 - 12) / 2 = 194, and 672 gives (672 - 3 * 12) / 4 = 159.
    void pickColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("cellWidth");
        QTest::newRow("nothing") << 0.0 << 1 << 0.0;
        QTest::newRow("under one column") << 120.0 << 1 << 120.0;
        QTest::newRow("one column") << 150.0 << 1 << 150.0;
        QTest::newRow("just under two") << 311.0 << 1 << 311.0;
        QTest::newRow("exactly two") << 312.0 << 2 << 150.0;
        QTest::newRow("two, wider") << 400.0 << 2 << 194.0;
        QTest::newRow("new-project sheet") << 672.0 << 4 << 159.0;
        // A negative width counts as zero: still one column, and a cell of 0 rather than -5.
        QTest::newRow("negative") << -5.0 << 1 << 0.0;
    }
    void pickColumns()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(double, cellWidth);
        const auto columns = SheetRules::pickColumns(width);
        QCOMPARE(columns.count, count);
        QCOMPARE(columns.cellWidth, cellWidth);
    }

    void skeleton()
    {
        const auto cells = SheetRules::pickSkeleton();
        QStringList tones;
        for (const auto &cell : cells)
            tones.append(cell.tone);
        // Comparing the whole list fixes the number of cells at eight as well as their order.
        QCOMPARE(
            tones,
            QStringList({u"sand"_s, u"sage"_s, u"clay"_s, u"slate"_s, u"blush"_s, u"olive"_s, u"clay"_s, u"sand"_s}));
        // Cells 0, 3 and 6 have a two-line title whose last line is 76 wide; the others have one
        // line of 104.
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells[i].titleLines, i % 3 == 0 ? 2 : 1);
            QCOMPARE(cells[i].titleLastWidth, i % 3 == 0 ? 76.0 : 104.0);
        }
    }

    void swatches()
    {
        QCOMPARE(SheetRules::swatches(),
                 QStringList({u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s}));
        // The tone's key stays lower case; only the name shown is capitalised.
        QCOMPARE(SheetRules::swatchName(u"sage"_s), u"Sage"_s);
    }

    void tileFace_data()
    {
        QTest::addColumn<Save>("save");
        QTest::addColumn<std::optional<Project>>("other");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("badgeTone");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("top");

        Save link = fixtures::save(u"s1"_s);
        link.title = u"Walnut table"_s;
        // Copied after the title is set, so the two saves differ in their origin alone and the
        // "picture" row shows what that changes.
        Save picture = link;
        picture.origin = u"image"_s;
        Project trip = fixtures::project(u"p1"_s, u"Lisbon trip"_s);
        trip.tone = u"clay"_s;
        // Tones match by exact case: "Clay" is not a known tone, so its badge falls back to sage.
        Project odd = trip;
        odd.tone = u"Clay"_s;
        QTest::newRow("in no project") << link << std::optional<Project>() << QString() << QString()
                                       << u"Walnut table"_s << false;
        QTest::newRow("picture") << picture << std::optional<Project>() << QString() << QString() << u"Walnut table"_s
                                 << true;
        QTest::newRow("in another project") << link << std::optional<Project>(trip) << u"in Lisbon trip"_s << u"clay"_s
                                            << u"Walnut table, in Lisbon trip"_s << false;
        QTest::newRow("project of no tone") << link << std::optional<Project>(odd) << u"in Lisbon trip"_s << u"sage"_s
                                            << u"Walnut table, in Lisbon trip"_s << false;
    }
    void tileFace()
    {
        QFETCH(Save, save);
        QFETCH(std::optional<Project>, other);
        const QVariantMap face = SheetRules::pickTileFace(save, other);
        QTEST(face.value(u"badge"_s).toString(), "badge");
        QTEST(face.value(u"badgeTone"_s).toString(), "badgeTone");
        QTEST(face.value(u"accessibleName"_s).toString(), "name");
        QTEST(face.value(u"topAligned"_s).toBool(), "top");
        // The project's name goes into the badge and the accessible name, while the title stays
        // the save's own.
        QCOMPARE(face.value(u"title"_s).toString(), save.title);
    }

    // Wednesday 2026-01-21 in New York.
    void startingDay_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("now");
        QTest::addColumn<std::optional<QString>>("day");
        const QString wednesday = u"2026-01-21T10:00:00-05:00"_s;
        // A row's value must have exactly its column's type, so a plain string has to be wrapped
        // in the optional first.
        const auto day = [](const QString &d) { return std::optional<QString>(d); };
        QTest::newRow("none: the weekend") << std::optional<QString>() << wednesday << day(u"2026-01-24"_s);
        QTest::newRow("today") << day(u"2026-01-21"_s) << wednesday << day(u"2026-01-21"_s);
        QTest::newRow("ahead") << day(u"2026-02-03"_s) << wednesday << day(u"2026-02-03"_s);
        // A day already past counts as no day at all, so the coming Saturday is chosen.
        QTest::newRow("yesterday") << day(u"2026-01-20"_s) << wednesday << day(u"2026-01-24"_s);
        QTest::newRow("free text") << day(u"payday"_s) << wednesday << day(u"2026-01-24"_s);
        // February 30 is refused rather than carried over into March.
        QTest::newRow("impossible day") << day(u"2026-02-30"_s) << wednesday << day(u"2026-01-24"_s);
        // A day without leading zeros is accepted, and comes back in the padded form.
        QTest::newRow("loose day ahead") << day(u"2026-2-3"_s) << wednesday << day(u"2026-02-03"_s);
        // Sunday still belongs to the weekend, so the day itself is chosen and not the next
        // Saturday, January 31.
        QTest::newRow("sunday: today") << std::optional<QString>() << u"2026-01-25T10:00:00-05:00"_s
                                       << day(u"2026-01-25"_s);
        // Late evening in New York is already Thursday in UTC: the day is New York's.
        QTest::newRow("late evening") << std::optional<QString>() << u"2026-01-21T23:30:00-05:00"_s
                                      << day(u"2026-01-24"_s);
    }
    void startingDay()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, now);
        QTEST(SheetRules::startingDay(value, at(now), Calendar(QTimeZone("America/New_York"))), "day");
    }
};

// No application object is made: the rules tested here need neither a window nor an event loop.
QTEST_APPLESS_MAIN(TestSheetRules)
#include "tst_app_sheets_rules.moc"
