import QtQuick
import Lurra.Design
import Lurra.UI

// A labelled switch: the label on the left, the 52 × 32 track at the right
// edge (ember when on), its knob springing across. A click on the track or
// Space, Return or Enter (with focus) toggles `checked` and emits `toggled`; to
// assistive technologies it is an ordinary check box named by the label.
Item {
    id: root

    property string text
    property bool checked
    signal toggled()

    function toggle() {
        checked = !checked
        toggled()
    }

    implicitWidth: label.implicitWidth + 12 + track.width
    implicitHeight: Math.max(label.implicitHeight, track.height)
    activeFocusOnTab: true
    // Space, Return and Enter flip it (before any shortcut on those keys).
    function isFlipKey(event: KeyEvent): bool {
        return (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
    }
    Keys.onShortcutOverride: event => { if (root.isFlipKey(event)) event.accepted = true }
    Keys.onPressed: event => {
        if (!root.isFlipKey(event))
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            root.toggle()
    }
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: root.toggle()
    Accessible.onPressAction: root.toggle()

    LuText {
        id: label
        anchors.left: parent.left
        anchors.right: track.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        style: Lu.text.sub
        text: root.text
        elide: Text.ElideRight
        Accessible.ignored: true
    }
    Rectangle {
        id: track
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 32
        radius: 16
        color: root.checked ? Lu.colors.ember : Lu.colors.toggleOff
        Accessible.ignored: true

        Item {
            id: knob
            readonly property var spring: Looks.toggleSpring()
            width: 28
            height: 28
            y: 2
            x: root.checked ? track.width - width - 2 : 2
            Behavior on x {
                enabled: !Lu.reduceMotion
                NumberAnimation {
                    duration: knob.spring.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: knob.spring.curve
                }
            }
            LuShadow {
                anchors.fill: parent
                shadow: "knob"
                radius: width / 2
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Lu.colors.knob
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.toggle()
        }
        FocusRing {
            cornerRadius: 16
            shown: root.activeFocus
        }
    }
}
