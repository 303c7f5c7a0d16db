pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The pick grid while the saves load: eight unpicked-looking tiles of
// shimmering tone stripes with bars for their titles and meta lines, in the
// pick grid's columns, read out as "Loading saves".
Item {
    id: grid

    readonly property int columns: SheetLooks.pickColumns(width)
    readonly property real cellWidth: SheetLooks.pickCellWidth(width)

    implicitHeight: flow.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: "Loading saves"

    Grid {
        id: flow
        width: grid.width
        columns: grid.columns
        columnSpacing: SheetLooks.pickSpacing
        rowSpacing: SheetLooks.pickSpacing
        Accessible.ignored: true

        Repeater {
            model: SheetLooks.skeleton
            Column {
                id: cell
                required property var modelData
                width: grid.cellWidth
                spacing: 8
                opacity: 0.55
                Accessible.ignored: true

                Item {
                    width: parent.width
                    height: SheetLooks.pickPictureHeight
                    ToneImage {
                        anchors.fill: parent
                        tone: cell.modelData.tone
                        radius: 13
                    }
                    Skeleton {
                        filled: false
                        anchors.fill: parent
                        radius: 13
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        color: "transparent"
                        border.width: 1
                        border.color: Lu.colors.dotOff
                    }
                }
                Column {
                    x: 4
                    width: parent.width - 8
                    spacing: 1
                    SkeletonText {
                        width: parent.width
                        textStyle: "captionStrong"
                        lineWidth: 128
                        lines: cell.modelData.titleLines
                        lastWidth: cell.modelData.titleLastWidth
                    }
                    SkeletonText {
                        width: parent.width
                        textStyle: "caption"
                        lineWidth: 70
                    }
                }
            }
        }
    }
}
