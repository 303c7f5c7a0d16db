import QtQuick
import Lurra.Design
import Lurra.UI

// Two by two small rounded squares, 16 × 16: the library glyph. Drawn in `color`
// (ink unless given); decorative.
Glyph {
    name: "grid"
    color: Lu.colors.ink
    Accessible.ignored: true
}
