import QtQuick
import Lurra.Design
import Lurra.UI
import Lurra.Window

// The sheet the router asks for, over the window. Escape, "Close" or a click
// beside it dismisses it. The sheets' own screens come with their features;
// until then the sheet names itself and says it is not built yet.
FocusScope {
    id: layer

    required property MainShellModel model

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
        width: 440
        height: 260
        radius: 24
        color: Lu.colors.card
        Accessible.role: Accessible.Dialog
        Accessible.name: layer.model.sheetName

        MouseArea { anchors.fill: parent }

        ScreenPlaceholder {
            anchors.fill: parent
            anchors.bottomMargin: 64
            name: layer.model.sheetName
            line: layer.model.placeholderLine
        }
        LuButton {
            objectName: "sheetClose"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            kind: "secondary"
            text: layer.model.sheetCloseName
            focus: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            onClicked: layer.model.dismissSheet()
        }
    }
}
