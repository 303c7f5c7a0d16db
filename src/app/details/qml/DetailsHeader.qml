import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Details

// The head of the details: "Details" and the close button.
Item {
    id: header

    signal closeRequested()

    implicitHeight: 32

    LuText {
        anchors.verticalCenter: parent.verticalCenter
        style: Lu.text.captionStrong
        color: Lu.colors.secondary
        text: "Details"
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    CircleButton {
        objectName: "closeDetails"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        size: 32
        accessibilityText: "Close details"
        onClicked: header.closeRequested()
        Glyph {
            anchors.centerIn: parent
            name: "xmark"
            size: 11
            weight: 500
            color: Lu.colors.ink
        }
    }
}
