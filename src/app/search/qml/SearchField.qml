import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI
import Lurra.Window
import Lurra.Search

// The search field: a card capsule 48 high with the magnifier, the text, the
// spinner while a search is pending and the clear button while there is text.
Item {
    id: root

    required property SearchViewModel model

    function focusField() { input.forceActiveFocus() }

    implicitHeight: 48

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

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 10
        spacing: 10

        Glyph {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            name: "magnifyingglass"
            size: 16
            weight: 600
            color: Lu.colors.secondary
            Accessible.ignored: true
        }
        LineField {
            id: input
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.fillHeight: true
            verticalAlignment: TextInput.AlignVCenter
            text: root.model.text
            font.family: Lu.fontFamily
            font.weight: Font.Medium
            font.pixelSize: 16
            color: Lu.colors.ink
            selectionColor: Lu.colors.tint
            selectedTextColor: Lu.colors.ink
            placeholderText: root.model.placeholder
            Accessible.role: Accessible.EditableText
            Accessible.name: "Search your saves"
            onTextEdited: root.model.text = text
            onAccepted: root.model.submit()
            // Escape empties a field with text in it, before anything else hears it.
            Keys.onShortcutOverride: (event) => event.accepted = event.key === Qt.Key_Escape && input.text !== ""
            Keys.onEscapePressed: (event) => event.accepted = root.model.escape()
        }
        Glyph {
            id: spinner
            objectName: "searchSpinner"
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            visible: root.model.spinnerShown
            name: "spinner"
            size: 16
            color: Lu.colors.secondary
            Accessible.role: Accessible.Indicator
            Accessible.name: "Searching"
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
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            visible: root.model.text !== ""
            focusPolicy: Qt.TabFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Clear search"
            onClicked: root.model.clear()

            FocusRing {
                cornerRadius: width / 2
                shown: clearButton.visualFocus
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Lu.colors.ghost
            }
            Glyph {
                anchors.centerIn: parent
                width: 8
                height: 8
                name: "xmark"
                size: 8
                weight: 600
                color: Lu.colors.secondary
            }
        }
    }
}
