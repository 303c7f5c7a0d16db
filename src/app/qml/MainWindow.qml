import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.App

// The main window: the menu bar, the same commands as window shortcuts, the
// home view, and the question before an e-mail link switches accounts. The
// application delegate shows and hides it; closing only hides it.
ApplicationWindow {
    id: window

    required property HomeModel home
    required property MenuModel menu

    title: "Lurra"
    visible: false
    width: 1240
    height: 800
    minimumWidth: 960
    minimumHeight: 620
    color: Lu.colors.paper

    menuBar: MenuBar {
        id: bar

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

        background: Rectangle {
            implicitHeight: 30
            color: Lu.colors.paper

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: Lu.colors.line
            }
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

        MenuSeparator {}
    }

    Component {
        id: shortcutComponent

        Shortcut {
            context: Qt.WindowShortcut
        }
    }

    function buildMenus() {
        for (const spec of window.menu.menus) {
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
                item.triggered.connect(() => window.menu.trigger(command))
                built.addItem(item)
            }
            bar.addMenu(built)
        }
    }

    // The same commands while the menus are closed.
    function buildShortcuts() {
        for (const entry of window.menu.shortcuts) {
            const command = entry.command
            const shortcut = shortcutComponent.createObject(window, { sequence: entry.sequence })
            shortcut.activated.connect(() => window.menu.trigger(command))
        }
    }

    Component.onCompleted: {
        buildMenus()
        buildShortcuts()
    }

    HomeView {
        anchors.fill: parent
        home: window.home
    }

    SwitchAccountDialog {
        home: window.home
        anchors.centerIn: parent
    }
}
