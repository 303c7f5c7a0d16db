import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.MainWindow

// The main window's menu bar with its menus and their items, each running
// its command. The window loads it once its first frame is on the screen.
MenuBar {
    id: bar

    required property MenuModel menu

    Accessible.name: "Menu bar"
    font.family: Lu.fontFamily
    font.pixelSize: 13
    palette.window: Lu.colors.paper
    palette.windowText: Lu.colors.ink
    palette.button: Lu.colors.paper
    palette.buttonText: Lu.colors.ink
    palette.base: Lu.colors.card
    palette.text: Lu.colors.ink
    palette.highlight: Lu.colors.tint
    palette.highlightedText: Lu.colors.ink
    palette.mid: Lu.colors.well
    palette.light: Lu.colors.card
    palette.dark: Lu.colors.line

    // The window's page colour shows through; only the rule is drawn.
    background: Item {
        implicitHeight: 30

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Lu.colors.line
        }
    }

    Component {
        id: menuComponent

        Menu {
            font.family: Lu.fontFamily
            font.pixelSize: 13
        }
    }

    Component {
        id: entryComponent

        MenuEntry {}
    }

    Component {
        id: dividerComponent

        MenuDivider {}
    }

    Component.onCompleted: {
        for (const spec of bar.menu.menus) {
            const built = menuComponent.createObject(bar, { title: spec.title })
            for (const entry of spec.items) {
                if (entry.separator) {
                    built.addItem(dividerComponent.createObject(built.contentItem))
                    continue
                }
                const command = entry.command
                const item = entryComponent.createObject(built.contentItem, {
                    text: entry.title,
                    shortcutText: entry.shortcutText
                })
                item.triggered.connect(() => bar.menu.trigger(command))
                built.addItem(item)
            }
            bar.addMenu(built)
        }
    }
}
