pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lurra.Design
import Lurra.UI
import Lurra.Details

// The details of one save, 400 wide on the page colour, in a column that
// scrolls: the header, the picture, the source line, the title, who added
// it, what Zib saw in the picture, the reading state, the open buttons, the
// quick actions, why it was saved (intent and note), its moment, its project
// and a footer. Someone else's save is shown read-only. While the store has
// no copy yet, a shimmering outline of the column stands in.
Rectangle {
    id: view

    required property SaveDetailsModel model
    readonly property bool keysOn: enabled && model.loaded && !model.covered
    // True for the one update in which the save's reading state or status
    // moved on: every section that changes with it eases into place.
    property bool easing: false

    objectName: "saveDetails"
    implicitWidth: 400
    color: Lu.colors.paper
    Accessible.role: Accessible.Pane
    Accessible.name: "Save details"

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: (view.model.loaded ? column.implicitHeight : skeleton.implicitHeight) + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        DetailsLoading {
            id: skeleton
            x: 20
            width: 360
            visible: !view.model.loaded
            onCloseRequested: view.model.close()
        }

        ColumnLayout {
            id: column
            objectName: "detailsColumn"
            x: 20
            width: 360
            spacing: 0
            visible: view.model.loaded

            // 1. Header.
            DetailsHeader {
                Layout.topMargin: 44
                Layout.fillWidth: true
                onCloseRequested: view.model.close()
            }

            // 2. Picture.
            PressScale {
                objectName: "pictureButton"
                Layout.topMargin: 14
                Layout.preferredWidth: 360
                Layout.preferredHeight: heroHeight
                pressedScale: 0.98
                // A picture that arrives with the reading eases the hero to its new height.
                readonly property real heroTarget: hero.implicitHeight
                property real heroHeight: heroTarget
                Behavior on heroHeight {
                    enabled: view.easing && !Lu.reduceMotion
                    LuEaseAnimation {}
                }
                Accessible.name: view.model.pictureName
                Accessible.description: view.model.sourceLabel
                onClicked: view.model.openSource()
                HeroImage {
                    id: hero
                    anchors.fill: parent
                    model: view.model
                }
            }

            // 3. Source line.
            Row {
                Layout.topMargin: 18
                Layout.fillWidth: true
                LuText {
                    id: sourceName
                    objectName: "sourceName"
                    style: Lu.text.eyebrow
                    color: Lu.colors.secondary
                    text: view.model.sourceName
                }
                LuText {
                    anchors.baseline: sourceName.baseline
                    style: Lu.text.micro
                    color: Lu.colors.secondary
                    text: view.model.handleRun
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 360 - sourceName.width)
                }
            }

            // 4. Title.
            Item {
                Layout.topMargin: 4
                Layout.fillWidth: true
                // The underline lies over the bottom of the 4 below the text.
                implicitHeight: titleField.height + 4

                // One line of text, wrapped: a Tab moves on, a line break
                // typed or pasted becomes a space.
                LineField {
                    id: titleField
                    objectName: "titleField"
                    width: parent.width
                    // One to four lines.
                    height: Math.min(Math.max(contentHeight, titleMetrics.height), titleMetrics.height * 4)
                    padding: 0
                    verticalAlignment: TextInput.AlignTop
                    clip: true
                    text: view.model.titleText
                    wrapMode: TextInput.Wrap
                    readOnly: !view.model.mine
                    activeFocusOnPress: view.model.mine
                    activeFocusOnTab: view.model.mine
                    selectByMouse: true
                    font.weight: Font.Bold
                    font.pixelSize: 20
                    font.letterSpacing: -0.3
                    placeholderText: "Name it"
                    placeholderTextColor: Lu.colors.mute
                    Accessible.name: "Title"
                    Accessible.description: view.model.titleError !== "" ? view.model.titleError : view.model.titleHint
                    onTextEdited: view.keepEdit(titleField, view.model.editTitle)
                    onActiveFocusChanged: if (!activeFocus) view.model.commitTitle()
                    onAccepted: view.model.commitTitle()

                    FontMetrics {
                        id: titleMetrics
                        font: titleField.font
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1.5
                    color: titleField.activeFocus ? Lu.colors.ember : "transparent"
                }
            }
            FieldReason {
                objectName: "titleError"
                Layout.topMargin: 4
                Layout.fillWidth: true
                text: view.model.titleError
            }

            // 5. Added by.
            SectionReveal {
                Layout.fillWidth: true
                gap: 10
                shown: view.model.adderShown
                easing: view.easing
                Row {
                    objectName: "addedBy"
                    width: parent.width
                    spacing: 8
                    Avatar {
                        anchors.verticalCenter: parent.verticalCenter
                        person: view.model.adderPerson
                        size: 22
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 30
                        text: view.model.adderLine
                        textFormat: Text.StyledText
                        font.family: Lu.fontFamily
                        font.pixelSize: Lu.text.caption.size
                        color: Lu.colors.secondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            // 6. What Zib saw.
            SectionReveal {
                objectName: "captionReveal"
                Layout.fillWidth: true
                gap: 10
                shown: view.model.caption !== ""
                easing: view.easing
                Row {
                    objectName: "zibSees"
                    width: parent.width
                    spacing: 7
                    SparkShape {
                        width: 11
                        height: 11
                        y: 3
                        color: Lu.colors.ember
                    }
                    Text {
                        width: parent.width - 18
                        text: view.model.captionLine
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        font.family: Lu.fontFamily
                        font.pixelSize: Lu.text.caption.size
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Lu.text.caption.linePitch
                        color: Lu.colors.secondary
                    }
                }
            }

            // 7. Reading or failed: each banner keeps its own look while it
            // fades, so one can give way to the other.
            SectionReveal {
                objectName: "readingReveal"
                Layout.fillWidth: true
                gap: 12
                shown: view.model.banner === "reading"
                easing: view.easing
                StatusBanner {
                    width: parent.width
                    kind: "reading"
                }
            }
            SectionReveal {
                objectName: "failedReveal"
                Layout.fillWidth: true
                gap: 12
                shown: view.model.banner === "failed"
                easing: view.easing
                StatusBanner {
                    width: parent.width
                    kind: "failed"
                    canRetry: view.model.mine
                    onRetry: view.model.reread()
                }
            }

            // 8. Open buttons.
            PressScale {
                id: openButton
                objectName: "openButton"
                Layout.topMargin: 16
                Layout.fillWidth: true
                implicitHeight: 48
                pressedScale: 0.98
                focusRadius: 16
                readonly property var colors: Looks.button("primary")
                text: view.model.sourceLabel
                Accessible.name: text
                onClicked: view.model.openSource()
                background: Rectangle {
                    radius: 16
                    color: Lu.colors[openButton.colors.background]
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.subStrong
                        color: Lu.colors[openButton.colors.foreground]
                        text: openButton.text
                    }
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.model.openArrow
                        name: "arrow.up.right"
                        size: 12
                        weight: 500
                        color: Lu.colors[openButton.colors.foreground]
                    }
                }
            }
            SectionReveal {
                Layout.fillWidth: true
                gap: 10
                shown: view.model.openLinkShown
                easing: view.easing
                PressScale {
                    id: openLink
                    objectName: "openLinkButton"
                    width: parent.width
                    implicitHeight: 48
                    pressedScale: 0.98
                    focusRadius: 16
                    readonly property var colors: Looks.button("secondary")
                    text: "Open link"
                    Accessible.name: text
                    onClicked: view.model.openFoundLink()
                    background: InsetFrame {
                        radius: 16
                        fill: Lu.colors[openLink.colors.background]
                        stroke: Lu.colors[openLink.colors.border]
                    }
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        Glyph {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "link"
                            size: 14
                            color: Lu.colors[openLink.colors.foreground]
                        }
                        LuText {
                            anchors.verticalCenter: parent.verticalCenter
                            style: Lu.text.subStrong
                            color: Lu.colors[openLink.colors.foreground]
                            text: openLink.text
                        }
                    }
                }
            }

            // 9. Quick actions, centred. Each carries the 10 after it; the
            // last one's is left out of the centring.
            Item {
                Layout.topMargin: 22
                Layout.fillWidth: true
                implicitHeight: actionRow.height
                Row {
                    id: actionRow
                    objectName: "actionRow"
                    x: Math.round((parent.width - Math.max(0, width - 10)) / 2)
                    SectionReveal {
                        objectName: "doneReveal"
                        sideways: true
                        gap: 10
                        shown: view.model.doneShown
                        easing: view.easing
                        QuickAction {
                            id: doneAction
                            objectName: "doneAction"
                            label: view.model.doneLabel
                            symbol: "checkmark"
                            tint: view.model.done ? Lu.colors.ink : Lu.colors.ember
                            onClicked: view.toggleDone()
                        }
                    }
                    SectionReveal {
                        sideways: true
                        gap: 10
                        shown: view.model.shareShown
                        easing: view.easing
                        ShareAction {
                            model: view.model
                        }
                    }
                    SectionReveal {
                        sideways: true
                        gap: 10
                        shown: view.model.removeShown
                        easing: view.easing
                        QuickAction {
                            objectName: "removeAction"
                            label: view.model.removeLabel
                            symbol: "folder.badge.minus"
                            tint: Lu.colors.ink
                            onClicked: view.model.removeFromProject()
                        }
                    }
                    SectionReveal {
                        sideways: true
                        gap: 10
                        shown: view.model.mine
                        easing: view.easing
                        QuickAction {
                            objectName: "deleteAction"
                            label: "Delete"
                            symbol: "trash"
                            tint: Lu.colors.emberDark
                            onClicked: view.model.askDelete()
                        }
                    }
                }
            }

            // 10. Why.
            SectionHeading {
                Layout.topMargin: 24
                Layout.fillWidth: true
                title: view.model.whyLabel
                note: view.model.guessShown ? "Zib’s guess" : ""
            }

            // 11. Intent.
            Row {
                id: intentRow
                objectName: "intentRow"
                Layout.topMargin: 10
                Layout.fillWidth: true
                spacing: 8
                enabled: view.model.mine
                Accessible.role: Accessible.Grouping
                Accessible.name: "Why you saved it"
                Repeater {
                    model: view.model.intents
                    Chip {
                        required property var modelData
                        required property int index
                        width: (intentRow.width - 24) / 4
                        height: 44
                        label: modelData.label
                        selected: modelData.selected
                        style: "ink"
                        size: "md"
                        flex: true
                        onClicked: view.model.tapIntent(index)
                    }
                }
            }

            // 12. Note.
            SectionReveal {
                Layout.fillWidth: true
                gap: 10
                shown: view.model.noteShown
                easing: view.easing
                Item {
                    id: noteBox
                    objectName: "noteBox"
                    width: parent.width
                    implicitHeight: 52

                    InsetFrame {
                        anchors.fill: parent
                        radius: 14
                        fill: Lu.colors.card
                        stroke: noteField.activeFocus ? Lu.colors.ember : Lu.colors.line
                        strokeWidth: noteField.activeFocus ? 1.5 : 1
                    }

                    LineField {
                        id: noteField
                        objectName: "noteField"
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 16 - 14 - (counter.visible ? counter.width + 10 : 0)
                        padding: 0
                        clip: true
                        text: view.model.noteText
                        readOnly: !view.model.mine
                        activeFocusOnPress: view.model.mine
                        activeFocusOnTab: view.model.mine
                        selectByMouse: true
                        font.weight: Font.Medium
                        font.pixelSize: 16
                        placeholderText: view.model.notePlaceholder
                        placeholderTextColor: Lu.colors.mute
                        Accessible.name: "Note"
                        Accessible.description: view.model.noteError !== "" ? view.model.noteError : "Up to 80 characters"
                        onTextEdited: view.keepEdit(noteField, view.model.editWhy)
                        // Committed, the note shows its beginning again.
                        onActiveFocusChanged: if (!activeFocus) { view.model.commitWhy(); cursorPosition = 0 }
                        onAccepted: { view.model.commitWhy(); cursorPosition = 0 }
                    }
                    LuText {
                        id: counter
                        objectName: "noteCounter"
                        visible: view.model.counterShown
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.micro
                        color: view.model.counterFull ? Lu.colors.emberDark : Lu.colors.secondary
                        text: view.model.counterText
                        Accessible.name: view.model.counterName
                    }
                }
            }
            FieldReason {
                objectName: "noteError"
                Layout.topMargin: 6
                Layout.fillWidth: true
                text: view.model.noteError
            }

            // 13. Moment.
            SectionReveal {
                Layout.fillWidth: true
                gap: 24
                shown: view.model.momentShown
                easing: view.easing
                Column {
                    objectName: "moment"
                    width: parent.width
                    SectionHeading {
                        width: parent.width
                        title: "When"
                    }
                    Flow {
                        width: parent.width
                        topPadding: 10
                        spacing: 8
                        MomentChip {
                            objectName: "momentChip"
                            visible: view.model.momentChipShown
                            enabled: view.model.mine
                            selected: true
                            label: view.model.momentLabel
                            symbol: view.model.momentBell ? "bell" : ""
                            accessibilityText: view.model.momentName
                            onClicked: view.model.tapMoment()
                        }
                        MomentChip {
                            objectName: "remindMe"
                            visible: view.model.remindMeShown
                            label: "Remind me"
                            symbol: "bell"
                            onClicked: view.model.remindMe()
                        }
                    }
                    LuText {
                        objectName: "momentCaption"
                        width: parent.width
                        topPadding: 8
                        style: Lu.text.caption
                        color: view.model.momentPast ? Lu.colors.emberDark : Lu.colors.secondary
                        text: view.model.momentCaption
                        wrapMode: Text.Wrap
                    }
                }
            }

            // 14. Project.
            SectionReveal {
                Layout.fillWidth: true
                gap: 24
                shown: view.model.projectShown
                easing: view.easing
                Column {
                    width: parent.width
                    SectionHeading {
                        width: parent.width
                        title: "Project"
                    }
                    Item {
                        width: parent.width
                        height: 10
                    }
                    ProjectPicker {
                        width: parent.width
                        chips: view.model.projectChips
                        onPicked: id => view.model.pickProject(id)
                        onNewProject: view.model.newProject()
                    }
                }
            }

            // 15. Footer.
            LuText {
                objectName: "footer"
                Layout.topMargin: 28
                Layout.fillWidth: true
                style: Lu.text.caption
                color: Lu.colors.secondary
                horizontalAlignment: Text.AlignHCenter
                text: view.model.footer
            }
        }
    }

    Connections {
        target: view.model
        function onStatusMoving() {
            view.easing = true
            settle.restart()
        }
    }
    // Once the update is through, later changes show at once again.
    Timer {
        id: settle
        interval: 0
        onTriggered: view.easing = false
    }

    // Hands a field's text to the model; when the model keeps less (a full
    // field takes no more), the field shows what is kept with the cursor
    // where the refused text would have ended.
    function keepEdit(field, edit) {
        const at = field.cursorPosition
        const typed = field.text.length
        edit(field.text)
        field.cursorPosition = Math.max(0, Math.min(at - (typed - field.text.length), field.text.length))
    }

    // The burst starts at the centre of the done action.
    function toggleDone() {
        if (!view.model.doneShown)
            return
        const centre = doneAction.mapToItem(null, doneAction.width / 2, doneAction.height / 2)
        view.model.toggleDone(centre.x, centre.y)
    }

    Shortcut {
        sequence: "Ctrl+O"
        enabled: view.keysOn
        onActivated: view.model.openSource()
    }
    Shortcut {
        sequence: "Ctrl+D"
        enabled: view.keysOn && view.model.doneShown
        onActivated: view.toggleDone()
    }
    Shortcut {
        sequences: ["Ctrl+Backspace", "Ctrl+Delete"]
        enabled: view.keysOn && view.model.mine
        onActivated: view.model.askDelete()
    }
}
