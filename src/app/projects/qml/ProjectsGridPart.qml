import QtQuick
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// The grid of cards, and under it the suggestion row when the service offers
// one, entering after the last card.
Column {
    id: part

    required property ProjectsModel model
    required property Flickable viewport

    spacing: 0

    ProjectGrid {
        objectName: "projectGrid"
        width: part.width
        model: part.model
        viewport: part.viewport
    }
    Item {
        visible: part.model.hasSuggestion
        width: part.width
        height: 12
    }
    Rise {
        visible: part.model.hasSuggestion
        width: Math.min(part.width, 640)
        height: suggestion.implicitHeight
        anchors.horizontalCenter: parent.horizontalCenter
        delay: part.model.cards.count * part.model.riseStep
        SuggestionRow {
            id: suggestion
            objectName: "suggestionRow"
            width: parent.width
            model: part.model
        }
    }
}
