pragma ComponentBehavior: Bound
import QtQuick
import Lurra.UI
import Lurra.Digest

// While the first answer is on its way: the streak strip when the account
// knows its streak, three placeholder cards and the closing line.
Column {
    id: root

    required property DigestModel model
    readonly property int columns: model.columnCount(width)

    objectName: "digestLoading"
    spacing: 0

    Item { width: 1; height: 18; visible: root.model.streakShown }
    StreakStrip {
        objectName: "loadingStreak"
        visible: root.model.streakShown
        width: Math.min(root.width, implicitWidth)
        lit: root.model.litSquares
        Accessible.ignored: true
        SkeletonText {
            width: 220
            textStyle: "caption"
            lineWidth: 220
        }
    }
    Item { width: 1; height: 18 }
    Grid {
        objectName: "skeletonGrid"
        width: root.width
        columns: root.columns
        columnSpacing: 14
        rowSpacing: 14
        verticalItemAlignment: Grid.AlignTop
        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.loadingName

        Repeater {
            model: root.model.skeletons
            DigestCardSkeleton {
                required property var modelData
                width: (root.width - 14 * (root.columns - 1)) / root.columns
                tone: modelData.tone
                titleWidth: modelData.titleWidth
                buttonText: root.model.notInterestedText
            }
        }
    }
    ClosingLine {
        width: root.width
        text: root.model.closingLine
    }
}
