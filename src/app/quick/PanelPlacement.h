#pragma once

// Where the quick-capture panel opens: on the screen under the pointer,
// centred across it, its top edge 28 % of the usable height below the top
// of the usable area (the screen without panels and docks).

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <optional>

namespace panelplacement {

struct Screen
{
    QRect frame; // the whole screen
    QRect available; // without the desktop's panels
};

// The panel's top-left corner for a panel of `size`: on the first screen
// whose frame holds `pointer`, else on screens[primary]; none when there is
// no such screen (the panel stays where it is).
std::optional<QPoint> place(const QList<Screen> &screens, int primary, QPoint pointer, QSize size);

// The panel's shape: its rectangle with corners of `radius` cut off.
QRegion roundedMask(QSize size, int radius);

} // namespace panelplacement
