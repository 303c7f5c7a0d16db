import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The first-run greeting: Zib says hello under a speech bubble.
ColumnLayout {
    id: root

    required property WelcomeModel model

    spacing: 0

    Item { Layout.fillHeight: true }

    Item {
        id: bubble
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 14
        implicitWidth: hello.implicitWidth + 32
        implicitHeight: hello.implicitHeight + 20
        opacity: bubbleRise.shownProgress
        transform: Translate { y: bubbleRise.offset }
        Rise { id: bubbleRise; delay: 0.05; distance: 8 }

        LuShadow {
            anchors.fill: parent
            shadow: "bubble"
            radius: 16
        }
        // The tail: a square turned on its corner, sticking out below the middle.
        Rectangle {
            width: 13
            height: 13
            radius: 2.5
            rotation: 45
            color: Lu.colors.well
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: -5
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Lu.colors.well
        }
        LuText {
            id: hello
            anchors.centerIn: parent
            style: Lu.text.bodyStrong
            text: root.model.helloBubble
        }
    }

    Zib {
        Layout.alignment: Qt.AlignHCenter
        size: 128
        mood: Zib.Awake
        bob: true
        land: true
        sparks: true
        glow: true
        flip: 0
        Accessible.ignored: true
    }

    LuText {
        Layout.topMargin: 26
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        style: Lu.text.display
        text: root.model.helloTitle
        Accessible.role: Accessible.Heading
        Accessible.name: text
        opacity: titleRise.shownProgress
        transform: Translate { y: titleRise.offset }
        Rise { id: titleRise; delay: 0.25 }
    }

    LuText {
        Layout.topMargin: 12
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        style: Lu.text.body
        color: Lu.colors.secondary
        text: root.model.helloText
        wrapMode: Text.Wrap
        opacity: textRise.shownProgress
        transform: Translate { y: textRise.offset }
        Rise { id: textRise; delay: 0.3 }
    }

    Item { Layout.fillHeight: true }
}
