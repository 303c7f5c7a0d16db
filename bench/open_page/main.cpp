// In the main window on an X display: a click on a project card to the first
// frame that shows the project's page, against a click on a library tile to
// the first frame that shows the save's details (median of 15 interleaved
// rounds, after one of each that loads the types). The account (300 saves,
// 12 projects of 8 saves) is answered at once by a scripted service, so the
// times are the application's own; each page or pane is closed again before
// the next click.
//
//   xvfb-run -a build/bench/open_page/open_page
#include "../common/Measure.h"
#include "../common/ReadySaves.h"
#include "AppRig.h"
#include "RunTask.h"

#include "app/entry/AppDelegate.h"
#include "app/mainwindow/qml/MainWindowFactory.h"
#include "app/signin/qml/SignInSession.h"
#include "design/LurraFonts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

Q_IMPORT_QML_PLUGIN(Lurra_MainWindowPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int saveCount = 300;
constexpr int projectCount = 12;
constexpr int perProject = 8;

QList<Save> library()
{
    QList<Save> out = bench::readySaves(saveCount);
    for (int i = 0; i < projectCount * perProject; ++i)
        out[i].projectId = u"p"_s + QString::number(i / perProject);
    return out;
}

QList<Project> projects()
{
    QList<Project> out;
    for (int i = 0; i < projectCount; ++i) {
        Project p = fixtures::project(u"p"_s + QString::number(i), u"Project number %1"_s.arg(i));
        p.saves = perProject;
        p.left = perProject;
        out.append(p);
    }
    return out;
}

// The first visible item named `name` whose whole chain is not transparent.
QQuickItem *shown(QQuickItem *item, const QString &name, double opacity = 1)
{
    if (!item->isVisible() || (opacity *= item->opacity()) <= 0)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = shown(child, name, opacity))
            return found;
    }
    return nullptr;
}

// The nanoseconds from a click at the middle of `target` to the end of the
// first frame whose scene shows an item named `name`; -1 when none comes.
double clickToFrame(QQuickWindow *window, QQuickItem *target, const QString &name)
{
    const QPoint at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    std::atomic<bool> inFrame = false;
    std::atomic<qint64> done = -1;
    QElapsedTimer clock;
    // The scene is looked at as each frame is prepared; the frame is done once swapped.
    const auto look = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] {
        if (!inFrame && shown(window->contentItem(), name))
            inFrame = true;
    });
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (inFrame && done < 0)
                done = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    QTest::mouseMove(window, at);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    clock.start();
    QTest::mouseRelease(window, Qt::LeftButton, {}, at, 30);
    (void)QTest::qWaitFor([&] { return done >= 0; }, 5000);
    QObject::disconnect(look);
    QObject::disconnect(swap);
    return double(done);
}

// Waits until an item named `name` shows and the window has drawn it.
QQuickItem *waitFor(QQuickWindow *window, const QString &name)
{
    QQuickItem *found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = shown(window->contentItem(), name)) != nullptr; }, 10000);
    if (!found) {
        std::fprintf(stderr, "open_page: no %s shown\n", qPrintable(name));
        std::exit(1);
    }
    QTest::qWait(800); // entrances over, the window idle again
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    LurraFonts::registerFonts();

    AppRig rig;
    SignInSession signIn{*rig.model};
    SignInSession::setInstance(&signIn);
    QQmlEngine engine;
    AppDelegate::Environment env;
    std::unique_ptr<AppDelegate> delegate;
    env.makeWindow = [&] { return createMainWindow(engine, *delegate); };
    env.capture = [](const std::optional<Drop> &) {};
    env.keepsRunning = [] { return true; };
    env.webDomain = u"lurra.app"_s;
    delegate
        = std::make_unique<AppDelegate>(*rig.model, rig.router, *rig.toaster, *rig.party, *rig.actions, std::move(env));

    const QList<Save> saves = library();
    const QList<Project> all = projects();
    rig.tokens->session = AppRig::session(fixtures::me().user.id);
    rig.answerRefresh(fixtures::me(), all, saves);
    // A project's page: the project and its saves.
    rig.api->on(u"project"_s, [&](const FakeStoreAPI::Call &call) {
        ProjectDetail detail;
        for (const Project &p : all) {
            if (p.id == call.args.value(0))
                detail.project = p;
        }
        for (const Save &s : saves) {
            if (s.projectId == call.args.value(0))
                detail.page.items.append(s);
        }
        return std::any(detail);
    });
    rig.api->on(u"save"_s, [&](const FakeStoreAPI::Call &call) {
        for (const Save &s : saves) {
            if (s.id == call.args.value(0))
                return std::any(s);
        }
        return std::any(saves.first());
    });
    run(delegate->launch(false));
    auto *window = qobject_cast<QQuickWindow *>(delegate->mainWindow());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "open_page: the main window did not show\n");
        return 1;
    }

    // A new account's welcome sheet, put aside as its Skip would.
    (void)QTest::qWaitFor([&] { return rig.router.sheet().has_value(); }, 3000);
    rig.router.setSheet(std::nullopt);

    auto openDetails = [&] {
        rig.router.setTab(RouterTab::library);
        QQuickItem *tile = waitFor(window, u"saveTile"_s);
        const double ns = clickToFrame(window, tile, u"saveDetails"_s);
        rig.router.setInspected({});
        QTest::qWait(400); // the pane gone
        return ns;
    };
    auto openPage = [&] {
        rig.router.setTab(RouterTab::projects);
        QQuickItem *card = waitFor(window, u"projectCard"_s);
        const double ns = clickToFrame(window, card, u"projectPageScreen"_s);
        rig.router.setProjectId({});
        QTest::qWait(400);
        return ns;
    };

    // One of each first: the types loaded, the caches warm.
    openDetails();
    openPage();
    QList<double> page, details, ratios;
    for (int round = 0; round < 15; ++round) {
        double p = 0, d = 0;
        if (round % 2) {
            d = openDetails();
            p = openPage();
        } else {
            p = openPage();
            d = openDetails();
        }
        if (p < 0 || d < 0) {
            std::fprintf(stderr, "open_page: round %d drew no %s\n", round, p < 0 ? "project page" : "details");
            return 1;
        }
        page.append(p);
        details.append(d);
        ratios.append(p / d);
    }
    std::printf("ratio click on a project card to its page's first frame, to a click on a library tile to its "
                "details' first frame: %.2f (target <= 1.5)\n",
                measure::median(page) / measure::median(details));
    std::sort(page.begin(), page.end());
    std::sort(details.begin(), details.end());
    std::printf("project page: %.1f ms (quartiles %.1f-%.1f); details: %.1f ms (quartiles %.1f-%.1f); median of the "
                "rounds' ratios: %.2f\n",
                measure::median(page) / 1e6, page[page.size() / 4] / 1e6, page[page.size() * 3 / 4] / 1e6,
                measure::median(details) / 1e6, details[details.size() / 4] / 1e6,
                details[details.size() * 3 / 4] / 1e6, measure::median(ratios));
    if (QQmlIncubationController *controller = engine.incubationController())
        (void)QTest::qWaitFor([controller] { return controller->incubatingObjectCount() == 0; }, 10000);
    delegate.reset();
    return 0;
}
