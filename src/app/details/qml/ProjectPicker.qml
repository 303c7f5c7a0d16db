pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// The project chips of the details: "No project", the projects (the chosen one
// first) and a dashed "New", in a row that scrolls sideways (its edges fade
// where more lies beyond). `chips` is
// [{ id, name, tone, line, selected, enabled, accessibleName }]; pressing a
// chip reports its id (empty for "No project").
ChipRow {
    id: picker

    property var chips: []
    property bool showNew: true
    signal picked(string id)
    signal newProject()

    objectName: "projectPicker"
    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: "Project"

    Repeater {
        model: picker.chips

        PressScale {
            id: chip
            required property var modelData
            readonly property bool selected: modelData.selected

            pressedScale: 0.95
            focusRadius: 16
            focusSpread: 2
            enabled: modelData.enabled
            opacity: enabled ? 1 : 0.5
            implicitWidth: face.implicitWidth + 28
            implicitHeight: 52
            Accessible.name: modelData.accessibleName
            Accessible.selectable: true
            Accessible.selected: selected
            onClicked: picker.picked(modelData.id)

            background: InsetFrame {
                radius: 16
                fill: chip.selected ? Lu.colors.ink : Lu.colors.card
                stroke: chip.selected ? Lu.colors.ink : Lu.colors.line
            }
            Row {
                id: face
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                // The tone's stripes in a round swatch.
                TonePicture {
                    visible: chip.modelData.tone !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    radius: 9
                    tone: chip.modelData.tone
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1
                    width: Math.min(150, Math.max(name.implicitWidth, line.implicitWidth))
                    LuText {
                        id: name
                        width: parent.width
                        style: Lu.text.subStrong
                        color: chip.selected ? Lu.colors.onInk : Lu.colors.ink
                        text: chip.modelData.name
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    LuText {
                        id: line
                        width: parent.width
                        style: Lu.text.micro
                        color: chip.selected ? Qt.alpha(Lu.colors.onInk, 0.7) : Lu.colors.secondary
                        text: chip.modelData.line
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    PressScale {
        id: newButton
        objectName: "newProject"
        visible: picker.showNew
        pressedScale: 0.95
        focusRadius: 16
        focusSpread: 2
        implicitWidth: newFace.implicitWidth + 28
        implicitHeight: 52
        Accessible.name: "New project"
        onClicked: picker.newProject()

        LuDashed {
            anchors.fill: parent
            radius: 16
            color: Lu.colors.dash
        }
        Row {
            id: newFace
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Glyph {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus"
                size: 13
                weight: 500
                color: Lu.colors.ink
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                LuText {
                    style: Lu.text.subStrong
                    color: Lu.colors.ink
                    text: "New"
                }
                LuText {
                    style: Lu.text.micro
                    color: Lu.colors.secondary
                    text: "Name it"
                }
            }
        }
    }
}
