import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Library

// The capsule over a tile's picture: the intent (with a pulsing dot while the
// save is read), or, where outcomes show, the dark done badge.
Rectangle {
    id: root

    required property SaveTileModel tile

    objectName: "tileBadge"
    height: 24
    width: row.implicitWidth + 18
    radius: 12
    color: root.tile.showsDone ? Lu.colors.ink : Lu.colors.badge

    Row {
        id: row
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Pulse {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.tile.showsDone && root.tile.reading
            size: 6
            color: Lu.colors.ember
        }
        Glyph {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.tile.showsDone
            name: "checkmark"
            size: 9
            weight: 800
            color: Lu.colors.ember
        }
        LuText {
            anchors.verticalCenter: parent.verticalCenter
            style: Lu.text.micro
            text: root.tile.showsDone ? root.tile.outcomeWord : root.tile.intentName
            color: root.tile.showsDone ? Lu.colors.onInk : Lu.colors.badgeFg
        }
    }
}
