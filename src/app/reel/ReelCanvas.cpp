// ReelPainter's kit: the frame's pixel format, fonts and laid-out texts,
// blurred shadows and still pictures kept from frame to frame, groups drawn
// as one layer, and views drawn again only when their inputs change.
#include "app/reel/ReelPainterImpl.h"

#include "design/LuPainter.h"
#include "design/LurraFonts.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;
using namespace Reel;

// Picks the pixel format for all the images kept here. A target image in premultiplied RGBA8888
// gets its own format; every other device, or none, gets premultiplied ARGB32. A change drops all
// kept images, since they were made in the old format, while fonts and laid-out texts stay. It
// must not run inside a group or a memoised draw, whose painters are at work on those images.
void ReelPainter::Impl::useFormatOf(const QPaintDevice *device)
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

const ReelPainter::Impl::Face &ReelPainter::Impl::face(int weight, double size, double tracking)
{
    // Sizes are told apart to a tenth and tracking to a hundredth, so 8.5 becomes 85. Sizes that
    // round alike share the face made first.
    const auto key = std::make_tuple(weight, int(std::lround(size * 10)), int(std::lround(tracking * 100)));
    auto it = faces.find(key);
    if (it == faces.end()) {
        QFont font;
        // A negative weight asks for the system's fixed-width font, set in whole pixels.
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

double ReelPainter::Impl::width(const Face &f, const QString &s)
{
    auto &widths = f.widths;
    auto it = widths.constFind(s);
    if (it == widths.constEnd()) {
        // Done before the insert, so that the iterator used below comes from the table's last
        // change.
        bound(widths);
        it = widths.insert(s, f.metrics.horizontalAdvance(s));
    }
    return *it;
}

// `at` is the top left corner of the text, not its baseline. The layout is kept by string and
// font; the colour is left out of the key because the pen supplies it on each draw.
void ReelPainter::Impl::text(QPointF at, const QString &s, const Face &f, const QColor &colour)
{
    // The zero character marks where the string ends and the font's key begins.
    const QString key = s + QChar(0) + f.key;
    auto it = texts.find(key);
    if (it == texts.end()) {
        QStaticText st(s);
        // Plain text, so that a string that looks like markup is not read as rich text.
        st.setTextFormat(Qt::PlainText);
        st.setPerformanceHint(QStaticText::AggressiveCaching);
        st.prepare(QTransform(), f.font);
        it = texts.insert(key, st);
    }
    p->setFont(f.font);
    p->setPen(colour);
    p->drawStaticText(at, *it);
}

void ReelPainter::Impl::textElided(QPointF at, const QString &s, const Face &f, const QColor &colour, double maxWidth)
{
    text(at, f.metrics.elidedText(s, Qt::ElideRight, maxWidth), f, colour);
}

void ReelPainter::Impl::textCentred(QPointF centre, const QString &s, const Face &f, const QColor &colour)
{
    text(centre - QPointF(width(f, s) / 2, height(f) / 2), s, f, colour);
}

void ReelPainter::Impl::shadow(const QRectF &rect, double radius, const LuShadow &token, const QString &shapeKey,
                               const QPainterPath &shape, const QRectF &hole)
{
    if (const ShadowImage *it = shadowImage(rect, radius, token, shapeKey, shape))
        place(QRectF(rect.x() - it->reach, rect.y() - it->reach, rect.width() + 2 * it->reach,
                     rect.height() + 2 * it->reach),
              it->image, hole, true);
}

// Answers the blurred image for this size, look and scale, or null when the token has no layers.
// The token's address is part of the key, so a token must live as long as the kept images.
// `shapeKey` has to name the shape: two shapes of one size under the same key would share a
// shadow. Use the answer at once, as a later insert may move the entry.
const ReelPainter::Impl::ShadowImage *ReelPainter::Impl::shadowImage(const QRectF &rect, double radius,
                                                                     const LuShadow &token, const QString &shapeKey,
                                                                     const QPainterPath &shape)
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
            // The painter's own scope ends it before the image is copied into the table; copying
            // an image still being painted makes a deep copy.
            QPainter ip(&image);
            ip.setRenderHint(QPainter::Antialiasing);
            ip.scale(scale, scale);
            ip.translate(reach, reach);
            // The shape is given from the rect's top left corner as (0, 0), not in the caller's
            // coordinates.
            const QPainterPath path
                = shape.isEmpty() ? rounded(QRectF(0, 0, rect.width(), rect.height()), radius) : shape;
            LuPainter::drawShadow(ip, path, layers);
        }
        it = shadows.insert(key, {image, reach});
    }
    return &*it;
}

