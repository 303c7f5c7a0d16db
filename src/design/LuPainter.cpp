/*
 * Paints the design's shadows, striped fills, mascot and illustrations with QPainter.
 * drawIllustration paints each layer afresh at a given time, while IllustrationFrames keeps layers
 * as cropped pictures and only works out where they go in each frame. There prepare() groups the
 * layers into parts, drawPart() renders one part, frame() places them and draw() blends the
 * result. Both ways share drawShape and drawZib, and a change to how one poses a layer has to be
 * made in the other too. Opacities multiply with what the painter already has, so nested fades
 * combine.
 */
#include "design/LuPainter.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace LuPainter {

namespace {

// One box-blur pass of radius r along rows (horizontal) or columns of an
// 8-bit image.
void boxPass(QImage &img, int r, bool horizontal)
{
    // Radius 0 would be a window of one pixel, which changes nothing.
    if (r <= 0)
        return;
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    uchar *const bits = img.bits(); // detaches once, not per pixel
    const qsizetype stride = img.bytesPerLine();
    // One pixel is one byte here, so swapping these two strides lets the same loop run along rows
    // or down columns.
    const qsizetype lineStep = horizontal ? stride : 1;
    const qsizetype step = horizontal ? 1 : stride;
    // The line is copied first because results are written in place, while the window still needs
    // the old values behind it.
    std::vector<int> buf(len);
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        uchar *const first = bits + line * lineStep;
        for (int i = 0; i < len; ++i)
            buf[i] = first[i * step];
        // Pixels beyond the ends count as clear, so alpha near the border fades out. Callers need
        // an empty margin around the shape.
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < len) ? buf[i] : 0;
        for (int i = 0; i < len; ++i) {
            // Adding half the window rounds to nearest: with r = 1, a sum of 5 gives (5 + 1) / 3 =
            // 2. A full window of 255 gives 255, so the cast can't overflow.
            first[i * step] = uchar((sum + window / 2) / window);
            // Sliding by one pixel drops the oldest value and adds the next one, so the cost per
            // pixel doesn't grow with r.
            const int out = i - r, in = i + r + 1;
            sum -= (out >= 0 && out < len) ? buf[out] : 0;
            sum += (in >= 0 && in < len) ? buf[in] : 0;
        }
    }
}

QColor paintColor(const Illustration::Paint &paint, bool dark)
{
    if (const auto *color = std::get_if<LuColor>(&paint))
        return color->color(dark);
    // A paint that isn't a LuColor has to be a ToneRef, otherwise std::get throws.
    const auto &ref = std::get<Illustration::ToneRef>(paint);
    const ToneColors colors = Lu::colors(ref.tone);
    return (ref.second ? colors.b : colors.a).color(dark);
}

void fillStriped(QPainter &painter, const QPainterPath &path, Lu::Tone tone, bool dark)
{
    const ToneColors colors = Lu::colors(tone);
    const QRectF r = path.boundingRect();
    // The saved state also brings back the caller's clip, which the next line replaces.
    painter.save();
    painter.setClipPath(path);
    painter.fillPath(path, colors.a.color(dark));
    const double p = Illustration::stripePeriod, w = Illustration::stripeBand, h = r.height();
    QPainterPath bands;
    // Each band leans left by the full height, which makes 45 degree stripes. The loop runs to
    // right + h because a band that starts that far out on the top edge still reaches the bottom
    // right corner.
    for (double x = std::floor(r.left() / p) * p - h; x < r.right() + h; x += p) {
        bands.moveTo(x + w, r.top());
        bands.lineTo(x + p, r.top());
        bands.lineTo(x + p - h, r.bottom());
        bands.lineTo(x + w - h, r.bottom());
        bands.closeSubpath();
    }
    bands.setFillRule(Qt::WindingFill);
    painter.fillPath(bands, colors.b.color(dark));
    painter.restore();
}

