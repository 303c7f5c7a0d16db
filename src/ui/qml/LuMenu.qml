import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// A menu in the application's look, light and dark: a card with a hairline
// and the float shadow, its items LuMenuItems (also those it makes for
// submenus), their texts plain.
T.Menu {
    id: control

    // As wide as its widest item, up to 360 (longer titles are elided).
    readonly property real widestItem: {
        let widest = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        return Math.min(widest, 360)
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            widestItem + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 5
    margins: 0
    overlap: 5
    font.family: Lu.fontFamily
    font.pixelSize: 13

    delegate: LuMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        // A press of Alt leaves the menu open: Alt and a title's letter open
        // that menu through the window's own keys. (Qt closes a menu on Alt,
        // and a screen reader's bus can hand the Alt of "Alt+letter" over
        // after the letter has opened its menu.)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Alt)
                event.accepted = true
        }
    }

    background: Item {
        implicitWidth: 200
        implicitHeight: 36

        LuShadow {
            anchors.fill: parent
            shadow: "float"
            radius: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Lu.colors.card
            border.width: 1
            border.color: Lu.colors.line
        }
    }
}
