import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The code page: six digits verify by themselves as soon as they are typed.
ColumnLayout {
    id: root

    required property SignInModel model

    spacing: 14
    // The field takes the keyboard whenever the page comes onto the card.
    onVisibleChanged: if (visible) field.forceActiveFocus()

    LuText {
        Layout.fillWidth: true
        style: Lu.text.title
        text: root.model.codeTitle
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    LuText {
        Layout.fillWidth: true
        style: Lu.text.sub
        color: Lu.colors.secondary
        text: root.model.codeSubtitle
        wrapMode: Text.Wrap
    }

    TextField {
        id: field
        objectName: "codeField"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        text: root.model.code
        placeholderText: root.model.codePlaceholder
        placeholderTextColor: Lu.colors.placeholder
        color: Lu.colors.ink
        selectionColor: Lu.colors.tint
        selectedTextColor: Lu.colors.ink
        horizontalAlignment: TextInput.AlignHCenter
        font.family: Lu.fontFamily
        font.pixelSize: 24
        font.weight: Font.Bold
        font.letterSpacing: 8
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        enabled: root.model.codeEnabled
        background: Rectangle {
            radius: 14
            color: Lu.colors.paper
            border.width: 1
            border.color: field.activeFocus ? Lu.colors.ember : Lu.colors.line
        }
        Accessible.name: root.model.codeFieldName
        onTextEdited: root.model.code = text
        // A field that was disabled while a code was checked takes the keyboard back.
        onEnabledChanged: if (enabled && root.visible) forceActiveFocus()
        Component.onCompleted: if (root.visible) forceActiveFocus()
    }

    LuButton {
        Accessible.name: text
        Layout.fillWidth: true
        kind: "ghost"
        minHeight: 44
        text: root.model.anotherEmailButton
        onClicked: root.model.useAnotherEmail()
    }
}
