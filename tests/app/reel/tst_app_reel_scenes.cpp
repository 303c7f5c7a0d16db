// The chapters as numbers at chosen moments: the library's dropping column and
// count, the capture layer and panel, the digest's cards, pointer, mascot and
// toast, the projects' cards, avatars and suggestion, the sparks and the burst.
#include "app/reel/ReelScenes.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Reel;

namespace {
// The bound is inclusive and absolute. A NaN on either side makes the comparison false, so a
// broken result fails the check instead of slipping through.
bool close(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}
// Each axis is held to the tolerance separately, so the accepted area is a square: with 0.01, a
// point off by 0.01 in both x and y still passes, although it lies about 0.014 away.
bool close(QPointF a, QPointF b, double tolerance)
{
    return close(a.x(), b.x(), tolerance) && close(a.y(), b.y(), tolerance);
}
QString str(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}
} // namespace

// Each test slot with a matching _data slot runs once per row; a failing QVERIFY or QCOMPARE
// leaves just that row's run and the next rows still execute. The class has no members and each
// check passes its own time, so rows and slots can be reordered or added freely.
class TestReelScenes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnDropAndCount_data()
    {
        // QtTest insists that a streamed value has exactly the type of its column, which is why
        // the rows below write 0.0 and 1.0 for doubles and plain 8 or 9 for the count.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("drop");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("scale");
        QTest::newRow("clamped start") << 3.3 << 0.0 << 8 << 1.0;
        QTest::newRow("dropping") << 3.6 << 156.6 << 8 << 1.0;
        // The column runs past its resting drop of 170 before coming back: 171.9 here, 172.45 at
        // 3.78, then 170 from 3.88 on. A change to the easing shows up in these two rows first.
        QTest::newRow("overshoot") << 3.7 << 171.9 << 8 << 1.0;
        QTest::newRow("count goes up") << 3.78 << 172.45 << 9 << 1.0;
        QTest::newRow("settled") << 3.88 << 170.0 << 9 << 1.0693;
        // The number's swell peaks after the count has already changed to 9 and the column has
        // settled, then is back at 1 by 4.15.
        QTest::newRow("swell") << 3.93 << 170.0 << 9 << 1.08;
        QTest::newRow("rest") << 4.15 << 170.0 << 9 << 1.0;
    }
    void columnDropAndCount()
    {
        QFETCH(double, x);
        QFETCH(double, drop);
        QFETCH(int, count);
        QFETCH(double, scale);
        // The drops in the table are partly rounded to one decimal, which can be off by 0.05; 0.06
        // leaves room for that and little more.
        QVERIFY2(close(columnDrop(x), drop, 0.06), qPrintable(QString::number(columnDrop(x))));
        QCOMPARE(libraryCount(x), count);
        QVERIFY2(close(countScale(x), scale, 5e-4), qPrintable(QString::number(countScale(x))));
    }

    void tilesAtRest()
    {
        // Indexed by column, then row. The first row shares the top 116 and the columns differ
        // below it, because the tiles have different heights.
        const double tops[3][3] = {{116, 294, 444}, {116, 318, 472}, {116, 280, 426}};
        for (int c = 0; c < 3; ++c) {
            for (int r = 0; r < 3; ++r) {
                const QPointF at = tileTopLeft(c, r, 0);
                QCOMPARE(at.y(), tops[c][r]);
                // The columns are a third of 503 apart, about 167.67, so their left edges are at
                // 24, 191.67 and 359.33.
                QVERIFY(close(at.x(), 24 + 503.0 / 3 * c, 1e-9));
            }
        }
        // Only the first column drops.
        QCOMPARE(tileTopLeft(0, 1, 170).y(), 294.0 + 170);
        QCOMPARE(tileTopLeft(1, 1, 170).y(), 318.0);
        // Holds this image value at 148. With 40 added it is 188, which is 14 less than the 202
        // between the second column's first two tops, 116 and 318.
        QCOMPARE(libraryTiles()[1][0].image + 40, 188.0);
    }

    // The demo texts keep the lengths the timing is built on.
    void demoTexts()
    {
        QCOMPARE(demoProduct().title.size(), 22);
        // panel_data depends on this length: its typed counts run up to 27, so another link length
        // needs new counts there as well.
        QCOMPARE(demoProduct().link.size(), 27);
        QVERIFY(!demoProduct().link.contains(QStringLiteral("://")));
        // The product saved in the capture chapter comes back as the second pick, so both must
        // carry the same title.
        QCOMPARE(picks()[1].title, demoProduct().title);
        QCOMPARE(memberToast(), QStringLiteral("Jonas joined Tokyo trip"));
    }

    void captureLayer_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("veil");
        QTest::addColumn<double>("keycaps");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<double>("tile");
        QTest::addColumn<double>("toast");
        QTest::newRow("clamped start") << 0.25 << 0.0 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("keys pressed") << 0.74 << 0.0 << 1.0 << false << 0.0 << 0.0;
        // The phases overlap: the key caps are still fading, at 0.556, while the panel already
        // counts as open and the veil is coming in.
        QTest::newRow("panel opens") << 1.0 << 0.1254 << 0.556 << true << 0.0 << 0.0;
        // The panel and the flying tile are both present here. The tile's 0.9630 equals 1 -
        // (1/3)³, the value of a cubic ease-out two thirds of the way through.
        QTest::newRow("panel gives way") << 3.2 << 0.1067 << 0.0 << true << 0.9630 << 0.0;
        // The panel is dropped before the veil has cleared: at 3.29 the flag is false while 0.0587
        // of the veil remains. Code that draws the veil must not depend on the panel flag.
        QTest::newRow("panel gone") << 3.29 << 0.0587 << 0.0 << false << 1.0 << 0.0;
        QTest::newRow("toast") << 4.2 << 0.0 << 0.0 << false << 1.0 << 1.0;
        QTest::newRow("end") << 5.0 << 0.0 << 0.0 << false << 1.0 << 0.0;
    }
    void captureLayer()
    {
        QFETCH(double, p);
        QFETCH(double, veil);
        QFETCH(double, keycaps);
        QFETCH(bool, panel);
        QFETCH(double, tile);
        QFETCH(double, toast);
        const CaptureFrame f = captureAt(p);
        QVERIFY2(close(f.veil, veil, 5e-4), qPrintable(QString::number(f.veil)));
        QVERIFY2(close(f.keycaps, keycaps, 5e-4), qPrintable(QString::number(f.keycaps)));
        QCOMPARE(f.panel, panel);
        QVERIFY2(close(f.tile, tile, 5e-4), qPrintable(QString::number(f.tile)));
        QVERIFY2(close(f.toast, toast, 5e-4), qPrintable(QString::number(f.toast)));
    }

    void captureMoments()
    {
        const CaptureFrame pressed = captureAt(0.74);
        QVERIFY(close(pressed.keycapsScale, 1, 1e-9));
        QVERIFY(close(pressed.press, 1, 1e-9));
        const CaptureFrame giving = captureAt(3.2);
        // The panel is at half opacity at 3.2, the same moment at which captureLayer_data still
        // expects its flag to be true.
        QVERIFY(close(giving.panelOpacity, 0.5, 1e-9));
        QVERIFY(close(giving.panelScale, 0.97, 1e-9));
        QVERIFY(close(captureAt(4.0).toastDrop, 1.75, 1e-9));
        // The sparks field is an elapsed time that is handed on to sparksAt. By 4.96 it must be
        // late enough for all the sparks to have shrunk to nothing, so none is left in the closing
        // picture.
        const CaptureFrame done = captureAt(4.96);
        QCOMPARE(done.read, 1.0);
        for (const Spark &s : sparksAt(done.sparks))
            QVERIFY(close(s.scale, 0, 1e-9));
    }

    void landingTile_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("over the panel") << 3.15 << QPointF(420.5, 214) << 1.12 << true;
        // The flight bends upwards. Midway in a straight line between (420.5, 214) and (252.83,
        // 194) would be (336.67, 204); the expected y of 154 is 50 higher. The scale is midway
        // too, between 1.12 and 1.
        QTest::newRow("half way") << 3.48 << QPointF(336.67, 154) << 1.06 << true;
        // At scale 1.0075 the tile has done 0.9375 of its way: 420.5 - 0.9375 × 167.67 gives x
        // 263.31. The straight line would be at y 195.25, and a sine-shaped lift of 50 ×
        // sin(0.9375π), about 9.75, brings it to 185.5.
        QTest::newRow("arriving") << 3.63 << QPointF(263.31, 185.5) << 1.0075 << true;
        QTest::newRow("landed") << 3.78 << QPointF(252.83, 194) << 1.0 << false;
        QTest::newRow("rest") << 5.0 << QPointF(252.83, 194) << 1.0 << false;
    }
    void landingTile()
    {
        QFETCH(double, p);
        QFETCH(QPointF, centre);
        QFETCH(double, scale);
        QFETCH(bool, shadow);
        const CaptureFrame f = captureAt(p);
        // tileCentre is measured from further left than the grid's tiles: 151 has to come off x,
        // besides half the tile's size, to get the grid position checked below.
        QVERIFY2(close(f.tileCentre, centre, 0.01), qPrintable(str(f.tileCentre)));
        // The mean of the two scales is compared because a squash widens the tile by as much as it
        // flattens it, as squashOnLanding checks; the mean leaves the overall size.
        QVERIFY2(close((f.tileScaleX + f.tileScaleY) / 2, scale, 5e-4), qPrintable(QString::number(f.tileScaleX)));
        QCOMPARE(f.tileShadow, shadow);
        // The landed tile's top-left is the first slot the grid opened: (24, 116) in the content area.
        if (!shadow)
            QVERIFY(close(f.tileCentre - QPointF(151 + tileWidth / 2, 78), QPointF(24, 116), 0.01));
    }

    void squashOnLanding()
    {
        // A moment shortly after the landing at 3.78, while the tile is still giving; by 5.0 it is
        // back at scale 1.
        const CaptureFrame f = captureAt(3.9);
        QVERIFY(f.tileScaleX > 1.03 && f.tileScaleY < 0.97);
        QVERIFY(close(f.tileScaleX - 1, 1 - f.tileScaleY, 1e-9));
    }

    void panel_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("typing");
        QTest::addColumn<double>("caret");
        QTest::newRow("empty, caret on") << 1.0 << 0 << true << 1.0;
        QTest::newRow("empty, caret off") << 1.25 << 0 << true << 0.0;
        QTest::newRow("typing starts") << 1.3 << 0 << true << 1.0;
        // Whole characters are counted, rounded down, at an even pace from 1.3 to 2.1: at 1.5 a
        // quarter of the 0.8 has passed, and 27 × 0.25 = 6.75 shows 6. At 1.7 it is 13.5, so 13.
        QTest::newRow("6") << 1.5 << 6 << true << 1.0;
        QTest::newRow("13") << 1.7 << 13 << true << 1.0;
        QTest::newRow("20") << 1.9 << 20 << true << 1.0;
        // Just short of the end, 27 × 0.79 / 0.8 = 26.66 must still give 26; the last character
        // appears at 2.1 exactly. Rounding to nearest would fail here.
        QTest::newRow("26") << 2.09 << 26 << true << 1.0;
        QTest::newRow("all") << 2.1 << 27 << true << 1.0;
        // The caret is on at the sampled moments while characters arrive, from 1.3 to 2.1, and off
        // again here, although typing is still true until some time before 2.15.
        QTest::newRow("caret off") << 2.12 << 27 << true << 0.0;
        // With typing false the caret is not compared, so the 0.0 in this row is just a filler for
        // the column.
        QTest::newRow("typed") << 2.15 << 27 << false << 0.0;
    }
    void panel()
    {
        QFETCH(double, p);
        QFETCH(int, typed);
        QFETCH(bool, typing);
        QFETCH(double, caret);
        const PanelFrame f = panelAt(p);
        QCOMPARE(f.typed, typed);
        QCOMPARE(f.typing, typing);
        if (typing)
            QCOMPARE(f.caret, caret);
    }

    void panelMoments()
    {
        // 0.875 is 1 - 0.5³, a cubic ease-out at half its time; the reveal is complete at 2.5.
        QVERIFY(close(panelAt(2.3).reveal, 0.875, 1e-9));
        QCOMPARE(panelAt(2.5).reveal, 1.0);
        QVERIFY(close(panelAt(2.5).sparkScale, 1.05, 1e-9));
        // The chip counts as picked somewhere between 2.54 and 2.675, and is at scale 1.12 at the
        // later moment. The exact switch is left open here.
        QVERIFY(!panelAt(2.54).picked);
        QVERIFY(panelAt(2.675).picked);
        QVERIFY(close(panelAt(2.675).buyScale, 1.12, 1e-9));
        // The save button is pressed in to 0.92 at 3.01 and must be back at its full size by 3.2,
        // when the panel is giving way.
        QVERIFY(close(panelAt(3.01).saveScale, 0.92, 1e-9));
        QCOMPARE(panelAt(3.2).saveScale, 1.0);
    }

    void digestCards_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<QList<double>>("opacity");
        QTest::addColumn<QList<double>>("top");
        QTest::newRow("start") << 0.0 << QList<double>{0, 0, 0} << QList<double>{130, 130, 130};
        // The cards follow one another: 0.875, 0.657 and 0.271 are 1 - (1 - u)³ for u of 0.5, 0.3
        // and 0.1. The same progress lifts them the 16 points from 130 to 114: 130 - 16 × 0.657 =
        // 119.49 for the second card.
        QTest::newRow("rising") << 0.5 << QList<double>{0.875, 0.657, 0.271} << QList<double>{116, 119.49, 125.66};
        QTest::newRow("in place") << 0.95 << QList<double>{1, 1, 1} << QList<double>{114, 114, 114};
    }
    void digestCards()
    {
        QFETCH(double, d);
        QFETCH(QList<double>, opacity);
        QFETCH(QList<double>, top);
        const DigestSceneFrame f = digestSceneAt(d);
        for (size_t i = 0; i < 3; ++i) {
            // The loop counter is a size_t, while QList is indexed by the signed qsizetype, hence
            // the cast on the expected side.
            QVERIFY2(close(f.cardOpacity[i], opacity[qsizetype(i)], 5e-4),
                     qPrintable(QString::number(f.cardOpacity[i])));
            // Tops are given to two decimals, which can be off by 0.005, so the tolerance is just
            // above that.
            QVERIFY2(close(f.cardTopLeft[i].y(), top[qsizetype(i)], 0.006), qPrintable(str(f.cardTopLeft[i])));
            QVERIFY(close(f.cardTopLeft[i].x(), 24 + 503.0 / 3 * double(i), 1e-9));
        }
    }

    void digestPick_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QString>("count");
        // QtTest turns a streamed string literal into a QString, read as UTF-8, so it fits the
        // column without a wrapper; the middle dot needs this source to stay in UTF-8.
        QTest::newRow("start") << 0.0 << false << "1-week streak · "
                               << "0 of 3 done this week";
        QTest::newRow("before the click") << 2.29 << false << "1-week streak · "
                                          << "0 of 3 done this week";
        // The click takes effect at 2.3 itself, not after it: 2.29 gives the old state. The count
        // changes at once, while the streak stays at one week until a later moment.
        QTest::newRow("click") << 2.3 << true << "1-week streak · "
                               << "1 of 3 done this week";
        QTest::newRow("second week") << 2.85 << true << "2-week streak · "
                                     << "1 of 3 done this week";
    }
    void digestPick()
    {
        QFETCH(double, d);
        QFETCH(bool, done);
        QFETCH(QString, lead);
        QFETCH(QString, count);
        const DigestSceneFrame f = digestSceneAt(d);
        QCOMPARE(f.done, done);
        QCOMPARE(f.streakLead, lead);
        QCOMPARE(f.streakCount, count);
    }

    void digestMoments()
    {
        // At the instant of the click the pick is done but its check mark has no size yet.
        // QCOMPARE against 0.0 accepts no near-zero value, so the growth has to start from exactly
        // nothing.
        QCOMPARE(digestSceneAt(2.3).checkScale, 0.0);
        // The square is at one and a half times its size at the moment for which digestPick_data
        // expects the two-week text.
        QVERIFY(close(digestSceneAt(2.85).squareScale, 1.5, 1e-9));
        QVERIFY(close(digestSceneAt(2.28).buyScale, 0.92, 1e-9));
        QCOMPARE(digestSceneAt(0).closing, 0.0);
        QCOMPARE(digestSceneAt(1.1).closing, 1.0);
    }

    void pointer_data()
    {
        QTest::addColumn<double>("d");
        QTest::addColumn<QPointF>("tip");
        QTest::addColumn<double>("opacity");
        QTest::newRow("before") << 0.85 << QPointF(620, 420) << 0.0;
        QTest::newRow("appears") << 0.9 << QPointF(620, 420) << 0.0;
        // Half way in time between 0.9 and 2.05. The straight midpoint to a click point near
        // (385.33, 266) would be (502.67, 343), so the path is lifted by 30 there.
        QTest::newRow("on the arc") << 1.475 << QPointF(502.67, 313) << 1.0;
        QTest::newRow("arrived") << 2.05 << clickPoint << 1.0;
        QTest::newRow("still there") << 2.9 << clickPoint << 1.0;
        // The way out has no such lift at its middle: y 353 is plainly the mean of 266 and 440.
        QTest::newRow("leaving") << 3.2 << QPointF(522.67, 353) << 1.0;
        QTest::newRow("gone") << 3.5 << QPointF(660, 440) << 0.0;
    }
    void pointer()
    {
        QFETCH(double, d);
        QFETCH(QPointF, tip);
        QFETCH(double, opacity);
        const DigestLayerFrame f = digestLayerAt(d);
        QVERIFY2(close(f.pointerTip, tip, 0.01), qPrintable(str(f.pointerTip)));
        QVERIFY2(close(f.pointer, opacity, 1e-6), qPrintable(QString::number(f.pointer)));
    }

    void mascotAndToast()
    {
        QCOMPARE(digestLayerAt(2.35).mascot, 0.0);
        // The mascot is slightly larger than its final size while it comes up, and still 2.25
        // below the height of 142 that it has at 3.1 and 3.6.
        const DigestLayerFrame rising = digestLayerAt(2.55);
        QVERIFY(close(rising.mascotScale, 1.05, 1e-3));
        QVERIFY(close(rising.mascotCentre.y(), 144.25, 1e-3));
        QVERIFY(close(digestLayerAt(2.8).mascotTurn, -180, 1e-9));
        QVERIFY(close(digestLayerAt(3.1).mascotCentre.y(), 142, 1e-9));
        QVERIFY(close(digestLayerAt(3.6).mascotCentre.y(), 142, 1e-9));
        const DigestLayerFrame sinking = digestLayerAt(3.75);
        // Leaving is a fade and a sinking at once: at half opacity the mascot is 5 points below
        // 142.
        QVERIFY(close(sinking.mascot, 0.5, 1e-9));
        QVERIFY(close(sinking.mascotCentre.y(), 147, 1e-9));
        // The pointer presses at 2.28, together with the Buy chip in digestMoments and just ahead
        // of the click at 2.3.
        QVERIFY(close(digestLayerAt(2.28).pointerScale, 0.85, 1e-9));

        const DigestLayerFrame toast = digestLayerAt(2.7);
        QVERIFY(close(toast.toastDrop, 1.75, 1e-9));
        // The toast is almost opaque while it still has 1.75 to travel: 0.936 is 1 - 0.4³, so the
        // fade is further along than the move.
        QVERIFY(close(toast.toast, 0.936, 5e-4));
        QCOMPARE(digestLayerAt(2.85).toastDrop, 0.0);
        QVERIFY(close(digestLayerAt(4.125).toast, 0.5, 1e-9));
        QCOMPARE(digestLayerAt(4.25).toast, 0.0);
        // Checked again after the end, so that the fade stays at zero instead of running on below
        // it.
        QCOMPARE(digestLayerAt(4.35).toast, 0.0);
    }

    void projectsScene_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done2");
        QTest::addColumn<int>("toGo2");
        QTest::addColumn<double>("fraction2");
        QTest::addColumn<double>("ring");
        QTest::newRow("start") << 0.0 << 3 << 1 << 2 << 1 / 3.0 << 0.0;
        // The bar does not wait for the count: it slides from 1/3 to 2/3 and is practically half
        // way, at 0.4999, just before the numbers switch. Deriving the fraction from the count
        // would make it jump.
        QTest::newRow("before the count") << 1.2499 << 3 << 1 << 2 << 0.4999 << 0.9594;
        // The three numbers change together at 1.25: one more done in total, one more in the
        // second project and one fewer to go, so done and to go still add up to 3.
        QTest::newRow("counted") << 1.25 << 4 << 2 << 1 << 0.5 << 0.9595;
        QTest::newRow("ring brightest") << 1.35 << 4 << 2 << 1 << 0.606 << 1.0;
        QTest::newRow("bar full") << 1.6 << 4 << 2 << 1 << 2 / 3.0 << 0.7557;
        QTest::newRow("ring gone") << 1.9 << 4 << 2 << 1 << 2 / 3.0 << 0.0;
    }
    void projectsScene()
    {
        QFETCH(double, p);
        QFETCH(int, total);
        QFETCH(int, done2);
        QFETCH(int, toGo2);
        QFETCH(double, fraction2);
        QFETCH(double, ring);
        const ProjectsSceneFrame f = projectsSceneAt(p);
        QCOMPARE(f.doneTotal, total);
        QCOMPARE(f.doneCount[1], done2);
        QCOMPARE(f.toGo[1], toGo2);
        QVERIFY2(close(f.fraction[1], fraction2, 5e-4), qPrintable(QString::number(f.fraction[1])));
        QVERIFY2(close(f.ring, ring, 5e-4), qPrintable(QString::number(f.ring)));
    }

    void projectsMoments()
    {
        const ProjectsSceneFrame start = projectsSceneAt(0);
        for (size_t i = 0; i < 4; ++i)
            QCOMPARE(start.cardOpacity[i], 0.0);
        QCOMPARE(start.cardTopLeft[0], QPointF(24, 96));
        // The last card lies 251.5, half of 503, to the right of the first one, and 96 below it.
        QCOMPARE(start.cardTopLeft[3], QPointF(275.5, 192));
        QCOMPARE(start.suggestion, 0.0);
        QVERIFY(close(start.suggestionScale, 0.94, 1e-9));
        QCOMPARE(start.suggestionY, 280.0);
        const ProjectsSceneFrame row = projectsSceneAt(3.2);
        QVERIFY(close(row.suggestion, 0.875, 1e-9));
        QCOMPARE(row.sparks, 0.0);
        // The suggestion grows from 0.94, goes beyond its full size and is back at 1 by 3.5.
        QVERIFY(projectsSceneAt(3.3).suggestionScale > 1);
        QVERIFY(close(projectsSceneAt(3.5).suggestionScale, 1, 1e-9));
    }

    void secondMember_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("not yet") << 1.9 << false << QPointF(710, 250) << 1.5 << true;
        // The member appears strictly after 1.9, where the row above still expects it to be
        // absent. The row uses the starting point although the flight has begun; the tolerance of
        // 0.05 covers that small step.
        QTest::newRow("just after") << 1.9001 << true << QPointF(710, 250) << 1.5 << true;
        // The straight midpoint from (710, 250) to (376.5, 146) is (543.25, 198); the path is
        // lifted by 70 to y 128. The scale is half way from 1.5 to 1.
        QTest::newRow("half way") << 2.175 << true << QPointF(543.25, 128) << 1.25 << true;
        // After landing, the scale swells to 1.25 again while the position stays put and the
        // shadow is already gone.
        QTest::newRow("bump") << 2.575 << true << QPointF(376.5, 146) << 1.25 << false;
        QTest::newRow("rest") << 4.3 << true << QPointF(376.5, 146) << 1.0 << false;
    }
    void secondMember()
    {
        QFETCH(double, p);
        QFETCH(bool, present);
        QFETCH(QPointF, centre);
        QFETCH(double, scale);
        QFETCH(bool, shadow);
        const ProjectsLayerFrame f = projectsLayerAt(p);
        QCOMPARE(f.member, present);
        QVERIFY2(close(f.memberCentre, centre, 0.05), qPrintable(str(f.memberCentre)));
        QVERIFY2(close(f.memberScale, scale, 1e-3), qPrintable(QString::number(f.memberScale)));
        QCOMPARE(f.memberShadow, shadow);
        // The demo person rests beside it, 16 pt to the right.
        if (p >= 4)
            QCOMPARE(f.avatarCentre, QPointF(392.5, 146));
    }

    void projectsToast()
    {
        QCOMPARE(projectsLayerAt(2.5).toast, 0.0);
        QVERIFY(close(projectsLayerAt(2.85).toastDrop, 0, 1e-9));
        QCOMPARE(projectsLayerAt(4.0).toast, 1.0);
        QCOMPARE(projectsLayerAt(4.25).toast, 0.0);
    }

    void sparks_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QList<double>>("scale");
        QTest::addColumn<QList<double>>("turn");
        // The sparks start 0.08 apart and last 0.6 each. At 0.3 their progress u is 0.5, 0.3667
        // and 0.2333; sin(πu) gives the scales and 90 × (1 - (1 - u)³) the turns. The third ends
        // at 0.16 + 0.6 = 0.76, the time of the next row.
        QTest::newRow("mid-flight") << 0.3 << QList<double>{1, 0.9135, 0.6691} << QList<double>{78.75, 67.14, 49.44};
        QTest::newRow("over") << 0.76 << QList<double>{0, 0, 0} << QList<double>{90, 90, 90};
    }
    void sparks()
    {
        QFETCH(double, t);
        QFETCH(QList<double>, scale);
        QFETCH(QList<double>, turn);
        const auto s = sparksAt(t);
        for (size_t i = 0; i < 3; ++i) {
            QVERIFY2(close(s[i].scale, scale[qsizetype(i)], 5e-4), qPrintable(QString::number(s[i].scale)));
            QVERIFY2(close(s[i].turn, turn[qsizetype(i)], 0.01), qPrintable(QString::number(s[i].turn)));
        }
        // Zero means not started, so it counts as hidden just like a negative time;
        // projectsMoments relies on the same meaning for its sparks value.
        QVERIFY(!sparksShown(0));
        QVERIFY(!sparksShown(-1));
        QVERIFY(sparksShown(0.01));
    }

    void burstShownWindow_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("opacity");
        QTest::newRow("zero") << 0.0 << false << 1.0;
        QTest::newRow("negative") << -0.5 << false << 1.0;
        // Comparisons with NaN are false, so a test written as "not yet over" by negation could
        // let it through; it has to come out as hidden.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << 1.0;
        QTest::newRow("opaque") << 1.1 << true << 1.0;
        QTest::newRow("half") << 1.45 << true << 0.5;
        // The fade is even from 1.1 to 1.8: (1.8 - 1.79) / 0.7 = 0.0143, and 0.35 / 0.7 gives the
        // half at 1.45. Rows that are not shown do not have their opacity compared.
        QTest::newRow("nearly gone") << 1.79 << true << 0.0143;
        QTest::newRow("over") << 1.8 << false << 0.0;
    }
    void burstShownWindow()
    {
        QFETCH(double, elapsed);
        QFETCH(bool, shown);
        QFETCH(double, opacity);
        QCOMPARE(burstShown(elapsed), shown);
        if (shown)
            QVERIFY2(close(burstOpacity(elapsed), opacity, 5e-4), qPrintable(QString::number(burstOpacity(elapsed))));
    }

    void burstPieces_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("circle");
        QTest::addColumn<int>("colour");
        QTest::addColumn<double>("size");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("piece 0") << 0 << true << 0 << 4.095 << QPointF(-84.19, 46.63);
        QTest::newRow("piece 1") << 1 << false << 1 << 4.259 << QPointF(124.81, 5.91);
        QTest::newRow("piece 3") << 3 << true << 3 << 5.173 << QPointF(17.07, -41.91);
    }
    void burstPieces()
    {
        QFETCH(int, index);
        QFETCH(bool, circle);
        QFETCH(int, colour);
        QFETCH(double, size);
        QFETCH(QPointF, centre);
        // With the origin at zero, the centre is the piece's own offset. The fixed expectations
        // also require that a piece depends on its index and time alone, with no randomness
        // between runs.
        const BurstPiece piece = burstPiece(index, 0.5, QPointF(0, 0));
        QCOMPARE(piece.circle, circle);
        QCOMPARE(piece.colour, colour);
        QVERIFY2(close(piece.size, size, 1e-3), qPrintable(QString::number(piece.size)));
        QVERIFY2(close(piece.centre, centre, 0.01), qPrintable(str(piece.centre)));
        // Another origin shifts the same pattern.
        const BurstPiece moved = burstPiece(index, 0.5, QPointF(385, 266));
        QVERIFY(close(moved.centre - QPointF(385, 266), piece.centre, 1e-9));
        QCOMPARE(moved.turn, piece.turn);
    }

    void burstPattern()
    {
        int circles = 0;
        // Inside this class the plain name burstPieces means the test slot above, so the constant
        // needs its namespace; the same goes for pointerShape below.
        for (int i = 0; i < Reel::burstPieces; ++i)
            circles += burstPiece(i, 0.7, {}).circle ? 1 : 0;
        QCOMPARE(circles, 11);
        // rgb() reports an opaque value, so these comparisons cover the colour channels and not
        // the alpha.
        QCOMPARE(burstPalette()[0].rgb(), QColor(0xF0552B).rgb());
        QCOMPARE(burstPalette()[1].rgb(), QColor(0xFF8A63).rgb());
        QCOMPARE(burstPalette()[5].rgb(), QColor(0x3A423A).rgb());
    }

    void pointerShape()
    {
        const QPolygonF shape = Reel::pointerShape();
        QCOMPARE(shape.first(), QPointF(1, 1));
        QVERIFY(shape.isClosed());
        QVERIFY(QRectF(0, 0, 14, 20).contains(shape.boundingRect()));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that include the Q_OBJECT members would be undefined at link time.
QTEST_MAIN(TestReelScenes)
#include "tst_app_reel_scenes.moc"
