import QtQuick
import Lurra.Design
import Lurra.UI

// A circle outline 2 wide, 16 × 16. Drawn in `color`
// (ink unless given); decorative.
Glyph {
    name: "ring"
    color: Lu.colors.ink
    Accessible.ignored: true
}
