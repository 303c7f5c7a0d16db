import QtQuick
import Lurra.Projects

// One card's place in the grid (a row of the cards' model): it makes its
// card while the place is near the visible part and lets it go when it
// leaves, deciding each time whether the card rises in or shows in place.
Item {
    id: slot

    // What the grid tells each place: its model, columns and pitch, the
    // band near the visible part, and whether the first cards are made.
    required property ProjectsModel model
    property int columns: 1
    property real cellWidth
    property real rowPitch
    property real bandTop
    property real bandBottom
    property bool settled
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

    // Whether the place is near the visible part, and whether its card is made.
    readonly property bool near: y + height >= slot.bandTop && y <= slot.bandBottom
    property bool ready: false
    // Made with the first cards; entered once; this time it rises.
    property bool initial: false
    property bool entered: false
    property bool rises: false
    property real riseDelay: 0

    x: (index % slot.columns) * (slot.cellWidth + slot.model.cardSpacing)
    y: Math.floor(index / slot.columns) * slot.rowPitch
    width: slot.cellWidth
    height: slot.model.cardHeight

    // A card rises the first time it is made, unless it was among the first
    // cards but out of view then (it shows in place when scrolled to); one
    // made again later shows in place.
    function sync() {
        if (near && !ready) {
            rises = !entered && (!initial || !slot.settled)
            riseDelay = rises ? index * slot.model.riseStep : 0
            entered = true
            card.setSource("ProjectSlotCard.qml", { slot: slot })
        } else if (!near && ready) {
            card.source = ""
        }
        ready = near
    }
    onNearChanged: sync()
    Component.onCompleted: {
        initial = !slot.settled
        sync()
    }

    Loader {
        id: card
        anchors.fill: parent
    }
}
