// The library chapter's scene: the header, the streak pill, the segments
// and the grid whose column drops to make room for the new save.
#include "app/reel/ReelPainterImpl.h"

using namespace Qt::StringLiterals;
using namespace Reel;

void ReelPainter::Impl::libraryScene(double x)
{
    header(u"Library"_s, QString::number(libraryCount(x)) + u" saves · 3 done"_s, countScale(x));
    streakPill(515, 30, 1, 0);
    segments(QPointF(24, 74), 0);
    const double drop = columnDrop(x);
    const auto &tiles = libraryTiles();
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const QPointF at = tileTopLeft(col, row, drop);
            if (at.y() > windowHeight)
                continue;
            const TileData &tile = tiles[size_t(col)][size_t(row)];
            const double h = tile.image + 7 + height(face(600, 10.5)) + 1 + height(face(400, 9.5));
            view(u"tile %1 %2"_s.arg(col).arg(row), 1, QRectF(at.x() - 2, at.y() - 2, tileWidth + 4, h + 4), {},
                 [&] { miniTile(at, tile, 1, x); });
        }
    }
}
