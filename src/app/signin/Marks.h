#pragma once

// The two provider marks of the sign-in buttons, drawn by our own hand.

#include <QColor>
#include <QSizeF>
#include <QString>

class QPainter;

namespace marks {

// The multicolour ring with its bar, in the leading square of side
// min(width, height).
void paintGoogle(QPainter &painter, QSizeF size);

// An apple with a leaf and a bite, filled with `color`, centred in the
// leading square of side min(width, height).
void paintApple(QPainter &painter, QSizeF size, const QColor &color);

// A glyph of a way to save, stroked and filled with `color` in the leading
// square of side min(width, height): "tray" (a screen with its panel and an
// arrow into it), "window" (a window with its title bar) or "selection" (a
// menu and the pointer), or "chevronLeft" (Back). Any other name draws nothing.
void paintWay(QPainter &painter, const QString &name, QSizeF size, const QColor &color);

} // namespace marks
