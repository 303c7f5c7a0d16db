pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Projects

// The cards in one column, or two from 820 wide, each entering 0.06 s after
// the one before. A card exists only while its place lies within the visible
// part of `viewport` (the screen's scroller) or a screen's height around it;
// a card that comes back into view is shown in place.
Item {
    id: grid

    required property ProjectsModel model
    required property Flickable viewport
    readonly property int columns: model.columns(width)
    readonly property real cellWidth: (width - (columns - 1) * model.cardSpacing) / columns
    readonly property real rowPitch: model.cardHeight + model.cardSpacing
    // Where the grid starts in the scroller's content (read again as the
    // content above it changes).
    readonly property real offset: {
        viewport.contentHeight
        y
        return mapToItem(viewport.contentItem, 0, 0).y
    }
    // The visible band in the grid's coordinates, a screen's height beyond it either way.
    readonly property real bandTop: viewport.contentY - offset - viewport.height
    readonly property real bandBottom: viewport.contentY - offset + 2 * viewport.height
    // Set once the first cards are made: later ones enter only when new.
    property bool settled: false

    implicitHeight: model.gridHeight(repeater.count, width)

    Timer {
        interval: 0
        running: true
        onTriggered: grid.settled = true
    }

    Repeater {
        id: repeater
        model: grid.model.cards

        ProjectSlot {
            model: grid.model
            columns: grid.columns
            cellWidth: grid.cellWidth
            rowPitch: grid.rowPitch
            bandTop: grid.bandTop
            bandBottom: grid.bandBottom
            settled: grid.settled
        }
    }
}
