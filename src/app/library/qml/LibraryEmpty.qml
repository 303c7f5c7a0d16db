pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Library

// The Library's first-run face: the title, then a dashed card with the
// mascot (pressed, it wakes for good), a headline, how to save, three dots
// for the first three saves, the countdown to the first digest and a sample
// to try; under it the first saves.
ScreenScroll {
    id: root

    required property LibraryModel model

    objectName: "libraryEmpty"
    maxWidth: 880

    ScreenTitle {
        width: root.columnWidth
        title: root.model.title
        subtitle: root.model.firstRunSubtitle
        loading: false
        StreakPill {
            model: root.model
        }
    }
    Item { width: 1; height: 24 }
    Item {
        id: card
        objectName: "welcomeCard"
        width: root.columnWidth
        height: cardColumn.implicitHeight + 28 + 24

        LuDashed {
            anchors.fill: parent
            radius: 24
            color: Lu.colors.dashSoft
        }
        Column {
            id: cardColumn
            x: 20
            y: 28
            width: parent.width - 40
            spacing: 0

            PressScale {
                objectName: "zibButton"
                anchors.horizontalCenter: parent.horizontalCenter
                pressedScale: 0.92
                focusRadius: 36
                implicitWidth: 72
                implicitHeight: 72
                Accessible.role: Accessible.Button
                Accessible.name: root.model.zibName
                onClicked: root.model.wakeZib()
                Zib {
                    anchors.fill: parent
                    size: 72
                    mood: root.model.awake ? Zib.Awake : Zib.Asleep
                    bob: true
                    sparks: root.model.sparks
                    Accessible.ignored: true
                }
            }
            Item { width: 1; height: 16 }
            LuText {
                objectName: "firstRunHeadline"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.title
                text: root.model.headline
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 6 }
            LuText {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 300)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.sub
                color: Lu.colors.secondary
                text: root.model.message
            }
            Item { width: 1; height: 18 }
            Row {
                objectName: "progressDots"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.dotsLabel
                Repeater {
                    model: 3
                    Rectangle {
                        required property int index
                        readonly property bool filled: index < root.model.dotsFilled
                        width: 12
                        height: 12
                        radius: 6
                        scale: filled ? 1 : 0.8
                        color: filled ? Lu.colors.ember : Lu.colors.dotOff
                        Accessible.ignored: true
                    }
                }
            }
            Item { width: 1; height: 6 }
            LuText {
                anchors.horizontalCenter: parent.horizontalCenter
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: root.model.countdown
            }
            Item { width: 1; height: 18; visible: root.model.sampleShown }
            PillButton {
                objectName: "sampleButton"
                visible: root.model.sampleShown
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.model.sampleText
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: root.model.trySample()
            }
        }
    }
    Item { width: 1; height: 20; visible: root.model.recentShown }
    Masonry {
        visible: root.model.recentShown
        width: root.columnWidth
        model: root.model.recent
        viewport: root
    }
}
