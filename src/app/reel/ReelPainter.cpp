#include "app/reel/ReelPainter.h"

#include "app/reel/MiniWindowSchedule.h"
#include "app/reel/ReelMath.h"
#include "app/reel/ReelScenes.h"
#include "app/reel/ReelTime.h"
#include "design/LuPainter.h"
#include "design/LurraFonts.h"
#include "design/Mosaic.h"
#include "design/Zib.h"
#include "ui/Glyphs.h"
#include "ui/Looks.h"
#include "ui/Phrases.h"

#include <QFontDatabase>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;
using namespace Reel;

namespace {

QPainterPath rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath capsule(const QRectF &r)
{
    const double radius = std::min(r.width(), r.height()) / 2;
    return rounded(r, radius);
}

// Colour mixing in a perceptual space (Oklab), as the sidebar's rows and its
// "Save a link" row mix between two tokens.
struct Lab
{
    double l, a, b, alpha;
};

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

Lab toLab(const QColor &c)
{
    const double r = toLinear(c.redF()), g = toLinear(c.greenF()), b = toLinear(c.blueF());
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s, c.alphaF()};
}

QColor fromLab(const Lab &c)
{
    const double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    auto out = [](double v) { return float(std::clamp(fromLinear(v), 0.0, 1.0)); };
    return QColor::fromRgbF(out(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
                            out(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
                            out(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s), float(c.alpha));
}

QColor mixed(const QColor &from, const QColor &to, double k)
{
    if (k <= 0)
        return from;
    if (k >= 1)
        return to;
    const Lab a = toLab(from), b = toLab(to);
    return fromLab(
        {a.l + (b.l - a.l) * k, a.a + (b.a - a.a) * k, a.b + (b.b - a.b) * k, a.alpha + (b.alpha - a.alpha) * k});
}

// Small symbols of the mock interface that the glyph set lacks, in a size × size box.
QPainterPath plusSymbol(double size, double weight)
{
    QPainterPath path;
    const double w = size * weight, arm = size * 0.82;
    const double o = (size - arm) / 2, c = (size - w) / 2;
    path.addRoundedRect(QRectF(o, c, arm, w), w / 2, w / 2);
    path.addRoundedRect(QRectF(c, o, w, arm), w / 2, w / 2);
    path.setFillRule(Qt::WindingFill);
    return path;
}

QPainterPath strokeOf(const QPainterPath &line, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPainterPath searchSymbol(double size)
{
    QPainterPath line;
    const double r = size * 0.3;
    line.addEllipse(QPointF(size * 0.43, size * 0.43), r, r);
    line.moveTo(size * 0.65, size * 0.65);
    line.lineTo(size * 0.9, size * 0.9);
    return strokeOf(line, size * 0.13);
}

QPainterPath linkSymbol(double size)
{
    // Two interlocking rounded links on a diagonal.
    QPainterPath line;
    QTransform turn;
    turn.translate(size / 2, size / 2);
    turn.rotate(-45);
    const double w = size * 0.48, h = size * 0.3;
    QPainterPath a, b;
    a.addRoundedRect(QRectF(-w + size * 0.06, -h / 2, w, h), h / 2, h / 2);
    b.addRoundedRect(QRectF(-size * 0.06, -h / 2, w, h), h / 2, h / 2);
    line.addPath(turn.map(a));
    line.addPath(turn.map(b));
    return strokeOf(line, size * 0.11);
}

// The parts of the picture `all` above, below, left and right of its part `h`.
std::array<QRect, 4> around(const QRect &all, const QRect &h)
{
    return {
        QRect(0, 0, all.width(), h.top()),
        QRect(0, h.bottom() + 1, all.width(), all.height() - h.bottom() - 1),
        QRect(0, h.top(), h.left(), h.height()),
        QRect(h.right() + 1, h.top(), all.width() - h.right() - 1, h.height()),
    };
}

// The parts of a picture placed at `origin` (in device pixels) that lie outside
// `hole` (in the painter's coordinates, mapped by `m`); the hole loses its
// partly covered edge pixels to them.
std::array<QRect, 4> outsideHole(const QRect &all, const QTransform &m, const QRectF &hole, const QPoint &origin)
{
    return around(
        all,
        m.mapRect(hole).translated(-origin.x(), -origin.y()).toAlignedRect().adjusted(1, 1, -1, -1).intersected(all));
}

} // namespace

struct ReelPainter::Impl
{
    QPainter *p = nullptr;
    bool dark = false;
    double baseScale = 1; // the device scale the frame is drawn at
    // The pixel format of every kept picture and layer: the frame's own, so that
    // copying one into the frame stays on the painter's plain blending path.
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;

    // Takes the frame's format; kept pictures of another format are dropped.
    void useFormatOf(const QPaintDevice *device)
    {
        const QImage::Format wanted = device && device->devType() == QInternal::Image
                && static_cast<const QImage *>(device)->format() == QImage::Format_RGBA8888_Premultiplied
            ? QImage::Format_RGBA8888_Premultiplied
            : QImage::Format_ARGB32_Premultiplied;
        if (wanted == format)
            return;
        format = wanted;
        shadows.clear();
        pictures.clear();
        memos.clear();
        layers.clear();
        windowLayer = QImage();
        ring.pixels.clear();
    }
    // A premultiplied ARGB colour as a pixel of the frame's format.
    quint32 pixelOf(QRgb premultiplied) const
    {
        if (format == QImage::Format_ARGB32_Premultiplied)
            return premultiplied;
        return (premultiplied & 0xff00ff00u) | ((premultiplied >> 16) & 0xffu) | ((premultiplied & 0xffu) << 16);
    }

    QColor c(const LuColor &token) const { return token.color(dark); }

    // ---- Fonts and texts ----------------------------------------------------

    struct Face
    {
        QFont font;
        QFontMetricsF metrics{QFont()};
        QString key; // of the font, for the laid-out texts
        mutable QHash<QString, double> widths; // of the texts measured in it
    };
    std::map<std::tuple<int, int, int>, Face> faces;
    QHash<QString, QStaticText> texts;

    const Face &face(int weight, double size, double tracking = 0)
    {
        const auto key = std::make_tuple(weight, int(std::lround(size * 10)), int(std::lround(tracking * 100)));
        auto it = faces.find(key);
        if (it == faces.end()) {
            QFont font;
            if (weight < 0) {
                font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                font.setPixelSize(int(std::lround(size)));
            } else {
                font = LurraFonts::font(weight, size);
            }
            if (tracking != 0)
                font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
            it = faces.emplace(key, Face{font, QFontMetricsF(font), font.key(), {}}).first;
        }
        return it->second;
    }
    static constexpr int mono = -1; // the monospaced face of picture labels

    double width(const Face &f, const QString &s)
    {
        auto &widths = f.widths;
        auto it = widths.constFind(s);
        if (it == widths.constEnd()) {
            bound(widths);
            it = widths.insert(s, f.metrics.horizontalAdvance(s));
        }
        return *it;
    }
    double height(const Face &f) { return f.metrics.height(); }

    // A one-line text with its top-left corner at `at`.
    void text(QPointF at, const QString &s, const Face &f, const QColor &colour)
    {
        const QString key = s + QChar(0) + f.key;
        auto it = texts.find(key);
        if (it == texts.end()) {
            QStaticText st(s);
            st.setTextFormat(Qt::PlainText);
            st.setPerformanceHint(QStaticText::AggressiveCaching);
            st.prepare(QTransform(), f.font);
            it = texts.insert(key, st);
        }
        p->setFont(f.font);
        p->setPen(colour);
        p->drawStaticText(at, *it);
    }
    // A text cut with an ellipsis to `maxWidth`.
    void textElided(QPointF at, const QString &s, const Face &f, const QColor &colour, double maxWidth)
    {
        text(at, f.metrics.elidedText(s, Qt::ElideRight, maxWidth), f, colour);
    }
    // A text centred on a point.
    void textCentred(QPointF centre, const QString &s, const Face &f, const QColor &colour)
    {
        text(centre - QPointF(width(f, s) / 2, height(f) / 2), s, f, colour);
    }

    // ---- Shadows --------------------------------------------------------------

    // Shadows of rounded rectangles and other fixed shapes, blurred once per
    // shape, look and scale and then reused.
    struct ShadowImage
    {
        QImage image;
        double reach = 0;
    };
    QHash<QString, ShadowImage> shadows;

    void shadow(const QRectF &rect, double radius, const LuShadow &token, const QString &shapeKey = {},
                const QPainterPath &shape = {}, const QRectF &hole = {})
    {
        if (const ShadowImage *it = shadowImage(rect, radius, token, shapeKey, shape))
            place(QRectF(rect.x() - it->reach, rect.y() - it->reach, rect.width() + 2 * it->reach,
                         rect.height() + 2 * it->reach),
                  it->image, hole, true);
    }

    // The blurred picture of a shadow, made on first use; null for no shadow.
    const ShadowImage *shadowImage(const QRectF &rect, double radius, const LuShadow &token,
                                   const QString &shapeKey = {}, const QPainterPath &shape = {})
    {
        const auto &layers = token.resolve(dark);
        if (layers.empty())
            return nullptr;
        const double scale = deviceScale();
        const QString key = u"%1|%2|%3|%4|%5|%6|%7"_s.arg(rect.width())
                                .arg(rect.height())
                                .arg(radius)
                                .arg(quintptr(&token))
                                .arg(dark)
                                .arg(scale)
                                .arg(shapeKey);
        auto it = shadows.find(key);
        if (it == shadows.end()) {
            bound(shadows);
            const double reach = LuPainter::shadowReach(layers) + 2;
            QImage image(QSize(int(std::ceil((rect.width() + 2 * reach) * scale)),
                               int(std::ceil((rect.height() + 2 * reach) * scale))),
                         format);
            image.fill(Qt::transparent);
            {
                QPainter ip(&image);
                ip.setRenderHint(QPainter::Antialiasing);
                ip.scale(scale, scale);
                ip.translate(reach, reach);
                const QPainterPath path
                    = shape.isEmpty() ? rounded(QRectF(0, 0, rect.width(), rect.height()), radius) : shape;
                LuPainter::drawShadow(ip, path, layers);
            }
            it = shadows.insert(key, {image, reach});
        }
        return &*it;
    }

    // Still pictures (tone stripes, mosaics) drawn once per size, look and
    // scale, then reused: filling the stripes' bands is the costliest part of a frame.
    QHash<QString, QImage> pictures;

    // Cached pictures are made at the device's own scale and copied pixel for
    // pixel while the painter only moves and scales (resampling a large shadow
    // every frame would cost more than drawing the frame); under a rotation
    // they are drawn through it.
    bool axisAligned() const
    {
        const QTransform &m = p->worldTransform();
        return m.m12() == 0 && m.m21() == 0 && m.m11() > 0 && m.m22() > 0;
    }
    double currentScale() const { return std::sqrt(std::abs(p->worldTransform().determinant())); }
    // Whether pictures are copied pixel for pixel: at the frame's own scale,
    // without rotation. Elements that are being scaled or turned use a few
    // stepped scales and are resampled instead.
    bool exact() const { return axisAligned() && std::abs(currentScale() - baseScale) < 1e-6; }
    double deviceScale() const
    {
        return exact() ? std::max(0.05, baseScale) : std::max(0.25, std::ceil(currentScale() * 8) / 8);
    }
    // Sets the painter up to copy images pixel for pixel in device
    // coordinates. Smooth resampling is off: it changes nothing at whole
    // pixels, but it would take every copy off the painter's fast path.
    void unscaled()
    {
        p->resetTransform();
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }

    // Draws a picture made at deviceScale() into `target`. A `hole` (in the
    // target's coordinates) that later drawing covers anyway is left out, so a
    // large shadow or border costs only its edges.
    // A `soft` picture (a blurred shadow) is resampled from its nearest pixels
    // while it is scaled or turned: smoothing changes nothing visible in a blur,
    // but costs several times the copy.
    void place(const QRectF &target, const QImage &image, const QRectF &hole = {}, bool soft = false)
    {
        if (!exact()) {
            if (!soft) {
                p->drawImage(target, image);
                return;
            }
            p->save();
            p->setRenderHint(QPainter::SmoothPixmapTransform, false);
            p->drawImage(target, image);
            p->restore();
            return;
        }
        const QTransform m = p->worldTransform();
        const QPointF at = m.map(target.topLeft());
        const QPoint origin(int(std::round(at.x())), int(std::round(at.y())));
        p->save();
        unscaled();
        if (hole.isEmpty()) {
            p->drawImage(origin, image);
        } else {
            for (const QRect &part : outsideHole(image.rect(), m, hole, origin)) {
                if (!part.isEmpty())
                    p->drawImage(origin + part.topLeft(), image, part);
            }
        }
        p->restore();
    }

    template<typename Cache> static void bound(Cache &cache)
    {
        // Animated scales make new entries; old ones are dropped before they pile up.
        if (cache.size() > 400)
            cache.clear();
    }

    void picture(const QRectF &rect, const QString &what, const std::function<void(QPainter &)> &draw,
                 const QRectF &hole = {})
    {
        const double scale = deviceScale();
        const QString key = u"%1|%2|%3|%4|%5"_s.arg(what).arg(rect.width()).arg(rect.height()).arg(dark).arg(scale);
        auto it = pictures.find(key);
        if (it == pictures.end()) {
            bound(pictures);
            QImage image(QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))), format);
            image.fill(Qt::transparent);
            {
                QPainter ip(&image);
                ip.setRenderHint(QPainter::Antialiasing);
                ip.scale(scale, scale);
                draw(ip);
            }
            it = pictures.insert(key, image);
        }
        place(rect, *it, hole);
    }

    // Tone stripes filling `rect`, clipped to rounded corners: all four, or the top two.
    void stripes(const QRectF &rect, Lu::Tone tone, double radius, bool topOnly = false)
    {
        picture(rect, u"stripes %1 %2 %3"_s.arg(int(tone)).arg(radius).arg(topOnly), [&](QPainter &ip) {
            const QRectF r(0, 0, rect.width(), rect.height());
            if (radius > 0) {
                QPainterPath clip;
                clip.addRoundedRect(topOnly ? r.adjusted(0, 0, 0, radius) : r, radius, radius);
                ip.setClipPath(clip);
            }
            LuPainter::drawToneStripes(ip, r.width(), r.height(), tone, dark);
        });
    }

    // ---- Groups ---------------------------------------------------------------

    // Draws `body` at `opacity` as one layer (so overlapping parts do not show
    // through each other) when it is partly transparent; `bounds` must hold
    // everything it draws, shadows included.
    void group(double opacity, const QRectF &bounds, const std::function<void()> &body)
    {
        if (opacity <= 0)
            return;
        if (opacity >= 1) {
            body();
            return;
        }
        const QTransform m = p->worldTransform();
        QRectF device = m.mapRect(bounds).intersected(
            p->device() ? QRectF(0, 0, p->device()->width(), p->device()->height()) : m.mapRect(bounds));
        // Nothing outside the clip would show: the layer need not hold it.
        if (p->hasClipping() && m.type() <= QTransform::TxScale)
            device = device.intersected(m.mapRect(p->clipBoundingRect()).adjusted(-1, -1, 1, 1));
        const QRect box = device.toAlignedRect();
        if (box.isEmpty())
            return;
        // Layers are kept from frame to frame, one for each depth of nesting:
        // a fresh large image every frame costs more in allocation than in drawing.
        const size_t depth = groupDepth++;
        if (layers.size() <= depth)
            layers.resize(depth + 1);
        QImage &layer = layers[depth];
        if (layer.width() < box.width() || layer.height() < box.height())
            layer = QImage(QSize(std::max(layer.width(), box.width()), std::max(layer.height(), box.height())), format);
        const QRect used(QPoint(0, 0), box.size());
        clear(layer, used);
        QPainter *outer = p;
        {
            QPainter lp(&layer);
            lp.setClipRect(used);
            lp.setRenderHints(outer->renderHints());
            lp.translate(-box.topLeft());
            lp.setTransform(m, true);
            p = &lp;
            body();
            p = outer;
        }
        --groupDepth;
        p->save();
        unscaled();
        p->setOpacity(p->opacity() * opacity);
        p->drawImage(box.topLeft(), layer, used);
        p->restore();
    }
    std::vector<QImage> layers;
    size_t groupDepth = 0;

    // Sets every pixel of a part of an image to one value.
    static void fill(QImage &image, const QRect &part, quint32 pixel)
    {
        const QRect r = part.intersected(image.rect());
        if (r.isEmpty())
            return;
        uchar *bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(reinterpret_cast<quint32 *>(bits + y * stride) + r.left(), r.width(), pixel);
    }

    // Makes a part of an image transparent.
    static void clear(QImage &image, const QRect &part) { fill(image, part, 0u); }

    // ---- Views drawn again only when their inputs change ---------------------

    // The sidebar, each chapter's scene and the cards and tiles in them depend
    // on a few values alone (the sidebar's puck, glow and streak; a scene's
    // clamped progress; a card's state), which hold still for most of the
    // loop. Each keeps its last picture with the inputs it was drawn for, and
    // is copied rather than drawn while they repeat.
    struct Memo
    {
        QString key;
        QImage image;
    };
    std::map<QString, Memo> memos; // by what they show; a map keeps them in place while one draws another

    void memoised(const QString &slot, const QRectF &rect, const QString &inputs, const std::function<void()> &draw)
    {
        const double scale = deviceScale();
        const QString key
            = u"%1|%2|%3|%4|%5"_s.arg(inputs).arg(dark).arg(scale, 0, 'g', 17).arg(rect.width()).arg(rect.height());
        Memo &memo = memos[slot];
        if (memo.key != key || memo.image.isNull()) {
            // The picture is drawn again in the image it had while its size holds.
            const QSize size(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)));
            if (memo.image.size() != size)
                memo.image = QImage(size, format);
            memo.image.fill(Qt::transparent);
            memo.key = key;
            QPainter *outer = p;
            const double outerScale = baseScale;
            {
                QPainter ip(&memo.image);
                ip.setRenderHints(outer->renderHints());
                ip.scale(scale, scale);
                ip.translate(-rect.topLeft());
                p = &ip;
                baseScale = scale;
                draw();
            }
            p = outer;
            baseScale = outerScale;
        }
        place(rect, memo.image);
    }

    // A card or tile at `opacity`: its kept picture while the painter copies
    // pictures pixel for pixel, else drawn as a group. `bounds` must hold
    // everything it draws, shadows included.
    void view(const QString &slot, double opacity, const QRectF &bounds, const QString &inputs,
              const std::function<void()> &draw)
    {
        if (opacity <= 0)
            return;
        if (!exact()) {
            group(opacity, bounds, draw);
            return;
        }
        p->save();
        p->setOpacity(p->opacity() * opacity);
        memoised(slot, bounds, inputs, draw);
        p->restore();
    }

    static QString inputsOf(std::initializer_list<double> values)
    {
        QString out;
        for (double v : values)
            out += QString::number(v, 'g', 17) + u' ';
        return out;
    }

    // A chapter's scene: absent at envelope 0, else its picture at that opacity, sunk.
    void scene(double envelope, const QString &slot, double progress, const std::function<void()> &draw)
    {
        if (envelope <= 0)
            return;
        p->save();
        p->translate(0, sinkOf(envelope));
        p->setOpacity(p->opacity() * envelope);
        memoised(slot, QRectF(0, 0, contentWidth, windowHeight), inputsOf({progress}), draw);
        p->restore();
    }

    // ---- Shared drawings ----------------------------------------------------

    // A rounded rectangle's outline `w` wide inside its edge (filled, which
    // costs less than stroking).
    void outline(const QRectF &r, double radius, double w, const QColor &colour)
    {
        const double inset = std::max(radius, w) + 1;
        picture(
            r, u"outline %1 %2 %3"_s.arg(radius).arg(w).arg(colour.rgba()),
            [&](QPainter &ip) {
                const QRectF local(0, 0, r.width(), r.height());
                QPainterPath ring;
                ring.addRoundedRect(local, radius, radius);
                const double inner = std::max(0.0, radius - w);
                ring.addRoundedRect(local.adjusted(w, w, -w, -w), inner, inner);
                ring.setFillRule(Qt::OddEvenFill);
                ip.fillPath(ring, colour);
            },
            r.adjusted(inset, inset, -inset, -inset));
    }

    void zib(QPointF topLeft, double size, double t, bool glow = false)
    {
        Zib::Settings s;
        s.size = size;
        // At rest: the frame is a function of the reel time alone, so the mascot
        // keeps no blink timer of its own (a still frame must not catch it mid-blink).
        const Zib::Pose pose = Zib::pose(s, Zib::Mood::awake, t, std::nullopt, true);
        p->save();
        p->translate(topLeft);
        if (glow) {
            const QRectF square(0, 0, size, size);
            shadow(square, 0, Lu::Shadow::glow, u"zib"_s, Zib::blob(square));
        }
        LuPainter::drawZib(*p, s, pose, t);
        p->restore();
    }

    void avatar(QPointF centre, double size, const QString &id, const QString &name, bool me,
                std::optional<QColor> ring = {})
    {
        const QRectF r(centre.x() - size / 2, centre.y() - size / 2, size, size);
        const QColor fill = me
            ? c(Lu::Colors::avatarBg)
            : Lu::colors(Lu::toneFromName(Looks::avatarTone(id)).value_or(Lu::Tone::sage)).b.color(dark);
        p->setPen(Qt::NoPen);
        p->setBrush(fill);
        p->drawEllipse(r);
        if (ring) {
            const double w = Looks::avatarRingWidth(size);
            p->setPen(QPen(*ring, w));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
        }
        const Face &f = face(700, Looks::avatarFontSize(size));
        textCentred(centre, Phrases::initials(name), f, me ? c(Lu::Colors::avatarFg) : c(Lu::Colors::ink));
    }

    void spark(const QRectF &r, const QColor &colour) { p->fillPath(Glyphs::spark(r), colour); }

    void sparks(QPointF centre, double t)
    {
        if (!sparksShown(t))
            return;
        for (const Spark &s : sparksAt(t)) {
            if (s.scale <= 0)
                continue;
            p->save();
            p->translate(centre + s.offset);
            p->rotate(s.turn);
            p->scale(s.scale, s.scale);
            spark(QRectF(-s.size / 2, -s.size / 2, s.size, s.size), c(Lu::Colors::ember));
            p->restore();
        }
    }

    void checkDisc(QPointF centre, double size)
    {
        p->setPen(Qt::NoPen);
        p->setBrush(c(Lu::Colors::ember));
        p->drawEllipse(centre, size / 2, size / 2);
        const double g = size * 0.42;
        p->save();
        p->translate(centre - QPointF(g / 2, g / 2));
        p->fillPath(Glyphs::symbol(u"checkmark"_s, g, 800), Qt::white);
        p->restore();
    }

    // The toast capsule centred on a point.
    void toast(QPointF centre, const QString &message, std::optional<std::pair<QString, QString>> person, double t)
    {
        const Face &f = face(600, 10.5);
        const double w = 6 + 18 + 7 + width(f, message) + 12;
        const QRectF r(centre.x() - w / 2, centre.y() - 15, w, 30);
        shadow(r, 15, Lu::Shadow::floating);
        p->fillPath(capsule(r), c(Lu::Colors::card));
        outline(r, std::min(r.width(), r.height()) / 2, 0.5, c(Lu::Colors::lineFaint));
        if (person)
            avatar(QPointF(r.x() + 6 + 9, centre.y()), 18, person->first, person->second, false);
        else
            zib(QPointF(r.x() + 6, centre.y() - 9), 18, t);
        text(QPointF(r.x() + 6 + 18 + 7, centre.y() - height(f) / 2), message, f, c(Lu::Colors::ink));
    }

    // ---- The window ---------------------------------------------------------

    void window(double t)
    {
        const QRectF frame(0, 0, windowWidth, windowHeight);
        QImage *target = exact() ? directTarget() : nullptr;
        const QRectF device = p->worldTransform().mapRect(frame);
        const QRect box = device.toAlignedRect();
        const bool straight = target && target->rect().contains(box) && c(Lu::Colors::paper).alpha() == 255;
        if (kept && !(straight && target == kept)) {
            // A kept frame the window is not drawn straight into starts empty.
            clear(*kept, kept->rect());
            keptDrawn = kept->rect();
            keptShadow = 0;
        }
        if (straight)
            windowShadowInto(*target, frame, box);
        else
            shadow(frame, 14, Lu::Shadow::cta, {}, {}, frame.adjusted(14, 14, -14, -14));
        if (straight) {
            // The window is drawn straight into the target, clipped to its
            // box, and its corners are rounded afterwards against the pixels
            // they covered, kept beforehand: clipping to the rounded shape
            // instead would send every later fill down the painter's slow path.
            const QRectF shape = device.translated(-box.topLeft());
            const double radius = 14 * baseScale;
            // The pixels the edges cross in part, with their shares, hold from
            // frame to frame while the window keeps its size and place within
            // the pixel.
            if (edges.shape != shape || edges.radius != radius || edges.size != box.size()) {
                edges = {shape, radius, box.size(), {}, {}};
                walkRounded(
                    box.width(), box.height(), shape, radius,
                    [&](int x, int y, double share) {
                        if (share < 1)
                            edges.pixels.push_back({x, y, share > 0 ? share256(share) : 0});
                    },
                    [](int, int, int) {});
                edges.under.resize(edges.pixels.size());
            }
            uchar *bits = target->bits();
            const qsizetype stride = target->bytesPerLine();
            auto pixel = [&](const Edges::Pixel &e) -> quint32 & {
                return reinterpret_cast<quint32 *>(bits + (box.top() + e.y) * stride)[box.left() + e.x];
            };
            if (kept == target) {
                // What a cleared stage would hold under the window: the shadow, or nothing.
                const QImage *under = shadowUnder;
                const QPoint at = box.topLeft() - keptOrigin;
                for (size_t i = 0; i < edges.pixels.size(); ++i) {
                    const QPoint e(at.x() + edges.pixels[i].x, at.y() + edges.pixels[i].y);
                    edges.under[i] = under && under->rect().contains(e)
                        ? reinterpret_cast<const quint32 *>(under->constScanLine(e.y()))[e.x()]
                        : 0u;
                }
            } else {
                for (size_t i = 0; i < edges.pixels.size(); ++i)
                    edges.under[i] = pixel(edges.pixels[i]);
            }
            const QTransform m = p->worldTransform();
            p->save();
            p->resetTransform();
            p->setClipRect(box);
            // The paper is opaque: its pixels are written, not mixed, and on
            // this thread (the painter hands a fill this large to its pool).
            fill(*target, box, pixelOf(qPremultiply(c(Lu::Colors::paper).rgba())));
            p->setTransform(m);
            windowBox = box;
            windowTarget = target;
            windowContent(t);
            windowTarget = nullptr;
            p->restore();
            for (size_t i = 0; i < edges.pixels.size(); ++i) {
                const Edges::Pixel &e = edges.pixels[i];
                quint32 &px = pixel(e);
                px = e.share > 0 ? over(scaled(px, e.share), edges.under[i]) : edges.under[i];
            }
        } else if (exact()) {
            // Elsewhere (another device, a clipped or translucent painter) the
            // window is drawn into an image of its own, kept from frame to
            // frame, whose corners are rounded before it is copied.
            const QTransform m = p->worldTransform();
            if (windowLayer.size() != box.size())
                windowLayer = QImage(box.size(), format);
            windowLayer.fill(c(Lu::Colors::paper));
            QPainter *outer = p;
            {
                QPainter lp(&windowLayer);
                lp.setRenderHints(outer->renderHints());
                lp.translate(-box.topLeft());
                lp.setTransform(m, true);
                p = &lp;
                windowContent(t);
                p = outer;
            }
            roundCorners(windowLayer, device.translated(-box.topLeft()), 14 * baseScale);
            p->save();
            unscaled();
            p->drawImage(box.topLeft(), windowLayer);
            p->restore();
        } else {
            p->save();
            p->setClipPath(rounded(frame, 14), Qt::IntersectClip);
            p->fillRect(frame, c(Lu::Colors::paper));
            windowContent(t);
            p->restore();
        }
        if (straight)
            windowOutlineInto(*target, frame);
        else
            outline(frame, 14, 1, c(Lu::Colors::line));
    }
    QImage windowLayer;

    // The window's shadow laid straight into the target: the same pixels as
    // placing its picture, but where the target is still empty (as a cleared
    // stage is around the window) the shadow's pixels are copied rather than
    // mixed, and no copy goes through the painter's thread pool.
    //
    // Into a kept frame (`kept`) the shadow's pixels are copied over the last
    // frame's, and what the last frame drew beyond the shadow and the window
    // (`box`) is made transparent: the same pixels as on a cleared stage,
    // without clearing the whole stage first.
    void windowShadowInto(QImage &target, const QRectF &frame, const QRect &box)
    {
        const bool keeping = &target == kept;
        const ShadowImage *it = shadowImage(frame, 14, Lu::Shadow::cta);
        if (!it) {
            if (keeping) {
                clearOutside(target, keptDrawn, box);
                keptDrawn = box;
                keptShadow = 0;
                shadowUnder = nullptr;
            }
            return;
        }
        const QTransform m = p->worldTransform();
        const QPointF at = m.map(QPointF(frame.x() - it->reach, frame.y() - it->reach));
        const QPoint origin(int(std::round(at.x())), int(std::round(at.y())));
        if (keeping) {
            // Beyond the window nothing but the shadow is drawn: while it keeps
            // its place and picture, those pixels still hold it from the last frame.
            const QRect covered = QRect(origin, it->image.size()).intersected(target.rect());
            const QRect drawn = covered.united(box);
            if (keptShadow != it->image.cacheKey() || keptOrigin != origin || keptDrawn != drawn) {
                clearOutside(target, keptDrawn, covered);
                const QRect all = it->image.rect();
                for (const QRect &part : around(all, box.translated(-origin).intersected(all))) {
                    if (!part.isEmpty())
                        copyInto(target, origin + part.topLeft(), it->image, part);
                }
            }
            keptDrawn = drawn;
            keptShadow = it->image.cacheKey();
            keptOrigin = origin;
            // Under the window lies the shadow alone: its edge pixels are mixed with that.
            shadowUnder = &it->image;
            return;
        }
        // The part the window covers anyway is left out.
        for (const QRect &part : outsideHole(it->image.rect(), m, frame.adjusted(14, 14, -14, -14), origin)) {
            if (!part.isEmpty())
                layOver(target, origin + part.topLeft(), it->image, part);
        }
    }

    // While the stage is drawn into a kept image: that image, and the pixels
    // its last frame wrote.
    QImage *kept = nullptr;
    QRect keptDrawn;
    qint64 keptShadow = 0; // the shadow picture and its place in the kept frame
    QPoint keptOrigin;
    const QImage *shadowUnder = nullptr; // while the kept frame's window lies over it alone
    const uchar *keptBits = nullptr;
    QSize keptSize;
    QImage::Format keptFormat = QImage::Format_Invalid;

    // Makes the pixels of `area` that lie outside `keep` transparent.
    static void clearOutside(QImage &image, const QRect &area, const QRect &keep)
    {
        const QRect r = area.intersected(image.rect());
        if (r.isEmpty())
            return;
        if (!keep.intersects(r)) {
            clear(image, r);
            return;
        }
        clear(image, QRect(r.left(), r.top(), r.width(), keep.top() - r.top()));
        clear(image, QRect(r.left(), keep.bottom() + 1, r.width(), r.bottom() - keep.bottom()));
        const int top = std::max(r.top(), keep.top()), bottom = std::min(r.bottom(), keep.bottom());
        clear(image, QRect(r.left(), top, keep.left() - r.left(), bottom - top + 1));
        clear(image, QRect(keep.right() + 1, top, r.right() - keep.right(), bottom - top + 1));
    }

    // Hands `row` each row of the pixels `part` of `image` that land in
    // `target` with their top-left at `at`: the target's pixels, the
    // picture's, and how many.
    template<typename Row>
    static void eachRowInto(QImage &target, QPoint at, const QImage &image, const QRect &part, Row row)
    {
        const QRect to = QRect(at, part.size()).intersected(target.rect());
        if (to.isEmpty())
            return;
        const QPoint from = part.topLeft() + (to.topLeft() - at);
        uchar *bits = target.bits();
        const qsizetype stride = target.bytesPerLine();
        for (int y = 0; y < to.height(); ++y) {
            row(reinterpret_cast<quint32 *>(bits + (to.top() + y) * stride) + to.left(),
                reinterpret_cast<const quint32 *>(image.constScanLine(from.y() + y)) + from.x(), to.width());
        }
    }

    // Copies the pixels `part` of `image` into `target` with their top-left at `at`.
    static void copyInto(QImage &target, QPoint at, const QImage &image, const QRect &part)
    {
        eachRowInto(target, at, image, part,
                    [](quint32 *d, const quint32 *s, int n) { std::memcpy(d, s, size_t(n) * 4); });
    }

    // The window's outline laid straight into the target: only the pixels of
    // its ring, kept from frame to frame, are mixed in.
    void windowOutlineInto(QImage &target, const QRectF &frame)
    {
        const QTransform m = p->worldTransform();
        const QPointF at = m.map(frame.topLeft());
        const QPoint origin(int(std::round(at.x())), int(std::round(at.y())));
        const double scale = deviceScale();
        const QColor colour = c(Lu::Colors::line);
        if (ring.dark != dark || ring.scale != scale || ring.colour != colour.rgba() || ring.pixels.empty()) {
            const QSize size(int(std::ceil(frame.width() * scale)), int(std::ceil(frame.height() * scale)));
            QImage image(size, format);
            image.fill(Qt::transparent);
            {
                QPainter ip(&image);
                ip.setRenderHint(QPainter::Antialiasing);
                ip.scale(scale, scale);
                QPainterPath path;
                path.addRoundedRect(QRectF(0, 0, frame.width(), frame.height()), 14, 14);
                path.addRoundedRect(QRectF(1, 1, frame.width() - 2, frame.height() - 2), 13, 13);
                path.setFillRule(Qt::OddEvenFill);
                ip.fillPath(path, colour);
            }
            ring = {dark, scale, colour.rgba(), {}};
            for (int y = 0; y < image.height(); ++y) {
                const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if (line[x])
                        ring.pixels.push_back({x, y, line[x]});
                }
            }
        }
        uchar *bits = target.bits();
        const qsizetype stride = target.bytesPerLine();
        const QRect bounds = target.rect();
        for (const Ring::Pixel &px : ring.pixels) {
            const QPoint at(origin.x() + px.x, origin.y() + px.y);
            if (!bounds.contains(at))
                continue;
            quint32 &under = reinterpret_cast<quint32 *>(bits + at.y() * stride)[at.x()];
            under = over(px.colour, under);
        }
    }
    struct Ring
    {
        bool dark = false;
        double scale = 0;
        QRgb colour = 0;
        struct Pixel
        {
            int x, y;
            quint32 colour;
        };
        std::vector<Pixel> pixels;
    } ring;

    // Lays the pixels `part` of `image` over `target` with their top-left at
    // `at`, with the painter's own sums for one premultiplied image over another.
    static void layOver(QImage &target, QPoint at, const QImage &image, const QRect &part)
    {
        eachRowInto(target, at, image, part, [](quint32 *d, const quint32 *s, int n) {
            int x = 0;
#if defined(__SSE2__)
            // Four pixels at a time: copied where the target is empty or the
            // picture opaque, left where the picture is empty, else mixed.
            const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xff000000u));
            for (; x + 4 <= n; x += 4) {
                const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(top, zero)) == 0xffff)
                    continue;
                auto *at4 = reinterpret_cast<__m128i *>(d + x);
                const __m128i under = _mm_loadu_si128(at4);
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(under, zero)) == 0xffff
                    || _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(top, alpha), alpha)) == 0xffff) {
                    _mm_storeu_si128(at4, top);
                    continue;
                }
                for (int i = 0; i < 4; ++i)
                    d[x + i] = over(s[x + i], d[x + i]);
            }
