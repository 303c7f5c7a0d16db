import QtQuick
import Lurra.UI
import Lurra.Library

// A tile still to come: the tone's stripes shimmering under a badge
// placeholder, and bars where the title and the line will be.
Column {
    id: root

    property real mediaHeight: 180
    property string tone: "sand"
    property int lines: 1
    readonly property var bars: MasonryRules.skeletonBars(width, lines)

    spacing: 8
    Accessible.ignored: true

    Item {
        width: root.width
        height: root.mediaHeight
        ToneImage {
            anchors.fill: parent
            tone: root.tone
            radius: 20
        }
        Skeleton {
            anchors.fill: parent
            radius: 20
            filled: false
        }
        BadgeSkeleton {
            x: 10
            y: 10
        }
    }
    Column {
        x: 4
        width: root.width - 8
        spacing: 1
        SkeletonText {
            width: parent.width
            textStyle: "captionStrong"
            lines: root.bars.lines
            lineWidth: root.bars.titleWidth
            lastWidth: root.bars.lastWidth
        }
        SkeletonText {
            width: parent.width
            textStyle: "caption"
            lineWidth: root.bars.metaWidth
        }
    }
}
