import QtQuick
import Lurra.Design

// An entrance: content that fades in and lifts into place by `distance` the
// first time it is shown, after `delay` seconds, over `duration` seconds on
// the design's ease curve; fade and lift run together. Shown again later it
// stays in place; with reduce motion it is in place from the first frame.
// Sized by its content:
//
//   Rise { delay: 0.1; distance: 10; SearchRow { … } }
//
// Without content it drives an element it lies in, which binds to it:
//
//   LuText { opacity: titleRise.shownProgress
//            transform: Translate { y: titleRise.offset }
//            Rise { id: titleRise; delay: 0.25 } }
Item {
    id: rise

    property real delay: 0
    property real distance: 16
    property real duration: 0.42
    // 0 before the entrance, 1 once in place.
    property real progress: 0
    readonly property real shownProgress: Lu.reduceMotion ? 1 : progress
    readonly property real offset: (1 - shownProgress) * distance
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: rise.width
        height: rise.height
        opacity: rise.shownProgress
        transform: Translate { y: rise.offset }
    }

    SequentialAnimation {
        id: entrance
        // A delay worked out from a place that is gone (a row being removed
        // reads index -1) waits for nothing.
        PauseAnimation { duration: Math.max(0, rise.delay) * 1000 }
        NumberAnimation {
            target: rise
            property: "progress"
            to: 1
            duration: rise.duration * 1000
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Lu.motion.ease
        }
    }

    function start() {
        if (progress > 0 || entrance.running)
            return
        if (Lu.reduceMotion)
            progress = 1
        else
            entrance.start()
    }
    onVisibleChanged: if (visible) start()
    Component.onCompleted: if (visible) start()
}
