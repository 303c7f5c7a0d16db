import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The confirmation before a destructive step: its title and message, the
// destructive button, then "Cancel". Either button, Escape or a click beside
// the alert closes it; only the destructive button acts.
FocusScope {
    id: alert

    required property MainShellModel model

    // The keys come here when a confirmation comes up, not while the alert
    // is made in the background (see SheetLayer.qml).
    visible: model.confirmShown
    focus: model.confirmShown
    onVisibleChanged: if (visible && model.confirmShown) forceActiveFocus()
    // Made while its content is already asked for: shown from the start.
    Component.onCompleted: if (model.confirmShown) forceActiveFocus()
    Keys.onEscapePressed: model.dismissConfirm()

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: Lu.dark ? 0.5 : 0.25
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: alert.model.dismissConfirm()
        }
    }

    LuShadow {
        anchors.fill: card
        shadow: "float"
        radius: card.radius
    }
    Rectangle {
        id: card
        objectName: "confirmAlert"
        anchors.centerIn: parent
        width: 340
        height: column.implicitHeight + 48
        radius: 20
        color: Lu.colors.card
        Accessible.role: Accessible.AlertMessage
        Accessible.name: alert.model.confirmTitle

        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 8

            LuText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.h2
                text: alert.model.confirmTitle
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            LuText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.sub
                color: Lu.colors.secondary
                text: alert.model.confirmMessage
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 8 }
            LuButton {
                objectName: "confirmButton"
                width: parent.width
                kind: "ember"
                text: alert.model.confirmButton
                focus: true
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: alert.model.performConfirm()
            }
            LuButton {
                objectName: "cancelButton"
                width: parent.width
                kind: "secondary"
                text: alert.model.cancelButton
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: alert.model.dismissConfirm()
            }
        }
    }
}