void drawShape(QPainter &painter, const Illustration::Shape &shape, bool dark)
{
    if (!shape.fill && !shape.stripes && !shape.stroke)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * shape.opacity);
    QPainterPath path = Illustration::path(shape.geometry);
    // With the winding rule, overlapping subpaths that run the same way stay filled instead of
    // cutting holes in each other.
    path.setFillRule(Qt::WindingFill);
    // Stripes win over a plain fill when a shape has both; the stroke comes last and lies on top
    // of either.
    if (shape.stripes)
        fillStriped(painter, path, *shape.stripes, dark);
    else if (shape.fill)
        painter.fillPath(path, paintColor(*shape.fill, dark));
    if (shape.stroke) {
        QPen pen(paintColor(*shape.stroke, dark), shape.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        // The lengths are divided by the width, so a zero width has to skip the dashes. A dash of
        // 6 with a pen of 2 becomes 3.
        if (!shape.dash.empty() && shape.width > 0) {
            QList<qreal> pattern;
            for (double d : shape.dash)
                pattern << d / shape.width; // QPen counts dashes in pen widths
            pen.setDashPattern(pattern);
        }
        painter.strokePath(path, pen);
    }
    painter.restore();
}

// Rotates (degrees) and scales about a pivot.
void about(QPainter &painter, QPointF pivot, double rotation, double scale)
{
    // QPainter applies the last call first: a point is moved so that the pivot is the origin, then
    // scaled, turned and moved back. The pivot itself stays where it was.
    painter.translate(pivot);
    painter.rotate(rotation);
    painter.scale(scale, scale);
    painter.translate(-pivot);
}

} // namespace

// Blurs an 8-bit image in place. Sigma counts in pixels of that image, so a caller working at
// reduced size has to reduce sigma as well. For sigma 10 the width is about 20.02, which gives r =
// 10 and a window of 21 pixels; r is at least 1, so even a tiny sigma softens the edge.
void blurAlpha(QImage &alpha, double sigma)
{
    if (sigma <= 0)
        return;
    // Three box passes of width w approximate a Gaussian: w² ≈ 4σ² + 1.
    const int r = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    // A row pass followed by a column pass equals one square box. Three rounds spread alpha by up
    // to 3r pixels to each side.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, r, true);
        boxPass(alpha, r, false);
    }
}

// Tells how far the layers can extend beyond the shape, in the shape's own units, for callers that
// have to leave room. Sigma is half the blur, so three sigma are 1.5 × blur. For the light card
// shadow the widest layer gives 1.5 × 24 + 8 = 44, and an empty list gives 0.
double shadowReach(const std::vector<ShadowLayer> &layers)
{
    double reach = 0;
    for (const ShadowLayer &l : layers) {
        if (l.isRing())
            reach = std::max(reach, l.spread);
        else
            reach = std::max(reach, 1.5 * l.blur + std::max(std::abs(l.x), std::abs(l.y)));
    }
    return reach;
}

