pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.MainWindow

// The main window: the menu bar, the same commands as window shortcuts, the
// home view, and the question before an e-mail link switches accounts. The
// application delegate shows and hides it; closing only hides it.
//
// Its first frame needs no Qt Quick Controls: the menu bar's titles are drawn
// here as the working bar draws them, and the working bar (MainMenuBar.qml,
// with its menus) is loaded in the background once that frame is on the
// screen, then laid over them.
Window {
    id: window

    required property HomeModel home
    required property MenuModel menu
    // The working menu bar, once it is loaded.
    readonly property Item menuBar: barLoader.item as Item

    title: "Lurra"
    visible: false
    width: 1240
    height: 800
    minimumWidth: 960
    minimumHeight: 620
    color: Lu.colors.paper

    // True once the window's first frame is on the screen (its maker sets
    // it): the menus, the key commands and the question are made then, since
    // no first frame shows them.
    property bool drawn: false

    // A menu asked for before the working bar is there (a press on one of
    // the titles shown meanwhile, F10, Alt and a title's letter): it opens
    // as soon as the bar is made.
    property int menuAsked: -1

    function openMenu(index: int) {
        if (window.menuBar)
            MenuBarKeys.open(window.menuBar, index)
        else
            window.menuAsked = index
    }

    // The keys stay where the person is, on every face of the window.
    FocusKeeper {}

    // Links and pictures dropped anywhere on the window go to quick capture.
    DropTarget {
        objectName: "windowDrops"
        anchors.fill: parent
        receiver: window.home
    }

    // The bar's titles until the working bar is there: the same font, ink
    // and padding as its items, the window's page colour and the rule below.
    // A press on one opens its menu as soon as the bar is there.
    Item {
        id: titles

        objectName: "menuTitlesFirst"
        width: parent.width
        implicitHeight: Math.max(30, titleRow.implicitHeight)
        height: implicitHeight
        visible: !barLoader.item
        Accessible.ignored: true

        Row {
            id: titleRow

            Repeater {
                model: window.menu.menus

                MenuTitle {
                    id: standInTitle

                    required property var modelData
                    required property int index

                    padding: 6
                    text: modelData.title
                    mnemonic: modelData.mnemonic

                    TapHandler {
                        onPressedChanged: if (pressed) window.openMenu(standInTitle.index)
                    }
                }
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Lu.colors.line
        }
    }

    HomeView {
        id: content

        y: window.menuBar ? window.menuBar.height : titles.height
        width: parent.width
        height: parent.height - y
        home: window.home
        drawn: window.drawn
    }

    Loader {
        id: barLoader

        width: parent.width
        asynchronous: true
        onLoaded: {
            const asked = window.menuAsked
            window.menuAsked = -1
            if (asked >= 0)
                window.openMenu(asked)
        }
    }

    // The same commands while the menus are closed; F10 opens the first menu,
    // Alt and a title's underlined letter that menu.
    Component {
        id: shortcutComponent

        Shortcut {
            context: Qt.WindowShortcut
        }
    }

    function buildShortcuts() {
        for (const entry of window.menu.shortcuts) {
            const command = entry.command
            const shortcut = shortcutComponent.createObject(window, { sequence: entry.sequence })
            shortcut.activated.connect(() => window.menu.trigger(command))
        }
        const menus = window.menu.menus
        for (let i = 0; i < menus.length; ++i) {
            const index = i
            const sequences = index === 0 ? [window.menu.firstMenuSequence] : []
            if (menus[i].openSequence !== "")
                sequences.push(menus[i].openSequence)
            const shortcut = shortcutComponent.createObject(window, { sequences: sequences })
            shortcut.activated.connect(() => window.openMenu(index))
        }
    }

    onDrawnChanged: {
        if (!drawn)
            return
        buildShortcuts()
        barLoader.setSource("MainMenuBar.qml", { menu: window.menu })
        question.setSource("SwitchAccountDialog.qml", { home: window.home, parent: content })
    }

    Loader {
        id: question
        asynchronous: true
    }
}
