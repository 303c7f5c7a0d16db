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
    }

    Component {
        id: menuComponent

        Menu {
            font.family: Lu.fontFamily
            font.pixelSize: 13
        }
    }


    Component {
        id: shortcutComponent

        Shortcut {
            context: Qt.WindowShortcut
        }
    }

    // True once the window's first frame is on the screen (its maker sets
    // it): the menus' items, the key commands and the question are made
    // then, since no first frame shows them.
    property bool drawn: false
    property var builtMenus: []

    // The menu titles, for the bar of the first frame.
    function buildMenus() {
        const built = []
        for (const spec of window.menu.menus) {
            const menu = menuComponent.createObject(bar, { title: spec.title })
            bar.addMenu(menu)
            built.push(menu)
        }
        window.builtMenus = built
    }

    function fillMenus() {
        const entryComponent = Qt.createComponent("MenuEntry.qml")
        const dividerComponent = Qt.createComponent("MenuDivider.qml")
        const specs = window.menu.menus
        for (let i = 0; i < specs.length; ++i) {
            const built = window.builtMenus[i]
            for (const entry of specs[i].items) {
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

    Component.onCompleted: buildMenus()
    onDrawnChanged: {
        if (!drawn)
            return
        fillMenus()
        buildShortcuts()
        question.setSource("SwitchAccountDialog.qml", { home: window.home, parent: window.contentItem })
    }

    HomeView {
        anchors.fill: parent
        home: window.home
    }

    Loader {
        id: question
        asynchronous: true
    }
}
