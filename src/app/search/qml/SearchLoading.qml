pragma ComponentBehavior: Bound
import QtQuick
import Lurra.UI
import Lurra.Search

// While the first answer is awaited: a bar for the count line and five
// placeholder rows; read out as "Searching".
Column {
    id: root

    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: "Searching"

    Item { width: 1; height: 8 }
    SkeletonText {
        width: 64
        textStyle: "captionStrong"
        lineWidth: 64
    }
    Repeater {
        model: [230, 190, 260, 210, 170]
        SearchRowSkeleton {
            required property real modelData
            width: root.width
            titleWidth: modelData
        }
    }
}
