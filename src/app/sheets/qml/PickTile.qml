import QtQuick
import Lurra.Design
import Lurra.UI

// One save to pick: its picture (or tone stripes with its label) 120 high
// with a border, the "in <project>" badge when the save belongs to another
// project, a check while picked, and its title (two lines at most) and meta
// line. Unpicked it is drawn at 55 %; picking thickens the border to 3 points
// of ember, raises it to full opacity and scales the check in, all on the
// design spring. The sheet owns the picks: a click emits toggled().
//
//   PickTile { width: cellWidth; face: modelData; selected: model.isPicked(modelData.id); onToggled: … }
//
// `face` is SheetRules::pickTileFace() of the save.
PressScale {
    id: tile

    property var face: ({})
    property bool selected

    signal toggled()

    pressedScale: 0.96
    implicitHeight: column.implicitHeight
    text: face.accessibleName ?? ""
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selected: selected
    onClicked: toggled()

    Column {
        id: column
        width: tile.width
        spacing: 8
        opacity: tile.selected ? 1 : 0.55
        Behavior on opacity { LuSpringAnimation {} }

        ToneImage {
            id: picture
            width: parent.width
            height: 120
            tone: tile.face.tone ?? ""
            url: tile.face.picture ?? ""
            label: tile.face.label ?? ""
            radius: 13
            topAligned: tile.face.topAligned ?? false
            maxPixel: 400

            // The other project, at the bottom left, cut to one line.
            Rectangle {
                id: badge
                objectName: "pickBadge"
                visible: (tile.face.badge ?? "") !== ""
                x: 8
                y: parent.height - height - 8
                width: Math.min(badgeText.x + badgeText.implicitWidth + 8, parent.width - 16)
                height: 22
                radius: height / 2
                color: Lu.colors.badge
                Rectangle {
                    x: 8
                    width: 8
                    height: 8
                    radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: Lu.tones[tile.face.badgeTone || "sage"].b
                }
                LuText {
                    id: badgeText
                    x: 21
                    width: badge.width - x - 8
                    anchors.verticalCenter: parent.verticalCenter
                    style: Lu.text.micro
                    color: Lu.colors.badgeFg
                    text: tile.face.badge ?? ""
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            // Picked, at the top right.
            CheckDisc {
                objectName: "pickCheck"
                x: parent.width - width - 10
                y: 10
                size: 24
                fill: Lu.colors.ember
                scale: tile.selected ? 1 : 0.00001
                opacity: tile.selected ? 1 : 0
                visible: opacity > 0
                Behavior on scale { LuSpringAnimation {} }
                Behavior on opacity { LuSpringAnimation {} }
            }
        }

        Column {
            x: 4
            width: parent.width - 8
            spacing: 1
            LuText {
                width: parent.width
                style: Lu.text.captionStrong
                text: tile.face.title ?? ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            LuText {
                width: parent.width
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: tile.face.meta ?? ""
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    // The border over the picture: its own item, so the spring moves it
    // with the rest.
    Rectangle {
        objectName: "pickBorder"
        width: tile.width
        height: 120
        radius: 16
        color: "transparent"
        opacity: column.opacity
        border.width: tile.selected ? 3 : 1
        border.color: tile.selected ? Lu.colors.ember : Lu.colors.dotOff
        Accessible.ignored: true
        Behavior on border.width { LuSpringAnimation {} }
        Behavior on border.color { SpringColorAnimation {} }
    }
}
