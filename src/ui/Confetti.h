#pragma once
// A burst of confetti: coloured dots and paper strips thrown up from one
// point, arcing out and falling while they spin, flutter and fade. Nothing is
// stored per particle: every particle is worked out afresh for each frame from
// the burst's seed, its index and the time since the burst began, so an equal
// seed replays the same burst.

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

class QPainter;

namespace Confetti {

// How many particles and how strong a throw each celebration uses.
struct Use
{
    int count;
    double power;
};
inline constexpr Use saveBurst{48, 1.05};
inline constexpr Use milestoneBurst{96, 1.3};
inline constexpr Use welcomeBurst{56, 1.05};

// Seconds of flight (progress 0 to 1) and the longest start delay.
inline constexpr double flight = 1.5;
inline constexpr double maxDelay = 0.12;
// From this many seconds after the start nothing is drawn any more.
inline constexpr double spent = flight + maxDelay;

// One particle as drawn at one moment.
struct Particle
{
    QPointF offset; // from the burst's origin, y downwards
    double opacity; // (0, 1]
    double spin; // degrees
    double size; // width of a strip, diameter of a dot
    bool dot; // else a strip
    double length; // of a strip
    double flutter; // a strip's vertical scale after the spin, in [0.05, 1]
    int colour; // index into palette()
};

// The six colours, the same in light and dark.
const std::array<QColor, 6> &palette();

// A random seed in [1, 1000] for a new burst.
double newSeed();

// fract(sin(seed × 9301 + index × 49297 + key) × 10000), in [0, 1).
double hash(double seed, int index, double key);

// Particle `index` of the burst with `seed` and `power` at `elapsed` seconds
// after its start; nothing when it is not drawn then (not yet thrown, faded
// out, or a time that is not a number).
std::optional<Particle> particle(double seed, int index, double elapsed, double power);

// The area the particles drawn at `elapsed` cover around `origin` (empty when
// none is drawn): what a frame must repaint, with the area of the frame before.
QRectF bounds(QPointF origin, int count, double power, double seed, double elapsed);

// Draws particles 0 to count − 1 (later ones over earlier ones) around
// `origin` in the painter's coordinates. Nothing for a count of 0 or less.
void paint(QPainter &painter, QPointF origin, int count, double power, double seed, double elapsed);

} // namespace Confetti