#endif
            for (; x < n; ++x) {
                if (s[x])
                    d[x] = d[x] ? over(s[x], d[x]) : s[x];
            }
        });
    }
    // The pixels the window's rounded edges cover in part, with the share
    // (of 256) they cover, and what lay under them before the window.
    struct Edges
    {
        QRectF shape;
        double radius = 0;
        QSize size;
        struct Pixel
        {
            int x, y;
            quint32 share;
        };
        std::vector<Pixel> pixels;
        std::vector<quint32> under;
    } edges;
    QImage *windowTarget = nullptr; // while the window is drawn straight into it
    QRect windowBox;

    // Walks the pixels of a w × h image against the rounded rectangle `shape`
    // (in the image's pixels) of corner `radius`: part(x, y, share) for each
    // pixel it may cover only in part, with the share it covers (the straight
    // edges by the pixel's overlap, the corners by the pixel centre's distance
    // to the arc), and whole(y, from, to) for each row's run of pixels it
    // covers whole.
    template<typename Part, typename Whole>
    static void walkRounded(int w, int h, const QRectF &shape, double radius, Part part, Whole whole)
    {
        auto overlap = [](int i, double from, double to) {
            return std::clamp(std::min(i + 1.0, to) - std::max(double(i), from), 0.0, 1.0);
        };
        const double r = std::min({radius, shape.width() / 2, shape.height() / 2});
        const double left = shape.left() + r, right = shape.right() - r;
        const double top = shape.top() + r, bottom = shape.bottom() - r;
        // The columns the corners span on each side.
        const int leftTo = std::clamp(int(std::ceil(left)) + 1, 0, w);
        const int rightFrom = std::clamp(int(std::floor(right)) - 1, leftTo, w);
        for (int y = 0; y < h; ++y) {
            const double across = overlap(y, shape.top(), shape.bottom());
            const double yc = y + 0.5;
            const bool cornerRow = yc < top || yc > bottom;
            const double dy = yc < top ? top - yc : yc - bottom;
            auto edge = [&](int x) {
                double share = across * overlap(x, shape.left(), shape.right());
                const double xc = x + 0.5;
                if (cornerRow && (xc < left || xc > right)) {
                    const double dx = xc < left ? left - xc : xc - right;
                    share = std::min(share, std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0));
                }
                part(x, y, share);
            };
            if (across < 1) {
                for (int x = 0; x < w; ++x)
                    edge(x);
                continue;
            }
            // Between the corners only the pixels the straight edges cross.
            const int from = cornerRow ? leftTo : std::min(2, w);
            const int to = cornerRow ? rightFrom : std::max(from, w - 2);
            for (int x = 0; x < from; ++x)
                edge(x);
            if (to > from)
                whole(y, from, to);
            for (int x = to; x < w; ++x)
                edge(x);
        }
    }

    // A premultiplied pixel scaled by a / 256, and one laid over another.
    static quint32 scaled(quint32 px, quint32 a)
    {
        return ((((px & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu) | ((((px >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u);
    }
    static quint32 over(quint32 top, quint32 under)
    {
        const quint32 keep = 255 - (top >> 24);
        quint32 rb = (under & 0x00ff00ffu) * keep;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
        quint32 ag = ((under >> 8) & 0x00ff00ffu) * keep;
        ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
        return top + (rb | ag);
    }
    static quint32 share256(double share)
    {
        return quint32(share * 256 + 0.5);
    }

    // Keeps of each pixel of `image` only the share that lies inside the
    // rounded rectangle `shape`.
    static void roundCorners(QImage &image, const QRectF &shape, double radius)
    {
        walkRounded(
            image.width(), image.height(), shape, radius,
            [&](int x, int y, double share) {
                if (share < 1) {
                    auto *px = reinterpret_cast<quint32 *>(image.scanLine(y)) + x;
                    *px = scaled(*px, share256(share));
                }
            },
            [](int, int, int) {});
    }

    // The image the painter draws into when it may be written directly: a
    // premultiplied image of the frame's format (either byte order), drawn at full opacity without clipping or another
    // composition mode. Else null, and the painter draws.
    QImage *directTarget() const
    {
        QPaintDevice *device = p->device();
        if (!device || device->devType() != QInternal::Image || p->hasClipping() || p->opacity() < 1
            || p->compositionMode() != QPainter::CompositionMode_SourceOver)
            return nullptr;
        auto *image = static_cast<QImage *>(device);
        return image->format() == format && image->isDetached() ? image : nullptr;
    }

    // Lays the dim colour at `opacity` over `rect` straight into the target
    // while the window is drawn there and nothing between (a layer, a kept
    // picture) takes its pixels: the painter's own translucent fill of so
    // many pixels takes its slowest path.
    bool dimDirectly(const QRectF &rect, double opacity)
    {
        if (!windowTarget || p->device() != windowTarget || !exact() || p->opacity() < 1
            || p->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        // Laid where a kept picture of it would be: from the whole pixel nearest its corner.
        QRectF area = p->worldTransform().mapRect(rect);
        area.translate(std::round(area.left()) - area.left(), std::round(area.top()) - area.top());
        const QRect r = area.toAlignedRect().intersected(windowBox);
        QColor dim = c(Lu::Colors::dim);
        dim.setAlphaF(float(dim.alphaF() * std::clamp(opacity, 0.0, 1.0)));
        const quint32 colour = pixelOf(qPremultiply(dim.rgba()));
        uchar *bits = windowTarget->bits();
        const qsizetype stride = windowTarget->bytesPerLine();
        // The pixels its far edges cross get the dim by the share they hold of it.
        auto overlap = [](int i, double from, double to) {
            return std::clamp(std::min(i + 1.0, to) - std::max(double(i), from), 0.0, 1.0);
        };
        const int first = r.left() + (overlap(r.left(), area.left(), area.right()) < 1 ? 1 : 0);
        const int last = r.right() - (overlap(r.right(), area.left(), area.right()) < 1 ? 1 : 0);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(bits + y * stride);
            const double across = overlap(y, area.top(), area.bottom());
            auto part = [&](int x) {
                const double share = across * overlap(x, area.left(), area.right());
                line[x] = over(share < 1 ? scaled(colour, share256(share)) : colour, line[x]);
            };
            if (across < 1) {
                for (int x = r.left(); x <= r.right(); ++x)
                    part(x);
                continue;
            }
            for (int x = r.left(); x < first; ++x)
                part(x);
            int x = first;
#if defined(__SSE2__)
            // Four pixels at a time, the same sums as over().
            const __m128i keep = _mm_set1_epi16(short(255 - (colour >> 24)));
            const __m128i half = _mm_set1_epi16(0x80), top = _mm_set1_epi32(int(colour));
            const __m128i zero = _mm_setzero_si128();
            auto times = [&](__m128i v) {
                const __m128i t = _mm_mullo_epi16(v, keep);
                return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
            };
            for (; x + 4 <= last + 1; x += 4) {
                auto *at = reinterpret_cast<__m128i *>(line + x);
                const __m128i under = _mm_loadu_si128(at);
                const __m128i mixed
                    = _mm_packus_epi16(times(_mm_unpacklo_epi8(under, zero)), times(_mm_unpackhi_epi8(under, zero)));
                _mm_storeu_si128(at, _mm_add_epi8(mixed, top));
            }
#endif
            for (; x <= last; ++x)
                line[x] = over(colour, line[x]);
            for (x = std::max(last + 1, first); x <= r.right(); ++x)
                part(x);
        }
        return true;
    }

    // The window's paper, sidebar, scenes and layers, clipped by the caller.
    void windowContent(double t)
    {
        const Sidebar side = sidebarAt(t);
        memoised(u"sidebar"_s, QRectF(0, 0, 151, windowHeight),
                 inputsOf({side.puck, side.saveGlow, double(side.bought)}), [&] {
                     sidebar(side, t);
                     // A kept picture of the rule: filling a thin rectangle that
                     // long through the antialiased path costs more than copying it.
                     const QRectF rule(150, 0, 1, windowHeight);
                     picture(rule, u"rule"_s, [&](QPainter &ip) {
                         ip.fillRect(QRectF(0, 0, rule.width(), rule.height()), c(Lu::Colors::lineSoft));
                     });
                 });

        const Envelopes env = envelopesAt(t);
        const ChapterClocks clk = clocksAt(t);
        p->save();
        p->setClipRect(QRectF(contentLeft, 0, contentWidth, windowHeight), Qt::IntersectClip);
        p->translate(contentLeft, 0);
        scene(env.library, u"library"_s, clk.libraryScene, [&] { libraryScene(clk.libraryScene); });
        scene(env.digest, u"digest"_s, clk.digestScene, [&] { digestScene(clk.digestScene, t); });
        scene(env.projects, u"projects"_s, clk.projectsScene, [&] { projectsScene(clk.projectsScene, t); });
        p->restore();

        p->setPen(Qt::NoPen);
        p->setBrush(c(Lu::Colors::dotDim));
        for (int i = 0; i < 3; ++i)
            p->drawEllipse(QRectF(14 + 16 * i, 14, 10, 10));

        const QRectF whole(-margin, -margin, windowWidth + 2 * margin, windowHeight + 2 * margin);
        chapter(env.library, whole, [&] { captureLayer(clk.captureLayer, t); });
        chapter(env.digest, whole, [&] { digestLayer(clk.digestLayer, t); });
        chapter(env.projects, whole, [&] { projectsLayer(clk.projectsLayer, t); });
    }

    // A chapter's view: absent at envelope 0, else at that opacity and sunk.
    void chapter(double envelope, const QRectF &bounds, const std::function<void()> &body)
    {
        if (envelope <= 0)
            return;
        p->save();
        p->translate(0, sinkOf(envelope));
        group(envelope, bounds, body);
        p->restore();
    }

    void sidebar(const Sidebar &s, double t)
    {
        // The mark.
        zib(QPointF(14, 32), 18, t);
        const Face &mark = face(700, 14, -0.2);
        text(QPointF(39, 41 - height(mark) / 2), u"Lurra"_s, mark, c(Lu::Colors::ink));

        p->fillPath(capsule(QRectF(8, s.puck, 134, 26)), c(Lu::Colors::ink));

        const Face &name = face(600, 11.5);
        for (int i = 0; i < navRowCount; ++i) {
            const double top = navRowTop(i);
            const double k = closeness(s.puck, i);
            const QColor fg = mixed(c(Lu::Colors::secondary), c(Lu::Colors::onInk), k);
            const double mid = top + 13;
            p->save();
            p->translate(20, mid - 6);
            if (i < 3) {
                const QPainterPath glyph = i == 0 ? Glyphs::grid() : (i == 1 ? Glyphs::ring() : Glyphs::diamond());
                p->translate(6, 6);
                p->scale(0.75 * 12.0 / 16, 0.75 * 12.0 / 16);
                p->translate(-8, -8);
                p->fillPath(glyph, fg);
            } else {
                p->fillPath(searchSymbol(12), fg);
            }
            p->restore();
            text(QPointF(40, mid - height(name) / 2), navRows()[size_t(i)], name, fg);
            if (i == 2 && k < 1) {
                p->save();
                p->setOpacity(p->opacity() * (1 - k));
                const QPointF centre(8 + 134 - 12 - 7.5, mid);
                p->setPen(Qt::NoPen);
                p->setBrush(c(Lu::Colors::ember));
                p->drawEllipse(centre, 7.5, 7.5);
                textCentred(centre, s.bought ? u"2"_s : u"3"_s, face(700, 8.5), c(Lu::Colors::onEmber));
                p->restore();
            }
        }

        // "Save a link".
        const QRectF save(8, 368, 134, 28);
        p->fillPath(rounded(save, 9), mixed(c(Lu::Colors::card), c(Lu::Colors::tint), s.saveGlow));
        outline(save, 9, 1, c(Lu::Colors::line));
        p->save();
        p->translate(18, 382 - 4.5);
        p->fillPath(plusSymbol(9, 0.2), c(Lu::Colors::ink));
        p->restore();
        const Face &saveFace = face(600, 10.5);
        text(QPointF(33, 382 - height(saveFace) / 2), u"Save a link"_s, saveFace, c(Lu::Colors::ink));
        // The hot key as this desktop writes it is longer than its symbols; it is set
        // smaller where the row has no room for it at its size.
        const QString hotKey = u"Ctrl+Alt+K"_s;
        const double room = 132 - (33 + width(saveFace, u"Save a link"_s) + 6);
        const double natural = width(face(600, 8.5), hotKey);
        const Face &keys = natural <= room ? face(600, 8.5) : face(600, std::max(6.5, 8.5 * room / natural));
        text(QPointF(132 - width(keys, hotKey), 382 - height(keys) / 2), hotKey, keys, c(Lu::Colors::secondary));

        // The person.
        avatar(QPointF(25, 421), 22, demoPersonId(), demoPersonName(), true);
        const Face &first = face(600, 11);
        const Face &streak = face(400, 9.5);
        const double top = 421 - (height(first) + height(streak)) / 2;
        text(QPointF(44, top), Phrases::firstName(demoPersonName()), first, c(Lu::Colors::ink));
        const double line = top + height(first);
        p->setPen(Qt::NoPen);
        p->setBrush(c(Lu::Colors::ember));
        p->drawEllipse(QRectF(44, line + height(streak) / 2 - 2.5, 5, 5));
        text(QPointF(53, line), s.bought ? u"2 wk streak"_s : u"1 wk streak"_s, streak, c(Lu::Colors::secondary));
    }

    // ---- Mini components ----------------------------------------------------

    void streakPill(double rightEdge, double top, int weeks, double bump)
    {
        const Face &f = face(600, 10);
        const QString label = QString::number(weeks) + u" wk streak"_s;
        const double w = 10 + 7 + 5 + width(f, label) + 10;
        const QRectF r(rightEdge - w, top, w, 24);
        p->save();
        p->translate(r.center());
        p->scale(1 + 0.08 * bump, 1 + 0.08 * bump);
        p->translate(-r.center());
        shadow(r, 12, Lu::Shadow::soft);
        p->fillPath(capsule(r), c(Lu::Colors::card));
        const double dot = 7 * (1 + 0.6 * bump);
        p->setPen(Qt::NoPen);
        p->setBrush(c(Lu::Colors::ember));
        p->drawEllipse(QPointF(r.x() + 10 + 3.5, r.center().y()), dot / 2, dot / 2);
        text(QPointF(r.x() + 22, r.center().y() - height(f) / 2), label, f, c(Lu::Colors::ink));
        p->restore();
    }

    void segments(QPointF at, int selected)
    {
        const auto &items = librarySegments();
        const QRectF r(at.x(), at.y(), 58.0 * double(items.size()) + 6, 28);
        p->fillPath(capsule(r), c(Lu::Colors::ghost));
        const Face &f = face(600, 10);
        for (int i = 0; i < int(items.size()); ++i) {
            const QRectF seg(at.x() + 3 + 58 * i, at.y() + 3, 58, 22);
            if (i == selected) {
                shadow(seg, 11, Lu::Shadow::seg);
                p->fillPath(capsule(seg), c(Lu::Colors::card));
            }
            textCentred(seg.center(), items[size_t(i)], f,
                        i == selected ? c(Lu::Colors::ink) : c(Lu::Colors::secondary));
        }
    }

    void miniTile(QPointF at, const TileData &tile, double read, double clock)
    {
        const QRectF picture(at.x(), at.y(), tileWidth, tile.image);
        stripes(picture, tile.tone, 12);
        if (read > 0) {
            p->save();
            p->setOpacity(p->opacity() * read);
            textCentred(picture.center(), tile.label, face(mono, 8), c(Lu::Colors::mute));
            p->restore();
        }
        // The intent chip.
        const Face &chipFace = face(600, 9);
        const bool pending = read < 1;
        const double w = 7 + (pending ? 5 + 4 : 0) + width(chipFace, tile.intent) + 7;
        const QRectF chip(at.x() + 7, at.y() + 7, w, 18);
        p->fillPath(capsule(chip), c(Lu::Colors::badge));
        double x = chip.x() + 7;
        if (pending) {
            // The pulsing dot, its halo growing and fading every 1.4 s.
            const QPointF centre(x + 2.5, chip.center().y());
            const double phase = std::fmod(std::max(clock, 0.0), 1.4) / 1.4;
            const double ease = 1 - (1 - phase) * (1 - phase);
            p->save();
            p->setOpacity(p->opacity() * (1 - read));
            p->setPen(Qt::NoPen);
            QColor halo = c(Lu::Colors::ember);
            halo.setAlphaF(0.35f * float(1 - ease));
            p->setBrush(halo);
            const double hr = 2.5 * (1 + 1.4 * ease);
            p->drawEllipse(centre, hr, hr);
            p->setBrush(c(Lu::Colors::ember));
            p->drawEllipse(centre, 2.5, 2.5);
            p->restore();
            x += 9;
        }
        text(QPointF(x, chip.center().y() - height(chipFace) / 2), tile.intent, chipFace, c(Lu::Colors::badgeFg));

        // The text lines: pending, then final.
        const Face &first = face(600, 10.5);
        const Face &second = face(400, 9.5);
        const QPointF lines(at.x() + 3, at.y() + tile.image + 7);
        const double maxWidth = tileWidth - 6;
        auto column = [&](const QString &a, const QString &b, double opacity) {
            if (opacity <= 0)
                return;
            p->save();
            p->setOpacity(p->opacity() * opacity);
            textElided(lines, a, first, c(Lu::Colors::ink), maxWidth);
            textElided(lines + QPointF(0, height(first) + 1), b, second, c(Lu::Colors::secondary), maxWidth);
            p->restore();
        };
        column(demoProduct().domain, u"Zib is reading it…"_s, 1 - read);
        column(tile.title, tile.meta, read);
    }

    void header(const QString &title, const QString &line, double lineScale = 1)
    {
        const Face &big = face(700, 20, -0.3);
        text(QPointF(24, 26), title, big, c(Lu::Colors::ink));
        const Face &small = face(400, 10.5);
        const double y = 26 + height(big) + 1;
        p->save();
        if (lineScale != 1) {
            p->translate(24, y + height(small) / 2);
            p->scale(lineScale, lineScale);
            p->translate(-24, -(y + height(small) / 2));
        }
        text(QPointF(24, y), line, small, c(Lu::Colors::secondary));
        p->restore();
    }

    // ---- Library scene (content area) ---------------------------------------

    void libraryScene(double x)
    {
        header(u"Library"_s, QString::number(libraryCount(x)) + u" saves · 3 done"_s, countScale(x));
        streakPill(515, 30, 1, 0);
        segments(QPointF(24, 74), 0);
        const double drop = columnDrop(x);
        const auto &tiles = libraryTiles();
        for (int col = 0; col < 3; ++col) {
            for (int row = 0; row < 3; ++row) {
                const QPointF at = tileTopLeft(col, row, drop);
                if (at.y() > windowHeight)
                    continue;
                const TileData &tile = tiles[size_t(col)][size_t(row)];
                const double h = tile.image + 7 + height(face(600, 10.5)) + 1 + height(face(400, 9.5));
                view(u"tile %1 %2"_s.arg(col).arg(row), 1, QRectF(at.x() - 2, at.y() - 2, tileWidth + 4, h + 4), {},
                     [&] { miniTile(at, tile, 1, x); });
            }
        }
    }

    // ---- Capture layer (window) ---------------------------------------------

    void captureLayer(double clock, double t)
    {
        const CaptureFrame f = captureAt(clock);
        if (f.veil > 0) {
            // A kept picture of the dim fill, copied at the veil's opacity: filling
            // the whole window with a translucent colour takes the painter's slow path.
            const QRectF all(0, 0, windowWidth, windowHeight);
            if (!dimDirectly(all, f.veil)) {
                p->save();
                p->setOpacity(p->opacity() * f.veil);
                picture(all, u"veil"_s, [&](QPainter &ip) { ip.fillRect(all, c(Lu::Colors::dim)); });
                p->restore();
            }
        }
        const QPointF centre(contentCentre, 214);
        if (f.keycaps > 0) {
            p->save();
            p->translate(centre);
            p->scale(f.keycapsScale, f.keycapsScale);
            const QRectF box(-85, -34, 170, 68);
            group(f.keycaps, box.adjusted(-50, -50, 50, 50), [&] { keycapRow(box, f.press); });
            p->restore();
        }
        if (f.panel) {
            p->save();
            p->translate(centre);
            p->scale(f.panelScale, f.panelScale);
            const double h = panelHeight();
            const QRectF box(-145, -h / 2, 290, h);
            group(f.panelOpacity, box.adjusted(-50, -50, 50, 60), [&] { panel(box, clock); });
            p->restore();
        }
        if (f.tile > 0) {
            const TileData tile = demoTile();
            const QSizeF size(tileWidth + 12, tile.image + 40 + 12);
            p->save();
            p->translate(f.tileCentre);
            p->scale(f.tileScaleX, f.tileScaleY);
            const QRectF box(-size.width() / 2, -size.height() / 2, size.width(), size.height());
            group(f.tile, box.adjusted(-50, -50, 50, 60), [&] {
                if (f.tileShadow)
                    shadow(box, 16, Lu::Shadow::floating);
                if (f.backing > 0) {
                    QColor paper = c(Lu::Colors::paper);
                    paper.setAlphaF(float(paper.alphaF() * f.backing));
                    p->fillPath(rounded(box, 16), paper);
                }
                miniTile(box.topLeft() + QPointF(6, 6), tile, f.read, clock);
            });
            p->restore();
            sparks(QPointF(322.67, 124), f.sparks);
        }
        if (f.toast > 0) {
            p->save();
            p->setOpacity(p->opacity() * f.toast);
            toast(QPointF(contentCentre, 428 + f.toastDrop), u"Saved. Zib’s reading it."_s, std::nullopt, t);
            p->restore();
        }
    }

    void keycapRow(const QRectF &box, double press)
    {
        shadow(box, 18, Lu::Shadow::floating);
        p->fillPath(rounded(box, 18), c(Lu::Colors::glassSolid));
        const Face &f = face(600, 17);
        for (int i = 0; i < 3; ++i) {
            const QRectF cap(box.x() + 14 + 50 * i, box.y() + 14, 42, 40);
            p->fillPath(rounded(cap.translated(0, 3), 9), c(Lu::Colors::dotDim));
            const QRectF top = cap.translated(0, 2.5 * press);
            p->fillPath(rounded(top, 9), c(Lu::Colors::card));
            outline(top, 9, 1, c(Lu::Colors::line));
            const QString &label = keycaps()[size_t(i)];
            // A long label ("Ctrl") is set smaller so it stays on its cap.
            const Face &use = width(f, label) > 34 ? face(600, 13) : f;
            textCentred(top.center(), label, use, c(Lu::Colors::ink));
        }
    }

    // The panel's rows, top to bottom.
    struct PanelRows
    {
        double header, field, preview, why, chips, bottom, height;
    };
    PanelRows panelRows()
    {
        const Face &why = face(600, 8.5, 0.5);
        PanelRows r{};
        r.header = 14;
        r.field = r.header + 26 + 10;
        r.preview = r.field + 30 + 10;
        r.why = r.preview + 52 + 10;
        r.chips = r.why + height(why) + 10;
        r.bottom = r.chips + 24 + 10 + 2;
        r.height = r.bottom + 26 + 14;
        return r;
    }
    double panelHeight()
    {
        return panelRows().height;
    }

    // The capture panel: its still parts (frame, texts, field, chips, button)
    // are kept as one picture for as long as its state holds, and the mascot,
    // the typed link and the preview card are drawn over it.
    void panel(const QRectF &box, double clock)
    {
        const PanelFrame f = panelAt(clock);
        const QRectF bounds = box.adjusted(-50, -50, 50, 60);
        if (exact())
            memoised(u"panel"_s, bounds, inputsOf({double(f.typing), double(f.picked), f.buyScale, f.saveScale}),
                     [&] { panelBase(box, f); });
        else
            panelBase(box, f);
        const PanelRows rows = panelRows();
        const double left = box.x() + 14, inner = 290 - 28;
        zib(QPointF(left, box.y() + rows.header), 26, clock);

        // The typed link and its caret.
        const QRectF field(left, box.y() + rows.field, inner, 30);
        const Face &typedFace = face(500, 10.5);
        const QString typed = demoProduct().link.left(f.typed);
        const double tx = field.x() + 10 + 9 + 6;
        text(QPointF(tx, field.center().y() - height(typedFace) / 2), typed, typedFace, c(Lu::Colors::ink));
        if (f.typing && f.caret > 0) {
            const double cx = tx + width(typedFace, typed) + (typed.isEmpty() ? 0 : 6);
            p->fillRect(QRectF(cx, field.center().y() - 6, 1.4, 12), c(Lu::Colors::ember));
        }

        // The preview.
        if (f.reveal > 0) {
            const QRectF card(left, box.y() + rows.preview + (1 - f.reveal) * 6, inner, 52);
            view(u"panel preview"_s, f.reveal, card.adjusted(-30, -30, 30, 30), inputsOf({f.sparkScale}),
                 [&] { previewCard(card, f.sparkScale); });
        }
    }

    void previewCard(const QRectF &card, double sparkScale)
    {
        shadow(card, 11, Lu::Shadow::soft);
        p->fillPath(rounded(card, 11), c(Lu::Colors::card));
        const QRectF pic(card.x() + 7, card.y() + 7, 38, 38);
        stripes(pic, Lu::Tone::sand, 8);
        textCentred(pic.center(), u"sofa"_s, face(mono, 7), c(Lu::Colors::mute));
        const Face &a = face(600, 10.5);
        const Face &b = face(400, 9.5);
        const double ly = card.center().y() - (height(a) + 1 + height(b)) / 2;
        text(QPointF(pic.right() + 9, ly), demoProduct().title, a, c(Lu::Colors::ink));
        text(QPointF(pic.right() + 9, ly + height(a) + 1), demoProduct().domain + u" · "_s + demoProduct().price, b,
             c(Lu::Colors::secondary));
        if (sparkScale > 0) {
            const QPointF sc(card.right() - 7 - 5, card.center().y());
            p->save();
            p->translate(sc);
            p->scale(sparkScale, sparkScale);
            spark(QRectF(-5, -5, 10, 10), c(Lu::Colors::ember));
            p->restore();
        }
    }

    void panelBase(const QRectF &box, const PanelFrame &f)
    {
        const PanelRows rows = panelRows();
        shadow(box, 18, Lu::Shadow::floating);
        p->fillPath(rounded(box, 18), c(Lu::Colors::paper));
        outline(box, 18, 1, c(Lu::Colors::lineFaint));
        const double left = box.x() + 14, inner = 290 - 28;

        // Header.
        const double hy = box.y() + rows.header;
        const Face &title = face(700, 13);
        const Face &hint = face(400, 9.5);
        const double ty = hy + 13 - (height(title) + height(hint)) / 2;
        text(QPointF(left + 35, ty), u"Save to Lurra"_s, title, c(Lu::Colors::ink));
        text(QPointF(left + 35, ty + height(title)), u"Paste a link or drop a picture"_s, hint,
             c(Lu::Colors::secondary));

        // The link field.
        const QRectF field(left, box.y() + rows.field, inner, 30);
        p->fillPath(rounded(field, 9), c(Lu::Colors::card));
        if (f.typing) {
            outline(field, 9, 1.5, c(Lu::Colors::ember));
        } else {
            outline(field, 9, 1, c(Lu::Colors::line));
        }
        p->save();
        p->translate(field.x() + 10, field.center().y() - 4.5);
        p->fillPath(linkSymbol(9), c(Lu::Colors::secondary));
        p->restore();

        // The question and the intent chips.
        text(QPointF(left, box.y() + rows.why), u"WHY DID YOU SAVE IT?"_s, face(600, 8.5, 0.5),
             c(Lu::Colors::secondary));
        const Face &chipFace = face(600, 10);
        double x = left;
        for (const QString &intent : intents()) {
            const bool selected = f.picked && intent == u"Buy"_s;
            const double w = width(chipFace, intent) + 20;
            const QRectF chip(x, box.y() + rows.chips, w, 24);
            p->save();
            if (intent == u"Buy"_s) {
                p->translate(chip.center());
                p->scale(f.buyScale, f.buyScale);
                p->translate(-chip.center());
            }
            p->fillPath(capsule(chip), selected ? c(Lu::Colors::ink) : c(Lu::Colors::card));
            if (!selected) {
                outline(chip, std::min(chip.width(), chip.height()) / 2, 1, c(Lu::Colors::line));
            }
            textCentred(chip.center(), intent, chipFace, selected ? c(Lu::Colors::onInk) : c(Lu::Colors::ink));
            p->restore();
            x += w + 5;
        }

        // The bottom row.
        const double by = box.y() + rows.bottom + 13;
        const Face &note = face(400, 9);
        text(QPointF(left, by - height(note) / 2), u"Zib brings it back when it matters"_s, note,
             c(Lu::Colors::secondary));
        const Face &saveFace = face(600, 10.5);
        const double sw = width(saveFace, u"Save"_s) + 32;
        const QRectF save(box.right() - 14 - sw, by - 13, sw, 26);
        p->save();
        p->translate(save.center());
        p->scale(f.saveScale, f.saveScale);
        p->translate(-save.center());
        p->fillPath(rounded(save, 9), c(Lu::Colors::ink));
        textCentred(save.center(), u"Save"_s, saveFace, c(Lu::Colors::onInk));
        p->restore();
    }

    // ---- Digest (content area, then window) ---------------------------------

    void digestScene(double d, double t)
    {
        const DigestSceneFrame f = digestSceneAt(d);
        header(u"This week"_s, u"3 picks · Sunday"_s);

        const QRectF strip(24, 72, 491, 28);
        shadow(strip, 14, Lu::Shadow::soft);
        p->fillPath(capsule(strip), c(Lu::Colors::card));
        for (int j = 0; j < 6; ++j) {
            const bool lit = j == 0 || (j == 1 && f.secondWeek);
            QRectF sq(36 + 12 * j, 82, 8, 8);
            p->save();
            if (j == 1 && f.squareScale != 1) {
                p->translate(sq.center());
                p->scale(f.squareScale, f.squareScale);
                p->translate(-sq.center());
            }
            p->fillPath(rounded(sq, 2), lit ? c(Lu::Colors::ember) : c(Lu::Colors::dotOff));
            p->restore();
        }
        const Face &sf = face(600, 10);
        const double sx = 36 + 68 + 4 + 6, sy = 86 - height(sf) / 2;
        text(QPointF(sx, sy), f.streakLead, sf, c(Lu::Colors::secondary));
        text(QPointF(sx + width(sf, f.streakLead), sy), f.streakCount, sf, c(Lu::Colors::ink));

        for (int i = 0; i < 3; ++i) {
            const QPointF at = f.cardTopLeft[size_t(i)];
            const QRectF card(at.x(), at.y(), pickWidth, 174);
            const Pick &pick = picks()[size_t(i)];
            const bool done = i == 1 && f.done;
            view(u"pick %1"_s.arg(i), f.cardOpacity[size_t(i)], card.adjusted(-40, -40, 40, 50),
                 inputsOf({double(done), done ? f.checkScale : 0, pick.done == u"Bought"_s ? f.buyScale : 1}),
                 [&] { pickCard(card, pick, done, f, t); });
        }

        if (f.closing > 0) {
            p->save();
            p->setOpacity(p->opacity() * f.closing);
            const Face &cf = face(400, 10);
            textCentred(QPointF(contentWidth / 2, 310 + height(cf) / 2), u"That’s it for this week."_s, cf,
                        c(Lu::Colors::secondary));
            textCentred(QPointF(contentWidth / 2, 310 + height(cf) * 1.5), u"Zib will be back next Sunday."_s, cf,
                        c(Lu::Colors::secondary));
            p->restore();
        }
    }

    void pickCard(const QRectF &card, const Pick &pick, bool done, const DigestSceneFrame &f, double)
    {
        shadow(card, 14, Lu::Shadow::card);
        p->save();
        p->fillPath(rounded(card, 14), c(Lu::Colors::card));
        const QRectF picture(card.x(), card.y(), card.width(), 92);
        p->save();
        if (done)
            p->setOpacity(p->opacity() * 0.55);
        stripes(picture, pick.tone, 14, true);
        textCentred(picture.center(), pick.label, face(mono, 8), c(Lu::Colors::mute));
        p->restore();
        const Face &chipFace = face(600, 9);
        const QRectF chip(card.x() + 7, card.y() + 7, width(chipFace, pick.intent) + 14, 18);
        p->fillPath(capsule(chip), c(Lu::Colors::badge));
        textCentred(chip.center(), pick.intent, chipFace, c(Lu::Colors::badgeFg));
        if (done && f.checkScale > 0) {
            const QPointF centre(card.right() - 7 - 10, card.y() + 7 + 10);
            p->save();
            p->translate(centre);
            p->scale(f.checkScale, f.checkScale);
            checkDisc(QPointF(0, 0), 20);
            p->restore();
        }

        const double left = card.x() + 10, inner = card.width() - 20;
        double y = card.y() + 92 + 10;
        const Face &title = face(600, 11);
        textElided(QPointF(left, y + 7.5 - height(title) / 2), pick.title, title, c(Lu::Colors::ink), inner);
        y += 15 + 2;
        const Face &reason = face(600, 9.5);
        textElided(QPointF(left, y + 6.5 - height(reason) / 2), pick.reason, reason, c(Lu::Colors::emberDark), inner);
        y += 13 + 8;

        const double bw = 196.0 / 3;
        const QRectF answer(left, y, bw, 24);
        p->save();
        if (pick.done == u"Bought"_s) {
            p->translate(answer.center());
            p->scale(f.buyScale, f.buyScale);
            p->translate(-answer.center());
        }
        p->fillPath(rounded(answer, 7), done ? c(Lu::Colors::ember) : c(Lu::Colors::ink));
        const Face &af = face(600, 9.5);
        const QColor fg = done ? c(Lu::Colors::onEmber) : c(Lu::Colors::onInk);
        const double labelWidth = width(af, pick.done) + (done ? 8 + 3 : 0);
        double x = answer.center().x() - labelWidth / 2;
        if (done) {
            p->save();
            p->translate(x, answer.center().y() - 4);
            p->fillPath(Glyphs::symbol(u"checkmark"_s, 8, 800), fg);
            p->restore();
            x += 11;
        }
        text(QPointF(x, answer.center().y() - height(af) / 2), pick.done, af, fg);
        p->restore();

        const QRectF no(left + bw + 5, y, bw, 24);
        outline(no, 7, 1, c(Lu::Colors::line));
        const Face *nf = &face(600, 8.5);
        const QString notInterested = u"Not interested"_s;
        if (width(*nf, notInterested) > bw - 4)
            nf = &face(600, std::max(8.5 * 0.8, 8.5 * (bw - 4) / width(*nf, notInterested)));
        textCentred(no.center(), notInterested, *nf, c(Lu::Colors::secondary));
        p->restore();
    }

    void digestLayer(double d, double t)
    {
        const DigestLayerFrame f = digestLayerAt(d);
        burst(f.burst, clickPoint);
        if (f.mascot > 0) {
            p->save();
            p->translate(f.mascotCentre);
            p->rotate(f.mascotTurn);
            p->scale(f.mascotScale, f.mascotScale);
            p->setOpacity(p->opacity() * f.mascot);
            zib(QPointF(-17, -17), 34, t, true);
            p->restore();
        }
        if (f.pointer > 0) {
            p->save();
            p->translate(f.pointerTip);
            p->scale(f.pointerScale, f.pointerScale);
            p->setOpacity(p->opacity() * f.pointer);
            pointer();
            p->restore();
        }
        if (f.toast > 0) {
            p->save();
            p->setOpacity(p->opacity() * f.toast);
            toast(QPointF(contentCentre, 428 + f.toastDrop), u"Bought · 2 of 3 in Apartment"_s, std::nullopt, t);
            p->restore();
        }
    }

    void pointer()
    {
        // Fixed colours: the pointer looks the same in both looks.
        QPainterPath shape;
        shape.addPolygon(pointerShape());
        shape.closeSubpath();
        static const LuShadow pointerShadow{{{0, 1, 1.5, 0, RGBA::hex(0x1B1917, 0.25)}},
                                            {{0, 1, 1.5, 0, RGBA::hex(0x1B1917, 0.25)}}};
        shadow(QRectF(0, 0, 14, 20), 0, pointerShadow, u"pointer"_s, shape);
        p->fillPath(shape, Lu::Colors::zibInk.light.toColor());
        QPen outline(Lu::Colors::card.light.toColor(), 1.3, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        outline.setMiterLimit(10);
        p->strokePath(shape, outline);
    }

    void burst(double elapsed, QPointF origin)
    {
        if (!burstShown(elapsed))
            return;
        const auto &palette = burstPalette();
        p->save();
        p->setOpacity(p->opacity() * burstOpacity(elapsed));
        p->setPen(Qt::NoPen);
        for (int i = 0; i < burstPieces; ++i) {
            const BurstPiece piece = burstPiece(i, elapsed, origin);
            p->save();
            p->translate(piece.centre);
            p->rotate(piece.turn);
            p->setBrush(palette[size_t(piece.colour)]);
            if (piece.circle)
                p->drawEllipse(QPointF(0, 0), piece.size / 2, piece.size / 2);
            else
                p->drawRoundedRect(QRectF(-piece.size / 2, -0.3 * piece.size, piece.size, 0.6 * piece.size), 1, 1);
            p->restore();
        }
        p->restore();
    }

    // ---- Projects (content area, then window) -------------------------------

    void projectsScene(double pt, double t)
    {
        const ProjectsSceneFrame f = projectsSceneAt(pt);
        header(u"Projects"_s, u"3 projects · 10 saves · "_s + QString::number(f.doneTotal) + u" done"_s);
        p->setPen(Qt::NoPen);
        p->setBrush(c(Lu::Colors::ink));
        p->drawEllipse(QRectF(487, 30, 28, 28));
        p->save();
        p->translate(487 + 14 - 5.5, 30 + 14 - 5.5);
        p->fillPath(plusSymbol(11, 0.2), c(Lu::Colors::onInk));
        p->restore();

        for (int i = 0; i < 3; ++i) {
            const QRectF card(f.cardTopLeft[size_t(i)], QSizeF(239.5, 84));
            const auto n = size_t(i);
            view(u"project %1"_s.arg(i), f.cardOpacity[n], card.adjusted(-40, -40, 40, 50),
                 inputsOf({f.fraction[n], double(f.doneCount[n]), double(f.toGo[n]), i == 1 ? f.ring : 0}),
                 [&] { projectCard(card, i, f); });
        }
        // The suggestion row, then the new-project card over it.
        if (f.suggestion > 0) {
            const double h = 54;
            const QRectF row(24, f.suggestionY, 491, h);
            p->save();
            p->translate(row.center().x(), row.y());
            p->scale(f.suggestionScale, f.suggestionScale);
            p->translate(-row.center().x(), -row.y());
            group(f.suggestion, row.adjusted(-20, -20, 20, 20), [&] { suggestion(row, f.sparks, t); });
            p->restore();
        }
        const QRectF add(f.cardTopLeft[3], QSizeF(239.5, 84));
        view(u"new project"_s, f.cardOpacity[3], add.adjusted(-4, -4, 4, 4), {}, [&] { newProjectCard(add); });
    }

    void projectCard(const QRectF &card, int i, const ProjectsSceneFrame &f)
    {
        const ProjectCard &info = projectCards()[size_t(i)];
        shadow(card, 16, Lu::Shadow::card);
        p->fillPath(rounded(card, 16), c(Lu::Colors::card));
        const std::vector<Lu::Tone> tones(info.tones.begin(), info.tones.end());
        picture(QRectF(card.x() + 11, card.y() + 13, 58, 58), u"mosaic %1"_s.arg(i),
                [&](QPainter &ip) { Mosaic::draw(ip, tones, 58, false, dark); });

        const Face &title = face(700, 13, -0.2);
        const Face &due = face(600, 9.5);
        const Face &meta = face(400, 9.5);
        const Face &counts = face(600, 9.5);
        const double left = card.x() + 81, right = card.right() - 11;
        const double columnHeight = height(title) + 1 + height(meta) + 9 + 4 + 5 + 18;
        double y = card.center().y() - columnHeight / 2;
        text(QPointF(left, y), info.title, title, c(Lu::Colors::ink));
        const double baseline = y + title.metrics.ascent();
        text(QPointF(right - width(due, info.due), baseline - due.metrics.ascent()), info.due, due,
             info.dueEmber ? c(Lu::Colors::emberDark) : c(Lu::Colors::secondary));
        y += height(title) + 1;
        text(QPointF(left, y), info.meta, meta, c(Lu::Colors::secondary));
        y += height(meta) + 9;
        const QRectF bar(left, y, right - left, 4);
        p->fillPath(capsule(bar), c(Lu::Colors::track));
        const double fraction = f.fraction[size_t(i)];
        if (fraction > 0)
            p->fillPath(capsule(QRectF(bar.x(), bar.y(), bar.width() * fraction, 4)), c(Lu::Colors::ember));
        y += 4 + 5;
        text(QPointF(left, y + 9 - height(counts) / 2), QString::number(f.doneCount[size_t(i)]) + u" done"_s, counts,
             c(Lu::Colors::ink));
        if (i > 0) {
            const QString toGo = QString::number(f.toGo[size_t(i)]) + u" to go"_s;
            text(QPointF(right - width(meta, toGo), y + 9 - height(meta) / 2), toGo, meta, c(Lu::Colors::secondary));
        }
        if (i == 1 && f.ring > 0) {
            QColor ember = c(Lu::Colors::ember);
            ember.setAlphaF(float(f.ring));
            outline(card, 16, 2, ember);
        }
    }

    void newProjectCard(const QRectF &card)
    {
        QPen dash(c(Lu::Colors::dashSoft), 1.5);
        dash.setDashPattern({5 / 1.5, 4 / 1.5});
        p->setPen(dash);
        p->setBrush(Qt::NoBrush);
        p->drawPath(rounded(card.adjusted(0.75, 0.75, -0.75, -0.75), 15.25));
        const Face &f = face(600, 11);
        const QString label = u"New project"_s;
        const double w = 10 + 6 + width(f, label);
        const double x = card.center().x() - w / 2;
        p->save();
        p->translate(x, card.center().y() - 5);
        p->fillPath(plusSymbol(10, 0.2), c(Lu::Colors::secondary));
        p->restore();
        text(QPointF(x + 16, card.center().y() - height(f) / 2), label, f, c(Lu::Colors::secondary));
    }

    void suggestion(const QRectF &row, double sparkTime, double t)
    {
        p->fillPath(rounded(row, 16), c(Lu::Colors::tint));
        zib(QPointF(row.x() + 12, row.center().y() - 15), 30, t);
        const Face &a = face(600, 11.5);
        const Face &b = face(400, 9.5);
        const double ty = row.center().y() - (height(a) + 1 + height(b)) / 2;
        text(QPointF(row.x() + 53, ty), u"Zib found 3 saves for a Kyoto project"_s, a, c(Lu::Colors::ink));
        text(QPointF(row.x() + 53, ty + height(a) + 1), u"A market, a shrine and a ramen counter"_s, b,
             c(Lu::Colors::emberDark));
        const Face &pf = face(600, 10);
        const double pw = width(pf, u"Create"_s) + 26;
        const QRectF pill(row.right() - 12 - pw, row.center().y() - 13, pw, 26);
        p->fillPath(capsule(pill), c(Lu::Colors::ink));
        textCentred(pill.center(), u"Create"_s, pf, c(Lu::Colors::onInk));
        sparks(QPointF(row.x() + 34 + 6, row.y() + 6 + 6), sparkTime);
    }

    void projectsLayer(double pt, double t)
    {
        const ProjectsLayerFrame f = projectsLayerAt(pt);
        const QColor ring = c(Lu::Colors::card);
        if (f.avatar > 0) {
            p->save();
            p->setOpacity(p->opacity() * f.avatar);
            avatar(f.avatarCentre, 22, demoPersonId(), demoPersonName(), true, ring);
            p->restore();
        }
        if (f.member) {
            p->save();
            p->translate(f.memberCentre);
            p->scale(f.memberScale, f.memberScale);
            if (f.memberShadow)
                shadow(QRectF(-11, -11, 22, 22), 11, Lu::Shadow::floating);
            avatar(QPointF(0, 0), 22, memberId(), memberName(), false, ring);
            p->restore();
        }
        if (f.toast > 0) {
            p->save();
            p->setOpacity(p->opacity() * f.toast);
            toast(QPointF(contentCentre, 428 + f.toastDrop), memberToast(), std::make_pair(memberId(), memberName()),
                  t);
            p->restore();
        }
    }
};

ReelPainter::ReelPainter()
    : d(std::make_unique<Impl>())
{ }

ReelPainter::~ReelPainter() = default;

void ReelPainter::paintBackdrop(QPainter &painter, double width, double height, bool dark)
{
    painter.fillRect(QRectF(0, 0, width, height), Lu::Colors::paper.color(dark));
    if (height <= 11)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lu::Colors::dotDim.color(dark));
    for (double y = 11; y < height; y += 22) {
        for (double x = 11; x < width; x += 22)
            painter.drawEllipse(QPointF(x, y), 1, 1);
    }
    painter.restore();
}

void ReelPainter::paintStage(QPainter &painter, double t, bool dark)
{
    painter.save();
    painter.translate(0, stageBob(t));
    // The window lands on whole device pixels: its picture is then the same
    // at every step of the bob, and its edges stay sharp.
    const QTransform m = painter.worldTransform();
    if (m.type() <= QTransform::TxScale) {
        const QPointF origin = m.map(QPointF(0, 0));
        painter.setWorldTransform(
            m * QTransform::fromTranslate(std::round(origin.x()) - origin.x(), std::round(origin.y()) - origin.y()));
    }
    paintWindow(painter, t, dark);
    painter.restore();
}

void ReelPainter::paintStageInto(QImage &image, double scale, double t, bool dark)
{
    // Of an image this painter did not draw the last frame into, nothing is known.
    if (image.constBits() != d->keptBits || image.size() != d->keptSize || image.format() != d->keptFormat) {
        image.fill(Qt::transparent);
        d->keptDrawn = {};
    }
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(margin, margin);
        d->kept = &image;
        paintStage(painter, t, dark);
        d->kept = nullptr;
    }
    d->keptBits = image.constBits();
    d->keptSize = image.size();
    d->keptFormat = image.format();
}

void ReelPainter::paintWindow(QPainter &painter, double t, bool dark)
{
    d->p = &painter;
    d->dark = dark;
    d->baseScale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    d->useFormatOf(painter.device());
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    d->window(t);
    painter.restore();
    d->p = nullptr;
}
