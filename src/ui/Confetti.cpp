#include "ui/Confetti.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Confetti {

namespace {

constexpr double pi = std::numbers::pi;

// The key of each property of a particle.
enum Key : int {
    angleKey = 233,
    speedKey = 466,
    spinKey = 699,
    sizeKey = 932,
    lengthKey = 1165,
    delayKey = 1398,
    shapeKey = 1631,
    wobbleKey = 1864,
    phaseKey = 2097,
    flutterKey = 2330,
};

} // namespace

const std::array<QColor, 6> &palette()
{
    static const std::array<QColor, 6> colours{
        QColor(0xF0, 0x55, 0x2B), QColor(0xFF, 0x8A, 0x63), QColor(0xC8, 0x43, 0x1C),
        QColor(0x1B, 0x19, 0x17), QColor(0x38, 0x3C, 0x42), QColor(0x3A, 0x42, 0x3A),
    };
    return colours;
}

double newSeed()
{
    return 1 + QRandomGenerator::global()->generateDouble() * 999;
}

double hash(double seed, int index, double key)
{
    const double x = std::sin(seed * 9301 + double(index) * 49297 + key) * 10000;
    const double f = x - std::floor(x);
    // Rounding can land a value a hair below an integer on the integer itself.
    return f >= 1 ? 0 : f;
}

std::optional<Particle> particle(double seed, int index, double elapsed, double power)
{
    auto r = [&](Key k) { return hash(seed, index, double(k)); };

    const double delay = maxDelay * r(delayKey);
    double p = (elapsed - delay) / flight;
    // Not a number, not yet thrown, or thrown this very instant.
    if (!(p > 0))
        return std::nullopt;
    if (p >= 1)
        p = 1;
    const double e = 1 - (1 - p) * (1 - p);
    const double opacity = e < 0.75 ? 1.0 : 1 - 4 * (e - 0.75);
    if (!(opacity > 0))
        return std::nullopt;

    const double angle = (r(angleKey) - 0.5) * 1.15 * pi - pi / 2;
    const double speed = (r(speedKey) * 320 + 260) * power;
    const double t = flight * e;
    const double wobble = r(wobbleKey) * 6 + 4;
    const double phase = r(phaseKey) * 2 * pi;

    Particle out{};
    out.offset = QPointF(std::cos(angle) * speed * t * 0.6 + std::sin(3 * pi * e + phase) * wobble * e,
                         std::sin(angle) * speed * t * 0.6 + 270 * t * t);
    out.opacity = opacity;
    out.size = r(sizeKey) * 6 + 6;
    out.spin = (r(spinKey) - 0.5) * 900 * e;
    out.dot = r(shapeKey) > 0.7;
    out.colour = index % 6;
    if (out.dot) {
        out.length = out.size;
        out.flutter = 1;
    } else {
        const double k = r(flutterKey) * 4 + 2;
        out.length = r(lengthKey) * 8 + 9;
        out.flutter = std::max(std::abs(std::cos(pi * e * k)), 0.05);
    }
    return out;
}

QRectF bounds(QPointF origin, int count, double power, double seed, double elapsed)
{
    QRectF area;
    if (count <= 0 || !(elapsed > 0) || elapsed >= spent)
        return area;
    for (int i = 0; i < count; ++i) {
        const std::optional<Particle> q = particle(seed, i, elapsed, power);
        if (!q)
            continue;
        // Whatever the spin, the piece stays inside the circle round its
        // corners; a pixel more for the antialiased edge.
        const double r = std::hypot(q->size, q->length) / 2 + 1;
        const QPointF c = origin + q->offset;
        area |= QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }
    return area;
}

void drawPiece(QPainter &painter, const Particle &piece)
{
    const double s = piece.size;
    if (piece.dot) {
        painter.drawEllipse(QRectF(-s / 2, -s / 2, s, s));
        return;
    }
    painter.scale(1, piece.flutter);
    painter.drawRoundedRect(QRectF(-s / 2, -piece.length / 2, s, piece.length), 2, 2);
}

