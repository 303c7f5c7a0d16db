pragma ComponentBehavior: Bound
import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.SignIn as SignIn
import Lurra.Quick
import Lurra.Profile

// The Profile tab: who is signed in, three counters, the streak's freezes
// when there are any, the "Profile", "Preferences" and "On this computer"
// cards, and sign out and delete account (each asks first). Every arrival
// asks for a fresh record; until the first one comes the page shows its
// placeholders, and a first load that fails shows only the error box.
Item {
    id: view

    required property ProfileModel model

    Component.onCompleted: view.model.reload()

    // A control reached with Tab below or above what shows scrolls into view.
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            const item = view.Window.window ? view.Window.window.activeFocusItem : null
            if (!item || !view.visible || !scroll.contentItem)
                return
            let inside = item.parent
            while (inside && inside !== scroll.contentItem)
                inside = inside.parent
            if (!inside)
                return
            const top = item.mapToItem(scroll.contentItem, 0, 0).y
            const bottom = top + item.height
            const margin = 24
            if (top - margin < scroll.contentY)
                scroll.contentY = Math.max(0, top - margin)
            else if (bottom + margin > scroll.contentY + scroll.height)
                scroll.contentY = Math.min(scroll.contentHeight - scroll.height, bottom + margin - scroll.height)
        }
    }

    // A failed first load: only the boxed error, in the page's column.
    ScreenScroll {
        id: errorScroll
        objectName: "profileErrorScroll"
        anchors.fill: parent
        maxWidth: 640
        visible: view.model.failed

        ErrorBox {
            objectName: "profileError"
            width: errorScroll.columnWidth
            boxed: true
            hasError: view.model.failed
            code: view.model.errorCode
            status: view.model.errorStatus
            onRetry: view.model.reload()
        }
    }

    ScreenScroll {
        id: scroll
        objectName: "profileScroll"
        anchors.fill: parent
        maxWidth: 640
        visible: !view.model.failed

        // ---- Header ----
        Row {
            id: header
            objectName: "profileHeader"
            spacing: 16
            width: scroll.columnWidth
            Accessible.role: Accessible.Grouping
            Accessible.name: view.model.headerName

            Item {
                width: 72
                height: 72
                anchors.verticalCenter: parent.verticalCenter
                Accessible.ignored: true

                Skeleton {
                    anchors.fill: parent
                    visible: view.model.loading
                    radius: 36
                }
                Rectangle {
                    anchors.fill: parent
                    visible: !view.model.loading
                    radius: 36
                    color: Lu.colors.avatarBg
                    LuText {
                        anchors.centerIn: parent
                        style: Lu.text.title
                        color: Lu.colors.avatarFg
                        text: view.model.initials
                    }
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - 72 - 16
                spacing: 4

                LuText {
                    objectName: "nameLine"
                    width: parent.width
                    visible: !view.model.loading
                    style: Lu.text.display
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: view.model.nameLine
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                LuText {
                    objectName: "detailLine"
                    width: parent.width
                    visible: !view.model.loading
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: view.model.detailLine
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                SkeletonText {
                    visible: view.model.loading
                    textStyle: "display"
                    lineWidth: 150
                    width: 150
                }
                SkeletonText {
                    visible: view.model.loading
                    textStyle: "caption"
                    lineWidth: 250
                    width: 250
                }
            }
        }

        // ---- Counters ----
        Item { width: 1; height: 20 }
        Row {
            id: tiles
            spacing: 10
            width: scroll.columnWidth
            readonly property real tileWidth: (width - 2 * spacing) / 3

            Repeater {
                model: [
                    { pulse: true, label: view.model.texts.weekStreak, delay: 0.04 },
                    { pulse: false, label: view.model.texts.saves, delay: 0.09 },
                    { pulse: false, label: view.model.texts.done, delay: 0.14 }
                ]

                Rise {
                    id: rise
                    required property var modelData
                    required property int index
                    delay: modelData.delay
                    width: tiles.tileWidth
                    height: tile.implicitHeight

                    StatTile {
                        id: tile
                        objectName: "statTile" + rise.index
                        width: rise.width
                        height: implicitHeight
                        pulse: rise.modelData.pulse && view.model.streakLive
                        label: rise.modelData.label
                        loading: view.model.loading
                        value: rise.index === 0 ? view.model.streakWeeks
                             : rise.index === 1 ? view.model.saves : view.model.done
                    }
                }
            }
        }

        // ---- Freezes ----
        Item { width: 1; height: 10; visible: view.model.freezesShown }
        Rise {
            objectName: "freezesRow"
            visible: view.model.freezesShown
            delay: 0.2
            x: 10
            width: scroll.columnWidth - 10
            height: freezes.implicitHeight

            Row {
                id: freezes
                spacing: 6

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "snowflake"
                    size: 11
                    weight: 600
                    color: Lu.colors.secondary
                }
                LuText {
                    objectName: "freezesText"
                    anchors.verticalCenter: parent.verticalCenter
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    text: view.model.freezesText
                }
            }
        }

        // ---- Profile ----
        Item { width: 1; height: 26 }
        ProfileSection {
            width: scroll.columnWidth
            title: view.model.texts.profile

            RowsCard {
                width: parent.width

                InfoRow {
                    objectName: "nameRow"
                    label: view.model.texts.name
                    value: view.model.nameValue
                }
                RowDivider { width: parent.width }
                InfoRow {
                    objectName: "emailRow"
                    label: view.model.texts.email
                    value: view.model.emailValue
                }
                RowDivider { width: parent.width }
                InfoRow {
                    objectName: "providerRow"
                    label: view.model.texts.provider
                    value: view.model.providerValue
                    iconShown: view.model.providerMark

                    SignIn.AppleMark {
                        objectName: "providerMark"
                        width: 14
                        height: 14
                        color: Lu.colors.ink
                    }
                }
            }
        }

        // ---- Preferences ----
        Item { width: 1; height: 26 }
        ProfileSection {
            width: scroll.columnWidth
            title: view.model.texts.preferences

            RowsCard {
                width: parent.width

                ToggleRow {
                    objectName: "darkModeRow"
                    label: view.model.texts.darkMode
                    sub: view.model.darkModeSub
                    checked: view.model.darkModeOn
                    onToggled: on => view.model.setDarkMode(on)
                }
                RowDivider { width: parent.width }
                LinkRow {
                    objectName: "digestRow"
                    label: view.model.texts.digest
                    value: view.model.digestValue
                    onActivated: view.model.openDigestSlot()
                }
                RowDivider { width: parent.width }
                LinkRow {
                    objectName: "nudgesRow"
                    label: view.model.texts.nudges
                    value: view.model.nudgesValue
                    onActivated: view.model.openNotifications()
                }
            }
        }

        // ---- On this computer ----
        Item { width: 1; height: 26 }
        ProfileSection {
            width: scroll.columnWidth
            title: view.model.texts.computer

            RowsCard {
                width: parent.width

                Item {
                    objectName: "quickSaveRow"
                    width: parent.width
                    implicitHeight: Math.max(quickSave.implicitHeight, recorder.implicitHeight) + 20

                    LuText {
                        id: quickSave
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.subStrong
                        text: view.model.texts.quickSave
                    }
                    ShortcutRecorder {
                        id: recorder
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        model: view.model.recorder
                    }
                }
                RowDivider { width: parent.width }
                ToggleRow {
                    objectName: "trayRow"
                    label: view.model.texts.tray
                    sub: view.model.texts.traySub
                    checked: view.model.trayShown
                    onToggled: on => view.model.setTrayShown(on)
                }
                RowDivider { width: parent.width }
                ToggleRow {
                    objectName: "loginRow"
                    label: view.model.texts.login
                    sub: view.model.texts.loginSub
                    checked: view.model.launchAtLogin
                    onToggled: on => view.model.setLaunchAtLogin(on)
                }
                RowDivider { width: parent.width }
                BrowserExtensionRow {
                    objectName: "extensionRow"
                    model: view.model
                }
                RowDivider { width: parent.width }
                LinkRow {
                    objectName: "waysToSaveRow"
                    label: view.model.texts.waysToSave
                    value: ""
                    hint: view.model.texts.waysToSaveHint
                    onActivated: view.model.showWaysToSave()
                }
            }
        }

        // ---- Account ----
        Item { width: 1; height: 28 }
        Column {
            width: scroll.columnWidth
            spacing: 4

            Repeater {
                model: [
                    { name: "signOutButton", text: view.model.texts.signOut, style: Lu.text.subStrong },
                    { name: "deleteAccountButton", text: view.model.texts.deleteAccount, style: Lu.text.caption }
                ]

                PressScale {
                    id: account
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    width: scroll.columnWidth
                    height: 44
                    pressedScale: 1
                    // The ring around the text's band, not the whole column.
                    focusFrame: band
                    focusRadius: 8
                    focusSpread: 0
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.text
                    onClicked: account.press()

                    function press() {
                        if (account.index === 0)
                            view.model.signOut()
                        else
                            view.model.deleteAccount()
                    }

                    LuText {
                        anchors.centerIn: parent
                        style: account.modelData.style
                        color: Lu.colors.secondary
                        text: account.modelData.text
                        opacity: account.down ? 0.6 : 1
                    }
                    Item {
                        id: band
                        anchors.centerIn: parent
                        width: 160
                        height: parent.height
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
        }
    }
}
