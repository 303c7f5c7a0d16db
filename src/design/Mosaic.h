#pragma once
// A project's colour mark: a square of three striped tiles (one tall on the
// left, two stacked on the right, 3 apart) from up to three tones, clipped to
// a rounded square of radius 14 whatever its size. The projects screens and
// the demo reel draw it with this one painter.

#include "design/Lu.h"

#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <array>
#include <vector>

namespace Mosaic {

inline constexpr double gap = 3;
inline constexpr double cornerRadius = 14;

struct Tile
{
    QRectF rect;
    Lu::Tone tone = Lu::Tone::sage;
    friend bool operator==(const Tile &, const Tile &) = default;
};

// The three tiles of a `size` square: the first tone fills the tall tile; the
// second and third tones the small ones, each falling back to the first tone
// when there are fewer. Tones after the third are not used; no tones at all
// count as one sage.
std::array<Tile, 3> tiles(const std::vector<Lu::Tone> &tones, double size);

// Tone names as stored; a name that is no tone gives sage.
std::vector<Lu::Tone> tonesFromNames(const QStringList &names);

// Draws the mosaic with its top-left corner at the painter's origin: each
// tile the tone's stripes, or plain `ghost` colour for a placeholder.
void draw(QPainter &painter, const std::vector<Lu::Tone> &tones, double size, bool ghost, bool dark);

} // namespace Mosaic
