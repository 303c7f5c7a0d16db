/*
 * Splits a frame into square tiles and finds out which of them a new frame altered. take() lays
 * the grid out when the frame's size changes, compares each tile it looks at byte by byte with the
 * copy kept from before, and copies and classifies those that differ. A clear tile keeps no image,
 * so it is compared with a line of zeros instead.
 */
#include "app/reel/FrameTiles.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the part `rect` of `frame` holds the same pixels as `pixels`
// (clear pixels, as many as `clearLine` holds, when `pixels` is null).
bool same(const QImage &frame, const QRect &rect, const QImage &pixels, const std::vector<quint32> &clearLine)
{
    // Row by row, because the frame's rows and the tile's may differ in stride.
    const size_t bytes = size_t(rect.width()) * 4;
    for (int y = 0; y < rect.height(); ++y) {
        const uchar *line = frame.constScanLine(rect.top() + y) + qsizetype(rect.left()) * 4;
        const void *was = pixels.isNull() ? static_cast<const void *>(clearLine.data()) : pixels.constScanLine(y);
        if (std::memcmp(line, was, bytes) != 0)
            return false;
    }
    return true;
}

// The alpha of a premultiplied pixel of either byte order.
quint32 alphaMask(QImage::Format format)
{
    return format == QImage::Format_RGBA8888_Premultiplied ? qToLittleEndian(0xff000000u) : 0xff000000u;
}

FrameTiles::Cover coverOf(const QImage &pixels)
{
    const quint32 alpha = alphaMask(pixels.format());
    bool anySeen = false;
    bool allOpaque = true;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *px = reinterpret_cast<const quint32 *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            anySeen = anySeen || px[x] != 0;
            allOpaque = allOpaque && (px[x] & alpha) == alpha;
        }
    }
    // An opaque tile has also been seen, so opaque is asked first.
    return allOpaque ? FrameTiles::Cover::opaque : anySeen ? FrameTiles::Cover::partial : FrameTiles::Cover::clear;
}

} // namespace

FrameTiles::FrameTiles(int side)
    : m_side(std::max(1, side))
{ }

std::vector<int> FrameTiles::take(const QImage &frame, const QRect &changed)
{
    Q_ASSERT(frame.depth() == 32);
    const bool fresh = frame.size() != m_size;
    if (fresh) {
        m_size = frame.size();
        m_tiles.clear();
        // Edge tiles are cut to the frame: 150 pixels at side 64 give widths 64, 64 and 22.
        for (int y = 0; y < m_size.height(); y += m_side) {
            for (int x = 0; x < m_size.width(); x += m_side)
                m_tiles.push_back({QRect(x, y, m_side, m_side).intersected(frame.rect()), {}, Cover::clear});
        }
    }
    const QRect looked = changed.isNull() || fresh ? frame.rect() : changed;
    std::vector<int> taken;
    const std::vector<quint32> clearLine(size_t(m_side), 0u);
    for (int i = 0; i < int(m_tiles.size()); ++i) {
        Tile &tile = m_tiles[size_t(i)];
        if (!tile.rect.intersects(looked) || same(frame, tile.rect, tile.pixels, clearLine))
            continue;
        tile.pixels = frame.copy(tile.rect);
        tile.cover = coverOf(tile.pixels);
        // Dropping the image makes same() use the zeros next time; the tile still counts as taken,
        // since its old pixels must go.
        if (tile.cover == Cover::clear)
            tile.pixels = QImage();
        taken.push_back(i);
    }
    return taken;
}
