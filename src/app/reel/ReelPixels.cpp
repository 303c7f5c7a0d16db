// Pixels written straight into a frame: fills, copies and one premultiplied
// picture laid over another, with the painter's own sums.
#include "app/reel/ReelPainterImpl.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;
using namespace Reel;

// Stores the value as it is, without mixing, so it must already be in the image's own 32-bit
// format. Clipping first lets a part stick out of the image or miss it.
void ReelPainter::Impl::fill(QImage &image, const QRect &part, quint32 pixel)
{
    const QRect r = part.intersected(image.rect());
    if (r.isEmpty())
        return;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32 *>(bits + y * stride) + r.left(), r.width(), pixel);
}

// Splits what is left of area around keep into four bands. For a 10 × 10 area at the origin and a
// 4 × 4 keep at (2, 3), that is 3 rows above, 3 rows from y = 7, then 2 columns left and 4 columns
// from x = 6.
void ReelPainter::Impl::clearOutside(QImage &image, const QRect &area, const QRect &keep)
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

// Clips the destination and shifts the source start by the same amount: an 8-wide part from x = 10
// placed at x = -3 is read from x = 13, 5 pixels wide. The source is not clipped, so part must lie
// inside image, and both pictures need four-byte pixels.
template<typename Row>
void ReelPainter::Impl::eachRowInto(QImage &target, QPoint at, const QImage &image, const QRect &part, Row row)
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

void ReelPainter::Impl::copyInto(QImage &target, QPoint at, const QImage &image, const QRect &part)
{
    eachRowInto(target, at, image, part, [](quint32 *d, const quint32 *s, int n) { std::memcpy(d, s, size_t(n) * 4); });
}

void ReelPainter::Impl::layOver(QImage &target, QPoint at, const QImage &image, const QRect &part)
{
    eachRowInto(target, at, image, part, [](quint32 *d, const quint32 *s, int n) {
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time: copied where the target is empty or the
        // picture opaque, left where the picture is empty, else mixed.
        const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xff000000u));
        for (; x + 4 <= n; x += 4) {
            const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + x));
            // A match sets all four bytes of a pixel, so the mask reads 0xffff only when all four
            // pixels match.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(top, zero)) == 0xffff)
                continue;
            auto *at4 = reinterpret_cast<__m128i *>(d + x);
            const __m128i under = _mm_loadu_si128(at4);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(under, zero)) == 0xffff
                || _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(top, alpha), alpha)) == 0xffff) {
                _mm_storeu_si128(at4, top);
                continue;
            }
            // Empty pixels in a mixed block go through over() too, unlike in the loop below, so
            // over() must leave the target unchanged for them.
            for (int i = 0; i < 4; ++i)
                d[x + i] = over(s[x + i], d[x + i]);
        }
#endif
        // Carries on from the x the blocks reached: with n = 10 they cover 0 to 7 and this does 8
        // and 9. Without SSE2 it does the whole row.
        for (; x < n; ++x) {
            if (s[x])
                d[x] = d[x] ? over(s[x], d[x]) : s[x];
        }
    });
}
