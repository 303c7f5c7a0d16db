// What moves in the library, stepped by hand: tiles gliding to their new
// places when saves come, go or change order (and only then), tiles of saves
// that are gone fading out, nothing moving with reduce motion or in a hidden
// window; and the placeholders' shimmer holding its clock only while shown.
#include "AppRig.h"

#include "app/library/Masonry.h"
#include "app/library/qml/MasonryGrid.h"
#include "app/library/qml/MasonryModel.h"
#include "ui/qml/Skeleton.h"
#include "design/Appearance.h"
#include "design/Spring.h"
#include "ui/qml/ShimmerClock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Saves of one height each, so that each column holds every fourth save
// (four columns at 1000 points).
QList<Save> saves(int n, int from = 1)
{
    QList<Save> out;
    for (int i = from; i < from + n; ++i) {
        Save s = fixtures::save(u"s"_s + QString::number(i));
        s.h = 180;
        out.append(s);
    }
    return out;
}

QList<Save> swapped(QList<Save> list, int a, int b)
{
    list.swapItemsAt(a, b);
    return list;
}

QList<Save> without(QList<Save> list, int at)
{
    list.removeAt(at);
    return list;
}

QList<Save> retitled(QList<Save> list, int at)
{
    list[at].title = u"Another title"_s;
    return list;
}

struct Grid
{
    AppRig rig;
    QQmlEngine engine;
    QQmlComponent delegate{&engine};
    MasonryModel model{MasonryModel::Parts{rig.model->store(), rig.router, *rig.actions, &rig.opener}};
    QQuickWindow window;
    MasonryGrid *grid = nullptr;

    explicit Grid(const QList<Save> &initial)
    {
        delegate.setData("import QtQuick\nItem { property QtObject tile }", QUrl(u"qrc:/tile.qml"_s));
        model.setSaves(initial);
        grid = new MasonryGrid(window.contentItem());
        grid->setDelegate(&delegate);
        grid->setModel(&model);
        grid->setWidth(1000);
        window.resize(1000, 800);
        window.show();
        grid->ensurePolished();
    }
    QPointF at(const QString &id) const
    {
        QQuickItem *tile = grid->tileItem(id);
        return tile ? tile->position() : QPointF(-1, -1);
    }
    QHash<QString, QPointF> positions() const
    {
        QHash<QString, QPointF> out;
        for (const Save &s : model.saves())
            out.insert(s.id, at(s.id));
        return out;
    }
    // Where the current layout puts each save.
    QHash<QString, QPointF> targets() const
    {
        QHash<QString, QPointF> out;
        const Masonry::Layout &layout = grid->currentLayout();
        for (qsizetype i = 0; i < model.saves().size(); ++i)
            out.insert(model.saves()[i].id, layout.rects[i].topLeft());
        return out;
    }
    QHash<QString, int> columns() const
    {
        QHash<QString, int> out;
        const Masonry::Layout &layout = grid->currentLayout();
        for (qsizetype i = 0; i < model.saves().size(); ++i)
            out.insert(model.saves()[i].id, layout.column[i]);
        return out;
    }
    void change(const QList<Save> &next)
    {
        model.setSaves(next);
        grid->ensurePolished();
        // The test steps the move itself.
        if (grid->moving())
            grid->moveAnimation().pause();
    }
};

// Eased progress of the grid's move at `ms`.
double eased(int ms)
{
    return Timing::cubic(0.2, 0.8, 0.2, 1.0).valueForProgress(double(ms) / MasonryGrid::moveDuration);
}

} // namespace

