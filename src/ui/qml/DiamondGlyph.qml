import QtQuick
import Lurra.Design
import Lurra.UI

// A rounded square turned 45°, 16 × 16 with its padding. Drawn in `color`
// (ink unless given); decorative.
Glyph {
    name: "diamond"
    color: Lu.colors.ink
    Accessible.ignored: true
}