// Paints only the shadow; the caller draws the shape over it afterwards. Rings are filled directly
// as paths. Every other layer is rendered as a mask in device pixels, blurred, tinted and drawn
// back as an image.
void drawShadow(QPainter &painter, const QPainterPath &shape, const std::vector<ShadowLayer> &layers)
{
    if (layers.empty() || shape.isEmpty())
        return;
    const QTransform device = painter.worldTransform();
    // The determinant is the factor by which areas grow, so its root is the mean scale: 2 × 2
    // gives 4 and then 2. The absolute value keeps mirrored painters working.
    const double scale = std::sqrt(std::abs(device.determinant()));
    // Painted from the last layer to the first, so the first in the list ends on top. In the
    // tokens that puts the ring above the drops.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const ShadowLayer &l = *it;
        const QColor color = l.color.toColor();
        if (l.isRing()) {
            // Shifting the shape four ways and joining the copies grows it by the spread; cutting
            // the shape out again leaves just the hairline outside its edge.
            const QPointF offsets[4] = {{l.spread, 0}, {-l.spread, 0}, {0, l.spread}, {0, -l.spread}};
            QPainterPath ring;
            for (const QPointF &o : offsets)
                ring = ring.united(shape.translated(o));
            painter.fillPath(ring.subtracted(shape), color);
            continue;
        }
        // Blur in device pixels so the shadow stays smooth at any scale.
        const double sigma = l.blur * 0.5 * scale;
        // Three sigma hold practically the whole blur, and two more pixels cover antialiasing and
        // rounding.
        const int margin = int(std::ceil(3 * sigma)) + 2;
        const QRectF deviceRect = device.map(shape.translated(l.x, l.y)).boundingRect();
        const QRect box = deviceRect.toAlignedRect().adjusted(-margin, -margin, margin, margin);
        // An empty or very large layer is left out on its own, and the remaining layers are still
        // drawn. The limit bounds the memory for the two images below.
        if (box.isEmpty() || box.width() > 8192 || box.height() > 8192)
            continue;
        // A wide blur keeps no detail finer than a third of its sigma: it is
        // made at a quarter (or half) of the size and drawn scaled up, which
        // costs a sixteenth (or a quarter) of the work.
        const int k = sigma >= 12 ? 4 : sigma >= 6 ? 2 : 1;
        // Rounded up so that the enlarged picture covers the whole box: a width of 101 with k = 4
        // gives 26 pixels, drawn 104 wide.
        const QSize small((box.width() + k - 1) / k, (box.height() + k - 1) / k);
        QImage alpha(small, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            // The block ends this painter before blurAlpha changes the pixels of the same image.
            QPainter p(&alpha);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(1.0 / k, 1.0 / k);
            p.translate(-box.topLeft());
            // Combined with what is set above, a point first goes through the device transform,
            // then moves relative to the corner of the box, and is shrunk by k last.
            p.setTransform(device, true);
            p.fillPath(shape.translated(l.x, l.y), Qt::black);
        }
        blurAlpha(alpha, sigma / k);
        QImage tinted(small, QImage::Format_ARGB32_Premultiplied);
        tinted.fill(Qt::transparent);
        {
            QPainter p(&tinted);
            p.drawImage(0, 0, alpha);
            // SourceIn keeps the colour only where the mask has alpha and multiplies the two, so
            // the colour's own alpha sets the strength of the shadow.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(tinted.rect(), color);
        }
        painter.save();
        // The box is already in device coordinates, so the caller's transform must not be applied
        // a second time. Its opacity and clip stay in force.
        painter.resetTransform();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(box.topLeft(), QSizeF(small * k)), tinted);
        painter.restore();
    }
}

void drawToneStripes(QPainter &painter, double w, double h, Lu::Tone tone, bool dark)
{
    if (w <= 0 || h <= 0)
        return;
    const ToneColors colors = Lu::colors(tone);
    const QColor a = colors.a.color(dark), b = colors.b.color(dark);
    // The bands repeat every 18 px across and down. Filling their path is
    // slow (an antialiased polygon the height of the picture per band, tens of
    // milliseconds for one tile), so where the painter only scales by a whole
    // number, one period is drawn once (per thread: pictures are painted on
    // the render thread too) and the rect is filled with it.
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    const double period = 18 * scale;
    // The test is on the period, not on the scale: 1.5 gives 27 whole pixels and passes, while 1.3
    // gives 23.4 and takes the path below. Rotated, mirrored or unevenly scaled painters go there
    // too.
    if (device.type() <= QTransform::TxScale && device.m22() == scale && scale > 0 && scale <= 8
        && std::abs(period - std::round(period)) < 1e-6) {
        thread_local std::map<std::tuple<QRgb, QRgb, int>, QImage> periods;
        const int size = int(std::round(period));
        // A new key creates a null image, which is the sign to draw the tile. Tiles stay for the
        // life of the thread, and none is larger than 144 pixels square (18 × 8).
        QImage &tile = periods[{a.rgba(), b.rgba(), size}];
        if (tile.isNull()) {
            tile = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
            tile.fill(a);
            QPainter p(&tile);
            p.setRenderHints(painter.renderHints());
            p.scale(scale, scale);
            // Bands wider than the period, so the edges that wrap are drawn whole.
            p.fillPath(ToneStripes::bands(54, 18).translated(-18, 0), b);
        }
        // The bands start at x = 9 - h on the top edge (as ToneStripes::bands lays them).
        QBrush brush(tile);
        // The scale is applied first and brings tile pixels back to logical units, then the shift
        // moves the pattern by -h. At scale 2 a tile of 36 pixels covers 18 units, so the painter
        // shows it pixel for pixel.
        brush.setTransform(QTransform::fromScale(1 / scale, 1 / scale) * QTransform::fromTranslate(-h, 0));
        painter.fillRect(QRectF(0, 0, w, h), brush);
        return;
    }
    painter.fillRect(QRectF(0, 0, w, h), a);
    painter.fillPath(ToneStripes::bands(w, h), b);
}

