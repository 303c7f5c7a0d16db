import QtQuick
import Lurra.Design
import Lurra.UI

// The standard text button: kind "primary" (ink), "ember", "secondary"
// (card with a line) or "ghost" (text only), at least `minHeight` high, 18 of
// padding each side (leftPadding, rightPadding), corner radius 16; with `glyph` a symbol of Glyph before
// the text, in the text's colour. Disabled it is drawn at 40 % opacity. A
// text longer than the button is cut with an ellipsis.
PressScale {
    id: button

    property string kind: "primary"
    property real minHeight: 44
    property string glyph
    property real glyphSize: 15
    property int glyphWeight: 600
    readonly property var colors: Looks.button(kind)
    readonly property real glyphRoom: glyph !== "" ? glyphSize + 6 : 0

    pressedScale: 0.98
    focusRadius: 16
    leftPadding: 18
    rightPadding: 18
    implicitWidth: glyphRoom + label.implicitWidth + leftPadding + rightPadding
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
        Item {
            id: face
            x: button.leftPadding + (parent.width - button.leftPadding - button.rightPadding - width) / 2
            width: Math.max(0, Math.min(button.glyphRoom + label.implicitWidth,
                                        parent.width - button.leftPadding - button.rightPadding))
            height: parent.height
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.glyph !== ""
                name: button.glyph
                size: button.glyphSize
                weight: button.glyphWeight
                color: label.color
            }
            LuText {
                id: label
                x: button.glyphRoom
                width: face.width - button.glyphRoom
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.subStrong
                text: button.text
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Lu.colors[button.colors.foreground]
            }
        }
    }
}
