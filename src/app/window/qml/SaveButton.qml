import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The window's main call to action: "Save a link" with the hot key that does
// the same from anywhere. Folded it shrinks to its plus, and the count of
// captures waiting to go up moves onto its corner.
Item {
    id: root

    required property SidebarModel model
    readonly property bool collapsed: model.collapsed

    implicitWidth: collapsed ? 44 : 198
    implicitHeight: 44

    SidebarPress {
        id: button
        objectName: "saveButton"
        anchors.fill: parent
        pressedScale: 0.98
        focusRadius: 16
        Accessible.role: Accessible.Button
        Accessible.name: root.model.saveAccessibleName
        Accessible.description: root.model.saveAccessibleHint
        toolTipText: root.model.saveTooltip
        onClicked: root.model.save()

        Rectangle {
            anchors.fill: parent
            z: -1
            radius: 16
            color: Lu.colors.card
            border.width: 1
            border.color: Lu.colors.line
        }

        Item {
            anchors.fill: parent
            clip: true

            Glyph {
                x: 0
                width: 44
                height: 44
                name: "plus"
                size: 13
                weight: 600
                color: Lu.colors.ink
            }
            Item {
                x: 44
                width: 154
                height: 44
                opacity: root.collapsed ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }

                // The title, at least 4 points of gap and the hot key, inside
                // a 16-point trailing inset; a hot key too long to sit beside
                // the title goes under it (cut only when it is longer than
                // the whole area less 6 points).
                readonly property real room: width - 16
                readonly property bool stacked: hotKey.text !== ""
                                                && title.implicitWidth + 4 + hotKey.implicitWidth > room
                LuText {
                    id: title
                    objectName: "saveTitle"
                    y: parent.stacked ? (parent.height - height - hotKey.height) / 2 : (parent.height - height) / 2
                    width: Math.min(implicitWidth, parent.room)
                    elide: Text.ElideRight
                    style: Lu.text.subStrong
                    text: root.model.saveTitle
                }
                LuText {
                    id: hotKey
                    objectName: "hotKey"
                    x: parent.stacked ? 0 : parent.room - width
                    y: parent.stacked ? title.y + title.height : (parent.height - height) / 2
                    // Under the title it may reach closer to the edge.
                    width: Math.min(implicitWidth, parent.stacked ? parent.width - 6 : parent.room)
                    elide: Text.ElideRight
                    style: Lu.text.micro
                    color: Lu.colors.secondary
                    text: root.model.hotKeyText
                }
            }
        }
    }

    // The waiting count on the folded button's corner (the button's name says it).
    Rectangle {
        objectName: "saveBadge"
        x: root.width - width + 6
        y: -6
        width: Math.max(18, badgeText.implicitWidth + 10)
        height: 18
        radius: 9
        color: Lu.colors.tint
        border.width: 2
        border.color: Lu.colors.paper
        scale: root.model.saveBadgeShown ? 1 : 0.00001
        opacity: root.model.saveBadgeShown ? 1 : 0
        visible: opacity > 0
        Accessible.ignored: true
        Behavior on scale { LuSpringAnimation { spring: "springSoft" } }
        Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }
        LuText {
            id: badgeText
            anchors.centerIn: parent
            style: Lu.text.micro
            color: Lu.colors.emberDark
            text: Number(root.model.waiting).toLocaleString(Qt.locale(), "f", 0)
        }
    }
}
