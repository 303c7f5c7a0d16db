pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Library

// The loading grid: the columns the width gives, three placeholder tiles
// each, from a fixed plan. One element for assistive technologies.
Row {
    id: root

    readonly property var plan: MasonryRules.skeleton(width)
    readonly property real columnWidth: MasonryRules.columnWidth(width)

    objectName: "masonrySkeleton"
    spacing: MasonryRules.gap
    Accessible.role: Accessible.StaticText
    Accessible.name: "Loading saves"

    Repeater {
        model: root.plan
        Column {
            id: column
            required property var modelData
            width: root.columnWidth
            spacing: MasonryRules.gap
            Repeater {
                model: column.modelData
                SaveTileSkeleton {
                    required property var modelData
                    width: root.columnWidth
                    mediaHeight: modelData.height
                    tone: modelData.tone
                    lines: modelData.lines
                }
            }
        }
    }
}
