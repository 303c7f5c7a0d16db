import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Library

// One save of the grid: its picture (or its tone's stripes) with the intent
// badge, under it the title and one line of status or source. A click opens
// the details, a double click the thing itself, the context menu the rest.
// The grid places and sizes it, and hands it another save when it is reused.
Item {
    id: root

    required property SaveTileModel tile
    // 0 before the entrance, 1 once in place.
    property real entrance: 1

    objectName: "saveTile"

    function enter() {
        entering.stop()
        if (root.tile.risen || Lu.reduceMotion) {
            entrance = 1
            return
        }
        entrance = 0
        entering.start()
    }
    // A reused tile that is handed another save, or a save that lands in
    // another column, comes in again.
    readonly property string cell: tile.saveId + "@" + tile.column
    onCellChanged: enter()
    Component.onCompleted: enter()

    SequentialAnimation {
        id: entering
        PauseAnimation { duration: root.tile.riseDelay * 1000 }
        NumberAnimation {
            target: root
            property: "entrance"
            to: 1
            duration: 420
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Lu.motion.ease
        }
        ScriptAction { script: root.tile.markRisen() }
    }

    PressScale {
        id: button
        objectName: "tileButton"
        width: root.width
        height: root.height
        opacity: root.entrance
        pressedScale: 0.975
        focusFrame: media
        focusRadius: 20
        transform: Translate { y: (1 - root.entrance) * 16 }
        Accessible.role: Accessible.Button
        Accessible.name: root.tile.accessibleText
        Accessible.description: root.tile.hint
        Accessible.selectable: true
        Accessible.selected: root.tile.inspected
        // The menu key (or Shift+F10) opens the menu, whose items are the
        // tile's other actions.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                menu.show(button, 0, 0)
                event.accepted = true
            }
        }
        onClicked: root.tile.showDetails()
        onDoubleClicked: root.tile.open()

        Item {
            id: media
            width: parent.width
            height: root.tile.mediaHeight

            // The soft shadow while hovered; not made otherwise (a hidden
            // painted shadow still costs its picture).
            Loader {
                anchors.fill: parent
                active: button.hovered
                sourceComponent: LuShadow {
                    shadow: "soft"
                    radius: 20
                }
            }
            ToneImage {
                anchors.fill: parent
                opacity: root.tile.dimmed ? 0.6 : 1
                tone: root.tile.tone
                url: root.tile.pictureUrl
                label: root.tile.label
                radius: 20
                topAligned: root.tile.topAligned
                maxPixel: root.tile.maxPixel

                TileBadge {
                    x: 10
                    y: 10
                    tile: root.tile
                }
                PlayBadge {
                    visible: root.tile.video
                    size: 26
                    x: parent.width - width - 10
                    y: parent.height - height - 10
                }
                Avatar {
                    visible: root.tile.hasBy
                    person: root.tile.by
                    size: 26
                    ring: Lu.colors.badge
                    x: parent.width - width - 8
                    y: 8
                }
            }
            Rectangle {
                objectName: "tileBorder"
                anchors.fill: parent
                radius: 20
                color: "transparent"
                border.width: root.tile.inspected ? 2.5 : 1
                border.color: root.tile.inspected ? Lu.colors.ember
                                                  : Qt.alpha(Lu.colors.ink, button.hovered ? 0.12 : 0)
            }
        }
        Column {
            x: 4
            y: media.height + 8
            width: parent.width - 8
            spacing: 1
            LuText {
                objectName: "tileTitle"
                width: parent.width
                style: Lu.text.captionStrong
                text: root.tile.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            LuText {
                objectName: "tileMeta"
                width: parent.width
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: root.tile.metaLine
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => menu.show(root, point.position.x, point.position.y)
    }
    TileMenu {
        id: menu
        objectName: "tileMenu"
        tile: root.tile
    }
}
