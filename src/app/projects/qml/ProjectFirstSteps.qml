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
            LuText {
                id: stepText
                objectName: "stepText"
                width: face.width
                height: Math.max(50, implicitHeight)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.title
                text: steps.model.stepText
            }
            Item { width: 1; height: 16 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        height: 6
                        radius: 3
                        width: index === steps.model.tip ? 18 : 6
                        color: index === steps.model.tip ? Lu.colors.ink : Lu.colors.dotOff
                        Behavior on width {
                            enabled: !Lu.reduceMotion
                            NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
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
        Accessible.role: Accessible.Button
        Accessible.name: "Add saves"
        onClicked: steps.model.addSaves()
    }
}
