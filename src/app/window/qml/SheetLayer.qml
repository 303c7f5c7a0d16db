import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The sheet the router asks for, over the window, on the paper colour and at
// whole points. Escape (when the sheet leaves it unanswered) or a click beside
// it dismisses it. The sheets themselves come from `sheets` (sheet kind →
// component, given by whoever assembles the window: its sheet host); a kind
// with none yet names itself, says it is not built yet and offers "Close".
FocusScope {
    id: layer

    required property MainShellModel model
    property var sheets: ({})
    readonly property Component made: model.sheetShown ? (sheets[model.sheetKind] ?? null) : null

    // The keys come to the layer when a sheet comes up, never when the layer
    // is made in the background: parented before its bindings run, it shows
    // for a moment while it is made, and taking the keys then would close a
    // menu the person has just opened.
    visible: model.sheetShown
    focus: model.sheetShown
    onVisibleChanged: if (visible && model.sheetShown) forceActiveFocus()
    // Made while its content is already asked for: shown from the start.
    Component.onCompleted: if (model.sheetShown) forceActiveFocus()
    Keys.onEscapePressed: model.dismissSheet()

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: Lu.dark ? 0.5 : 0.25
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: layer.model.dismissSheet()
        }
    }

    LuShadow {
        anchors.fill: card
        shadow: "float"
        radius: card.radius
    }
    Rectangle {
        id: card
        objectName: "sheet-" + layer.model.sheetKind
        anchors.centerIn: parent
        width: sheet.item ? whole.implicitWidth : 440
        height: sheet.item ? whole.implicitHeight : 260
        radius: 24
        color: sheet.item ? Lu.colors.paper : Lu.colors.card
        Accessible.role: Accessible.Dialog
        Accessible.name: layer.model.sheetName

        MouseArea { anchors.fill: parent }

        // Sized by its sheet, rounded up to whole points.
        WholePoints {
            id: whole
            anchors.fill: parent
            Loader {
                id: sheet
                focus: true
                sourceComponent: layer.made
                // The keys go to the sheet from its first frame (the
                // placeholder's button may have held them while it loaded).
                onLoaded: sheet.forceActiveFocus()
            }
        }

        ScreenPlaceholder {
            visible: !layer.made
            anchors.fill: parent
            anchors.bottomMargin: 64
            name: layer.model.sheetName
            line: layer.model.placeholderLine
        }
        LuButton {
            objectName: "sheetClose"
            visible: !layer.made
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            kind: "secondary"
            text: layer.model.sheetCloseName
            // Only while a kind without a sheet is up: a bound focus would keep
            // the keys from the sheet, and a sheet still being made keeps them
            // in its loader until it is there.
            onVisibleChanged: if (visible && layer.model.sheetShown) forceActiveFocus()
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: layer.model.dismissSheet()
        }
    }
}
