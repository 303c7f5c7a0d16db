#pragma once
// Shapes and colours the reel's painter draws with: rounded rectangles and
// capsules, a mix of two colours, the few small symbols of the mock interface
// that the glyph set lacks, and the parts of a picture around a hole.

#include <QColor>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <array>

namespace Reel {

QPainterPath rounded(const QRectF &r, double radius);
QPainterPath capsule(const QRectF &r);

// `from` and `to` mixed by k (0…1) in a perceptual space (Oklab), as the
// sidebar's rows and its "Save a link" row mix between two tokens.
QColor mixed(const QColor &from, const QColor &to, double k);

// Small symbols of the mock interface that the glyph set lacks, in a size × size box.
QPainterPath plusSymbol(double size, double weight);
QPainterPath searchSymbol(double size);
QPainterPath linkSymbol(double size);

// The parts of the picture `all` above, below, left and right of its part `h`.
std::array<QRect, 4> around(const QRect &all, const QRect &h);
// The parts of a picture placed at `origin` (in device pixels) that lie outside
// `hole` (in the painter's coordinates, mapped by `m`); the hole loses its
// partly covered edge pixels to them.
std::array<QRect, 4> outsideHole(const QRect &all, const QTransform &m, const QRectF &hole, const QPoint &origin);

} // namespace Reel
