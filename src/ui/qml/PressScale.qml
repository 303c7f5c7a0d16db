import QtQuick
import QtQuick.Templates as T
import Lurra.Design
import Lurra.UI

// A button that only shrinks about its centre while it is pressed: to
// `pressedScale`, easing out over 0.09 seconds, and back with the design's
// spring. Its footprint never changes. With reduce motion it does not move.
// With focus from the keyboard it shows the focus ring around `focusFrame`
// (the whole button unless a face inside is given), of that face's corner
// radius `focusRadius`. Return and Enter press it as Space does, before
// any shortcut of the window or of a sheet on those keys.
T.AbstractButton {
    id: control

    property real pressedScale: 0.95
    property Item focusFrame: control
    property real focusRadius: 12
    property real focusSpread: 3

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    scale: down ? pressedScale : 1

    // A screen reader's "Press" clicks it, as a pointer or the keyboard would.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    function isPressKey(event: KeyEvent): bool {
        return (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
            && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
    }
    Keys.onShortcutOverride: event => { if (control.isPressKey(event)) event.accepted = true }
    Keys.onReturnPressed: event => control.pressFromKeys(event)
    Keys.onEnterPressed: event => control.pressFromKeys(event)
    function pressFromKeys(event: KeyEvent) {
        if (!control.isPressKey(event)) {
            event.accepted = false
            return
        }
        // Held down, it presses once.
        if (!event.isAutoRepeat && control.enabled)
            control.clicked()
    }

    Behavior on scale {
        enabled: !Lu.reduceMotion
        NumberAnimation {
            duration: control.down ? 90 : Lu.motion.spring.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: control.down ? [0, 0, 0.58, 1, 1, 1] : Lu.motion.spring.curve
        }
    }

    FocusRing {
        parent: control.focusFrame
        cornerRadius: control.focusRadius
        spread: control.focusSpread
        shown: control.visualFocus
    }
}
