pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lurra.Design
import Lurra.UI
import Lurra.Sheets

// The new project sheet, 760 × 640: step 1 names the project and gives it a
// tone and a day, step 2 picks its saves and creates it, step 3 confirms it.
// The steps cross-fade on the soft spring; only the step on screen takes
// keys. Its model decides everything (NewProjectModel).
//
//   NewProjectSheet { model: home.newNewProject(sheet) }
SheetFrame {
    id: sheet

    required property NewProjectModel model
    readonly property int step: model.step

    objectName: "newProjectSheet"
    frameWidth: 760
    frameHeight: 640
    sidePadding: 0
    endPadding: 0
    // Return acts only once a step has settled: the second press of a quick
    // double Return in the name field neither creates the project nor opens it.
    property bool settled: true
    defaultButton: !settled ? null : step === 1 ? addButton : step === 2 ? createButton : openButton
    cancelButton: step === 1 ? cancelButton : null

    onStepChanged: {
        settled = false
        settleTimer.restart()
        // The keys follow the step on screen (a hidden step takes none), once
        // the steps have taken their new state.
        refocus.restart()
    }

    Timer {
        id: refocus
        interval: 0
        onTriggered: sheet.focusStep()
    }

    function focusStep() {
        if (step === 1)
            nameField.forceActiveFocus()
        else if (step === 2)
            stepTwo.forceActiveFocus()
        else
            stepThree.forceActiveFocus()
    }

    Timer {
        id: settleTimer
        interval: 300
        onTriggered: sheet.settled = true
    }

    Component.onCompleted: {
        model.appear()
        focusLater.start()
    }

    // The name field takes the keys once the sheet has settled, unless the
    // day picker opened meanwhile: it keeps them.
    Timer {
        id: focusLater
        interval: 300
        onTriggered: if (sheet.step === 1 && !dayPopup.visible) nameField.forceActiveFocus()
    }

    // One step: on screen and taking keys only while it is the current one.
    component Step: FocusScope {
        property bool current
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        opacity: current ? 1 : 0
        visible: opacity > 0
        enabled: current
        focus: current
        Behavior on opacity { LuSpringAnimation { spring: "springSoft" } }
    }

    // ---- Step 1: name, colour and day ----
    Step {
        id: stepOne
        current: sheet.step === 1

        Item {
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 22
            anchors.bottomMargin: 24

            Item {
                id: header
                width: parent.width
                height: Math.max(cancelButton.implicitHeight, title.implicitHeight)
                LuButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    kind: "ghost"
                    text: "Cancel"
                    width: 60
                    leftPadding: 0
                    rightPadding: 0
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: sheet.model.cancel()
                }
                LuText {
                    id: title
                    anchors.centerIn: parent
                    style: Lu.text.bodyStrong
                    text: "New project"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            Column {
                id: form
                anchors.top: header.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(480, parent.width)

                Row {
                    topPadding: 20
                    spacing: 14
                    Accessible.role: Accessible.StaticText
                    Accessible.name: sheet.model.cleanName + ", " + sheet.model.previewLine
                    ToneImage {
                        width: 64
                        height: 64
                        tone: sheet.model.tone
                        radius: 14
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        width: form.width - 64 - 14
                        LuText {
                            width: parent.width
                            style: Lu.text.title
                            text: sheet.model.cleanName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        LuText {
                            style: Lu.text.caption
                            color: Lu.colors.secondary
                            text: sheet.model.previewLine
                            textFormat: Text.PlainText
                        }
                    }
                }

                LuText {
                    topPadding: 22
                    style: Lu.text.captionStrong
                    color: Lu.colors.secondary
                    text: "Name"
                }
                Item { width: 1; height: 8 }
                LineField {
                    id: nameField
                    objectName: "nameField"
                    width: form.width
                    height: 52
                    leftPadding: 16
                    rightPadding: 16
                    text: sheet.model.name
                    placeholderText: "Garden"
                    placeholderTextColor: Lu.colors.placeholder
                    color: Lu.colors.ink
                    selectionColor: Lu.colors.tint
                    selectedTextColor: Lu.colors.ink
                    font.family: Lu.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    Accessible.name: "Project name"
                    onTextEdited: sheet.model.name = text
                    Keys.onReturnPressed: sheet.model.startPicking()
                    Keys.onEnterPressed: sheet.model.startPicking()
                    background: Rectangle {
                        radius: 14
                        color: Lu.colors.card
                        border.width: 1
                        border.color: Lu.colors.line
                    }
                }

                LuText {
                    topPadding: 18
                    style: Lu.text.captionStrong
                    color: Lu.colors.secondary
                    text: "Color"
                }
                Item { width: 1; height: 10 }
                TonePicker {
                    size: 40
                    tone: sheet.model.tone
                    onPicked: name => sheet.model.tone = name
                }

                Row {
                    topPadding: 18
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "When is it for? optional"
                    LuText {
                        style: Lu.text.captionStrong
                        color: Lu.colors.secondary
                        text: "When is it for?\u00a0"
                        Accessible.ignored: true
                    }
                    LuText {
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: "optional"
                        Accessible.ignored: true
                    }
                }
                Item { width: 1; height: 10 }
                FlowLayout {
                    id: chipFlow
                    width: form.width
                    spacing: 8
                    Repeater {
                        model: sheet.model.chips
                        Chip {
                            id: chip
                            required property var modelData
                            objectName: modelData.calendar ? "pickChip" : "chip" + index
                            required property int index
                            label: modelData.label
                            glyph: modelData.glyph
                            selected: modelData.selected
                            style: "tint"
                            size: "sm"
                            accessibilityText: modelData.accessibleName
                            onClicked: {
                                if (modelData.calendar) {
                                    dayPopup.anchorItem = chip
                                    dayPopup.open()
                                } else {
                                    sheet.model.choose(modelData.label)
                                }
                            }
                        }
                    }
                }

                LuText {
                    id: hint
                    objectName: "dateHint"
                    topPadding: 14
                    width: form.width
                    wrapMode: Text.Wrap
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Lu.text.caption.lineHeight + 2.5
                    text: sheet.model.dateHint
                    Behavior on text {
                        SequentialAnimation {
                            NumberAnimation { target: hint; property: "opacity"; to: 0; duration: Lu.reduceMotion ? 0 : 110; easing.type: Easing.OutQuad }
                            PropertyAction {}
                            NumberAnimation { target: hint; property: "opacity"; to: 1; duration: Lu.reduceMotion ? 0 : 110; easing.type: Easing.OutQuad }
                        }
                    }
                }
            }

            LuButton {
                id: addButton
                objectName: "addButton"
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(480, parent.width)
                kind: "primary"
                minHeight: 52
                text: "Add saves"
                onClicked: sheet.model.startPicking()
            }
        }
    }

    // The day picker beside the "Pick a date" chip, its arrow pointing at the
    // chip: above it where there is room, else below or beside it, always
    // inside the area the sheet is shown over (never over the menu bar).
    Popup {
        id: dayPopup
        objectName: "dayPopover"
        property Item anchorItem: null
        readonly property real arrow: 8
        property var place: ({ x: 0, y: 0, edge: "", arrowAt: 0 })
        parent: Overlay.overlay
        margins: -1
        // The picker sits inside the box's hairline.
        padding: 1
        leftPadding: place.edge === "left" ? arrow + 1 : 1
        rightPadding: place.edge === "right" ? arrow + 1 : 1
        topPadding: place.edge === "top" ? arrow + 1 : 1
        bottomPadding: place.edge === "bottom" ? arrow + 1 : 1
        x: place.x
        y: place.y
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        // The nearest item around the sheet that is larger than it: the layer
        // the sheet is shown on.
        function bounds(): rect {
            let area = sheet.parent
            while (area && area.parent && area.width <= sheet.width + 1 && area.height <= sheet.height + 1)
                area = area.parent
            if (!area || !parent)
                return Qt.rect(0, 0, 0, 0)
            const r = area.mapToItem(parent, 0, 0, area.width, area.height)
            return Qt.rect(r.x + 8, r.y + 8, r.width - 16, r.height - 16)
        }
        function replace() {
            if (!anchorItem || !parent || !contentItem)
                return
            // The arrow's tip stops 2 points short of the chip.
            const a = anchorItem.mapToItem(parent, -2, -2, anchorItem.width + 4, anchorItem.height + 4)
            place = Looks.popover(a, Qt.size(contentItem.implicitWidth + 2, contentItem.implicitHeight + 2),
                                  bounds(), arrow, 18)
        }
        onAboutToShow: replace()
        onOpened: contentItem.forceActiveFocus()
        background: PopoverBox {
            color: Lu.colors.paper
            border: Lu.colors.line
            radius: 18
            arrow: dayPopup.arrow
            edge: dayPopup.place.edge
            arrowAt: dayPopup.place.arrowAt
        }
        contentItem: DayPicker {
            model: sheet.model.picker
            radius: 17
            onImplicitHeightChanged: if (dayPopup.visible) dayPopup.replace()
        }
        Connections {
            target: sheet.model.picker
            function onAnswered() { dayPopup.close() }
        }
    }

    // ---- Step 2: picking saves ----
    // The heading scrolls with the grid; the grid makes tiles only for the
    // rows in view (and a margin), each reading its pick from its own row.
    Step {
        id: stepTwo
        current: sheet.step === 2

        readonly property real gridWidth: width - 48

        // Measures a tile with two title lines: every cell is that tall.
        PickTile {
            id: probe
            visible: false
            width: SheetLooks.pickCellWidth(stepTwo.gridWidth)
            face: ({ title: "A\nB", meta: "m", tone: "sage" })
            Accessible.ignored: true
        }

        GridView {
            id: grid
            objectName: "pickGrid"
            x: 24
            width: stepTwo.gridWidth + SheetLooks.pickSpacing
            height: parent.height
            topMargin: 22 + pickColumn.height
            // Opened at the top: the heading shows whole once it is measured.
            onTopMarginChanged: if (contentY <= 0) contentY = -topMargin
            // Room for the button that floats over the grid.
            bottomMargin: 110
            clip: true
            cellWidth: SheetLooks.pickCellWidth(stepTwo.gridWidth) + SheetLooks.pickSpacing
            cellHeight: probe.implicitHeight + 12
            cacheBuffer: 400
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            model: sheet.model.tiles
            Accessible.role: Accessible.List
            Accessible.name: "Saves to pick"

            // The heading above the saves: in the grid's content, above
            // its first row, so that it scrolls with them.
            Column {
                id: pickColumn
                parent: grid.contentItem
                y: -height
                width: stepTwo.gridWidth
                bottomPadding: 18

                Item {
                    width: parent.width
                    height: 44
                    CircleButton {
                        objectName: "backButton"
                        size: 44
                        glyph: "chevron.left"
                        glyphSize: 15
                        glyphWeight: 600
                        accessibilityText: "Back"
                        onClicked: sheet.model.back()
                    }
                    LuText {
                        anchors.centerIn: parent
                        style: Lu.text.captionStrong
                        color: Lu.colors.secondary
                        text: "Step 2 of 2"
                    }
                }
                LuText {
                    topPadding: 18
                    width: parent.width
                    wrapMode: Text.Wrap
                    style: Lu.text.display
                    text: "Add to " + sheet.model.cleanName
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 4 }
                SkeletonText {
                    visible: sheet.model.waiting
                    textStyle: "caption"
                    lineWidth: 150
                    width: 150
                }
                LuText {
                    objectName: "countLine"
                    visible: !sheet.model.waiting
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    text: sheet.model.countLine
                }
                Item { width: 1; height: 16 }
                ZibBubble {
                    objectName: "pickMessage"
                    size: 40
                    text: sheet.model.pickMessage
                }
                Item { width: 1; height: 18 }
                PickGridSkeleton {
                    visible: sheet.model.waiting
                    width: parent.width
                }
            }

            delegate: Item {
                id: cell
                required property string saveId
                required property var face
                required property bool picked
                width: grid.cellWidth
                height: grid.cellHeight
                PickTile {
                    width: cell.width - SheetLooks.pickSpacing
                    face: cell.face
                    selected: cell.picked
                    onToggled: sheet.model.toggle(cell.saveId)
                }
            }
        }

        FloatingCTA {
            id: createButton
            objectName: "createButton"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 24
            label: sheet.model.createLabel
            busy: sheet.model.creating
            onClicked: sheet.model.create()
        }
    }

    // ---- Step 3: the summary ----
    // Zib lands; then the confirmation, the card and the next-digest line
    // rise in one after the other (after 0.2, 0.3 and 0.5 s; in place at once
    // with reduce motion). The buttons stay at the foot.
    Step {
        id: stepThree
        current: sheet.step === 3

        Column {
            id: summary
            anchors.horizontalCenter: parent.horizontalCenter
            y: 28
            width: Math.min(480, parent.width - 56)
            height: parent.height - 28 - 16
            spacing: 0

            readonly property real rest: height - zib.height - confirm.height - card.height - digestLine.height - buttons.height
            Item { width: 1; height: Math.max(0, summary.rest - 24 - 28 - 28 - 14) }
            Zib {
                id: zib
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                size: 88
                mood: Zib.Awake
                bob: true
                land: true
                sparks: true
                glow: true
                running: sheet.step === 3
                Accessible.ignored: true
            }
            Item { width: 1; height: 28 }
            Rise {
                id: confirm
                objectName: "summaryConfirm"
                width: parent.width
                height: confirmColumn.implicitHeight
                delay: 0.2
                distance: 16
                Column {
                    id: confirmColumn
                    width: confirm.width
                    spacing: 10
                    LuText {
                        objectName: "summaryTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        // Two lines at most, so that the buttons keep their
                        // room: a longer name is cut before " is ready".
                        style: Lu.text.display
                        text: SheetLooks.fitHeading(sheet.model.shownName, " is ready", "display", width, 2)
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    LuText {
                        objectName: "explanation"
                        width: Math.min(320, parent.width)
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        style: Lu.text.body
                        color: Lu.colors.secondary
                        text: sheet.model.explanation
                        textFormat: Text.PlainText
                    }
                }
            }
            Item { width: 1; height: 28 }
            Rise {
                id: card
                objectName: "summaryCard"
                width: parent.width
                height: cardFace.implicitHeight
                delay: 0.3
                distance: 24
                LuCard {
                    id: cardFace
                    width: card.width
                    radius: 20
                    padding: 14
                    Row {
                        spacing: 14
                        ToneImage {
                            objectName: "summarySwatch"
                            width: 64
                            height: 64
                            radius: 14
                            tone: sheet.model.shownTone
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            width: cardFace.width - 28 - 64 - 14
                            LuText {
                                objectName: "cardName"
                                width: parent.width
                                style: Lu.text.title
                                text: sheet.model.shownName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            LuText {
                                objectName: "cardLine"
                                width: parent.width
                                style: Lu.text.caption
                                color: Lu.colors.secondary
                                text: sheet.model.cardLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Item { width: 1; height: 10 }
                            ProgressBar {
                                width: parent.width
                                pct: 0
                                delay: 0.15
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            Rise {
                id: digestLine
                objectName: "summaryDigest"
                anchors.horizontalCenter: parent.horizontalCenter
                width: digestRow.implicitWidth
                height: digestRow.implicitHeight
                delay: 0.5
                distance: 16
                Row {
                    id: digestRow
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: Lu.colors.ember
                    }
                    LuText {
                        objectName: "nextDigest"
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.caption
                        color: Lu.colors.secondary
                        text: sheet.model.nextDigest
                    }
                    LuButton {
                        id: changeButton
                        objectName: "changeDigest"
                        anchors.verticalCenter: parent.verticalCenter
                        kind: "ghost"
                        minHeight: 24
                        leftPadding: 0
                        rightPadding: 0
                        focusRadius: 6
                        text: "Change"
                        Accessible.name: "Change when the digest comes"
                        onClicked: sheet.model.changeDigest()
                    }
                }
            }
            Item { width: 1; height: 24 }
            Column {
                id: buttons
                width: parent.width
                spacing: 12
                LuButton {
                    id: openButton
                    objectName: "openButton"
                    width: parent.width
                    kind: "primary"
                    minHeight: 52
                    text: "Open " + sheet.model.shownName
                    Accessible.name: text
                    onClicked: sheet.model.openProject(false)
                }
                LuButton {
                    objectName: "shareButton"
                    width: parent.width
                    kind: "secondary"
                    minHeight: 52
                    glyph: "person.badge.plus"
                    glyphSize: 16
                    text: "Plan it with someone"
                    Accessible.name: text
                    onClicked: sheet.model.openProject(true)
                }
                LuButton {
                    objectName: "backToProjects"
                    anchors.horizontalCenter: parent.horizontalCenter
                    kind: "ghost"
                    minHeight: 44
                    text: "Back to Projects"
                    Accessible.name: text
                    onClicked: sheet.model.backToProjects()
                }
            }
        }
    }
}
