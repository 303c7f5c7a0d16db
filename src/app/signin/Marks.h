#pragma once

// The two provider marks of the sign-in buttons, drawn by our own hand.

#include <QColor>
#include <QSizeF>

class QPainter;

namespace marks {

// The multicolour ring with its bar, in the leading square of side
// min(width, height).
void paintGoogle(QPainter &painter, QSizeF size);

// An apple with a leaf and a bite, filled with `color`, centred in the
// leading square of side min(width, height).
void paintApple(QPainter &painter, QSizeF size, const QColor &color);

} // namespace marks
