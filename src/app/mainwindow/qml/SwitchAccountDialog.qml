import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.MainWindow

// Asks before an e-mail sign-in link replaces the account that is signed in.
Dialog {
    id: dialog

    required property HomeModel home

    // Over the window's content, below the menu bar (the parent is given).
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: 400
    padding: 24
    title: ""

    onRejected: home.answer(false)
    Component.onCompleted: if (home.asking) open()

    Connections {
        target: dialog.home
        function onAskingChanged() {
            if (dialog.home.asking)
                dialog.open()
            else
                dialog.close()
        }
    }

    Overlay.modal: Rectangle {
        color: Lu.colors.dim
        opacity: 0.35
    }

    background: Rectangle {
        color: Lu.colors.card
        radius: 14
        border.color: Lu.colors.line
    }

    contentItem: Column {
        spacing: 14
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.home.askTitle

        LuText {
            width: parent.width
            style: Lu.text.h2
            wrapMode: Text.Wrap
            text: dialog.home.askTitle
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        LuText {
            width: parent.width
            style: Lu.text.sub
            wrapMode: Text.Wrap
            text: dialog.home.askMessage
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Row {
            anchors.right: parent.right
            spacing: 10

            LuButton {
                kind: "secondary"
                text: dialog.home.askCancel
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: dialog.home.answer(false)
            }

            LuButton {
                kind: "primary"
                text: dialog.home.askConfirm
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: dialog.home.answer(true)
            }
        }
    }
}
