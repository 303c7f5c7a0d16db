import QtQuick
import Lurra.Design
import Lurra.UI

// A dot of `color` whose halo grows to 2.4 times its size while fading out,
// every 1.4 seconds; with reduce motion only the dot. Hidden from
// accessibility. The scene graph moves the halo by itself, so it stops with
// the frames: while the dot is hidden, or its window hidden or minimised.
Item {
    id: root

    property real size: 8
    property color color: Lu.colors.ember

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    PulseHalo {
        anchors.fill: parent
        color: Qt.alpha(root.color, 0.35)
        moving: !Lu.reduceMotion
        opacity: Lu.reduceMotion ? 0 : 1
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.color
    }
}
