import QtQuick
import Lurra.Design
import Lurra.UI

// A button of the sidebar, made of Qt Quick alone so that the window's first
// frame loads no controls. It shrinks about its centre while it is pressed,
// to `pressedScale`, easing out over 0.09 seconds, and back with the design's
// spring (with reduce motion it does not move); the pointer, Space, Return
// and a screen reader's "Press" click it; under the pointer its tooltip, if any,
// shows after a moment (the tooltip is made the first time it is needed).
// Focus from the keyboard shows the focus ring, of corner radius
// `focusRadius`; focus from a click does not.
Item {
    id: control

    property real pressedScale: 0.95
    property string toolTipText: ""
    readonly property bool hovered: mouse.containsMouse
    readonly property bool down: mouse.pressed || keyDown
    property bool keyDown: false
    property real focusRadius: height / 2
    // The focus came with a press of the pointer.
    property bool pointerFocus: false
    // The keys came from the keyboard: the ring shows.
    readonly property bool visualFocus: activeFocus && !pointerFocus

    signal clicked()

    activeFocusOnTab: true
    scale: down ? pressedScale : 1

    Accessible.onPressAction: if (control.enabled) control.clicked()

    Behavior on scale {
        enabled: !Lu.reduceMotion
        NumberAnimation {
            duration: control.down ? 90 : Lu.motion.spring.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: control.down ? [0, 0, 0.58, 1, 1, 1] : Lu.motion.spring.curve
        }
    }

    // Space clicks it when let go; Return and Enter when pressed (before
    // any shortcut on them).
    function isReturn(event: KeyEvent): bool {
        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
    }
    Keys.onShortcutOverride: event => { if (control.isReturn(event)) event.accepted = true }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat) {
            control.keyDown = true
            event.accepted = true
        } else if (control.isReturn(event)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                control.clicked()
        }
    }
    Keys.onReleased: event => {
        if (event.key === Qt.Key_Space && !event.isAutoRepeat && control.keyDown) {
            control.keyDown = false
            event.accepted = true
            control.clicked()
        }
    }
    onActiveFocusChanged: {
        if (!activeFocus) {
            keyDown = false
            pointerFocus = false
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        onPressed: {
            control.pointerFocus = true
            control.forceActiveFocus(Qt.MouseFocusReason)
        }
        onClicked: control.clicked()
    }

    FocusRing {
        cornerRadius: control.focusRadius
        shown: control.visualFocus
    }

    Loader {
        active: control.hovered && control.toolTipText !== ""
        source: "SidebarTip.qml"
        onLoaded: {
            item.parent = control
            item.text = Qt.binding(() => control.toolTipText)
        }
    }
}
