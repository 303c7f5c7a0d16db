import QtQuick
import Lurra.Design
import Lurra.UI

// A round icon button of diameter `size`: ink with `dark`, else a card that
// casts the circle shadow. Its label is a glyph by name (`glyph`, at
// `glyphSize` and `glyphWeight`) or any items given as children, which can use
// `foreground` for their colour. Its accessible name is `accessibilityText`.
PressScale {
    id: button

    property bool dark
    property real size: 36
    property string accessibilityText
    property string glyph
    property real glyphSize: 13
    property int glyphWeight: 600
    readonly property var colors: Looks.circleButton(dark)
    readonly property color foreground: Lu.colors[colors.foreground]
    default property alias label: face.data

    pressedScale: 0.92
    focusRadius: size / 2
    implicitWidth: size
    implicitHeight: size
    Accessible.name: accessibilityText

    background: Item {
        LuShadow {
            anchors.fill: parent
            visible: !button.dark
            shadow: "circle"
            radius: width / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Lu.colors[button.colors.background]
        }
    }
    // The face, over the background (a child rather than the deferred contentItem,
    // so that the button can measure it).
    Item {
        anchors.fill: parent
        id: face
        Glyph {
            anchors.centerIn: parent
            visible: button.glyph !== ""
            name: button.glyph
            size: button.glyphSize
            weight: button.glyphWeight
            color: button.foreground
        }
    }
}
