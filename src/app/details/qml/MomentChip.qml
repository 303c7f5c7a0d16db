import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// A chip of the details' moment row: the tint chip of medium size, with an
// optional symbol before its label (`symbol`, e.g. "bell").
PressScale {
    id: chip

    property string label
    property bool selected
    property string symbol
    property string accessibilityText
    readonly property var colors: Looks.chip("tint", selected)

    pressedScale: 0.95
    text: label
    implicitWidth: face.implicitWidth + 2 * Looks.chipPadding("md", symbol !== "", false)
    implicitHeight: Looks.chipHeight("md", "tint")
    focusRadius: height / 2
    Accessible.name: accessibilityText !== "" ? accessibilityText : label
    Accessible.selectable: true
    Accessible.selected: selected

    background: Rectangle {
        radius: height / 2
        color: chip.colors.background === "clear" ? "transparent" : Lu.colors[chip.colors.background]
        border.width: 1
        border.color: chip.colors.border === "clear" ? "transparent" : Lu.colors[chip.colors.border]
    }
    Item {
        anchors.fill: parent
        Row {
            id: face
            anchors.centerIn: parent
            spacing: 7
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.symbol !== ""
                name: chip.symbol
                size: 13
                color: caption.color
            }
            LuText {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text[Looks.chipTextStyle("md", "tint")]
                text: chip.label
                color: Lu.colors[chip.colors.foreground]
            }
        }
    }
}
