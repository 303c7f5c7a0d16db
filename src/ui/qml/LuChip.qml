import QtQuick
import Lurra.Design
import Lurra.UI

// The capsule choice chip of the capture form, 32 high, its width following
// the label: look "standard" (ink when selected) or "when" (tint when
// selected). Only the colours change with the selection.
PressScale {
    id: chip

    property string label
    property bool selected
    property string look: "standard"
    readonly property var colors: Looks.luChip(look, selected)

    pressedScale: 0.95
    focusRadius: height / 2
    focusSpread: 2
    text: label
    implicitWidth: face.implicitWidth + 24
    implicitHeight: 32
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: selected

    background: Rectangle {
        radius: height / 2
        color: chip.colors.background === "clear" ? "transparent" : Lu.colors[chip.colors.background]
        border.width: 1
        border.color: chip.colors.border === "clear" ? "transparent" : Lu.colors[chip.colors.border]
    }
    // The face, over the background (a child rather than the deferred contentItem,
    // so that the button can measure it).
    Item {
        anchors.fill: parent
        LuText {
            id: face
            anchors.centerIn: parent
            style: Lu.text.captionStrong
            text: chip.label
            color: Lu.colors[chip.colors.foreground]
        }
    }
}
