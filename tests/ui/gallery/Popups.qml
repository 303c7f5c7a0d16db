import QtQuick
import Lurra.Design
import Lurra.UI

// The menus and tooltip of the application's look, and a few controls to
// take the keyboard's focus (the test opens and focuses them).
Item {
    width: 640
    height: 360

    readonly property alias menu: menu
    readonly property alias submenu: submenu
    readonly property alias tip: tip

    Row {
        x: 20
        y: 20
        spacing: 16
        LuButton { objectName: "focusButton"; text: "Continue"; kind: "primary" }
        CircleButton { objectName: "focusCircle"; size: 40; glyph: "chevron.left"; accessibilityText: "Back" }
        Chip { objectName: "focusChip"; label: "Lisbon" }
        LuToggle { objectName: "focusToggle"; width: 200; text: "Launch at login" }
    }

    Item {
        objectName: "menuAnchor"
        x: 20
        y: 100
        width: 1
        height: 1
    }

    LuMenu {
        id: menu
        objectName: "menu"
        LuMenuItem { text: "Open"; shortcutText: "Ctrl+O" }
        LuMenuItem { objectName: "markup"; text: "<b>Lisbon</b> <img src=\"x.png\">" }
        LuMenuSeparator {}
        LuMenu {
            id: submenu
            title: "Move to <i>Project</i>"
            LuMenuItem { text: "New flat" }
        }
        LuMenuItem { text: "Not available"; enabled: false }
        LuMenuItem { text: "Delete"; destructive: true }
    }

    Item {
        objectName: "tipAnchor"
        x: 460
        y: 140
        width: 80
        height: 30
        LuToolTip {
            id: tip
            text: "Collapse sidebar <b>now</b>"
        }
    }
}
