import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.Reel
import Lurra.SignIn

// The screen shown while nobody is signed in: the demo reel on the left, the
// sign-in card on the right, on the page colour under the whole window.
Rectangle {
    id: root

    required property SignInModel model
    // The headline's stroke draws itself once, the first time the start page shows.
    property bool underline: false

    implicitWidth: 1240
    implicitHeight: 800
    // The reel and the card need at least this much of the window.
    Layout.minimumWidth: 880
    Layout.minimumHeight: 580
    color: Lu.colors.paper
    // The card's shadow stays on this screen, off the bar above it.
    clip: true

    // The card comes first among the children, so Tab reaches its fields
    // before the reel's chapter buttons; on screen the reel is on the left.
    Item {
        anchors.fill: parent

        Rectangle {
            id: card
            objectName: "signInCard"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 420
            z: 1
            color: Lu.colors.card

            LuShadow {
                anchors.fill: parent
                shadow: "lift"
                z: -1
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 36
                spacing: 18

                Item { Layout.fillHeight: true }

                Zib {
                    size: 64
                    mood: Zib.Awake
                    bob: true
                    land: true
                    sparks: false
                    glow: false
                    flip: 0
                    Accessible.ignored: true
                }

                // The page of the current step; each fades in as it comes.
                Item {
                    id: page
                    Layout.fillWidth: true
                    implicitHeight: (start.visible ? start : email.visible ? email : code.visible ? code : noAccount)
                                    .implicitHeight

                    StartPage {
                        id: start
                        width: parent.width
                        visible: root.model.step === SignInModel.Start
                        model: root.model
                        underline: root.underline
                    }
                    EmailStep {
                        id: email
                        width: parent.width
                        visible: root.model.step === SignInModel.Email
                        model: root.model
                    }
                    CodeStep {
                        id: code
                        width: parent.width
                        visible: root.model.step === SignInModel.Code
                        model: root.model
                    }
                    NoAccountPage {
                        id: noAccount
                        width: parent.width
                        visible: root.model.step === SignInModel.NoAccount
                        model: root.model
                    }

                    Connections {
                        target: root.model
                        function onStepChanged() {
                            if (!Lu.reduceMotion)
                                entrance.restart()
                        }
                    }
                    NumberAnimation {
                        id: entrance
                        target: page
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: Lu.motion.springSoft.duration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: Lu.motion.springSoft.curve
                    }
                }

                LuText {
                    objectName: "messageLine"
                    Layout.fillWidth: true
                    visible: root.model.message !== ""
                    text: root.model.message
                    style: Lu.text.caption
                    color: Lu.colors.emberDark
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }

                Item { Layout.fillHeight: true }

                TermsLine {
                    Layout.fillWidth: true
                    model: root.model
                }
            }
        }

        // The looping film of the application at work, in all the width the
        // card leaves.
        DesktopReel {
            objectName: "desktopReel"
            anchors.left: parent.left
            anchors.right: card.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
        }
    }

    // The headline's stroke draws itself the first time the start page shows.
    Component.onCompleted: if (model.step === SignInModel.Start) underline = true
    Connections {
        target: root.model
        function onStepChanged() {
            if (root.model.step === SignInModel.Start)
                root.underline = true
        }
    }
}
