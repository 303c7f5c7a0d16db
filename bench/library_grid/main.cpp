// The library grid with 10,000 saves: the library screen in a window of
// 1240 × 800, scrolled from the top to the bottom a screen at a time, with
// the peak memory of the whole process and the tiles alive against those
// visible (drawn every 50 screens; after every screen the answers of the
// picture downloads the tiles start are taken in and what was let go is
// deleted, as a running window's event loop does — the pictures come from a
// loopback port where nothing listens, so every load goes through the
// network and fails at once); then one full relayout of the 10,000 tiles (placement and every
// tile's place) against a bare loop that only sums their media heights
// (median of 15 interleaved rounds).
#include "../common/Measure.h"
#include "../common/ReadySaves.h"
#include "../common/ScreenBench.h"
#include "AppRig.h"

#include "app/library/Masonry.h"
#include "app/library/qml/LibraryModel.h"
#include "app/library/qml/MasonryGrid.h"

#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Lurra_LibraryPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int saveCount = 10000;

} // namespace

int main(int argc, char **argv)
{
    bench::OffscreenApp app(argc, argv);
    const QList<Save> saves = bench::readySaves(saveCount, true);
    Me me = fixtures::me();
    me.stats.saves = saveCount;

    AppRig rig;
    rig.startSignedIn(me, {}, saves);
    LibraryModel model(LibraryModel::Parts{*rig.model, rig.router, *rig.actions, [](const QUrl &) {}, &rig.opener});

    bench::ViewWindow view(QSize(1240, 800));
    const std::unique_ptr<QQuickItem> root
        = view.make("import Lurra.Library\nLibraryView {}", &model, QSizeF(1240, 800));
    QCoreApplication::processEvents();

    MasonryGrid *grid = root->findChild<MasonryGrid *>();
    QQuickItem *scroll = bench::ViewWindow::named(root.get(), u"libraryScroll"_s);
    if (!grid || !scroll) {
        std::fprintf(stderr, "no grid on screen\n");
        return 1;
    }

    // Scroll through everything, a screen at a time, drawing each.
    int worstAlive = 0;
    int worstVisible = 1;
    double worstShare = 0;
    const double end = scroll->property("contentHeight").toDouble() - scroll->height();
    for (double y = 0; y <= end; y += scroll->height()) {
        scroll->setProperty("contentY", y);
        grid->updateTiles();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (int(y / scroll->height()) % 50 == 0)
            view.window.grabWindow(); // drawn now and then: the tiles' pictures and text exist
        const int visible = std::max(1, grid->visibleCount());
        const double share = double(grid->tilesAlive()) / visible;
        if (share > worstShare) {
            worstShare = share;
            worstAlive = grid->tilesAlive();
            worstVisible = visible;
        }
    }

    // One full relayout against a bare sum of the same heights.
    QList<double> relayout;
    QList<double> bare;
    volatile double sink = 0;
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer t;
        t.start();
        grid->relayout();
        relayout.append(double(t.nsecsElapsed()));
        t.restart();
        const double w = grid->columnWidth();
        double sum = 0;
        for (const Save &s : saves)
            sum += Masonry::mediaHeight(s, w);
        sink = sink + sum;
        bare.append(double(t.nsecsElapsed()));
    }
    const double ratio = measure::median(relayout) / measure::median(bare);

    std::printf("ratio relayout of 10000 tiles to a bare height sum: %.2f (target <= 3)\n", ratio);
    std::printf("relayout: %.2f ms; bare sum: %.2f ms\n", measure::median(relayout) / 1e6, measure::median(bare) / 1e6);
    std::printf("tiles alive: %d for %d visible, %.2f x (target <= 2)\n", worstAlive, worstVisible, worstShare);
    std::printf("peak memory: %.1f MB (target <= 150)\n", measure::peakKb() / 1024.0);
    return 0;
}
