pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// A week-streak milestone: a large mascot flips twice near the top inside a
// burst of confetti, and a card with six squares, the streak and its line
// rises below it. With reduce motion: no confetti and no large mascot; the
// card carries a small mascot and rises with a short ease. Fills the overlay;
// takes no input.
Item {
    id: party

    required property Celebration celebration

    objectName: "milestoneParty"
    Accessible.ignored: true

    Binding { target: party.celebration; property: "size"; value: Qt.size(party.width, party.height) }
    Component.onCompleted: party.celebration.start(Lu.reduceMotion)

    readonly property bool moving: party.celebration.started && !party.celebration.reduceMotion

    Confetti {
        objectName: "milestoneConfetti"
        anchors.fill: parent
        visible: party.moving
        origin: party.celebration.origin
        count: party.celebration.confettiCount
        power: party.celebration.confettiPower
    }

    Zib {
        objectName: "milestoneMascot"
        visible: party.moving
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

    Rectangle {
        id: card
        objectName: "milestoneCard"
        readonly property real inner: party.celebration.cardMaxWidth - 40

        x: (party.width - width) / 2
        y: party.celebration.cardTop
        width: Math.min(party.celebration.cardMaxWidth, content.width + 40)
        height: content.height + 20 + 18
        radius: 24
        color: Lu.colors.card

        opacity: party.celebration.cardOpacity
        scale: party.celebration.cardScale
        transform: Translate {
            y: party.celebration.cardOffset
            Behavior on y { MotionAnimation { motion: party.celebration.cardMotion } }
        }
        Behavior on opacity { MotionAnimation { motion: party.celebration.cardMotion } }
        Behavior on scale { MotionAnimation { motion: party.celebration.cardMotion } }

        LuShadow {
            anchors.fill: parent
            shadow: "float"
            radius: card.radius
            z: -1
        }

        Column {
            id: content
            x: (card.width - width) / 2
            y: 20
            spacing: 0

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: party.celebration.reduceMotion
                width: 44
                height: 44 + 12
                Zib {
                    objectName: "milestoneSmallMascot"
                    size: 44
                    mood: Zib.Awake
                    bob: false
                    land: false
                    sparks: false
                    glow: false
                    flip: 0
                    gaze: Qt.point(0, 0)
                    Accessible.ignored: true
                }
            }

            Row {
                objectName: "milestoneSquares"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 5
                Repeater {
                    model: party.celebration.squaresCount
                    Rectangle {
                        required property int index
                        width: 12
                        height: 12
                        radius: 3.5
                        color: party.celebration.squareLit(index) ? Lu.colors.ember : Lu.colors.dotOff
                        scale: party.celebration.squareScales[index]
                        Behavior on scale { MotionAnimation { motion: party.celebration.squareMotion } }
                    }
                }
            }

            LuText {
                objectName: "milestoneTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 12
                style: Lu.text.title
                text: party.celebration.title
            }

            LuText {
                objectName: "milestoneLine"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, card.inner)
                topPadding: 4
                style: Lu.text.sub
                color: Lu.colors.secondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: party.celebration.line
            }
        }
    }
}
