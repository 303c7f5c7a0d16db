// The parts made by loaders and repeaters read this file's ids.
// qmllint disable unqualified
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// What a project without saves shows in place of the grid: the empty
// project's picture, a card that walks through three first steps (a click
// shows the next), a hint and the "Add saves" button.
Column {
    id: steps

    required property ProjectPageModel model

    spacing: 0

    Item { width: 1; height: 36 }
    Rise {
        anchors.horizontalCenter: parent.horizontalCenter
        distance: 10
        width: 220
        height: 165
        IllustrationView {
            width: 220
            height: 165
            scene: "emptyProject"
            Accessible.ignored: true
        }
    }
    Item { width: 1; height: 4 }
    PressScale {
        id: card
        objectName: "stepCard"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(steps.width, 300)
        implicitHeight: face.implicitHeight + 44
        pressedScale: 0.985
        focusRadius: 24
        Accessible.role: Accessible.Button
        Accessible.name: steps.model.stepName
        Accessible.description: "Shows the next step"
        onClicked: steps.model.advanceStep()
        background: Item {
            LuShadow {
                anchors.fill: parent
                shadow: "card"
                radius: 24
            }
            Rectangle {
                anchors.fill: parent
                radius: 24
                color: Lu.colors.card
            }
        }
        Column {
            id: face
            x: 20
            y: 24
            width: card.width - 40
            LuText {
                anchors.horizontalCenter: parent.horizontalCenter
                style: Lu.text.eyebrow
                color: Lu.colors.secondary
                text: "Step " + (steps.model.tip + 1) + " of 3"
            }
            Item { width: 1; height: 8 }
            // The step's text: a new step's text rises 8 points into place
            // while the last one sinks 8 and fades (only fading with reduce
            // motion), on the step curve.
            Item {
                id: slot
                width: face.width
                height: Math.max(50, stepText.implicitHeight)

                readonly property string text: steps.model.stepText
                property int lastTip: -1
                property string lastText
                onTextChanged: {
                    if (lastTip >= 0 && steps.model.tip !== lastTip) {
                        leaving.text = lastText
                        slide.restart()
                    }
                    lastTip = steps.model.tip
                    lastText = text
                }
                Component.onCompleted: {
                    lastTip = steps.model.tip
                    lastText = text
                }

                LuText {
                    id: leaving
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    style: Lu.text.title
                    opacity: 0
                    Accessible.ignored: true
                }
                LuText {
                    id: stepText
                    objectName: "stepText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    style: Lu.text.title
                    text: slot.text
                }
                ParallelAnimation {
                    id: slide
                    readonly property real rise: Lu.reduceMotion ? 0 : 8
                    LuEaseAnimation { target: stepText; property: "opacity"; from: 0; to: 1; length: 250 }
                    LuEaseAnimation { target: stepText; property: "y"; from: slide.rise; to: 0; length: 250 }
                    LuEaseAnimation { target: leaving; property: "opacity"; from: 1; to: 0; length: 250 }
                    LuEaseAnimation { target: leaving; property: "y"; from: 0; to: slide.rise; length: 250 }
                }
            }
            Item { width: 1; height: 16 }
            // The dots: the current step's a wide ink capsule, the others
            // dim; width and colour move on the step curve.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        objectName: "stepDot" + index
                        height: 6
                        radius: 3
                        width: index === steps.model.tip ? 18 : 6
                        color: index === steps.model.tip ? Lu.colors.ink : Lu.colors.dotDim
                        Behavior on width { LuEaseAnimation { length: 250 } }
                        Behavior on color {
                            ColorAnimation {
                                duration: Lu.reduceMotion ? 0 : 250
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: Lu.motion.ease
                            }
                        }
                    }
                }
            }
        }
    }
    Item { width: 1; height: 20 }
    LuText {
        anchors.horizontalCenter: parent.horizontalCenter
        style: Lu.text.caption
        color: Lu.colors.secondary
        text: "Click the card for the next step"
    }
    Item { width: 1; height: 18 }
    LuButton {
        objectName: "emptyAddSaves"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(steps.width, 300)
        minHeight: 48
        kind: "primary"
        text: "Add saves"
        glyph: "plus"
        glyphSize: 13
        glyphWeight: 700
        Accessible.role: Accessible.Button
        Accessible.name: "Add saves"
        onClicked: steps.model.addSaves()
    }
}
