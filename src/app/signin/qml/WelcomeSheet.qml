import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The welcome sheet, 540 by 640: a header with Back, the progress dots and
// Skip; the current step, sliding in from the side it comes from; and the
// step's buttons. Return presses the first of them, Ctrl+[ goes back.
Rectangle {
    id: root

    required property WelcomeModel model

    implicitWidth: 540
    implicitHeight: 640
    color: Lu.colors.paper
    Component.onCompleted: model.markShown()

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: root.model.primary()
    }
    Shortcut {
        sequence: "Ctrl+["
        enabled: root.model.backVisible
        onActivated: root.model.move(-1)
    }

    // The step area reaches the sheet's sides so that nothing a step draws
    // beyond its 32-point margins (the cards' shadows) is cut off; the header,
    // the steps and the footer keep the margins.
    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 18
        anchors.bottomMargin: 24
        spacing: 0

        // Header.
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.preferredHeight: 30

            PressScale {
                objectName: "backButton"
                width: 30
                height: 30
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.backVisible
                pressedScale: 0.9
                text: root.model.backName
                Accessible.name: root.model.backName
                contentItem: Item {
                    Glyph {
                        anchors.centerIn: parent
                        name: "chevron.left"
                        size: 12
                        weight: 600
                        color: Lu.colors.secondary
                    }
                }
                onClicked: root.model.move(-1)
            }

            Row {
                objectName: "progressDots"
                anchors.centerIn: parent
                spacing: 6
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.progressLabel
                Repeater {
                    // One entry a step: whether it is the current one.
                    model: Array.from({length: root.model.stepCount}, (_, i) => i === root.model.currentDot)
                    delegate: Rectangle {
                        required property bool modelData
                        readonly property bool current: modelData
                        width: current ? 18 : 6
                        height: 6
                        radius: 3
                        color: current ? Lu.colors.ember : Lu.colors.dotOff
                        Accessible.ignored: true
                        Behavior on width {
                            LuSpringAnimation { spring: "spring" }
                        }
                    }
                }
            }

            PressScale {
                objectName: "skipButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: contentItem.implicitWidth
                height: 30
                visible: root.model.skipVisible
                pressedScale: 1
                text: root.model.skipButton
                Accessible.name: text
                contentItem: Text {
                    text: root.model.skipButton
                    textFormat: Text.PlainText
                    color: Lu.colors.secondary
                    font.family: Lu.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: root.model.finish()
            }
        }

        // The step, in the sheet's margins; a step sliding in or out is cut
        // off at the sheet's sides, and nothing a step draws beyond its
        // margins (the cards' shadows) is.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            StackView {
                id: steps
                objectName: "stepArea"
                anchors.fill: parent
                anchors.leftMargin: 32
                anchors.rightMargin: 32

                readonly property int slide: root.model.forward ? 1 : -1
                readonly property real travel: width + 32
                readonly property int length: Lu.reduceMotion ? 150 : Lu.motion.spring.duration
                readonly property var curve: Lu.reduceMotion ? [0, 0, 0.58, 1, 1, 1] : Lu.motion.spring.curve

                replaceEnter: Transition {
                    ParallelAnimation {
                        NumberAnimation {
                            property: "x"
                            from: Lu.reduceMotion ? 0 : steps.slide * steps.travel
                            to: 0
                            duration: steps.length
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: steps.curve
                        }
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: steps.length }
                    }
                }
                replaceExit: Transition {
                    ParallelAnimation {
                        NumberAnimation {
                            property: "x"
                            from: 0
                            to: Lu.reduceMotion ? 0 : -steps.slide * steps.travel
                            duration: steps.length
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: steps.curve
                        }
                        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: steps.length }
                    }
                }

                // The view of a step: a new one for each step, so that its
                // entrance plays again.
                function stepView(step) {
                    switch (step) {
                    case WelcomeModel.Hello: return "HelloStep.qml"
                    case WelcomeModel.How: return "WaysToSave.qml"
                    case WelcomeModel.Digest: return "DigestStep.qml"
                    default: return "ReadyStep.qml"
                    }
                }
                Component.onCompleted: push(Qt.resolvedUrl(stepView(root.model.step)), {"model": root.model},
                                            StackView.Immediate)
                Connections {
                    target: root.model
                    function onStepChanged() {
                        steps.replace(Qt.resolvedUrl(steps.stepView(root.model.step)), {"model": root.model})
                    }
                }
            }
        }

        // The step's buttons.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 12
            spacing: 6

            LuButton {
                Accessible.name: text
                objectName: "primaryButton"
                Layout.fillWidth: true
                kind: root.model.primaryKind
                minHeight: root.model.primaryHeight
                text: root.model.primaryButton
                onClicked: root.model.primary()
            }
            LuButton {
                Accessible.name: text
                objectName: "tryItButton"
                Layout.alignment: Qt.AlignHCenter
                visible: root.model.tryItVisible
                kind: "ghost"
                minHeight: 44
                text: root.model.tryItButton
                onClicked: root.model.tryItNow()
            }
        }
    }
}
