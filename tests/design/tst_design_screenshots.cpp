// Renders every illustration scene and the mascot in its states, light and dark,
// through the QML module on a real X server, keeps the PNGs under the build tree
// (screenshots/design) and checks that the design's colours are where they belong.
#include "ScreenshotRig.h"
#include "design/Illustration.h"
#include "design/LuPainter.h"
#include "design/LurraFonts.h"

#include <QFontInfo>
#include <QPainter>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <variant>

// Each picture is made by showing a QML snippet in a window through the shared ScreenshotRig,
// grabbing it and looking for design tokens in its pixels. place builds the window, and the tests
// freeze the animation by turning `running` off and setting the time themselves. Scenes are
// checked against a table of regions, mascot states at points worked out from the design units,
// while the tone stripes are painted straight into an image without a window. The plugin has to be
// imported for the snippets' module to be found.
Q_IMPORT_QML_PLUGIN(Lurra_DesignPlugin)

namespace {

constexpr double sceneWidth = 480; // 3 points per scene unit

using ImageChecks::count;
using ImageChecks::distinctColours;
using ImageChecks::near;

// Where a scene puts a colour: a token, or both colours of a tone's stripes,
// somewhere in a region given in scene units.
struct Expectation
{
    // Compared with the scene's name as text; a row that matches no scene is never checked.
    const char *scene;
    QRectF region;
    // A LuColor must be found itself; for a Tone both stripe colours must be found, each on its
    // own.
    std::variant<LuColor, Lu::Tone> paint;
    // Only used to say in a failure message what was missing.
    const char *what;
};
// Regions are in units of a scene 160 wide and are multiplied by 3 for the picture: {24, 30, 30,
// 60} becomes the pixels from (72, 90), 90 wide and 180 high. They are generous on purpose where
// parts float or turn, so a change to a scene's layout may need its rows moved too.
const Expectation expectations[] = {
    {"noMatch", {24, 30, 30, 60}, Lu::Tone::sage, "sage card"},
    {"noMatch", {106, 26, 34, 58}, Lu::Tone::clay, "clay card"},
    {"noMatch", {48, 16, 6, 6}, Lu::Colors::ember, "tag dot"},
    {"noResults", {48, 28, 14, 14}, Lu::Colors::well, "lens"},
    {"noResults", {100, 80, 12, 12}, Lu::Colors::ink, "handle"},
    {"noResults", {62, 35, 16, 20}, Lu::Colors::secondary, "question mark"},
    {"offline", {78, 58, 14, 14}, Lu::Colors::emberDark, "plane"},
    {"offline", {100, 36, 30, 12}, Lu::Colors::secondary, "dots"},
    {"offline", {96, 30, 40, 16}, Lu::Colors::card, "cloud"},
    {"trouble", {32, 28, 56, 56}, Lu::colors(Lu::Tone::slate).b, "large gear"},
    {"trouble", {82, 20, 28, 28}, Lu::Colors::ember, "small gear"},
    {"trouble", {55, 50, 10, 10}, Lu::Colors::paper, "hub"},
    {"allSorted", {28, 26, 30, 30}, Lu::Tone::sand, "sand card"},
    {"allSorted", {52, 20, 28, 30}, Lu::Tone::sage, "sage card"},
    {"allSorted", {76, 30, 28, 26}, Lu::Tone::blush, "blush card"},
    {"allSorted", {93, 47, 22, 22}, Lu::Colors::ember, "check badge"},
    {"allSorted", {30, 80, 20, 20}, Lu::Colors::card, "box front"},
    {"emptyProject", {50, 10, 30, 34}, Lu::Tone::clay, "floating card"},
    {"emptyProject", {86, 50, 16, 7}, Lu::Colors::well, "box back"},
    {"emptyProject", {73, 4, 15, 15}, Lu::Colors::ember, "plus badge"},
    {"share", {45, 18, 42, 36}, Lu::Tone::sage, "picture"},
    {"share", {85, 31, 26, 26}, Lu::Colors::ember, "share badge"},
    {"share", {40, 60, 50, 40}, Lu::Colors::card, "card"},
};

} // namespace

