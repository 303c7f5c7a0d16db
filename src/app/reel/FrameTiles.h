#pragma once
// A frame that is drawn anew many times a second, kept as a grid of tiles:
// each new frame is compared with the tiles tile by tile, and only the tiles
// whose pixels changed take the new ones. Shown as one texture a tile, a
// frame then costs the scene graph (and the window, which shows again only
// what was drawn again) what changed in it, not the whole picture.

#include <QImage>
#include <QRect>

#include <vector>

class FrameTiles
{
public:
    static constexpr int defaultSide = 64; // pixels

    // What a tile holds: nothing (every pixel clear), pixels of which some
    // are see-through, or only opaque pixels.
    enum class Cover { clear, partial, opaque };

    struct Tile
    {
        QRect rect; // in the frame's pixels
        QImage pixels; // the tile's part of the last frame it took; null while clear
        Cover cover = Cover::clear;
    };

    explicit FrameTiles(int side = defaultSide);

    // Takes a frame (premultiplied, 32 bits a pixel) and answers the indexes
    // of the tiles that changed with it; only the tiles that meet `changed`
    // are looked at (the caller knows the frame's pixels beyond it are the
    // last frame's), all of them when it is null. A frame of another size
    // starts the grid anew: every tile that is not clear counts as changed then.
    std::vector<int> take(const QImage &frame, const QRect &changed = {});

    const std::vector<Tile> &tiles() const { return m_tiles; }
    QSize frameSize() const { return m_size; }
    int side() const { return m_side; }

private:
    int m_side;
    QSize m_size;
    std::vector<Tile> m_tiles;
};
