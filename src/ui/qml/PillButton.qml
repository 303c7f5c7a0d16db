import QtQuick
import Lurra.Design
import Lurra.UI

// The capsule button, 44 high: ink filled, or outlined with `outline`. It is
// drawn the same whether enabled or not.
PressScale {
    id: pill

    property bool outline
    readonly property var colors: Looks.pill(outline)

    pressedScale: 0.98
    focusRadius: height / 2
    implicitWidth: label.implicitWidth + 40
    implicitHeight: 44

    background: Rectangle {
        radius: height / 2
        color: pill.colors.background === "clear" ? "transparent" : Lu.colors[pill.colors.background]
        border.width: 1
        border.color: pill.colors.border === "clear" ? "transparent" : Lu.colors[pill.colors.border]
    }
    // The face, over the background (a child rather than the deferred contentItem,
    // so that the button can measure it).
    Item {
        anchors.fill: parent
        LuText {
            id: label
            anchors.centerIn: parent
            style: Lu.text.subStrong
            text: pill.text
            color: Lu.colors[pill.colors.foreground]
        }
    }
}
