/*
 * Lays out and paints a project's colour mark. Stored names become tones, tiles() turns the tones
 * and a size into three coloured rectangles, and draw() fills them inside one rounded clip, with
 * stripes or a flat placeholder colour.
 */
#include "design/Mosaic.h"

#include "design/LuPainter.h"

#include <QPainterPath>

namespace Mosaic {

std::array<Tile, 3> tiles(const std::vector<Lu::Tone> &tones, double size)
{
    const Lu::Tone first = tones.empty() ? Lu::Tone::sage : tones[0];
    const Lu::Tone second = tones.size() >= 2 ? tones[1] : first;
    const Lu::Tone third = tones.size() >= 3 ? tones[2] : first;
    // Half of what the gap leaves: for size 101 it is 49, so the right column runs from 52 to 101.
    const double half = (size - gap) * 0.5;
    return {{
        {QRectF(0, 0, half, size), first},
        {QRectF(half + gap, 0, half, half), second},
        {QRectF(half + gap, half + gap, half, half), third},
    }};
}

std::vector<Lu::Tone> tonesFromNames(const QStringList &names)
{
    std::vector<Lu::Tone> tones;
    tones.reserve(size_t(names.size()));
    for (const QString &name : names)
        tones.push_back(Lu::toneFromName(name).value_or(Lu::Tone::sage));
    return tones;
}

void draw(QPainter &painter, const std::vector<Lu::Tone> &tones, double size, bool ghost, bool dark)
{
    if (size <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), cornerRadius, cornerRadius);
    // Intersecting keeps the clip the caller already set.
    painter.setClipPath(clip, Qt::IntersectClip);
    for (const Tile &tile : tiles(tones, size)) {
        if (ghost) {
            painter.fillRect(tile.rect, Lu::Colors::ghost.color(dark));
            continue;
        }
        painter.save();
        painter.translate(tile.rect.topLeft());
        // Narrows the rounded clip to this tile; the restore below undoes both it and the
        // translation before the next tile.
        painter.setClipRect(QRectF(0, 0, tile.rect.width(), tile.rect.height()), Qt::IntersectClip);
        LuPainter::drawToneStripes(painter, tile.rect.width(), tile.rect.height(), tile.tone, dark);
        painter.restore();
    }
    painter.restore();
}

} // namespace Mosaic
