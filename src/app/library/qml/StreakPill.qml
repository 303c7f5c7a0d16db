import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Library

// The week streak in the title block: an ember badge with a pulsing dot and
// "N wk streak" on a card capsule; it opens the profile. Absent without a streak.
PressScale {
    id: root

    required property LibraryModel model

    objectName: "streakPill"
    visible: model.streakShown
    pressedScale: 0.95
    implicitWidth: row.implicitWidth + 10 + 14
    implicitHeight: 42
    focusRadius: height / 2
    Accessible.role: Accessible.Button
    Accessible.name: model.streakName
    onClicked: model.openProfile()

    background: Item {
        LuShadow {
            anchors.fill: parent
            shadow: "soft"
            radius: height / 2
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Lu.colors.card
        }
    }
    Item {
        anchors.fill: parent
        Row {
            id: row
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                width: 20
                height: 20
                radius: 10
                color: Lu.colors.ember
                Pulse {
                    anchors.centerIn: parent
                    size: 6
                    color: Lu.colors.onInk
                }
            }
            LuText {
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.captionStrong
                text: root.model.streakText
            }
        }
    }
}
