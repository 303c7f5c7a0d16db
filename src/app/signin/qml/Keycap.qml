import QtQuick
import Lurra.Design

// A hot key drawn as a key cap; dimmed and read as "No shortcut" when `off`.
Item {
    id: root

    property string text
    property bool off: false

    implicitWidth: label.implicitWidth + 18
    implicitHeight: 30 + 2
    Accessible.role: Accessible.StaticText
    Accessible.name: off ? "No shortcut" : text

    // The key's hard edge: the line colour, 2 below, no blur.
    Rectangle {
        y: 2
        width: parent.width
        height: 30
        radius: 8
        color: Lu.colors.line
    }
    Rectangle {
        width: parent.width
        height: 30
        radius: 8
        color: Lu.colors.paper
        border.width: 1
        border.color: Lu.colors.line
        Text {
            id: label
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            color: root.off ? Lu.colors.mute : Lu.colors.ink
            font.family: Lu.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }
}
