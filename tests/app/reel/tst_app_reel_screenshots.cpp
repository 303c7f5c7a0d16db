// Draws the reel's chapters at chosen moments, light and dark, keeps the PNGs
// under the build tree (screenshots/reel) and checks that what each moment
// shows is where it belongs; then the whole reel view with its caption and
// backdrop on a real X server.
#include "ScreenshotRig.h"
#include "app/reel/ReelPainter.h"
#include "app/reel/ReelScenes.h"
#include "app/reel/ReelTime.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Lurra_ReelPlugin)

namespace {

using ImageChecks::count;

constexpr double pixelScale = 2; // the stage drawn at twice its size, as on a high-density screen

// The stage at reel time t, with the window's top-left at (margin, margin) points.
QImage stage(double t, bool dark)
{
    const double m = ReelPainter::margin;
    QImage image(QSize(int((Reel::windowWidth + 2 * m) * pixelScale), int((Reel::windowHeight + 2 * m) * pixelScale)),
                 QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        ReelPainter::paintBackdrop(p, image.width(), image.height(), dark);
        p.scale(pixelScale, pixelScale);
        p.translate(m, m);
        // One painter for every moment, as the view keeps one: its caches are filled once.
        static ReelPainter painter;
        painter.paintWindow(p, t, dark);
    }
    return image;
}

// A region given in window points, in the image's pixels.
QRect at(double x, double y, double w, double h)
{
    const double m = ReelPainter::margin;
    return QRectF((x + m) * pixelScale, (y + m) * pixelScale, w * pixelScale, h * pixelScale).toRect();
}

// Where a moment puts a colour, as a share of a region in window points.
struct Expectation
{
    double t;
    QRectF region;
    LuColor colour;
    double share; // at least this share of the region's pixels
    const char *what;
};

const Expectation expectations[] = {
    {2.0, {100, 70, 36, 16}, Lu::Colors::ink, 0.8, "puck on Library"},
    {7.0, {100, 130, 36, 16}, Lu::Colors::ink, 0.8, "puck on Digest"},
    {12.0, {100, 100, 36, 16}, Lu::Colors::ink, 0.8, "puck on Projects"},
    {0.5, {352, 197, 6, 6}, Lu::Colors::card, 0.9, "key cap face"},
    {1.8, {290, 290, 260, 4}, Lu::Colors::paper, 0.9, "capture panel"},
    {2.7, {296, 270, 14, 8}, Lu::Colors::ink, 0.4, "Buy chip picked"},
    {7.9, {356, 258, 12, 14}, Lu::Colors::ember, 0.7, "pick answered"},
    {6.5, {356, 258, 12, 14}, Lu::Colors::ink, 0.7, "pick unanswered"},
    {7.9, {188, 83, 6, 6}, Lu::Colors::ember, 0.9, "first streak square"},
    {7.9, {200, 83, 6, 6}, Lu::Colors::ember, 0.9, "second streak square"},
    {14.45, {180, 276, 400, 6}, Lu::Colors::tint, 0.9, "suggestion row"},
};

} // namespace

class TestReelScreenshots : public QObject
{
    Q_OBJECT

    ScreenshotRig m_shots{QStringLiteral("reel")};

private Q_SLOTS:
    // The reel runs: its clock is under test below.
    void initTestCase() { QVERIFY(m_shots.start(false)); }

    void cleanup()
    {
        m_shots.close();
        m_shots.setDark(false);
    }

