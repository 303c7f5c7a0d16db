// The library screen drawn on a real X server, light and dark: 40 saves of
// mixed kinds, the loading grid, an empty filter, the first-run face, and a
// long library whose tiles follow the window. The PNGs stay under the build
// tree (screenshots/library); the checks look for what each part puts where.
#include "AppRig.h"
#include "LoopbackServer.h"
#include "QuickItems.h"
#include "RunTask.h"
#include "ScreenshotRig.h"

#include "app/library/qml/LibraryModel.h"
#include "app/library/qml/MasonryGrid.h"
#include "app/library/qml/MasonryModel.h"
#include "design/Appearance.h"
#include "design/Lu.h"
#include "design/LurraFonts.h"
#include "ui/ImageLoader.h"
#include "ui/qml/TonePicture.h"

#include <QAccessible>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <utility>

Q_IMPORT_QML_PLUGIN(Lurra_LibraryPlugin)

using namespace Qt::StringLiterals;
using ImageChecks::count;

namespace {

// Forty saves of every kind: web links, screenshots, videos, saves being
// read or that could not be read, each intent, long and short titles.
QList<Save> mixed(int n)
{
    const QStringList tones{u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s};
    const QStringList titles{u"Linen sofa in oat"_s,
                             u"Shakshuka with feta and a long list of herbs to pick up"_s,
                             u"Borough Market"_s,
                             u"Noise-cancelling earbuds"_s,
                             u"Pan-seared steak"_s,
                             u"Rijksmuseum night tour"_s,
                             u"Screenshot of a flat in Lisbon"_s};
    QList<Save> out;
    for (int i = 0; i < n; ++i) {
        Save s = fixtures::save(u"m"_s + QString::number(i + 1));
        s.title = titles[i % titles.size()];
        s.tone = tones[i % tones.size()];
        s.intent = Intent::all()[i % 4];
        s.origin = i % 7 == 6 ? u"image"_s : u"link"_s;
        s.url = s.origin == u"image"_s ? std::nullopt : std::optional(u"https://shop.example/item/"_s + s.id);
        s.meta = i % 3 == 0 ? u"shop.example · $120"_s : u"example.org"_s;
        s.status = SaveStatus::Ready;
        if (i % 9 == 4)
            s.status = SaveStatus::Processing;
        if (i % 11 == 7)
            s.status = SaveStatus::Failed;
        if (i % 5 == 3)
            s.media = u"video"_s;
        if (i % 4 == 1)
            s.label = u"IMG_"_s + QString::number(2040 + i) + u".HEIC"_s;
        if (i % 3 == 2)
            s.image = SaveImage{u"https://pictures.invalid/"_s + s.id, 800 + 97 * (i % 5), 600 + 131 * (i % 7)};
        else
            s.h = 140 + (i * 37) % 120;
        out.append(s);
    }
    return out;
}

} // namespace

