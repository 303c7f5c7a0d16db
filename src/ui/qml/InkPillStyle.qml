import QtQuick
import Lurra.Design
import Lurra.UI

// The small ink pill: filled (36 high, on-ink text on an ink capsule) or, with
// `outline`, 32 high with ink text in a 1-wide line border. Shrinks to 0.94
// while pressed.
//
//   InkPillStyle { text: "Create"; onClicked: … }
PressScale {
    id: pill

    property bool outline

    pressedScale: 0.94
    implicitWidth: label.implicitWidth + (outline ? 24 : 28)
    implicitHeight: outline ? 32 : 36

    background: Rectangle {
        radius: height / 2
        color: pill.outline ? "transparent" : Lu.colors.ink
        border.width: pill.outline ? 1 : 0
        border.color: Lu.colors.line
    }
    // The face, over the background (a child rather than the deferred contentItem,
    // so that the button can measure it).
    Item {
        anchors.fill: parent
        LuText {
            id: label
            anchors.centerIn: parent
            style: Lu.text.captionStrong
            text: pill.text
            color: pill.outline ? Lu.colors.ink : Lu.colors.onInk
        }
    }
}
