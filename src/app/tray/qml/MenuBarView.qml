pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Tray

// The popover's content, 320 wide and as tall as it needs: the greeting with
// the waiting count, the capture button and the latest saves (or the
// invitation to sign in), a divider, and the footer.
FocusScope {
    id: root

    required property MenuBarModel model

    width: 320
    implicitHeight: stack.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        color: Lu.colors.paper
    }

    Column {
        id: stack
        x: 16
        y: 16
        width: root.width - 32
        spacing: 14

        // Header
        Item {
            width: parent.width
            height: 28

            Zib {
                id: zib
                anchors.verticalCenter: parent.verticalCenter
                size: 28
                mood: Zib.Awake
                bob: true
                land: false
                sparks: false
                glow: false
                flip: 0
                Accessible.ignored: true
            }
            LuText {
                anchors.left: zib.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.h2
                text: "Lurra"
            }
            Rectangle {
                objectName: "waitingBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.waitingText !== ""
                width: waitingLabel.implicitWidth + 16
                height: 22
                radius: 11
                color: Lu.colors.tint
                Accessible.role: Accessible.StaticText
                Accessible.name: root.model.waitingText
                LuText {
                    id: waitingLabel
                    anchors.centerIn: parent
                    style: Lu.text.micro
                    color: Lu.colors.emberDark
                    text: root.model.waitingText
                    Accessible.ignored: true
                }
            }
        }

        // Signed in: the capture button, then the latest saves.
        Column {
            width: parent.width
            spacing: 14
            visible: root.model.body !== "signedOut"

            PressScale {
                id: captureButton
                objectName: "captureButton"
                width: parent.width
                height: 44
                pressedScale: 0.98
                focusRadius: 16
                focus: true
                Accessible.role: Accessible.Button
                Accessible.name: "Save a link or a picture"
                Accessible.description: root.model.shortcutText
                onClicked: root.model.capture()
                Keys.onReturnPressed: root.model.capture()
                Keys.onEnterPressed: root.model.capture()

                background: Rectangle {
                    radius: 16
                    color: Lu.colors.card
                    border.width: 1
                    border.color: Lu.colors.line
                }
                Item {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16

                    Item {
                        id: plus
                        anchors.verticalCenter: parent.verticalCenter
                        width: 13
                        height: 13
                        Rectangle {
                            anchors.centerIn: parent
                            width: 13
                            height: 2
                            radius: 1
                            color: Lu.colors.ink
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 2
                            height: 13
                            radius: 1
                            color: Lu.colors.ink
                        }
                    }
                    LuText {
                        anchors.left: plus.right
                        anchors.leftMargin: 8
                        anchors.right: captureShortcut.visible ? captureShortcut.left : parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.subStrong
                        elide: Text.ElideRight
                        text: "Save a link or a picture"
                    }
                    // The key as the window's save button shows it: written
                    // out ("Ctrl+Alt+K") it needs the smaller type to fit.
                    LuText {
                        id: captureShortcut
                        objectName: "captureShortcut"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text !== ""
                        style: Lu.text.micro
                        color: Lu.colors.secondary
                        text: root.model.shortcutText
                    }
                }
            }

            Column {
                objectName: "loadingList"
                width: parent.width
                spacing: 6
                visible: root.model.body === "loading"
                Accessible.role: Accessible.StaticText
                Accessible.name: "Loading your latest saves"

                Eyebrow {
                    text: "Lately"
                    Accessible.ignored: true
                }
                Repeater {
                    model: root.model.skeletonWidths
                    RecentRowSkeleton {
                        required property real modelData
                        width: parent.width
                        titleWidth: modelData
                    }
                }
            }

            LuText {
                objectName: "emptyText"
                width: parent.width
                visible: root.model.body === "empty"
                style: Lu.text.caption
                color: Lu.colors.secondary
                wrapMode: Text.Wrap
                text: root.model.emptyText
            }

            Column {
                objectName: "recentList"
                width: parent.width
                spacing: 6
                visible: root.model.body === "recent"

                Eyebrow {
                    text: "Lately"
                }
                Repeater {
                    model: root.model.body === "recent" ? root.model.recent : []
                    RecentRow {
                        required property var modelData
                        width: parent.width
                        row: modelData
                        onOpened: root.model.open(modelData.id)
                    }
                }
            }
        }

        // Signed out: the invitation.
        Column {
            width: parent.width
            spacing: 14
            visible: root.model.body === "signedOut"

            LuText {
                width: parent.width
                style: Lu.text.sub
                color: Lu.colors.secondary
                wrapMode: Text.Wrap
                text: "Sign in to save from your computer. Everything shows up on your phone too."
            }
            LuButton {
                objectName: "signInButton"
                width: parent.width
                kind: "primary"
                minHeight: 44
                text: "Sign in to Lurra"
                focus: root.model.body === "signedOut"
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: root.model.openMain()
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Lu.colors.lineSoft
        }

        // Footer
        Item {
            width: parent.width
            height: openButton.implicitHeight

            FooterButton {
                id: openButton
                anchors.left: parent.left
                text: "Open Lurra"
                onClicked: root.model.openMain()
            }
            Row {
                anchors.right: parent.right
                spacing: 16
                FooterButton {
                    text: "Settings…"
                    onClicked: root.model.openSettings()
                }
                FooterButton {
                    text: "Quit"
                    onClicked: root.model.quit()
                }
            }
        }
    }
}
