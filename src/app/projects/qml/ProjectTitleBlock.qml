// The parts made by loaders and repeaters read this file's ids.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Projects

// Under the header: the project's name (its owner renames it in place: a
// double click or the menu's "Rename"; Return, leaving the field or a click
// anywhere outside it saves, Escape leaves it as it was, even while a save's
// details are open; a name the service refuses comes back in the field with
// the reason under it), the counts line (its owner's way to the date sheet),
// the members pill of a shared project and the progress card.
Column {
    id: block

    required property ProjectPageModel model

    spacing: 0

    Item { width: 1; height: 18 }

    Loader {
        id: nameArea
        width: block.width
        sourceComponent: block.model.renaming ? field : title
    }
    Component {
        id: title
        LuText {
            objectName: "projectName"
            width: block.width
            style: Lu.text.display
            text: block.model.name
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
            TapHandler {
                onDoubleTapped: block.model.startRename()
            }
        }
    }
    Component {
        id: field
        Column {
            width: block.width
            LineField {
                id: nameField
                objectName: "nameField"
                width: block.width
                padding: 0
                placeholderText: "Project name"
                placeholderTextColor: Lu.colors.mute
                font.weight: Font.Bold
                font.pixelSize: 34
                text: block.model.nameDraft
                Accessible.name: "Project name"
                Accessible.description: block.model.renameError
                onTextEdited: {
                    block.model.nameDraft = text
                    if (text !== block.model.nameDraft)
                        text = block.model.nameDraft
                }
                // The field goes away when renaming ends: not from inside its own key handler.
                onAccepted: endLater.run("submit")
                onActiveFocusChanged: if (!activeFocus) block.model.commitRename()
                // Escape is the field's own while it has the keyboard: the
                // window's Escape (closing a save's details) waits.
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                Keys.onEscapePressed: endLater.run("cancel")
                // A press anywhere else (on no control too) ends renaming and saves.
                OutsidePress {
                    active: nameField.activeFocus
                    onPressed: endLater.run("commit")
                }
            }
            FieldReason {
                objectName: "renameError"
                width: block.width
                topPadding: 4
                text: block.model.renameError
            }
        }
    }
    // Renaming ends (taking the field away) after the event that ends it.
    Timer {
        id: endLater
        property string how
        interval: 0
        function run(how: string) {
            endLater.how = how
            endLater.restart()
        }
        onTriggered: {
            if (endLater.how === "submit")
                block.model.submitRename()
            else if (endLater.how === "commit")
                block.model.commitRename()
            else
                block.model.cancelRename()
        }
    }
    // The focus goes to the field once it exists.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: {
            // The field is the first item of the renaming column.
            const area = nameArea.item as Item
            const field = area ? area.children[0] : null
            if (field)
                field.forceActiveFocus()
        }
    }
    Connections {
        target: block.model
        function onFocusName() { focusLater.restart() }
    }

    Item { width: 1; height: 4 }
    AbstractButton {
        id: counts
        objectName: "countsLine"
        enabled: block.model.isOwner
        implicitWidth: countsText.implicitWidth
        implicitHeight: countsText.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: block.model.countsName
        Accessible.description: block.model.isOwner ? "Change date" : ""
        onClicked: block.model.changeDate()
        Row {
            id: countsText
            LuText {
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: block.model.countsLead
            }
            LuText {
                visible: text !== ""
                style: Lu.text.captionStrong
                color: Lu.colors.emberDark
                text: block.model.countsEmphasis
            }
        }
    }

    Loader {
        active: block.model.membersShown
        visible: active
        sourceComponent: Column {
            Item { width: 1; height: 12 }
            PressScale {
                id: pill
                objectName: "membersPill"
                pressedScale: 0.98
                focusRadius: height / 2
                implicitWidth: pillRow.implicitWidth + 21
                implicitHeight: 40
                Accessible.role: Accessible.Button
                Accessible.name: block.model.membersName
                Accessible.description: "See who’s in it"
                onClicked: block.model.share()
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
                Row {
                    id: pillRow
                    x: 7
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AvatarStack {
                        anchors.verticalCenter: parent.verticalCenter
                        people: block.model.members
                        meId: block.model.meId
                        size: 26
                        max: 4
                        ring: Lu.colors.card
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.captionStrong
                        text: block.model.membersText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: block.model.isOwner
                        name: "person.badge.plus"
                        size: 13
                        weight: 600
                        color: Lu.colors.secondary
                    }
                }
            }
        }
    }

    Item { width: 1; height: 18 }
    Rise {
        delay: 0.06
        width: Math.min(block.width, 560)
        height: card.implicitHeight
        LuCard {
            id: card
            objectName: "progressCard"
            width: Math.min(block.width, 560)
            radius: 20
            padding: 16
            Item {
                width: card.width - 32
                height: Math.max(ring.height, texts.implicitHeight)
                ProgressRing {
                    id: ring
                    acted: block.model.acted
                    total: block.model.saves
                    size: 64
                    delay: 0.3
                }
                Column {
                    id: texts
                    x: ring.width + 16
                    width: parent.width - x - (zib.visible ? zib.width + 16 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    LuText {
                        objectName: "progressTitle"
                        width: texts.width
                        style: Lu.text.h2
                        text: block.model.progressTitle
                        elide: Text.ElideRight
                    }
                    LuText {
                        objectName: "progressLine"
                        visible: block.model.ready
                        width: texts.width
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: block.model.progressLine
                        elide: Text.ElideRight
                    }
                    SkeletonText {
                        visible: !block.model.ready
                        textStyle: "caption"
                        lineWidth: 150
                    }
                }
                Zib {
                    id: zib
                    visible: block.model.saves > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    size: 36
                    mood: Zib.Awake
                    bob: true
                    land: false
                    sparks: false
                    glow: false
                    Accessible.ignored: true
                }
            }
        }
    }
}
