import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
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
    Component.onCompleted: Qt.callLater(() => grid.settled = true)

    Repeater {
        id: repeater
        model: grid.model.cards

        Item {
            id: slot

            required property int index
            required property string projectId
            required property string name
            required property var tones
            required property bool shared
            required property var members
            required property string sharedLine
            required property string countLine
            required property string dueLabel
            required property bool hot
            required property real fraction
            required property string doneText
            required property string leftText
            required property string accessibleLabel
            required property bool openable
            // Whether the card's place is near the visible part, and whether
            // its card is made (set together with how it enters).
            readonly property bool near: y + height >= grid.bandTop && y <= grid.bandBottom
            property bool ready: false
            // Made with the first cards; entered once; this time it rises.
            property bool initial: false
            property bool entered: false
            property bool rises: false
            property real riseDelay: 0

            // A card rises the first time it is made, unless it was among the
            // first cards but out of view then (it shows in place when
            // scrolled to); one made again later shows in place.
            function sync() {
                if (near && !ready) {
                    rises = !entered && (!initial || !grid.settled)
                    riseDelay = rises ? index * grid.model.riseStep : 0
                    entered = true
                }
                ready = near
            }
            onNearChanged: sync()
            Component.onCompleted: {
                initial = !grid.settled
                sync()
            }

            x: (index % grid.columns) * (grid.cellWidth + grid.model.cardSpacing)
            y: Math.floor(index / grid.columns) * grid.rowPitch
            width: grid.cellWidth
            height: grid.model.cardHeight

            Loader {
                anchors.fill: parent
                active: slot.ready
                sourceComponent: Rise {
                    delay: slot.riseDelay
                    progress: slot.rises ? 0 : 1
                    distance: 16
                    duration: 0.42

                    ProjectCard {
                        objectName: "projectCard"
                        width: slot.width
                        height: slot.height
                        projectId: slot.projectId
                        name: slot.name
                        tones: slot.tones
                        shared: slot.shared
                        members: slot.members
                        meId: grid.model.meId
                        sharedLine: slot.sharedLine
                        countLine: slot.countLine
                        dueLabel: slot.dueLabel
                        hot: slot.hot
                        fraction: slot.fraction
                        doneText: slot.doneText
                        leftText: slot.leftText
                        accessibleLabel: slot.accessibleLabel
                        openable: slot.openable
                        delay: slot.riseDelay
                        onOpen: id => grid.model.open(id)
                    }
                }
            }
        }
    }
}
