pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Window

// One celebration per burst on screen, later ones above earlier ones, each
// kept until its burst is over: a milestone's, or a save's at its point (given
// in window coordinates), in the middle when it has none. Clicks pass
// through; nothing here is read out (a milestone announces itself).
Item {
    id: overlay

    required property MainShellModel model

    Accessible.ignored: true

    Repeater {
        model: overlay.model.bursts
        Loader {
            id: burst
            required property bool hasPoint
            required property point point
            required property bool isMilestone
            required property Celebration celebration

            width: overlay.width
            height: overlay.height
            Component.onCompleted: {
                if (burst.isMilestone) {
                    burst.setSource("MilestoneParty.qml", { celebration: burst.celebration })
                } else {
                    // The point in the overlay's own coordinates, as it was when the save was done.
                    const at = burst.hasPoint ? overlay.mapFromItem(null, burst.point.x, burst.point.y)
                                              : Qt.point(overlay.width / 2, overlay.height / 2)
                    burst.setSource("SaveParty.qml", { celebration: burst.celebration, point: at })
                }
            }
        }
    }
}
