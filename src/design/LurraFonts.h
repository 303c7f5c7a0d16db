#pragma once
// The design typeface, Instrument Sans in four weights, compiled in as resources.

#include <QFont>
#include <QString>

struct TypeStyle;

namespace LurraFonts {

// The family every text style uses.
QString family();

// Registers the four faces with the application's font database. Only the
// first call does any work; a face whose file is missing is skipped. Call it on
// the main thread, after the QGuiApplication exists and before any view is built.
void registerFonts();

// Whether registerFonts() has run.
bool registered();

// The face for a numeric weight: below 450 Regular, 450–549 Medium, 550–649
// SemiBold, 650 and above Bold.
QFont::Weight faceWeight(int weight);

// The design typeface at a fixed size in logical pixels (it does not follow the
// desktop's font-size setting), with the face chosen from the weight.
QFont font(int weight, double size);

// The font of a text run in a style: its face, size and tracking (no line
// spacing and no case, so runs of several styles can be drawn one after another).
QFont font(const TypeStyle &style);

} // namespace LurraFonts
