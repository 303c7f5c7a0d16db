pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Sheets

// The add-saves sheet, 760 × 660: the heading, the scope control and the
// search row stay at the top; below them the saves as pick tiles scroll
// under the footer with the move note and the main button (or their
// placeholder, the error or the empty state stand in their place). Return presses the main button (in the search field it searches),
// Escape closes.
//
//   AddSavesSheet { model: home.newAddSaves(sheet) }
SheetFrame {
    id: sheet

    required property AddSavesModel model
    readonly property real gridWidth: 760 - 48

    objectName: "addSavesSheet"
    frameWidth: 760
    frameHeight: 660
    sidePadding: 0
    endPadding: 0
    defaultButton: cta
    cancelButton: closeButton

    Connections {
        target: sheet.model
        function onPopped() { cta.pop() }
    }

    // Measures a tile with two title lines: every cell is that tall.
    PickTile {
        id: probe
        visible: false
        width: SheetLooks.pickCellWidth(sheet.gridWidth)
        face: ({ title: "A\nB", meta: "m", tone: "sage" })
        Accessible.ignored: true
    }

    Column {
        id: head
        x: 24
        width: sheet.gridWidth
        topPadding: 22
        bottomPadding: 18

        Item {
            width: parent.width
            height: 44
            CircleButton {
                id: closeButton
                objectName: "closeButton"
                size: 44
                accessibilityText: "Close"
                Accessible.role: Accessible.Button
                onClicked: sheet.model.close()
                Glyph {
                    anchors.centerIn: parent
                    width: 13
                    height: 13
                    name: "xmark"
                    size: 13
                    weight: 600
                    color: closeButton.foreground
                }
            }
            LuText {
                anchors.centerIn: parent
                style: Lu.text.captionStrong
                color: Lu.colors.secondary
                text: "Add saves"
            }
        }
        Item { width: 1; height: 18 }
        LuText {
            objectName: "sheetTitle"
            width: parent.width
            visible: sheet.model.title !== ""
            style: Lu.text.display
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: sheet.model.title
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        SkeletonText {
            visible: sheet.model.title === ""
            textStyle: "display"
            lineWidth: 300
            width: 300
        }
        Item { width: 1; height: 4 }
        LuText {
            style: Lu.text.caption
            color: Lu.colors.secondary
            text: "Pick from your Library"
        }
        Item { width: 1; height: 18 }
        SegmentedChips {
            id: scopes
            objectName: "scopeControl"
            width: Math.min(320, parent.width)
            options: [{ label: "Unsorted", value: 0 }, { label: "All", value: 1 }]
            fill: true
            accessibilityLabel: "Which saves"
            // Every tap is the person's choice, the scope already shown too.
            onPicked: value => sheet.model.scope = value
        }
        // The model changes the scope itself too (the switch to All).
        Binding {
            target: scopes
            property: "selection"
            value: sheet.model.scope
        }
        Item { width: 1; height: 12 }
        Rectangle {
            width: parent.width
            height: 44
            radius: 12
            color: Lu.colors.card
            border.width: 1
            border.color: Lu.colors.line

            Row {
                x: 14
                height: parent.height
                width: parent.width - 14 - 12
                spacing: 10

                Glyph {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: "magnifyingglass"
                    size: 13
                    weight: 600
                    color: Lu.colors.secondary
                    Accessible.ignored: true
                }
                LineField {
                    id: input
                    objectName: "searchField"
                    width: parent.width - 13 - 10 - (spinner.visible ? 16 + 10 : 0)
                           - (clearButton.visible ? 20 + 10 : 0)
                    height: parent.height
                    verticalAlignment: TextInput.AlignVCenter
                    text: sheet.model.text
                    font.family: Lu.fontFamily
                    font.weight: Lu.text.sub.fontWeight
                    font.pixelSize: Lu.text.sub.size
                    color: Lu.colors.ink
                    selectionColor: Lu.colors.tint
                    selectedTextColor: Lu.colors.ink
                    placeholderText: "Search your saves"
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Search your saves"
                    onTextEdited: sheet.model.text = text
                    // Searches now; the key stops here, so the main button
                    // does not run as well.
                    Keys.onReturnPressed: sheet.model.submit()
                    Keys.onEnterPressed: sheet.model.submit()
                }
                ProgressArc {
                    id: spinner
                    objectName: "searchSpinner"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    visible: sheet.model.busy
                    shown: 0.7
                    arcColor: Lu.colors.secondary
                    trackColor: "transparent"
                    Accessible.role: Accessible.Indicator
                    Accessible.name: "Loading"
                    Accessible.ignored: !visible
                    RotationAnimation on rotation {
                        running: spinner.visible && !Lu.reduceMotion
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                    }
                }
                T.AbstractButton {
                    id: clearButton
                    objectName: "clearSearch"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    visible: sheet.model.text !== ""
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: "Clear search"
                    onClicked: sheet.model.clear()

                    FocusRing {
                        cornerRadius: width / 2
                        shown: clearButton.visualFocus
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Lu.colors.mute
                    }
                    Glyph {
                        anchors.centerIn: parent
                        width: 7
                        height: 7
                        name: "xmark"
                        size: 7
                        weight: 600
                        color: Lu.colors.card
                    }
                }
            }
        }
        Item { width: 1; height: 18 }
        PickGridSkeleton {
            width: parent.width
            visible: sheet.model.area === "skeleton"
        }
        ErrorBox {
            objectName: "savesError"
            width: parent.width
            visible: sheet.model.area === "error"
            boxed: true
            hasError: sheet.model.hasError
            code: sheet.model.errorCode
            status: sheet.model.errorStatus
            retrying: sheet.model.retrying
            onRetry: sheet.model.retry()
        }
        EmptyBox {
            objectName: "savesEmpty"
            width: parent.width
            visible: sheet.model.area === "empty"
            boxed: true
            illustration: sheet.model.emptyIllustration
            title: sheet.model.emptyTitle
            message: sheet.model.emptyMessage

            PillButton {
                objectName: "emptyAction"
                visible: sheet.model.emptyAction !== ""
                outline: true
                text: sheet.model.emptyAction
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: sheet.model.showAll()
            }
        }
    }
    GridView {
        id: grid
        objectName: "pickGrid"
        x: 24
        y: head.height
        width: sheet.gridWidth + SheetLooks.pickSpacing
        height: 660 - head.height
        // Keeps the last tiles reachable above the footer.
        bottomMargin: 130
        clip: true
        cellWidth: SheetLooks.pickCellWidth(sheet.gridWidth) + SheetLooks.pickSpacing
        cellHeight: probe.implicitHeight + SheetLooks.pickSpacing
        cacheBuffer: 400
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.model.area === "grid" ? sheet.model.candidates : []
        Accessible.role: Accessible.List
        Accessible.name: "Saves to pick"

        delegate: Item {
            id: cell
            required property var modelData
            width: grid.cellWidth
            height: grid.cellHeight
            // The tiles dim while the list refreshes; the heading does not.
            opacity: sheet.model.dimmed ? 0.5 : 1
            PickTile {
                width: cell.width - SheetLooks.pickSpacing
                face: cell.modelData
                selected: sheet.model.picks[cell.modelData.id] === true
                onToggled: sheet.model.toggle(cell.modelData.id)
            }
        }
    }

    Column {
        id: footer
        x: 24
        width: sheet.gridWidth
        y: 660 - 24 - height
        spacing: 10

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: note.implicitWidth + 24
            height: 28
            visible: opacity > 0
            opacity: sheet.model.moveNote !== "" ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Lu.reduceMotion ? 0 : 200 } }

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
            LuText {
                id: note
                objectName: "moveNote"
                anchors.centerIn: parent
                style: Lu.text.captionStrong
                color: Lu.colors.secondary
                textFormat: Text.PlainText
                maximumLineCount: 1
                text: sheet.model.moveNote
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        FloatingCTA {
            id: cta
            objectName: "addButton"
            width: parent.width
            label: sheet.model.addLabel
            busy: sheet.model.moving
            disabled: !sheet.model.canAdd
            onClicked: sheet.model.add()
        }
    }
}
