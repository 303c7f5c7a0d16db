pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI

// Why a save was kept: the intent, a short note (at most 80 characters), an
// optional moment and an optional project. The form holds no state of its
// own: it shows its four values and writes every choice back into them the
// moment it is made; null stands for none.
//
//   CaptureForm { intent: flow.intent; onIntentChanged: flow.intent = intent … }
Column {
    id: root

    property var intent: null
    property string note
    property var when: null
    property var projectId: null
    // [{ id, name }] in the order shown; the project section hides when empty.
    property var projects: []
    // The person submitted the note (Return).
    signal commitNote()

    spacing: 16

    CaptureFormModel {
        id: rules
        intent: root.intent
        note: root.note
        when: root.when
        projectId: root.projectId
        projects: root.projects
    }

    // Any change of the note (not the value the form starts with) longer than
    // 80 characters is cut to its first 80.
    QtObject {
        id: life
        property bool started: false
    }
    Component.onCompleted: life.started = true
    onNoteChanged: {
        if (!life.started)
            return
        const cut = rules.cutNote(note)
        if (cut !== note)
            note = cut
    }
    onVisibleChanged: if (visible) rules.refresh()

    Column {
        width: parent.width
        spacing: 8

        Item {
            width: parent.width
            implicitHeight: why.implicitHeight
            Eyebrow {
                id: why
                text: "Why did you save it?"
            }
            LuText {
                anchors.right: parent.right
                anchors.baseline: why.baseline
                visible: rules.showsHint
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: "Skip it and Zib will guess"
            }
        }
        FlowLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: rules.intentChips
                LuChip {
                    required property var modelData
                    label: modelData.label
                    selected: modelData.selected
                    look: "standard"
                    onClicked: root.intent = modelData.id
                }
            }
        }
        Item {
            width: parent.width
            height: 40
            LineField {
                id: field
                objectName: "noteField"
                anchors.fill: parent
                leftPadding: 14
                rightPadding: 14 + (counter.visible ? counter.implicitWidth + 12 : 0)
                verticalAlignment: TextInput.AlignVCenter
                font.family: Lu.fontFamily
                font.pixelSize: Lu.text.sub.size
                font.weight: Lu.text.sub.fontWeight
                color: Lu.colors.ink
                selectionColor: Lu.colors.tint
                selectedTextColor: Lu.colors.ink
                placeholderText: rules.placeholder
                placeholderTextColor: Lu.colors.placeholder
                Accessible.name: "Note"
                onTextEdited: root.note = text
                onAccepted: root.commitNote()
                // Unfocused, the field shows the start of its text.
                onTextChanged: if (!activeFocus) cursorPosition = 0
                onActiveFocusChanged: if (!activeFocus) cursorPosition = 0
                background: Rectangle {
                    radius: 14
                    color: Lu.colors.card
                    border.width: 1
                    border.color: Lu.colors.line
                }
            }
            Binding {
                target: field
                property: "text"
                value: root.note
            }
            LuText {
                id: counter
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: rules.counter !== ""
                style: Lu.text.micro
                color: Lu.colors.secondary
                text: rules.counter
            }
        }
    }

    Column {
        width: parent.width
        spacing: 8
        Eyebrow {
            text: "When? optional"
        }
        FlowLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: rules.whenChips
                LuChip {
                    required property var modelData
                    label: modelData.label
                    selected: modelData.selected
                    look: "when"
                    onClicked: root.when = rules.tapWhen(modelData.id)
                }
            }
        }
    }

    Column {
        width: parent.width
        spacing: 8
        visible: root.projects.length > 0
        Eyebrow {
            text: "Add to a project"
        }
        FlowLayout {
            width: parent.width
            spacing: 8
            Repeater {
                model: rules.projectChips
                LuChip {
                    required property var modelData
                    label: modelData.label
                    selected: modelData.selected
                    look: "standard"
                    onClicked: root.projectId = modelData.id === "" ? null : modelData.id
                }
            }
        }
    }
}
