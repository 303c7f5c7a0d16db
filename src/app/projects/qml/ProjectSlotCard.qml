import QtQuick
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// The card of a place in the grid, rising in as its place decided.
Rise {
    id: rise

    required property ProjectSlot slot

    delay: slot.riseDelay
    progress: slot.rises ? 0 : 1
    distance: 16
    duration: 0.42

    ProjectCard {
        objectName: "projectCard"
        width: rise.width
        height: rise.height
        projectId: rise.slot.projectId
        name: rise.slot.name
        tones: rise.slot.tones
        shared: rise.slot.shared
        members: rise.slot.members
        meId: rise.slot.model.meId
        sharedLine: rise.slot.sharedLine
        countLine: rise.slot.countLine
        dueLabel: rise.slot.dueLabel
        hot: rise.slot.hot
        fraction: rise.slot.fraction
        doneText: rise.slot.doneText
        leftText: rise.slot.leftText
        accessibleLabel: rise.slot.accessibleLabel
        openable: rise.slot.openable
        delay: rise.slot.riseDelay
        onOpen: id => rise.slot.model.open(id)
    }
}
