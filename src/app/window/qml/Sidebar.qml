import QtQuick
import Lurra.Design
import Lurra.Window

// The leading column of the window: the brand, the four sections, and at the
// foot the waiting count, the save button and the profile row. 232 wide, or
// 78 folded to its icons; the fold follows the model with the soft spring.
// One dark capsule marks the selected section and glides between rows.
Rectangle {
    id: bar

    required property SidebarModel model
    readonly property bool collapsed: model.collapsed
    readonly property real rowWidth: collapsed ? 44 : 198

    objectName: "sidebar"
    implicitWidth: collapsed ? 78 : 232
    color: Lu.colors.paper
    clip: true

    Behavior on implicitWidth { LuSpringAnimation { spring: "springSoft" } }

    // The selection capsule, under the rows.
    Rectangle {
        id: puck
        objectName: "selectionCapsule"
        readonly property Item target: [libraryRow, projectsRow, digestRow, searchRow, profileRow][bar.model.selectedIndex] || null
        readonly property real targetY: target
            ? (bar.model.selectedIndex < 4 ? top.y + sections.y + target.y : bottomGroup.y + profileRow.y) : 0
        x: 17
        y: targetY
        width: target ? target.width : 0
        height: target ? target.height : 0
        radius: height / 2
        color: Lu.colors.ink
        Behavior on y { LuSpringAnimation { spring: "spring" } }
        Behavior on height { LuSpringAnimation { spring: "spring" } }
    }

    Column {
        id: top
        x: 17
        y: 42
        spacing: 0

        Brand {
            model: bar.model
        }

        Column {
            id: sections
            topPadding: 18
            spacing: 4
            Accessible.role: Accessible.Grouping
            Accessible.name: bar.model.sectionsName

            TabRow {
                id: libraryRow
                info: bar.model.rows[0]
                collapsed: bar.collapsed
                onClicked: bar.model.go(info.tab)
            }
            TabRow {
                id: projectsRow
                info: bar.model.rows[1]
                collapsed: bar.collapsed
                onClicked: bar.model.go(info.tab)
            }
            TabRow {
                id: digestRow
                info: bar.model.rows[2]
                collapsed: bar.collapsed
                onClicked: bar.model.go(info.tab)
            }
            TabRow {
                id: searchRow
                info: bar.model.rows[3]
                collapsed: bar.collapsed
                onClicked: bar.model.go(info.tab)
            }
        }
    }

    Column {
        id: bottomGroup
        x: 17
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 10

        Item {
            objectName: "waitingPill"
            width: pill.width + 4
            height: 22
            visible: opacity > 0
            opacity: bar.model.waitingShown ? 1 : 0
            Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }

            Rectangle {
                id: pill
                x: 4
                width: waitingText.implicitWidth + 20
                height: 22
                radius: 11
                color: Lu.colors.tint
                LuText {
                    id: waitingText
                    anchors.centerIn: parent
                    style: Lu.text.micro
                    color: Lu.colors.emberDark
                    text: bar.model.waitingText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        SaveButton {
            model: bar.model
        }

        ProfileRow {
            id: profileRow
            model: bar.model
        }
    }
}
