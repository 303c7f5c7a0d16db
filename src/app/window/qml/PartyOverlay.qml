import QtQuick
import Lurra.Window

// One celebration per burst on screen, later ones above earlier ones, each
// kept until its burst is over. A save burst sits at its point (given in
// window coordinates), or in the middle when it has none; a milestone fills
// the overlay. The celebration views themselves belong to the digest; until
// they are part of this window each burst only holds its place here. Clicks
// pass through; nothing here is read out (a milestone announces itself).
Item {
    id: overlay

    required property MainShellModel model

    Accessible.ignored: true

    Repeater {
        model: overlay.model.bursts
        Item {
            id: burst
            required property bool hasPoint
            required property point point
            required property bool isMilestone
            required property int milestone
            // Where a save burst starts, in the overlay's own coordinates.
            // (The overlay is the delegate's parent.)
            readonly property point origin: hasPoint
                ? parent.mapFromItem(null, point.x, point.y)
                : Qt.point(parent.width / 2, parent.height / 2)

            objectName: isMilestone ? "milestoneParty" : "saveParty"
            x: isMilestone ? 0 : origin.x
            y: isMilestone ? 0 : origin.y
            width: isMilestone ? parent.width : 0
            height: isMilestone ? parent.height : 0
        }
    }
}
