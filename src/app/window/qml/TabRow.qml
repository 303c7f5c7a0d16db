import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// One section row of the sidebar: the icon, the title and, at the end, the
// count of new items or, under the pointer, the key that selects the
// section. The selected row's dark capsule is the sidebar's, drawn behind.
SidebarPress {
    id: row

    // {tab, title, badge, selected, dot, hint, accessibleName, tooltip}
    property var info: ({ tab: "", title: "", badge: 0, selected: false, dot: false, hint: "", accessibleName: "", tooltip: "" })
    property bool collapsed
    readonly property bool selected: info.selected
    readonly property color tint: selected ? Lu.colors.onInk : Lu.colors.secondary

    objectName: "tabRow-" + info.tab
    pressedScale: 0.97
    width: collapsed ? 44 : 198
    height: 44
    Accessible.role: Accessible.Button
    Accessible.name: info.accessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    toolTipText: info.tooltip

    Rectangle {
        anchors.fill: parent
        z: -1
        radius: height / 2
        color: Lu.colors.ghost
        visible: row.hovered && !row.selected
    }

    Item {
        id: iconBox
        width: 44
        height: 44

        GridGlyph {
            anchors.centerIn: parent
            visible: row.info.tab === "library"
            color: row.tint
        }
        RingGlyph {
            anchors.centerIn: parent
            visible: row.info.tab === "projects"
            color: row.tint
        }
        DiamondGlyph {
            anchors.centerIn: parent
            visible: row.info.tab === "digest"
            color: row.tint
        }
        Glyph {
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: row.info.tab === "search"
            name: "magnifyingglass"
            size: 14
            weight: 600
            color: row.tint
        }

        // The folded rail's mark of new items: an ember dot ringed with the page colour.
        Rectangle {
            objectName: "badgeDot"
            x: 44 - 7 - width
            y: 7
            width: 12
            height: 12
            radius: 6
            color: Lu.colors.paper
            scale: row.info.dot ? 1 : 0.00001
            opacity: row.info.dot ? 1 : 0
            visible: opacity > 0
            Behavior on scale { LuSpringAnimation { spring: "springSoft" } }
            Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }
            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: Lu.colors.ember
            }
        }
    }

    Item {
        x: 44
        width: 154
        height: 44
        opacity: row.collapsed ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }

        LuText {
            anchors.verticalCenter: parent.verticalCenter
            style: Lu.text.subStrong
            color: row.tint
            text: row.info.title
        }

        Rectangle {
            objectName: "countPill"
            visible: row.info.badge > 0
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(18, count.implicitWidth + 10)
            height: 18
            radius: 9
            color: Lu.colors.ember
            LuText {
                id: count
                anchors.centerIn: parent
                style: Lu.text.micro
                font.weight: Font.Bold
                color: Lu.colors.onInk
                text: Number(row.info.badge).toLocaleString(Qt.locale(), "f", 0)
            }
        }

        LuText {
            objectName: "keyHint"
            visible: row.info.badge <= 0 && row.hovered && !row.selected
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            style: Lu.text.micro
            color: Lu.colors.secondary
            text: row.info.hint
        }
    }
}
