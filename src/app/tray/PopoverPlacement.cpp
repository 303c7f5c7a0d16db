#include "app/tray/PopoverPlacement.h"

#include <algorithm>

namespace popover {

QRect anchorFor(const std::optional<QRect> &icon, const QPoint &pointer)
{
    if (icon && icon->isValid() && !icon->isEmpty() && icon->contains(pointer))
        return *icon;
    return QRect(pointer, QSize(1, 1));
}

Side sideFor(const QRect &anchor, const QRect &screen)
{
    const int top = anchor.top() - screen.top();
    const int bottom = screen.bottom() - anchor.bottom();
    const int left = anchor.left() - screen.left();
    const int right = screen.right() - anchor.right();
    // Top and bottom panels win ties: they are the common case.
    const int nearest = std::min({top, bottom, left, right});
    if (nearest == top)
        return Side::below;
    if (nearest == bottom)
        return Side::above;
    if (nearest == left)
        return Side::right;
    return Side::left;
}

QRect place(const QSize &size, const std::optional<QRect> &icon, const QPoint &pointer, const QRect &screen)
{
    const QRect anchor = anchorFor(icon, pointer);
    QRect frame(QPoint(), size);
    switch (sideFor(anchor, screen)) {
    case Side::below:
        frame.moveTop(anchor.bottom() + 1 + gap);
        frame.moveLeft(anchor.center().x() - size.width() / 2);
        break;
    case Side::above:
        frame.moveBottom(anchor.top() - 1 - gap);
        frame.moveLeft(anchor.center().x() - size.width() / 2);
        break;
    case Side::right:
        frame.moveLeft(anchor.right() + 1 + gap);
        frame.moveTop(anchor.center().y() - size.height() / 2);
        break;
    case Side::left:
        frame.moveRight(anchor.left() - 1 - gap);
        frame.moveTop(anchor.center().y() - size.height() / 2);
        break;
    }
    // Kept on the screen; a popover larger than the screen shows its top left.
    frame.moveLeft(std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - size.width())));
    frame.moveTop(std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - size.height())));
    return frame;
}

} // namespace popover
