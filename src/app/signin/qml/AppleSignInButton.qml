import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// "Continue with Apple": the Apple mark and the words, white on black, or
// black on white for a dark appearance; 280 by 48 unless the host sizes it.
// Its corners are the host's: radius 16 with a hairline inside.
PressScale {
    id: control

    property bool dark: false

    pressedScale: 0.98
    implicitWidth: 280
    implicitHeight: 48
    opacity: enabled ? 1 : 0.4

    background: Rectangle {
        radius: 16
        color: control.dark ? "white" : "black"
        border.width: 1
        border.color: Lu.colors.line
    }

    // The face, over the background (a child rather than the deferred
    // contentItem, so that the button can measure it).
    Item {
        anchors.fill: parent
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7
            AppleMark {
                width: 17
                height: 17
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: -1
                color: control.dark ? "black" : "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                color: control.dark ? "black" : "white"
                font.family: Lu.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }
    }
}
