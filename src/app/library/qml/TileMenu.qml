import QtQuick
import Lurra.UI
import Lurra.Library

// A tile's context menu, made afresh from its model's list of items each
// time it opens (the list follows the save, the projects and who is signed in).
// Titles are plain text: a project named like markup shows as typed. Each
// item and submenu is made with the menu as its owner: an item that only
// shows in a menu is not held by anything the collector of unused script
// objects sees, and would go with its next run.
LuMenu {
    id: root

    required property SaveTileModel tile
    property var submenus: []

    function fill(menu, entries) {
        for (const e of entries) {
            if (e.kind === "divider") {
                menu.addItem(separator.createObject(menu.contentItem))
            } else if (e.kind === "submenu") {
                const sub = submenu.createObject(root, { title: e.title })
                root.submenus.push(sub)
                fill(sub, e.children)
                menu.addMenu(sub)
            } else {
                menu.addItem(entry.createObject(menu.contentItem, {
                    tile: root.tile, text: e.title, enabled: e.enabled,
                    choice: e.action, projectId: e.projectId, destructive: e.destructive
                }))
            }
        }
    }
    function rebuild() {
        while (root.count > 0) {
            const item = root.takeItem(0)
            if (item)
                item.destroy()
        }
        for (const m of root.submenus)
            m.destroy()
        root.submenus = []
        fill(root, root.tile.menu)
    }
    function show(parentItem, x, y) {
        rebuild()
        root.popup(parentItem, x, y)
    }

    component Entry: LuMenuItem {
        required property SaveTileModel tile
        property string choice
        property string projectId
        onTriggered: tile.trigger(choice, projectId)
    }
    Component {
        id: entry
        Entry {}
    }
    Component {
        id: separator
        LuMenuSeparator {}
    }
    Component {
        id: submenu
        LuMenu {}
    }
}
