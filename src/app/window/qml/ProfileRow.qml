import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The fifth section: the signed-in person's initials, first name and week
// streak; opens Profile. On the dark selection capsule the avatar inverts.
SidebarPress {
    id: row

    required property SidebarModel model
    readonly property bool collapsed: model.collapsed
    readonly property bool selected: model.profileSelected

    objectName: "profileRow"
    pressedScale: 0.98
    width: collapsed ? 44 : 198
    height: collapsed ? 44 : 52
    Accessible.role: Accessible.Button
    Accessible.name: model.profileAccessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    toolTipText: model.profileTooltip
    onClicked: model.go("profile")

    Rectangle {
        anchors.fill: parent
        z: -1
        radius: height / 2
        color: Lu.colors.ghost
        visible: row.hovered && !row.selected
    }

    Item {
        width: 44
        height: row.height

        Rectangle {
            anchors.centerIn: parent
            width: 34
            height: 34
            radius: 17
            color: row.selected ? Lu.colors.onInk : Lu.colors.avatarBg
            Text {
                anchors.centerIn: parent
                text: row.model.profileInitials
                textFormat: Text.PlainText
                font.family: Lu.fontFamily
                font.weight: Font.Bold
                font.pixelSize: 13
                color: row.selected ? Lu.colors.ink : Lu.colors.avatarFg
            }
        }
    }

    Column {
        x: 44 + 4
        width: 154 - 4 - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        opacity: row.collapsed ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }

        LuText {
            width: parent.width
            style: Lu.text.subStrong
            color: row.selected ? Lu.colors.onInk : Lu.colors.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            text: row.model.profileName
        }
        Row {
            spacing: 5
            Pulse {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.model.profileWeeks >= 1
                size: 6
                color: Lu.colors.ember
            }
            LuText {
                style: Lu.text.caption
                color: row.selected ? Qt.alpha(Lu.colors.onInk, 0.75) : Lu.colors.secondary
                maximumLineCount: 1
                text: row.model.profileLine
            }
        }
    }
}
