pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Projects

// Three card placeholders in the grid's columns while the first list of
// projects loads; one element for accessibility, "Loading projects".
Item {
    id: root

    required property ProjectsModel model
    readonly property int columns: model.columns(width)
    readonly property real cellWidth: (width - (columns - 1) * model.cardSpacing) / columns

    implicitHeight: model.gridHeight(model.skeletonNameWidths.length, width)
    Accessible.role: Accessible.Grouping
    Accessible.name: model.loadingName

    Repeater {
        model: root.model.skeletonNameWidths
        ProjectCardSkeleton {
            required property int index
            required property real modelData
            x: (index % root.columns) * (root.cellWidth + root.model.cardSpacing)
            y: Math.floor(index / root.columns) * (root.model.cardHeight + root.model.cardSpacing)
            width: root.cellWidth
            height: root.model.cardHeight
            nameWidth: modelData
        }
    }
}
