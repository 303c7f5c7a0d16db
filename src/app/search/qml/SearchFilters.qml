pragma ComponentBehavior: Bound
import QtQuick
import Lurra.UI
import Lurra.Search

// The filter row: the project scope's chip (while the search is limited to
// a project), "All" and one chip per intent, scrolling sideways when narrow.
ChipRow {
    id: root

    required property SearchViewModel model

    spacing: 8
    Accessible.role: Accessible.Grouping
    Accessible.name: "Filters"

    Chip {
        objectName: "scopeChip"
        visible: root.model.scopeShown
        label: root.model.scopeLabel
        selected: true
        style: "tint"
        size: "sm"
        accessibilityText: root.model.scopeAccessibleName
        onClicked: root.model.clearScope()
    }
    Chip {
        objectName: "intentChip-All"
        label: "All"
        selected: root.model.intent === ""
        style: "ink"
        size: "sm"
        onClicked: root.model.chooseIntent("")
    }
    Repeater {
        model: root.model.intents
        Chip {
            required property string modelData
            objectName: "intentChip-" + modelData
            label: modelData
            selected: root.model.intent === modelData
            style: "ink"
            size: "sm"
            onClicked: root.model.chooseIntent(modelData)
        }
    }
}
