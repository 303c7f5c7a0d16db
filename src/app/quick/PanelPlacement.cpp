#include "app/quick/PanelPlacement.h"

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

} // namespace panelplacement
