import QtQuick
import Lurra.Design
import Lurra.Window

// The top of the sidebar: the mascot, the title and the fold button.
// Unfolded, the mascot is only a logo; folded, only the mascot shows, turns
// into the sidebar symbol under the pointer, and unfolds the column.
Item {
    id: brand

    required property SidebarModel model
    readonly property bool collapsed: model.collapsed
    readonly property bool peeking: collapsed && mascot.hovered

    implicitWidth: collapsed ? 44 : 198
    implicitHeight: 44

    SidebarPress {
        id: mascot
        objectName: "mascotButton"
        width: 44
        height: 44
        pressedScale: 0.94
        enabled: brand.collapsed
        Accessible.role: Accessible.Button
        Accessible.name: brand.model.showName
        Accessible.ignored: !brand.collapsed
        toolTipText: brand.model.showTooltip
        onClicked: brand.model.unfold()

        Rectangle {
            anchors.fill: parent
            z: -1
            radius: width / 2
            color: Lu.colors.ghost
            opacity: brand.peeking ? 1 : 0
            Behavior on opacity { LuEaseAnimation { length: 160 } }
        }
        Zib {
            anchors.centerIn: parent
            size: 28
            mood: Zib.Awake
            bob: false
            land: false
            sparks: false
            glow: false
            flip: 0
            opacity: brand.peeking ? 0 : 1
            Accessible.ignored: true
            Behavior on opacity { LuEaseAnimation { length: 160 } }
        }
        SidebarGlyph {
            anchors.centerIn: parent
            opacity: brand.peeking ? 1 : 0
            Behavior on opacity { LuEaseAnimation { length: 160 } }
        }
    }

    Item {
        id: header
        x: 44
        width: 154
        height: 44
        opacity: brand.collapsed ? 0 : 1
        enabled: !brand.collapsed
        visible: opacity > 0
        Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }

        LuText {
            anchors.verticalCenter: parent.verticalCenter
            style: Lu.text.title
            text: brand.model.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        FoldButton {
            objectName: "foldButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            tip: brand.model.hideTooltip
            accessibleName: brand.model.hideName
            onClicked: brand.model.fold()
        }
    }
}
