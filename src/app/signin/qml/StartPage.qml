import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The start page: the headline with its stroke under "later.", the line
// under it, and the three ways in.
ColumnLayout {
    id: root

    required property SignInModel model
    // Draw the headline's stroke (it animates only when this turns true).
    property bool underline: false

    spacing: 18

    Item {
        id: headline
        Layout.fillWidth: true
        implicitHeight: lines.implicitHeight
        Accessible.role: Accessible.Heading
        Accessible.name: root.model.headline

        Column {
            id: lines
            LuText {
                style: Lu.text.display
                text: root.model.headlineLead.split("\n")[0]
                Accessible.ignored: true
            }
            Row {
                LuText {
                    style: Lu.text.display
                    text: root.model.headlineLead.split("\n")[1]
                    Accessible.ignored: true
                }
                LuText {
                    style: Lu.text.display
                    text: root.model.headlineAccent
                    color: Lu.colors.ember
                    Accessible.ignored: true
                }
            }
        }

        // A stroke under the headline's last word, drawn from left to right once.
        Rectangle {
            objectName: "underline"
            width: 92
            height: 4
            radius: 2
            color: Lu.colors.ember
            x: lines.width - width - 18
            y: lines.height - height + 4
            transform: Scale {
                id: stroke
                origin.x: 0
                xScale: root.underline && Lu.reduceMotion ? 1 : 0
            }
            Accessible.ignored: true
            SequentialAnimation {
                running: root.underline && !Lu.reduceMotion
                PauseAnimation { duration: 400 }
                NumberAnimation {
                    target: stroke
                    property: "xScale"
                    to: 1
                    duration: 560
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1.0, 1, 1]
                }
            }
        }
    }

    LuText {
        Layout.fillWidth: true
        style: Lu.text.body
        color: Lu.colors.secondary
        text: root.model.tagline
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        enabled: root.model.startEnabled

        AppleSignInButton {
            Accessible.name: text
            objectName: "appleButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            dark: Lu.dark
            text: root.model.appleButton
            onClicked: root.model.startApple()
        }

        LuButton {
            objectName: "googleButton"
            Layout.fillWidth: true
            kind: "secondary"
            minHeight: 48
            // The face is the mark and the words, drawn below.
            text: ""
            Accessible.name: root.model.googleButton
            onClicked: root.model.startGoogle()

            Row {
                anchors.centerIn: parent
                spacing: 8
                GoogleMark {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                LuText {
                    anchors.verticalCenter: parent.verticalCenter
                    style: Lu.text.subStrong
                    text: root.model.googleButton
                }
            }
        }

        LuButton {
            Accessible.name: text
            Layout.fillWidth: true
            kind: "ghost"
            minHeight: 44
            text: root.model.useEmailButton
            onClicked: root.model.useEmail()
        }
    }

    // While a provider's page is open in the browser: where to go, and a way back.
    RowLayout {
        objectName: "browserWaiting"
        Layout.fillWidth: true
        visible: root.model.browserPending
        spacing: 8
        LuText {
            Layout.fillWidth: true
            style: Lu.text.caption
            color: Lu.colors.secondary
            text: root.model.browserWaiting
        }
        LuButton {
            Accessible.name: text
            kind: "ghost"
            minHeight: 32
            text: root.model.cancelButton
            onClicked: root.model.cancelBrowser()
        }
    }
}
