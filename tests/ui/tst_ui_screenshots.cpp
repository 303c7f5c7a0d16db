// Renders every shared component in its states, light and dark, on a real X
// server, keeps the PNGs under the build tree (screenshots/ui) and checks
// that the design's colours are where the components put them.
#include "ImageBytes.h"
#include "LoopbackServer.h"
#include "ScreenshotRig.h"
#include "design/Appearance.h"
#include "ui/Phrases.h"
#include "ui/qml/MonthCalendarModel.h"
#include "ui/qml/SavePreviewModel.h"
#include "ui/qml/ShimmerClock.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_UIPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;
using ImageChecks::distinctColours;
using ImageChecks::near;

namespace {

using imagebytes::encode;

// Red on the left half, blue on the right (or red on top, blue below).
QImage halves(int w, int h, bool vertical = false)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0xd0, 0x40, 0x20));
    p.fillRect(vertical ? QRect(0, h / 2, w, h - h / 2) : QRect(w / 2, 0, w - w / 2, h), QColor(0x20, 0x50, 0xc0));
    return image;
}

bool reddish(QRgb p)
{
    return qRed(p) > 150 && qBlue(p) < 110;
}
bool bluish(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 110;
}

// A token drawn over a colour: its alpha blends it in.
QRgb over(const LuColor &token, bool dark, QRgb under)
{
    const RGBA c = token.resolve(dark);
    auto mix = [&](double v, int u) { return int(std::lround(v * 255 * c.a + u * (1 - c.a))); };
    return qRgb(mix(c.r, qRed(under)), mix(c.g, qGreen(under)), mix(c.b, qBlue(under)));
}

} // namespace

