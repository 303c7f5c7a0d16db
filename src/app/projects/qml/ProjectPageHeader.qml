// The parts made by loaders and repeaters read this file's ids.
// qmllint disable unqualified
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// The page's header row: back; then share (the owner of a project not yet
// shared), add saves and the more menu, whose items follow the person's role.
Item {
    id: header

    required property ProjectPageModel model

    implicitHeight: 44

    CircleButton {
        id: back
        objectName: "backButton"
        size: 44
        accessibilityText: "Back"
        glyph: "chevron.left"
        glyphSize: 15
        glyphWeight: 600
        onClicked: header.model.back()
    }

    Row {
        anchors.right: parent.right
        spacing: 12

        CircleButton {
            id: share
            objectName: "shareButton"
            visible: header.model.shareButtonShown
            size: 44
            accessibilityText: "Share project"
            Accessible.description: "Invite people to plan it with you"
            onClicked: header.model.share()
            Glyph {
                anchors.centerIn: parent
                name: "person.badge.plus"
                size: 16
                weight: 600
                color: share.foreground
            }
        }
        CircleButton {
            id: add
            objectName: "addSavesButton"
            dark: true
            size: 44
            accessibilityText: "Add saves"
            onClicked: header.model.addSaves()
            Glyph {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: "plus"
                size: 16
                weight: 700
                color: add.foreground
            }
        }
        CircleButton {
            id: more
            objectName: "moreButton"
            size: 44
            enabled: header.model.hasProject
            opacity: enabled ? 1 : 0.5
            accessibilityText: "More"
            onClicked: menu.open()
            Glyph {
                anchors.centerIn: parent
                name: "ellipsis"
                size: 16
                weight: 700
                color: Lu.colors.ink
            }
            Connections {
                target: header.model
                function onMenuChanged() { menu.rebuild() }
            }
            LuMenu {
                id: menu
                objectName: "moreMenu"
                y: more.height + 6
                x: more.width - width
                // Made again whenever the items change (the role or the sharing).
                function rebuild() {
                    while (menu.count > 0)
                        menu.takeItem(0).destroy()
                    for (const entry of header.model.menu) {
                        if (entry.action === "")
                            menu.addItem(separator.createObject(header))
                        else
                            menu.addItem(menuItem.createObject(header, { text: entry.text,
                                                                      glyph: entry.symbol,
                                                                      destructive: entry.destructive,
                                                                      key: entry.action }))
                    }
                }
                Component.onCompleted: rebuild()
            }
        }
    }

    Component {
        id: separator
        LuMenuSeparator {}
    }
    Component {
        id: menuItem
        LuMenuItem {
            property string key
            objectName: "menu_" + key
            onTriggered: header.model.menuAction(key)
        }
    }
}
