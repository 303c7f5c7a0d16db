#pragma once
// A burst of confetti: coloured dots and paper strips thrown up from one
// point, arcing out and falling while they spin, flutter and fade. Nothing is
// stored per particle: every particle is worked out afresh for each frame from
// the burst's seed, its index and the time since the burst began, so an equal
// seed replays the same burst.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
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

// Fills one piece, centred on the painter's origin, as the painter's current
// transform places it: a dot of diameter `size`, or a strip `size` wide and
// `length` long with rounded corners, squeezed along its length by `flutter`.
void drawPiece(QPainter &painter, const Particle &piece);

// The pieces of a burst drawn once each into small pictures, which every
// frame then places, turns and fades. A strip is drawn at a few steps of its
// flutter, one above the other in its picture, so a frame only ever squeezes
// a step a little and thin strips stay as thin as they are. Keep one per
// burst: a new seed brings new sizes, and the pictures of the old ones are
// dropped.
class Sprites
{
public:
    struct Sprite
    {
        const QImage *image;
        QRect source; // the step's part of the picture, in pixels
        double flutter; // the flutter it was drawn with
    };
    // The picture of `piece` for a device `scale` pixels to the point; good
    // until the next call.
    Sprite of(const Particle &piece, double scale);
    // How many pieces have pictures.
    qsizetype size() const { return m_pieces.size(); }
    void clear() { m_pieces.clear(); }

private:
    struct Key
    {
        double size, length, scale;
        int colour;
        bool dot;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, k.size, k.length, k.scale, k.colour, k.dot);
        }
    };
    struct Piece
    {
        QImage image;
        QList<QRect> steps;
    };
    QHash<Key, Piece> m_pieces;
};

// Draws particles 0 to count − 1 (later ones over earlier ones) around
// `origin` in the painter's coordinates. Nothing for a count of 0 or less.
void paint(QPainter &painter, Sprites &sprites, QPointF origin, int count, double power, double seed, double elapsed);

} // namespace Confetti
