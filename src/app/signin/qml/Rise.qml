import QtQuick
import Lurra.Design

// The entrance of an element of a welcome step: it fades in and lifts into
// place by `distance`, on the design's ease curve, over `duration` seconds
// after `delay` seconds. Give the element
//   opacity: rise.progress
//   transform: Translate { y: rise.offset }
// With reduce motion the element is in place from the first frame.
Item {
    id: rise

    property real delay: 0
    property real distance: 16
    property real duration: 0.42
    property real progress: Lu.reduceMotion ? 1 : 0
    readonly property real offset: (1 - progress) * distance

    visible: false
    width: 0
    height: 0

    SequentialAnimation {
        running: !Lu.reduceMotion
        PauseAnimation { duration: rise.delay * 1000 }
        NumberAnimation {
            target: rise
            property: "progress"
            to: 1
            duration: rise.duration * 1000
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Lu.motion.ease
        }
    }
}