// Puts a kept image on the target. When exact() does not hold, the painter scales the image into
// `target` and the hole is ignored. Otherwise the image is copied pixel for pixel, leaving out
// what lies in the hole.
void ReelPainter::Impl::place(const QRectF &target, const QImage &image, const QRectF &hole, bool soft)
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
    // A whole-pixel origin avoids resampling, at the price of a shift of up to half a pixel: 10.6
    // lands on 11.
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

// Draws a still picture once and then copies it. `what` must name everything `draw` depends on
// besides size, look and scale, as stripes() does with tone, radius and topOnly. `draw` paints
// from (0, 0), not from the rect's place.
void ReelPainter::Impl::picture(const QRectF &rect, const QString &what, const std::function<void(QPainter &)> &draw,
                                const QRectF &hole)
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

void ReelPainter::Impl::stripes(const QRectF &rect, Lu::Tone tone, double radius, bool topOnly)
{
    picture(rect, u"stripes %1 %2 %3"_s.arg(int(tone)).arg(radius).arg(topOnly), [&](QPainter &ip) {
        const QRectF r(0, 0, rect.width(), rect.height());
        if (radius > 0) {
            QPainterPath clip;
            // For topOnly the clip reaches one radius below the picture, so the lower rounding
            // falls outside it: at height 92 and radius 14 the clip ends at 106 and starts to
            // curve at 92.
            clip.addRoundedRect(topOnly ? r.adjusted(0, 0, 0, radius) : r, radius, radius);
            ip.setClipPath(clip);
        }
        LuPainter::drawToneStripes(ip, r.width(), r.height(), tone, dark);
    });
}

// Draws `body` into a layer and lays that down with one opacity, so overlapping shapes do not show
// through each other as they would if each were faded. `bounds` must hold everything drawn,
// shadows included: below full opacity the rest is cut off, while at 1 the body draws straight to
// the target uncut.
void ReelPainter::Impl::group(double opacity, const QRectF &bounds, const std::function<void()> &body)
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
    // A layer only grows, each side by itself: one of 300 × 100 asked for 200 × 150 becomes 300 ×
    // 150.
    if (layer.width() < box.width() || layer.height() < box.height())
        layer = QImage(QSize(std::max(layer.width(), box.width()), std::max(layer.height(), box.height())), format);
    const QRect used(QPoint(0, 0), box.size());
    // Only the used part is cleared. The rest may hold older pixels, which the clip below and the
    // source rect of the final copy keep out.
    clear(layer, used);
    QPainter *outer = p;
    {
        QPainter lp(&layer);
        lp.setClipRect(used);
        lp.setRenderHints(outer->renderHints());
        // The body's transform applies first, then this shift: with the box at (40, 30), what
        // would fall on device pixel (50, 35) goes to (10, 5) of the layer.
        lp.translate(-box.topLeft());
        lp.setTransform(m, true);
        // The drawing methods all paint through `p`, so swapping it sends the body to the layer;
        // it is put back before the layer is copied.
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

// Keeps one image per slot and draws it again only when the key changes. `inputs` must hold every
// changing value that `draw` reads, or an old picture stays up. Views shown together need slots of
// their own, else each would overwrite the other's image. The rect's position is not in the key,
// so a view that merely moves is copied as it is.
void ReelPainter::Impl::memoised(const QString &slot, const QRectF &rect, const QString &inputs,
                                 const std::function<void()> &draw)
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
            // The base scale goes with the painter, so code in `draw` that asks for it gets the
            // image's scale and not the window's.
            baseScale = scale;
            draw();
        }
        p = outer;
        baseScale = outerScale;
    }
    place(rect, memo.image);
}

// Fades a view as a whole in either case: as one kept picture when exact() holds, else through
// group(), which runs `draw` each time.
void ReelPainter::Impl::view(const QString &slot, double opacity, const QRectF &bounds, const QString &inputs,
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

QString ReelPainter::Impl::inputsOf(std::initializer_list<double> values)
{
    QString out;
    for (double v : values)
        out += QString::number(v, 'g', 17) + u' ';
    return out;
}

void ReelPainter::Impl::scene(double envelope, const QString &slot, double progress, const std::function<void()> &draw)
{
    if (envelope <= 0)
        return;
    p->save();
    // An envelope of 0.25 sets the scene 6 points low; at 1 it is in place.
    p->translate(0, sinkOf(envelope));
    p->setOpacity(p->opacity() * envelope);
    // `progress` is the only input in the key, so whatever else `draw` reads must follow from it
    // or hold still. Envelope and sink stay outside the picture, so a fade alone does not redraw
    // it.
    memoised(slot, QRectF(0, 0, contentWidth, windowHeight), inputsOf({progress}), draw);
    p->restore();
}
