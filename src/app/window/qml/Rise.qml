import QtQuick
import Lurra.Design

// Content that fades in and lifts into place by `distance` the first time it
// is shown, after `delay` seconds, over `duration` seconds on the design's
// ease curve; fade and lift run together. Shown again later it stays in
// place; with reduce motion it is in place from the first frame. Sized by
// its content.
Item {
    id: rise

    property real delay: 0
    property real distance: 16
    property real duration: 0.42
    // 0 before the entrance, 1 once in place.
    property real progress: 0
    readonly property real shownProgress: Lu.reduceMotion ? 1 : progress
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: rise.width
        height: rise.height
        opacity: rise.shownProgress
        transform: Translate { y: (1 - rise.shownProgress) * rise.distance }
    }

    SequentialAnimation {
        id: entrance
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
