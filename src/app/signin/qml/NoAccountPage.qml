import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// A right code for an address without an account: create one, or go back.
ColumnLayout {
    id: root

    required property SignInModel model

    spacing: 14

    LuText {
        Layout.fillWidth: true
        style: Lu.text.title
        text: root.model.noAccountTitle
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    LuText {
        Layout.fillWidth: true
        style: Lu.text.sub
        color: Lu.colors.secondary
        text: root.model.noAccountText
        wrapMode: Text.Wrap
    }

    LuButton {
        Accessible.name: text
        Layout.fillWidth: true
        kind: "primary"
        minHeight: 48
        text: root.model.createButton
        onClicked: root.model.createAccount()
    }

    LuButton {
        Accessible.name: text
        Layout.fillWidth: true
        kind: "ghost"
        minHeight: 44
        text: root.model.backButton
        onClicked: root.model.back()
    }
}
