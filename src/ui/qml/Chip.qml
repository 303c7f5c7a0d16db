import QtQuick
import Lurra.Design
import Lurra.UI

// The chip of the screens: a capsule in style "ink", "tint" or "seg" and
// size "sm" (36 high), "md" (40; 32 for "seg") or "compact" (32), with an
// optional glyph (by name, `glyph`) before the label. A flexible chip takes all the width it is
// given. A selected "seg" chip is raised on the segmented track.
PressScale {
    id: chip

    property string label
    property bool selected
    property string style: "ink"
    property string size: "sm"
    property string glyph
    property bool flex
    property string accessibilityText
    readonly property var colors: Looks.chip(style, selected)
    readonly property real sidePadding: Looks.chipPadding(size, glyph !== "", flex)

    pressedScale: 0.95
    // Chips sit in rows with 2 points above and below.
    focusRadius: height / 2
    focusSpread: 2
    text: label
    implicitWidth: face.implicitWidth + 2 * sidePadding
    implicitHeight: Looks.chipHeight(size, style)
    Accessible.name: accessibilityText !== "" ? accessibilityText : label
    Accessible.selectable: true
    Accessible.selected: selected

    background: Item {
        LuShadow {
            anchors.fill: parent
            visible: opacity > 0
            opacity: chip.style === "seg" && chip.selected ? 1 : 0
            shadow: "seg"
            radius: height / 2
            Behavior on opacity {
                enabled: chip.style === "seg"
                LuSpringAnimation {}
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            // "clear" is the raised segment's colour with no alpha, so that a
            // segment fades in its own colour rather than through black.
            color: chip.colors.background === "clear" ? Qt.rgba(Lu.colors.segOn.r, Lu.colors.segOn.g, Lu.colors.segOn.b, 0)
                                                      : Lu.colors[chip.colors.background]
            border.width: chip.style === "seg" ? 0 : 1
            border.color: chip.colors.border === "clear" ? "transparent" : Lu.colors[chip.colors.border]
            // A segment moves to its new colours along the design spring.
            Behavior on color {
                enabled: chip.style === "seg"
                SpringColorAnimation {}
            }
        }
    }
    // The face, over the background (a child rather than the deferred contentItem,
    // so that the button can measure it).
    Item {
        anchors.fill: parent
        Row {
            id: face
            anchors.centerIn: parent
            spacing: 7
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.glyph !== ""
                name: chip.glyph
                size: 12
                weight: 600
                color: caption.color
            }
            LuText {
                id: caption
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text[Looks.chipTextStyle(chip.size, chip.style)]
                text: chip.label
                color: Lu.colors[chip.colors.foreground]
                Behavior on color {
                    enabled: chip.style === "seg"
                    SpringColorAnimation {}
                }
            }
        }
    }
}
