pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Library

// The library's filters: the project chips ("All", then each project; three
// placeholders while the projects load) and the intent choice. Side by side
// from 720 points of width, else stacked with the intents filling the width.
Item {
    id: root

    required property LibraryModel model
    readonly property bool wide: width >= 720

    objectName: "filterBar"
    implicitHeight: wide ? Math.max(projects.height, intents.height)
                         : (root.model.projectRowShown ? projects.height + 10 : 0) + intents.height

    ChipRow {
        id: projects
        objectName: "projectChips"
        visible: root.model.projectRowShown
        width: root.wide ? Math.min(implicitWidth, root.width - intents.width - 16) : root.width
        height: implicitHeight
        y: root.wide ? (root.height - height) / 2 : 0
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: root.model.projectsName

        Chip {
            label: root.model.allLabel
            style: "ink"
            size: "md"
            selected: root.model.projectFilter === ""
            onClicked: root.model.selectProject("")
        }
        Repeater {
            model: root.model.projectsLoading ? root.model.placeholderWidths : []
            Skeleton {
                required property real modelData
                width: modelData
                height: 40
                radius: 20
            }
        }
        Repeater {
            model: root.model.projectChips
            Chip {
                required property var modelData
                label: modelData.name
                style: "ink"
                size: "md"
                selected: root.model.projectFilter === modelData.id
                onClicked: root.model.selectProject(modelData.id)
            }
        }
    }
    SegmentedChips {
        id: intents
        objectName: "intentChips"
        x: root.wide && root.model.projectRowShown ? projects.width + 16 : 0
        y: root.wide ? (root.height - height) / 2 : (root.model.projectRowShown ? projects.height + 10 : 0)
        width: root.wide ? implicitWidth : root.width
        height: implicitHeight
        options: root.model.intentOptions
        fill: !root.wide
        compact: true
        accessibilityLabel: root.model.intentsName
        onSelectionChanged: root.model.selectIntent(intents.selection)
    }
    // The model may clear the intent itself ("Show all").
    Binding {
        target: intents
        property: "selection"
        value: root.model.intentFilter
    }
}