namespace {

// A strip's pictures are drawn at flutters 1, 0.75, 0.75², … 0.75¹⁰ (just over
// the thinnest, 0.05); a frame takes the nearest one at least as thick and
// squeezes it by no more than a quarter.
constexpr double flutterStep = 0.75;
constexpr int flutterSteps = 10;
// A transparent margin round each picture, in device pixels, so that its
// smoothed edges fade out inside it.
constexpr int margin = 1;

int stepOf(double flutter)
{
    if (!(flutter < 1))
        return 0;
    return std::clamp(int(std::floor(std::log(flutter) / std::log(flutterStep))), 0, flutterSteps);
}

} // namespace

Sprites::Sprite Sprites::of(const Particle &piece, double scale)
{
    const int step = piece.dot ? 0 : stepOf(piece.flutter);
    const Key key{piece.size, piece.dot ? 0 : piece.length, scale, piece.colour, piece.dot};
    auto found = m_pieces.constFind(key);
    if (found == m_pieces.cend()) {
        // A burst has at most a few hundred pieces; more only when the owner
        // keeps one for bursts of many seeds.
        if (m_pieces.size() >= 1024)
            m_pieces.clear();
        // Every step of the piece at once, with one painter, each in its own
        // band with its margin.
        Piece drawn;
        const int steps = piece.dot ? 1 : flutterSteps + 1;
        const int wide = int(std::ceil(piece.size * scale)) + 2 * margin;
        int top = 0;
        for (int k = 0; k < steps; ++k) {
            const double tall = piece.dot ? piece.size : piece.length * std::pow(flutterStep, k);
            const int high = int(std::ceil(tall * scale)) + 2 * margin;
            drawn.steps.append(QRect(0, top, wide, high));
            top += high;
        }
        drawn.image = QImage(wide, top, QImage::Format_ARGB32_Premultiplied);
        drawn.image.fill(Qt::transparent);
        QPainter p(&drawn.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette()[size_t(piece.colour)]);
        Particle shape = piece;
        for (int k = 0; k < steps; ++k) {
            const QRectF band = drawn.steps.at(k);
            shape.flutter = piece.dot ? 1 : std::pow(flutterStep, k);
            p.resetTransform();
            p.translate(band.center());
            p.scale(scale, scale);
            drawPiece(p, shape);
        }
        p.end();
        found = m_pieces.insert(key, std::move(drawn));
    }
    return Sprite{&found->image, found->steps.at(step), piece.dot ? 1 : std::pow(flutterStep, step)};
}

void paint(QPainter &painter, Sprites &sprites, QPointF origin, int count, double power, double seed, double elapsed)
{
    // Before the start, or once every particle has faded out, nothing shows.
    if (count <= 0 || !(elapsed > 0) || elapsed >= spent)
        return;
    const QTransform base = painter.transform();
    // Pictures are drawn at the device's own resolution, as many pixels to
    // the point as the painter's transform and the device's pixel ratio make.
    const double scale = std::max(std::sqrt(std::abs(painter.deviceTransform().determinant())), 0.01);
    const double opacity = painter.opacity();
    const QPainter::RenderHints hints = painter.renderHints();
    // The pictures' margins are transparent: their edges need no antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < count; ++i) {
        const std::optional<Particle> q = particle(seed, i, elapsed, power);
        if (!q)
            continue;
        const Sprites::Sprite sprite = sprites.of(*q, scale);
        // The raster engine rounds a filled shape's faded alpha but cuts a
        // picture's short; half of its 1/256 step more brings them level, so
        // the last faint pieces of a burst still show.
        painter.setOpacity(q->opacity + 0.5 / 256);
        QTransform at;
        at.translate(origin.x() + q->offset.x(), origin.y() + q->offset.y());
        // A turning circle looks the same: no rotation to pay for.
        if (!q->dot) {
            at.rotate(q->spin);
            at.scale(1, q->flutter / sprite.flutter);
        }
        painter.setTransform(at * base);
        const QSizeF size = QSizeF(sprite.source.size()) / scale;
        painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), *sprite.image, sprite.source);
    }
    painter.setTransform(base);
    painter.setOpacity(opacity);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter.setRenderHints(hints);
}

} // namespace Confetti
