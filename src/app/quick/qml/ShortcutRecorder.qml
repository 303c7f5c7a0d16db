import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Quick

// The shortcut recorder: a button that shows the quick-capture shortcut and,
// clicked, listens for a new one; beside it, while a shortcut is set and
// nothing is recorded, a small button that removes it. Under them, when the
// shortcut cannot work on this desktop, a line that says why and what to do
// instead. Hiding or leaving the recorder ends the listening.
//
//   ShortcutRecorder { model: recorderModel }
Column {
    id: recorder

    required property ShortcutRecorderModel model

    spacing: 6
    onVisibleChanged: if (!visible) recorder.model.stop()
    Component.onDestruction: recorder.model.stop()

    Row {
        spacing: 6

        PressScale {
            id: button

            objectName: "recordButton"
            anchors.verticalCenter: parent.verticalCenter
            pressedScale: 0.98
            implicitWidth: Math.max(110, label.implicitWidth + 24)
            implicitHeight: 28
            Accessible.role: Accessible.Button
            Accessible.name: recorder.model.label
            Accessible.description: recorder.model.help
            focusRadius: 8
            onClicked: recorder.model.toggle()

            LuToolTip {
                text: recorder.model.help
                visible: button.hovered && text !== ""
                delay: 600
            }

            background: Rectangle {
                radius: 8
                color: recorder.model.recording ? Lu.colors.tint : Lu.colors.card
                border.width: 1
                border.color: recorder.model.recording ? Lu.colors.ember : Lu.colors.line
            }

            Item {
                anchors.fill: parent

                LuText {
                    id: label

                    anchors.centerIn: parent
                    style: Lu.text.subStrong
                    text: recorder.model.label
                    color: recorder.model.recording ? Lu.colors.secondary : Lu.colors.ink
                }
            }
        }

        PressScale {
            id: remove

            objectName: "removeButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: recorder.model.removable
            implicitWidth: 20
            implicitHeight: 20
            Accessible.role: Accessible.Button
            Accessible.name: recorder.model.removeHelp
            focusRadius: 10
            onClicked: recorder.model.remove()

            LuToolTip {
                text: recorder.model.removeHelp
                visible: remove.hovered
                delay: 600
            }

            Glyph {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 17
                color: Lu.colors.secondary
            }
        }
    }

    LuText {
        objectName: "note"
        visible: text !== ""
        width: 300
        wrapMode: Text.Wrap
        style: Lu.text.caption
        color: Lu.colors.secondary
        text: recorder.model.note
    }
}
