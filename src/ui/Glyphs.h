#pragma once
// The small symbols the interface draws, as vector paths of our own (no icon
// theme): the grid, ring and diamond glyphs, the spark, and the symbols that
// buttons, chips, fields, rows and menu items show (checkmark, play, chevrons,
// snowflake, marks of actions, people and places, the ways to save, the
// clipboard). Every path is an area to fill in one colour.

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace Glyphs {

// A four-pointed spark with concave sides in a rectangle: u = width / 12 on
// both axes (the height is not used), so it is 11u high and may overflow.
QPainterPath spark(const QRectF &rect);

// Two by two rounded 7 × 7 squares with 2 between, in a 16 × 16 box.
QPainterPath grid();
// A 2-wide circle outline inside a 16 × 16 box.
QPainterPath ring();
// A 12 × 12 rounded square (radius 3) turned 45° about the centre of a 16 × 16 box.
QPainterPath diamond();

// A symbol drawn at a text size of `size` points, in a size × size box with
// the symbol centred; `weight` is a font weight (100 thin, 400 regular … 900
// black) that thins or thickens stroked symbols. Unknown names give an empty path.
QPainterPath symbol(const QString &name, double size, int weight = 400);
// What a symbol draws under itself in the same colour at a fifth of its
// strength (the spinner's track); empty for most.
QPainterPath faintPart(const QString &name, double size, int weight = 400);
// The names symbol() knows.
QStringList symbolNames();

// The fixed-size glyph views by name ("grid", "ring", "diamond"), or a symbol
// at `size`; empty for an unknown name.
QPainterPath byName(const QString &name, double size, int weight = 400);

} // namespace Glyphs