// The rig lives as long as the test object: started once in initTestCase, used by one window at a
// time, and closed after each row by cleanup.
class TestScreenshots : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{QStringLiteral("design")};

    // Shows `qml` (items of Lurra.Design at their own place and size) in a
    // window of `size` on the page colour, and returns its first item.
    QQuickItem *place(const QByteArray &qml, const QSize &size, bool dark)
    {
        // The appearance is set before the window is shown, so the items are created in it and
        // rgb() resolves tokens for the same one.
        m_shots.setDark(dark);
        // On failure null is returned, which the callers check before grabbing.
        if (!m_shots.show("import QtQuick\nimport Lurra.Design\nItem {\n" + qml + "\n}", {}, size))
            return nullptr;
        // value(0) gives null instead of failing when the snippet made no item.
        return m_shots.root()->childItems().value(0);
    }

private Q_SLOTS:
    // If this fails, Qt Test skips all the other tests, so they can rely on a started rig.
    void initTestCase() { QVERIFY(m_shots.start(false)); }
    // Runs after every row, failed ones included, so no window is left over for the next.
    void cleanup() { m_shots.close(); }

    void scenes_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("dark");
        // The rows come from the list of scenes itself: a new scene is drawn and tested for
        // blankness, page and mascot even before it has rows in the table above.
        for (const auto &entry : Illustration::all()) {
            QTest::newRow(qPrintable(entry.name + QStringLiteral("-light"))) << entry.name << false;
            QTest::newRow(qPrintable(entry.name + QStringLiteral("-dark"))) << entry.name << true;
        }
    }
    void scenes()
    {
        QFETCH(QString, scene);
        QFETCH(bool, dark);
        // A fixed time with the clock off makes each run draw the same picture.
        QQuickItem *item = place(QStringLiteral("IllustrationView { scene: \"%1\"; width: %2; "
                                                "running: false; time: 0.75 }")
                                     .arg(scene)
                                     .arg(sceneWidth)
                                     .toUtf8(),
                                 QSize(480, 360), dark);
        QVERIFY(item);
        const QImage img = m_shots.grab(scene);
        // 480 wide at 4:3 gives 360, so the scene fills the window exactly.
        QCOMPARE(item->height(), 360.0);

        // Flat drawings with smooth edges give many blended shades, while an empty page has hardly
        // any.
        QVERIFY2(distinctColours(img) > 20, "the picture is blank");
        // 480 / 160 = 3 pixels per scene unit.
        const double s = sceneWidth / 160;
        auto region = [s](double x, double y, double w, double h) {
            // Rounds outwards to whole pixels, so a region never loses an edge.
            return QRectF(x * s, y * s, w * s, h * s).toAlignedRect();
        };
        auto expect = [&](const QRect &r, const LuColor &token, const char *what) {
            // Six pixels are enough, because small parts such as dots and thin strokes have few
            // pixels in their pure colour; most of their area is blended edge.
            const int n = count(img, r, m_shots.rgb(token));
            QVERIFY2(
                n >= 6,
                qPrintable(QStringLiteral("%1: %2 pixels of %3").arg(scene, QString::number(n), QLatin1String(what))));
        };

        // The page behind, and the mascot wherever the scene puts it.
        QVERIFY(near(img.pixel(2, 2), m_shots.rgb(Lu::Colors::paper)));
        // `scene` comes from Illustration::all(), so the lookup by name is expected to succeed and
        // is dereferenced directly.
        const Illustration &ill = *Illustration::byName(scene);
        for (const auto &layer : ill.layers) {
            // A scene's layers are variants and only some are the mascot. Its place is read from
            // the scene, so these checks follow when it is moved.
            if (const auto *spot = std::get_if<Illustration::ZibSpot>(&layer)) {
                expect(region(spot->x, spot->y, spot->size, spot->size), Lu::Colors::zibEmber, "mascot");
                expect(region(spot->x, spot->y, spot->size, spot->size), Lu::Colors::zibInk, "mascot eyes");
            }
        }
        for (const Expectation &e : expectations) {
            if (scene != QLatin1String(e.scene))
                continue;
            const QRect r = region(e.region.x(), e.region.y(), e.region.width(), e.region.height());
            if (const auto *tone = std::get_if<Lu::Tone>(&e.paint)) {
                // Finding just one of the two colours could mean a plain fill, so both stripes are
                // asked for.
                expect(r, Lu::colors(*tone).a, e.what);
                expect(r, Lu::colors(*tone).b, e.what);
            } else {
                expect(r, std::get<LuColor>(e.paint), e.what);
            }
        }
    }

    void mascot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("props");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("dark");
        // Each state is a few QML properties and the moment to show. The times are picked for
        // their extremes: 4.3 s is just before the eye is fully shut at 4.32, 1.3 s is the top of
        // the bob, 0.37 s the peak of the flip, and 0.794 s is 0.5 + 0.163 · 1.8.
        const struct
        {
            const char *name;
            const char *props;
            double time;
        } states[] = {
            {"awake", "", 0},
            {"asleep", "mood: Zib.Asleep", 0},
            {"gaze", "gaze: Qt.point(-1, -1)", 0},
            {"blink", "", 4.3},
            {"glow", "glow: true", 0},
            {"sparks", "sparks: true", 0.794}, // spark 1 at full size
            {"landing", "land: true", 0.08},
            {"bob", "bob: true", 1.3},
            {"flip", "flipAt: 0; flip: 1", 0.37},
        };
        for (const auto &st : states) {
            for (bool dark : {false, true}) {
                QTest::newRow(
                    qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(st.name), dark ? u"dark" : u"light")))
                    << QString::fromLatin1(st.name) << QString::fromLatin1(st.props) << st.time << dark;
            }
        }
    }
    void mascot()
    {
        QFETCH(QString, name);
        QFETCH(QString, props);
        QFETCH(double, time);
        QFETCH(bool, dark);
        // A 120-point mascot in the middle of a 400 × 400 window. `flipAt` asks
        // for the flip at that time, then the clock moves on to `time`.
        const bool flips = props.startsWith(u"flipAt");
        const QString body = flips ? QString() : props;
        QQuickItem *item
            = place(QStringLiteral("Zib { x: 140; y: 160; size: 120; running: false; time: 0; %1 }").arg(body).toUtf8(),
                    QSize(400, 400), dark);
        QVERIFY(item);
        QCOMPARE(item->width(), 120.0);
        // The flip must be asked for while the time is still 0; after the next line it would count
        // from `time` and show its first moment.
        if (flips)
            item->setProperty("flip", 1);
        item->setProperty("time", time);
        const QImage img = m_shots.grab(QStringLiteral("zib-") + name);

        const QRgb ember = m_shots.rgb(Lu::Colors::zibEmber);
        const QRgb ink = m_shots.rgb(Lu::Colors::zibInk);
        const QRgb paper = m_shots.rgb(Lu::Colors::paper);
        // The mascot's own square in window pixels. Some states draw outside it: flip above,
        // sparks to the left, glow below.
        const QRect square(140, 160, 120, 120);
        QVERIFY2(distinctColours(img) > 3, "the picture is blank");
        // The same mascot in both appearances.
        QCOMPARE(ember, Lu::Colors::zibEmber.light.toColor().rgb());

        // Design unit → window pixel.
        auto at = [&](double x, double y) { return QPoint(int(140 + x * 1.2), int(160 + y * 1.2)); };
        if (name == u"awake" || name == u"glow" || name == u"bob" || name == u"sparks") {
            // At 1.3 s the bob has lifted everything by 4 pixels, so the same points are looked up
            // 4 higher.
            const int shift = name == u"bob" ? -4 : 0;
            QVERIFY(near(img.pixel(at(50, 80) + QPoint(0, shift)), ember));
            QVERIFY(near(img.pixel(at(34.2, 46.25) + QPoint(0, shift)), ink)); // left eye
            QVERIFY(near(img.pixel(at(65.8, 46.25) + QPoint(0, shift)), ink)); // right eye
            QVERIFY(near(img.pixel(at(34.2, 36) + QPoint(0, shift)), ember)); // above the eye
        } else if (name == u"asleep" || name == u"blink") {
            QVERIFY(near(img.pixel(at(34.2, 46.25)), ink));
            // An open eye spans 39.5 to 53, so at 41 there would be ink if it weren't shut.
            QVERIFY(near(img.pixel(at(34.2, 41)), ember)); // shut: no eye above the line
        } else if (name == u"gaze") {
            // The eye's centre moves from (34.2, 46.25) to (28.2, 41.25).
            QVERIFY(near(img.pixel(at(28.2, 41.25)), ink)); // moved 6 left and 5 up
            // This point is inside the eye when it looks ahead, and must show the body once the
            // eye has moved away.
            QVERIFY(near(img.pixel(at(38, 51)), ember));
        } else if (name == u"landing") {
            // Still high above its place, faint and small.
            QCOMPARE(count(img, square.adjusted(0, 60, 0, 0), ember), 0);
        } else if (name == u"flip") {
            // At the top of the jump: 90 points above its square.
            QVERIFY(count(img, QRect(140, 70, 120, 60), ember) > 100);
            // The jump is 0.75 · 120 = 90 pixels, so the mascot's area now ends at 190 and the
            // lower half of its square, from 220 on, has to be empty.
            QCOMPARE(count(img, square.adjusted(0, 60, 0, 0), ember), 0);
        }
        if (name == u"glow") {
            // The glow tints the page below the body.
            const QRgb below = img.pixel(200, 290);
            QVERIFY(!near(below, paper, 2));
            // The tint must lean to the warm side, as the glow comes from the ember body; a plain
            // grey shadow passes too, a bluish one doesn't.
            QVERIFY(qRed(below) >= qBlue(below));
        } else if (name == u"sparks") {
            // Spark 1 sits left of the square.
            QVERIFY(count(img, QRect(120, 160, 20, 40), ember) > 0);
        } else {
            // In the other states nothing may spill this far below the mascot.
            QVERIFY(near(img.pixel(200, 300), paper));
        }
    }

    void toneStripes()
    {
        for (bool dark : {false, true}) {
            // The rig needs the appearance as well, although nothing is shown: rgb() below must
            // resolve the tones in the one that `dark` paints.
            m_shots.setDark(dark);
            // Room for six strips of 80 pixels; another tone in Lu::allTones needs a wider image.
            QImage img(480, 120, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter painter(&img);
                painter.setRenderHint(QPainter::Antialiasing);
                int at = 0;
                for (Lu::Tone tone : Lu::allTones) {
                    // Saving and restoring keeps each shift from adding to the last, since `at`
                    // already counts from the left edge.
                    painter.save();
                    painter.translate(at, 0);
                    LuPainter::drawToneStripes(painter, 80, 120, tone, dark);
                    painter.restore();
                    at += 80;
                }
            }
            // The painter has ended with the block above, so the picture is complete when it is
            // kept.
            QVERIFY(m_shots.keep(img, dark ? QStringLiteral("tonestripes-dark") : QStringLiteral("tonestripes-light")));
            int i = 0;
            for (Lu::Tone tone : Lu::allTones) {
                const QRect cell(i * 80, 0, 80, 120);
                // A cell has 80 · 120 = 9600 pixels, so each stripe colour needs just over 5 % of
                // them.
                QVERIFY(count(img, cell, m_shots.rgb(Lu::colors(tone).a)) > 500);
                QVERIFY(count(img, cell, m_shots.rgb(Lu::colors(tone).b)) > 500);
                ++i;
            }
        }
    }

    void textStyleAndShadow()
    {
        QQuickItem *item = place(R"(
            Column {
                x: 40; y: 30; spacing: 12
                LuText { objectName: "title"; style: Lu.text.title; text: "Saved for later" }
                LuText { style: Lu.text.body; text: "Everything you keep, in one place." }
                LuText { style: Lu.text.eyebrow; color: Lu.colors.secondary; text: "this week" }
                Item { width: 1; height: 30 }
                Rectangle {
                    width: 240; height: 90; radius: Lu.radius.lg; color: Lu.colors.card
                    LuShadow { anchors.fill: parent; shadow: "card"; radius: parent.radius; z: -1 }
                }
            })",
                                 QSize(400, 400), false);
        QVERIFY(item);
        const QImage img = m_shots.grab(QStringLiteral("text-and-shadow"));
        auto *title = item->findChild<QQuickItem *>(QStringLiteral("title"));
        QVERIFY(title);
        // QFontInfo tells which font is really in use, not which was asked for, so a silent
        // fallback to a system font is caught here.
        const QFontInfo info(title->property("font").value<QFont>());
        QCOMPARE(info.family(), LurraFonts::family());
        QCOMPARE(info.styleName(), QStringLiteral("Bold"));
        QCOMPARE(info.pixelSize(), 20);
        // Ink text on the page.
        QVERIFY(count(img, QRect(40, 30, 200, 25), m_shots.rgb(Lu::Colors::ink)) > 20);
        // The card's shadow darkens the page just below the card, not far away.
        auto *card = item->childItems().last();
        const QPointF bottom = card->mapToScene(QPointF(120, card->height() + 4));
        const QRgb below = img.pixel(bottom.toPoint());
        // Strictly between 200 and 255: darker than the white page, so there is a shadow, but
        // still a light one.
        QVERIFY2(qGray(below) < 255 && qGray(below) > 200, qPrintable(QString::number(qGray(below))));
        // 50 pixels below the card the shadow must have faded out completely, leaving the light
        // page's white.
        QVERIFY(near(img.pixel(card->mapToScene(QPointF(120, card->height() + 50)).toPoint()), qRgb(255, 255, 255)));
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_design_screenshots.moc"