void drawZibSparks(QPainter &painter, double size, double t)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The mascot's tokens are the same in both appearances, so taking the light one is enough.
    const QColor ember = Lu::Colors::zibEmber.color(false);
    for (const Zib::Spark &spark : Zib::sparks(size, t)) {
        if (spark.scale <= 0 || spark.opacity <= 0)
            continue;
        painter.save();
        painter.setOpacity(painter.opacity() * spark.opacity);
        // The rise is added to y, so a negative value lifts the spark. Scaling happens about this
        // centre.
        const QPointF c = spark.rect.center() + QPointF(0, spark.rise);
        const double r = spark.rect.width() / 2 * spark.scale;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ember);
        painter.drawEllipse(c, r, r);
        painter.restore();
    }
    painter.restore();
}

// Draws the mascot into a square of s.size at the painter's origin. The pose is taken as given,
// and t only drives the sparks.
void drawZib(QPainter &painter, const Zib::Settings &s, const Zib::Pose &pose, double t)
{
    const double size = s.size;
    // Sparks come before the transforms below, so they lie behind the body and don't follow the
    // landing, the bob or the flip.
    if (pose.sparks)
        drawZibSparks(painter, size, t);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF bottom(size / 2, size), centre(size / 2, size / 2);
    // Landing: moved up, scaled about the bottom centre, faded in.
    painter.setOpacity(painter.opacity() * pose.landOpacity);
    painter.translate(0, pose.landY + pose.bobY);
    // Scaling about the middle of the bottom edge keeps the mascot standing on the same spot while
    // it grows.
    painter.translate(bottom);
    painter.scale(pose.landScale, pose.landScale);
    painter.translate(-bottom);
    // The flip: lifted, turned about the centre, squashed about the bottom centre.
    painter.translate(0, pose.flip.y);
    about(painter, centre, pose.flip.rotation, 1);
    painter.translate(bottom);
    // What the height loses the width gains: a squash of 0.8 draws it 1.2 wide and 0.8 high.
    painter.scale(2 - pose.flip.squash, pose.flip.squash);
    painter.translate(-bottom);

    const QRectF square(0, 0, size, size);
    const QPainterPath body = Zib::blob(square);
    // Has to come before the body, which covers the part of the glow that lies under it.
    if (s.glow)
        drawShadow(painter, body, Lu::Shadow::glow.light);
    painter.fillPath(body, Lu::Colors::zibEmber.color(false));

    const QColor ink = Lu::Colors::zibInk.color(false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    for (QRectF eye : Zib::eyes(size, s.mood, s.gaze)) {
        // Blink is the open share of the eye's height, applied about its centre so that the lid
        // closes from both sides. Other moods keep the eye shapes they were given.
        if (s.mood == Zib::Mood::awake && pose.blink != 1) {
            const QPointF c = eye.center();
            eye.setHeight(eye.height() * pose.blink);
            eye.moveCenter(c);
        }
        // Taken after the blink: half the shorter side keeps the ends fully round, however flat
        // the eye gets.
        const double r = std::min(eye.width(), eye.height()) / 2;
        painter.drawRoundedRect(eye, r, r);
    }
    QPen pen(ink, Zib::smileWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(Zib::smile(square).translated(Zib::smileOffset(size, s.gaze)), pen);
    painter.restore();
}

// Draws the whole illustration at the given width, with the height following from its proportions.
// Layers are painted in list order, each inside its own save and restore, so that no motion leaks
// into the next one.
void drawIllustration(QPainter &painter, const Illustration &ill, double width, bool dark, double t, bool reduceMotion,
                      bool motionStarted)
{
    if (ill.width <= 0 || width <= 0)
        return;
    const double scale = width / ill.width;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Illustration::Layer &layer : ill.layers) {
        painter.save();
        if (const auto *shapes = std::get_if<Illustration::Shapes>(&layer)) {
            // A view shown with reduce motion keeps its layers at the start of
            // their cycle even after reduce motion is turned off.
            const LoopPose loop
                = motionStarted ? loopPose(shapes->motion, t, reduceMotion) : loopPose(shapes->motion, 0, reduceMotion);
            // The pivot is scaled by hand because the painter still works in output units here;
            // the switch to the illustration's own units comes only after all the turning.
            const QPointF pivot = shapes->origin * scale;
            painter.translate(loop.dx * scale, loop.dy * scale);
            about(painter, pivot, loop.rotation, 1);
            painter.setOpacity(painter.opacity() * loop.opacity);
            // The layer's fixed tilt sits inside the loop's rotation about the same pivot, so the
            // two angles add up.
            about(painter, pivot, shapes->rotate, loop.scale);
            painter.scale(scale, scale);
            for (const Illustration::Shape &shape : shapes->shapes)
                drawShape(painter, shape, dark);
        } else {
            const auto &spot = std::get<Illustration::ZibSpot>(layer);
            Zib::Settings settings;
            settings.size = spot.size * scale;
            settings.mood = spot.mood;
            settings.bob = true;
            settings.sparks = spot.sparks;
            settings.gaze = spot.gaze;
            const bool still = reduceMotion || !motionStarted;
            const Zib::Pose pose = Zib::pose(settings, spot.mood, t, std::nullopt, still);
            painter.translate(spot.x * scale, spot.y * scale);
            about(painter, QPointF(settings.size / 2, settings.size / 2), spot.tilt, 1);
            drawZib(painter, settings, pose, t);
        }
        painter.restore();
    }
    painter.restore();
}

namespace {

// The mascot of a spot as drawIllustration poses it.
Zib::Settings spotSettings(const Illustration::ZibSpot &spot, double scale)
{
    // These values must match the ones set in drawIllustration, or the kept pictures would differ
    // from a direct drawing.
    Zib::Settings settings;
    settings.size = spot.size * scale;
    settings.mood = spot.mood;
    settings.bob = true;
    settings.sparks = spot.sparks;
    settings.gaze = spot.gaze;
    return settings;
}

} // namespace

void IllustrationFrames::prepare(const Illustration &ill, double width, double dpr, bool dark, bool moving)
{
    // The illustration is recognised by its address alone, so changing one in place doesn't
    // refresh the pictures. Any other difference rebuilds all of them.
    if (&ill == m_for && width == m_width && dpr == m_dpr && dark == m_dark && moving == m_moving)
        return;
    m_for = &ill;
    m_width = width;
    m_dpr = dpr;
    m_dark = dark;
    m_moving = moving;
    const double height = width * ill.height / ill.width;
    // Room for what a motion or a bob brings into the view from beyond it.
    m_margin = moving ? std::ceil(0.25 * std::min(width, height) * dpr) : 0;
    m_size = QSize(int(std::ceil(width * dpr + 2 * m_margin)), int(std::ceil(height * dpr + 2 * m_margin)));
    m_parts.clear();
    for (int i = 0; i < int(ill.layers.size()); ++i) {
        const auto *shapes = std::get_if<Illustration::Shapes>(&ill.layers[size_t(i)]);
        // Shapes without a motion are still even in a moving illustration, whereas a mascot is
        // still only when nothing moves.
        const bool still = !moving || (shapes && !shapes->motion);
        // Only neighbouring still layers are joined, which keeps the stacking order. Still, still,
        // moving, still becomes three parts: 0 to 1, 2 and 3.
        if (still && !m_parts.empty() && m_parts.back().still) {
            m_parts.back().last = i;
            continue;
        }
        m_parts.push_back(Part{i, i, still, {}, {}, {}});
    }
    for (Part &part : m_parts)
        drawPart(part, ill, std::nullopt);
}

namespace {

// The smallest rectangle holding every pixel of `image` that is not clear.
QRect covered(const QImage &image)
{
    // The limits start inside out, so the first visible pixel sets all four; a bottom of -1
    // afterwards means that none was found.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading pixels as QRgb needs a 32-bit format with alpha, such as the premultiplied one
        // drawPart uses.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Renders the layers of one part at rest into a picture and crops it. prepare() calls it without a
// pose; frame() calls it again with one when the mascot's look has changed.
void IllustrationFrames::drawPart(Part &part, const Illustration &ill, const std::optional<Zib::Pose> &zibPose)
{
    ++m_drawn;
    const double scale = m_width / ill.width;
    // Where the part draws, in the pictures' pixels: a mascot within its
    // square (turned by its tilt), which it draws again when it blinks;
    // anything else anywhere in the picture.
    QRect area(QPoint(0, 0), m_size);
    // Only a mascot that is alone in its part gets the small area. One merged with other still
    // layers needs the full picture.
    if (const auto *spot = std::get_if<Illustration::ZibSpot>(&ill.layers[size_t(part.first)]);
        spot && part.first == part.last) {
        const double size = spot->size * scale;
        QTransform m;
        m.translate(m_margin, m_margin);
        m.scale(m_dpr, m_dpr);
        m.translate(spot->x * scale + size / 2, spot->y * scale + size / 2);
        m.rotate(spot->tilt);
        // The square is mapped through tilt, position, dpr and margin, in that order. Two extra
        // pixels keep soft edges, and the intersection keeps the area within the picture.
        area = m.mapRect(QRectF(-size / 2, -size / 2, size, size)).toAlignedRect().adjusted(-2, -2, 2, 2) & area;
    }
    QImage whole(area.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QPainter p(&whole);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin is already in device pixels, so this shift has to come before the scaling by dpr.
    p.translate(m_margin - area.left(), m_margin - area.top());
    p.scale(m_dpr, m_dpr);
    for (int i = part.first; i <= part.last; ++i) {
        p.save();
        if (const auto *shapes = std::get_if<Illustration::Shapes>(&ill.layers[size_t(i)])) {
            // At rest: the layer's own tilt, no motion.
            about(p, shapes->origin * scale, shapes->rotate, 1);
            p.scale(scale, scale);
            for (const Illustration::Shape &shape : shapes->shapes)
                drawShape(p, shape, m_dark);
        } else {
            const auto &spot = std::get<Illustration::ZibSpot>(ill.layers[size_t(i)]);
            const Zib::Settings settings = spotSettings(spot, scale);
            Zib::Pose pose = zibPose.value_or(Zib::pose(settings, spot.mood, 0, std::nullopt, true));
            // The bob and the sparks are left out because frame() supplies them separately for
            // moving parts; baking them in would apply them twice.
            pose.bobY = 0;
            pose.sparks = false;
            // Remembered so that frame() can tell whether this picture still fits.
            part.zibPose = pose;
            p.translate(spot.x * scale, spot.y * scale);
            about(p, QPointF(settings.size / 2, settings.size / 2), spot.tilt, 1);
            drawZib(p, settings, pose, 0);
        }
        p.restore();
    }
    p.end();
    // Kept cropped to what it covers: a frame blends only those pixels.
    const QRect kept = covered(whole);
    // Counted from the corner of the full picture, margin included; frame() takes the margin off
    // again.
    part.at = area.topLeft() + kept.topLeft();
    part.picture = kept.isEmpty() ? QImage() : whole.copy(kept);
}

// Returns the parts in painting order with their transform, opacity and rectangle in logical
// units. The picture pointers lead into m_parts, so they must not be used after a later call that
// rebuilds or redraws the parts.
std::vector<IllustrationFrames::Placed> IllustrationFrames::frame(const Illustration &ill, double width, double dpr,
                                                                  bool dark, double t, bool reduceMotion,
                                                                  bool motionStarted)
{
    std::vector<Placed> out;
    if (ill.width <= 0 || width <= 0)
        return out;
    // Keeps the divisions by dpr further down away from zero.
    dpr = std::max(dpr, 0.01);
    const bool moving = motionStarted && !reduceMotion;
    prepare(ill, width, dpr, dark, moving);
    const double scale = width / ill.width;
    for (Part &part : m_parts) {
        Placed placed;
        QTransform &m = placed.transform;
        // Still parts keep the identity transform and full pictures from prepare(), so they cost
        // nothing here.
        if (!part.still) {
            const Illustration::Layer &layer = ill.layers[size_t(part.first)];
            if (const auto *shapes = std::get_if<Illustration::Shapes>(&layer)) {
                // The picture holds the layer's tilt; the motion moves, turns
                // and scales it about its origin (a uniform scale commutes
                // with the tilt) and fades it.
                const LoopPose loop = loopPose(shapes->motion, t, false);
                const QPointF pivot = shapes->origin * scale;
                m.translate(loop.dx * scale, loop.dy * scale);
                m.translate(pivot.x(), pivot.y());
                m.rotate(loop.rotation);
                m.scale(loop.scale, loop.scale);
                m.translate(-pivot.x(), -pivot.y());
                placed.opacity = loop.opacity;
            } else {
                const auto &spot = std::get<Illustration::ZibSpot>(layer);
                const Zib::Settings settings = spotSettings(spot, scale);
                const Zib::Pose pose = Zib::pose(settings, spot.mood, t, std::nullopt, false);
                Zib::Pose still = pose;
                still.bobY = 0;
                still.sparks = false;
                // With bob and sparks removed, the pose stays equal while the mascot merely bobs,
                // and the picture is reused. A blink changes it and costs a redraw.
                if (!part.zibPose || !(*part.zibPose == still))
                    drawPart(part, ill, still);
                // The bob moves the mascot along its own upright, turned with it.
                const QPointF centre(settings.size / 2, settings.size / 2);
                // The picture already contains position and tilt, so these steps enter the
                // mascot's tilted frame, apply the bob and undo the rest. What remains is a plain
                // shift: with a tilt of 90 degrees a bob of -4 moves it 4 to the right.
                m.translate(spot.x * scale, spot.y * scale);
                m.translate(centre.x(), centre.y());
                m.rotate(spot.tilt);
                m.translate(-centre.x(), -centre.y());
                if (pose.sparks) {
                    // Taken before the bob is added, so the sparks stay in place as they do in
                    // drawZib.
                    placed.sparks = m;
                    placed.sparksSize = settings.size;
                }
                m.translate(0, pose.bobY);
                m.translate(centre.x(), centre.y());
                m.rotate(-spot.tilt);
                m.translate(-centre.x(), -centre.y());
                m.translate(-spot.x * scale, -spot.y * scale);
            }
        }
        if (!part.picture.isNull()) {
            placed.picture = &part.picture;
            // Turns device pixels back into logical units: at 60 with a margin of 50 and dpr 2,
            // the left edge lies at 5.
            placed.rect = QRectF((part.at.x() - m_margin) / dpr, (part.at.y() - m_margin) / dpr,
                                 part.picture.width() / dpr, part.picture.height() / dpr);
        }
        out.push_back(placed);
    }
    return out;
}

void IllustrationFrames::draw(QPainter &painter, const Illustration &ill, double width, bool dark, double t,
                              bool reduceMotion, bool motionStarted)
{
    // The pictures are made at the painter's real scale, so a change of zoom rebuilds them while a
    // mere shift doesn't.
    const double dpr = std::max(std::sqrt(std::abs(painter.deviceTransform().determinant())), 0.01);
    const std::vector<Placed> parts = frame(ill, width, dpr, dark, t, reduceMotion, motionStarted);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Placed &part : parts) {
        // Drawn just before the picture of the same part, which puts the sparks behind their
        // mascot but above earlier layers. A part may have sparks even when its picture is empty.
        if (part.sparks) {
            painter.save();
            painter.setTransform(*part.sparks, true);
            drawZibSparks(painter, part.sparksSize, t);
            painter.restore();
        }
        if (!part.picture)
            continue;
        painter.save();
        // Combining with the current transform keeps the caller's position and scale; replacing it
        // would put every part at the device origin.
        painter.setTransform(part.transform, true);
        painter.setOpacity(painter.opacity() * part.opacity);
        painter.drawImage(part.rect, *part.picture);
        painter.restore();
    }
    painter.restore();
}

} // namespace LuPainter
