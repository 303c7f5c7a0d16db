import QtQuick
import Lurra.Design
import Lurra.UI

// A dot of `color` whose halo grows to 2.4 times its size while fading out,
// every 1.4 seconds; with reduce motion only the dot. Hidden from
// accessibility; it stops while hidden.
Item {
    id: root

    property real size: 8
    property color color: Lu.colors.ember

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Rectangle {
        id: halo
        anchors.fill: parent
        radius: width / 2
        color: Qt.alpha(root.color, 0.35)
        opacity: Lu.reduceMotion ? 0 : 1
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.color
    }
    ParallelAnimation {
        running: root.visible && !Lu.reduceMotion
        loops: Animation.Infinite
        onStopped: { halo.scale = 1; halo.opacity = 1 }
        NumberAnimation { target: halo; property: "scale"; from: 1; to: 2.4; duration: 1400; easing.type: Easing.OutQuad }
        NumberAnimation { target: halo; property: "opacity"; from: 1; to: 0; duration: 1400; easing.type: Easing.OutQuad }
    }
}
