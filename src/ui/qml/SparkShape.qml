import QtQuick
import Lurra.Design
import Lurra.UI

// A four-pointed spark with concave sides. It scales with its width alone
// (u = width / 12) and is 11u high, so in a wide, low rectangle it overflows
// the height. Filled with `color`; decorative.
Item {
    id: root

    property color color: Lu.colors.ink

    implicitWidth: 12
    implicitHeight: 12
    Accessible.ignored: true

    Glyph {
        width: root.width
        height: root.width
        name: "spark"
        size: root.width
        color: root.color
    }
}
