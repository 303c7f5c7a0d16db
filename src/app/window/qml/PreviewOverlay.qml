import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The picture of `lookingAt`, shown whole over the dimmed window. Escape,
// the close button or a click on the dimmed area closes it.
FocusScope {
    id: preview

    required property MainShellModel model

    // The keys come here when a picture is shown, not while the overlay is
    // made in the background (see SheetLayer.qml).
    visible: model.previewShown
    focus: model.previewShown
    onVisibleChanged: if (visible && model.previewShown) forceActiveFocus()
    // Made while its content is already asked for: shown from the start.
    Component.onCompleted: if (model.previewShown) forceActiveFocus()
    Keys.onEscapePressed: model.closePreview()

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.82
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: preview.model.closePreview()
        }
    }

    PicturePreview {
        id: picture
        objectName: "picturePreview"
        anchors.fill: parent
        anchors.margins: 48
        source: preview.model.lookingAt
        Accessible.role: Accessible.Graphic
        Accessible.name: preview.model.previewName
    }

    LuText {
        anchors.centerIn: parent
        visible: picture.status === PicturePreview.Failed
        style: Lu.text.subStrong
        color: "white"
        text: preview.model.previewFailedText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    CircleButton {
        objectName: "previewClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 16
        accessibilityText: preview.model.previewCloseName
        Accessible.role: Accessible.Button
        focus: true
        onClicked: preview.model.closePreview()
        Glyph {
            anchors.centerIn: parent
            name: "xmark"
            size: 12
            weight: 600
            color: Lu.colors.ink
        }
    }
}
