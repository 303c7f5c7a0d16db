#include "ui/Confetti.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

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

void paint(QPainter &painter, QPointF origin, int count, double power, double seed, double elapsed)
{
    // Before the start, or once every particle has faded out, nothing shows.
    if (count <= 0 || !(elapsed > 0) || elapsed >= spent)
        return;
    painter.save();
    const QTransform base = painter.transform();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto &colours = palette();
    for (int i = 0; i < count; ++i) {
        const std::optional<Particle> q = particle(seed, i, elapsed, power);
        if (!q)
            continue;
        painter.setOpacity(q->opacity);
        painter.setBrush(colours[size_t(q->colour)]);
        QTransform at;
        at.translate(origin.x() + q->offset.x(), origin.y() + q->offset.y());
        const double s = q->size;
        if (q->dot) {
            // A turning circle looks the same: no rotation to pay for.
            painter.setTransform(at * base);
            painter.drawEllipse(QRectF(-s / 2, -s / 2, s, s));
        } else {
            at.rotate(q->spin);
            at.scale(1, q->flutter);
            painter.setTransform(at * base);
            painter.drawRoundedRect(QRectF(-s / 2, -q->length / 2, s, q->length), 2, 2);
        }
    }
    painter.restore();
}

} // namespace Confetti
