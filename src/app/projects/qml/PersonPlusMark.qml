import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// A person with a plus at the shoulder: the mark of inviting people. 16 × 16,
// filled in `color`; decorative.
Item {
    id: mark

    property color color: Lu.colors.ink

    implicitWidth: 16
    implicitHeight: 16
    Accessible.ignored: true

    Rectangle {
        x: 1
        y: 1
        width: 6
        height: 6
        radius: 3
        color: mark.color
    }
    Rectangle {
        x: 0
        y: 8.5
        width: 9
        height: 6
        radius: 3
        color: mark.color
    }
    Glyph {
        x: 8
        y: 2
        width: 8
        height: 8
        name: "plus"
        size: 8
        weight: 700
        color: mark.color
    }
}
