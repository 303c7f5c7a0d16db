// The projects screen with 500 projects: the time to build the screen and
// draw its first frame in a 1240 × 800 window, against the library screen
// built and drawn with 500 saves in the same window (median of 15
// interleaved rounds, each screen made anew and thrown away); the peak
// memory of the process once the projects screen was built, drawn and
// scrolled to its end (before any library screen), and at the end.
#include "../common/Measure.h"
#include "../common/ReadySaves.h"
#include "AppRig.h"

#include "app/library/qml/LibraryModel.h"
#include "app/projects/qml/ProjectsModel.h"
#include "design/LurraFonts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Lurra_ProjectsPlugin)
Q_IMPORT_QML_PLUGIN(Lurra_LibraryPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr int count = 500;

QList<Project> projects()
{
    const QStringList tones{u"sage"_s, u"clay"_s, u"sand"_s, u"blush"_s, u"slate"_s, u"olive"_s};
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

// Builds `view` over `model`, shows its first frame, and answers the
// nanoseconds it took; the screen is then scrolled to its end when
// `scrollTo` names its scroller, and thrown away.
double buildAndDraw(QQmlEngine &engine, QQuickWindow &window, const QByteArray &view, QObject *model,
                    const QString &scrollTo = {})
{
    QElapsedTimer t;
    t.start();
    QQmlComponent component(&engine);
    component.setData("import Lurra.Projects\nimport Lurra.Library\n" + view, QUrl(u"qrc:/bench.qml"_s));
    std::unique_ptr<QQuickItem> root(
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({{u"model"_s, QVariant::fromValue(model)}})));
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(1240, 800));
    window.grabWindow(); // polished, laid out and drawn
    const double ns = double(t.nsecsElapsed());
    QQuickItem *scroller = nullptr;
    for (QQuickItem *i : root->findChildren<QQuickItem *>()) {
        if (!scrollTo.isEmpty() && i->objectName() == scrollTo)
            scroller = i;
    }
    if (scroller) {
        const double end = scroller->property("contentHeight").toDouble() - scroller->height();
        for (double y = 0; y <= end; y += scroller->height()) {
            scroller->setProperty("contentY", y);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            window.grabWindow(); // each screen drawn on the way
        }
    }
    root->setParentItem(nullptr);
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    LurraFonts::registerFonts();
    Me me = fixtures::me();
    me.stats.saves = count;

    AppRig rig;
    rig.startSignedIn(me, projects(), bench::readySaves(count));

    QQmlEngine engine;
    QQuickWindow window;
    window.resize(1240, 800);
    window.show();
    QCoreApplication::processEvents();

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
        buildAndDraw(engine, window, "ProjectsView {}", p.get(), u"projectsScroll"_s);
        projectsPeak = measure::peakKb();
        auto l = newLibrary();
        buildAndDraw(engine, window, "LibraryView {}", l.get(), u"libraryScroll"_s);
    }
    QList<double> screen;
    QList<double> library;
    QList<double> ratios;
    for (int round = 0; round < 15; ++round) {
        auto p = newProjects();
        auto l = newLibrary();
        double a = 0, b = 0;
        if (round % 2) {
            b = buildAndDraw(engine, window, "LibraryView {}", l.get());
            a = buildAndDraw(engine, window, "ProjectsView {}", p.get());
        } else {
            a = buildAndDraw(engine, window, "ProjectsView {}", p.get());
            b = buildAndDraw(engine, window, "LibraryView {}", l.get());
        }
        screen.append(a);
        library.append(b);
        ratios.append(a / b);
    }
    const double ratio = measure::median(screen) / measure::median(library);
    std::printf("ratio projects screen of %d projects to the library screen of %d saves, built and drawn: %.2f "
                "(target <= 1.2)\n",
                count, count, ratio);
    std::printf("projects screen: %.2f ms; library screen: %.2f ms; median of the rounds' ratios: %.2f\n",
                measure::median(screen) / 1e6, measure::median(library) / 1e6, measure::median(ratios));
    std::printf("peak memory with the projects screen: %.1f MB (target <= 150); before any screen: %.1f MB; after "
                "both screens' rounds: %.1f MB\n",
                projectsPeak / 1024.0, basePeak / 1024.0, measure::peakKb() / 1024.0);
    return 0;
}
