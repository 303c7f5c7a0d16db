import QtQuick
import Lurra.Design

// Stands where a screen of a later version of this window goes, and says so.
Item {
    id: placeholder

    property string name
    property string line

    objectName: "screenPlaceholder"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 6

        LuText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            style: Lu.text.title
            text: placeholder.name
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        LuText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            style: Lu.text.sub
            color: Lu.colors.secondary
            text: placeholder.line
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
