import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The e-mail page: the address, and "Send code" (or Return in the field).
ColumnLayout {
    id: root

    required property SignInModel model

    spacing: 14
    // The field takes the keyboard whenever the page comes onto the card.
    onVisibleChanged: if (visible) field.forceActiveFocus()

    LuText {
        Layout.fillWidth: true
        style: Lu.text.title
        text: root.model.emailTitle
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    LuText {
        Layout.fillWidth: true
        style: Lu.text.sub
        color: Lu.colors.secondary
        text: root.model.emailSubtitle
        wrapMode: Text.Wrap
    }

    LineField {
        id: field
        objectName: "emailField"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        leftPadding: 14
        rightPadding: 14
        text: root.model.email
        placeholderText: root.model.emailPlaceholder
        placeholderTextColor: Lu.colors.placeholder
        color: Lu.colors.ink
        selectionColor: Lu.colors.tint
        selectedTextColor: Lu.colors.ink
        font.family: Lu.fontFamily
        font.pixelSize: Lu.text.bodyStrong.size
        font.weight: Lu.text.bodyStrong.fontWeight
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        background: Rectangle {
            radius: 14
            color: Lu.colors.paper
            border.width: 1
            border.color: field.activeFocus ? Lu.colors.ember : Lu.colors.line
        }
        Accessible.name: root.model.emailFieldName
        onTextEdited: root.model.email = text
        onAccepted: root.model.send()
        Component.onCompleted: if (root.visible) forceActiveFocus()
    }

    LuButton {
        Accessible.name: text
        Layout.fillWidth: true
        kind: "primary"
        minHeight: 48
        text: root.model.sendButton
        enabled: root.model.canSend
        onClicked: root.model.send()
    }
}
