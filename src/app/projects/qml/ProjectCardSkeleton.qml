import QtQuick
import Lurra.Design
import Lurra.UI

// A card still to come: a grey mosaic and bars where the name, the due label,
// the count line and the counts will be, over an empty progress bar.
LuCard {
    id: skeleton

    property real nameWidth: 150

    radius: 20
    padding: 14
    shadow: "card"
    background: Lu.colors.card
    Accessible.ignored: true

    Row {
        width: skeleton.width - 2 * skeleton.padding
        spacing: 14

        Mosaic {
            anchors.verticalCenter: parent.verticalCenter
            size: 84
            tones: ["sage", "sage", "sage"]
            ghost: true
            shimmer: true
        }
        Column {
            id: texts
            width: parent.width - 84 - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Item {
                width: texts.width
                height: name.height
                SkeletonText {
                    id: name
                    textStyle: "title"
                    lineWidth: Math.min(skeleton.nameWidth, Math.max(0, texts.width - 52 - 12))
                }
                SkeletonText {
                    anchors.right: parent.right
                    anchors.bottom: name.bottom
                    textStyle: "captionStrong"
                    lineWidth: 52
                }
            }
            Item { width: 1; height: 2 }
            SkeletonText { textStyle: "caption"; lineWidth: 84 }
            Item { width: 1; height: 12 }
            ProgressBar { width: texts.width; pct: 0; delay: 0.15 }
            Item { width: 1; height: 6 }
            Item {
                width: texts.width
                height: done.height
                SkeletonText { id: done; textStyle: "captionStrong"; lineWidth: 46 }
                SkeletonText { anchors.right: parent.right; textStyle: "caption"; lineWidth: 44 }
            }
        }
    }
}
