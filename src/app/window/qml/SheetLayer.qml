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

    visible: model.sheetShown
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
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
            visible: !sheet.item
            anchors.fill: parent
            anchors.bottomMargin: 64
            name: layer.model.sheetName
            line: layer.model.placeholderLine
        }
        LuButton {
            objectName: "sheetClose"
            visible: !sheet.item
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            kind: "secondary"
            text: layer.model.sheetCloseName
            // Only while it is shown: a bound focus would keep it from the sheet.
            onVisibleChanged: if (visible) forceActiveFocus()
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: layer.model.dismissSheet()
        }
    }
}