    void moments_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("dark");
        const double times[]
            = {0.5, 0.74, 1.8, 2.7, 3.5, 4.45, 5.2, 6.5, 7.4, 7.9, 9.45, 10.3, 11.2, 12.2, 12.6, 14.45, 14.7};
        for (bool dark : {false, true}) {
            for (double t : times)
                QTest::addRow("%s %.2f", dark ? "dark" : "light", t) << t << dark;
        }
    }
    void moments()
    {
        QFETCH(double, t);
        QFETCH(bool, dark);
        m_shots.setDark(dark);
        const QImage image = stage(t, dark);
        QVERIFY(m_shots.keep(image, QStringLiteral("stage-%1-%2").arg(t, 0, 'f', 2).arg(dark ? u"dark" : u"light")));

        // The window's paper at its top right, which no chapter covers (outside the capture's veil).
        const QRect corner = at(600, 4, 60, 14);
        if (t < 0.9 || t > 3.4)
            QVERIFY(count(image, corner, m_shots.rgb(Lu::Colors::paper)) > 0.9 * corner.width() * corner.height());
        for (const Expectation &e : expectations) {
            if (e.t != t || e.share <= 0)
                continue;
            const QRect r = at(e.region.x(), e.region.y(), e.region.width(), e.region.height());
            const int n = count(image, r, m_shots.rgb(e.colour), 6);
            QVERIFY2(n >= e.share * r.width() * r.height(),
                     qPrintable(QStringLiteral("%1 at %2: %3 of %4")
                                    .arg(QLatin1String(e.what))
                                    .arg(t)
                                    .arg(n)
                                    .arg(r.width() * r.height())));
        }
    }

    // The same time gives the same picture, whatever the painter drew before:
    // in another look, at another scale, or at a time whose scenes and sidebar
    // it keeps from the frame before.
    void framesAreStateless_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<bool>("darkBefore");
        QTest::addColumn<double>("scaleBefore");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::newRow("other chapter") << 12.6 << false << 1.0 << 7.4 << false << 1.0;
        QTest::newRow("scene held still") << 8.5 << false << 1.0 << 9.0 << false << 1.0;
        QTest::newRow("sidebar held still") << 1.5 << false << 1.0 << 2.5 << false << 1.0;
        QTest::newRow("other look") << 2.0 << true << 1.0 << 2.0 << false << 1.0;
        QTest::newRow("other scale") << 2.0 << false << 1.5 << 2.0 << false << 0.75;
        QTest::newRow("cross-fade") << 5.1 << false << 1.0 << 5.2 << false << 1.0;
        QTest::newRow("tiles kept while they move") << 3.5 << false << 1.0 << 3.9 << false << 1.0;
        QTest::newRow("card drawn again in its state") << 7.45 << false << 1.0 << 7.6 << false << 1.0;
        QTest::newRow("card kept in another look") << 7.9 << true << 1.0 << 7.9 << false << 1.0;
        QTest::newRow("project bars moving") << 11.0 << false << 1.0 << 11.4 << false << 1.0;
        QTest::newRow("veil at another opacity") << 0.3 << false << 1.0 << 0.6 << false << 1.0;
        QTest::newRow("panel kept while the link is typed") << 1.5 << false << 1.0 << 1.7 << false << 1.0;
        QTest::newRow("panel drawn again once picked") << 2.0 << false << 1.0 << 2.9 << false << 1.0;
        QTest::newRow("preview kept while it fades in") << 2.18 << false << 1.0 << 2.25 << false << 1.0;
        QTest::newRow("window at another fraction of a pixel") << 2.0 << false << 1.3 << 2.0 << false << 1.15;
    }
    void framesAreStateless()
    {
        QFETCH(double, before);
        QFETCH(bool, darkBefore);
        QFETCH(double, scaleBefore);
        QFETCH(double, t);
        QFETCH(bool, dark);
        QFETCH(double, scale);
        auto frame = [](ReelPainter &painter, double at, bool inDark, double by) {
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.scale(by, by);
            p.translate(-200, -100);
            painter.paintWindow(p, at, inDark);
            return image;
        };
        ReelPainter used;
        for (double warm : {3.0, before})
            frame(used, warm, darkBefore, scaleBefore);
        ReelPainter fresh;
        QCOMPARE(frame(used, t, dark, scale), frame(fresh, t, dark, scale));
    }

    // Into a plain image the window is drawn straight, its corners rounded
    // against what lay under them; into a clipped painter it goes through a
    // picture of its own. Both give the same frame, up to rounding.
    void windowDrawnStraightAsThroughItsPicture_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("backdrop");
        QTest::addColumn<bool>("rgba");
        struct Case
        {
            const char *name;
            double t;
            bool dark;
            double scale;
            bool backdrop;
        };
        const Case cases[] = {
            {"veiled capture", 1.8, false, 1.0, true},
            {"veiled capture, dark, fraction of a pixel", 2.7, true, 1.154, true},
            {"library", 4.45, false, 1.3, true},
            {"digest, dark", 7.4, true, 1.0, true},
            {"cross-fade to projects", 10.3, false, 1.154, true},
            // On a cleared stage the shadow lands on empty pixels.
            {"cleared stage", 4.45, false, 1.154, false},
            {"cleared stage, dark", 12.6, true, 2.0, false},
        };
        // The view's painted item draws into an image of the other byte order.
        for (bool rgba : {false, true}) {
            for (const Case &c : cases) {
                QTest::addRow("%s%s", c.name, rgba ? ", RGBA" : "") << c.t << c.dark << c.scale << c.backdrop << rgba;
            }
        }
    }
    void windowDrawnStraightAsThroughItsPicture()
    {
        QFETCH(double, t);
        QFETCH(bool, dark);
        QFETCH(double, scale);
        QFETCH(bool, backdrop);
        QFETCH(bool, rgba);
        const QImage::Format format
            = rgba ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_ARGB32_Premultiplied;
        auto frame = [&](bool clipped) {
            QImage image(QSize(int(800 * scale), int(580 * scale)), format);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                if (backdrop)
                    ReelPainter::paintBackdrop(p, image.width(), image.height(), dark);
                if (clipped)
                    p.setClipRect(image.rect());
                p.scale(scale, scale);
                p.translate(55.3, 60);
                ReelPainter painter;
                painter.paintWindow(p, t, dark);
            }
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QImage straight = frame(false), through = frame(true);
        int worst = 0;
        for (int y = 0; y < straight.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(through.constScanLine(y));
            for (int x = 0; x < straight.width(); ++x) {
                worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                  std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
            }
        }
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("differs by %1").arg(worst)));
    }

    // The view's stage draws each frame over its last one, writing only what
    // it draws: the frame must be the one a cleared stage gets, whatever came
    // before (the window bobbed to another pixel, another look, another size).
    void keptFrameAsOnClearedStage_data()
    {
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<bool>("darkBefore");
        QTest::addColumn<double>("scaleBefore");
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("rgba");
        QTest::newRow("first frame") << QList<double>{} << false << 1.154 << 2.0 << false << 1.154 << true;
        QTest::newRow("next frame") << QList<double>{1.98} << false << 1.154 << 2.0 << false << 1.154 << true;
        QTest::newRow("window bobbed up") << QList<double>{0.0, 0.5} << false << 1.154 << 1.0 << false << 1.154 << true;
        QTest::newRow("window bobbed down")
            << QList<double>{5.0, 5.5} << false << 1.154 << 6.0 << false << 1.154 << false;
        QTest::newRow("across the loop") << QList<double>{14.9} << false << 1.154 << 0.1 << false << 1.154 << true;
        QTest::newRow("other look") << QList<double>{7.4} << true << 1.154 << 7.4 << false << 1.154 << true;
        QTest::newRow("other size") << QList<double>{7.4} << false << 1.5 << 7.4 << false << 1.154 << true;
        QTest::newRow("veil going") << QList<double>{3.2, 3.3} << true << 2.0 << 3.4 << true << 2.0 << false;
    }
    void keptFrameAsOnClearedStage()
    {
        QFETCH(QList<double>, before);
        QFETCH(bool, darkBefore);
        QFETCH(double, scaleBefore);
        QFETCH(double, t);
        QFETCH(bool, dark);
        QFETCH(double, scale);
        QFETCH(bool, rgba);
        const QImage::Format format
            = rgba ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_ARGB32_Premultiplied;
        const double m = ReelPainter::margin;
        auto sized = [&](double by) {
            return QSize(int(std::ceil((Reel::windowWidth + 2 * m) * by)),
                         int(std::ceil((Reel::windowHeight + 2 * m) * by)));
        };
        ReelPainter used;
        QImage kept(sized(scaleBefore), format);
        kept.fill(Qt::red); // whatever the image held before the first frame
        for (double at : before)
            used.paintStageInto(kept, scaleBefore, at, darkBefore);
        if (kept.size() != sized(scale)) {
            kept = QImage(sized(scale), format);
            kept.fill(Qt::red);
        }
        used.paintStageInto(kept, scale, t, dark);

        QImage cleared(sized(scale), format);
        cleared.fill(Qt::transparent);
        {
            QPainter p(&cleared);
            p.scale(scale, scale);
            p.translate(m, m);
            ReelPainter fresh;
            fresh.paintStage(p, t, dark);
        }
        QCOMPARE(kept, cleared);
    }

    // The whole view: backdrop dots, the stage, the caption and its segments.
    void reelView_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        for (bool dark : {false, true}) {
            QTest::addRow("%s digest", dark ? "dark" : "light") << 7.5 << dark << QSize(760, 640);
            QTest::addRow("%s capture", dark ? "dark" : "light") << 2.7 << dark << QSize(900, 700);
            QTest::addRow("%s projects small", dark ? "dark" : "light") << 12.6 << dark << QSize(600, 500);
        }
    }
    void reelView()
    {
        QFETCH(double, t);
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        m_shots.setDark(dark);
        QVERIFY(m_shots.show(
            QStringLiteral("import QtQuick\nimport Lurra.Reel\nDesktopReel { reelTime: %1 }").arg(t).toUtf8(), {},
            size));
        QQuickItem *reel = m_shots.root();
        QTRY_VERIFY(m_shots.window()->isExposed());
        QCOMPARE(reel->property("stageScale").toDouble(), Reel::stageScale(size.width(), size.height()));
        QQuickItem *clock = reel->property("clock").value<QQuickItem *>();
        QVERIFY(clock);
        QCOMPARE(clock->property("mode").toString(), QStringLiteral("still"));
        QCOMPARE(clock->property("ticking").toBool(), false);

        const QImage shot
            = m_shots.grab(QStringLiteral("reel-%1-%2x%3").arg(t).arg(size.width()).arg(size.height()), 0);
        const double s = shot.width() / double(size.width());
        // A backdrop dot at (11, 11), paper beside it.
        QVERIFY(count(shot, QRectF(10 * s, 10 * s, 2 * s, 2 * s).toRect(), m_shots.rgb(Lu::Colors::paper), 2)
                < int(4 * s * s));
        QVERIFY(count(shot, QRectF(2 * s, 2 * s, 4 * s, 4 * s).toRect(), m_shots.rgb(Lu::Colors::paper), 2)
                == int(4 * s) * int(4 * s));
        // The segments: the running chapter's partly ember, under the stage.
        auto *stageItem = reel->findChild<QQuickItem *>(QStringLiteral("reelStage"));
        QVERIFY(stageItem);
        const double stageBottom
            = stageItem->parentItem()->mapToScene(QPointF(0, stageItem->parentItem()->height())).y();
        const QRect caption = QRectF(0, stageBottom * s, size.width() * s, (size.height() - stageBottom) * s).toRect();
        QVERIFY(count(shot, caption, m_shots.rgb(Lu::Colors::ember), 8) > 20);
        // Caption text in the ink colour.
        QVERIFY(count(shot, caption, m_shots.rgb(Lu::Colors::ink), 40) > 200);
    }

    // A running reel draws frames only while its window is shown and active.
    void ticksOnlyWhileShownAndActive()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Lurra.Reel\nDesktopReel {}", QUrl());
        QQuickWindow window;
        window.resize(760, 640);
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *reel = qobject_cast<QQuickItem *>(object.get());
        reel->setParentItem(window.contentItem());
        reel->setSize(QSizeF(760, 640));
        auto *clock = reel->property("clock").value<QQuickItem *>();
        QCOMPARE(clock->property("mode").toString(), QStringLiteral("running"));
        QVERIFY(!clock->property("ticking").toBool());

        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(clock->property("ticking").toBool());
        const double before = clock->property("time").toDouble();
        QTRY_VERIFY(clock->property("time").toDouble() != before);

        window.hide();
        QTRY_VERIFY(!clock->property("ticking").toBool());
        reel->setVisible(false);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!clock->property("ticking").toBool());
        reel->setVisible(true);
        QTRY_VERIFY(clock->property("ticking").toBool());
    }
};

QTEST_MAIN(TestReelScreenshots)
#include "tst_app_reel_screenshots.moc"