class TestLibraryScreens : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{u"library"_s};
    std::unique_ptr<AppRig> m_rig;
    std::unique_ptr<LibraryModel> m_model;

    void start(const Me &me, const QList<Save> &saves, const QList<Project> &projects = {})
    {
        cleanup();
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(me, projects, saves);
        m_model = std::make_unique<LibraryModel>(
            LibraryModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions, [](const QUrl &) {}, &m_rig->opener});
    }

    bool show(QSize size = QSize(1000, 760))
    {
        return m_shots.show("import Lurra.Library\nLibraryView {}", {{u"model"_s, QVariant::fromValue(m_model.get())}},
                            size);
    }
    QImage grab(const QString &name) { return m_shots.grab(name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_shots.start()); }
    void initTestCase_data() { ScreenshotRig::addAppearances(); }
    void init() { m_shots.useAppearance(); }

    void cleanup()
    {
        m_shots.close();
        m_model.reset();
        m_rig.reset();
    }

    void fortyMixedSaves()
    {
        Me me = fixtures::me();
        me.stats.saves = 128;
        me.stats.actedOn = 12;
        me.stats.streakWeeks = 3;
        QList<Save> saves = mixed(40);
        start(me, saves, {fixtures::project(u"p1"_s, u"Lisbon trip"_s), fixtures::project(u"p2"_s, u"New flat"_s)});
        QVERIFY(show());
        QTRY_VERIFY(m_shots.item(u"masonry"_s));
        auto *grid = qobject_cast<MasonryGrid *>(m_shots.item(u"masonry"_s));
        QCOMPARE(grid->columnCount(), 4);
        QTRY_VERIFY(grid->tilesShown() > 0);
        // On a busy machine the grid may still be making tiles: the picture
        // is taken once it has stopped.
        int shown = -1;
        QTRY_VERIFY_WITH_TIMEOUT(std::exchange(shown, grid->tilesShown()) == grid->tilesShown(), 10000);
        const QImage img = grab(u"library-grid"_s);

        // The title block reads the account's counts; the pill its streak.
        QVERIFY(m_shots.item(u"streakPill"_s));
        QAccessibleInterface *pill = QAccessible::queryAccessibleInterface(m_shots.item(u"streakPill"_s));
        QCOMPARE(pill->text(QAccessible::Name), u"3 week streak, open profile"_s);
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"streakPill"_s)), m_shots.rgb(Lu::Colors::ember), 10) > 150);
        // Tiles sit in their columns, each a button that reads its save.
        const QList<QQuickItem *> tiles = m_shots.items(u"saveTile"_s);
        QVERIFY(!tiles.isEmpty());
        for (QQuickItem *t : tiles)
            QCOMPARE(t->width(), grid->columnWidth());
        // The first save (six share its title; which of the others have
        // tiles depends on how far the grid has come).
        QAccessibleInterface *first = nullptr;
        QStringList names;
        for (QQuickItem *b : m_shots.items(u"tileButton"_s)) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
            names.append(a->text(QAccessible::Name));
            if (names.last() == u"Linen sofa in oat, shop.example · $120, Buy"_s)
                first = a;
        }
        QVERIFY2(first, qPrintable(names.join(u" | "_s)));
        QCOMPARE(first->role(), QAccessible::Button);
        // Badges are drawn on the badge colour (one wholly in the window:
        // the grid also keeps tiles ready just below it).
        QQuickItem *badge = nullptr;
        for (QQuickItem *b : m_shots.items(u"tileBadge"_s)) {
            if (!badge && img.rect().contains(m_shots.rectOf(b)))
                badge = b;
        }
        QVERIFY(badge);
        QVERIFY(count(img, m_shots.rectOf(badge), m_shots.rgb(Lu::Colors::badge), 12) > 100);

        // Opening a save rings its tile in ember.
        m_rig->router.setInspected(u"m1"_s);
        const auto ring = [this]() -> QQuickItem * {
            for (QQuickItem *b : m_shots.items(u"tileBorder"_s)) {
                if (b->property("border").value<QObject *>()
                    && qFuzzyCompare(b->property("border").value<QObject *>()->property("width").toReal(), 2.5))
                    return b;
            }
            return nullptr;
        };
        QTRY_VERIFY(ring());
        QQuickItem *border = ring();
        QImage ringed;
        QTRY_VERIFY(
            count(ringed = grab(u"library-inspected"_s), m_shots.rectOf(border), m_shots.rgb(Lu::Colors::ember), 40)
            > 200);

        // Narrow: the filters stack.
        m_shots.resize(QSize(640, 760));
        QTRY_COMPARE(grid->columnCount(), 2);
        QQuickItem *intents = m_shots.item(u"intentChips"_s);
        QVERIFY(intents->y() > 0);
        grab(u"library-narrow"_s);
    }

    void loadingAndEmptyFilter()
    {
        Me me = fixtures::me();
        me.stats.saves = 9;
        m_rig = std::make_unique<AppRig>();
        m_rig->startSignedIn(me);
        m_rig->api->on(u"saves"_s, {}); // lists wait
        m_rig->api->on(u"projects"_s, {});
        m_rig->model->store().loadProjects(true); // no answer yet: the projects load
        m_model = std::make_unique<LibraryModel>(
            LibraryModel::Parts{*m_rig->model, m_rig->router, *m_rig->actions, [](const QUrl &) {}, &m_rig->opener});
        m_model->selectIntent(u"Visit"_s);
        QVERIFY(show());
        QTRY_VERIFY(m_shots.item(u"masonrySkeleton"_s));
        QCOMPARE(QAccessible::queryAccessibleInterface(m_shots.item(u"masonrySkeleton"_s))->text(QAccessible::Name),
                 u"Loading saves"_s);
        grab(u"library-loading"_s);

        m_rig->api->next(u"saves"_s)->answer(fixtures::page({}));
        QTRY_VERIFY(m_shots.item(u"emptyFilterWithAction"_s));
        QCOMPARE(QAccessible::queryAccessibleInterface(m_shots.item(u"emptyFilterAction"_s))->text(QAccessible::Name),
                 u"Show all"_s);
        grab(u"library-empty-filter"_s);
    }

    void firstRun()
    {
        Me me = fixtures::me();
        me.stats.saves = 2;
        me.stats.actedOn = 1;
        me.stats.streakWeeks = 1;
        start(me, mixed(2));
        QVERIFY(show());
        QTRY_VERIFY(m_shots.item(u"libraryEmpty"_s));
        QTRY_COMPARE(m_shots.items(u"saveTile"_s).size(), 2);
        // Under the title, the count alone (the full screen's line adds what is done).
        QVERIFY(m_shots.shows(u"2 saves"_s));
        QVERIFY(!m_shots.shows(u"2 saves · 1 done"_s));
        QCOMPARE(QAccessible::queryAccessibleInterface(m_shots.item(u"progressDots"_s))->text(QAccessible::Name),
                 u"2 of 3 saves"_s);
        const QImage img = grab(u"library-first-run"_s);
        QVERIFY(count(img, m_shots.rectOf(m_shots.item(u"progressDots"_s)), m_shots.rgb(Lu::Colors::ember), 10) > 100);

        // A new account: nothing saved, the sample on offer.
        me.stats.saves = 0;
        start(me, {});
        QVERIFY(show());
        QTRY_VERIFY(m_shots.item(u"sampleButton"_s));
        QVERIFY(m_shots.items(u"saveTile"_s).isEmpty());
        grab(u"library-new-account"_s);
    }

    void tilesFollowTheWindow()
    {
        Me me = fixtures::me();
        me.stats.saves = 2000;
        start(me, mixed(2000));
        QVERIFY(show());
        QTRY_VERIFY(m_shots.item(u"masonry"_s));
        auto *grid = qobject_cast<MasonryGrid *>(m_shots.item(u"masonry"_s));
        QTRY_VERIFY(grid->tilesShown() > 0);
        const int visible = grid->visibleCount();
        QVERIFY(visible > 0);
        QVERIFY2(grid->tilesAlive() <= 2 * visible + 8,
                 qPrintable(u"%1 alive for %2 visible"_s.arg(grid->tilesAlive()).arg(visible)));
        // Scrolled far down, the tiles are those of the new place, reused.
        QQuickItem *scroll = m_shots.item(u"libraryScroll"_s);
        scroll->setProperty("contentY", grid->height() / 2);
        QTRY_VERIFY(grid->visibleCount() > 0);
        // Once the grid has laid them out for the new place.
        const auto allNear = [&] {
            const QList<QQuickItem *> tiles = m_shots.items(u"saveTile"_s);
            return std::all_of(tiles.begin(), tiles.end(), [scroll](QQuickItem *t) {
                const QRectF r = t->mapRectToItem(scroll, QRectF(0, 0, t->width(), t->height()));
                return r.bottom() > -scroll->height() && r.top() < 2 * scroll->height();
            });
        };
        QTRY_VERIFY(allNear());
        QVERIFY(grid->tilesAlive() <= 2 * grid->visibleCount() + 8);
        grab(u"library-scrolled"_s);
    }

    // The menu key opens a tile's menu, in the application's colours; a
    // project named like markup is listed as typed.
    void tileMenu()
    {
        const QString name = uR"(<img src="https://pictures.invalid/x.png"><b>Lisbon</b>)"_s;
        start(fixtures::me(), mixed(6), {fixtures::project(u"p1"_s, name)});
        QVERIFY(show());
        m_shots.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_shots.window()));
        QTRY_VERIFY(!m_shots.items(u"tileButton"_s).isEmpty());
        QQuickItem *button = m_shots.items(u"tileButton"_s).first();
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_shots.window(), Qt::Key_Menu);
        auto *menu = button->parentItem()->findChild<QObject *>(u"tileMenu"_s);
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // The menu's items and its submenu's outlive a run of the script
        // collector (made without an owner, they went with it).
        m_shots.engine()->collectGarbage();
        QQuickItem *overlay = m_shots.window()->contentItem();
        auto titled = [&](const QString &text) -> QQuickItem * {
            for (QQuickItem *i : allItems(overlay)) {
                if (i->isVisible() && i->inherits("QQuickMenuItem") && i->property("text").toString() == text)
                    return i;
            }
            return nullptr;
        };
        QQuickItem *move = titled(u"Move to Project"_s);
        QVERIFY(move);
        // The items take their places when the menu's list is laid out, with
        // the frame that shows the menu (late on a busy machine): a click
        // before then lands on the item at the top, which closes the menu.
        QTRY_VERIFY(move->y() > 0);
        QTest::mouseClick(m_shots.window(), Qt::LeftButton, {}, m_shots.rectOf(move).center());
        QTRY_VERIFY(titled(name));
        const QImage img = grab(u"library-tile-menu"_s);

        // The name as typed: its text is plain, as wide as its characters.
        QQuickItem *project = titled(name);
        int texts = 0;
        for (QQuickItem *i : allItems(project)) {
            if (!i->inherits("QQuickText") || i->property("text").toString() != name)
                continue;
            ++texts;
            QCOMPARE(i->property("textFormat").toInt(), 0); // Text.PlainText
        }
        QCOMPARE(texts, 1);
        // The menu on the card colour, not the platform's.
        auto *background = menu->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QVERIFY(ImageChecks::near(img.pixel(m_shots.rectOf(background).topLeft() + QPoint(3, 40)),
                                  m_shots.rgb(Lu::Colors::card), 3));
    }

    // Tab comes into the grid at its first visible tile, goes on in the
    // saves' order, and the grid scrolls to keep the focused tile in view.
    void keyboardWalksTheGrid()
    {
        Me me = fixtures::me();
        me.stats.saves = 200;
        start(me, mixed(200));
        QVERIFY(show());
        m_shots.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_shots.window()));
        QTRY_VERIFY(m_shots.item(u"masonry"_s));
        auto *grid = qobject_cast<MasonryGrid *>(m_shots.item(u"masonry"_s));
        QTRY_VERIFY(grid->tilesShown() > 0);
        QQuickItem *scroll = m_shots.item(u"libraryScroll"_s);
        // The keys on the last control before the grid (a control that takes
        // them is scrolled into view), then the page scrolled down.
        QQuickItem *before = grid->nextItemInFocusChain(false);
        QVERIFY(before && !grid->isAncestorOf(before));
        before->forceActiveFocus(Qt::TabFocusReason);
        scroll->setProperty("contentY", 1500);
        const QList<Save> &saves = grid->model()->saves();
        const QRectF seen = scroll->mapRectToItem(grid, QRectF(0, 0, scroll->width(), scroll->height()));
        const auto &rects = grid->currentLayout().rects;
        const auto first
            = std::find_if(rects.cbegin(), rects.cend(), [&](const QRectF &r) { return r.intersects(seen); });
        QVERIFY(first != rects.cend());
        QTRY_VERIFY(grid->tileItem(saves[first - rects.cbegin()].id));

        auto focusedIndex = [&]() -> qsizetype {
            QQuickItem *focus = m_shots.window()->activeFocusItem();
            if (!focus || !grid->isAncestorOf(focus))
                return -1;
            while (focus->parentItem() != grid)
                focus = focus->parentItem();
            const QString id = focus->property("tile").value<QObject *>()->property("saveId").toString();
            for (qsizetype i = 0; i < saves.size(); ++i) {
                if (saves[i].id == id)
                    return i;
            }
            return -1;
        };
        auto focusedInView = [&] {
            QQuickItem *focus = m_shots.window()->activeFocusItem();
            const QRectF r = focus->mapRectToItem(scroll, QRectF(0, 0, focus->width(), focus->height()));
            return r.top() >= 0 && r.bottom() <= scroll->height();
        };

        // From the last control before the grid.
        QTest::keyClick(m_shots.window(), Qt::Key_Tab);
        QTRY_COMPARE(focusedIndex(), first - rects.cbegin());
        QTRY_VERIFY(focusedInView());
        grab(u"library-tab-into-grid"_s);

        const double top = scroll->property("contentY").toDouble();
        for (int step = 1; step <= 16; ++step) {
            const qsizetype was = focusedIndex();
            QTest::keyClick(m_shots.window(), Qt::Key_Tab);
            QCOMPARE(focusedIndex(), was + 1);
            QTRY_VERIFY2(focusedInView(), qPrintable(u"step %1"_s.arg(step)));
        }
        QVERIFY(scroll->property("contentY").toDouble() > top);
        grab(u"library-tab-scrolled"_s);
    }

    // Every picture save in view asks for its picture at its shown size, on a
    // fresh screen and on the screen made again (as after a visit to another
    // tab); before, a tile made for a save asked at size 0, which sends nothing.
    void picturesAskedForInView()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        QList<Save> saves = mixed(12);
        for (Save &save : saves)
            save.image = SaveImage{server.origin() + u"/"_s + save.id + u".png"_s, 800, 600};
        Me me = fixtures::me();
        me.stats.saves = 12;
        start(me, saves);
        // The server answers no picture: each load ends, and the next visit asks again.
        ImageLoader loader;
        TonePicture::setLoader(&loader);
        for (int visit = 0; visit < 2; ++visit) {
            const qsizetype before = server.received().size();
            QVERIFY(show());
            QTRY_VERIFY(m_shots.item(u"masonry"_s));
            auto *grid = qobject_cast<MasonryGrid *>(m_shots.item(u"masonry"_s));
            QTRY_VERIFY(grid->tilesShown() > 0);
            // The pictures of the tiles in view, and those asked for on this visit.
            const auto inView = [&] {
                QSet<QByteArray> paths;
                const QRect view(QPoint(0, 0), m_shots.window()->size());
                for (QQuickItem *t : m_shots.items(u"saveTile"_s)) {
                    const QObject *tile = t->property("tile").value<QObject *>();
                    if (tile && view.intersects(m_shots.rectOf(t)))
                        paths.insert('/' + tile->property("saveId").toString().toUtf8() + ".png");
                }
                return paths;
            };
            const auto asked = [&] {
                QSet<QByteArray> paths;
                const QList<LoopbackServer::Request> requests = server.received();
                for (qsizetype i = before; i < requests.size(); ++i)
                    paths.insert(requests[i].target);
                return paths;
            };
            QTRY_VERIFY_WITH_TIMEOUT(!inView().isEmpty() && asked().contains(inView()), 10000);
            m_shots.close();
            QTRY_COMPARE_WITH_TIMEOUT(loader.inFlight(), 0, 30000);
        }
        TonePicture::setLoader(nullptr);
    }
};

QTEST_MAIN(TestLibraryScreens)
#include "tst_app_library_screenshots.moc"
