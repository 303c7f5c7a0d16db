pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Digest

// This week's digest: the streak strip, the picks in one to three columns
// (each entering a little after the one before) and the closing line. When
// a pick is answered or undone its card folds or unfolds, and the cards
// around it move into their new places.
Column {
    id: root

    required property DigestModel model
    readonly property int columns: model.columnCount(width)
    readonly property real cellWidth: (width - 14 * (columns - 1)) / columns

    objectName: "digestReady"
    spacing: 0

    Item { width: 1; height: 18; visible: root.model.streakShown }
    Rise {
        visible: root.model.streakShown
        width: Math.min(root.width, strip.implicitWidth)
        delay: 0
        distance: 16
        duration: 0.42
        StreakStrip {
            id: strip
            objectName: "streakStrip"
            width: parent.width
            lit: root.model.litSquares
            Accessible.role: Accessible.StaticText
            Accessible.name: root.model.streakLead + root.model.streakStatus
            Row {
                LuText {
                    id: lead
                    objectName: "streakLead"
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    // A trailing space would not be measured: the run keeps a
                    // no-break one.
                    text: root.model.streakLead.replace(/ $/, "\u00a0")
                }
                LuText {
                    id: status
                    objectName: "streakStatus"
                    style: Lu.text.captionStrong
                    color: Lu.colors.ink
                    text: root.model.streakStatus
                }
            }
        }
    }
    Item { width: 1; height: 18 }
    Grid {
        id: grid
        objectName: "picksGrid"
        width: root.width
        columns: root.columns
        columnSpacing: 14
        rowSpacing: 14
        verticalItemAlignment: Grid.AlignTop

        move: Transition {
            LuEaseAnimation {
                properties: "x,y"
                length: 320
            }
        }

        Repeater {
            model: root.model.cards
            Rise {
                id: cell
                required property var modelData
                required property int index
                width: root.cellWidth
                delay: 0.08 + 0.07 * index
                distance: 16
                duration: 0.42
                DigestCard {
                    width: cell.width
                    card: cell.modelData
                }
            }
        }
    }
    ClosingLine {
        width: root.width
        text: root.model.closingLine
    }
}
