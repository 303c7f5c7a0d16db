// The new-project sheet's picking step over 1,000 unsorted saves: from
// pressing "Add saves" on its first step to the first frame of the step
// drawn, against the add-saves sheet over the same 1,000 saves made and drawn
// (median of 15 interleaved rounds, each sheet made anew; the list already
// held by the store, as it is once loaded). Both grids make tiles only for
// the rows in view; the step reads each tile's pick from its own row.
//
//   build/bench/pick_grid/pick_grid
#include "../common/Measure.h"
#include "../common/ReadySaves.h"
#include "../common/ScreenBench.h"
#include "AppRig.h"

#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "design/Appearance.h"

#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int count = 1000;

// The tiles the grid holds now (the rows it has made).
int tilesMade(const QQuickItem *root)
{
    const QQuickItem *grid = bench::ViewWindow::named(root, u"pickGrid"_s);
    const auto *content = grid ? qvariant_cast<QQuickItem *>(grid->property("contentItem")) : nullptr;
    return content ? int(content->childItems().size()) : 0;
}

// The new-project sheet shown on its first step; then, timed, its picking
// step up to its first frame. Nanoseconds.
double pickingStep(bench::ViewWindow &view, AppRig &rig)
{
    NewProjectModel model({*rig.model, rig.router, *rig.actions}, u"Garden"_s, {u"s3"_s, u"s7"_s});
    std::unique_ptr<QQuickItem> root = view.make("import Lurra.Sheets\nNewProjectSheet {}", &model);
    view.window.grabWindow();
    QElapsedTimer t;
    t.start();
    model.startPicking();
    view.window.grabWindow(); // polished, laid out and drawn
    const double ns = double(t.nsecsElapsed());
    if (model.tiles()->rowCount() != count || tilesMade(root.get()) < 8) {
        std::fprintf(stderr, "pick_grid: the step shows %d saves in %d tiles\n", model.tiles()->rowCount(),
                     tilesMade(root.get()));
        std::exit(1);
    }
    bench::ViewWindow::dispose(std::move(root));
    return ns;
}

// The add-saves sheet made and drawn. Nanoseconds.
double addSaves(bench::ViewWindow &view, AppRig &rig)
{
    QElapsedTimer t;
    t.start();
    AddSavesModel model({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
    std::unique_ptr<QQuickItem> root = view.make("import Lurra.Sheets\nAddSavesSheet {}", &model);
    view.window.grabWindow();
    const double ns = double(t.nsecsElapsed());
    if (model.candidates().size() != count) {
        std::fprintf(stderr, "pick_grid: the sheet shows %lld saves, not %d\n", qint64(model.candidates().size()),
                     count);
        std::exit(1);
    }
    bench::ViewWindow::dispose(std::move(root));
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    bench::OffscreenApp app(argc, argv);
    // Each sheet whole on its first frame: the step's cross-fade lands at once.
    Appearance::instance()->setReduceMotionOverride(true);

    // 1,000 saves in no project; loading them again answers at once.
    AppRig rig;
    const QList<Save> saves = bench::readySaves(count);
    rig.startSignedIn(fixtures::me(), {fixtures::project(u"p1"_s, u"Lisbon trip"_s)}, saves);
    rig.api->always(u"saves"_s, fixtures::page(saves));
    rig.api->always(u"prepick"_s, QStringList{u"s3"_s, u"s9"_s});
    {
        AddSavesModel loader({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
        QCoreApplication::processEvents();
    }

    bench::ViewWindow view(QSize(760, 660));

    // One of each first: the types compiled, the caches warm.
    pickingStep(view, rig);
    addSaves(view, rig);
    const measure::Paired rounds = measure::inTurns(
        15, [&] { return pickingStep(view, rig); }, [&] { return addSaves(view, rig); });
    const double ratio = rounds.ratio();
    std::printf("ratio new project's picking step over %d unsorted saves to the add-saves sheet over them, to the "
                "first frame: %.2f (target <= 1.2)\n",
                count, ratio);
    std::printf("picking step: %.2f ms; add-saves sheet: %.2f ms; median of the rounds' ratios: %.2f\n",
                measure::median(rounds.first) / 1e6, measure::median(rounds.second) / 1e6,
                measure::median(rounds.ratios));
    return 0;
}
