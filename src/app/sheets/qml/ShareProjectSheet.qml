pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The share sheet of one project, 500 wide. The owner sees an invitation,
// "Share invite link" (a menu: copy the link, or send it by e-mail), the
// link's expiry with "Turn off", and the people with "Remove"; a member sees
// who shares the project, the people and "Leave …". Escape closes it.
//
//   ShareProjectSheet { model: home.newShare(sheet) }
SheetFrame {
    id: sheet

    required property ShareProjectModel model

    objectName: "shareSheet"
    frameWidth: 500
    cancelButton: closeButton
    Component.onCompleted: sheet.model.open()

    Column {
        width: sheet.contentWidth
        spacing: 0

        Item {
            width: parent.width
            height: closeButton.height

            CircleButton {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                size: 32
                glyph: "xmark"
                glyphSize: 11
                glyphWeight: 700
                accessibilityText: "Close"
                Accessible.name: "Close"
                onClicked: sheet.model.close()
            }
        }

        // The people, overlapping, with an empty seat while there is room.
        Item {
            id: avatarRow

            property bool gathered

            width: parent.width
            height: 56 + 8
            Accessible.ignored: true
            Component.onCompleted: gathered = true

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                spacing: -14

                Repeater {
                    model: sheet.model.avatars

                    Avatar {
                        id: disc

                        required property var modelData
                        required property int index

                        z: 10 - index
                        size: 56
                        person: ({ id: modelData.id, name: modelData.name })
                        me: modelData.me
                        ring: Lu.colors.paper
                        scale: avatarRow.gathered || Lu.reduceMotion ? 1 : 0.3
                        Behavior on scale {
                            SequentialAnimation {
                                PauseAnimation { duration: Lu.reduceMotion ? 0 : (disc.index * 0.07 + 0.06) * 1000 }
                                LuSpringAnimation { spring: "springBouncy" }
                            }
                        }
                    }
                }
                Item {
                    width: seat.visible ? 22 + 14 : 0
                    height: 56
                    visible: seat.visible
                }
                Rectangle {
                    id: seat
                    objectName: "emptySeat"
                    width: 56
                    height: 56
                    radius: 28
                    visible: sheet.model.seatShown
                    color: Lu.colors.paper
                    scale: avatarRow.gathered || Lu.reduceMotion ? 1 : 0.3
                    Behavior on scale {
                        SequentialAnimation {
                            PauseAnimation {
                                duration: Lu.reduceMotion ? 0 : (sheet.model.memberCount * 0.07 + 0.06) * 1000
                            }
                            LuSpringAnimation { spring: "springBouncy" }
                        }
                    }

                    LuDashed {
                        anchors.fill: parent
                        radius: 28
                        color: Lu.colors.dash
                    }
                    Glyph {
                        anchors.centerIn: parent
                        name: "plus"
                        size: 18
                        weight: 600
                        color: Lu.colors.secondary
                    }
                }
            }
        }

        // The owner's face.
        Column {
            width: parent.width
            visible: sheet.model.isOwner
            spacing: 0

            Item { width: 1; height: 18 }
            SkeletonText {
                visible: !sheet.model.projectShown
                textStyle: "title"
                width: 250
                lineWidth: 250
            }
            SheetTitle {
                visible: sheet.model.projectShown
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: sheet.model.heading
            }
            Item { width: 1; height: 8 }
            LuText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.sub
                color: Lu.colors.secondary
                text: "Anyone with the link can join. They see everything in this project and add their own saves. Nothing else in your Lurra."
            }
            Item { width: 1; height: 20 }
            LuButton {
                id: shareButton
                objectName: "shareButton"
                width: parent.width
                minHeight: 52
                kind: "primary"
                enabled: sheet.model.shareState === "share"
                // The glyph and text of a usable link are drawn below.
                text: sheet.model.shareState === "full" ? "This project is full"
                      : sheet.model.shareState === "share" || sheet.model.loadingLink ? "" : "Share invite link"
                Accessible.name: sheet.model.shareState === "full" ? "This project is full" : "Share invite link"
                onClicked: shareMenu.popup(shareButton, 0, shareButton.height + 4)

                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    visible: sheet.model.shareState === "share"
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "square.and.arrow.up"
                        size: 15
                        weight: 600
                        color: Lu.colors.onInk
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Share invite link"
                        style: Lu.text.subStrong
                        color: Lu.colors.onInk
                    }
                }
                ProgressArc {
                    id: spinner
                    objectName: "linkSpinner"
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: sheet.model.loadingLink && sheet.model.shareState === "waiting"
                    shown: 0.7
                    arcColor: Lu.colors.onInk
                    trackColor: "transparent"
                    Accessible.ignored: true
                    RotationAnimation on rotation {
                        running: spinner.visible && !Lu.reduceMotion
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                    }
                }

                LuMenu {
                    id: shareMenu
                    objectName: "shareMenu"

                    LuMenuItem {
                        objectName: "copyLink"
                        text: "Copy link"
                        onTriggered: sheet.model.copyLink()
                    }
                    LuMenuItem {
                        objectName: "emailLink"
                        text: "Send by e-mail…"
                        onTriggered: sheet.model.emailLink()
                    }
                }
            }
            Item {
                width: parent.width
                height: 12 + 24
                visible: sheet.model.linkLineShown

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    height: 24

                    LuText {
                        objectName: "linkLine"
                        anchors.verticalCenter: parent.verticalCenter
                        text: sheet.model.linkLineText
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    PressScale {
                        objectName: "turnOffButton"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: turnOffText.implicitWidth
                        implicitHeight: 24
                        Accessible.name: "Turn off the invite link"
                        onClicked: sheet.model.turnOff()

                        LuText {
                            id: turnOffText
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Turn off"
                            style: Lu.text.captionStrong
                            color: Lu.colors.emberDark
                        }
                    }
                }
            }
            PressScale {
                objectName: "retryLink"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: sheet.model.failureShown
                implicitWidth: failureText.implicitWidth
                implicitHeight: failureText.implicitHeight + 12
                Accessible.name: failureText.text
                onClicked: sheet.model.retry()

                LuText {
                    id: failureText
                    y: 12
                    text: "Couldn’t get a link. Click to try again."
                    style: Lu.text.caption
                    color: Lu.colors.emberDark
                }
            }
            Item { width: 1; height: 26 }
            PeopleList {
                width: parent.width
                model: sheet.model
            }
        }

        // A member's face.
        Column {
            width: parent.width
            visible: !sheet.model.isOwner
            spacing: 0

            Item { width: 1; height: 18 }
            SheetTitle {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: sheet.model.projectName
            }
            Item { width: 1; height: 8 }
            LuText {
                x: 8
                width: parent.width - 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                style: Lu.text.sub
                color: Lu.colors.secondary
                text: sheet.model.memberText
            }
            Item { width: 1; height: 26 }
            PeopleList {
                width: parent.width
                model: sheet.model
            }
            Item { width: 1; height: 14 }
            LuButton {
                objectName: "leaveButton"
                width: parent.width
                minHeight: 44
                kind: "ghost"
                text: sheet.model.leaveLabel
                Accessible.name: text
                onClicked: sheet.model.leave()
            }
        }
    }
}
