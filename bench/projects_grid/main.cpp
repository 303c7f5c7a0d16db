// The projects screen with 500 projects: the time to build the screen and
// draw its first frame in a 1240 × 800 window, against the library screen
// built and drawn with 500 saves in the same window (median of 15
// interleaved rounds, each screen made anew and thrown away); the peak
// memory of the process once the projects screen was built, drawn and
// scrolled to its end (before any library screen), and at the end.
#include "../common/Measure.h"
#include "../common/ReadySaves.h"
#include "../common/ScreenBench.h"
#include "AppRig.h"

#include "app/library/qml/LibraryModel.h"
#include "app/projects/qml/ProjectsModel.h"

#include <QElapsedTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Lurra_ProjectsPlugin)
Q_IMPORT_QML_PLUGIN(Lurra_LibraryPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int count = 500;

QList<Project> projects()
{
    const QStringList tones = bench::tones();
    QList<Project> out;
    for (int i = 0; i < count; ++i) {
        Project p = fixtures::project(u"p"_s + QString::number(i), u"Project number %1"_s.arg(i));
        p.tone = tones[i % 6];
        p.tones = QList<QString>{tones[i % 6], tones[(i + 1) % 6], tones[(i + 2) % 6]};
        p.saves = 4 + i % 9;
        p.acted = i % 4;
        p.left = p.saves - p.acted;
        if (i % 3 == 0)
            p.dueAt = fixtures::epoch().addDays(i % 20 - 5);
        if (i % 5 == 0) {
            p.shared = true;
            p.role = u"member"_s;
            p.members = QList<ProjectMember>{{u"o%1"_s.arg(i), u"Maya Lind"_s, u"owner"_s},
                                             {u"u1"_s, u"Jonas Berg"_s, u"member"_s},
                                             {u"m%1"_s.arg(i), u"Ana"_s, u"member"_s}};
        }
        out.append(p);
    }
    return out;
}

// Builds `qml` over `model`, shows its first frame, and answers the
// nanoseconds it took; the screen is then scrolled to its end when
// `scrollTo` names its scroller, and thrown away.
double buildAndDraw(bench::ViewWindow &view, const QByteArray &qml, QObject *model, const QString &scrollTo = {})
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QQuickItem> root
        = view.make("import Lurra.Projects\nimport Lurra.Library\n" + qml, model, QSizeF(1240, 800));
    view.window.grabWindow(); // polished, laid out and drawn
    const double ns = double(t.nsecsElapsed());
    if (QQuickItem *scroller = scrollTo.isEmpty() ? nullptr : bench::ViewWindow::named(root.get(), scrollTo)) {
        const double end = scroller->property("contentHeight").toDouble() - scroller->height();
        for (double y = 0; y <= end; y += scroller->height()) {
            scroller->setProperty("contentY", y);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            view.window.grabWindow(); // each screen drawn on the way
        }
    }
    bench::ViewWindow::dispose(std::move(root));
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    bench::OffscreenApp app(argc, argv);
    Me me = fixtures::me();
    me.stats.saves = count;

    AppRig rig;
    rig.startSignedIn(me, projects(), bench::readySaves(count));

    bench::ViewWindow view(QSize(1240, 800));

    auto newProjects = [&] {
        return std::make_unique<ProjectsModel>(ProjectsModel::Parts{*rig.model, rig.router, *rig.actions, {}});
    };
    auto newLibrary = [&] {
        return std::make_unique<LibraryModel>(
            LibraryModel::Parts{*rig.model, rig.router, *rig.actions, [](const QUrl &) {}, &rig.opener});
    };

    // One of each first: the types compiled, the caches warm. The projects
    // screen comes first, built, drawn and scrolled to its end: the peak
    // until then is that of a process showing it.
    const long basePeak = measure::peakKb();
    long projectsPeak = 0;
    {
        auto p = newProjects();
        buildAndDraw(view, "ProjectsView {}", p.get(), u"projectsScroll"_s);
        projectsPeak = measure::peakKb();
        auto l = newLibrary();
        buildAndDraw(view, "LibraryView {}", l.get(), u"libraryScroll"_s);
    }
    const measure::Paired rounds = measure::inTurns(
        15,
        [&] {
            const auto p = newProjects();
            return buildAndDraw(view, "ProjectsView {}", p.get());
        },
        [&] {
            const auto l = newLibrary();
            return buildAndDraw(view, "LibraryView {}", l.get());
        });
    const double ratio = rounds.ratio();
    std::printf("ratio projects screen of %d projects to the library screen of %d saves, built and drawn: %.2f "
                "(target <= 1.2)\n",
                count, count, ratio);
    std::printf("projects screen: %.2f ms; library screen: %.2f ms; median of the rounds' ratios: %.2f\n",
                measure::median(rounds.first) / 1e6, measure::median(rounds.second) / 1e6,
                measure::median(rounds.ratios));
    std::printf("peak memory with the projects screen: %.1f MB (target <= 150); before any screen: %.1f MB; after "
                "both screens' rounds: %.1f MB\n",
                projectsPeak / 1024.0, basePeak / 1024.0, measure::peakKb() / 1024.0);
    return 0;
}
