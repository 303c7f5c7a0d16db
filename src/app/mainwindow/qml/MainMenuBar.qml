pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.MainWindow

// The main window's menu bar with its menus and their items, each running
// its command. The window loads it once its first frame is on the screen.
// A menu closed from the keyboard (Escape) leaves the bar at rest: no title
// highlighted, and the next click opens a menu. A menu that loses the keys
// closes.
MenuBar {
    id: bar

    required property MenuModel menu

    Accessible.name: "Menu bar"
    font.family: Lu.fontFamily
    font.pixelSize: 13

    // The titles: plain text, the tint under the one that is open or pointed at.
    delegate: MenuBarItem {
        id: title

        // As the window's first frame draws the titles.
        padding: 6
        font: bar.font
        Accessible.name: text

        contentItem: MenuTitle {
            text: title.text
            mnemonic: bar.mnemonicOf(title.text)
            font: title.font
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitHeight: 28
            color: title.highlighted ? Lu.colors.tint : "transparent"
        }
    }

    // The titles side by side. The row is laid out as soon as the bar is
    // made (see below), not with the next frame: until then every title sits
    // at the left edge, the last on top, and a click on the first title that
    // arrives in between would open the last menu.
    contentItem: Row {
        spacing: bar.spacing

        Repeater {
            model: bar.contentModel
        }
    }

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

    // Where a title's underlined letter is.
    function mnemonicOf(text: string): int {
        for (const spec of bar.menu.menus) {
            if (spec.title === text)
                return spec.mnemonic
        }
        return -1
    }

    Component {
        id: menuComponent

        LuMenu {
            onClosed: MenuBarRest.settle(bar)
            // An open menu holds the keys. When something else takes them
            // (a sheet that comes up meanwhile, another window), it closes:
            // it never stays on the screen while its keys go to what lies
            // under it. (These menus have no submenus to pass the keys to.)
            onActiveFocusChanged: if (!activeFocus && opened) close()
        }
    }

    Component {
        id: entryComponent

        LuMenuItem {}
    }

    Component {
        id: dividerComponent

        LuMenuSeparator {}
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
        const titles = bar.contentItem as Row
        titles.forceLayout()
    }
}
