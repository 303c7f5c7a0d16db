// The mock window: its shadow, paper, rounded corners and outline (written
// straight into the frame where it may be), and its content: the sidebar,
// the chapters' scenes in the content area and their layers over the window.
#include "app/reel/ReelPainterImpl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;
using namespace Reel;

template<typename Part, typename Whole>
void ReelPainter::Impl::walkRounded(int w, int h, const QRectF &shape, double radius, Part part, Whole whole)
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

void ReelPainter::Impl::window(double t)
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

void ReelPainter::Impl::windowShadowInto(QImage &target, const QRectF &frame, const QRect &box)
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

void ReelPainter::Impl::windowOutlineInto(QImage &target, const QRectF &frame)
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

void ReelPainter::Impl::roundCorners(QImage &image, const QRectF &shape, double radius)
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

QImage *ReelPainter::Impl::directTarget() const
{
    QPaintDevice *device = p->device();
    if (!device || device->devType() != QInternal::Image || p->hasClipping() || p->opacity() < 1
        || p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    return image->format() == format && image->isDetached() ? image : nullptr;
}

bool ReelPainter::Impl::dimDirectly(const QRectF &rect, double opacity)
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

void ReelPainter::Impl::windowContent(double t)
{
    const Sidebar side = sidebarAt(t);
    memoised(u"sidebar"_s, QRectF(0, 0, 151, windowHeight), inputsOf({side.puck, side.saveGlow, double(side.bought)}),
             [&] {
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

void ReelPainter::Impl::chapter(double envelope, const QRectF &bounds, const std::function<void()> &body)
{
    if (envelope <= 0)
        return;
    p->save();
    p->translate(0, sinkOf(envelope));
    group(envelope, bounds, body);
    p->restore();
}
