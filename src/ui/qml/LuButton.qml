import QtQuick
import Lurra.Design
import Lurra.UI

// The standard text button: kind "primary" (ink), "ember", "secondary"
// (card with a line) or "ghost" (text only), at least `minHeight` high, 18 of
// padding each side, corner radius 16. Disabled it is drawn at 40 % opacity.
PressScale {
    id: button

    property string kind: "primary"
    property real minHeight: 44
    readonly property var colors: Looks.button(kind)

    pressedScale: 0.98
    focusRadius: 16
    implicitWidth: label.implicitWidth + 36
    implicitHeight: Math.max(minHeight, label.implicitHeight)
    opacity: enabled ? 1 : 0.4

    background: Rectangle {
        radius: 16
        color: button.colors.background === "clear" ? "transparent" : Lu.colors[button.colors.background]
        border.width: 1
        border.color: button.colors.border === "clear" ? "transparent" : Lu.colors[button.colors.border]
    }
    // The face, over the background (a child rather than the deferred contentItem,
    // so that the button can measure it).
    Item {
        anchors.fill: parent
        LuText {
            id: label
            anchors.centerIn: parent
            style: Lu.text.subStrong
            text: button.text
            color: Lu.colors[button.colors.foreground]
        }
    }
}
