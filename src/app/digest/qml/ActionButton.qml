import QtQuick
import Lurra.Design
import Lurra.UI

// A digest answer: full width, 44 high, ink filled or outlined, shrinking a
// little while pressed. It is drawn the same whether enabled or not.
PressScale {
    id: button

    property bool filled

    pressedScale: 0.98
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: 12
        color: button.filled ? Lu.colors.ink : "transparent"
        border.width: button.filled ? 0 : 1
        border.color: Lu.colors.line
    }
    Item {
        anchors.fill: parent
        LuText {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 16)
            elide: Text.ElideRight
            style: Lu.text.subStrong
            color: button.filled ? Lu.colors.onInk : Lu.colors.secondary
            text: button.text
        }
    }
}
