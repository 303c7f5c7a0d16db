pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.SignIn

// The last step: Zib, the title, what is done and what is left; a burst of
// confetti while it comes on screen.
Item {
    id: root

    required property WelcomeModel model

    Component.onCompleted: model.readyShown()
    Component.onDestruction: model.readyHidden()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillHeight: true }

        Zib {
            Layout.alignment: Qt.AlignHCenter
            size: 104
            mood: Zib.Awake
            bob: true
            land: true
            sparks: true
            glow: true
            flip: 0
            Accessible.ignored: true
        }

        LuText {
            Layout.topMargin: 22
            Layout.alignment: Qt.AlignHCenter
            style: Lu.text.display
            text: root.model.readyTitle
            Accessible.role: Accessible.Heading
            Accessible.name: text
            opacity: titleRise.shownProgress
            transform: Translate { y: titleRise.offset }
            Rise { id: titleRise; delay: 0.15 }
        }

        Rectangle {
            objectName: "checklistCard"
            Layout.topMargin: 22
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            radius: 20
            color: Lu.colors.card
            opacity: cardRise.shownProgress
            transform: Translate { y: cardRise.offset }
            Rise { id: cardRise; delay: 0.22 }

            LuShadow {
                anchors.fill: parent
                shadow: "card"
                radius: 20
                z: -1
            }

            // Positioned rather than laid out: each row is as tall as its label
            // wraps at the card's width.
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: root.model.checklist
                    delegate: Column {
                        id: row
                        required property var modelData
                        required property int index
                        width: rows.width
                        RowDivider {
                            width: parent.width
                            visible: row.index > 0
                        }
                        Item {
                            width: parent.width
                            height: Math.max(22, label.height) + 26
                            Accessible.role: Accessible.StaticText
                            Accessible.name: row.modelData.label
                            Accessible.description: row.modelData.done ? "Done" : ""

                            CheckDisc {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.modelData.done
                                size: 22
                                fill: Lu.colors.ember
                            }
                            Rectangle {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !row.modelData.done
                                width: 22
                                height: 22
                                radius: 11
                                color: "transparent"
                                border.width: 1.5
                                border.color: Lu.colors.ember
                                Accessible.ignored: true
                            }
                            LuText {
                                id: label
                                x: 16 + 22 + 12
                                width: parent.width - x - 16
                                anchors.verticalCenter: parent.verticalCenter
                                style: row.modelData.done ? Lu.text.sub : Lu.text.subStrong
                                text: row.modelData.label
                                wrapMode: Text.Wrap
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }
    }

    // A burst of confetti at half the width and 0.32 of the height while the
    // model holds it (none with reduce motion); each showing is a new burst.
    Repeater {
        model: root.model.confetti && !Lu.reduceMotion ? 1 : 0
        Confetti {
            objectName: "welcomeConfetti"
            width: root.width
            height: root.height
            origin: Qt.point(width * 0.5, height * 0.32)
            count: 56
            power: 1.05
            Accessible.ignored: true
        }
    }
}
