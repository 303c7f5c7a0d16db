import QtQuick
import Lurra.Design
import Lurra.UI

// One counter of the profile: the number (rolling when it changes; a
// placeholder while loading), a pulsing dot before it for the streak, and
// its label under it, on a rounded card with the soft shadow.
Item {
    id: tile

    property bool pulse
    property int value
    property bool loading
    property string label

    implicitHeight: stack.implicitHeight + 22
    Accessible.role: Accessible.StaticText
    Accessible.name: loading ? label : value + " " + label

    LuShadow {
        anchors.fill: parent
        shadow: "soft"
        radius: 16
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Lu.colors.card
    }
    Column {
        id: stack
        x: 12
        y: 12
        width: tile.width - 24
        spacing: 2

        Row {
            spacing: 6
            height: number.implicitHeight

            Pulse {
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.pulse
                size: 8
                color: Lu.colors.ember
            }
            RollingText {
                id: number
                objectName: "statNumber"
                anchors.verticalCenter: parent.verticalCenter
                visible: !tile.loading
                width: Math.max(implicitWidth, 10)
                style: Lu.text.title
                text: String(tile.value)
            }
            SkeletonText {
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.loading
                textStyle: "title"
                lineWidth: 28
                width: 28
            }
        }
        LuText {
            style: Lu.text.caption
            color: Lu.colors.secondary
            text: tile.label
            Accessible.ignored: true
        }
    }
}
