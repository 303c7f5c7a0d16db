import QtQuick
import Lurra.Design
import Lurra.UI

// How many of a project's saves are done: a ring filling clockwise from the
// top (a dashed empty track without a total) around the count "3/4". It fills
// from empty when it appears and follows later changes, over 1.2 seconds after
// `delay` seconds (at once with reduce motion). One accessible element,
// "3 of 4 done".
Item {
    id: root

    property int acted
    property int total
    property real size: 64
    property real delay
    readonly property real fraction: Looks.ringFraction(acted, total)
    property real shown: 0

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.StaticText
    Accessible.name: Looks.ringLabel(acted, total)

    function follow() {
        grow.stop()
        if (Lu.reduceMotion) {
            shown = fraction
            return
        }
        grow.start()
    }
    onFractionChanged: follow()
    Component.onCompleted: follow()

    SequentialAnimation {
        id: grow
        PauseAnimation { duration: root.delay * 1000 }
        NumberAnimation { target: root; property: "shown"; to: root.fraction; duration: 1200
            easing.type: Easing.BezierSpline; easing.bezierCurve: Lu.motion.ease }
    }

    ProgressArc {
        anchors.fill: parent
        shown: root.shown
        dashed: root.total === 0
        arc: root.total >= 1
        trackColor: Lu.colors.track
        arcColor: Lu.colors.ember
        Accessible.ignored: true
    }
    LuText {
        anchors.centerIn: parent
        style: Lu.text.captionStrong
        font.weight: Font.Bold
        color: root.total === 0 ? Lu.colors.secondary : Lu.colors.ink
        text: Looks.ringCount(root.acted, root.total)
        Accessible.ignored: true
    }
}
