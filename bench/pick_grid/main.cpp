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
#include "AppRig.h"

#include "app/sheets/qml/AddSavesModel.h"
#include "app/sheets/qml/NewProjectModel.h"
#include "design/Appearance.h"
#include "design/LurraFonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <memory>

Q_IMPORT_QML_PLUGIN(Lurra_SheetsPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int count = 1000;

std::unique_ptr<QQuickItem> make(QQmlEngine &engine, QQuickWindow &window, const QByteArray &view, QObject *model)
{
    QQmlComponent component(&engine);
    component.setData("import Lurra.Sheets\n" + view, QUrl(u"qrc:/bench.qml"_s));
    std::unique_ptr<QQuickItem> root(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(model)}})));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    root->setParentItem(window.contentItem());
    return root;
}

// The tiles the grid named `grid` holds now (the rows it has made).
int tilesMade(QQuickItem *root)
{
    for (QQuickItem *item : root->findChildren<QQuickItem *>()) {
        if (item->objectName() == u"pickGrid"_s) {
            const auto *content = qvariant_cast<QQuickItem *>(item->property("contentItem"));
            return content ? int(content->childItems().size()) : 0;
        }
    }
    return 0;
}

void dispose(std::unique_ptr<QQuickItem> root)
{
    root->setParentItem(nullptr);
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The new-project sheet shown on its first step; then, timed, its picking
// step up to its first frame. Nanoseconds.
double pickingStep(QQmlEngine &engine, QQuickWindow &window, AppRig &rig)
{
    NewProjectModel model({*rig.model, rig.router, *rig.actions}, u"Garden"_s, {u"s3"_s, u"s7"_s});
    std::unique_ptr<QQuickItem> root = make(engine, window, "NewProjectSheet {}", &model);
    window.grabWindow();
    QElapsedTimer t;
    t.start();
    model.startPicking();
    window.grabWindow(); // polished, laid out and drawn
    const double ns = double(t.nsecsElapsed());
    if (model.tiles()->rowCount() != count || tilesMade(root.get()) < 8) {
        std::fprintf(stderr, "pick_grid: the step shows %d saves in %d tiles\n", model.tiles()->rowCount(),
                     tilesMade(root.get()));
        std::exit(1);
    }
    dispose(std::move(root));
    return ns;
}

// The add-saves sheet made and drawn. Nanoseconds.
double addSaves(QQmlEngine &engine, QQuickWindow &window, AppRig &rig)
{
    QElapsedTimer t;
    t.start();
    AddSavesModel model({*rig.model, rig.router, *rig.toaster, rig.clock}, u"p1"_s);
    std::unique_ptr<QQuickItem> root = make(engine, window, "AddSavesSheet {}", &model);
    window.grabWindow();
    const double ns = double(t.nsecsElapsed());
    if (model.candidates().size() != count) {
        std::fprintf(stderr, "pick_grid: the sheet shows %lld saves, not %d\n", qint64(model.candidates().size()),
                     count);
        std::exit(1);
    }
    dispose(std::move(root));
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    LurraFonts::registerFonts();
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

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(760, 660);
    window.show();
    QCoreApplication::processEvents();

    // One of each first: the types compiled, the caches warm.
    pickingStep(engine, window, rig);
    addSaves(engine, window, rig);
    QList<double> step;
    QList<double> sheet;
    QList<double> ratios;
    for (int round = 0; round < 15; ++round) {
        double a = 0, b = 0;
        if (round % 2) {
            b = addSaves(engine, window, rig);
            a = pickingStep(engine, window, rig);
        } else {
            a = pickingStep(engine, window, rig);
            b = addSaves(engine, window, rig);
        }
        step.append(a);
        sheet.append(b);
        ratios.append(a / b);
    }
    const double ratio = measure::median(step) / measure::median(sheet);
    std::printf("ratio new project's picking step over %d unsorted saves to the add-saves sheet over them, to the "
                "first frame: %.2f (target <= 1.2)\n",
                count, ratio);
    std::printf("picking step: %.2f ms; add-saves sheet: %.2f ms; median of the rounds' ratios: %.2f\n",
                measure::median(step) / 1e6, measure::median(sheet) / 1e6, measure::median(ratios));
    return 0;
}
