pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The name project sheet, 520 wide: a name (or one of four suggestions), a
// tone and Create, which makes the project and moves the save into it. Its
// model decides everything (NameProjectModel).
//
//   NameProjectSheet { model: home.newNameProject(sheet) }
SheetFrame {
    id: sheet

    required property NameProjectModel model

    objectName: "nameProjectSheet"
    frameWidth: 520
    defaultButton: createButton
    cancelButton: cancelButton

    Component.onCompleted: focusLater.start()

    // The caret lands in the name field once the sheet has settled.
    Timer {
        id: focusLater
        interval: 300
        onTriggered: nameField.forceActiveFocus()
    }

    Column {
        width: sheet.contentWidth

        Row {
            spacing: 12
            Zib {
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                size: 44
                mood: Zib.Awake
                Accessible.ignored: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                LuText {
                    style: Lu.text.title
                    text: "New project"
                    Accessible.role: Accessible.Heading
                }
                LuText {
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    text: "What are you planning? This save goes straight in."
                }
            }
        }

        Item { width: 1; height: 18 }
        Rectangle {
            width: parent.width
            height: 58
            radius: 16
            color: Lu.colors.card
            border.width: 1.5
            border.color: sheet.model.named ? Lu.colors.ember : Lu.colors.line

            ToneImage {
                id: swatch
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 9
                tone: sheet.model.tone
            }
            LineField {
                id: nameField
                objectName: "nameField"
                anchors.left: swatch.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 0
                rightPadding: 0
                text: sheet.model.name
                placeholderText: "Tokyo trip"
                placeholderTextColor: Lu.colors.placeholder
                color: Lu.colors.ink
                selectionColor: Lu.colors.tint
                selectedTextColor: Lu.colors.ink
                font.family: Lu.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                background: null
                Accessible.name: "Project name"
                onTextEdited: sheet.model.name = text
                Keys.onReturnPressed: event => { event.accepted = !event.isAutoRepeat; if (!event.isAutoRepeat) sheet.model.create() }
                Keys.onEnterPressed: event => { event.accepted = !event.isAutoRepeat; if (!event.isAutoRepeat) sheet.model.create() }
            }
        }

        Item { width: 1; height: 12 }
        FlowLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: sheet.model.suggestions
                Chip {
                    required property var modelData
                    label: modelData.label
                    selected: modelData.selected
                    style: "tint"
                    size: "sm"
                    onClicked: sheet.model.name = modelData.label
                }
            }
        }

        Item { width: 1; height: 18 }
        TonePicker {
            size: 40
            tone: sheet.model.tone
            onPicked: name => sheet.model.tone = name
        }

        Item { width: 1; height: 18 }
        Row {
            width: parent.width
            spacing: 10
            LuButton {
                id: cancelButton
                objectName: "cancelButton"
                kind: "ghost"
                minHeight: 52
                text: "Cancel"
                onClicked: sheet.model.cancel()
            }
            LuButton {
                id: createButton
                objectName: "createButton"
                width: parent.width - cancelButton.width - parent.spacing
                kind: "primary"
                minHeight: 52
                text: sheet.model.createLabel
                enabled: sheet.model.canCreate
                onClicked: sheet.model.create()
            }
        }
    }
}
