import QtQuick
import Lurra.Design
import Lurra.UI

// The title block's placeholder while the page has no project yet: bars for
// the name and the counts, and the progress card with a ring and two bars,
// all under the shimmer.
// Read as one element, "Loading the project".
Column {
    id: skeleton

    objectName: "projectPageSkeleton"
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Loading the project"

    Item { width: 1; height: 18 }
    SkeletonText {
        textStyle: "display"
        lineWidth: 300
        Accessible.ignored: true
    }
    Item { width: 1; height: 4 }
    SkeletonText {
        textStyle: "caption"
        lineWidth: 130
        Accessible.ignored: true
    }
    Item { width: 1; height: 18 }
    LuCard {
        id: card
        width: Math.min(skeleton.width, 560)
        radius: 20
        padding: 16
        Accessible.ignored: true
        Row {
            spacing: 16
            Item {
                width: 64
                height: 64
                Rectangle {
                    id: ring
                    anchors.fill: parent
                    anchors.margins: 6
                    radius: width / 2
                    color: "transparent"
                    border.width: 6
                    border.color: Lu.colors.track
                }
                // The shimmer passes over the ring as over the bars.
                Skeleton {
                    objectName: "ringShimmer"
                    anchors.fill: ring
                    radius: width / 2
                    stroke: 6
                    filled: false
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                SkeletonText {
                    textStyle: "h2"
                    lineWidth: 80
                }
                SkeletonText {
                    textStyle: "caption"
                    lineWidth: 150
                }
            }
        }
    }
}
