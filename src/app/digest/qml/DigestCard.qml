import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Digest

// One pick: its picture with the intent chip (opening the picture or the
// link), the title, the reason it was picked, and the question; once it is
// answered the picture folds away and a line with the result and Undo takes
// the buttons' place. The menu opens the pick or its details.
Item {
    id: root

    required property DigestCardModel card
    readonly property bool answered: card.answer !== "open"

    objectName: "digestCard"
    implicitHeight: stack.implicitHeight
    // One group per pick, named by its title: its buttons are told apart.
    Accessible.role: Accessible.Grouping
    Accessible.name: card.title

    function openMenu(x, y) {
        menu.popup(root, x, y)
    }

    // The keys follow the answer: from the button pressed with them to
    // Undo, from Undo back to the first answer, once the card shows it.
    property int keysTo: Qt.NoFocusReason
    function keysFollow(button) {
        root.keysTo = !button.activeFocus ? Qt.NoFocusReason
                    : button.visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason
    }
    onAnsweredChanged: {
        if (root.keysTo === Qt.NoFocusReason)
            return
        const reason = root.keysTo
        root.keysTo = Qt.NoFocusReason
        // Once the rows have followed the answer (shown and enabled).
        Qt.callLater(root.keysOn, root.answered ? undo : yesButton, reason)
    }
    function keysOn(button, reason: int) {
        button.forceActiveFocus(reason)
    }

    LuShadow {
        anchors.fill: parent
        shadow: "card"
        radius: 20
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Lu.colors.card
    }

    Column {
        id: stack
        width: root.width
        spacing: 0

        // The picture: its bottom corners are cut off by the clip, so only
        // the card's top corners are round.
        Item {
            id: media
            objectName: "cardPicture"
            width: parent.width
            height: root.answered ? 0 : 150
            opacity: root.answered ? 0 : 1
            visible: height > 0
            clip: true

            Behavior on height { LuEaseAnimation { length: 320 } }
            Behavior on opacity { LuEaseAnimation { length: 320 } }

            PressScale {
                id: pictureButton
                objectName: "pictureButton"
                width: parent.width
                height: 150
                pressedScale: 1
                Accessible.role: Accessible.Button
                Accessible.name: root.card.sourceLabel
                Accessible.description: root.card.title
                onClicked: root.card.open()
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        root.openMenu(0, 0)
                        event.accepted = true
                    }
                }

                ToneImage {
                    width: parent.width
                    height: 150 + 20
                    tone: root.card.tone
                    url: root.card.pictureUrl
                    label: root.card.label
                    radius: 20
                    topAligned: root.card.topAligned
                    maxPixel: 900
                }
                Rectangle {
                    objectName: "intentChip"
                    x: 12
                    y: 12
                    height: 24
                    width: chipText.implicitWidth + 18
                    radius: 12
                    color: Lu.colors.badge
                    LuText {
                        id: chipText
                        x: 9
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.micro
                        color: Lu.colors.badgeFg
                        text: root.card.intentChip
                    }
                }
                PlayBadge {
                    visible: root.card.video
                    size: 26
                    x: parent.width - width - 12
                    y: parent.height - height - 12
                }
            }
        }

        Item {
            width: parent.width
            height: body.implicitHeight + 14 + 16

            Column {
                id: body
                x: 16
                y: 14
                width: parent.width - 32
                spacing: 0

                Item {
                    width: parent.width
                    height: titleText.implicitHeight
                    LuText {
                        id: titleText
                        objectName: "cardTitle"
                        width: parent.width - (ago.visible ? ago.implicitWidth + 12 : 0)
                        style: Lu.text.h2
                        wrapMode: Text.Wrap
                        text: root.card.title
                    }
                    LuText {
                        id: ago
                        anchors.right: parent.right
                        anchors.baseline: titleText.baseline
                        visible: text !== ""
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: root.card.savedAgo
                    }
                }
                Item { width: 1; height: 4; visible: root.card.reason !== "" }
                LuText {
                    objectName: "cardReason"
                    visible: root.card.reason !== ""
                    width: parent.width
                    wrapMode: Text.Wrap
                    style: Lu.text.captionStrong
                    color: Lu.colors.emberDark
                    text: root.card.reason
                }
                Item { width: 1; height: 14 }
                Item {
                    width: parent.width
                    height: 44

                    Row {
                        id: question
                        objectName: "answerRow"
                        anchors.fill: parent
                        spacing: 8
                        // Shown (and reachable by the keys) from the moment it is the current row.
                        visible: !root.answered || opacity > 0
                        opacity: root.answered ? 0 : 1
                        enabled: !root.answered
                        Behavior on opacity { LuEaseAnimation { length: 200 } }

                        ActionButton {
                            id: yesButton
                            objectName: "yesButton"
                            width: (parent.width - 8) / 2
                            height: 44
                            filled: true
                            text: root.card.yesLabel
                            onClicked: {
                                root.keysFollow(yesButton)
                                const at = root.mapToItem(null, 0, 0)
                                root.card.answerYes(at.x, at.y, root.width, root.height)
                            }
                        }
                        ActionButton {
                            id: noButton
                            objectName: "noButton"
                            width: (parent.width - 8) / 2
                            height: 44
                            text: root.card.notInterestedText
                            onClicked: {
                                root.keysFollow(noButton)
                                root.card.notInterested()
                            }
                        }
                    }

                    Item {
                        id: result
                        objectName: "answeredRow"
                        x: 4
                        width: parent.width - 8
                        height: 44
                        visible: root.answered || opacity > 0
                        opacity: root.answered ? 1 : 0
                        enabled: root.answered
                        transform: Translate {
                            y: root.answered ? 0 : 12
                            Behavior on y { LuEaseAnimation { length: 320 } }
                        }
                        Behavior on opacity { LuEaseAnimation { length: 320 } }

                        CheckDisc {
                            id: disc
                            anchors.verticalCenter: parent.verticalCenter
                            size: 24
                            fill: root.card.answer === "yes" ? Lu.colors.ember : Lu.colors.secondary
                        }
                        LuText {
                            objectName: "answeredText"
                            anchors.verticalCenter: parent.verticalCenter
                            x: disc.width + 10
                            width: undo.x - x - 10
                            elide: Text.ElideRight
                            style: Lu.text.subStrong
                            color: root.card.answer === "yes" ? Lu.colors.emberDark : Lu.colors.secondary
                            text: root.card.answeredText
                        }
                        PressScale {
                            id: undo
                            objectName: "undoButton"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: undoText.implicitWidth + 8
                            implicitHeight: 32
                            pressedScale: 1
                            focusRadius: 8
                            Accessible.role: Accessible.Button
                            Accessible.name: root.card.undoText
                            onClicked: {
                                root.keysFollow(undo)
                                root.card.undo()
                            }
                            LuText {
                                id: undoText
                                anchors.centerIn: parent
                                style: Lu.text.captionStrong
                                color: Lu.colors.secondary
                                text: root.card.undoText
                            }
                        }
                    }
                }
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => root.openMenu(point.position.x, point.position.y)
    }
    DigestCardMenu {
        id: menu
        card: root.card
    }
}