class TestLibraryMotion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Appearance::instance()->setReduceMotionOverride(false); }
    void cleanup() { Appearance::instance()->setReduceMotionOverride(false); }

    void tilesGlide_data()
    {
        QTest::addColumn<QList<Save>>("after");
        QTest::addColumn<bool>("moves");
        // s1 and s5 share the first column: swapped, each takes the other's place.
        QTest::newRow("two saves swap") << swapped(saves(12), 0, 4) << true;
        // Every later save moves up a place (into the next column to the left).
        QTest::newRow("the first save goes") << without(saves(12), 0) << true;
        // Four new saves on top: every other one moves a row down its column.
        QTest::newRow("a row comes first") << (saves(4, 99) + saves(12)) << true;
        // Nothing already placed moves: no animation at all.
        QTest::newRow("a page is appended") << (saves(12) + saves(40, 13)) << false;
        QTest::newRow("a title changes") << retitled(saves(12), 3) << false;
    }
    void tilesGlide()
    {
        QFETCH(QList<Save>, after);
        QFETCH(bool, moves);
        Grid g(saves(12));
        const QHash<QString, QPointF> before = g.positions();
        const QHash<QString, int> columnsBefore = g.columns();
        QCOMPARE(before, g.targets());

        g.change(after);
        QCOMPARE(g.grid->moving(), moves);
        const QHash<QString, QPointF> targets = g.targets();
        const QHash<QString, int> columns = g.columns();
        if (!moves) {
            QCOMPARE(g.positions(), targets);
            return;
        }
        // A tile that stays in its column starts where it was and arrives at
        // its new place along the curve; one that changes column (or is new)
        // is at its new place at once, where it comes in afresh.
        for (int ms : {0, 150, MasonryGrid::moveDuration}) {
            g.grid->moveAnimation().setCurrentTime(ms);
            for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
                const QString &id = it.key();
                const bool glides = before.contains(id) && columnsBefore.value(id) == columns.value(id);
                const QPointF expected = glides ? before[id] + (it.value() - before[id]) * eased(ms) : it.value();
                QVERIFY2(qFuzzyCompare(g.at(id).y() + 1, expected.y() + 1) && g.at(id).x() == expected.x(),
                         qPrintable(u"%1 at %2 ms"_s.arg(id).arg(ms)));
                QCOMPARE(g.grid->tileTarget(id), it.value());
            }
        }
        QVERIFY(!g.grid->moving());
        QCOMPARE(g.positions(), targets);
    }

    void goneTilesFadeOut()
    {
        Grid g(saves(12));
        QQuickItem *gone = g.grid->tileItem(u"s2"_s);
        QVERIFY(gone);
        const QPointF place = gone->position();
        g.change(without(saves(12), 1));
        QVERIFY(g.grid->moving());
        QVERIFY(!g.grid->tileItem(u"s2"_s));
        g.grid->moveAnimation().setCurrentTime(150);
        QVERIFY(gone->isVisible());
        QCOMPARE(gone->position(), place);
        QVERIFY(qFuzzyCompare(gone->opacity(), 1 - eased(150)));
        QCOMPARE(g.grid->tilesAlive(), 12);
        g.grid->moveAnimation().setCurrentTime(MasonryGrid::moveDuration);
        QVERIFY(!g.grid->moving());
        QCOMPARE(g.grid->tilesShown(), 11);
        QVERIFY(!gone->isVisible() || gone->opacity() == 1); // pooled, or reused for another save
    }

    void aNewChangeStartsFromWhereTilesAre()
    {
        Grid g(saves(12));
        const QPointF first = g.at(u"s1"_s);
        const QPointF second = g.at(u"s5"_s);
        g.change(swapped(saves(12), 0, 4));
        g.grid->moveAnimation().setCurrentTime(150);
        const QPointF midway = g.at(u"s1"_s);
        QVERIFY(midway != first && midway != second);
        g.change(saves(12)); // back again before the move ended
        QVERIFY(g.grid->moving());
        QCOMPARE(g.grid->moveAnimation().currentTime(), 0);
        QCOMPARE(g.at(u"s1"_s), midway);
        g.grid->moveAnimation().setCurrentTime(MasonryGrid::moveDuration);
        QCOMPARE(g.at(u"s1"_s), first);
        QCOMPARE(g.at(u"s5"_s), second);
    }

    void nothingMovesWhenItMustNot_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("reduce motion") << true << false;
        QTest::newRow("window hidden") << false << true;
    }
    void nothingMovesWhenItMustNot()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(bool, hidden);
        Grid g(saves(12));
        Appearance::instance()->setReduceMotionOverride(reduceMotion);
        if (hidden)
            g.window.hide();
        g.change(swapped(saves(12), 0, 4));
        QVERIFY(!g.grid->moving());
        QCOMPARE(g.positions(), g.targets());
        g.change(without(saves(12), 1));
        QVERIFY(!g.grid->moving());
        QVERIFY(!g.grid->tileItem(u"s2"_s));
        QCOMPARE(g.grid->tilesShown(), 11);
    }

    void shimmerRunsOnlyWhileShown()
    {
        QQuickWindow window;
        ShimmerClock *clock = ShimmerClock::instance();
        // A tile's band: the shimmer alone over its stripes.
        auto *band = new Skeleton;
        band->setFilled(false);
        band->setParentItem(window.contentItem());
        band->setSize(QSizeF(200, 100));
        QVERIFY(!band->shining()); // not shown yet
        window.show();
        QVERIFY(band->shining());
        QVERIFY(clock->running());
        band->setVisible(false);
        QVERIFY(!band->shining());
        QVERIFY(!clock->running());
        band->setVisible(true);
        QVERIFY(clock->running());
        window.hide();
        QVERIFY(!clock->running());
        window.show();
        Appearance::instance()->setReduceMotionOverride(true);
        QVERIFY(!band->shining());
        QVERIFY(!clock->running());
        Appearance::instance()->setReduceMotionOverride(false);
        QVERIFY(clock->running());
        delete band;
        QVERIFY(!clock->running());
    }
};

QTEST_MAIN(TestLibraryMotion)
#include "tst_app_library_motion.moc"
