// The sheets' shared rules: the pick grid's columns, the placeholder cells,
// what a pick tile shows, the day the day picker opens on, and the new- and
// name-project sheets' names, dates, request body and texts.
#include "StoreFixtures.h"

#include "api/JSONCoding.h"
#include "app/sheets/SheetRules.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QDateTime at(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

} // namespace

class TestSheetRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        QCOMPARE(
            tones,
            QStringList({u"sand"_s, u"sage"_s, u"clay"_s, u"slate"_s, u"blush"_s, u"olive"_s, u"clay"_s, u"sand"_s}));
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cells[i].titleLines, i % 3 == 0 ? 2 : 1);
            QCOMPARE(cells[i].titleLastWidth, i % 3 == 0 ? 76.0 : 104.0);
        }
    }

    void swatches()
    {
        QCOMPARE(SheetRules::swatches(),
                 QStringList({u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s}));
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
        Save picture = link;
        picture.origin = u"image"_s;
        Project trip = fixtures::project(u"p1"_s, u"Lisbon trip"_s);
        trip.tone = u"clay"_s;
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
        QCOMPARE(face.value(u"title"_s).toString(), save.title);
    }

    // Wednesday 2026-01-21 in New York.
    void startingDay_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("now");
        QTest::addColumn<std::optional<QString>>("day");
        const QString wednesday = u"2026-01-21T10:00:00-05:00"_s;
        const auto day = [](const QString &d) { return std::optional<QString>(d); };
        QTest::newRow("none: the weekend") << std::optional<QString>() << wednesday << day(u"2026-01-24"_s);
        QTest::newRow("today") << day(u"2026-01-21"_s) << wednesday << day(u"2026-01-21"_s);
        QTest::newRow("ahead") << day(u"2026-02-03"_s) << wednesday << day(u"2026-02-03"_s);
        QTest::newRow("yesterday") << day(u"2026-01-20"_s) << wednesday << day(u"2026-01-24"_s);
        QTest::newRow("free text") << day(u"payday"_s) << wednesday << day(u"2026-01-24"_s);
        QTest::newRow("impossible day") << day(u"2026-02-30"_s) << wednesday << day(u"2026-01-24"_s);
        QTest::newRow("loose day ahead") << day(u"2026-2-3"_s) << wednesday << day(u"2026-02-03"_s);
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

    // Names cut by user-perceived characters: an emoji of several code units
    // (a family, a flag, a letter with its mark) counts once.
    void nameCap_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        const QString family = u"👨‍👩‍👧"_s; // 8 code units
        const QString flag = u"🇯🇵"_s; // 4 code units
        const QString accent = u"e\u0301"_s; // 2 code units
        QTest::newRow("short") << u"Trip"_s << u"Trip"_s;
        QTest::newRow("exactly 60") << QString(60, u'a') << QString(60, u'a');
        QTest::newRow("61 cut") << QString(61, u'a') << QString(60, u'a');
        QTest::newRow("pasted 80") << QString(80, u'b') << QString(60, u'b');
        QTest::newRow("60 families kept") << family.repeated(60) << family.repeated(60);
        QTest::newRow("61 families cut whole") << family.repeated(61) << family.repeated(60);
        QTest::newRow("59 + flag kept") << QString(59, u'a') + flag << QString(59, u'a') + flag;
        QTest::newRow("60 + flag cut") << QString(60, u'a') + flag << QString(60, u'a');
        QTest::newRow("accents") << accent.repeated(62) << accent.repeated(60);
        QTest::newRow("spaces not trimmed") << u"  Trip  "_s << u"  Trip  "_s;
    }
    void nameCap()
    {
        QFETCH(QString, typed);
        QTEST(SheetRules::capName(typed), "kept");
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clean");
        QTest::addColumn<QString>("nameLabel"); // the name-project sheet's create button
        QTest::newRow("empty") << QString() << u"Garden"_s << u"Create project"_s;
        QTest::newRow("spaces and tabs") << u" \t  "_s << u"Garden"_s << u"Create project"_s;
        QTest::newRow("trimmed") << u"  Tokyo trip\t"_s << u"Tokyo trip"_s << u"Create “Tokyo trip”"_s;
        QTest::newRow("line break kept") << u"\nTrip "_s << u"\nTrip"_s << u"Create “\nTrip”"_s;
        QTest::newRow("22 shown whole") << QString(22, u'x') << QString(22, u'x')
                                        << u"Create “"_s + QString(22, u'x') + u"”"_s;
        QTest::newRow("30 cut to 22") << u"abcdefghijklmnopqrstuvwxyz1234"_s << u"abcdefghijklmnopqrstuvwxyz1234"_s
                                      << u"Create “abcdefghijklmnopqrstuv…”"_s;
        QTest::newRow("emoji cut whole") << u"🇯🇵"_s.repeated(23) << u"🇯🇵"_s.repeated(23)
                                         << u"Create “"_s + u"🇯🇵"_s.repeated(22) + u"…”"_s;
    }
    void names()
    {
        QFETCH(QString, name);
        QTEST(SheetRules::cleanName(name), "clean");
        QTEST(SheetRules::nameCreateLabel(name), "nameLabel");
    }

    // On 2026-01-20 at 10:00 local time.
    void dates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("day"); // empty: none
        QTest::newRow("2 weeks, New York") << QByteArray("America/New_York") << u"In 2 weeks"_s << u"2026-02-03"_s;
        QTest::newRow("a month, New York") << QByteArray("America/New_York") << u"In a month"_s << u"2026-02-19"_s;
        QTest::newRow("no date") << QByteArray("America/New_York") << u"No date"_s << QString();
        QTest::newRow("2 weeks, UTC") << QByteArray("UTC") << u"In 2 weeks"_s << u"2026-02-03"_s;
        QTest::newRow("unknown chip") << QByteArray("UTC") << u"Pick a date"_s << QString();
    }
    void dates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, chip);
        QFETCH(QString, day);
        const Calendar calendar{QTimeZone(zone)};
        const QDateTime now(QDate(2026, 1, 20), QTime(10, 0), QTimeZone(zone));
        const std::optional<QString> got = SheetRules::presetDay(chip, now, calendar);
        QCOMPARE(got.value_or(QString()), day);
    }

    void dateHint_data()
    {
        QTest::addColumn<QString>("day"); // empty: none
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("hint");
        const QString ten = u"2026-01-20T10:00:00-05:00"_s;
        const QString eight = u"2026-01-20T08:00:00-05:00"_s;
        QTest::newRow("no day") << QString() << true << ten << u"Add a date and Zib reminds you before it."_s;
        QTest::newRow("off") << u"2026-02-03"_s << false << ten << u"Reminders are off, so Zib won’t remind you."_s;
        QTest::newRow("far") << u"2026-02-03"_s << true << ten << u"Zib reminds you 3 days before and on the day."_s;
        QTest::newRow("tomorrow") << u"2026-01-21"_s << true << ten << u"Zib reminds you that morning."_s;
        QTest::newRow("today before 9") << u"2026-01-20"_s << true << eight << u"Zib reminds you that morning."_s;
        QTest::newRow("today after 9") << u"2026-01-20"_s << true << ten << u"That’s today, so no reminder."_s;
    }
    void dateHint()
    {
        QFETCH(QString, day);
        QFETCH(bool, remindersOn);
        QFETCH(QString, now);
        const Calendar calendar{QTimeZone("America/New_York")};
        QTEST(SheetRules::dateHint(day.isEmpty() ? std::nullopt : std::optional<QString>(day), remindersOn, at(now),
                                   calendar),
              "hint");
    }

    // The create request of the new-project sheet, as it goes on the wire.
    void requestBody_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("day"); // empty: none
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("body");
        const QByteArray york("America/New_York");
        QTest::newRow("no date, none picked") << u"Trip"_s << u"sage"_s << QString() << QStringList() << york
                                              << QByteArray(R"({"name":"Trip","tone":"sage"})");
        QTest::newRow("2 weeks in New York")
            << u"Trip"_s << u"sky"_s << u"2026-02-03"_s << QStringList{u"s2"_s, u"s1"_s} << york
            << QByteArray(R"({"name":"Trip","tone":"sky","dueAt":"2026-02-03T00:00:00-05:00","saveIds":["s1","s2"]})");
        QTest::newRow("a month in UTC") << u"Trip"_s << u"sage"_s << u"2026-02-19"_s << QStringList()
                                        << QByteArray("UTC")
                                        << QByteArray(
                                               R"({"name":"Trip","tone":"sage","dueAt":"2026-02-19T00:00:00+00:00"})");
        QTest::newRow("blank name") << u"  \t "_s << u"rose"_s << QString() << QStringList{u"s1"_s} << york
                                    << QByteArray(R"({"name":"Garden","tone":"rose","saveIds":["s1"]})");
        QTest::newRow("trimmed name") << u"  Move out "_s << u"sage"_s << QString() << QStringList() << york
                                      << QByteArray(R"({"name":"Move out","tone":"sage"})");
        QTest::newRow("day that does not parse") << u"Trip"_s << u"sage"_s << u"soon"_s << QStringList() << york
                                                 << QByteArray(R"({"name":"Trip","tone":"sage","dueAt":"soon"})");
    }
    void requestBody()
    {
        QFETCH(QString, name);
        QFETCH(QString, tone);
        QFETCH(QString, day);
        QFETCH(QStringList, picked);
        QFETCH(QByteArray, zone);
        const NewProject body
            = SheetRules::newProjectBody(name, tone, day.isEmpty() ? std::nullopt : std::optional<QString>(day),
                                         QSet<QString>(picked.begin(), picked.end()), Calendar(QTimeZone(zone)));
        QTEST(encodeJson(body), "body");
    }

    void pickTexts_data()
    {
        QTest::addColumn<bool>("prepickDone");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("initial");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("prepicked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        const QString looking = u"Let me look through your saves…"_s;
        QTest::newRow("asking") << false << 12 << false << 3 << 0 << looking << u"Create with 3 saves"_s;
        QTest::newRow("list loading") << true << 0 << true << 0 << 0 << looking << u"Create empty project"_s;
        QTest::newRow("nothing unsorted")
            << true << 0 << false << 0 << 0 << u"Nothing unsorted yet. Start it empty and I’ll suggest saves for it."_s
            << u"Create empty project"_s;
        QTest::newRow("none picked") << true << 8 << false << 0 << 4 << u"Start with a few. You can add more later."_s
                                     << u"Create empty project"_s;
        QTest::newRow("one") << true << 8 << false << 1 << 0 << u"1 picked."_s << u"Create with 1 save"_s;
        QTest::newRow("the suggestions") << true << 8 << false << 4 << 4 << u"4 picked."_s << u"Create with 4 saves"_s;
        QTest::newRow("some unpicked") << true << 8 << false << 2 << 4 << u"2 picked. I found 2 more that fit."_s
                                       << u"Create with 2 saves"_s;
        QTest::newRow("five") << true << 8 << false << 5 << 4 << u"That’s a good start."_s << u"Create with 5 saves"_s;
        QTest::newRow("five, fewer suggested")
            << true << 8 << false << 5 << 9 << u"That’s a good start."_s << u"Create with 5 saves"_s;
    }
    void pickTexts()
    {
        QFETCH(bool, prepickDone);
        QFETCH(int, items);
        QFETCH(bool, initial);
        QFETCH(int, picked);
        QFETCH(int, prepicked);
        QTEST(SheetRules::pickMessage({prepickDone, items, initial, picked, prepicked}), "message");
        QTEST(SheetRules::pickCreateLabel(picked), "label");
    }

    void summary_data()
    {
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0 << 0 << u"Empty for now. Zib picks from here for your Sunday digest."_s;
        QTest::newRow("one") << 1 << 0 << u"1 save moved in. Zib picks from here for your Sunday digest."_s;
        QTest::newRow("twelve, Wednesday")
            << 12 << 3 << u"12 saves moved in. Zib picks from here for your Wednesday digest."_s;
    }
    void summary()
    {
        QFETCH(int, saves);
        QFETCH(int, weekday);
        QTEST(SheetRules::summaryExplanation(saves, DigestSlot{weekday, 18}), "text");
    }
};

QTEST_APPLESS_MAIN(TestSheetRules)
#include "tst_app_sheets_rules.moc"
