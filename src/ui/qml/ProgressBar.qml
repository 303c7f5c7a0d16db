import QtQuick
import Lurra.Design
import Lurra.UI

// A 6-point capsule track with an ember fill of `pct` (stored between 0 and
// 1). It grows from empty when it appears, and follows later changes, over
// 0.6 seconds after `delay` seconds (at once with reduce motion).
// Hidden from accessibility.
Item {
    id: root

    property real pct
    property real delay
    readonly property real value: Looks.clampedPct(pct)
    property real shown: 0

    implicitHeight: 6
    Accessible.ignored: true

    function follow() {
        grow.stop()
        if (Lu.reduceMotion) {
            shown = value
            return
        }
        grow.start()
    }
    onValueChanged: follow()
    Component.onCompleted: follow()

    SequentialAnimation {
        id: grow
        PauseAnimation { duration: root.delay * 1000 }
        NumberAnimation { target: root; property: "shown"; to: root.value; duration: 600
            easing.type: Easing.BezierSpline; easing.bezierCurve: Lu.motion.ease }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Lu.colors.track
    }
    Rectangle {
        width: parent.width * root.shown
        height: parent.height
        radius: height / 2
        color: Lu.colors.ember
    }
}
