import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// A menu in the application's look, light and dark: a card with a hairline
// and the float shadow, its items LuMenuItems (also those it makes for
// submenus), their texts plain.
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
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
