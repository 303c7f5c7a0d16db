#pragma once
// Pixel checks shared by the drawing and screenshot tests.

#include <QImage>
#include <QRect>
#include <QSet>

namespace ImageChecks {

// Whether two colours match within `tolerance` on every channel.
inline bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// How many pixels of `region` have colour `c`.
inline int count(const QImage &img, const QRect &region, QRgb c, int tolerance = 3)
{
    int n = 0;
    const QRect r = region.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += near(img.pixel(x, y), c, tolerance) ? 1 : 0;
    }
    return n;
}

// How many colours the picture has (every other pixel of every other row
// counted): a handful for a blank or flat picture.
inline int distinctColours(const QImage &img)
{
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2) {
        for (int x = 0; x < img.width(); x += 2)
            colours.insert(img.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace ImageChecks
