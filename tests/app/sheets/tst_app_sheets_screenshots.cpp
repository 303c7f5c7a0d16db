// The sheets drawn on a real X server, light and dark, on Wednesday
// 2026-01-21 in New York: the day picker with no day (the weekend chosen,
// Cancel), the date sheet of a project due on Feb 3 (Clear date), and the
// sheet controls (title, tone picker, pick tiles, their placeholder grid and
// the floating button) in a frame, the new project sheet's three steps and
// the name project sheet. The PNGs stay under the build tree
// (screenshots/sheets); the checks look for what each part puts where.
// Beside them, what a press on the add-saves sheet's scope control means.
#include "AppRig.h"
#include "ScreenshotRig.h"

#include "app/sheets/SheetRules.h"
#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/NameProjectModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "app/sheets/qml/ProjectDateModel.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)
Q_IMPORT_QML_PLUGIN(Lurra_WindowPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;
using ImageChecks::near;

namespace {

const QDateTime wednesday = QDateTime::fromString(u"2026-01-21T10:00:00-05:00"_s, Qt::ISODate);

DayPickerModel::Environment newYork()
{
    DayPickerModel::Environment env;
    env.now = [] { return wednesday; };
    env.calendar = [] { return Calendar(QTimeZone("America/New_York")); };
    env.grid = MonthGrid(QTimeZone("America/New_York"), QLocale(QLocale::English, QLocale::UnitedStates));
    return env;
}

const char *const controlsQml = R"(
import QtQuick
import Lurra.Sheets

SheetFrame {
    id: frame
    property var faces: []
    frameWidth: 560
    defaultButton: cta
    Column {
        width: frame.contentWidth
        spacing: 16
        SheetTitle { objectName: "title"; width: parent.width; text: "New project" }
        TonePicker { objectName: "tones"; tone: "clay" }
        Grid {
            objectName: "tiles"
            width: parent.width
            columns: SheetLooks.pickColumns(width)
            columnSpacing: SheetLooks.pickSpacing
            rowSpacing: SheetLooks.pickSpacing
            Repeater {
                model: frame.faces
                PickTile {
                    required property var modelData
                    required property int index
                    objectName: "tile" + index
                    width: SheetLooks.pickCellWidth(parent.width)
                    face: modelData
                    selected: index !== 1
                }
            }
        }
        PickGridSkeleton { objectName: "skeleton"; width: parent.width }
        FloatingCTA { id: cta; objectName: "cta"; width: parent.width; label: "Add 2 saves" }
    }
}
)";

} // namespace

class TestSheetScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"sheets"_s};
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<ProjectDateModel> m_sheet;
    std::unique_ptr<AddSavesModel> m_addSaves;
    std::unique_ptr<QObject> m_other;

    // The date sheet of project p1, due `due` (none: no date).
    bool showDateSheet(const std::optional<QDateTime> &due)
    {
        m_rig = std::make_unique<AppRig>();
        Project p = fixtures::project(u"p1"_s, u"Lisbon trip"_s);
        p.dueAt = due;
        m_rig->startSignedIn(fixtures::me(), {p});
        m_sheet = std::make_unique<ProjectDateModel>(
            ProjectDateModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions, newYork()}, u"p1"_s);
        return m_shots.show("import Lurra.Sheets\nProjectDateSheet {}",
                            {{u"model"_s, QVariant::fromValue(m_sheet.get())}});
    }
    QQuickItem *item(const QString &name) const { return m_shots.item(name); }
    QRect rectOf(const QString &name) const { return m_shots.rectOf(name); }
    static QRect rectOf(QQuickItem *i) { return ScreenshotRig::rectOf(i); }
    QRgb rgb(const LuColor &token) const { return m_shots.rgb(token); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init()
    {
        m_shots.useAppearance();
        QTest::failOnWarning(QRegularExpression(u".*"_s));
    }
    void cleanup()
    {
        m_shots.close();
        m_addSaves.reset();
        m_sheet.reset();
        m_other.reset();
        m_rig.reset();
    }

    void dayPicker()
    {
        QVERIFY(showDateSheet(std::nullopt));
        QCOMPARE(m_shots.root()->width(), 412.0);
        const QImage img = m_shots.grab(u"day-picker"_s);
        // The weekend chip is chosen, the pill says how far it is.
        QCOMPARE(m_sheet->picker()->chosenDay(), u"2026-01-24"_s);
        QVERIFY(item(u"quickDay0"_s)->property("selected").toBool());
        QCOMPARE(item(u"distancePill"_s)->property("text").toString(), u"in 3 days"_s);
        QVERIFY(count(img, rectOf(u"distancePill"_s), rgb(Lu::Colors::tint)) > 400);
        // The Set button is ink, full width within the 20-point padding.
        QQuickItem *set = item(u"setDay"_s);
        QCOMPARE(rectOf(set).left(), 20);
        QCOMPARE(rectOf(set).width(), 372);
        QCOMPARE(set->property("text").toString(), u"Set Sat, Jan 24"_s);
        QVERIFY(count(img, rectOf(set), rgb(Lu::Colors::ink)) > 372 * 30);
        QCOMPARE(item(u"secondButton"_s)->property("text").toString(), u"Cancel"_s);
        // Paper all round the content.
        QCOMPARE(count(img, QRect(0, 0, 412, 18), rgb(Lu::Colors::paper)), 412 * 18);
        // The calendar sits below the chips, above the buttons.
        QVERIFY(rectOf(u"monthCalendar"_s).top() > rectOf(u"quickDay0"_s).bottom());
        QVERIFY(rectOf(u"monthCalendar"_s).bottom() < rectOf(set).top());
    }

    void dateSheet()
    {
        QVERIFY(showDateSheet(QDateTime::fromString(u"2026-02-03T05:00:00Z"_s, Qt::ISODate)));
        const QImage img = m_shots.grab(u"date-sheet"_s);
        QCOMPARE(m_sheet->picker()->chosenDay(), u"2026-02-03"_s);
        QCOMPARE(item(u"setDay"_s)->property("text").toString(), u"Set Tue, Feb 3"_s);
        QCOMPARE(item(u"secondButton"_s)->property("text").toString(), u"Clear date"_s);
        QCOMPARE(item(u"distancePill"_s)->property("text").toString(), u"next week"_s);
        for (int i = 0; i < 4; ++i)
            QVERIFY(!item(u"quickDay"_s + QString::number(i))->property("selected").toBool());
        QVERIFY(count(img, rectOf(u"setDay"_s), rgb(Lu::Colors::ink)) > 372 * 30);
    }

    void controls()
    {
        Save a = fixtures::save(u"s1"_s);
        a.title = u"Linen sofa in oat with a title long enough to wrap onto a third line"_s;
        a.meta = u"shop.example · $1,200"_s;
        a.tone = u"sage"_s;
        a.label = u"IMG_2041.HEIC"_s;
        Save b = fixtures::save(u"s2"_s);
        b.title = u"Borough Market"_s;
        b.meta = u"example.org"_s;
        b.tone = u"clay"_s;
        Save c = b;
        c.title = u"Rijksmuseum night tour"_s;
        c.tone = u"slate"_s;
        Project other = fixtures::project(u"p2"_s, u"A project with a very long name indeed"_s);
        other.tone = u"blush"_s;
        const QVariantList faces{SheetRules::pickTileFace(a, std::nullopt), SheetRules::pickTileFace(b, other),
                                 SheetRules::pickTileFace(c, other)};
        QVERIFY(m_shots.show(controlsQml, {{u"faces"_s, faces}}));
        QCOMPARE(m_shots.root()->width(), 560.0);
        const QImage img = m_shots.grab(u"sheet-controls"_s);

        // The picked clay swatch wears the ink ring; the others none.
        QQuickItem *clay = item(u"swatch-clay"_s);
        QCOMPARE(clay->width(), 32.0);
        QVERIFY(count(img, rectOf(clay), rgb(Lu::Colors::ink), 40) > 40);
        QCOMPARE(count(img, rectOf(item(u"swatch-sage"_s)), rgb(Lu::Colors::ink), 10), 0);
        // Three columns of tiles 12 apart in the 512-point content.
        QCOMPARE(item(u"tile0"_s)->width(), (512 - 24) / 3.0);
        QCOMPARE(item(u"tile1"_s)->x() - item(u"tile0"_s)->x(), (512 - 24) / 3.0 + 12);
        // A picked tile has its ember border and check; the unpicked one neither.
        QVERIFY(count(img, rectOf(u"tile0"_s), rgb(Lu::Colors::ember), 40) > 300);
        QVERIFY(count(img, rectOf(u"tile1"_s), rgb(Lu::Colors::ember), 40) < 50);
        // The badge of the other project sits at the picture's bottom left,
        // inside the tile, 22 high, its name cut to fit.
        QQuickItem *badge = nullptr;
        for (QQuickItem *i : allItems(item(u"tile2"_s)))
            badge = i->objectName() == u"pickBadge"_s ? i : badge;
        QVERIFY(badge && badge->isVisible());
        QCOMPARE(badge->height(), 22.0);
        QCOMPARE(rectOf(badge).left() - rectOf(u"tile2"_s).left(), 8);
        QVERIFY(rectOf(badge).right() <= rectOf(u"tile2"_s).right() - 8);
        // The floating button is ink, 52 high.
        QCOMPARE(item(u"cta"_s)->height(), 52.0);
        QVERIFY(count(img, rectOf(u"cta"_s), rgb(Lu::Colors::ink)) > 400 * 30);
    }

    // The add-saves sheet in All, with picks from two other projects.
    void addSaves()
    {
        m_rig = std::make_unique<AppRig>();
        Project home = fixtures::project(u"p2"_s, u"Home"_s);
        home.tone = u"blush"_s;
        Project studio = fixtures::project(u"p3"_s, u"Studio"_s);
        studio.tone = u"slate"_s;
        const QStringList tones{u"sage"_s, u"clay"_s, u"slate"_s, u"blush"_s};
        const QStringList titles{
            u"Borough Market"_s,         u"Linen sofa in oat"_s,
            u"Rijksmuseum night tour"_s, u"Ceramic lamp with a paper shade, the one from the market"_s,
            u"Walnut side table"_s,      u"Tile samples"_s,
            u"Olive tree care"_s,        u"Rug ideas"_s};
        QList<Save> saves;
        for (int i = 0; i < titles.size(); ++i) {
            const std::optional<QString> in = i == 1 || i == 3 ? std::optional(u"p2"_s)
                : i == 2                                       ? std::optional(u"p3"_s)
                                                               : std::nullopt;
            Save s = fixtures::save(u"s"_s + QString::number(i), in);
            s.title = titles.at(i);
            s.tone = tones.at(i % tones.size());
            saves.append(s);
        }
        m_rig->startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Lisbon trip"_s), home, studio}, saves);
        m_addSaves = std::make_unique<AddSavesModel>(
            AddSavesModel::Parts{*m_rig->model, m_rig->router, *m_rig->toaster, m_rig->clock}, u"p1"_s);
        m_addSaves->choose(1);
        QTRY_COMPARE(m_addSaves->candidates().size(), 8);
        for (const char *id : {"s0", "s1", "s2", "s3"})
            m_addSaves->toggle(QString::fromLatin1(id));
        QVERIFY(m_shots.show("import Lurra.Sheets\nAddSavesSheet {}",
                             {{u"model"_s, QVariant::fromValue(m_addSaves.get())}}));
        QCOMPARE(m_shots.root()->width(), 760.0);
        QCOMPARE(m_shots.root()->height(), 660.0);
        const QImage img = m_shots.grab(u"add-saves"_s);
        QCOMPARE(item(u"sheetTitle"_s)->property("text").toString(), u"Add to Lisbon trip"_s);
        QCOMPARE(item(u"moveNote"_s)->property("text").toString(), u"3 saves will move from other projects"_s);
        QCOMPARE(item(u"addButton"_s)->property("label").toString(), u"Add 4 saves"_s);
        // The note sits above the button, the button 24 above the bottom.
        QVERIFY(rectOf(u"moveNote"_s).bottom() < rectOf(u"addButton"_s).top());
        QCOMPARE(rectOf(u"addButton"_s).bottom() + 1, 660 - 24);
        QCOMPARE(rectOf(u"addButton"_s).width(), 712);
        QVERIFY(count(img, rectOf(u"addButton"_s), rgb(Lu::Colors::ink)) > 600 * 30);
        QCOMPARE(count(img, QRect(0, 0, 760, 18), rgb(Lu::Colors::paper)), 760 * 18);
    }

    // A press on "Unsorted" while it is already shown is a choice too: with
    // nothing unsorted, the sheet stays there rather than moving to All.
    void pressingTheShownScopeChoosesIt()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Lisbon trip"_s)});
        m_rig->api->on(u"saves"_s, {});
        m_addSaves = std::make_unique<AddSavesModel>(
            AddSavesModel::Parts{*m_rig->model, m_rig->router, *m_rig->toaster, m_rig->clock}, u"p1"_s);
        QVERIFY(m_shots.show("import Lurra.Sheets\nAddSavesSheet {}",
                             {{u"model"_s, QVariant::fromValue(m_addSaves.get())}}));
        QQuickItem *unsorted = nullptr;
        for (QQuickItem *i : allItems(item(u"scopeControl"_s)))
            unsorted = i->property("label").toString() == u"Unsorted"_s ? i : unsorted;
        QVERIFY(unsorted);
        QCOMPARE(m_addSaves->scope(), 0);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(unsorted));
        QVERIFY(m_addSaves->chosen());
        const int loads = m_rig->api->count(u"saves"_s);
        m_rig->api->next(u"saves"_s)->answer(fixtures::page({}));
        QCoreApplication::processEvents();
        QCOMPARE(m_addSaves->scope(), 0);
        QCOMPARE(m_addSaves->emptyAction(), u"Show all saves"_s);
        // No load of All either.
        QCOMPARE(m_rig->api->count(u"saves"_s), loads);
    }

    // Step 1 with a day from the chips, step 2 with two of three picked,
    // step 3 after the create.
    void newProject()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn();
        QList<Save> saves = fixtures::saves(u"s"_s, 1, 3);
        const QStringList titles{u"Cherry tomato seeds"_s, u"Raised bed kit, cedar"_s, u"Drip irrigation set"_s};
        const QStringList tones{u"sage"_s, u"clay"_s, u"slate"_s};
        for (int i = 0; i < 3; ++i) {
            saves[i].title = titles[i];
            saves[i].meta = u"garden.example"_s;
            saves[i].tone = tones[i];
        }
        m_rig->api->always(u"saves"_s, fixtures::page(saves));
        m_rig->api->always(u"prepick"_s, QStringList{u"s1"_s, u"s2"_s});
        Project made = fixtures::project(u"p9"_s, u"Tomato garden"_s);
        made.saves = 2;
        made.tone = u"clay"_s;
        m_rig->api->always(u"createProject"_s, made);
        auto *sheet
            = new NewProjectModel({*m_rig->model, m_rig->router, *m_rig->actions, newYork()}, u"Tomato garden"_s, {});
        m_other.reset(sheet);
        QVERIFY(m_shots.show("import Lurra.Sheets\nNewProjectSheet {}", {{u"model"_s, QVariant::fromValue(sheet)}}));
        QCOMPARE(m_shots.root()->width(), 760.0);
        QCOMPARE(m_shots.root()->height(), 640.0);
        sheet->setTone(u"clay"_s);
        sheet->choose(u"In 2 weeks"_s);
        QImage img = m_shots.grab(u"new-project-name"_s);
        QCOMPARE(item(u"dateHint"_s)->property("text").toString(), u"Zib reminds you 3 days before and on the day."_s);
        QQuickItem *add = item(u"addButton"_s);
        QCOMPARE(rectOf(add).width(), 480);
        QCOMPARE(rectOf(add).bottom(), 640 - 24 - 1);
        QVERIFY(count(img, rectOf(add), rgb(Lu::Colors::ink)) > 480 * 30);
        QVERIFY(count(img, rectOf(u"nameField"_s), rgb(Lu::Colors::card)) > 400 * 30);
        // The day picker's chip shows its calendar; the picker opens beside
        // it, its arrow pointing at it, inside the window.
        QQuickItem *pick = item(u"pickChip"_s);
        QCOMPARE(pick->property("glyph").toString(), u"calendar"_s);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(pick));
        QTRY_VERIFY(item(u"dayPicker"_s) && item(u"dayPicker"_s)->hasActiveFocus());
        img = m_shots.grab(u"new-project-day"_s);
        QQuickItem *popover = item(u"dayPicker"_s)->parentItem();
        QVERIFY(QRect(0, 0, 760, 640).contains(rectOf(popover)));
        // Return sets the day shown; Escape would clear the date chosen.
        QTest::keyClick(m_shots.window(), Qt::Key_Return);
        QTRY_VERIFY(!item(u"dayPicker"_s));

        sheet->startPicking();
        QTRY_VERIFY(sheet->prepickDone());
        QTRY_VERIFY(item(u"createButton"_s));
        img = m_shots.grab(u"new-project-pick"_s);
        QCOMPARE(item(u"createButton"_s)->property("label").toString(), u"Create with 2 saves"_s);
        QCOMPARE(sheet->pickMessage(), u"2 picked."_s);
        QVERIFY(count(img, rectOf(u"createButton"_s), rgb(Lu::Colors::ink)) > 600 * 30);

        sheet->create();
        QTRY_COMPARE(sheet->step(), 3);
        QTRY_VERIFY(item(u"openButton"_s));
        img = m_shots.grab(u"new-project-summary"_s);
        QCOMPARE(item(u"summaryTitle"_s)->property("text").toString(), u"Tomato garden is ready"_s);
        QCOMPARE(item(u"cardLine"_s)->property("text").toString(), u"2 saves · Feb 4"_s);
        QVERIFY(count(img, rectOf(u"openButton"_s), rgb(Lu::Colors::ink)) > 400 * 30);
        // "Change" follows the next digest's line and its dot at once.
        const QRect line = rectOf(u"nextDigest"_s), change = rectOf(u"changeDigest"_s);
        QVERIFY(qAbs(change.left() - (line.right() + 1) - 8) <= 1);
        QCOMPARE(change.center().y(), line.center().y());
        QVERIFY(count(img, change, m_shots.paper()) < change.width() * change.height() - 20);
        QCOMPARE(item(u"shareButton"_s)->property("glyph").toString(), u"person.badge.plus"_s);
    }

    // The sheet over the main window's area below its menu bar: the day
    // picker opens beside its chip, its arrow at the chip, inside that area.
    void newProjectDayPicker()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn();
        auto *sheet
            = new NewProjectModel({*m_rig->model, m_rig->router, *m_rig->actions, newYork()}, u"Tomato garden"_s, {});
        m_other.reset(sheet);
        QVERIFY(m_shots.show("import QtQuick\nimport Lurra.Design\nimport Lurra.Sheets\n"
                             "Rectangle { id: root; required property NewProjectModel model; color: Lu.colors.ink\n"
                             "  Item { objectName: \"layer\"; y: 30; width: root.width; height: root.height - 30\n"
                             "    NewProjectSheet { anchors.centerIn: parent; model: root.model } } }\n",
                             {{u"model"_s, QVariant::fromValue(sheet)}}, QSize(1240, 800)));
        QQuickItem *pick = item(u"pickChip"_s);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, ScreenshotRig::centreOf(pick));
        QTRY_VERIFY(item(u"dayPicker"_s) && item(u"dayPicker"_s)->hasActiveFocus());
        const QImage img = m_shots.grab(u"new-project-day-popover"_s);
        QQuickItem *popover = item(u"dayPicker"_s)->parentItem();
        const QRect box = rectOf(popover), chip = rectOf(pick);
        QVERIFY(rectOf(u"layer"_s).contains(box));
        QVERIFY(!box.intersects(chip));
        // The arrow: paper between the box and the chip, at the chip's height.
        const bool right = box.left() > chip.right();
        const int x = right ? box.left() + 3 : box.right() - 3;
        QVERIFY(near(img.pixel(x, chip.center().y()), m_shots.paper(), 8));
        QVERIFY(!near(img.pixel(x, box.bottom() - 20), m_shots.paper(), 8));
        QTest::keyClick(m_shots.window(), Qt::Key_Escape);
        QTRY_VERIFY(!item(u"dayPicker"_s));
    }

    // A name as long as names go: the title wraps to two lines, the card and
    // the main button cut it, and the buttons keep their place at the foot;
    // a tone the design lacks shows as sage.
    void newProjectLongName()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn();
        const QString name = u"A garden of tomatoes, beans, herbs and a few very tall sunflowe"_s.left(60);
        m_rig->api->always(u"saves"_s, fixtures::page({}));
        m_rig->api->always(u"prepick"_s, QStringList{});
        Project made = fixtures::project(u"p9"_s, name);
        made.tone = u"teal"_s;
        m_rig->api->always(u"createProject"_s, made);
        auto *sheet = new NewProjectModel({*m_rig->model, m_rig->router, *m_rig->actions, newYork()}, name, {});
        m_other.reset(sheet);
        QVERIFY(m_shots.show("import Lurra.Sheets\nNewProjectSheet {}", {{u"model"_s, QVariant::fromValue(sheet)}}));
        sheet->startPicking();
        QTRY_VERIFY(sheet->prepickDone());
        sheet->create();
        QTRY_COMPARE(sheet->step(), 3);
        QTRY_VERIFY(item(u"openButton"_s));
        m_shots.grab(u"new-project-summary-long"_s);
        // Two lines: the name cut, " is ready" kept.
        QQuickItem *title = item(u"summaryTitle"_s);
        QCOMPARE(title->property("lineCount").toInt(), 2);
        const QString heading = title->property("text").toString();
        QVERIFY2(heading.endsWith(u"… is ready"_s), qPrintable(heading));
        QVERIFY(name.startsWith(heading.chopped(u"… is ready"_s.size())));
        QVERIFY(item(u"cardName"_s)->property("truncated").toBool());
        const QRect open = rectOf(u"openButton"_s);
        QVERIFY(QRect(0, 0, 760, 640).contains(open));
        QVERIFY(rectOf(u"backToProjects"_s).bottom() < 640);
        QVERIFY(rectOf(title).bottom() < rectOf(u"summaryCard"_s).top());
        QCOMPARE(item(u"summarySwatch"_s)->property("tone").toString(), u"sage"_s);
    }

    void nameProject()
    {
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn();
        auto *sheet = new NameProjectModel({*m_rig->model, m_rig->router, *m_rig->actions}, u"s1"_s);
        m_other.reset(sheet);
        QVERIFY(m_shots.show("import Lurra.Sheets\nNameProjectSheet {}", {{u"model"_s, QVariant::fromValue(sheet)}}));
        QCOMPARE(m_shots.root()->width(), 520.0);
        QImage img = m_shots.grab(u"name-project-empty"_s);
        QVERIFY(!item(u"createButton"_s)->isEnabled());
        sheet->setName(u"Trip"_s);
        sheet->setTone(u"slate"_s);
        img = m_shots.grab(u"name-project"_s);
        QCOMPARE(item(u"createButton"_s)->property("text").toString(), u"Create “Trip”"_s);
        QVERIFY(item(u"createButton"_s)->isEnabled());
        QVERIFY(count(img, rectOf(u"createButton"_s), rgb(Lu::Colors::ink)) > 300 * 30);
    }
};

QTEST_MAIN(TestSheetScreens)
#include "tst_app_sheets_screenshots.moc"
