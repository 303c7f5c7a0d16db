import QtQuick
import QtQuick.Layouts
import Lurra.Design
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
    color: Lu.colors.paper

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ReelSlot {
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Rectangle {
            id: card
            objectName: "signInCard"
            Layout.preferredWidth: 420
            Layout.fillHeight: true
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

                Loader {
                    id: page
                    Layout.fillWidth: true
                    sourceComponent: {
                        switch (root.model.step) {
                        case SignInModel.Email: return emailPage
                        case SignInModel.Code: return codePage
                        case SignInModel.NoAccount: return noAccountPage
                        default: return startPage
                        }
                    }
                    onLoaded: if (!Lu.reduceMotion) entrance.restart()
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
    }

    Component {
        id: startPage
        StartPage {
            model: root.model
            underline: root.underline
            Component.onCompleted: root.underline = true
        }
    }
    Component {
        id: emailPage
        EmailStep { model: root.model }
    }
    Component {
        id: codePage
        CodeStep { model: root.model }
    }
    Component {
        id: noAccountPage
        NoAccountPage { model: root.model }
    }
}
