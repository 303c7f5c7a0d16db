import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The sidebar symbol: a panel with its leading column, 14 points, semibold,
// always in the secondary colour. Decorative.
Glyph {
    name: "sidebar.left"
    size: 14
    color: Lu.colors.secondary
    Accessible.ignored: true
}
