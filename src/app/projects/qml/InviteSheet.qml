import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Sheets
import Lurra.Projects

// The invite sheet: the project an invite link leads to, and joining it.
// Loading shows a placeholder of the sheet; ready shows the project (mosaic
// with its people and Zib, eyebrow, name, meta line, message) and the
// buttons its status allows; failed shows why, with "Close" for an invite
// that is gone and "Try again" otherwise.
//
//   InviteSheet { model: home.newInvite(sheet) }
SheetFrame {
    id: sheet

    required property InviteModel model

    readonly property bool ready: model.phase === "ready"
    readonly property bool failed: model.phase === "failed"

    objectName: "inviteSheet"
    frameWidth: 440
    defaultButton: ready ? (model.actions === "open" ? openButton : model.actions === "close" ? closeButton : joinButton)
                         : failed ? (model.gone ? goneButton : retryButton) : null
    cancelButton: ready ? (model.actions === "join" ? notNowButton : null) : failed ? null : loadingNotNow

    Column {
        width: sheet.contentWidth
        topPadding: 8

        // ---- Loading ----
        Column {
            visible: !sheet.ready && !sheet.failed
            width: parent.width

            Column {
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: "Loading the invite"

                Item { width: 1; height: 20 }
                Mosaic {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 124
                    tones: ["sage", "sage", "sage"]
                    ghost: true
                    shimmer: true
                }
                Item { width: 1; height: 26 }
                SkeletonText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 130
                    textStyle: "eyebrow"
                }
                Item { width: 1; height: 6 }
                SkeletonText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 230
                    textStyle: "display"
                }
                Item { width: 1; height: 6 }
                SkeletonText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 150
                    textStyle: "caption"
                }
                Item { width: 1; height: 12 }
                SkeletonText {
                    x: 12
                    width: parent.width - 24
                    textStyle: "sub"
                    lines: 3
                    lastWidth: 190
                    alignment: Qt.AlignHCenter
                }
            }
            Item { width: 1; height: 26 }
            Column {
                width: parent.width
                spacing: 6
                Skeleton {
                    width: parent.width
                    height: 52
                    radius: 16
                }
                LuButton {
                    id: loadingNotNow
                    objectName: "inviteLoadingNotNow"
                    width: parent.width
                    kind: "ghost"
                    minHeight: 44
                    text: "Not now"
                    onClicked: sheet.model.close()
                }
            }
        }

        // ---- Ready ----
        Column {
            visible: sheet.ready
            width: parent.width

            Item { width: 1; height: 20 }
            Item {
                id: art
                objectName: "inviteHeader"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 124
                height: 124
                Accessible.role: Accessible.Graphic
                Accessible.name: sheet.model.headerLabel

                Mosaic {
                    size: 124
                    tones: sheet.model.tones
                }
                Rise {
                    x: -22
                    y: art.height - height + 14
                    delay: 0.25
                    distance: 6
                    AvatarStack {
                        people: sheet.model.members
                        meId: sheet.model.userId
                        size: 34
                        max: 3
                        ring: Lu.colors.paper
                    }
                }
                Rise {
                    x: art.width - 40 + 24
                    y: -18
                    delay: 0.38
                    distance: 8
                    Zib {
                        width: 40
                        height: 40
                        size: 40
                        mood: Zib.Awake
                        bob: true
                        Accessible.ignored: true
                    }
                }
            }
            Item { width: 1; height: 26 }
            Rise {
                anchors.horizontalCenter: parent.horizontalCenter
                delay: 0.12
                LuText {
                    objectName: "inviteEyebrow"
                    style: Lu.text.eyebrow
                    color: Lu.colors.emberDark
                    text: sheet.model.eyebrow
                }
            }
            Item { width: 1; height: 6 }
            Rise {
                width: parent.width
                delay: 0.14
                LuText {
                    objectName: "inviteName"
                    width: parent.width
                    style: Lu.text.display
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: sheet.model.name
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Item { width: 1; height: 6 }
            Rise {
                anchors.horizontalCenter: parent.horizontalCenter
                delay: 0.16
                LuText {
                    objectName: "inviteMeta"
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    text: sheet.model.meta
                }
            }
            Item { width: 1; height: 12 }
            Rise {
                x: 12
                width: parent.width - 24
                delay: 0.18
                LuText {
                    objectName: "inviteMessage"
                    width: parent.width
                    style: Lu.text.sub
                    color: Lu.colors.secondary
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: sheet.model.message
                }
            }
            Item { width: 1; height: 26 }
            Rise {
                width: parent.width
                delay: 0.22
                Column {
                    width: parent.width
                    spacing: 6
                    LuButton {
                        id: openButton
                        objectName: "inviteOpen"
                        visible: sheet.model.actions === "open"
                        width: parent.width
                        minHeight: 52
                        text: "Open project"
                        onClicked: sheet.model.openProject()
                    }
                    LuButton {
                        id: closeButton
                        objectName: "inviteClose"
                        visible: sheet.model.actions === "close"
                        width: parent.width
                        kind: "secondary"
                        minHeight: 52
                        text: "Close"
                        onClicked: sheet.model.close()
                    }
                    LuButton {
                        id: joinButton
                        objectName: "inviteJoin"
                        readonly property string label: "Join " + sheet.model.name
                        visible: sheet.model.actions === "join"
                        width: parent.width
                        kind: "ember"
                        minHeight: 52
                        enabled: !sheet.model.joining
                        // The text gives way to the spinner; the size stays.
                        text: sheet.model.joining ? "" : label
                        Accessible.name: sheet.model.joining ? "Joining " + sheet.model.name : label
                        onClicked: sheet.model.join()

                        ProgressArc {
                            objectName: "inviteSpinner"
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            visible: sheet.model.joining
                            shown: 0.7
                            arcColor: Lu.colors[joinButton.colors.foreground]
                            trackColor: "transparent"
                            Accessible.ignored: true
                            RotationAnimation on rotation {
                                running: sheet.model.joining && !Lu.reduceMotion
                                from: 0
                                to: 360
                                duration: 900
                                loops: Animation.Infinite
                            }
                        }
                    }
                    LuButton {
                        id: notNowButton
                        objectName: "inviteNotNow"
                        visible: sheet.model.actions === "join"
                        width: parent.width
                        kind: "ghost"
                        minHeight: 44
                        text: "Not now"
                        onClicked: sheet.model.close()
                    }
                }
            }
        }

        // ---- Failed ----
        Column {
            visible: sheet.failed
            opacity: sheet.failed ? 1 : 0
            width: parent.width
            Behavior on opacity {
                LuEaseAnimation { length: 250 }
            }

            Item { width: 1; height: 20 }
            Zib {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                size: 64
                mood: sheet.model.gone ? Zib.Asleep : Zib.Awake
                bob: true
                Accessible.ignored: true
            }
            Item { width: 1; height: 18 }
            LuText {
                objectName: "inviteFailedTitle"
                width: parent.width
                style: Lu.text.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: sheet.model.gone ? "This invite isn’t active anymore" : "Couldn’t open this invite"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item { width: 1; height: 12 }
            LuText {
                x: 12
                width: parent.width - 24
                style: Lu.text.sub
                color: Lu.colors.secondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: sheet.model.gone ? "Links stop working after a while, or when they’re turned off. Ask for a new one."
                                       : "Check your connection and try again."
            }
            Item { width: 1; height: 26 }
            LuButton {
                id: goneButton
                objectName: "inviteGoneClose"
                visible: sheet.model.gone
                width: parent.width
                kind: "secondary"
                minHeight: 52
                text: "Close"
                onClicked: sheet.model.close()
            }
            LuButton {
                id: retryButton
                objectName: "inviteRetry"
                visible: !sheet.model.gone
                width: parent.width
                minHeight: 52
                text: "Try again"
                onClicked: sheet.model.load()
            }
        }
    }
}
