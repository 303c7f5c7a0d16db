#pragma once
// The mascot: an ember blob with a rounded top, a narrow flat base, two dark
// capsule eyes and a small smile, drawn from a 100 × 100 design square. Its
// geometry and every animation are plain functions here (of its settings and of
// the time since it came on screen); ZibPainter draws a pose, the QML item
// `Zib` keeps the clock.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <optional>

namespace Zib {

enum class Mood { awake, asleep };

// The body outline fitted to any rectangle.
QPainterPath blob(const QRectF &rect);
// The smile (an open path) fitted to any rectangle.
QPainterPath smile(const QRectF &rect);
// The two eyes of a `size` mascot at the origin, in points, moved by the gaze
// (before any blink).
std::array<QRectF, 2> eyes(double size, Mood mood, QPointF gaze);
// The smile's offset in points for a gaze, and its stroke width.
QPointF smileOffset(double size, QPointF gaze);
double smileWidth(double size);

// The flip: squash (1 = normal; the body is scaled by 2 − squash across and
// squash up, about its bottom centre), y (points, negative = up) and rotation
// (degrees, about the centre).
struct Flip
{
    double squash = 1;
    double y = 0;
    double rotation = 0;
    friend bool operator==(const Flip &, const Flip &) = default;
};
// The flip `t` seconds after it was asked for (t < 0: not playing). Back at
// rest (a whole turn) once all its tracks have ended.
Flip flip(double size, double t, bool reduceMotion);
// Seconds until the flip's last track (the squash) has ended.
double flipDuration();

// One spark of the four that rise around the mascot.
struct Spark
{
    QRectF rect; // where the circle sits before it rises
    double scale = 0; // about its centre
    double opacity = 0;
    double rise = 0; // points, negative = up
};
std::array<Spark, 4> sparks(double size, double t);

// The settings a caller gives the mascot.
struct Settings
{
    double size = 40;
    Mood mood = Mood::awake;
    bool bob = false;
    bool land = false;
    bool sparks = false;
    bool glow = false;
    QPointF gaze;
};

// Everything that moves, at one moment.
struct Pose
{
    double landScale = 1; // about the bottom centre
    double landY = 0; // points, negative = up
    double landOpacity = 1;
    double bobY = 0; // points, negative = up
    double blink = 1; // vertical scale of each eye about its centre
    Flip flip;
    bool sparks = false;
    friend bool operator==(const Pose &, const Pose &) = default;
};

// The pose `t` seconds after the mascot came on screen. `moodAtStart` is the
// mood it had then (only an awake one blinks); `flipT` is the time since the
// last flip was asked for, if any. With reduce motion it is in place at once,
// neither bobs nor blinks nor shows sparks.
Pose pose(const Settings &settings, Mood moodAtStart, double t, std::optional<double> flipT, bool reduceMotion);

// When the pose next changes, `t` seconds after the mascot came on screen (the
// same arguments as pose()): `t` itself while something moves, the start of the
// next blink while only blinks are to come, infinity when it stays as it is.
double nextChange(const Settings &settings, Mood moodAtStart, double t, std::optional<double> flipT, bool reduceMotion);

// Timing constants of the loops.
inline constexpr double blinkWait = 4.2;
inline constexpr double blinkClose = 0.12;
inline constexpr double blinkOpen = 0.2;
inline constexpr double bobHalf = 1.3;
inline constexpr double sparkCycle = 1.8;
inline constexpr double landDuration = 3; // the landing spring has settled by then

} // namespace Zib

namespace ToneStripes {
// The bands of a tone swatch of w × h points: 9 wide every 18, leaning right as
// they rise; each band a separate quadrilateral.
QPainterPath bands(double w, double h);
} // namespace ToneStripes
