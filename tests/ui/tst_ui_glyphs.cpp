// The interface's symbols: every name draws inside its box, a heavier weight
// draws a heavier mark, and an unknown name draws nothing.
#include "ui/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// How much ink `path` takes when filled in a size × size image, in pixels.
int inked(const QPainterPath &path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the sum below would count leftover
    // memory as ink.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    painter.end();
    // Coverage is summed as alpha from 0 to 255, so an edge pixel that is half covered counts as
    // half: two of them add up to about one pixel. At 80 × 80 the sum is at most 1,632,000, well
    // inside an int.
    int alpha = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            alpha += qAlpha(image.pixel(x, y));
    }
    return alpha / 255;
}

} // namespace

// The tests compare one rendering with another instead of with stored pictures, so a redrawn
// symbol still passes while its bounds and proportions hold.
class TestGlyphs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySymbolInItsBox_data()
    {
        QTest::addColumn<QString>("name");
        // The rows come from the list of names itself, so a name added there is tested without a
        // change here.
        for (const QString &name : Glyphs::symbolNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everySymbolInItsBox()
    {
        QFETCH(QString, name);
        const double size = 40;
        const QPainterPath regular = Glyphs::symbol(name, size, 400);
        QVERIFY(!regular.isEmpty());
        // Half a unit of slack on each side: at size 40 the bounds may run from -0.5 to 40.5.
        const QRectF box(-0.5, -0.5, size + 1, size + 1);
        QVERIFY2(box.contains(regular.boundingRect()),
                 qPrintable(QStringLiteral("%1 reaches %2,%3 %4×%5")
                                .arg(name)
                                .arg(regular.boundingRect().x())
                                .arg(regular.boundingRect().y())
                                .arg(regular.boundingRect().width())
                                .arg(regular.boundingRect().height())));
        // The same symbol at twice the size covers about four times the area.
        const int small = inked(Glyphs::symbol(name, size, 400), 40);
        const int large = inked(Glyphs::symbol(name, 2 * size, 400), 80);
        // The limits are strict: a small area of 300 needs a large one from 901 to 1499. A path
        // that leaves no ink gives 0 and fails too.
        QVERIFY2(large > 3 * small && large < 5 * small, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
    }

    void weightThinsAndThickensStrokes_data()
    {
        QTest::addColumn<QString>("name");
        // A fixed list, unlike the rows above: a new symbol is checked for weight only once it is
        // named here.
        for (const char *name :
             {"xmark", "plus", "magnifyingglass", "clock", "sidebar.left", "bell", "spinner",
              "menubar.arrow.up.rectangle", "macwindow", "contextualmenu.and.cursorarrow", "doc.on.clipboard",
              "calendar", "person.badge.plus", "pencil", "rectangle.portrait.and.arrow.right", "ellipsis"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void weightThinsAndThickensStrokes()
    {
        QFETCH(QString, name);
        const int light = inked(Glyphs::symbol(name, 40, 300), 40);
        const int regular = inked(Glyphs::symbol(name, 40, 400), 40);
        const int bold = inked(Glyphs::symbol(name, 40, 700), 40);
        // Areas are whole pixels and must differ, so 200, 200, 260 fails.
        QVERIFY2(light < regular && regular < bold,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(light).arg(regular).arg(bold)));
    }

    void spinnerHasItsTrack()
    {
        // The track is the whole ring under the arc; no other symbol has one.
        const QPainterPath track = Glyphs::faintPart(QStringLiteral("spinner"), 40);
        // Both are filled at the same size, so the closed ring must outweigh the arc that covers
        // part of it.
        QVERIFY(inked(track, 40) > inked(Glyphs::symbol(QStringLiteral("spinner"), 40), 40));
        QVERIFY(Glyphs::faintPart(QStringLiteral("clock"), 40).isEmpty());
    }

    void unknownNameDrawsNothing()
    {
        QVERIFY(Glyphs::symbol(QStringLiteral("no.such.symbol"), 16).isEmpty());
        // A null name must give an empty path as well.
        QVERIFY(Glyphs::byName(QString(), 16).isEmpty());
    }
};

QTEST_MAIN(TestGlyphs)
#include "tst_ui_glyphs.moc"
