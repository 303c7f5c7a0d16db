#include "app/quick/PanelPlacement.h"

#include <algorithm>
#include <cmath>

namespace panelplacement {

std::optional<QPoint> place(const QList<Screen> &screens, int primary, QPoint pointer, QSize size)
{
    const Screen *chosen = nullptr;
    for (const Screen &screen : screens) {
        if (screen.frame.contains(pointer)) {
            chosen = &screen;
            break;
        }
    }
    if (!chosen && primary >= 0 && primary < screens.size())
        chosen = &screens[primary];
    if (!chosen)
        return std::nullopt;
    const QRectF usable(chosen->available);
    const double x = usable.center().x() - 0.5 * size.width();
    const double y = usable.top() + 0.28 * usable.height();
    return QPoint(int(std::round(x)), int(std::round(y)));
}

QRegion roundedMask(QSize size, int radius)
{
    const int w = size.width();
    const int h = size.height();
    radius = std::min({radius, w / 2, h / 2});
    if (radius <= 0)
        return QRegion(0, 0, std::max(w, 0), std::max(h, 0));
    QRegion region(0, radius, w, h - 2 * radius);
    for (int row = 0; row < radius; ++row) {
        // How far the arc stands in from the side at the middle of this row.
        const double dy = radius - row - 0.5;
        const int inset = int(std::round(radius - std::sqrt(double(radius) * radius - dy * dy)));
        region += QRect(inset, row, w - 2 * inset, 1);
        region += QRect(inset, h - 1 - row, w - 2 * inset, 1);
    }
    return region;
}

} // namespace panelplacement
