import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// What the weekly digest is: Zib's line, a sample digest card at the
// person's digest hour, and when the digest comes.
ColumnLayout {
    id: root

    required property WelcomeModel model

    spacing: 0

    ZibBubble {
        Layout.topMargin: 18
        Layout.fillWidth: true
        text: root.model.digestBubble
        size: 52
    }

    Rectangle {
        objectName: "digestCard"
        Layout.topMargin: 24
        Layout.fillWidth: true
        implicitHeight: sample.implicitHeight + 28
        radius: 24
        color: Lu.colors.card
        border.width: 1
        border.color: Lu.colors.lineFaint
        opacity: cardRise.shownProgress
        transform: Translate { y: cardRise.offset }
        Accessible.role: Accessible.StaticText
        Accessible.name: root.model.digestCardName
        Rise { id: cardRise; delay: 0.12 }

        LuShadow {
            anchors.fill: parent
            shadow: "float"
            radius: 24
            z: -1
        }

        RowLayout {
            id: sample
            anchors.fill: parent
            anchors.margins: 14
            spacing: 12

            Zib {
                Layout.alignment: Qt.AlignTop
                size: 40
                mood: Zib.Awake
                bob: false
                land: false
                sparks: false
                glow: false
                flip: 0
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    Layout.fillWidth: true
                    LuText {
                        Layout.fillWidth: true
                        style: Lu.text.captionStrong
                        text: root.model.digestCardTitle
                        Accessible.ignored: true
                    }
                    LuText {
                        objectName: "digestHour"
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: root.model.digestHour
                        Accessible.ignored: true
                    }
                }
                LuText {
                    Layout.fillWidth: true
                    style: Lu.text.caption
                    opacity: 0.85
                    text: root.model.digestCardText
                    wrapMode: Text.Wrap
                    Accessible.ignored: true
                }
            }
        }
    }

    LuText {
        Layout.topMargin: 20
        Layout.fillWidth: true
        style: Lu.text.sub
        color: Lu.colors.secondary
        text: root.model.digestSentence
        wrapMode: Text.Wrap
        opacity: sentenceRise.shownProgress
        transform: Translate { y: sentenceRise.offset }
        Rise { id: sentenceRise; delay: 0.2 }
    }

    Item { Layout.fillHeight: true }
}
