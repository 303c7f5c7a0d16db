pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI
import Lurra.Capture

// The capture sheet: one capture, from the link or picture to the saved item
// and the person's reasons for it. 440 wide, as tall as its phase needs; its
// layout follows the flow's phase (input, saving, saved, or a message for a
// capture kept for later or one that failed). It never closes itself: Escape,
// Done and a finished Undo ask the model, whose closeRequested() the hosting
// surface answers. Links and pictures can be dropped on it in every phase.
//
//   CaptureView { model: viewModel }
FocusScope {
    id: sheet

    required property CaptureViewModel model

    width: 440
    implicitWidth: 440
    implicitHeight: current.implicitHeight + 40
    height: implicitHeight

    Behavior on implicitHeight {
        enabled: !Lu.reduceMotion && life.shown
        LuSpringAnimation { spring: "springSoft" }
    }

    QtObject {
        id: life
        property bool shown: false
    }
    Component.onCompleted: life.shown = true

    // A layout that leaves takes its focus with it: the sheet keeps it, so
    // Return and Escape reach the sheet's own keys, not a hidden control.
    function release(layout) {
        let item = sheet.Window.activeFocusItem
        while (item && item !== layout)
            item = item.parent
        if (!item)
            return
        for (item = sheet.Window.activeFocusItem; item && item !== sheet; item = item.parent)
            item.focus = false
        sheet.forceActiveFocus()
    }

    Keys.onEscapePressed: sheet.model.close()
    Keys.onReturnPressed: sheet.model.defaultAction()
    Keys.onEnterPressed: sheet.model.defaultAction()

    Rectangle {
        anchors.fill: parent
        color: Lu.colors.paper
    }

    // The layout of the current phase; a new one fades in while the sheet's
    // height follows it.
    readonly property Item current: sheet.model.layout === "saving" ? savingLayout
        : sheet.model.layout === "saved" ? savedLayout
        : sheet.model.layout === "message" ? messageLayout : inputLayout
    Connections {
        target: sheet.model
        function onPhaseChanged() {
            if (!life.shown || Lu.reduceMotion)
                return
            sheet.current.opacity = 0
            fadeIn.target = sheet.current
            fadeIn.restart()
        }
    }
    NumberAnimation {
        id: fadeIn
        property: "opacity"
        from: 0
        to: 1
        duration: Lu.motion.springSoft.duration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Lu.motion.springSoft.curve
    }

    DropTarget {
        anchors.fill: parent
        receiver: sheet.model
    }

    LuDashed {
        objectName: "dropHighlight"
        anchors.fill: parent
        anchors.margins: 6
        lineWidth: 2
        radius: 20
        color: Lu.colors.ember
        visible: sheet.model.dropTargeted
        z: 10
    }

    Column {
        id: inputLayout
        x: 20
        y: 20
        visible: sheet.model.layout === "input"
        objectName: "inputLayout"
        width: 400
        spacing: 14
        // The link field takes the focus each time this layout shows.
        Component.onCompleted: if (visible) field.forceActiveFocus()
        onVisibleChanged: visible ? field.forceActiveFocus() : sheet.release(inputLayout)

        Row {
            spacing: 10
            Zib {
                anchors.verticalCenter: parent.verticalCenter
                size: 32
                mood: Zib.Awake
                bob: true
                land: false
                sparks: false
                glow: false
                Accessible.ignored: true
            }
            LuText {
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.title
                text: "Save to Lurra"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Row {
            width: parent.width
            spacing: 8
            LineField {
                id: field
                objectName: "linkField"
                width: parent.width - parent.spacing - saveButton.width
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 14
                rightPadding: 14
                verticalAlignment: TextInput.AlignVCenter
                font.family: Lu.fontFamily
                font.pixelSize: Lu.text.sub.size
                font.weight: Lu.text.sub.fontWeight
                color: Lu.colors.ink
                selectionColor: Lu.colors.tint
                selectedTextColor: Lu.colors.ink
                placeholderText: "Paste or type a link"
                placeholderTextColor: Lu.colors.placeholder
                Accessible.name: placeholderText
                text: sheet.model.linkText
                onTextEdited: sheet.model.linkText = text
                // Return sends the link and goes no further: the layout that
                // follows must not take the same key as its own.
                Keys.onReturnPressed: sheet.model.submit()
                Keys.onEnterPressed: sheet.model.submit()
                background: Rectangle {
                    radius: 14
                    color: Lu.colors.card
                    border.width: field.activeFocus ? 1.5 : 1
                    border.color: field.activeFocus ? Lu.colors.ember : Lu.colors.line
                }
            }
            LuButton {
                id: saveButton
                objectName: "saveButton"
                anchors.verticalCenter: parent.verticalCenter
                kind: "primary"
                minHeight: 44
                text: "Save"
                enabled: sheet.model.saveEnabled
                onClicked: sheet.model.submit()
            }
        }

        Row {
            spacing: 6
            T.AbstractButton {
                id: pasteButton
                objectName: "pasteButton"
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.StrongFocus
                text: "Paste"
                Accessible.role: Accessible.Button
                Accessible.name: text
                implicitWidth: pasteFace.implicitWidth
                implicitHeight: pasteFace.implicitHeight
                opacity: down ? 0.6 : 1
                onClicked: sheet.model.paste()
                FocusRing {
                    cornerRadius: 4
                    shown: pasteButton.visualFocus
                }
                Row {
                    id: pasteFace
                    spacing: 4
                    Glyph {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "doc.on.clipboard"
                        size: Lu.text.captionStrong.size
                        color: Lu.colors.ink
                    }
                    LuText {
                        anchors.verticalCenter: parent.verticalCenter
                        style: Lu.text.captionStrong
                        text: pasteButton.text
                    }
                }
            }
            LuText {
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.caption
                color: Lu.colors.secondary
                text: "· or drop a link or a picture here"
            }
        }

        LuText {
            objectName: "errorLine"
            width: parent.width
            visible: sheet.model.error !== ""
            style: Lu.text.caption
            color: Lu.colors.emberDark
            wrapMode: Text.Wrap
            text: sheet.model.error
        }
    }

    Item {
        id: savingLayout
        x: 20
        y: 20
        visible: sheet.model.layout === "saving"
        objectName: "savingLayout"
        onVisibleChanged: if (!visible) sheet.release(savingLayout)
        width: 400
        implicitHeight: Math.max(80, savingRow.implicitHeight)
        Row {
            id: savingRow
            anchors.centerIn: parent
            spacing: 12
            Zib {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                mood: Zib.Awake
                bob: true
                land: true
                sparks: false
                glow: false
                Accessible.ignored: true
            }
            LuText {
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.sub
                color: Lu.colors.secondary
                text: "Saving…"
            }
        }
    }

    Column {
        id: savedLayout
        x: 20
        y: 20
        visible: sheet.model.layout === "saved"
        objectName: "savedLayout"
        onVisibleChanged: if (!visible) sheet.release(savedLayout)
        width: 400
        spacing: 16

        Row {
            spacing: 12
            Zib {
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                mood: Zib.Awake
                bob: true
                land: !sheet.model.existing
                sparks: false
                glow: false
                Accessible.ignored: true
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                LuText {
                    style: Lu.text.title
                    text: sheet.model.title
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                LuText {
                    objectName: "subtitle"
                    style: Lu.text.caption
                    color: Lu.colors.secondary
                    text: sheet.model.subtitle
                }
            }
        }

        SavePreview {
            width: parent.width
            preview: sheet.model.preview
            reading: sheet.model.reading
        }

        CaptureForm {
            id: form
            width: parent.width
            projects: sheet.model.projects
            onIntentChanged: if (form.intent !== sheet.model.intent) sheet.model.intent = form.intent
            onNoteChanged: if (form.note !== sheet.model.note) sheet.model.note = form.note
            onWhenChanged: if (form.when !== sheet.model.when) sheet.model.when = form.when
            onProjectIdChanged: if (form.projectId !== sheet.model.projectId) sheet.model.projectId = form.projectId
            onCommitNote: sheet.model.commitNote()
            Binding {
                target: form
                property: "intent"
                value: sheet.model.intent
            }
            Binding {
                target: form
                property: "note"
                value: sheet.model.note
            }
            Binding {
                target: form
                property: "when"
                value: sheet.model.when
            }
            Binding {
                target: form
                property: "projectId"
                value: sheet.model.projectId
            }
        }

        LuText {
            objectName: "errorLine"
            width: parent.width
            visible: sheet.model.error !== ""
            style: Lu.text.caption
            color: Lu.colors.emberDark
            wrapMode: Text.Wrap
            text: sheet.model.error
        }

        Item {
            width: parent.width
            implicitHeight: doneButton.implicitHeight
            LuButton {
                objectName: "undoButton"
                anchors.left: parent.left
                kind: "ghost"
                minHeight: 44
                text: "Undo"
                visible: !sheet.model.existing
                onClicked: sheet.model.undo()
            }
            LuButton {
                id: doneButton
                objectName: "doneButton"
                anchors.right: parent.right
                kind: "primary"
                minHeight: 44
                text: "Done"
                onClicked: sheet.model.done()
            }
        }
    }

    Column {
        id: messageLayout
        x: 20
        y: 20
        visible: sheet.model.layout === "message"
        objectName: "messageLayout"
        onVisibleChanged: if (!visible) sheet.release(messageLayout)
        width: 400
        spacing: 12

        Row {
            spacing: 12
            Zib {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                mood: sheet.model.asleep ? Zib.Asleep : Zib.Awake
                bob: !sheet.model.asleep
                land: false
                sparks: false
                glow: false
                Accessible.ignored: true
            }
            LuText {
                anchors.verticalCenter: parent.verticalCenter
                style: Lu.text.title
                text: sheet.model.title
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        LuText {
            objectName: "message"
            width: parent.width
            style: Lu.text.sub
            color: Lu.colors.secondary
            wrapMode: Text.Wrap
            text: sheet.model.message
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            width: parent.width
            implicitHeight: messageDone.implicitHeight
            LuButton {
                id: messageDone
                objectName: "doneButton"
                anchors.right: parent.right
                kind: "primary"
                minHeight: 44
                text: "Done"
                onClicked: sheet.model.done()
            }
        }
    }
}
