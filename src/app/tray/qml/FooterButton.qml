import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// A plain text button of the popover's footer.
T.AbstractButton {
    id: control

    focusPolicy: Qt.StrongFocus
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FocusRing {
        cornerRadius: 4
        shown: control.visualFocus
    }
    // A child rather than the deferred contentItem, so that the button can measure it.
    LuText {
        id: label
        anchors.centerIn: parent
        style: Lu.text.captionStrong
        color: Lu.colors.ink
        opacity: control.down ? 0.6 : 1
        text: control.text
    }
}
