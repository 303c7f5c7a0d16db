#pragma once

// Where the tray's popover opens: against the tray icon when the tray tells
// where the icon is, else against the pointer (which has just clicked it).
// The popover goes away from the screen edge nearest to that anchor (below
// an icon in a top panel, above one in a bottom panel, beside one in a side
// panel), `gap` apart, centred on the anchor along the panel, and is kept
// inside the screen's available area.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace popover {

inline constexpr int gap = 6;

enum class Side { below, above, right, left };

// What the popover goes against: the icon's rectangle when it holds the
// pointer (which has just pressed it), else a point at the pointer. Trays that
// keep their icons in windows of their own may report a rectangle relative to
// that window; the pointer is then the better witness.
QRect anchorFor(const std::optional<QRect> &icon, const QPoint &pointer);

// The side of the anchor the popover takes.
Side sideFor(const QRect &anchor, const QRect &screen);

// `icon` may be none or empty (a tray that does not say where its icon is);
// see anchorFor().
QRect place(const QSize &size, const std::optional<QRect> &icon, const QPoint &pointer, const QRect &screen);

} // namespace popover
