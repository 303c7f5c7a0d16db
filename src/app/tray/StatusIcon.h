#pragma once

// The tray's picture of the mascot: a solid body with two eyes and a smile cut
// out of it, in one colour, so that it reads on any panel. Drawn for the
// desktop's look: dark ink on a light panel, light ink on a dark one.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>

class QPainter;

namespace statusicon {

// The size of the picture in points.
inline constexpr double designSize = 18;

// Draws the icon into `rect` (designed for 0, 0, 18, 18; any square works)
// with the painter's current pen colour ignored and black as the body's
// colour; the eyes and the mouth are cleared to transparent. False, drawing
// nothing, without a painter or an active one.
bool drawIcon(QPainter *painter, const QRectF &rect, const QColor &color = Qt::black);

// The stroke width of the mouth for an icon drawn into `rect`.
double mouthWidth(const QRectF &rect);

// The icon as a `pixels`-square picture in `color`.
QImage image(int pixels, const QColor &color);

// The icon at the sizes trays ask for, for a dark or a light panel.
QIcon icon(bool darkPanel);
// The colour of the icon on a dark or a light panel.
QColor colorFor(bool darkPanel);

} // namespace statusicon
