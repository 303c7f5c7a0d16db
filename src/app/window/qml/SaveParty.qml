import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// A save marked done: the mascot pops out just above the point, flips once and
// bows out, while confetti bursts from the point (no confetti, and a mascot
// that only fades, with reduce motion). Fills the overlay; takes no input.
Item {
    id: party

    required property Celebration celebration
    // Where the save was marked done, in this item's coordinates.
    required property point point

    objectName: "saveParty"
    Accessible.ignored: true

    Binding { target: party.celebration; property: "size"; value: Qt.size(party.width, party.height) }
    Binding { target: party.celebration; property: "point"; value: party.point }
    Component.onCompleted: party.celebration.start(Lu.reduceMotion)

    Confetti {
        objectName: "saveConfetti"
        anchors.fill: parent
        visible: party.celebration.started && !party.celebration.reduceMotion
        origin: party.celebration.origin
        count: party.celebration.confettiCount
        power: party.celebration.confettiPower
    }

    Zib {
        objectName: "saveMascot"
        x: party.celebration.mascotCentre.x - width / 2
        y: party.celebration.mascotCentre.y - height / 2
        size: party.celebration.mascotSize
        mood: Zib.Awake
        bob: true
        land: false
        sparks: true
        glow: true
        flip: party.celebration.flip
        gaze: Qt.point(0, 0)
        Accessible.ignored: true

        opacity: party.celebration.mascotOpacity
        scale: party.celebration.mascotScale
        transform: Translate {
            y: party.celebration.mascotOffset
            Behavior on y { MotionAnimation { motion: party.celebration.mascotMotion } }
        }
        Behavior on opacity { MotionAnimation { motion: party.celebration.mascotMotion } }
        Behavior on scale { MotionAnimation { motion: party.celebration.mascotMotion } }
    }
}