class ScreenshotsTest : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"ui"_s};
    LoopbackServer m_server;

    // Shows a gallery page on the page colour; `prepare` runs before it is shown.
    bool show(const QString &page, const std::function<void(QQuickItem *)> &prepare = {})
    {
        return m_shots.show(QUrl::fromLocalFile(QStringLiteral(LURRA_GALLERY "/") + page + u".qml"_s), prepare);
    }

    QImage grab(const QString &name) { return m_shots.grab(name); }
    QQuickItem *item(const QString &name) const { return m_shots.item(name, false); }
    // The button under `root` that reads `label`.
    QQuickItem *labelled(QQuickItem *root, const QString &label)
    {
        for (QQuickItem *i : allItems(root)) {
            if (i->property("label").toString() == label && i->metaObject()->indexOfSignal("clicked()") >= 0)
                return i;
        }
        qWarning() << "no button" << label;
        return nullptr;
    }
    // A point of an item (in its own coordinates) in the window's pixels.
    static QPoint at(QQuickItem *i, double x, double y) { return i->mapToScene(QPointF(x, y)).toPoint(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Still pictures: bars and rings at their values, no pulse.
        QVERIFY(m_shots.start());
        QVERIFY(m_server.listen());
        m_server.route(u"/wide.png"_s, {200, "image/png", encode(halves(400, 560), "png")});
        m_server.route(u"/tall.png"_s, {200, "image/png", encode(halves(100, 300, true), "png")});
    }

    void init() { m_shots.useAppearance(); }
    void cleanup() { m_shots.close(); }
    void initTestCase_data() { ScreenshotRig::addAppearances(); }

    void glyphsAndToneImages()
    {
        QVERIFY(show(u"Glyphs"_s, [&](QQuickItem *page) {
            page->setProperty("pictureUrl", m_server.url(u"/wide.png"_s));
            page->setProperty("tallUrl", m_server.url(u"/tall.png"_s));
        }));
        for (const char *name : {"picture", "blurred", "top", "overlay"})
            QTRY_VERIFY(item(QString::fromLatin1(name))->property("loaded").toBool());
        const QImage img = grab(u"glyphs"_s);
        QVERIFY2(distinctColours(img) > 40, "blank");
        QVERIFY(near(img.pixel(2, 2), m_shots.paper()));

        // Glyphs at 3×: the grid's top-left square, the ring's edge, the diamond's middle.
        QQuickItem *grid = item(u"grid"_s);
        QVERIFY(near(img.pixel(at(grid, 3.5, 3.5)), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(img.pixel(at(grid, 8, 8)), m_shots.paper())); // the gap between squares
        QQuickItem *ring = item(u"ring"_s);
        QVERIFY(count(img, QRect(at(ring, 0, 6), at(ring, 2, 10)), m_shots.rgb(Lu::Colors::ember), 12) > 4);
        QVERIFY(near(img.pixel(at(ring, 8, 8)), m_shots.paper()));
        QVERIFY(near(img.pixel(at(item(u"diamond"_s), 8, 8)), m_shots.rgb(Lu::Colors::emberDark)));
        // The spark overflows its 24 × 10 rectangle: ember below it.
        QQuickItem *spark = item(u"spark"_s);
        QVERIFY(count(img, m_shots.rectOf(spark).adjusted(0, 24, 0, 24), m_shots.rgb(Lu::Colors::ember)) > 10);
        // The check disc: ember with white; the play badge: badge disc with its triangle.
        QQuickItem *check = item(u"check"_s);
        QVERIFY(near(img.pixel(at(check, 6, 22)), m_shots.rgb(Lu::Colors::ember)));
        QVERIFY(count(img, m_shots.rectOf(check), qRgb(255, 255, 255)) > 20);
        QQuickItem *play = item(u"play"_s);
        QVERIFY(near(img.pixel(at(play, 4, 22)), over(Lu::Colors::badge, m_shots.dark(), m_shots.paper())));
        QVERIFY(count(img, m_shots.rectOf(play), m_shots.rgb(Lu::Colors::badgeFg)) > 20);

        // Tone images: the tone's stripes; an unknown tone is sand; the label over them.
        auto stripes = [&](const char *name, Lu::Tone tone) {
            const QRect r = m_shots.rectOf(item(QString::fromLatin1(name))).adjusted(20, 20, -20, -20);
            return count(img, r, m_shots.rgb(Lu::colors(tone).a)) > 100
                && count(img, r, m_shots.rgb(Lu::colors(tone).b)) > 100;
        };
        QVERIFY(stripes("stripes", Lu::Tone::clay));
        QVERIFY(stripes("label", Lu::Tone::sand));
        const QRect clay = m_shots.rectOf(item(u"stripes"_s)).adjusted(20, 20, -20, -20);
        QVERIFY(count(img, clay, m_shots.rgb(Lu::colors(Lu::Tone::sand).a), 1)
                < count(img, clay, m_shots.rgb(Lu::colors(Lu::Tone::clay).a), 1) / 20);
        // Clipped to the rounded rectangle: the page shows at the corner.
        QQuickItem *picture = item(u"picture"_s);
        QVERIFY(near(img.pixel(at(picture, 1, 1)), m_shots.paper()));
        QVERIFY(reddish(img.pixel(at(picture, 20, 70))));
        QVERIFY(bluish(img.pixel(at(picture, 80, 70))));
        // Blurred: the edge between the halves is a ramp, the outer edges stay full.
        QQuickItem *blurred = item(u"blurred"_s);
        const QRgb middle = img.pixel(at(blurred, 50, 70));
        QVERIFY(!reddish(middle) && !bluish(middle));
        QVERIFY(reddish(img.pixel(at(blurred, 12, 70))));
        // Aligned to the top: only the tall picture's red top shows.
        QQuickItem *top = item(u"top"_s);
        QVERIFY(reddish(img.pixel(at(top, 50, 90))));
        // The overlay lies over the picture.
        QQuickItem *overlay = item(u"overlay"_s);
        QVERIFY(count(img, QRect(at(overlay, 8, 8), QSize(28, 28)), m_shots.rgb(Lu::Colors::badgeFg)) > 5);
    }

    void captureFormAndPreview()
    {
        QVERIFY(show(u"Capture"_s, [](QQuickItem *page) {
            auto *preview
                = page->property("withSave").value<QQuickItem *>()->property("preview").value<SavePreviewModel *>();
            Save save;
            save.title = u"Linen armchair with oak legs"_s;
            save.url = u"https://www.shop.example.com/chair"_s;
            save.source.app = u"Web"_s;
            save.tone = u"olive"_s;
            preview->setSave(save);
        }));
        const QImage img = grab(u"capture"_s);
        QVERIFY2(distinctColours(img) > 40, "blank");

        // Previews: a card with its picture square of stripes (sand without a save).
        QQuickItem *empty = item(u"empty"_s);
        QVERIFY(near(img.pixel(at(empty, 200, 42)), m_shots.rgb(Lu::Colors::card)));
        const QRect square(at(empty, 14, 14), QSize(56, 56));
        QVERIFY(count(img, square, m_shots.rgb(Lu::colors(Lu::Tone::sand).a)) > 100);
        QVERIFY(count(img, QRect(at(item(u"withSave"_s), 14, 14), QSize(56, 56)),
                      m_shots.rgb(Lu::colors(Lu::Tone::olive).a))
                > 100);
        QCOMPARE(item(u"withSave"_s)->property("preview").value<SavePreviewModel *>()->source(), u"shop.example.com"_s);
        // Reading, shown so from the start: the title stands at 0.55.
        bool dim = false;
        for (QQuickItem *i : allItems(item(u"reading"_s))) {
            if (i->property("text").toString() == u"Reading the page…"_s)
                dim = qFuzzyCompare(i->opacity(), 0.55);
        }
        QVERIFY(dim);

        // The fresh form: the hint, no chip selected, no counter, no project section.
        QQuickItem *fresh = item(u"fresh"_s);
        QQuickItem *buy = labelled(fresh, u"Buy"_s);
        QVERIFY(near(img.pixel(at(buy, 5, 16)), m_shots.rgb(Lu::Colors::card)));
        bool hint = false;
        for (QQuickItem *i : allItems(fresh))
            hint |= i->property("text").toString() == u"Skip it and Zib will guess"_s && i->isVisible();
        QVERIFY(hint);
        // The filled form: the chosen intent in ink, the moment in tint, the project in ink.
        QQuickItem *filled = item(u"filled"_s);
        QVERIFY(near(img.pixel(at(labelled(filled, u"Buy"_s), 5, 16)), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(img.pixel(at(labelled(filled, u"Visit"_s), 5, 16)), m_shots.rgb(Lu::Colors::card)));
        QVERIFY(near(img.pixel(at(labelled(filled, u"Payday"_s), 5, 16)), m_shots.rgb(Lu::Colors::tint)));
        QVERIFY(near(img.pixel(at(labelled(filled, u"Lisbon in May"_s), 5, 16)), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(img.pixel(at(labelled(filled, u"No project"_s), 5, 16)), m_shots.rgb(Lu::Colors::card)));
        bool counter = false;
        for (QQuickItem *i : allItems(filled))
            counter |= i->property("text").toString() == u"14"_s && i->isVisible();
        QVERIFY2(counter, "the counter shows 80 − 66");
    }

    void calendar_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("focused");
        QTest::newRow("en_US") << u"en_US"_s << false;
        QTest::newRow("en_US, focused") << u"en_US"_s << true;
        QTest::newRow("de_DE") << u"de_DE"_s << false;
    }
    void calendar()
    {
        QFETCH(QString, locale);
        QFETCH(bool, focused);
        const QTimeZone berlin("Europe/Berlin");
        const Calendar cal(berlin);
        auto *model = new MonthCalendarModel(MonthGrid(berlin, QLocale(locale)),
                                             [cal] { return cal.at(QDate(2026, 3, 9), QTime(10, 0)); });
        QVERIFY(show(u"Calendar"_s, [&](QQuickItem *page) {
            QQuickItem *calendar = page->property("calendar").value<QQuickItem *>();
            model->setParent(calendar);
            calendar->setProperty("model", QVariant::fromValue(model));
            calendar->setProperty("earliest", cal.at(QDate(2026, 3, 5), QTime(12, 0)));
            calendar->setProperty("day", cal.at(QDate(2026, 3, 12), QTime(9, 30)));
        }));
        if (focused)
            model->select(8); // today, 9 March (March 2026 starts on a Sunday in en_US)
        const QImage img = grab(u"calendar-"_s + locale + (focused ? u"-focused"_s : QString()));
        QVERIFY2(distinctColours(img) > 20, "blank");
        QQuickItem *calendar = item(u"calendar"_s);
        QVERIFY(near(img.pixel(at(calendar, 4, 100)), m_shots.rgb(Lu::Colors::well)));

        // The cells by their accessible names.
        auto cell = [&](const QString &prefix) -> QQuickItem * {
            for (QQuickItem *i : allItems(calendar)) {
                if (i->isVisible() && i->metaObject()->indexOfSignal("clicked()") >= 0) {
                    const QVariant info = i->parentItem() ? i->parentItem()->property("info") : QVariant();
                    if (info.toMap().value(u"label"_s).toString().startsWith(prefix))
                        return i;
                }
            }
            return nullptr;
        };
        // A week from Monday in Germany, in the interface's words.
        QQuickItem *today = cell(u"Monday, March 9"_s);
        QQuickItem *chosen = cell(u"Thursday, March 12"_s);
        QQuickItem *early = cell(u"Tuesday, March 3"_s);
        QVERIFY(today && chosen && early);
        const double mid = today->width() / 2;
        if (focused) {
            // Today chosen with focus: an ember disc with the ember ring.
            QVERIFY(near(img.pixel(at(today, mid - 12, 19)), m_shots.rgb(Lu::Colors::ember)));
            QVERIFY(near(img.pixel(at(chosen, mid - 12, 19)), over(Lu::Colors::well, m_shots.dark(), m_shots.paper())));
        } else {
            // The chosen day: a tint disc; today's number in ember; early days muted.
            QVERIFY(near(img.pixel(at(chosen, mid - 12, 19)), m_shots.rgb(Lu::Colors::tint)));
            QVERIFY(count(img, QRect(at(today, mid - 10, 10), QSize(20, 18)), m_shots.rgb(Lu::Colors::ember), 40) > 5);
            QVERIFY(count(img, QRect(at(early, mid - 10, 10), QSize(20, 18)), m_shots.rgb(Lu::Colors::ink), 30) == 0);
        }
        // The previous-month chevron is muted on the earliest month.
        QCOMPARE(model->canGoBack(), false);
    }

    void cardsTitlesAndChips()
    {
        QVERIFY(show(u"Chips"_s));
        // Hover the chip row so that its chevrons show.
        QQuickItem *row = item(u"row"_s);
        QTest::mouseMove(m_shots.window(), QPoint(1, 1));
        QTest::mouseMove(m_shots.window(), at(row, 200, row->height() / 2));
        QTRY_VERIFY(row->property("edges").value<QObject *>()->property("showsForward").toBool());
        const QImage img = grab(u"chips"_s);
        QVERIFY2(distinctColours(img) > 40, "blank");

        auto fill = [&](const char *name) {
            return img.pixel(at(item(QString::fromLatin1(name)), 6, item(QString::fromLatin1(name))->height() / 2));
        };
        QVERIFY(near(fill("inkOn"), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(fill("inkOff"), m_shots.rgb(Lu::Colors::card)));
        QVERIFY(near(fill("tintOn"), m_shots.rgb(Lu::Colors::tint)));
        QVERIFY(near(fill("tintOff"), m_shots.rgb(Lu::Colors::card)));
        // Heights and paddings of the sizes.
        QCOMPARE(item(u"inkOn"_s)->height(), 36.0);
        QCOMPARE(item(u"md"_s)->height(), 40.0);
        QCOMPARE(item(u"compact"_s)->height(), 32.0);
        QCOMPARE(item(u"segments"_s)->height(), 52.0);
        QCOMPARE(item(u"compactSegments"_s)->height(), 40.0);
        // Segments: the chosen one raised in segOn, the others on the ghost track.
        QQuickItem *segments = item(u"segments"_s);
        QQuickItem *light = labelled(segments, u"Light"_s);
        QQuickItem *system = labelled(segments, u"System"_s);
        QVERIFY(near(img.pixel(at(light, 8, 18)), m_shots.rgb(Lu::Colors::segOn)));
        QVERIFY(near(img.pixel(at(system, 8, 18)), over(Lu::Colors::ghost, m_shots.dark(), m_shots.paper())));
        QCOMPARE(light->width(), system->width());
        // Filling: the cells share the given width less the padding.
        QQuickItem *fillSegments = item(u"fillSegments"_s);
        QCOMPARE(labelled(fillSegments, u"Saves"_s)->width(), (500.0 - 16) / 2);
        // The chip row: at the start, no leading fade and no back chevron; the trailing edge fades.
        QObject *edges = row->property("edges").value<QObject *>();
        QVERIFY(!edges->property("leadingFade").toBool());
        QVERIFY(edges->property("trailingFade").toBool());
        QVERIFY(!edges->property("showsBack").toBool());
        QVERIFY(count(img, m_shots.rectOf(row).adjusted(int(row->width()) - 40, 0, 0, 0), m_shots.rgb(Lu::Colors::card))
                > 20);
        // The card on its shadow; the dashed outline's dashes and gaps.
        QQuickItem *card = item(u"card"_s);
        QVERIFY(near(img.pixel(at(card, 8, card->height() / 2)), m_shots.rgb(Lu::Colors::card)));
        QQuickItem *dashed = item(u"dashed"_s);
        const QRgb dash = over(Lu::Colors::dash, m_shots.dark(), m_shots.paper());
        int on = 0, off = 0;
        for (int x = 30; x < 170; ++x) {
            const QRgb p = img.pixel(at(dashed, x, 0.75));
            on += near(p, dash, 12) ? 1 : 0;
            off += near(p, m_shots.paper(), 3) ? 1 : 0;
        }
        QVERIFY2(on > 40 && off > 30, qPrintable(u"%1 dashed, %2 gaps"_s.arg(on).arg(off)));
    }

    void chipRows()
    {
        QVERIFY(show(u"ChipRows"_s));
        QQuickItem *middle = item(u"middle"_s);
        QObject *edges = middle->property("edges").value<QObject *>();
        // Scroll the third row by a chevron's step.
        QMetaObject::invokeMethod(middle, "step", Q_ARG(QVariant, 1));
        QTRY_VERIFY(edges->property("leadingFade").toBool());
        const QImage img = grab(u"chiprows"_s);
        QVERIFY2(distinctColours(img) > 20, "blank");
        // A row that fits: no fades, the chips' edges at full colour.
        QObject *fits = item(u"fits"_s)->property("edges").value<QObject *>();
        QVERIFY(!fits->property("leadingFade").toBool() && !fits->property("trailingFade").toBool());
        // The trailing fade: the chips' ink and card fade towards the page at the right edge.
        auto fadedAt = [&](QQuickItem *row, double x) {
            // How far the pixels of a band of the row are from the page colour.
            int far = 0;
            for (int y = 4; y < int(row->height()) - 4; ++y) {
                const QRgb p = img.pixel(at(row, x, y));
                far = std::max(far, std::abs(qGray(p) - qGray(m_shots.paper())));
            }
            return far;
        };
        QQuickItem *start = item(u"start"_s);
        QVERIFY2(fadedAt(start, 20) > 80, "the first chip at full colour");
        QVERIFY2(fadedAt(start, start->width() - 2) < 12, "faded out at the trailing edge");
        QVERIFY2(fadedAt(middle, 2) < 12, "faded out at the leading edge");

        // The ordinary vertical wheel turns a row sideways: down moves on,
        // up comes back.
        QObject *startEdges = start->property("edges").value<QObject *>();
        auto turn = [&](QQuickItem *row, int angle) {
            const QPointF pos = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
            QWheelEvent wheel(pos, m_shots.window()->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(m_shots.window(), &wheel);
        };
        QCOMPARE(startEdges->property("offset").toDouble(), 0.0);
        turn(start, -120);
        QCOMPARE(startEdges->property("offset").toDouble(), 60.0);
        QVERIFY(startEdges->property("leadingFade").toBool());
        turn(start, 240);
        QCOMPARE(startEdges->property("offset").toDouble(), 0.0);
    }

    // Every control shows the focus ring when the keyboard gives it focus,
    // and none when a click does.
    void focusRing()
    {
        QVERIFY(show(u"Popups"_s));
        const QRgb ember = m_shots.rgb(Lu::Colors::ember);
        // Whether the ring is drawn in the few points left of `left` (in
        // `control`'s coordinates), half way down.
        auto ringed = [&](const QImage &img, QQuickItem *control, double left) {
            for (double x = left - 4; x <= left; x += 1) {
                if (near(img.pixel(at(control, x, control->height() / 2)), ember, 12))
                    return true;
            }
            return false;
        };
        for (const char *name : {"focusButton", "focusCircle", "focusChip"}) {
            QQuickItem *control = item(QString::fromLatin1(name));
            QVERIFY2(!ringed(grab(u"focus-none"_s), control, 0), name);
            control->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY2(ringed(grab(u"focus-"_s + QString::fromLatin1(name)), control, 0), name);
        }
        // The switch rings its track.
        QQuickItem *toggle = item(u"focusToggle"_s);
        toggle->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(ringed(grab(u"focus-toggle"_s), toggle, toggle->width() - 52));

        // A click focuses the button without the ring.
        QQuickItem *button = item(u"focusButton"_s);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, at(button, 10, 10));
        QTRY_VERIFY(button->hasActiveFocus());
        QVERIFY(!ringed(grab(u"focus-clicked"_s), button, 0));
    }

    // Menus and tooltips in the application's colours, light and dark, their
    // texts plain: a name that looks like markup shows as typed.
    void menusAndTips()
    {
        QVERIFY(show(u"Popups"_s));
        auto *menu = m_shots.root()->property("menu").value<QObject *>();
        auto *submenu = m_shots.root()->property("submenu").value<QObject *>();
        auto *tip = m_shots.root()->property("tip").value<QObject *>();
        menu->setProperty("x", 20);
        menu->setProperty("y", 100);
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        // The submenu opens from its item under the pointer.
        QQuickItem *opener = nullptr;
        QQuickItem *markup = nullptr;
        for (QQuickItem *i : allItems(m_shots.window()->contentItem())) {
            if (i->property("subMenu").value<QObject *>() == submenu)
                opener = i;
            if (i->objectName() == u"markup"_s)
                markup = i;
        }
        QVERIFY(opener && markup);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, at(opener, 20, opener->height() / 2));
        QTRY_VERIFY(submenu->property("opened").toBool());
        tip->setProperty("visible", true);
        QTRY_VERIFY(tip->property("opened").toBool());
        const QImage img = grab(u"popups"_s);

        // Each on the card colour (inside its hairline), never the platform's.
        for (QObject *popup : {menu, submenu, tip}) {
            auto *background = popup->property("background").value<QQuickItem *>();
            QVERIFY(background);
            const QRgb fill = img.pixel(at(background, 3, background->height() / 2));
            QVERIFY2(near(fill, m_shots.rgb(Lu::Colors::card), 3), qPrintable(QColor(fill).name()));
        }
        // Texts as typed: every text of the menus and the tip is plain.
        int texts = 0;
        for (QQuickItem *i : allItems(m_shots.window()->contentItem())) {
            const QString text = i->property("text").toString();
            if (!i->inherits("QQuickText") || !(text.contains(u'<')))
                continue;
            ++texts;
            QVERIFY2(i->property("textFormat").toInt() == 0 /* Text.PlainText */, qPrintable(text));
        }
        QCOMPARE(texts, 3); // the item, the submenu's title and the tip
        QCOMPARE(markup->property("text").toString(), uR"(<b>Lisbon</b> <img src="x.png">)"_s);
    }

    void buttonsProgressAvatars()
    {
        QVERIFY(show(u"Buttons"_s));
        const QImage img = grab(u"buttons"_s);
        QVERIFY2(distinctColours(img) > 40, "blank");

        auto colourAt = [&](const char *name, double x, double y) {
            return img.pixel(at(item(QString::fromLatin1(name)), x, y));
        };
        QVERIFY(near(colourAt("circleLight", 6, 20), m_shots.rgb(Lu::Colors::card)));
        QVERIFY(near(colourAt("circleDark", 6, 20), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(colourAt("pill", 10, 22), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(colourAt("pillOutline", 10, 22), m_shots.paper()));
        QVERIFY(near(colourAt("primary", 6, 22), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(colourAt("ember", 6, 22), m_shots.rgb(Lu::Colors::ember)));
        QVERIFY(near(colourAt("secondary", 6, 22), m_shots.rgb(Lu::Colors::card)));
        QVERIFY(near(colourAt("ghost", 6, 22), m_shots.paper()));
        // Disabled: the ink fill at 40 %.
        const RGBA ink = Lu::Colors::ink.resolve(m_shots.dark());
        const QRgb faded = over(LuColor{RGBA{ink.r, ink.g, ink.b, 0.4}, RGBA{ink.r, ink.g, ink.b, 0.4}}, m_shots.dark(),
                                m_shots.paper());
        QVERIFY(near(colourAt("disabled", 6, 22), faded, 4));
        QCOMPARE(item(u"pill"_s)->height(), 44.0);
        // The switch: an ember track when on; toggleOff when off.
        QQuickItem *on = item(u"toggleOn"_s);
        QVERIFY(near(colourAt("toggleOn", on->width() - 48, on->height() / 2), m_shots.rgb(Lu::Colors::ember)));
        QVERIFY(near(colourAt("toggleOff", on->width() - 8, on->height() / 2),
                     over(Lu::Colors::toggleOff, m_shots.dark(), m_shots.paper())));
        // Progress: 40 % ember then the track; a stored 1.7 fills it all.
        QQuickItem *bar = item(u"bar"_s);
        QVERIFY(near(colourAt("bar", bar->width() * 0.3, 3), m_shots.rgb(Lu::Colors::ember)));
        QVERIFY(near(colourAt("bar", bar->width() * 0.6, 3), over(Lu::Colors::track, m_shots.dark(), m_shots.paper())));
        QVERIFY(near(colourAt("barFull", bar->width() - 4, 3), m_shots.rgb(Lu::Colors::ember)));
        // Rings: 3 of 4 runs clockwise from the top to the left, leaving the
        // top-left quarter; no total has no ember; 5 of 4 is whole.
        QVERIFY(near(colourAt("ring", 32, 4.5), m_shots.rgb(Lu::Colors::ember), 10));
        QVERIFY(near(colourAt("ring", 4.5, 32), m_shots.rgb(Lu::Colors::ember), 10));
        QVERIFY(!near(colourAt("ring", 18, 9), m_shots.rgb(Lu::Colors::ember), 40));
        QCOMPARE(count(img, m_shots.rectOf(item(u"ringEmpty"_s)), m_shots.rgb(Lu::Colors::ember), 30), 0);
        QVERIFY(near(colourAt("ringOver", 18, 9.5), m_shots.rgb(Lu::Colors::ember), 30));
        // Avatars: mine in avatarBg; another in its tone; with a ring.
        QVERIFY(near(colourAt("avatarMe", 6, 21), m_shots.rgb(Lu::Colors::avatarBg)));
        const Lu::Tone tone = Lu::allTones[std::size_t(Phrases::avatarToneIndex(u"u2"_s))];
        QVERIFY(near(colourAt("avatar", 6, 21), m_shots.rgb(Lu::colors(tone).b)));
        QVERIFY(near(colourAt("avatarRing", 1, 21), m_shots.rgb(Lu::Colors::ember)));
        // The stack: three avatars and "+2"; with max 0 only "+2".
        QQuickItem *stack = item(u"stack"_s);
        QCOMPARE(stack->width(), 4 * 32.0 - 3 * 10);
        QCOMPARE(item(u"stackNone"_s)->width(), 32.0);
        // Skeletons: the ghost fill (no band with reduce motion); a placeholder
        // line is as tall as a line of real text.
        QVERIFY(near(colourAt("skeleton", 80, 45), over(Lu::Colors::ghost, m_shots.dark(), m_shots.paper())));
        QQuickItem *lines = item(u"skeletonText"_s);
        QCOMPARE(lines->height(), 3 * item(u"realText"_s)->height());
        // Ink pills: filled 36 high in ink, the outline 32 high in the line
        // colour around the page colour.
        QQuickItem *inkPill = item(u"inkPill"_s);
        QQuickItem *inkOutline = item(u"inkPillOutline"_s);
        QCOMPARE(inkPill->height(), 36.0);
        QCOMPARE(inkOutline->height(), 32.0);
        QVERIFY(near(colourAt("inkPill", 10, 18), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(colourAt("inkPillOutline", 10, 16), m_shots.paper()));
        QVERIFY(near(colourAt("inkPillOutline", inkOutline->width() / 2, 0.2),
                     over(Lu::Colors::line, m_shots.dark(), m_shots.paper()), 24));
        // Mosaics: each tile in its tone's base or stripe colour; a list with
        // no tones draws sage; the ghost the placeholder fill; the corner is
        // cut round.
        auto toneAt = [&](const char *name, double x, double y, Lu::Tone tone) {
            const QRgb p = colourAt(name, x, y);
            return near(p, m_shots.rgb(Lu::colors(tone).a), 24) || near(p, m_shots.rgb(Lu::colors(tone).b), 24);
        };
        QVERIFY(toneAt("mosaic", 10, 32, Lu::Tone::clay));
        QVERIFY(toneAt("mosaic", 50, 14, Lu::Tone::sand));
        QVERIFY(toneAt("mosaic", 50, 50, Lu::Tone::slate));
        QVERIFY(toneAt("mosaicOne", 50, 50, Lu::Tone::blush));
        QVERIFY(toneAt("mosaicNone", 10, 32, Lu::Tone::sage));
        QVERIFY(toneAt("mosaicNone", 50, 50, Lu::Tone::sage));
        QVERIFY(near(colourAt("mosaicGhost", 10, 32), over(Lu::Colors::ghost, m_shots.dark(), m_shots.paper())));
        QVERIFY(near(colourAt("mosaic", 0.5, 0.5), m_shots.paper()));
    }

    void shimmer()
    {
        // With motion, the band at a known moment: from x = 60 to 360 of the window.
        Appearance::instance()->setReduceMotionOverride(false);
        ShimmerClock::instance()->setTimeSource([] { return (360.0 / 2100) * 1.8; });
        QVERIFY(show(u"Buttons"_s));
        QQuickItem *skeleton = item(u"skeleton"_s);
        QTRY_VERIFY(skeleton->property("shining").toBool());
        const QImage img = grab(u"shimmer"_s);
        ShimmerClock::instance()->setTimeSource({});
        Appearance::instance()->setReduceMotionOverride(true);
        const QRgb ghost = over(Lu::Colors::ghost, m_shots.dark(), m_shots.paper());
        const int y = at(skeleton, 0, 45).y();
        // Before the band, the ghost fill; inside it, lighter.
        QVERIFY(near(img.pixel(30, y), ghost, 2));
        // At x = 170 the band is 110 / 150 of the way to its middle: card at 0.55 × that.
        const RGBA card = Lu::Colors::card.resolve(m_shots.dark());
        const double alpha = 0.55 * 110 / 150;
        const LuColor shine{RGBA{card.r, card.g, card.b, alpha}, RGBA{card.r, card.g, card.b, alpha}};
        const QRgb lit = img.pixel(170, y);
        QVERIFY2(near(lit, over(shine, m_shots.dark(), ghost), 3), qPrintable(QColor(lit).name()));
        if (!m_shots.dark())
            QVERIFY(qGray(lit) > qGray(ghost) + 2);
    }

    void controls()
    {
        QVERIFY(show(u"Controls"_s));
        const QImage img = grab(u"controls"_s);
        QVERIFY2(distinctColours(img) > 20, "blank");
        auto fill = [&](const char *name) { return img.pixel(at(item(QString::fromLatin1(name)), 5, 16)); };
        QVERIFY(near(fill("standardOn"), m_shots.rgb(Lu::Colors::ink)));
        QVERIFY(near(fill("standardOff"), m_shots.rgb(Lu::Colors::card)));
        QVERIFY(near(fill("whenOn"), m_shots.rgb(Lu::Colors::tint)));
        QVERIFY(near(fill("whenOff"), m_shots.rgb(Lu::Colors::card)));
        for (const char *name : {"standardOn", "standardOff", "whenOn", "whenOff"})
            QCOMPARE(item(QString::fromLatin1(name))->height(), 32.0);
        // A chip keeps its size when its selection changes.
        QQuickItem *chip = item(u"standardOff"_s);
        const QSizeF before = chip->size();
        chip->setProperty("selected", true);
        QCOMPARE(chip->size(), before);
        // The flow wraps its chips into rows 8 apart.
        QQuickItem *flow = item(u"flow"_s);
        QList<double> tops;
        for (QQuickItem *c : flow->childItems()) {
            if (c->isVisible() && !tops.contains(c->y()))
                tops << c->y();
        }
        QVERIFY(tops.size() >= 2);
        QCOMPARE(tops[1], 32.0 + 8);
        QCOMPARE(QSizeF(item(u"whole"_s)->implicitWidth(), item(u"whole"_s)->implicitHeight()), QSizeF(121, 31));
    }
};

QTEST_MAIN(ScreenshotsTest)
#include "tst_ui_screenshots.moc"
