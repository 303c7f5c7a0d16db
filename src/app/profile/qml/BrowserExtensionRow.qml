import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Profile

// Whether Lurra's browser extension can reach the application from a
// browser, and one button: "Turn on" sets up the browsers' connection to
// Lurra, "Settings" opens the browser's extensions. The state is read again
// whenever the application becomes active.
Item {
    id: row

    required property ProfileModel model

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.implicitHeight, button.implicitHeight) + 24

    Column {
        id: texts
        x: 16
        width: row.width - 32 - button.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        LuText {
            width: parent.width
            style: Lu.text.subStrong
            text: row.model.texts.extension
            elide: Text.ElideRight
        }
        LuText {
            objectName: "extensionStatus"
            width: parent.width
            style: Lu.text.caption
            color: Lu.colors.secondary
            text: row.model.extensionStatus
            elide: Text.ElideRight
        }
    }
    InkPillStyle {
        id: button
        objectName: "extensionButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        outline: row.model.extensionOn
        text: row.model.extensionButton
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.description: row.model.extensionHint
        onClicked: row.model.pressExtension()
    }
}
